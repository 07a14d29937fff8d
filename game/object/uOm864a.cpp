#include "uOm864a.h"

ZE_CLASS_DEFINE_EX(uOm864a, uOm86XX, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(uOm864b, uOm86XX, Unit, 0, ZeClassInfo::FlagAbstract)
