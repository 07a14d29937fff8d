// The drill mech's movement: the form change, its ground actions in both forms, the ram drive, the speed
// that follows the driving velocity, the treads, their dust and the aiming at the local player.
#include "GameShared.h"
#include "uRg03.h"

#include "cGameAreas.h"
#include "cPlayer.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uCtrlPlayer.h"

#include <cmath>

namespace {

constexpr u32 kMagmaTick = 0x4000169;
constexpr u32 kRg03DustIds[5] = {0x400000F, 0x400000B, 0x400000C, 0x400000D, 0x400000E};
constexpr u32 kDeepDustIds[5] = {0x4000149, 0x4000145, 0x4000146, 0x4000147, 0x4000148};
constexpr u32 kHoverJoints[4] = {5, 10, 14, 18};

bool isSoftGround(s32 material) {
    switch (material) {
    case 2:
    case 3:
    case 6:
    case 8:
    case 18:
        return true;
    default:
        return material >= 21 && material <= 25;
    }
}

}  // namespace

u16 uRg03::getGroundMotion() const {
    ZeVector3 probe = getPos();
    return isSoftGround(checkGroundWithin(probe, 500.0f)) ? 4 : 3;
}

ZeVector3 uRg03::getTurnedMoveDir() const {
    const f32 length = std::sqrt(mMoveVec.x * mMoveVec.x + mMoveVec.y * mMoveVec.y + mMoveVec.z * mMoveVec.z);
    const ZeVector3 v = length > 0.0f ? mMoveVec * (1.0f / length) : ZeVector3();
    const f32 yaw = getAngle().y + 3.14159265f;
    const f32 c = std::cos(yaw);
    const f32 s = std::sin(yaw);
    return ZeVector3(c * v.x + s * v.z, v.y, -s * v.x + c * v.z);
}

void uRg03::lavaSplash(u32 id, s32 se) {
    if (!(mUCharFlag0 & kFlag0Lava))
        return;
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind4(id, 19, &mLavaPos, nullptr, nullptr, 0, 0, 0, kEffectLine);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kMagmaBank, se, this, mLavaPos, this, 0);
}

void uRg03::rammingTick(bool lavaEffect) {
    mIsMoveAtck = true;
    mFTimer1 -= frameStep();
    if (mFTimer1 > 0.0f)
        return;
    mFTimer1 += kTickTime;
    mIsUpdateMoveAtck = true;
    if (lavaEffect)
        lavaSplash(kMagmaTick, 25);
}

void uRg03::dispatchAction() {
    switch (mRno2) {
    case 17:
        actTurn();
        break;
    case 97:
        actChangeFormStand();
        break;
    case 98:
        actChangeFormCater();
        break;
    case 144:
    case 145:
        actRamDrive();
        break;
    case 146:
        actPivot();
        break;
    case 148:
        actStop();
        break;
    default:
        uRigant::dispatchAction();
        return;
    }
    afterAction();
}

