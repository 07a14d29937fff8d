// The creature's damage and die modes, its throw sequences, the water death and the landing and
// take-off effects.
#include "GameShared.h"
#include "cGameAreas.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uGharl.h"

#include <cmath>

namespace {

constexpr u32 kActAction7 = 7;
constexpr u32 kActSink = 11;
constexpr u32 kActThrowA = 21;
constexpr u32 kActThrowB = 22;
// This is the same bit as `kStatusBusy`, so `modeHandler4` must set it after `sinkIntoWater`,
// whose last call clears it.
constexpr u32 kStatusEnded = 1u << 8;     // with `end`: the die mode is over
constexpr u32 kFlag0Airborne = 1u << 28;  // the jump's vertical motion runs
constexpr u32 kFlag0Sunk = 1u << 30;
constexpr u32 kGharlMomentAirborne = 1u << 21;
constexpr f32 kThrowBlend = 5.0f;
constexpr f32 kSinkFrames = 30.0f;
// The shortest reach of the water probe above and below the creature; a longer move since
// `mOldPos` extends it.
constexpr f32 kSinkRayMin = 1200.0f;
// Compared with the answer of `checkGround`, while `kGharlAbyssWater` is compared with
// `mAbyssType`: equal values, but two separate tests.
constexpr s32 kGroundWater = 255;
constexpr s32 kGharlAbyssWater = 255;
constexpr u32 kGharlSplashEffect = 0x4000032;
constexpr const char* kGharlWaterBank = "EF\\EF_WATER\\EF_WATER";
constexpr s32 kGharlSplashSe = 22;
constexpr s32 kMagmaStepSe = 2;
constexpr s32 kVariationWater = 33;
constexpr s32 kVariationLava = 19;
constexpr u32 kLandWaterEffect = 0x400011F;
constexpr u32 kGharlLandEffect = 0x4000004;
constexpr u32 kLandGroundEffect = 0x4000003;
constexpr u32 kGroundKindLeft = 0x70000000, kGroundKindRight = 0x70000001;
constexpr u32 kTakeoffEffect = 0x4000002;
constexpr u32 kTakeoffDeepEffect = 0x400011D;
constexpr u32 kGharlMomentLanded = 1u << 14;
constexpr u32 kGharlFlag0NoTurn = 1u << 17;
constexpr u8 kCategoryStep = 10;
constexpr u8 kGharlCategoryJump = 11;
constexpr f32 kJumpBlend = 5.0f;
constexpr f32 kStepBlend = 10.0f;
constexpr f32 kGharlJumpSpeed = 70.0f;
constexpr f32 kHighJumpSpeed = 105.0f;
constexpr u16 kLandingQuakeTime = 10;
constexpr f32 kLandingQuakeScale = 80.0f;
// Covers the jump, the high jump and the fall. Action 246, the step, lies outside, so its foot
// contacts still vibrate.
constexpr u32 kActJumpFirst = 243, kActJumpLast = 245;
constexpr u32 kStatusNoTurn = 1u << 15;
// 9 of 4096 units is about 0.8 degrees.
constexpr u32 kFacingAngle = 9;  // 12-bit units: facing within this needs no turn
constexpr f32 kGharlTurnBlend = 10.0f;
constexpr f32 kTurnTick = 12.0f, kWalkTick = 9.0f, kRunTick = 6.0f;
constexpr u32 kGharlShockEffect = 47;  // a general effect of the common set
constexpr u32 kShockSynchro = 0x80000000u;

void requestVariation(u32 id, s32 variation, const ZeVector3& position) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind4(id, variation, &position, nullptr, nullptr, 0, 0, 0, 0);
}

void playByName(const char* bank, s32 no, const uGharl& owner, const ZeVector3& position) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(bank, no, &owner, position, nullptr, 0);
}

}  // namespace

void uGharl::modeHandler3() {
    switch (mRno2) {
    case kActAction7:
        onAction7A();
        break;
    case kActThrowA:
        jumpSequenceA();
        break;
    case kActThrowB:
        jumpSequenceB();
        break;
    default:
        break;
    }
}

