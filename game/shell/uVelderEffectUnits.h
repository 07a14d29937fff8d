#pragma once
// The game's special effect units: the freeze unit of an effect id, the stage field unit, the weather
// unit and the mark unit.
#include "uVelderEffectEdit.h"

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

/// A stage effect that hides its elements beyond a visible distance.
class uVelderEffectField : public uVelderEffectEdit {
    ZE_CLASS(uVelderEffectField, uVelderEffectEdit)
public:
    /// Bit 0 of the flags: the distance is measured horizontally only.
    enum FieldFlag : u32 { FieldHorizontal = 0x1 };

    uVelderEffectField() = default;
    uVelderEffectField(rEffectSetDataList* list, f32 visibleDist, u32 flags, const ZeVector3* pos,
                       const ZeVector3* dir, s32 groupNo, s32 materialNo, s32 startNo);

    f32 mVisibleDist = 0.0f;
    u32 mFieldFlag = 0;
};

/// One of the eleven units of a weather set.
class uVelderEffectWeather : public uVelderEffectEdit {
    ZE_CLASS(uVelderEffectWeather, uVelderEffectEdit)
public:
    static constexpr u32 kWeatherNum = 11;

    uVelderEffectWeather() = default;
    uVelderEffectWeather(rEffectSetDataList* list, u32 index);

    u32 mWeatherNo = 0;
};

/// A mark left on a surface by a character: carries its own effect data.
class uVelderEffectMark : public uVelderEffectEdit {
    ZE_CLASS(uVelderEffectMark, uVelderEffectEdit)
public:
    uVelderEffectMark() = default;
    uVelderEffectMark(uCoord* owner, u32 jointNo, const ZeVector3* pos, s32 groupNo, s32 materialNo);

    uCoord* mpOwner = nullptr;
    u32 mJointNo = 0;
};