// A change between the tracked and standing forms: the new form's tables and counters apply at once; with
// `animate` the change motion plays locked, and the form's turn speed applies once it ends.
void uRg03::changeForm(u8 mode, u16 motion, bool animate, bool footAdjust) {
    if (mRno3 == 0) {
        mRno3 = 1;
        mMode = mode;
        mModeKeepTimer = mModeKeepDamage = 0.0f;
        if (animate) {
            mStatus |= kStatusLocked;
            startMotion(motion, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
            for (u32 layer = 1; layer < kMechLayerNum && layer < getBlendNum(); ++layer)
                stopLayer(layer, 0.0f);
        }
        mFootAdjust = footAdjust;
        applyFormTables();
    } else if (unlockAtMotionEnd()) {
        setFormTurnSpeed();
    }
    mIsNotTargetMove = true;
}

void uRg03::actChangeFormStand() {
    changeForm(kModeStanding, 145, !(mId == 0x13 && mControlStatus == ControlEnemy), true);
}

void uRg03::actChangeFormCater() { changeForm(kModeCaterpillar, 144, true, false); }

// The tracked form's wait: it pivots on its tracks toward a target outside its dead zone (the pivot flags
// drive the track spin and the pivot sound), and unlocks every `kOffTime` frames with a splash when on lava;
// the standing form waits as the base.
bool uRg03::actWait() {
    if (isStanding())
        return uRigant::actWait();
    if (mControlStatus != ControlEnemy)
        mStatus |= kStatusLocked;
    if (mRno3 == 0) {
        mRno3 = 1;
        setActionCategory(0);
        startMotion(2, mId == 0x33 ? 20.0f : kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mOffTimer = kOffTime;
        return false;
    }
    if (canTurnToTarget() && !(mStatus & kStatusDamageKeep) && (mStatus & kStatusPiloted)) {
        const s32 d = getSignedAngleTo(mTargetPos);
        const s32 a = s32(getAngleTo(mTargetPos));
        const s32 dead = getTurnDeadZone();
        if (d != 0 && a > dead && a < 4096 - dead) {
            if (d < 0)
                mIsWaitR = true;
            else
                mIsWaitL = true;
        }
    }
    if ((mIsWaitR || mIsWaitL) && !isPuppet())
        turnToward(mTargetPos, mTurnSpeed, 0);
    mOffTimer -= frameStep();
    if (mOffTimer < 0.0f) {
        mStatus &= ~kStatusLocked;
        mOffTimer = kOffTime;
        lavaSplash(0x400016B, 2);
    }
    return false;
}

void uRg03::onWaitLoop() { lavaSplash(isStanding() ? 0x400016A : 0x400016B, 2); }

// Actions 1 and 2, locked unless the enemy think drives: in the tracked form the mech drives on its ground
// motion, ramming as it goes (the think sets the speed), and unlocks every `kOffTime` frames; the standing
// form walks as the base.
void uRg03::actWalk() {
    if (mControlStatus != ControlEnemy)
        mStatus |= kStatusLocked;
    if (isStanding()) {
        uRigant::actWalk();
        return;
    }
    turnToTarget();
    const bool run = mRno2 == 2;
    if (mRno3 == 0) {
        mRno3 = 1;
        setActionCategory(run ? 9 : 2);
        mFTimer1 = kTickTime;
        mOffTimer = kOffTime;
        startMotion(getGroundMotion(), kBlend, 0.0f, mBaseMotSpd, 0);
    } else {
        const u16 ground = getGroundMotion();
        if (getMotion(0).mMotionNo != ground)
            startMotion(ground, kBlend, 0.0f, mBaseMotSpd, 0);
        mOffTimer -= frameStep();
        if (mOffTimer < 0.0f) {
            mStatus &= ~kStatusLocked;
            mOffTimer = kOffTime;
        }
    }
    rammingTick(true);
}

void uRg03::actRun() {
    if (!isStanding()) {
        actWalk();
        return;
    }
    if (mControlStatus != ControlEnemy)
        mStatus |= kStatusLocked;
    uRigant::actRun();
}

void uRg03::actTurn() {
    const ZeVector3 goal = getPos() + mMoveVec * 100.0f;
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        startMotion(getSignedAngleTo(goal) > 0 ? 0x13 : 0x12, kBlend, 0.0f, mBaseMotSpd, 1);
        mRno3 = 1;
        return;
    }
    if (turnToward(goal, 16, 0))
        mStatus &= ~kStatusLocked;
}

// The tracked form's fall: it keeps ramming on the way down and lands with vibration, sound, a shock wave,
// lava and the quake, unlocking `kOffTime` frames later; the standing form falls as the base.
void uRg03::actFall() {
    if (isStanding()) {
        uRigant::actFall();
        return;
    }
    switch (mRno3) {
    case 0:
        mStatus |= kStatusLocked;
        setActionCategory(11);
        mRno3 = 1;
        mFTimer1 = kTickTime;
        break;
    case 1:
        if (mJump.mRno == cJump::PhaseGround) {
            mRno3 = 2;
            requestPadVibration(0);
            mOffTimer = kOffTime;
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->playSeByNameAt(getDrillBankName(), 5, this, getPos(), this, 0);
            spawnLandingShock();
            lavaSplash(0x4000166, 25);
            requestCameraQuake(true);
        }
        break;
    default:
        mOffTimer -= frameStep();
        if (mOffTimer < 0.0f)
            mStatus &= ~kStatusLocked;
        break;
    }
    rammingTick(false);
    turnToTarget();
}

// The tracked ram drive along the stick: from 30 speeding up by 2 a frame to 60 (model 0x33's action 145 from
// 12 by 1 to 30), ramming as it goes; unlocked every `kOffTime` frames.
void uRg03::actRamDrive() {
    const bool slow = mRno2 == 145 && mId == 0x33;
    lockUnlessComputer();
    if (mRno3 == 0) {
        mRno3 = 1;
        setActionCategory(13);
        mSpd = ZeVector3();
        mFTimer1 = kTickTime;
        mOffTimer = kOffTime;
        startMotion(getGroundMotion(), kBlend, 0.0f, mBaseMotSpd, 0);
        mHoverAcc = slow ? 12.0f : 30.0f;
    } else {
        const u16 ground = getGroundMotion();
        if (getMotion(0).mMotionNo != ground)
            startMotion(ground, kBlend, 0.0f, mBaseMotSpd, 0);
        const f32 gain = slow ? 1.0f : 2.0f;
        const f32 top = slow ? 30.0f : 60.0f;
        mHoverAcc += gain * frameStep();
        if (mHoverAcc > top)
            mHoverAcc = top;
    }
    mCalcSpeed = getTurnedMoveDir() * mHoverAcc;
    rammingTick(mRno2 == 145);
    mOffTimer -= frameStep();
    if (mOffTimer < 0.0f) {
        mStatus &= ~kStatusLocked;
        mOffTimer = kOffTime;
    }
}

// Action 146: the tracked form pivots on the spot toward the stick by 16 a frame, ramming as it turns, free
// once it faces that way.
void uRg03::actPivot() {
    const ZeVector3 goal = getPos() + mMoveVec * 100.0f;
    mIsWaitR = mIsWaitL = true;
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mFTimer1 = kTickTime;
        startMotion(getGroundMotion(), kBlend, 0.0f, mBaseMotSpd, 0);
        mRno3 = 1;
    } else {
        const u16 ground = getGroundMotion();
        if (getMotion(0).mMotionNo != ground)
            startMotion(ground, kBlend, 0.0f, mBaseMotSpd, 0);
        if (turnToward(goal, 16, 0))
            mStatus &= ~kStatusLocked;
    }
    rammingTick(true);
}

