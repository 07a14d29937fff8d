// The mech's mode-0 dispatch and its ground actions: waiting and turning, walking and running, the route
// step, the boost dashes, the anchors and the weapon action of every number without a routine.
#include "GameShared.h"
#include "RigantModel.h"
#include "cGameAreas.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uRigant.h"

#include <cmath>

namespace {

constexpr u32 kRigantStatusAnchorOut = 1u << 22;
constexpr u32 kStatusAnchorHold = 1u << 23;
constexpr u32 kSequenceCancel = 1u << 28;  // "CANCEL_LV4"
constexpr u32 kSynchroDash = 1u << 7;
constexpr s32 kRigantFullTurn = 4096;
constexpr s32 kToTargetTurnStep = 32;
constexpr f32 kTargetReach = 100.0f;
constexpr u32 kTurnInPlace = 512;
constexpr u32 kTurnInPlaceReversed = 1536;
constexpr s32 kReverseOffset = 2048;
constexpr s32 kAnchorTurnStep = 128;
constexpr f32 kAnchorPullSpeed = 40.0f;
constexpr f32 kLavaSplashInterval = 10.0f;
constexpr u32 kRigantUnderWaterMaterial = 33;
constexpr u32 kDashJoints[] = {5, 10};

bool isDeepUnderWater(const ZeVector3& point) {
    const cGameAreas* area = cGameAreas::getInstance();
    return area && area->isDeepUnderWater(point);
}

}  // namespace

void uRigant::dispatchAction() {
    switch (mRno2) {
    case 0:
        actWait();
        break;
    case 1:
        actWalk();
        break;
    case 2:
        actRun();
        break;
    case 11:
        actDash();
        break;
    case 12:
        actAirDash();
        break;
    case 19:
        actWalkToTarget();
        break;
    case 20:
        actRunToTarget();
        break;
    case 35:
        actFireAnchor();
        break;
    case 37:
        actAnchorPull();
        break;
    default:
        if (mRno2 >= 112 && mRno2 <= 123)
            actRouteMove();
        else if (!dispatchJumpAction())
            actWeapon();
        break;
    }
    afterAction();
}

bool uRigant::isComputerControlled() const {
    return mControlStatus == ControlNpc || mControlStatus == ControlEnemy;
}

void uRigant::lockUnlessComputer() {
    if (!isComputerControlled())
        mStatus |= kStatusLocked;
}

void uRigant::turnToTarget() {
    if (!isPuppet())
        turnToward(mTargetPos, mTurnSpeed, 0);
}

f32 uRigant::getMoveMotionSpeed() const {
    return mBaseMotSpd * (mIsMovePartsBreak ? kBrokenPartsSpeed : 1.0f);
}

void uRigant::playMovePair(u16 layer0, u16 layer1, f32 speed, u32 attr) {
    const u16 wanted[2] = {layer0, layer1};
    for (u32 layer = 0; layer < 2; ++layer) {
        if (getMotion(layer).mMotionNo == wanted[layer])
            continue;
        if (mRno3 == 0)
            playLayer(layer, wanted[layer], kBlend, 0.0f, speed, attr);
        else
            playLayer(layer, wanted[layer], 0.0f, getMotion(layer).mFrame, speed, attr);
    }
    getMotion(0).mBlend = std::fabs(mMoveVec.x);
    getMotion(1).mBlend = std::fabs(mMoveVec.z);
}

bool uRigant::switchLoopPair(const u16 (&loop)[2], f32 blend, f32 speed) {
    bool stored = false;
    for (u32 layer = 0; layer < 2 && layer < getBlendNum(); ++layer) {
        if (getMotion(layer).mMotionNo == loop[layer])
            continue;
        if (!stored)
            storeAfterGlow();
        stored = true;
        playLayer(layer, loop[layer], blend, getMotion(layer).mFrame, speed, kAttrLoop);
    }
    return stored;
}

