// The jumps, the fall and the landings of an on-foot human, with their effects by water state.
#include "GameShared.h"
#include "uHuman.h"

#include "cGameAreas.h"
#include "sVelderEffect.h"

namespace {

constexpr u8 kCategoryJump = 11;
constexpr f32 kSoftLandingSpeed = -40.0f;
constexpr s32 kWaterGround = 33;
constexpr u32 kTakeOffEffect = 0x4000027;
constexpr u32 kLandingEffect = 0x4000028;
constexpr u32 kWaterTakeOffEffect = 0x4000117;
constexpr u32 kWaterLandingEffect = 0x4000118;

using Vibration = uHuman::PadVibration;
constexpr Vibration kSoftVib = {40000, 30000, 3};
constexpr Vibration kHardVib = {60000, 50000, 8};
constexpr Vibration kNoVib = {0, 0, 0};

}  // namespace

/// A jump's motions, speeds and pad vibrations; a take-off motion of -1 starts in the air.
struct uHuman::JumpRule {
    s32 mTakeOff;
    f32 mTakeOffFrame;
    s32 mAir;
    f32 mAirFrame;
    f32 mUpSpeed;
    f32 mForwardSpeed;  // along the facing; 0 keeps the speed
    s32 mSoft;
    Vibration mSoftVib;
    s32 mHard;
    Vibration mHardVib;
    bool mIsHeavy;      // no airborne moment bit
    bool mIsDeepOnly;   // the landing effect tests full submersion only
    bool mHasCategory;  // category 11
    bool mKeepsSpeed;   // no stop at the start
};

u32 uHuman::selectJumpEffect(bool landing, bool deepOnly, bool underWater, bool deep) {
    if (deep)
        return landing ? kWaterLandingEffect : kWaterTakeOffEffect;
    if (underWater && !deepOnly)
        return 0;
    return landing ? kLandingEffect : kTakeOffEffect;
}

// The take-off or landing effect at the feet by the ground's material; the water one deep under water and
// none in shallow water (unless `deepOnly`).
void uHuman::requestJumpEffect(bool landing, bool deepOnly) {
    sVelderEffect* effect = sVelderEffect::getInstance();
    if (!effect)
        return;
    const cGameAreas* area = cGameAreas::getInstance();
    const ZeVector3 position = getPos();
    const bool deep = area && area->isDeepUnderWater(position);
    const u32 id = selectJumpEffect(landing, deepOnly, area && area->isUnderWater(position), deep);
    if (id)
        effect->requestEffectKind4(id, deep ? kWaterGround : s32(mScrAdj.mCollisionAttr), &position, nullptr,
                                   this, 0, 0, 0, kEffectLine);
}

void uHuman::landWith(s32 soft, const Vibration& softVib, s32 hard, const Vibration& hardVib, bool deepOnly) {
    const bool isSoft = mJump.mSpdOld > kSoftLandingSpeed;
    const Vibration& vib = isSoft ? softVib : hardVib;
    startMotion(isSoft ? soft : hard, kLayerBlend, 0.0f, mBaseMotSpd, kPlayOnce);
    if (vib.mTime)
        requestPadVibIfPlayer(1, vib.mStart, vib.mEnd, vib.mTime, 0);
    requestJumpEffect(true, deepOnly);
}

