#include "uShellEffect.h"

ZE_CLASS_DEFINE_EX(uShellEffect, uVelderEffectEdit, Effect, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(uShellEffectA0, uShellEffect, Effect)