// The idle of action 0, each frame: a piloted mech steps around on its turn motions toward a target outside
// its dead zone, and a controlled one also keeps its facing on the face point or the target (the cannon and
// some boss models never do).
bool uRigant::actWait() {
    lockUnlessComputer();
    if (mRno3 == 0) {
        mRno3 = 1;
        setActionCategory(0);
        mSpd = ZeVector3();
        playMotion(0, 0, false);
    }
    if (mRno3 <= 1) {
        bool turning = false;
        s32 a = 0;
        if (canTurnToTarget() && !(mStatus & kStatusDamageKeep) && (mStatus & kStatusPiloted)) {
            a = getSignedAngleTo(mTargetPos);
            if (a != 0) {
                const s32 d = s32(getAngleTo(mTargetPos));
                turning = getTurnDeadZone() < d && d < kRigantFullTurn - getTurnDeadZone();
            }
        }
        if (turning)
            playMotion(a < 0 ? getTurnMotionMinus() : getTurnMotionPlus(), 0, true);
        else if (getMotion(0).mMotionNo != 0)
            playMotion(0, 0, false);
    }
    if (unlockAtMotionEnd())
        onWaitLoop();
    const bool neverFaces = rigant_model::isAnyOf(mId, {0x01, 0x30, 0x33, 0x34, 0x41, 0x51, 0x80, 0x84});
    if (!neverFaces && !isPuppet() && mControlStatus != ControlNone && !skipsWaitFacing()) {
        if (hasFacePoint()) {
            ZeVector3 point;
            getFacePoint(point);
            turnTowardRaw(point, kRigantFullTurn, 0);
        } else {
            turnToward(mTargetPos, mTurnSpeed, 0);
        }
        clearFacePoint();
    }
    return afterAction0();
}

void uRigant::walkOrRun(bool run) {
    const f32 speed = getMoveMotionSpeed();
    lockUnlessComputer();
    turnToTarget();
    const u16 side = mMoveVec.x < 0.0f ? 19 : 18;
    const u16 front = mMoveVec.z < 0.0f ? 16 : 17;
    const u16 runOffset = run ? 4 : 0;
    playMovePair(u16(side + runOffset), u16(front + runOffset), speed, 0);
    if (mRno3 == 0) {
        mRno3 = 1;
        mSpd = ZeVector3();
        setActionCategory(run ? 9 : 2);
    }
    unlockAtMotionEnd();
}

void uRigant::actWalk() { walkOrRun(false); }

void uRigant::actRun() { walkOrRun(true); }

void uRigant::moveToTarget(bool run) {
    mMoveVec = ZeVector3(0.0f, 0.0f, -1.0f);
    if (!isPuppet())
        turnToward(mTargetPos, kToTargetTurnStep, 0);
    walkOrRun(run);
    setActionCategory(run ? 9 : 2);
    mStatus |= kStatusLocked;
    if (length(mTargetPos - getPos()) < kTargetReach)
        mStatus &= ~kStatusLocked;
}

void uRigant::actWalkToTarget() { moveToTarget(false); }

void uRigant::actRunToTarget() { moveToTarget(true); }

void uRigant::requestMagmaSplash(u32 id, s32 se) {
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(id, 19, &mLavaPos, nullptr, nullptr, 0, 0, 0, kEffectLine);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kMagmaBank, se, this, mLavaPos, this, 0);
}

void uRigant::requestDashJointEffects(u32 waterId, u32 groundId, u32 synchro) {
    sVelderEffect* effect = sVelderEffect::getInstance();
    if (!effect)
        return;
    const bool deep = isDeepUnderWater(getPos());
    for (u32 joint : kDashJoints) {
        if (!getJoint(joint))
            continue;
        effect->requestEffectKind4(deep ? waterId : groundId,
                                   deep ? s32(kRigantUnderWaterMaterial) : mScrAdj.mFloorMaterial, nullptr,
                                   nullptr, this, joint, synchro, 0, kEffectLine);
    }
}