void uRg03::actStop() {
    if (mRno3 != 0)
        return;
    mSpd = ZeVector3();
    if (getMotion(0).mMotionNo != 0)
        startMotion(0, kBlend, 0.0f, mBaseMotSpd, 0);
    mRno3 = 1;
}

// Each frame in the tracked form: the velocity follows `mCalcSpeed` across the ground, which fades except
// while driving or ramming (the walk with the stick back drives in reverse); an empty, dying or boarding
// mech stops, and a crawl under speed 1 stops too.
void uRg03::updateVelocityFollow() {
    if (!(mStatus & kStatusPiloted) || mRno1 == 4 || mRno1 == 5) {
        mCalcSpeed = ZeVector3();
        mSpd = ZeVector3();
        return;
    }
    const f32 step = frameStep();
    if (mRno1 == 0 && (mRno2 == 1 || mRno2 == 2)) {
        if (mMoveVec.z > 0.0f) {
            mCalcSpeed.x = -mCalcSpeed.x;
            mCalcSpeed.z = -mCalcSpeed.z;
        }
    } else if (!(mRno1 == 0 && (mRno2 == 144 || mRno2 == 145))) {
        mCalcSpeed.x += (0.9f * mCalcSpeed.x - mCalcSpeed.x) * step;
        mCalcSpeed.z += (0.9f * mCalcSpeed.z - mCalcSpeed.z) * step;
    }
    const auto follow = [](f32& value, f32 goal) {
        const f32 diff = goal - value;
        if (diff > 0.2f || diff < -0.2f)
            value += diff * 0.1f;
    };
    follow(mSpd.x, mCalcSpeed.x);
    follow(mSpd.z, mCalcSpeed.z);
    if (std::sqrt(mSpd.x * mSpd.x + mSpd.y * mSpd.y + mSpd.z * mSpd.z) < 1.0f)
        mSpd = ZeVector3();
}