// `sinkIntoWater` is called only for action 11, once per call, and the mode goes on until it
// answers true.
void uGharl::modeHandler4() {
    if (mRno2 == kActAction7) {
        onAction7B();
    } else if (mRno2 == kActSink && sinkIntoWater()) {
        mStatus |= kStatusEnded;
        end();
    }
}

// `n` is a common number that `getMotionNo` maps to the member's own. `isPlaying` maps the same
// way, so callers pass common numbers to both.
void uGharl::startCommonMotion(u16 n, f32 blend, u32 attr) {
    startMotion(s32(getMotionNo(n)), blend, 0.0f, mBaseMotSpd, attr);
}

bool uGharl::isMotionEnded() const { return (getMotion(0).mState & Motion::StateEndNear) != 0; }

// May be called every frame: until the motion is near its end, neither the busy bit nor the step
// changes.
void uGharl::endWithMotion(u8 next) {
    if (isMotionEnded()) {
        mStatus &= ~kStatusBusy;
        mRno3 = next;
    }
}

// Only reads `mFTimer0`; the caller has to count it down.
void uGharl::endLavaRoll() {
    if (mFTimer0 <= 0.0f || isMotionEnded()) {
        mStatus &= ~kStatusBusy;
        mUCharFlag0 &= ~kFlag0InLava;
        mRno3 = 2;
    }
}

u16 uGharl::directionalMotion(u16 first) const {
    const ZeVector3& v = mMoveVec;
    if (std::fabs(v.z) >= std::fabs(v.x))
        return v.z > 0.0f ? u16(first + 1) : first;
    return v.x > 0.0f ? u16(first + 3) : u16(first + 2);
}

// Reads the phase of `mJump`, so the heading stays put during the crouch (`PhaseStand`) and after
// the landing (`PhaseGround`).
void uGharl::turnWhileAirborne() {
    if (mJump.mRno == cJump::PhaseRise || mJump.mRno == cJump::PhaseFall)
        turnTowardRaw(mTargetPos, mTurnSpeed, 0);
}

bool uGharl::isPlaying(u16 n) const { return getMotion(0).mMotionNo == getMotionNo(n); }

void uGharl::tickStep(f32 interval) {
    mStepTimer += frameStep();
    if (mStepTimer < interval)
        return;
    onStepTick();
    // Starts again from zero, so a call ticks at most once and any overshoot is dropped: at
    // interval 6, a timer of 6.5 goes back to 0, not 0.5.
    mStepTimer = 0.0f;
}

// Status bit 15 and the facing limit only choose between the turning and standing motions; the
// turn itself is requested on every call.
bool uGharl::actTurn() {
    const s32 side = getSignedAngleTo(mTargetPos);
    if (!(mStatus & kStatusNoTurn) && side != 0 && getAngleTo(mTargetPos) >= kFacingAngle) {
        const u16 turn = side > 0 ? 1 : 2;
        // Without this test the motion would be started afresh each frame and never get past its
        // beginning.
        if (!isPlaying(turn))
            startCommonMotion(turn, kGharlTurnBlend, 0);
    } else if (!isPlaying(0) || !(getMotion(0).mAttr & Motion::AttrNoRoot)) {
        // Also reached when motion 0 already plays but lacks `AttrNoRoot`; it is then started
        // again to gain the attribute. Once both match, it is left alone.
        uModel::setMotion(0, getMotionNo(0), kGharlTurnBlend, 0.0f, mBaseMotSpd, Motion::AttrNoRoot);
    }
    tickStep(kTurnTick);
    return turnTowardRaw(mTargetPos, mTurnSpeed, 0);
}

// Picks the motion, the tick and the heading but leaves `mSpd` alone. A new motion is blended in
// only when the direction or gait changes the number: running from -z to +x goes from 7 to 10.
void uGharl::moveAction(bool isRun) {
    const u16 motion = directionalMotion(isRun ? 7 : 3);
    if (!isPlaying(motion))
        startCommonMotion(motion, kGharlTurnBlend, 0);
    tickStep(isRun ? kRunTick : kWalkTick);
    if (!(mUCharFlag0 & kGharlFlag0NoTurn))
        turnTowardRaw(mTargetPos, mTurnSpeed, 0);
}

