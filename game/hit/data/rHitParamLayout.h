#pragma once
// The hit parameter table: one record per named set of hit values.
#include "ZeText.h"
#include "cLayoutResource.h"

class rHitParamLayout : public cLayoutResource<rHitParamLayout> {
    ZE_CLASS(rHitParamLayout, cResource)
public:
    static constexpr cLayoutForm kForm{"rHitParam", "rHitParam.xml", 1, 0x12, 0x0F};

    /// One record's fields, in memory order.
    struct LayoutData {
        s32 mPoint = 0;             // "Point": damage points
        ZeText mDefName;            // "DefName"
        s16 mShrinkPoint = 0;       // "ShrinkPoint": flinch points
        s16 mBlowPoint = 0;         // "BlowPoint": blow-off points
        s16 mHitStopTimer = 0;      // "HitStopTimer"
        s16 mHitBackTimer = 0;      // "HitBackTimer"
        f32 mHitBackSpeed = 0.0f;   // "HitBackSpeed"
        s16 mMutekiSpeed = 0;       // "MutekiSpeed": invincibility time after the hit
        s16 mCriticalRatio = 0;     // "CriticalRatio"
        u32 mAttribute1 = 0;        // "Attribute1"
        u32 mAttribute2 = 0;        // "Attribute2"
        u32 mDestructionLevel = 0;  // "DestructionLevel"
        f32 mDecPowerRatio = 0.0f;  // "DecPowerRatio"
    };

    class LayoutInfo : public cLayoutRecord<LayoutData> {
        ZE_CLASS(LayoutInfo, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;
    };
};

class rHitParamLayoutXml : public cLayoutResourceXml<rHitParamLayout> {
    ZE_CLASS(rHitParamLayoutXml, rHitParamLayout)
};
