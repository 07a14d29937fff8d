// The on-foot human's damage and death actions: flinches, push-backs, blow-offs and knock-downs, lying and
// getting up, and the deaths from collapse to dissolve and ragdoll.
#include "GameShared.h"
#include "uHuman.h"

#include "cCharParam.h"
#include "rHavokConstraintLayout.h"
#include "sHavok.h"
#include "sNetwork.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellModelAC.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr f32 kActionBlend = 5.0f;   // frames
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
constexpr s32 kFullTurn = 4096;
constexpr s32 kHumanHalfTurn = 2048;
constexpr f32 kBlowUpSpeed = 20.0f;
constexpr f32 kHardBlowSpeed = 30.0f;
constexpr f32 kKnockSlideTime = 20.0f;  // frames
constexpr u8 kActionGetUp = 18;
constexpr u8 kStepAir = 2;
constexpr u8 kStepLying = 3;
constexpr u8 kStepDown = 4;
constexpr u32 kLavaEffect = 0x4000102;
constexpr s32 kLavaGround = 19;
constexpr s32 kHumanMagmaSound = 25;
constexpr f32 kWaterDeathTime = 30.0f;  // frames
constexpr s32 kAbyssWater = 255;
constexpr f32 kWaterProbeReach = 1200.0f;
constexpr u32 kHumanSplashEffect = 0x4000032;
constexpr const char* kHumanWaterBank = "EF\\EF_WATER\\EF_WATER";
constexpr s32 kHumanSplashSound = 4;
constexpr s32 kRagdollPowerMax = 1000;
constexpr f32 kRagdollScale = 0.05f;
constexpr f32 kRagdollLift = 20.0f;
constexpr f32 kRagdollTime = 150.0f;  // frames
constexpr u32 kAttackCritical = 1u << 5;
constexpr u32 kFlag1CriticalBreak = 1u << 16;

}  // namespace

bool uHuman::isLayerEnded(u32 layer) const {
    const Motion& motion = getMotion(layer);
    // A motion missing from the lists leaves the layer stopped.
    return motion.mMotionNo == kNoMotion || !findMotion(motion.mMotionNo) ||
           (motion.mState & Motion::StateEndNear);
}

bool uHuman::endReactionWhen(bool ended) {
    if (ended)
        mStatus &= ~kStatusBusy;
    return ended;
}

bool uHuman::endBusyAction() {
    if (!isLayerEnded(0))
        return false;
    mStatus &= ~kStatusBusy;
    if (isPuppet())
        requestAction(ModeMove, 0);
    return true;
}

// Starts a damage action's motion on its first step; false on the later steps.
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

// Eaten: the human hides and freezes until the eater says it is done (an enemy ends at once).
bool uHuman::actDieEaten() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mRno3 = 1;
        setTrans(false);
        mSpd = ZeVector3();
        for (u32 layer = 0; layer < kLayerNum; ++layer)
            getMotion(layer).mAttr |= Motion::AttrHold;
    }
    return mIsEatEnd || mControlStatus == ControlEnemy;
}

// Fades the human and its weapon out over `kFadeOutTime` frames with its hits and push asleep; true once
// it is gone.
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
        mFTimer0 -= frameStep();
        if (mFTimer0 < 0.0f)
            mFTimer0 = 0.0f;
    }
    mTransparency = mFTimer0 * (1.0f / kFadeOutTime);
    if (weapon)
        weapon->mTransparency = mTransparency;
    return mFTimer0 <= 0.0f;
}

// The sideways speed of a blow, by the hit's power and direction; a player is thrown by its own scale.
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