// `mRno3` counts the steps: 0 start, 1 crouch, 2 rise, 3 top, 4 falling, 5 landed. The motions are
// `first` to `first` + 4, so 16 to 20 for the high jump.
void uGharl::jumpAction(bool isHigh) {
    const u16 first = isHigh ? 16 : 11;
    // The crouch holds the speed back; the take-off at the crouch's end gives it back.
    if (mRno3 == 0) {
        // Keeps the vertical motion off through the crouch; the take-off in step 1 sets the flag
        // again.
        mUCharFlag0 &= ~kFlag0Airborne;
        mRno3 = 1;
        mJump.mRno = cJump::PhaseStand;
        mJump.mGravity = kJumpFall;
        mJump.mSpd = kJumpFall;
        mStatus |= kStatusBusy;
        setActionCategory(kGharlCategoryJump);
        startCommonMotion(first, kJumpBlend, Motion::AttrNoLoop);
        // Must be saved before `mSpd` is cleared on the next line, or the take-off would have no
        // speed to give back.
        mKeptSpd = mSpd;
        mSpd = ZeVector3();
    } else if (mRno3 == 1) {
        if (isMotionEnded()) {
            mRno3 = 2;
            mSpd = mKeptSpd;
            startCommonMotion(u16(first + 1), kJumpBlend, Motion::AttrNoLoop);
            mJump.mRno = cJump::PhaseRise;
            mJump.mSpd = isHigh ? kHighJumpSpeed : kGharlJumpSpeed;
            mUCharFlag0 |= kFlag0Airborne;
            mMomentFlag |= kGharlMomentAirborne;
            spawnTakeoffEffects();
        }
    } else {
        // The top once it starts to drop, the falling loop, the landing with its effects and shake.
        if (mRno3 == 2 && mJump.mSpd < 0.0f) {
            // The rise began with a positive speed, so a negative one means the top has been
            // passed.
            mRno3 = 3;
            startCommonMotion(u16(first + 2), kJumpBlend, Motion::AttrNoLoop);
        }
        if (mRno3 == 3 && isMotionEnded()) {
            mRno3 = 4;
            startCommonMotion(u16(first + 3), kJumpBlend, 0);
        }
        if (mRno3 == 4) {
            // The ground phase is looked at only in step 4, so a touch-down during the top motion
            // is handled once that motion has ended.
            if (mJump.mRno == cJump::PhaseGround) {
                // Leaving step 4 here makes the landing's effects, vibration and camera shake
                // happen once.
                mRno3 = 5;
                mSpd = ZeVector3();
                mMomentFlag |= kGharlMomentLanded;
                startCommonMotion(u16(first + 4), kJumpBlend, Motion::AttrNoLoop);
                spawnLandingEffects();
                requestPadVibEntry(isHigh ? PadVibHighJumpLanding : PadVibJumpLanding);
                requestCamQuakeIfPlayer(ZeVector3(0.0f, 1.0f, 0.0f), kLandingQuakeTime, kLandingQuakeScale,
                                        0);
            } else {
                mMomentFlag |= kGharlMomentAirborne;
            }
        } else if (mRno3 == 5) {
            endBusyWithMotion();
            // `update` clears this bit each frame, so it has to be set again on every call of the
            // landing step.
            mStatus |= kStatusPhase;
        }
    }
    // Runs after the steps, so it sees a phase changed in this call: the take-off frame already
    // turns.
    turnWhileAirborne();
}

// Has no crouch or take-off. `mSpd` is kept while falling and cleared only at the landing, whereas
// a step or throw clears it at the start.
void uGharl::actFall() {
    if (mRno3 == 0) {
        mRno3 = 1;
        // The phase is named for rising, but the starting speed is already negative, so the
        // creature drops from the first frame.
        mJump.mRno = cJump::PhaseRise;
        mUCharFlag0 |= kFlag0Airborne;
        mJump.mGravity = kJumpFall;
        mJump.mSpd = kJumpFall;
        mStatus |= kStatusBusy;
        setActionCategory(kGharlCategoryJump);
        startCommonMotion(14, kJumpBlend, 0);
    }
    if (mRno3 == 1) {
        if (mJump.mRno == cJump::PhaseGround) {
            mRno3 = 2;
            mSpd = ZeVector3();
            startCommonMotion(15, kJumpBlend, Motion::AttrNoLoop);
            spawnLandingEffects();
            requestPadVibEntry(PadVibFallLanding);
        } else {
            mMomentFlag |= kGharlMomentAirborne;
        }
    } else if (mRno3 == 2 && isMotionEnded()) {
        mStatus &= ~kStatusBusy;
    }
    turnWhileAirborne();
}

