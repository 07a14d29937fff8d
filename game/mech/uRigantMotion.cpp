// The mech's motion layers: the action request, the after-glow of layers 4-7, the walk, hover and
// hover-dash motion sets, and the arm weapons' poses and requests.
#include "GameShared.h"
#include "sVelderMain.h"
#include "uRg04.h"
#include "uRigant.h"
#include "uWeapon.h"

#include <cmath>

namespace {

constexpr f32 kAfterGlowFade = 0.07f;
constexpr u32 kAttrAfterGlow = 1u << 2;
constexpr u32 kAttrDash = 1u << 0;
constexpr u8 kArmPoseModel = 0x50;

}  // namespace

void uRigant::playLayer(u32 layer, u16 motion, f32 blend, f32 start, f32 speed, u32 attr) {
    startMotionOnLayer(layer, motion, blend, start, speed, attr);
}

void uRigant::stopLayer(u32 layer, f32 blend) {
    startMotionOnLayer(layer, kNoMotion, blend, 0.0f, mBaseMotSpd, 0);
}

bool uRigant::isLayerPlaying(u32 layer) const {
    return layer < getBlendNum() && getMotion(layer).mMotionNo != kNoMotion;
}

// Takes the requested action word (mode, action) at step 0 when it differs or is forced, storing the
// after-glow of the motions it leaves; true when it changed. Otherwise the after-glow fades.
bool uRigant::applyActionRequest() {
    mActPrevNo = mActNo;
    mActOldNo = mActNo;
    if (mActReqNo == mActNo && !(mUCharFlag0 & kFlag0Force)) {
        updateAfterGlow();
        return false;
    }
    mUCharFlag0 &= ~kFlag0Force;
    mActNo = mActReqNo;
    mRno1 = u8(mActNo);
    mRno2 = u8(mActNo >> 8);
    mRno3 = 0;
    setActionCategory(1);
    storeAfterGlow();
    onActionChange();
    return true;
}

// On a new action: the move layer 1 and the arm layers fade out, the arms kept while they shoot or reload in
// the action mode.
void uRigant::onActionChange() {
    const f32 blend = mId == 0x33 ? 20.0f : kBlend;
    if (isLayerPlaying(1))
        stopLayer(1, blend);
    const bool keepArms = mRno1 == ModeAction && (mStatus & (kStatusArmShoot | kStatusArmReload));
    if (keepArms)
        return;
    for (u32 layer = 2; layer <= 3; ++layer) {
        if (isLayerPlaying(layer))
            stopLayer(layer, blend);
    }
}

// Before the move layers switch motion: the motions of layers 0 and 1 are copied to the after-glow layers 4
// and 5 to fade out there, and those already fading move on to 6 and 7. The uRg04 line's dash keeps no dash
// bit on the copies.
void uRigant::storeAfterGlow() {
    if (getBlendNum() < kMechLayerNum)
        return;
    const bool dash = ZeClassInfo::isKindOf(this, &uRg04::sClassRecord) && mRno1 == ModeAction &&
                      (mRno2 == 11 || mRno2 == 12);
    const auto copy = [&](u32 to, u32 from) {
        const Motion& source = getMotion(from);
        if (source.mMotionNo == kNoMotion || isAfterGlowExempt(source.mMotionNo))
            return false;
        u32 attr = source.mAttr | kAttrAfterGlow;
        if (dash)
            attr &= ~kAttrDash;
        const f32 blend = source.mBlend;
        playLayer(to, source.mMotionNo, kBlend, source.mFrame, source.mSpeed, attr);
        getMotion(to).mBlend = blend;
        return true;
    };
    // Layers 4 and 5 move on first, before the new copies overwrite them.
    if (copy(6, 4)) {
        mAfterGlowBlendRate[2] = getMotion(6).mBlend;
        mAfterGlowBlendTimer[2] = mAfterGlowBlendTimer[0];
    }
    if (copy(7, 5)) {
        mAfterGlowBlendRate[3] = getMotion(7).mBlend;
        mAfterGlowBlendTimer[3] = mAfterGlowBlendTimer[1];
    }
    if (copy(4, 0)) {
        mAfterGlowBlendRate[0] = getMotion(4).mBlend;
        mAfterGlowBlendTimer[0] = 1.0f;
    }
    if (copy(5, 1)) {
        mAfterGlowBlendRate[1] = getMotion(5).mBlend;
        mAfterGlowBlendTimer[1] = 1.0f;
    }
}

// Each frame: the after-glow layers fade out at `kAfterGlowFade` and stop when spent; a body motion that
// cuts the after-glow stops them at once.
void uRigant::updateAfterGlow() {
    if (getBlendNum() < kMechLayerNum)
        return;
    const bool cut = isAfterGlowCut(getMotion(0).mMotionNo);
    for (u32 k = 0; k < kAfterGlowNum; ++k) {
        const u32 layer = 4 + k;
        if (!isLayerPlaying(layer))
            continue;
        if (cut) {
            stopLayer(layer, kBlend);
            mAfterGlowBlendTimer[k] = 0.0f;
            continue;
        }
        mAfterGlowBlendTimer[k] -= kAfterGlowFade * frameStep();
        if (mAfterGlowBlendTimer[k] <= 0.0f)
            stopLayer(layer, kBlend);
        else
            getMotion(layer).mBlend = mAfterGlowBlendRate[k] * mAfterGlowBlendTimer[k];
    }
}

void uRigant::updateMoveMotion() {
    playMovePair(mMoveVec.x < 0.0f ? 35 : 34, mMoveVec.z < 0.0f ? 32 : 33, getMoveMotionSpeed(), kAttrPlay);
}

