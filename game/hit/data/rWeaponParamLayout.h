#pragma once
// The weapon parameter table: one record per weapon with its firing, range, durability, ammunition,
// accuracy, recoil, vibration and zoom values.
#include "ZeText.h"
#include "cLayoutResource.h"

class rWeaponParamLayout : public cLayoutResource<rWeaponParamLayout> {
    ZE_CLASS(rWeaponParamLayout, cResource)
public:
    static constexpr cLayoutForm kForm{"rWepParam", "rWepParam.xml", 1, 0x12, 0x0F};

    /// One record's fields, in file and memory order.
    struct LayoutData {
        u8 mWepId = 0;              // "Wep_Id"
        u8 mType = 0;               // "Type"
        u8 mStatus = 0;             // "Status"
        u8 mFirePoint = 0;          // "FirePoint"
        ZeText mDefName;            // "DefName"
        u8 mIsShotType = 0;         // "IsShotType"
        s8 mShootNum = 0;           // "ShootNum": shots per firing
        s16 mShootInterval = 0;     // "ShootInterval"
        f32 mRange = 0.0f;          // "Range"
        f32 mLockRange = 0.0f;      // "LockRange"
        s32 mDurability = 0;        // "Durability"
        s32 mDurabilityMax = 0;     // "DurabilityMax"
        u32 mDestructionLevel = 0;  // "DestructionLevel"
        s16 mBulletNum = 0;         // "BulletNum"
        s16 mBulletReload = 0;      // "BulletReload": bullets per reload
        s16 mBulletMax = 0;         // "BulletMax"
        s16 mReloadTime = 0;        // "ReloadTime"
        u16 mTargetShake = 0;       // "TargetShake"
        u16 mAccuracyDir = 0;       // "AccuracyDir"
        u16 mAccuracyAngle = 0;     // "AccuracyAngle"
        u16 mAccuracyArea = 0;      // "AccuracyArea"
        u16 mReaction = 0;          // "Reaction": recoil
        u16 mVibStart = 0;          // "VibStart"
        u16 mVibEnd = 0;            // "VibEnd"
        u16 mVibTime = 0;           // "VibTime"
        u8 mVibLevel = 0;           // "VibLevel"
        u8 mZoomType = 0;           // "ZoomType"
    };

    class LayoutInfo : public cLayoutRecord<LayoutData> {
        ZE_CLASS(LayoutInfo, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;
    };
};

class rWeaponParamLayoutXml : public cLayoutResourceXml<rWeaponParamLayout> {
    ZE_CLASS(rWeaponParamLayoutXml, rWeaponParamLayout)
};
