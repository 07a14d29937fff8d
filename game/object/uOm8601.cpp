#include "uOm8601.h"

ZE_CLASS_DEFINE_EX(uOm8601, uOm86XX, Unit, 0, ZeClassInfo::FlagAbstract)