// Each frame: the spin of the two tracks for their drawing. Pivoting, they turn against each other; driving,
// each side's speed and direction follow the angle between the heading and the shot target (backward adds a
// half turn); otherwise they slow by half each frame.
void uRg03::updateCaterpillarRotation() {
    const bool piloted = (mStatus & kStatusPiloted) && !isStanding();
    const f32 v = f32(mCaterpillar.mLevel) / 512.0f;
    if (piloted && (mIsWaitR || mIsWaitL)) {
        mCaterRotSpd[0] = mCaterRotSpd[1] = v;
        mCaterRotDir[0] = mIsWaitR ? 1 : 0;
        mCaterRotDir[1] = mIsWaitR ? 0 : 1;
        return;
    }
    if (piloted && v > 0.1f) {
        f32 a = f32(getAngleTo(mShootTargetPos));
        if (mMoveVec.z > 0.0f)
            a += 2048.0f;
        f32 f[2];
        if (a <= 1024.0f) {
            f[0] = 1.0f;
            f[1] = (1024.0f - a) / 1024.0f;
        } else if (a <= 2048.0f) {
            f[0] = -1.0f;
            f[1] = -(a - 1024.0f) / 1024.0f;
        } else if (a <= 3072.0f) {
            f[0] = -(1024.0f - (a - 2048.0f)) / 1024.0f;
            f[1] = -1.0f;
        } else {
            f[0] = (a - 3072.0f) / 1024.0f;
            f[1] = 1.0f;
        }
        for (u32 side = 0; side < 2; ++side) {
            const f32 speed = f[side] * v;
            mCaterRotDir[side] = speed < 0.0f ? 1 : 0;
            mCaterRotSpd[side] = speed < 0.0f ? -speed : speed;
        }
        return;
    }
    const f32 step = frameStep();
    for (f32& speed : mCaterRotSpd)
        speed += (0.5f * speed - speed) * step;
}

void uRg03::requestGroundDust(u32 variant) {
    sVelderEffect* effect = effects();
    if (!effect)
        return;
    for (u32 id : kRg03DustIds)
        effect->requestEffectKind4(id, s32(variant), nullptr, nullptr, this, 0, 0, 0, kEffectLine);
}

// Each frame on the ground: every 12 frames while the tracked form moves or pivots, dust of the ground's
// material, or in deep water its own stir; none in shallow water.
void uRg03::updateCaterpillarDust() {
    if (mJump.mRno != cJump::PhaseGround) {
        mCaterEfcInterval = 0.0f;
        return;
    }
    const bool moving = mRno1 == 0 && (mRno2 == 1 || mRno2 == 2 || mRno2 == 17 ||
                                       (mRno2 >= 112 && mRno2 <= 123) || (mRno2 >= 144 && mRno2 <= 146));
    if (!moving && !mIsWaitR && !mIsWaitL && !isAction(1, 0))
        return;
    mCaterEfcInterval -= frameStep();
    if (mCaterEfcInterval > 0.0f)
        return;
    mCaterEfcInterval += 12.0f;
    ZeVector3 probe = getPos();
    const s32 material = checkGroundWithin(probe, 200.0f);
    const cGameAreas* areas = cGameAreas::getInstance();
    const bool wet = areas && areas->isUnderWater(getPos());
    if (!wet) {
        requestGroundDust(u32(material));
        return;
    }
    if (!isDeepWater(getPos()))
        return;
    if (sVelderEffect* effect = effects()) {
        for (u32 id : kDeepDustIds)
            effect->requestEffectKind4(id, 33, nullptr, nullptr, this, 0, 0, 0, kEffectLine);
    }
}

