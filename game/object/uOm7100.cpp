#include "uOm7100.h"

ZE_CLASS_DEFINE_EX(uOm7100, uOm71XX, Unit, 0, ZeClassInfo::FlagAbstract)
