#pragma once
// The game's special effect units: the freeze unit of an effect id, the weather unit, the ground mark and
// the stage field unit.
#include "uVelderEffectEdit.h"
#include "uVelderEffectField.h"
#include "uVelderEffectMark.h"
#include "uVelderEffectWeather.h"

/// Plays an effect id's list at its owner without a position.
class uVelderEffectFreeze : public uVelderEffectEdit {
    ZE_CLASS(uVelderEffectFreeze, uVelderEffectEdit)
public:
    uVelderEffectFreeze() = default;
    /// The end option keeps the parent tie from ending anything (end type 0); the attach flag is set
    /// unless the end option is set without a direction.
    uVelderEffectFreeze(u32 effectId, rEffectSetDataList* list, const ZeVector3* dir, uCoord* owner,
                        u32 synchroFlag, u8 endOption, s32 groupNo, u8 lightFlag);

    u32 mEffectId = 0;
    u8 mAttachFlag = 0;
};