// The ground dash: the boost and dash effects (lava splashes every few frames on lava) while the dash motion
// plays, and the end effects at the feet once it ends.
void uRigant::actDash() {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        setActionCategory(10);
        mSpd = ZeVector3();
        turnToTarget();
        updateMoveMotion();
        if (mUCharFlag0 & kFlag0Lava) {
            requestMagmaSplash(0x4000164, kLavaSe);
            mLavaEffectTimer = 0.0f;
        } else {
            requestDashJointEffects(0x4000121, 0x4000006, kSynchroDash);
        }
        mSynchroFlag |= kSynchroDash;
        startBoostEffect();
        keepBoostEffect();
        mRno3 = 1;
        return;
    }
    if (unlockAtMotionEnd()) {
        requestDashJointEffects(0x4000122, 0x4000007, 0);
        return;
    }
    mSynchroFlag |= kSynchroDash;
    keepBoostEffect();
    if (mUCharFlag0 & kFlag0Lava) {
        mLavaEffectTimer += frameStep();
        if (mLavaEffectTimer >= kLavaSplashInterval) {
            mLavaEffectTimer = 0.0f;
            requestMagmaSplash(0x4000164, kLavaSe);
        }
    }
}

void uRigant::actAirDash() {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        setActionCategory(11);
        mSpd = ZeVector3();
        turnToTarget();
        playMovePair(mMoveVec.x < 0.0f ? 35 : 34, mMoveVec.z < 0.0f ? 32 : 33, getMoveMotionSpeed(),
                     kAttrPlay);
        startBoostEffect();
        keepBoostEffect();
        mRno3 = 1;
        return;
    }
    if (mRno3 == 1) {
        if (isLayer0Ended())
            mRno3 = 2;
        else
            keepBoostEffect();
    }
    if (mRno3 <= 2) {
        // The landing takes the last step from either: a second landing never follows.
        if (mJump.mRno == cJump::PhaseGround) {
            mRno3 = 3;
            playLandingSequence(LandingDust | LandingFeet, 0);
            startMotion(31, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
            if (isLayerPlaying(1))
                stopLayer(1, kBlend);
        }
        return;
    }
    unlockAtMotionEnd();
}

// One frame of a route move toward `point`: a mech that has to turn far turns in place; otherwise it walks
// or runs facing its way, or, while it watches the target or the local player, strafes on a blend of the
// front and side motions. `restart` starts the gait's motions from their first frame.
bool uRigant::moveToward(const ZeVector3& point, bool walk, bool restart) {
    ZeVector3 look = point;
    bool strafe = false;
    if (mRno2 == 116 || mRno2 == 117 || mRno2 == 122 || mRno2 == 123) {
        look = mTargetPos;
        strafe = true;
    } else if (facesLocalPlayer()) {
        const uCharacter* player = getLocalChar();
        if (isAlive(player)) {
            look = player->getPos();
            strafe = true;
        }
    }
    const s32 turnStep = getMoveTurnStep();
    const f32 blend = mId == 0x33 ? 20.0f : kBlend;
    const bool reversed = decideReverseWalk(point, restart);
    const s32 offset = reversed ? kReverseOffset : 0;
    const u32 angle = getAngleTo(look);
    const bool turnNeeded = reversed ? angle < kTurnInPlaceReversed : angle > kTurnInPlace;
    const auto faceLook = [&] { return !isPuppet() && turnToward(look, turnStep, offset); };
    ZeVector3 direction = point - getPos();
    const f32 distance = length(direction);
    if (distance >= kTiny)
        direction = direction * (1.0f / distance);

    if (!strafe && turnNeeded) {
        if (mMoveGait != GaitTurn)
            restart = true;
        mMoveGait = GaitTurn;
        onTurnGait(restart);
        playMotion(getTurnMotion(), 0, !restart);
        return faceLook();
    }
    const u8 gait = walk ? GaitWalk : GaitRun;
    const bool speedHook = walk ? hasWalkSpeed() : hasRunSpeed();
    if (!strafe) {
        if (mMoveGait != gait)
            restart = true;
        mMoveGait = gait;
        if (walk) {
            onWalkGait(restart);
            playMotion(getWalkMotion(), 0, !restart);
        } else {
            onRunGait(restart);
            playMotion(getRunMotion(), 0, !restart);
        }
        if (speedHook) {
            if (walk)
                applyWalkSpeed(direction);
            else
                applyRunSpeed(direction);
        }
        if (reversed)
            mSpd = -mSpd;
        return faceLook();
    }
    // Strafing: the front or back motion on layer 0 and a side motion on layer 1, blended by the direction.
    f32 front = 0.0f;
    f32 side = 0.0f;
    const u32 flags = getMoveDirWeights(direction, front, side);
    if (flags & 16) {
        mMoveGait = GaitTurn;
        return faceLook();
    }
    u16 motions[2] = {(flags & 1) ? getMoveMotionFront() : getMoveMotionBack(),
                      (flags & 4) ? getMoveMotionSideNeg() : getMoveMotionSidePos()};
    if (mMoveGait != gait)
        restart = true;
    mMoveGait = gait;
    if (walk) {
        onWalkGait(restart);
    } else {
        onRunGait(restart);
        const u16 add = u16(getRunMotionBase() - getWalkMotionBase());
        motions[0] = u16(motions[0] + add);
        motions[1] = u16(motions[1] + add);
    }
    if (speedHook) {
        if (walk)
            applyWalkSpeed(direction);
        else
            applyRunSpeed(direction);
    }
    const u32 attr = speedHook ? 1 : 0;
    for (u32 layer = 0; layer < 2; ++layer) {
        if (getMotion(layer).mMotionNo == motions[layer])
            continue;
        playLayer(layer, motions[layer], blend, restart ? 0.0f : getMotion(layer).mFrame, mBaseMotSpd, attr);
    }
    getMotion(0).mBlend = front;
    getMotion(1).mBlend = side;
    return faceLook();
}

