#pragma once
// A character's gameplay parameters: weight, the shrink and blown gauges, 32 breakable parts, the timed
// decay of energy and life, the ranges and view cone of its senses, fear, territory and the core ratios.
#include "ZeObject.h"
#include "ZeVector.h"

/// The constant parameter record of a character class, item by item; the character base takes the two
/// maxima and hands the record to `cCharParam::set`.
struct cCharParamData {
    static constexpr u32 kPartsNum = 32;

    s32 mLifeMax;
    s32 mEnergyMax;
    s16 mWeight;
    u8 mAnchorReaction;
    u32 mDestructionLevel;
    s16 mShrinkPointMax;
    s16 mShrinkPointRecover;
    s16 mBlownPointMax;
    s16 mBlownPointRecover;
    s32 mPartsLife[kPartsNum];
    s16 mSpirit;
    s16 mEnergyNmlDec;
    s16 mEnergyNmlDecTimerMax;  // frames
    s16 mEnergyColdDec;
    s16 mEnergyColdDecTimerMax;
    s16 mLifeNmlDec;
    s16 mLifeNmlDecTimerMax;
    s16 mLifeColdDec;
    s16 mLifeColdDecTimerMax;
    s32 mAttackRange[3];  // near, middle, far
    s32 mViewRange;
    u16 mViewAngle;  // 12-bit units
    s32 mDetectionRange;
    s16 mLostTimeLimit;
    s32 mCoreHitEnergyValue;
    s32 mDieEnergyValue;
    s16 mFearValue;  // not read: a block's fear starts at 0
    s16 mFearLimit;
    s32 mTerritory;
    s16 mAutoGuardRatio;
    s32 mHearingRange;
    s32 mPatrolArea;
    s16 mCoreRatio[3];  // damage, shrink, blown
    u16 mDefeatScore;
    u16 mSecondScore;
    u16 mPartsBreakScore[kPartsNum];
};

class cCharParam : public ZeObject {
    ZE_CLASS(cCharParam, ZeObject)
public:
    static constexpr u32 kPartsNum = cCharParamData::kPartsNum;
    static constexpr u16 kFullCircle = 4096;

    cCharParam() = default;
    ~cCharParam() override = default;

    void registerProperties(ZePropertyList& list) override;

    /// Copies the record; every part unbroken and unreported, fear 0. False for a null record, which
    /// leaves the block as it was.
    bool set(const cCharParamData* data);

    /// Adds to the gauge while the sum stays above 0; otherwise the gauge restarts from its maximum and
    /// the answer is false (the gauge ran out).
    bool addShrinkPoint(s16 amount);
    bool addBlownPoint(s16 amount);
    void recoverShrinkPoint();
    void recoverBlownPoint();
    /// False for a part of 32 or more. A part whose life reaches 0 or below breaks, keeps 0 and answers
    /// false; otherwise its life is capped at its maximum.
    bool addPartsLife(u8 part, s32 amount);

    /// This frame's energy change (0 or a negative whole number): `elapsed`, scaled by the difficulty and
    /// cut to the cold or normal period, runs the countdown down by the frame step; each period that
    /// passes costs one decrement. A period of 0 or below costs one decrement and leaves the countdown at 0.
    s32 stepEnergyDecay(bool cold, f32 elapsed);
    /// This frame's life change: the countdown runs down by the frame step and, once it is out, is set to
    /// the period again and costs one decrement.
    s32 stepLifeDecay(bool cold);

    /// True when the range is negative or the distance between the points is below it.
    bool isInAttackRangeNear(const ZeVector3& a, const ZeVector3& b) const;
    bool isInAttackRangeMiddle(const ZeVector3& a, const ZeVector3& b) const;
    bool isInAttackRangeFar(const ZeVector3& a, const ZeVector3& b) const;
    /// True when the territory is negative or larger than the distance from its centre.
    bool isInTerritory(const ZeVector3& position, const ZeVector3& centre) const;
    bool isInHalfTerritory(const ZeVector3& position, const ZeVector3& centre) const;
    /// Adds while the sum stays below the limit; otherwise stores the limit and answers false.
    bool addFear(s16 amount);

