// The mech's hit reactions: flinches, the heavy and blown-away falls, the stun and the electric shock,
// the landing pose, and the landing and death motions.
#include "GameMath.h"
#include "GameShared.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uRigant.h"
#include "uShellModelAC.h"

#include <cmath>

namespace {

constexpr f32 kFlinchFrames = 30.0f;
constexpr f32 kFlinchLongFrames = 45.0f;
constexpr f32 kStunFrames = 90.0f;
constexpr f32 kElectricFrames = 60.0f;
constexpr f32 kLandingFrames = 10.0f;
constexpr u16 kRigantDeathMotion = 113;
constexpr f32 kHeavyFrames = 60.0f;
constexpr u16 kFallMotion = 30;
constexpr u16 kLandMotion = 31;
constexpr s32 kTurnBack = 2048;
constexpr u32 kRigantLavaEffect = 0x4000139;
constexpr f32 kLavaEffectHeight = 180.0f;

}  // namespace

uRigant::HitSide uRigant::measureHitSide(bool useRecord) const {
    ZeVector3 offset;
    if (useRecord && mHit.mpDmgInfo && mHit.mpDmgInfo->Flag)
        offset = ZeVector3(mHit.mpDmgInfo->DmgVec.x, 0.0f, mHit.mpDmgInfo->DmgVec.z);
    HitSide side;
    side.mAngle = getAngleYDiff(getAngleToPos(getPos() + offset));
    const f32 h = std::fabs(side.mAngle);
    side.mIsBehind = h >= kPi / 2.0f;
    side.mWeight = side.mIsBehind ? 1.0f - (h - kPi / 2.0f) * (2.0f / kPi) : h * (2.0f / kPi);
    if (h < kPi / 4.0f)
        side.mClass = 0;
    else if (h > 3.0f * kPi / 4.0f)
        side.mClass = 1;
    else
        side.mClass = side.mAngle >= 0.0f ? 3 : 2;
    return side;
}

void uRigant::playLayerIfNew(u32 layer, u16 motion, f32 blend, u32 attr) {
    if (layer < getBlendNum() && getMotion(layer).mMotionNo != motion)
        playLayer(layer, motion, blend, 0.0f, mBaseMotSpd, attr);
}

bool uRigant::tickTimer1() {
    mFTimer1 -= frameStep();
    return mFTimer1 <= 0.0f;
}

bool uRigant::endHeldDamage() {
    mFTimer1 -= frameStep();
    if (mFTimer1 > 0.0f)
        return false;
    mStatus &= ~(kStatusLocked | kStatusDamageKeep);
    return true;
}

// The flinch the light hit reactions share: the front or back flinch blended toward the side struck, or
// `frames` still frames for a model without the motions. True once it is over.
bool uRigant::flinch(bool motions, f32 frames, bool useRecord) {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mSpd = ZeVector3();
        const HitSide side = measureHitSide(useRecord);
        if (motions) {
            playLayerIfNew(0, side.mIsBehind ? 96 : 97, kBlend, kAttrPlay);
            playLayerIfNew(1, side.mAngle < 0.0f ? 98 : 99, kBlend, kAttrPlay);
            getMotion(0).mBlend = 1.0f;
            getMotion(1).mBlend = side.mWeight;
        } else {
            mFTimer1 = frames;
        }
        onFlinchStart(side.mClass);
        return false;
    }
    onFlinchUpdate();
    if (!(motions ? isLayer0Ended() : tickTimer1()))
        return false;
    mStatus &= ~kStatusLocked;
    return true;
}

bool uRigant::dmgFlinch() { return flinch(hasDamageMotion1(), kFlinchFrames, true); }

bool uRigant::dmgFlinchLong() { return flinch(hasDamageMotion2(), kFlinchLongFrames, true); }

