#include "uHuman.h"

#include "sNetwork.h"
#include "sVelderEffect.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr f32 kActionBlend = 5.0f;  // frames
constexpr u32 kPlayOnce = 4;
constexpr u8 kDamageCategory = 7;
constexpr f32 kFadeOutTime = 90.0f;  // frames
constexpr u8 kAreaFlagHeld = 0x0C;   // bits 2 and 3
constexpr u16 kDownVibStart = 60000;
constexpr u16 kDownVibEnd = 50000;
constexpr u16 kDownVibTime = 16;
constexpr s32 kQuarterTurn = 1024;  // 12-bit angle units
constexpr s32 kBlowPowerMax = 2000;
constexpr f32 kBlowPowerBase = 500.0f;
constexpr f32 kBlowScalePlayer = 0.015384615f;  // 1/65
constexpr f32 kBlowScale = 0.02f;
constexpr s32 kRollZone = 1;
constexpr u32 kShockEffect = 0xF8;
constexpr u32 kSynchroShock = 1u << 31;

}  // namespace

bool uHuman::isLayerEnded(u32 layer) const {
    const Motion& motion = getMotion(layer);
    // A motion missing from the lists leaves the layer stopped.
    return motion.mMotionNo == kNoMotion || !findMotion(motion.mMotionNo) ||
           (motion.mState & Motion::StateEndNear);
}

bool uHuman::beginHandler(s32 motion, f32 blend, u32 flags) {
    if (mRno3 != 0)
        return false;
    mStatus |= kStatusBusy;
    mRno3 = 1;
    mActionCategory = kDamageCategory;
    mSpd = ZeVector3();
    startMotion(motion, blend, 0.0f, mBaseMotSpd, flags);
    return true;
}

bool uHuman::actDieCollapse() {
    if (beginHandler(isCrouching() ? 374 : 118, kActionBlend, kPlayOnce))
        return false;
    return isLayerEnded(0);
}

bool uHuman::actDieDown() {
    if (mRno3 == 0) {
        requestPadVibIfPlayer(0, kDownVibStart, kDownVibEnd, kDownVibTime, 0);
        beginHandler(114 + (mDownDir ? 1 : 0), 0.0f, kPlayOnce);
        return false;
    }
    return isLayerEnded(0);
}

bool uHuman::actDieHitAngle() {
    const s32 angle = getHitAngle();
    if (beginHandler(angle > -kQuarterTurn && angle < kQuarterTurn ? 108 : 109, 0.0f, kPlayOnce)) {
        onDieHitAngleHook();
        return false;
    }
    return isLayerEnded(0);
}

bool uHuman::actDieEaten() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mRno3 = 1;
        setDrawEnable(false);
        mSpd = ZeVector3();
        for (u32 layer = 0; layer < kLayerNum; ++layer)
            getMotion(layer).mAttr |= Motion::AttrHold;
    }
    return mIsEatEnd || mControlStatus == ControlEnemy;
}

bool uHuman::actDieFadeOut() {
    uCharacter* weapon = mpWp[0];
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mRno3 = 1;
        mAreaFlag &= u8(~kAreaFlagHeld);
        if (weapon)
            weapon->mAreaFlag = mAreaFlag;
        mObjAdj.mSleep = true;
        mHit.mSleep = true;
        mFTimer0 = kFadeOutTime;
    } else {
        mFTimer0 -= getFrameStep();
        if (mFTimer0 < 0.0f)
            mFTimer0 = 0.0f;
    }
    mTransparency = mFTimer0 * (1.0f / kFadeOutTime);
    if (weapon)
        weapon->mTransparency = mTransparency;
    return mFTimer0 <= 0.0f;
}

void uHuman::applyBlowOffSpeed() {
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    const bool active = info && info->Flag;
    const ZeVector3 direction = active ? info->DmgVec : ZeVector3();
    const s32 power = active ? std::min(info->DmgPoint, kBlowPowerMax) : 0;
    const f32 scale =
        (f32(power) + kBlowPowerBase) * (mControlStatus == ControlPlayer ? kBlowScalePlayer : kBlowScale);
    mSpd.x = direction.x * scale;
    mSpd.z = direction.z * scale;
}

bool uHuman::actPushBack(s32 motion) {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mRno3 = 1;
        if (getMotion(0).mMotionNo != u16(motion))
            startMotion(motion, 0.0f, 0.0f, mBaseMotSpd, kPlayOnce);
        applyBlowOffSpeed();
        mSpd.y = 0.0f;
        if (!isPuppet())
            turnTowardHit(mTurnSpeed);
        return false;
    }
    if (!isLayerEnded(0))
        return false;
    mRate = mSpd = ZeVector3();
    mStatus &= ~kStatusBusy;
    return true;
}

s32 uHuman::getDamageTableIndex(u32 node) const {
    const sNetwork* network = sNetwork::spInstance;
    if (!network || !network->isSession())
        return uFighter::getDamageTableIndex(node);
    return isRolling() ? kRollZone : -1;
}

s32 uHuman::scaleDamage(s32 /*index*/, s32 value) const {
    const s64 scaled = s64(value) * 15 / 10;
    return s32(std::clamp<s64>(scaled, INT32_MIN, INT32_MAX));
}

void uHuman::onShock() {
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffect(kShockEffect, nullptr, nullptr, this, 0, 0, 0, 0);
    mSynchroFlag |= kSynchroShock;
}