    /// The view angle, difficulty-scaled when asked.
    s32 getViewAngle(bool scaled) const;
    /// value × ratio / 100, truncated and clamped to the 16-bit range.
    s16 applyCoreShrinkRatio(s16 value) const;
    s16 applyCoreBlownRatio(s16 value) const;

    // The senses. `scaled` applies the difficulty to ranges and angles; on the hardest difficulty a scaled
    // test answers true at once unless `noShortcut` is set.
    /// Within the view cone and the view range, and (for a range of 1 or more, unless obstacles are
    /// ignored) neither the physics world nor the battle system's obstacles block the line of sight.
    bool canSee(const ZeQuaternion& facing, const ZeVector3& eye, const ZeVector3& target, bool scaled,
                bool ignoreObstacles, bool noShortcut) const;
    bool isInDetectionRange(const ZeVector3& own, const ZeVector3& target, bool scaled,
                            bool noShortcut) const;
    /// The hearing range times the factor of the noise kind (1.0, 0.3, 0.5, 1.0, 2.0, 3.0 for kinds 0-5;
    /// 3.0 above).
    bool isInHearingRange(const ZeVector3& own, const ZeVector3& noise, u8 kind, bool scaled,
                          bool noShortcut) const;
    /// Both positions inside a non-negative territory, then sight (unless a skip flag is set), then
    /// detection.
    bool isAware(const ZeQuaternion& facing, const ZeVector3& own, const ZeVector3& target,
                 const ZeVector3& centre, bool scaled, bool ignoreObstacles, bool skipSight, bool skipSight2,
                 bool noShortcut) const;

    s16 mWeight = 0;
    u8 mAnchorReaction = 0;
    u32 mDestructionLevel = 0;  // mask of damage kinds
    s16 mShrinkPoint = 0;
    s16 mShrinkPointMax = 0;
    s16 mShrinkPointRecover = 0;
    s16 mBlownPoint = 0;
    s16 mBlownPointMax = 0;
    s16 mBlownPointRecover = 0;
    bool mIsPartsBreak[kPartsNum] = {};
    s32 mPartsLife[kPartsNum] = {};
    s32 mPartsLifeMax[kPartsNum] = {};
    s16 mSpirit = 0;
    f32 mEnergyDecTimer = 0.0f;  // frames
    f32 mEnergyNmlDecTimerMax = 0.0f;
    f32 mEnergyColdDecTimerMax = 0.0f;
    s16 mEnergyNmlDec = 0;
    s16 mEnergyColdDec = 0;
    f32 mLifeDecTimer = 0.0f;
    f32 mLifeNmlDecTimerMax = 0.0f;
    f32 mLifeColdDecTimerMax = 0.0f;
    s16 mLifeNmlDec = 0;
    s16 mLifeColdDec = 0;
    s32 mAttackRangeNear = 0;  // centimetres; negative: unlimited
    s32 mAttackRangeMiddle = 0;
    s32 mAttackRangeFar = 0;
    s32 mViewRange = 0;
    u16 mViewAngle = 0;  // full width, 12-bit units
    s32 mDetectionRange = 0;
    s16 mLostTimeLimit = 0;
    s32 mCoreHitEnergyValue = 0;
    s32 mDieEnergyValue = 0;
    s16 mFearValue = 0;
    s16 mFearLimit = 0;
    s32 mTerritory = 0;  // radius around the spawn point; negative: unlimited
    s16 mAutoGuardRatio = 0;
    s32 mHearingRange = 0;  // for a noise of factor 1
    s32 mPatrolArea = 0;
    s16 mCoreDamageRatio = 100;  // percent
    s16 mCoreShrinkRatio = 100;
    s16 mCoreBlownRatio = 100;
    // Not published.
    u16 mDefeatScore = 0;
    u16 mSecondScore = 0;
    u16 mPartsBreakScore[kPartsNum] = {};
    u8 mIsPartsBreakReported[kPartsNum] = {};
};
