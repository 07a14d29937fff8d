#pragma once
// The remains that large creatures leave: a body of many pieces that flies apart from the point of the
// killing hit.
#include "cResMan.h"
#include "uOmBases.h"

class uOmBossDieIce : public uOm40XX {
    ZE_CLASS(uOmBossDieIce, uOm40XX)
public:
    ~uOmBossDieIce() override = default;

    /// The killing hit's point and direction; the pieces fly apart from it.
    void setDamage(const ZeVector3& point, const ZeVector3& direction);

    ZeVector3 mDamagePos;
    ZeVector3 mDamageVec = ZeVector3(0.0f, 1.0f, 0.0f);
    u32 mHavokPartsNum = 0;
    bool mHavokMove = false;
    bool mIsDamageSet = false;
};

/// The broken body of the flying creature of model 08.
class uOm4024 : public uOmBossDieIce {
    ZE_CLASS(uOm4024, uOmBossDieIce)
public:
    static constexpr u32 kClassId = 0x06402400;
    static constexpr u32 kPieceMask = 0x1FFFFF;  // 21 pieces a mask

    uOm4024();
    ~uOm4024() override;

    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;

    static cResMan sResMan;

    u32 mBreakKind = 0;
    u32 mIntactMaskA = 0;  // bit set: the piece was still on the creature
    u32 mIntactMaskB = 0;
    f32 mBreakSpeed = 7.0f;
};

/// The ice corpse of the giant creature of model 10.
class uOm4020 : public uOmBossDieIce {
    ZE_CLASS(uOm4020, uOmBossDieIce)
public:
    static constexpr u32 kClassId = 0x06402000;

    uOm4020();
    ~uOm4020() override;

    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;

    static cResMan sResMan;
};

/// The death ice of the sickle-armed creature of model 0A.
class uOm4022 : public uOmBossDieIce {
    ZE_CLASS(uOm4022, uOmBossDieIce)
public:
    static constexpr u32 kClassId = 0x06402200;

    uOm4022();
    ~uOm4022() override;

    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;

    static cResMan sResMan;

    u32 mIntactMask = 0;  // bit n set: creature part n (0-9) was still intact
};