void uGharl::actStep() {
    if (mRno3 == 0) {
        mRno3 = 1;
        mJump.mSpd = 0.0f;
        mJump.mRno = cJump::PhaseRise;
        mUCharFlag0 |= kFlag0Airborne;
        mSpd = ZeVector3();
        mJump.mGravity = kJumpFall;
        mJump.mSpd = kJumpFall;
        mStatus |= kStatusBusy;
        setActionCategory(kCategoryStep);
        startCommonMotion(directionalMotion(21), kStepBlend, Motion::AttrNoLoop);
    }
    // Busy ends with the motion alone; the jump's phase is not consulted, so there is no separate
    // landing step.
    endBusyWithMotion();
    mStatus |= kStatusPhase;
    if (!(mUCharFlag0 & kGharlFlag0NoTurn))
        turnTowardRaw(mTargetPos, mTurnSpeed, 0);
}

void uGharl::onFootContact(u32 /*kind*/) {
    // The low byte holds the mode and the bits above it the action: 0xF3 above the low byte is
    // action 243.
    const u32 mode = mActReqNo & 0xFF, action = mActReqNo >> 8;
    if (mode == ModeAction && action >= kActJumpFirst && action <= kActJumpLast)
        return;
    requestPadVibEntry(PadVibFoot);
}

// `isShocked` is not stored, so the same value has to be passed on every call of one throw.
void uGharl::throwSequence(bool isShocked) {
    if (mRno3 == 0) {
        mRno3 = 1;
        mSpd = ZeVector3();
        mJump.mRno = cJump::PhaseRise;
        mUCharFlag0 |= kFlag0Airborne;
        mStatus |= kStatusBusy;
        mJump.mGravity = kJumpFall;
        mJump.mSpd = kJumpFall;
        if (isShocked)
            startElectric();
        startCommonMotion(25, kThrowBlend, Motion::AttrNoLoop);
    }
    // In the air: thrown up, its top, then falling until it lands.
    if (mRno3 >= 1 && mRno3 <= 3) {
        // Tested before the motions advance, so a landing in any of steps 1 to 3 cuts the
        // remaining air motions short. The return keeps the airborne moment from being raised on
        // that frame.
        if (mJump.mRno == cJump::PhaseGround) {
            mRno3 = 4;
            mSpd = ZeVector3();
            startCommonMotion(28, kThrowBlend, Motion::AttrNoLoop);
            spawnLandingEffects();
            requestPadVibEntry(PadVibFallLanding);
            return;
        }
        if (mRno3 == 1 && isMotionEnded()) {
            mRno3 = 2;
            startCommonMotion(26, kThrowBlend, Motion::AttrNoLoop);
        } else if (mRno3 == 2 && isMotionEnded()) {
            mRno3 = 3;
            startCommonMotion(27, kThrowBlend, 0);
        }
        mMomentFlag |= kGharlMomentAirborne;
        return;
    }
    if (mRno3 == 4) {
        // An unshocked throw ignores `Flag0Electric`; a shocked one stays down until both the
        // motion and the shock are over.
        if (isMotionEnded() && !(isShocked && (mUCharFlag0 & Flag0Electric))) {
            mRno3 = 5;
            startCommonMotion(29, kThrowBlend, Motion::AttrNoLoop);
        }
        return;
    }
    if (mRno3 == 5 && isMotionEnded())
        mStatus &= ~kStatusBusy;
}