// Runs one jump of `rule` as an action: the take-off motion, then the rise with the take-off effect, the
// air until the ground is met, the soft or hard landing by the fall speed, and free once that motion ends.
void uHuman::runJump(const JumpRule& rule) {
    switch (mRno3) {
    case 0:
        mStatus |= kStatusBusy;
        if (rule.mHasCategory)
            mActionCategory = kCategoryJump;
        if (!rule.mKeepsSpeed)
            mSpd = ZeVector3();
        // A jump that starts in the air lets go of the anchor and any outside pose.
        if (rule.mTakeOff < 0) {
            mJump.mRno = cJump::PhaseRise;
            mJump.mSpd = 0.0f;
            mStatus &= ~kStatusExternalPose;
            releaseAnchor();
            startMotion(rule.mAir, kLayerBlend, rule.mAirFrame, mBaseMotSpd, 0);
            mRno3 = 2;
            break;
        }
        mUCharFlag0 &= ~kFlag0Airborne;
        mJump.mRno = cJump::PhaseStand;
        startMotion(rule.mTakeOff, kLayerBlend, rule.mTakeOffFrame, mBaseMotSpd, kPlayOnce);
        mRno3 = 1;
        return;
    case 1:
        if (!isLayerEnded(0))
            return;
        startMotion(rule.mAir, kLayerBlend, rule.mAirFrame, mBaseMotSpd, 0);
        mJump.mRno = cJump::PhaseRise;
        mJump.mSpd = rule.mUpSpeed;
        mUCharFlag0 |= kFlag0Airborne;
        if (rule.mForwardSpeed != 0.0f) {
            ZeVector3 facing = quatToMatrix(getQuat()).row(2);
            facing.y = 0.0f;
            const f32 reach = length(facing);
            if (reach > 0.0f)
                facing = facing * (1.0f / reach);
            mSpd = ZeVector3(facing.x * rule.mForwardSpeed, mSpd.y, facing.z * rule.mForwardSpeed);
        }
        requestJumpEffect(false, false);
        mRno3 = 2;
        return;
    default:
        break;
    }
    // In the air; a heavy jump leaves the airborne moment bit off.
    if (mRno3 == 2) {
        if (mJump.mRno != cJump::PhaseGround) {
            if (!rule.mIsHeavy)
                mMomentFlag |= kMomentAirborne;
            return;
        }
        mUCharFlag0 &= ~kFlag0Airborne;
        mSpd = ZeVector3();
        landWith(rule.mSoft, rule.mSoftVib, rule.mHard, rule.mHardVib, rule.mIsDeepOnly);
        // A character that dropped into the stage with its hits and push asleep takes its stage collision,
        // push and foot adjustment on landing.
        if (rule.mTakeOff < 0 && mObjAdj.mSleep && mHit.mSleep && !(mUCharFlag1 & kFlag1StageCollision)) {
            mUCharFlag1 |= kFlag1StageCollision;
            mObjAdj.mSleep = false;
            mFootAdjust = true;
        }
        mRno3 = 3;
        return;
    }
    endBusyAction();
}

void uHuman::actJump() {
    static constexpr JumpRule kRule = {18,       6.0f, 19,       0.0f,  32.0f, 0.0f, 20,
                                       kSoftVib, 168,  kHardVib, false, false, true, false};
    runJump(kRule);
}

void uHuman::actJumpMove() {
    static constexpr JumpRule kRule = {16,       6.0f, 23,       0.0f,  30.0f, 12.0f, 24,
                                       kSoftVib, 21,   kHardVib, false, false, true,  false};
    runJump(kRule);
}

void uHuman::actHeavyJump() {
    static constexpr JumpRule kRule = {227,    0.0f, 228,    0.0f, 25.0f, 0.0f,  229,
                                       kNoVib, 229,  kNoVib, true, true,  false, true};
    runJump(kRule);
}

void uHuman::actHeavyJumpMove() {
    static constexpr JumpRule kRule = {227,      8.0f, 228,      0.0f, 25.0f, 16.0f, 229,
                                       kSoftVib, 21,   kHardVib, true, false, true,  false};
    runJump(kRule);
}

// Falls from where it stands without a take-off, as a jump that starts in the air.
void uHuman::actFall() {
    static constexpr Vibration kFallSoft = {40000, 30000, 5};
    static constexpr Vibration kFallHard = {60000, 50000, 16};
    static constexpr JumpRule kRule = {-1,        0.0f, 19,        20.0f, 0.0f,  0.0f, 20,
                                       kFallSoft, 21,   kFallHard, false, false, true, true};
    static constexpr JumpRule kHeavyRule = {-1,        0.0f, 228,       0.0f,  0.0f,  0.0f, 229,
                                            kFallSoft, 21,   kFallHard, false, false, true, true};
    if (mRno3 < 2)
        mMomentFlag |= kMomentAirborne;
    runJump(hasHeavyWeapon() ? kHeavyRule : kRule);
}

// Lands softly or hard by the fall speed; free once the landing motion ends.
void uHuman::runLanding(s32 soft, s32 hard) {
    static constexpr Vibration kLandSoft = {40000, 30000, 8};
    static constexpr Vibration kLandHard = {60000, 50000, 16};
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mStatus &= ~kStatusExternalPose;
        landWith(soft, kLandSoft, hard, kLandHard, false);
        mRno3 = 1;
        return;
    }
    endBusyAction();
}

void uHuman::actLand() { runLanding(24, 168); }

void uHuman::actLandSoft() { runLanding(20, 168); }
