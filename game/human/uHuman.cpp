#include "uHuman.h"

ZE_CLASS_DEFINE_EX(uHuman, uFighter, Unit, 0, ZeClassInfo::FlagAbstract)