void uHuman::replayDying(u16 motion, bool alwaysCount, u16 next) {
    constexpr f32 kReplayTime = 8.0f;  // frames
    constexpr s16 kReplayMax = 3;
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        const bool isStarting = getMotion(0).mMotionNo != motion;
        if (isStarting)
            startMotion(motion, kBlend, 0.0f, mBaseMotSpd, kPlayOnce);
        if (isStarting || alwaysCount)
            mTimer1 = 0;
        if (mMutekiTimer < 0.0f)
            mMutekiTimer = 0.0f;
        mUCharFlag0 &= ~kFlag0Dying;
        mFTimer0 = kReplayTime;
        mRno3 = 1;
        return;
    }
    mFTimer0 -= frameStep();
    if (mFTimer0 > 0.0f && isLayerEnded(0)) {
        startMotion(motion, kBlend, 0.0f, mBaseMotSpd, kPlayOnce);
        ++mTimer1;
    }
    if (mFTimer0 <= 0.0f || mTimer1 >= kReplayMax) {
        if (mMutekiTimer < -1.0f)
            mMutekiTimer = -1.0f;
        mUCharFlag0 |= kFlag0Dying;
        requestAction(ModeDeath, next);
    }
}

// Pushed back along the hit without leaving the ground, turning to face where it came from; true at the
// end of the motion.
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
    if (!sNetwork::isOnlinePlay())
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

// The damage reactions.

ZeVector3 uHuman::getHitDirection() const {
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    return info && info->Flag ? info->DmgVec : ZeVector3();
}

s32 uHuman::getHitPower() const {
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    return info && info->Flag ? info->DmgPoint : 0;
}

f32 uHuman::getHitYaw() const {
    const ZeVector3 d = getHitDirection();
    return getAngleYDiff(getAngleToPos(getPos() + ZeVector3(d.x, 0.0f, d.z)));
}

bool uHuman::runFlinch(u16 front, u16 back, u16 sideNeg, u16 sidePos, u16 crouch) {
    const f32 f = getHitYaw();
    const bool ahead = std::fabs(f) < kZeHalfPi;
    const bool crouched = isCrouching() && crouch != kNoMotion;
    const u16 body = crouched ? crouch : ahead ? front : back;
    const u16 side = crouched ? crouch : f < 0.0f ? sideNeg : sidePos;
    const bool first = mRno3 == 0;
    if (first) {
        mStatus |= kStatusBusy;
        mRno3 = 1;
    }
    if (getMotion(0).mMotionNo != body)
        startMotion(body, 0.0f, 0.0f, mBaseMotSpd, kPlayOnce);
    if (getMotion(1).mMotionNo != side)
        startMotionOnLayer(1, side, 0.0f, 0.0f, mBaseMotSpd, kPlayOnce);
    const f32 blend = ahead ? std::fabs(f) / kZeHalfPi : 1.0f - (std::fabs(f) - kZeHalfPi) / kZeHalfPi;
    getMotion(0).mBlend = 1.0f;
    getMotion(1).mBlend = std::clamp(blend, 0.0f, 1.0f);
    // The busy bit stays for the first frame, so the reaction is seen.
    return first ? isLayerEnded(0) : endReactionWhen(isLayerEnded(0));
}

bool uHuman::actDamageLight() {
    if (!mpWp[0])
        return endReactionWhen(true);
    return runFlinch(105, 104, 106, 107, 360);
}

bool uHuman::actDamageMedium() { return runFlinch(101, 100, 102, 103, 356); }

// Throws the human up by a hit, turned to face it (or away from it for `halfTurn`).
void uHuman::launchByHit(u16 motion, f32 start, bool halfTurn) {
    startMotion(motion, 0.0f, start, mBaseMotSpd, kPlayOnce);
    mJump.mRno = cJump::PhaseRise;
    mJump.mSpd = kBlowUpSpeed;
    mUCharFlag0 |= kFlag0Airborne;
    if (!isPuppet()) {
        turnTowardHit(kFullTurn);
        if (halfTurn)
            rotateYRaw(kHumanHalfTurn);
    }
}

