#include "uOm7100.h"

ZE_CLASS_DEFINE_EX(uOm7100, uOm, Unit, 0, ZeClassInfo::FlagAbstract)