// The anchor shot: the mech turns to the target, fires both anchors (weapons 2 and 3) at `mShootTargetPos`,
// and once both hold, pulls itself to them with action 37; once the first is back without that, the lock
// ends.
void uRigant::actFireAnchor() {
    uCharacter* anchor = mpWp[2];
    uCharacter* second = mpWp[3];
    if (!isAlive(anchor)) {
        mStatus &= ~kStatusLocked;
        return;
    }
    switch (mRno3) {
    case 0:
        mStatus |= kStatusLocked;
        mRno3 = 1;
        setSpd(ZeVector3());
        startMotion(160, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        break;
    case 1: {
        f32 yaw = getAngle().y;
        const bool reached = stepYawToward(yaw, getAngleToPos(mTargetPos), kAnchorTurnStep);
        setAngleY(yaw);
        if (!reached || !isLayer0Ended())
            break;
        mRno3 = 2;
        startMotion(145, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        for (uCharacter* weapon : {anchor, second}) {
            if (!weapon)
                continue;
            weapon->requestAction(0, 1);
            weapon->mTargetPos = mShootTargetPos;
        }
        break;
    }
    case 2:
        if (isLayer0Ended()) {
            mRno3 = 3;
            startMotion(160, kBlend, 40.0f, mBaseMotSpd, kAttrPlay);
        }
        break;
    default:
        if (second && (anchor->mStatus & kStatusAnchorHold) && (second->mStatus & kStatusAnchorHold))
            requestAction(0, 37);
        else if (!(anchor->mStatus & kRigantStatusAnchorOut))
            mStatus &= ~kStatusLocked;
        break;
    }
}

void uRigant::restOnIdle() {
    if (mRno3 == 0) {
        mRno3 = 1;
        setActionCategory(0);
        mSpd = ZeVector3();
        startMotion(0, kBlend, 0.0f, mBaseMotSpd, 0);
    } else {
        unlockAtMotionEnd();
    }
}

// Action 37, the pull on the anchors: a crouch, then a flight across the ground toward the first anchor
// until the mech hangs below the second, which calls both back, and a landing on a floor or slope; a wall
// or ceiling ends the action where it is.
void uRigant::actAnchorPull() {
    switch (mRno3) {
    case 0:
        mStatus |= kStatusLocked;
        beginJumpStand();
        mSpd = ZeVector3();
        startMotion(147, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        break;
    // Once crouched, fly off across the ground toward the first anchor.
    case 1: {
        if (!isLayer0Ended())
            break;
        mRno3 = 2;
        mJump.mRno = cJump::PhaseOff;
        mSpd = ZeVector3();
        if (const uCharacter* anchor = mpWp[2]) {
            ZeVector3 from = getPos();
            if (getJoint(14))
                getJointWorldPos(from, 14);
            ZeVector3 d = anchor->getPos() - from;
            d.y = 0.0f;
            const f32 size = length(d);
            if (size >= kTiny)
                d = d * (1.0f / size);
            mSpd = d * kAnchorPullSpeed;
        }
        startMotion(148, kBlend, 0.0f, mBaseMotSpd, 0);
        break;
    }
    // Below the second anchor: the next motion, and both anchors called back.
    case 2:
        if (!isUnderAnchor())
            break;
        mRno3 = 3;
        mStatus &= ~(kRigantStatusAnchorOut | kStatusAnchorHold);
        startMotion(149, kBlend, 0.0f, mBaseMotSpd, 0);
        mRate.y = -0.04f;
        for (u32 slot = 2; slot <= 3; ++slot) {
            if (uCharacter* weapon = mpWp[slot]) {
                weapon->mStatus &= ~(kRigantStatusAnchorOut | kStatusAnchorHold);
                weapon->requestAction(0, 8);
            }
        }
        break;
    // Land on a floor or slope; a wall or ceiling ends the pull at once.
    case 3:
        if (mScrAdj.mHitFlag == 1 || mScrAdj.mHitFlag == 2) {
            mRno3 = 4;
            startMotion(150, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
            mSpd = ZeVector3();
        } else if (mScrAdj.mHitFlag == 4 || mScrAdj.mHitFlag == 8) {
            mRno3 = 4;
            mSpd = ZeVector3();
            mStatus &= ~kStatusLocked;
        }
        break;
    default:
        if (isLayer0Ended()) {
            mSpd = ZeVector3();
            mStatus &= ~kStatusLocked;
        }
        break;
    }
}

// The arm weapons' part of the other actions: this frame's shot and reload requests choose between the arm
// shot and the reload motions on the upper layers, which a motion without its cancel mark stops.
void uRigant::actWeapon() {
    for (u32 slot = 0; slot < kWeaponSlotNum; ++slot) {
        if (!mpWp[slot])
            continue;
        if (mReloadReq & (1u << slot))
            mStatus |= kStatusArmReload;
        if (mShotReq & (1u << slot)) {
            mStatus &= ~kStatusArmReload;
            mStatus |= kStatusArmShoot;
        }
    }
    if (!(getMotion(0).mSequence[0] & kSequenceCancel)) {
        mStatus &= ~kStatusArmShoot;
        mShotMotionStep = 0;
        for (u32 layer = 2; layer < kMechLayerNum; ++layer) {
            if (isLayerPlaying(layer))
                startMotionOnLayer(layer, kNoMotion, 0.0f, 0.0f, 1.0f, 0);
        }
    }
    if (mStatus & kStatusArmShoot)
        updateArmShootMotions();
    else if (mStatus & kStatusArmReload)
        reloadArmWeapons();
}

namespace {

constexpr u32 kClawMotion = 0x92;

bool isClawModel(u8 id) { return id == 0x00 || id == 0x08 || id == 0x50; }

}  // namespace

bool uRigant::isClawPhase() const {
    if (!isClawModel(mId) || mRno1 != 1 || mRno2 > 3)
        return false;
    const Motion& layer = getMotion(0);
    return !(layer.getMotionNo() == kClawMotion && layer.mFrame >= 12.0f);
}

bool uRigant::isClawStrike() const {
    const Motion& layer = getMotion(0);
    return isClawPhase() && layer.getMotionNo() == kClawMotion && layer.mFrame >= 7.0f;
}