// Lying after a knock-down: invulnerable while down (an enemy not during the fall motion, unless
// `enemyProtected`); once the down time is over it gets up, or, with `checkDying` while dying, stays down
// and is finished.
bool uHuman::runLying(bool enemyProtected, bool checkDying) {
    mMomentFlag |= kMomentDown;
    if (mRno3 == kStepLying) {
        if (enemyProtected || mControlStatus != ControlEnemy)
            mMutekiTimer = std::max(mMutekiTimer, 1.0f);
        if (!isLayerEnded(0))
            return false;
        setDownTimer(1.0f);
        mRno3 = kStepDown;
        return false;
    }
    mMutekiTimer = std::max(mMutekiTimer, 1.0f);
    mDownTimer -= frameStep();
    if (mDownTimer > 0.0f)
        return false;
    if (checkDying && u8(mActReqNo) == ModeDeath)
        return true;
    requestAction(ModeMove, kActionGetUp);
    return true;
}

bool uHuman::landBlown(u16 motion) {
    if (mJump.mRno != cJump::PhaseGround)
        return false;
    mSpd = ZeVector3();
    mUCharFlag0 &= ~kFlag0Airborne;
    requestPadVibIfPlayer(0, kDownVibStart, kDownVibEnd, kDownVibTime, 0);
    startMotion(motion, 0.0f, 0.0f, mBaseMotSpd, kPlayOnce);
    return true;
}

// Blown off its feet forward or backward by where the hit came from; it lands, lies and gets up, unless a
// death is waiting.
bool uHuman::actBlowOff() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mStatus &= ~kStatusCrouch;
        applyBlowOffSpeed();
        const bool ahead = std::fabs(getHitYaw()) < kZeHalfPi;
        mDownDir = ahead ? 1 : 0;
        launchByHit(ahead ? 112 : 113, 1.0f, mDownDir != 0);
        mRno3 = kStepAir;
        return false;
    }
    if (mRno3 == kStepAir) {
        if (landBlown(u16(114 + (mDownDir ? 1 : 0))))
            mRno3 = kStepLying;
        return false;
    }
    return runLying(false, true);
}

// Falls down on the spot, lies and gets up.
bool uHuman::actFallDown() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mSpd = ZeVector3();
        mDownDir = 0;
        startMotion(370, 0.0f, 0.0f, mBaseMotSpd, kPlayOnce);
        mRno3 = kStepLying;
    }
    return runLying(true, true);
}

// Knocked down on the spot by the side of the last blow, with a jolt of the pad.
bool uHuman::actDown() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mSpd = ZeVector3();
        requestPadVibIfPlayer(0, kDownVibStart, kDownVibEnd, kDownVibTime, 0);
        startMotion(114 + (mDownDir ? 1 : 0), 0.0f, 0.0f, mBaseMotSpd, kPlayOnce);
        mRno3 = kStepLying;
    }
    return runLying(true, false);
}

// A flinch of four picked with the C library's random numbers, apart from the game's own draws.
bool uHuman::actFlinchRandom() {
    static constexpr u16 kFlinches[4] = {104, 105, 107, 106};
    mSpd = ZeVector3();
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mRno3 = 1;
        startMotion(kFlinches[std::rand() & 3], 0.0f, 0.0f, mBaseMotSpd, kPlayOnce);
        return false;
    }
    return endReactionWhen(isLayerEnded(0));
}

void uHuman::requestLavaEffect() {
    if (!(mUCharFlag0 & Flag0Lava))
        return;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(kLavaEffect, kLavaGround, &mLavaPos, nullptr, this, 0, 0, 0, kEffectLine);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kMagmaBank, kHumanMagmaSound, this, mLavaPos, this, 0);
}

bool uHuman::actLavaHit() {
    mSpd = ZeVector3();
    if (mRno3 == 0)
        requestLavaEffect();
    return runFlinch(101, 100, 102, 103, u16(kNoMotion));
}

// Shocked by electricity until the electric bit clears.
bool uHuman::actElectric() {
    mSpd = ZeVector3();
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mRno3 = 1;
        startElectric();
        startMotion(isCrouching() ? 390 : 134, 0.0f, 0.0f, mBaseMotSpd, 0);
        return false;
    }
    return endReactionWhen(!(mUCharFlag0 & Flag0Electric));
}