// The timer runs whether or not the splash is found. With a frame step of 1, calls 1 to 30 answer
// false and call 31 answers true.
bool uGharl::sinkIntoWater() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mFTimer0 = kSinkFrames;
        mRno3 = 1;
        mSpd = ZeVector3();
        mUCharFlag0 |= kFlag0Sunk;
        for (u32 layer = 0; layer < kMotionMax; ++layer)
            getMotion(layer).mAttr |= Motion::AttrHold;
    }
    // The splash where it meets the water's surface, once.
    if (mRno3 == 1 && mAbyssType == kGharlAbyssWater) {
        // Covers the distance moved since `mOldPos`, so a fast fall cannot skip past the surface
        // between two frames: a move of 200 probes 1200, one of 1500 probes 1500.
        const f32 depth = std::max(kSinkRayMin, length(mOldPos - getPos()));
        ZeVector3 surface = getPos();
        if (checkGround(surface, -depth, depth) == kGroundWater) {
            // Step 2 stops further probes. A miss stays in step 1 and probes again next frame, as
            // long as the timer lasts.
            mRno3 = 2;
            requestVariation(kGharlSplashEffect, 0, surface);
            playByName(kGharlWaterBank, kGharlSplashSe, *this, surface);
        }
    }
    if (mFTimer0 > 0.0f) {
        mFTimer0 -= frameStep();
        return false;
    }
    // The water death is over: speed, air and busy state are cleared before the unit ends.
    setTrans(true);
    mSpd = ZeVector3();
    mUCharFlag0 &= ~kFlag0Airborne;
    mStatus &= ~kStatusBusy;
    mJump.mRno = cJump::PhaseGround;
    return true;
}

// Water is tested before lava, and only one of the three effects is chosen; without an areas
// object the position counts as dry. The feet's ground effects are requested in every case.
void uGharl::spawnLandingEffects() {
    const cGameAreas* areas = cGameAreas::getInstance();
    const ZeVector3 position = getPos();
    if (areas && areas->isUnderWater(position)) {
        requestVariation(kLandWaterEffect, kVariationWater, position);
    } else if (mUCharFlag0 & kFlag0InLava) {
        requestVariation(getLavaEffectId(), kVariationLava, mLavaPos);
        playByName(kMagmaBank, kMagmaSe, *this, mLavaPos);
    } else {
        requestVariation(kGharlLandEffect, mScrAdj.mFloorMaterial, position);
    }
    requestGroundEffect(kGroundKindLeft, s32(kLandGroundEffect), getFootJointL(), getFootEffectScale());
    requestGroundEffect(kGroundKindRight, s32(kLandGroundEffect), getFootJointR(), getFootEffectScale());
}

// Unlike at the landing, the lava effect comes in addition to the feet's effects, not instead of
// them.
void uGharl::spawnTakeoffEffects() {
    if (mUCharFlag0 & kFlag0InLava) {
        requestVariation(getLavaEffectId(), kVariationLava, mLavaPos);
        playByName(kMagmaBank, kMagmaSe, *this, mLavaPos);
    }
    const cGameAreas* areas = cGameAreas::getInstance();
    for (const u32 joint : {getFootJointL(), getFootJointR()}) {
        const Joint* record = getJoint(joint);
        // A foot joint the model does not map is skipped, which is the case for the base's
        // `kNoJoint`.
        if (!record)
            continue;
        const ZeVector3 at = record->mWorldMat.translation();
        // Each foot is judged at its own position: dry takes the floor material's effect, deep
        // water the deep effect, and shallow water none. The second branch is reached only with an
        // areas object, so its call needs no null test.
        if (!areas || !areas->isUnderWater(at))
            requestVariation(kTakeoffEffect, mScrAdj.mFloorMaterial, at);
        else if (areas->isDeepUnderWater(at))
            requestVariation(kTakeoffDeepEffect, kVariationWater, at);
    }
}

void uGharl::spawnLavaStepEffect(u32 effect) {
    // `mLavaPos` is used only while the flag says the creature is in lava.
    if (!(mUCharFlag0 & kFlag0InLava))
        return;
    requestVariation(effect, kVariationLava, mLavaPos);
    playByName(kMagmaBank, kMagmaStepSe, *this, mLavaPos);
}

void uGharl::requestAttachedEffects(std::initializer_list<u32> ids) {
    if (sVelderEffect* fx = effects()) {
        for (u32 id : ids)
            fx->requestEffect(id, nullptr, nullptr, this, 0, kEffectAttached, 0, 0);
    }
}

void uGharl::onShock() {
    // Joint 0 is needed only for the effect; the synchro bit is set even when the model does not
    // map it.
    if (getJoint(0))
        requestJointEffect(nullptr, kGharlShockEffect, 0, kShockSynchro, 0, ZeVector3(), nullptr);
    mSynchroFlag |= kSynchroShocked;
}