namespace {

/// The hover-dash motion pairs: layer 0 by the sign of x, layer 1 by the sign of z.
struct DashPair {
    u16 mXNeg, mXPos, mZNeg, mZPos;
};
constexpr DashPair kDashPairs[] = {{45, 42, 36, 39}, {46, 43, 37, 40}, {47, 44, 38, 41}};

}  // namespace

void uRigant::playDashPair(DashStage stage, f32 speed, u32 attr) {
    const DashPair& pair = kDashPairs[stage];
    playLayer(0, mMoveVec.x < 0.0f ? pair.mXNeg : pair.mXPos, kBlend, 0.0f, speed, attr);
    playLayer(1, mMoveVec.z < 0.0f ? pair.mZNeg : pair.mZPos, kBlend, 0.0f, speed, attr);
}

void uRigant::startHoverDashMotion() {
    playDashPair(DashStart, getMoveMotionSpeed(), kAttrPlay);
    getMotion(0).mBlend = std::fabs(mMoveVec.x);
    getMotion(1).mBlend = std::fabs(mMoveVec.z);
}

void uRigant::loopHoverDashMotion() {
    playDashPair(DashLoop, getMoveMotionSpeed(), kAttrLoop);
    getMotion(0).mBlend = std::fabs(mMoveVec.x);
    getMotion(1).mBlend = std::fabs(mMoveVec.z);
}

// The hover dash loops on layers 0 and 1 for the stick's direction, switched (after-glow stored) when it
// changes and blended by the stick's parts; true on a change.
bool uRigant::updateHoverDashMotion() {
    const f32 speed = getMoveMotionSpeed();
    const DashPair& loop = kDashPairs[DashLoop];
    const u16 wanted[2] = {mMoveVec.x < 0.0f ? loop.mXNeg : loop.mXPos,
                           mMoveVec.z < 0.0f ? loop.mZNeg : loop.mZPos};
    const bool changed = getMotion(0).mMotionNo != wanted[0] || getMotion(1).mMotionNo != wanted[1];
    if (changed)
        storeAfterGlow();
    for (u32 layer = 0; layer < 2; ++layer) {
        if (getMotion(layer).mMotionNo != wanted[layer])
            playLayer(layer, wanted[layer], kBlend, getMotion(layer).mFrame, speed, 0);
    }
    getMotion(0).mBlend = std::fabs(mMoveVec.x);
    getMotion(1).mBlend = std::fabs(mMoveVec.z);
    return changed;
}

void uRigant::endHoverDashMotion() {
    mSpd = ZeVector3();
    playDashPair(DashEnd, getMoveMotionSpeed(), kAttrPlay);
    getMotion(0).mBlend = std::fabs(mMoveVec.x);
    getMotion(1).mBlend = std::fabs(mMoveVec.z);
}

void uRigant::startHoverMotion() { startMotion(29, kBlend, 0.0f, mBaseMotSpd, 0); }

void uRigant::endHoverMotion() { startMotion(30, kBlend, 0.0f, mBaseMotSpd, 0); }

void uRigant::landHoverMotion() { startMotion(31, kBlend, 0.0f, mBaseMotSpd, kAttrPlay); }

void uRigant::startArmShootMotion() {
    const bool airborne = mJump.mRno == cJump::PhaseRise || mJump.mRno == cJump::PhaseFall;
    for (u32 arm = 0; arm < 2; ++arm) {
        const uCharacter* weapon = mpWp[arm];
        if (!(mShotReq & (1u << arm)) || !weapon)
            continue;
        const u16 pose = weapon->mId == kArmPoseModel ? 58 : 52;
        const u32 layer = 2 + arm;
        if (layer >= getBlendNum() || getMotion(layer).mMotionNo == pose)
            continue;
        playLayer(layer, pose, 0.0f, 0.0f, mBaseMotSpd, 5);
        getMotion(layer).mBlend = airborne ? 0.1f : 0.25f;
    }
}

// Ends each arm's shot motion once it has played out, no shot is asked of that arm and its weapon has
// recovered; the arm shot ends when both have. True once the second arm's is over.
bool uRigant::endArmShootMotion() {
    bool done[2] = {};
    for (u32 arm = 0; arm < 2; ++arm) {
        auto* weapon = zeCast<uWeapon>(mpWp[arm]);
        const u32 layer = 2 + arm;
        if (!weapon) {
            done[arm] = true;
        } else if (layer < getBlendNum()) {
            const bool ended = !isLayerPlaying(layer) || (getMotion(layer).mState & Motion::StateEndNear);
            done[arm] = ended && !(mShotReq & (1u << arm)) &&
                        (weapon->mReaction != 0 || weapon->mShootInterval <= 0.0f);
        }
        if (!done[arm] || !weapon)
            continue;
        if (isLayerPlaying(layer))
            startMotionOnLayer(layer, kNoMotion, 0.0f, 0.0f, 1.0f, 0);
    }
    if (done[0] && done[1])
        mStatus &= ~kStatusArmShoot;
    return done[1];
}

void uRigant::updateArmShootMotions() {
    startArmShootMotion();
    endArmShootMotion();
}

void uRigant::reloadArmWeapons() {
    for (u32 arm = 0; arm < 2; ++arm) {
        if ((mReloadReq & (1u << arm)) && mpWp[arm])
            mpWp[arm]->mReloadReq |= 1u;
    }
    mStatus &= ~kStatusArmReload;
}

// Each frame: the model's two timers, then the sub actions asked for this frame, each once.
void uRigant::updateArmWeapons() {
    updateModelTimer1();
    updateModelTimer2();
    if (hasSubAction1()) {
        clearSubAction1();
        runSubAction1();
    }
    if (hasSubAction2()) {
        clearSubAction2();
        runSubAction2();
    }
    if (hasSubAction3()) {
        clearSubAction3();
        runSubAction3();
    }
}