// Knocked back by where the hit came from: a short slide along the hit, then the recovery motion of that
// side; a hit from behind does not slide.
bool uHuman::actKnockBack() {
    static constexpr u16 kMotions[4] = {121, 124, 126, 125};
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        const u32 index = u32((getHitAngle() + 512) >> 10) & 3;
        startMotion(kMotions[index], kActionBlend, 0.0f, mBaseMotSpd, kPlayOnce);
        mSpd = index == 2 ? ZeVector3() : getHitDirection() * 2.0f;
        mFTimer0 = kKnockSlideTime;
        mRno3 = 1;
        return false;
    }
    if (mFTimer0 > 0.0f) {
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f)
            mSpd = ZeVector3();
    }
    if (!isLayerEnded(0))
        return false;
    const u16 current = getMotion(0).mMotionNo;
    const u16 next = current == 121 ? 122 : current == 124 ? 110 : current == 125 ? 111 : kNoMotion;
    if (mRno3 == 2 || next == kNoMotion)
        return endReactionWhen(true);
    startMotion(next, 2.0f, 1.0f, mBaseMotSpd, kPlayOnce);
    mRno3 = 2;
    return false;
}

// A hard blow throws the human off its feet (out of a vehicle too), forward along its facing; it lands,
// lies and gets up.
bool uHuman::actHardBlow() {
    mMutekiTimer = 1.0f;
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mDownDir = 1;
        launchByHit(112, 0.0f, true);
        ZeVector3 facing = quatToMatrix(getQuat()).row(2);
        facing.y = 0.0f;
        const f32 reach = length(facing);
        if (reach > 0.0f)
            mSpd = facing * (kHardBlowSpeed / reach);
        showFromVehicle();
        setBlownDown(1);
        mRno3 = kStepAir;
        return false;
    }
    if (mRno3 == kStepAir) {
        if (landBlown(115))
            mRno3 = kStepLying;
        return false;
    }
    return runLying(true, false);
}

// Staggers, a running one with its own motion; the stagger bit lasts as long as the motion.
bool uHuman::actStagger() {
    mSpd = ZeVector3();
    if (mRno3 == 0) {
        mStatus |= kStatusBusy | kStatusStagger;
        const bool running = mActOldNo == u16(ModeMove | 2 << 8);
        startMotion(running ? 32 : 129, 0.0f, 0.0f, mBaseMotSpd, kPlayOnce);
        mRno3 = 1;
        return false;
    }
    if (!isLayerEnded(0))
        return false;
    mStatus &= ~(kStatusBusy | kStatusStagger);
    return true;
}

bool uHuman::actAcidHit() {
    if (mRno3 == 0)
        uShellModelAC::create(this);
    return actFlinchRandom();
}

// The deaths.

bool uHuman::actDieBlown() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        ZeVector3 facing = quatToMatrix(getQuat()).row(2);
        const bool ahead = facing.x * mSpd.x + facing.z * mSpd.z > 0.0f;
        mDownDir = ahead ? 1 : 0;
        const u16 motion = ahead ? 112 : 113;
        if (getMotion(0).mMotionNo != motion)
            startMotion(motion, kActionBlend, 1.0f, mBaseMotSpd, kPlayOnce);
        mJump.mRno = cJump::PhaseRise;
        mUCharFlag0 |= kFlag0Airborne;
        requestLavaEffect();
        mRno3 = kStepAir;
        return false;
    }
    if (mRno3 == kStepAir) {
        if (landBlown(u16(114 + mDownDir)))
            mRno3 = kStepLying;
        else
            mSpd = mSpd * 0.5f;
        return false;
    }
    return isLayerEnded(0);
}

