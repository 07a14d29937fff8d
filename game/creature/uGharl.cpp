#include "uGharl.h"

ZE_CLASS_DEFINE_EX(uGharl, uFighter, Unit, 0, ZeClassInfo::FlagAbstract)
