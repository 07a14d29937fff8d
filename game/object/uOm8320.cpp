#include "uOm8320.h"

ZE_CLASS_DEFINE_EX(uOm8320, uOm, Unit, 0, ZeClassInfo::FlagAbstract)