// A fall into deep water or an abyss: the pose freezes and the body falls for `kWaterDeathTime` frames,
// then hides; true at the end. Over water the splash and its sound play once, when the probe around the
// body no longer finds ground.
bool uHuman::actDieWater() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mFTimer0 = kWaterDeathTime;
        mSpd = ZeVector3();
        mJump.mRno = cJump::PhaseFall;
        for (u32 layer = 0; layer < kLayerNum; ++layer)
            getMotion(layer).mAttr |= Motion::AttrHold;
        removeRagdollBodies();
        mRno3 = 1;
    }
    if (mRno3 == 1 && mAbyssType == kAbyssWater) {
        const f32 d = std::max(length(getPos() - mOldPos), kWaterProbeReach);
        ZeVector3 probe = getPos();
        if (checkGround(probe, d, -d) == -1) {
            const ZeVector3 position = getPos();
            if (sVelderEffect* effect = sVelderEffect::getInstance())
                effect->requestEffectKind4(kHumanSplashEffect, 0, &position, nullptr, this, 0, 0, 0,
                                           kEffectLine);
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->playSeByNameAt(kHumanWaterBank, kHumanSplashSound, this, position, this, 0);
            mRno3 = 2;
        }
    }
    mFTimer0 -= frameStep();
    if (mFTimer0 > 0.0f)
        return false;
    setTrans(false);
    mSpd = ZeVector3();
    mUCharFlag0 &= ~kFlag0Airborne;
    mJump.mRno = cJump::PhaseGround;
    return true;
}

bool uHuman::runDissolve() {
    if (!(mStatus & StatusDead))
        mMutekiTimer = 2.0f;
    return updateDieFade();
}

bool uHuman::actDieDissolve() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        startDieFade(5.0f, 0.0f);
        onDeath();
        mRno3 = 1;
    }
    return runDissolve();
}

bool uHuman::actDieDissolveBlown() {
    if (mRno3 == 0) {
        startDieFade(5.0f, 0.0f);
        onDeath();
    }
    runDissolve();
    return actBlowOff();
}

ZeVector3 uHuman::getRagdollLaunch(const ZeVector3& direction, s32 power) {
    const f32 reach = length(direction);
    const ZeVector3 unit = reach > 0.0f ? direction * (1.0f / reach) : ZeVector3();
    const f32 scale = f32(std::min(power, kRagdollPowerMax)) * kRagdollScale;
    return ZeVector3(unit.x * scale, unit.y * scale + kRagdollLift, unit.z * scale);
}

bool uHuman::actDieRagdoll() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mFootAdjust = false;
        mSpd = ZeVector3();
        for (u32 layer = 0; layer < kLayerNum; ++layer)
            getMotion(layer).mAttr |= Motion::AttrHold;
        for (u32 i = 0; i < kMotSeqWordNum; ++i)
            mMotSeq[i] = mMotSeqOld[i] = mMotSeqTri[i] = 0;
        sHavok* havok = sHavok::spInstance;
        // The body table holds eleven handles: a longer layout builds none.
        if (havok && mpRagdollLayout && mpRagdollLayout->getInfoNum() <= kRagdollBodyNum &&
            havok->createJointBodies(this, mpRagdollLayout, mpRagdollBody) && mpRagdollBody[0]) {
            const ZeVector3 velocity = getRagdollLaunch(getHitDirection(), getHitPower());
            havok->setLinearVelocity(velocity, mpRagdollBody[0]);
            havok->setAngularVelocity(ZeVector3(velocity.x * 8.0f, 0.0f, velocity.z * 8.0f),
                                      mpRagdollBody[0]);
        }
        mFTimer0 = kRagdollTime;
        mRno3 = 1;
        return false;
    }
    mFTimer0 -= frameStep();
    return mFTimer0 <= 0.0f;
}

bool uHuman::damagePartHook(u32 node, s32 damage, u32 flags, u32 /*flags2*/) {
    const bool online = sNetwork::isOnlinePlay();
    if (!(online || mControlStatus == ControlEnemy) || !(flags & kAttackCritical) ||
        node != getCriticalPart() || !mpCharParam)
        return true;
    const u32 part = getCriticalLifePart();
    if (part >= kPartsNum || mpCharParam->mIsPartsBreak[part])
        return true;
    const s32 drain = damage == INT32_MIN ? INT32_MAX : -damage;
    if (!damagePart(part, drain)) {
        mUCharFlag1 |= kFlag1CriticalBreak;
        mLife = 0.0f;
    }
    return true;
}