// The enemy's aim at the local player each frame it holds its aim: it turns toward the player (slowly while
// its laser fires), stepping on its upper layer's turn motions when it is neither locked, walking nor
// jumping.
void uRg03::aimAtLocalPlayer() {
    cPlayer* player = cPlayer::getLocal();
    uCharacter* target = player ? player->getChar() : nullptr;
    const cUnit* control = player ? player->getCtrlPl() : nullptr;
    if (!isLive(target) || !isLive(control))
        return;
    const ZeVector3 at = target->getPos();
    const auto isSideMotion = [](u16 motion) {
        return motion >= 18 && motion <= 23 && motion != 20 && motion != 21;
    };
    const u16 body = getMotion(0).mMotionNo;
    const Motion* upper = getBlendNum() > 1 ? &getMotion(1) : nullptr;
    const bool upperSide = upper && isSideMotion(upper->mMotionNo);
    const bool allowed = mRno2 != 3 && !(body >= 16 && body <= 17) && !(body >= 20 && body <= 21) &&
                         !(upperSide && !(upper->mState & 1u));
    if (allowed && !(mStatus & kStatusLocked) && (getAngleTo(at) < 21 || mAimTurnStep < 9)) {
        if (upperSide && (upper->mState & 1u)) {
            setMotion(0, 0, kBlend, 0.0f, mBaseMotSpd, 0);
            setMotion(1, kNoMotion, kBlend, 0.0f, mBaseMotSpd, 0);
        } else if (upper) {
            const u16 turn = getSignedAngleTo(at) > 0 ? 0x13 : 0x12;
            if (upper->mMotionNo != turn)
                setMotion(1, turn, kBlend, 0.0f, mBaseMotSpd, 1);
        }
    }
    turnToward(at, mKind == 1 && mIsLaserFired ? 3 : mAimTurnStep, 0);
}

void uRg03::startHoverDashMotion() {
    startMotion(mMoveVec.x < 0.0f ? 45 : 42, kBlend, 0.0f, getMoveMotionSpeed(), kAttrPlay);
}

void uRg03::loopHoverDashMotion() {
    startMotion(mMoveVec.x < 0.0f ? 46 : 43, kBlend, 0.0f, getMoveMotionSpeed(), 0);
}

bool uRg03::updateHoverDashMotion() {
    const u16 loop = mMoveVec.x < 0.0f ? 46 : 43;
    if (getMotion(0).mMotionNo == loop)
        return false;
    storeAfterGlow();
    startMotion(loop, kBlend, getMotion(0).mFrame, getMoveMotionSpeed(), 0);
    return true;
}

void uRg03::endHoverDashMotion() {
    startMotion(mMoveVec.x < 0.0f ? 47 : 44, kBlend, 0.0f, getMoveMotionSpeed(), kAttrPlay);
}

void uRg03::startHoverDashEffect() {
    if (sVelderEffect* effect = effects()) {
        if (mId == 0x33) {
            effect->requestEffectKind4(0x400001F, mScrAdj.mFloorMaterial, nullptr, nullptr, this, 0,
                                       kSynchroHoverDash, 0, kEffectLine);
        } else {
            for (u32 joint : kHoverJoints)
                effect->requestEffectKind4(0x4000006, mScrAdj.mFloorMaterial, nullptr, nullptr, this, joint,
                                           kSynchroHoverDash, 0, kEffectLine);
        }
    }
    mSynchroFlag |= kSynchroHoverDash;
}

void uRg03::updateHoverDashEffect() { mSynchroFlag |= kSynchroHoverDash; }

void uRg03::endHoverDashEffect() {
    sVelderEffect* effect = effects();
    if (!effect)
        return;
    if (mId == 0x33) {
        effect->requestEffectKind4(0x4000020, mScrAdj.mFloorMaterial, nullptr, nullptr, this, 0, 0, 0,
                                   kEffectLine);
        return;
    }
    for (u32 joint : kHoverJoints)
        effect->requestEffectKind4(0x4000007, mScrAdj.mFloorMaterial, nullptr, nullptr, this, joint, 0, 0,
                                   kEffectLine);
}

void uRg03::startHoverMotion() {
    if (getMotion(0).mMotionNo != 29)
        startMotion(29, kBlend, 0.0f, mBaseMotSpd, 0);
}

void uRg03::endHoverMotion() {
    startMotion(30, kBlend, 0.0f, mBaseMotSpd, 0);
    stopLayer(1, kBlend);
}

void uRg03::landHoverMotion() {
    startMotion(31, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    stopLayer(1, kBlend);
}

void uRg03::playLandingMotion() {
    const u16 motion = isStanding() ? 113 : 120;
    const Motion& body = getMotion(0);
    startMotion(motion, kBlend, body.mMotionNo == motion ? body.mFrame : 0.0f, mBaseMotSpd, kAttrPlayStop);
    for (u32 layer = 1; layer < kMechLayerNum && layer < getBlendNum(); ++layer)
        stopLayer(layer, kBlend);
}

void uRg03::startDeathMotion() { startMotion(isStanding() ? 113 : 2, kBlend, 0.0f, mBaseMotSpd, kAttrPlay); }