bool uRigant::dmgLava() {
    if (mRno3 == 0) {
        const ZeVector3 position = getPos() + ZeVector3(0.0f, kLavaEffectHeight, 0.0f);
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind4(kRigantLavaEffect, 0, &position, nullptr, nullptr, 0, 0, 0,
                                       kEffectLine);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByNameAt(kMagmaBank, kLavaSe, this, position, this, 0);
    }
    return flinch(hasDamageMotion1(), kFlinchFrames, false);
}

void uRigant::landFromReaction() {
    mRno3 = 3;
    playLandingSequence(LandingDust | LandingFeet | LandingBig, 0);
    mSpd = ZeVector3();
    startMotion(kLandMotion, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    if (isLayerPlaying(1))
        stopLayer(1, kBlend);
}

// The heavy hit reaction: any hover ends, and the mech faces a hit from ahead at once and plays the front
// or back hit motion (or holds still for a while without one). A mech hit in the air falls after it and
// lands hard. True once the reaction is over.
bool uRigant::dmgHeavy() {
    const bool motions = hasDamageMotion3();
    switch (mRno3) {
    case 0: {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        clearHover();
        clearHovering();
        mSpd = ZeVector3();
        const HitSide side = measureHitSide(true);
        if (motions) {
            turnTowardHit(side.mIsBehind ? 0 : kTurnBack);
            playLayerIfNew(0, side.mIsBehind ? 108 : 109, kBlend, kAttrPlay);
        } else {
            mFTimer1 = kHeavyFrames;
        }
        onHeavyStart(side.mIsBehind);
        mIsHeavyFall = mJump.mRno == cJump::PhaseStand || mJump.mRno == cJump::PhaseRise ||
                       mJump.mRno == cJump::PhaseFall;
        return false;
    }
    case 1:
        onHeavyUpdate();
        if (mIsHeavyFall && mJump.mRno == cJump::PhaseGround) {
            landFromReaction();
            return false;
        }
        if (!(motions ? isLayer0Ended() : tickTimer1()))
            return false;
        if (!mIsHeavyFall) {
            mStatus &= ~kStatusLocked;
            return true;
        }
        mRno3 = 2;
        startMotion(kFallMotion, kBlend, 0.0f, mBaseMotSpd, 0);
        if (isLayerPlaying(1))
            stopLayer(1, kBlend);
        return false;
    case 2:
        if (mJump.mRno == cJump::PhaseGround)
            landFromReaction();
        return false;
    case 3:
        if (!unlockAtMotionEnd())
            return false;
        mIsHeavyFall = false;
        return true;
    default:
        return false;
    }
}

// The blow-away reaction: the mech is thrown into the air on the front or back motion blended toward the
// side it was struck from, falls once that ends, and lands hard. True once the landing motion ends.
bool uRigant::dmgBlownAway() {
    switch (mRno3) {
    case 0: {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mSpd = ZeVector3();
        mJump.mRno = cJump::PhaseRise;
        mJump.mSpd = 0.0f;
        mUCharFlag0 |= kFlag0Falling;
        clearHover();
        clearHovering();
        const HitSide side = measureHitSide(true);
        playLayerIfNew(0, side.mIsBehind ? 133 : 134, kBlend, kAttrPlay);
        playLayerIfNew(1, side.mAngle < 0.0f ? 135 : 136, kBlend, kAttrPlay);
        getMotion(0).mBlend = 1.0f;
        getMotion(1).mBlend = side.mWeight;
        return false;
    }
    case 1:
    case 2:
        if (mJump.mRno == cJump::PhaseGround) {
            landFromReaction();
            return false;
        }
        if (mRno3 == 1 && isLayer0Ended()) {
            mRno3 = 2;
            startMotion(kFallMotion, kBlend, 0.0f, mBaseMotSpd, 0);
            if (isLayerPlaying(1))
                stopLayer(1, kBlend);
        }
        return false;
    case 3:
        return unlockAtMotionEnd();
    default:
        return false;
    }
}

bool uRigant::dmgStun() {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked | kStatusDamageKeep;
        mRno3 = 1;
        mSpd = ZeVector3();
        mFTimer1 = kStunFrames;
        startMotion(0, kBlend, 0.0f, mBaseMotSpd, 0);
        return false;
    }
    return endHeldDamage();
}

