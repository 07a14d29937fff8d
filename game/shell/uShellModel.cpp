#include "uShellModel.h"

ZE_CLASS_DEFINE_EX(uShellModel, uCharacter, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(uShellModel01, uShellModel, Unit)
ZE_CLASS_DEFINE(uShellModel0B, uShellModel, Unit)
