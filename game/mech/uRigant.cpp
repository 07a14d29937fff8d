#include "uRigant.h"

ZE_CLASS_DEFINE_EX(uRigant, uFighter, Unit, 0, ZeClassInfo::FlagAbstract)