bool uRigant::dmgCaptured() {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mSpd = ZeVector3();
        startMotion(0, kBlend, 0.0f, mBaseMotSpd, 0);
        uShellModelAC::create(this);
        return false;
    }
    if (mUCharFlag0 & Flag0Adhesion)
        return false;
    mStatus &= ~(kStatusLocked | kStatusDamageKeep);
    return true;
}

void uRigant::startElectricShock() {
    mStatus |= kStatusLocked | kStatusDamageKeep;
    mRno3 = 1;
    mSpd = ZeVector3();
    startElectric();
    mFTimer1 = kElectricFrames;
    startMotion(0, kBlend, 0.0f, mBaseMotSpd, 0);
}

bool uRigant::dmgElectric() {
    if (mRno3 == 0) {
        startElectricShock();
        playCommonSeAt(kElectricSe, getPos());
        return false;
    }
    return endHeldDamage();
}

// The hard landing reaction, unhurt throughout: the landing motion up to `kLandingFrames` (or that many
// still frames without one). True once it is over.
bool uRigant::dmgLanding() {
    mMutekiTimer = 1.0f;
    const bool motion = hasFallMotion();
    bool done = false;
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mSpd = ZeVector3();
        if (motion)
            playLandingMotion();
        else
            mFTimer1 = kLandingFrames;
        done = motion && getMotion(0).mFrame >= kLandingFrames;
    } else {
        done = motion ? getMotion(0).mFrame >= kLandingFrames : tickTimer1();
    }
    if (!done)
        return false;
    mStatus &= ~(kStatusLocked | kStatusDamageKeep);
    return true;
}

// The flinch on the model's own motions for the hit's angle (`kFlinchFrames` still frames without them).
// True once it is over.
bool uRigant::dmgFlinchDirectional() {
    const bool motions = hasDirectionalFlinchMotion();
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mSpd = ZeVector3();
        const HitSide side = measureHitSide(true);
        if (motions)
            startDirectionalFlinch(side.mAngle);
        else
            mFTimer1 = kFlinchFrames;
        return false;
    }
    if (!(motions ? isLayer0Ended() : tickTimer1()))
        return false;
    mStatus &= ~kStatusLocked;
    return true;
}

// The flinch toward hit angle `a` (radians from the facing): the front or back motion of the hit's side on
// layer 0 and that side's motion on layer 1, weighted by how far the hit came from the side.
bool uRigant::startDirectionalFlinch(f32 a) {
    const f32 h = std::fabs(a);
    const bool behind = h >= kPi / 2.0f;
    const f32 weight = behind ? 1.0f - (h - kPi / 2.0f) * (2.0f / kPi) : h * (2.0f / kPi);
    if (a < 0.0f) {
        playLayerIfNew(0, behind ? 124 : 122, kBlend, kAttrPlay);
        playLayerIfNew(1, 123, kBlend, kAttrPlay);
    } else {
        playLayerIfNew(0, behind ? 127 : 125, kBlend, kAttrPlay);
        playLayerIfNew(1, 126, kBlend, kAttrPlay);
    }
    getMotion(0).mBlend = 1.0f;
    if (getBlendNum() > 1)
        getMotion(1).mBlend = weight;
    return true;
}

void uRigant::playLandingMotion() {
    const u16 motion = getLandingMotion();
    const f32 start = getMotion(0).mMotionNo == motion ? getMotion(0).mFrame : 0.0f;
    playLayer(0, motion, kBlend, start, mBaseMotSpd, kAttrPlay);
    for (u32 layer = 1; layer < kMechLayerNum; ++layer) {
        if (isLayerPlaying(layer))
            stopLayer(layer, kBlend);
    }
}

void uRigant::startDeathMotion() { startMotion(kRigantDeathMotion, kBlend, 0.0f, mBaseMotSpd, kAttrPlay); }
