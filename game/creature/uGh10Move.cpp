// The walks, turns and wall climbs of the model-10 creature and its stage-collision adjusters.
#include "GameMath.h"
#include "GameShared.h"
#include "sVelderHavok.h"
#include "uGh10.h"

#include <algorithm>

namespace {

constexpr f32 kGh10AngleUnit = 0.0015339808f;  // radians a 12-bit unit
constexpr u32 kGh10MomentTurn = (1u << 6) | (1u << 7);
constexpr u32 kMomentClimb = 1u << 3;
constexpr f32 kWalkBackRange = 3100.0f;
constexpr f32 kClimbFrames = 60.0f;
constexpr u32 kScrAdjJoints[uGh10::kScrAdjSpNum] = {9, 9, 9, 2, 4, 6, 8, 8};

}  // namespace

void uGh10::afterJointUpdate() {
    uGharl::afterJointUpdate();
    for (u32 i = 0; i < kLookJointNum; ++i) {
        if (Joint* joint = getJoint(kLookJointFirst + i))
            joint->mQuat = mLookNow[i];
    }
    if (sVelderHavok* world = getHavok())
        world->updateExtraBodies(this);
    if (mDemoMode)
        return;
    if (!mScrAdjInit) {
        mScrAdjInit = true;
        return;
    }
    if (!mIsS223)
        return;
    ZeVector3 pos = mPos;
    mScrAdjS223.adjustSweep(mOldPos, pos, mQuat);
    setPos(ZeVector3(pos.x, mPos.y, pos.z));
}

void uGh10::afterTransform() {
    uGharl::afterTransform();
    for (u32 k = 0; k < kScrAdjSpNum; ++k)
        mScrOldPos[k] = jointPos(kScrAdjJoints[k]);
}

void uGh10::handOverTurn(s32 angle) {
    rotateYRaw(angle);
    Joint* root = getJoint(0);
    if (!root)
        return;
    ZeMatrix local;
    root->getMatrix(local);
    ZeQuaternion turn = ZeQuaternion::identity();
    rotateQuatY(turn, f32(4096 - angle) * kGh10AngleUnit);
    root->setMatrix(local * quatToMatrix(turn));
}

void uGh10::endTurn(s32 angle, f32 blend) {
    handOverTurn(angle);
    standIdle(blend);
}

// A walk of `motion` at `speed` (negative: backward), turning toward `mRootTarget` by `turnStep` when it
// is set; the motion's attack marks count.
void uGh10::walk(u16 motion, f32 blend, f32 speed, s32 turnStep, bool isHeavy) {
    if (mRno3 == 0) {
        startMotion0(motion, blend, 0.0f, speed, 0);
        mAtckUniqueIdResetTimer = 0.0f;
        mRno3 = 1;
    }
    if (turnStep > 0)
        turnToward(ZeVector3(mRootTarget.x, mRootTarget.y, mRootTarget.z), turnStep, 0);
    if (isHeavy)
        mMomentFlag |= kMomentHeavyStep;
    countAttackReset(8.0f);
    checkAttackWindow();
}

// The walk back (mode 2 action 18): the walk played backward until `kWalkBackRange` from where it began or
// 90 frames; the motion's attack marks still count.
void uGh10::walkBack() {
    if (mRno3 == 0) {
        mWalkBackOldPos = mPos;
        startMotion0(2, 20.0f, 0.0f, -mBaseMotSpd, 0);
        mStatus |= kStatusBusy;
        mAtckUniqueIdResetTimer = 0.0f;
        mFTimer0 = 90.0f;
        mRno3 = 1;
    } else if (mRno3 == 1) {
        if (mFTimer0 > 0.0f)
            mFTimer0 -= frameStep();
        if (length(mPos - mWalkBackOldPos) > kWalkBackRange || mFTimer0 <= 0.0f)
            mStatus &= ~kStatusBusy;
    }
    countAttackReset(8.0f);
    checkAttackWindow();
}

// The turn of mode 2 action 24: a turning motion that frees the creature after frame 38.
void uGh10::action24() {
    mMomentFlag |= kGh10MomentTurn;
    if (mRno3 == 0) {
        startMotion0(11, 40.0f, 1.0f, mBaseMotSpd, 4);
        mStatus |= kStatusBusy;
        mAtckUniqueIdResetTimer = 0.0f;
        mRno3 = 1;
    } else if (mRno3 == 1 && motionFrame() > 38.0f) {
        mStatus &= ~kStatusBusy;
        mRno3 = 2;
    }
    countAttackReset(8.0f);
    checkAttackWindow();
}

// A turn that tracks `mRootTarget` while its motion plays (the fast motions 15 and 16 at 1.5 speed and
// heavy steps), the motion's turn handed over at its end; the motion's attack marks still count.
void uGh10::trackingTurn(u16 motion, s32 angle) {
    mMomentFlag |= kGh10MomentTurn;
    const bool isFast = motion == 15 || motion == 16;
    const ZeVector3 target(mRootTarget.x, mRootTarget.y, mRootTarget.z);
    switch (mRno3) {
    case 0:
        startMotion0(motion, 40.0f, isFast ? 0.0f : 1.0f, isFast ? mBaseMotSpd * 1.5f : mBaseMotSpd, 4);
        mStatus |= kStatusBusy;
        mAtckUniqueIdResetTimer = 0.0f;
        mRno3 = 1;
        break;
    case 1: {
        turnToward(target, isFast ? 6 : 4, 4096 - angle);
        const Motion& layer = getMotion(0);
        if (layer.mFrame > layer.mFrameMax - 3.0f || isMotionEnd())
            mRno3 = 2;
        break;
    }
    case 2:
        endTurn(angle, 20.0f);
        mRno3 = 3;
        break;
    default:
        break;
    }
    countAttackReset(8.0f);
    if (isFast)
        mMomentFlag |= kMomentHeavyStep;
    checkAttackWindow();
}

// A quarter turn played to its end; then the body takes its angle and stands.
void uGh10::quarterTurn(u16 motion, s32 angle) {
    mMomentFlag |= kGh10MomentTurn;
    const bool isPlain = motion == 11 || motion == 12;
    switch (mRno3) {
    case 0:
        mStatus |= kStatusBusy;
        startMotion0(motion, 40.0f, isPlain ? 1.0f : 0.0f, mBaseMotSpd, 4);
        mAtckUniqueIdResetTimer = 0.0f;
        mRno3 = 3;
        break;
    case 3:
        if (isMotionEnd())
            mRno3 = 4;
        break;
    case 4:
        endTurn(angle, 20.0f);
        mRno3 = 5;
        break;
    default:
        break;
    }
    countAttackReset(20.0f);
    checkAttackWindow();
}

// Two turns in a row: the motion plays to frame 35 tracking `mRootTarget`, hands its turn over and plays
// again to its end; heavy steps throughout.
void uGh10::doubleTurn(u16 motion, s32 angle) {
    mMomentFlag |= kGh10MomentTurn;
    const ZeVector3 target(mRootTarget.x, mRootTarget.y, mRootTarget.z);
    switch (mRno3) {
    case 0:
        startMotion0(motion, 40.0f, 1.0f, mBaseMotSpd, 4);
        mStatus |= kStatusBusy;
        mAtckUniqueIdResetTimer = 0.0f;
        mRno3 = 1;
        break;
    case 1:
        turnToward(target, 6, 4096 - angle);
        if (motionFrame() > 35.0f)
            mRno3 = 2;
        break;
    case 2:
        handOverTurn(angle);
        startMotion0(motion, 40.0f, 1.0f, mBaseMotSpd, 4);
        mRno3 = 3;
        break;
    case 3:
        turnToward(target, 6, 4096 - angle);
        if (isMotionEnd())
            mRno3 = 4;
        break;
    case 4:
        endTurn(angle, 40.0f);
        mRno3 = 5;
        break;
    default:
        break;
    }
    countAttackReset(8.0f);
    checkAttackWindow();
    mMomentFlag |= kMomentHeavyStep;
}

// A strike turning the body by `angle` toward `mRootTarget` at `factor` of the motion's speed, heavy steps
// from frame 34, the turn handed over at the end.
void uGh10::turningStrike(u16 motion, s32 angle, f32 factor) {
    mMomentFlag |= kGh10MomentTurn;
    switch (mRno3) {
    case 0:
        startMotion0(motion, 25.0f, 0.0f, mBaseMotSpd * factor, 0);
        enterBusy(1);
        break;
    case 1: {
        turnToward(ZeVector3(mRootTarget.x, mRootTarget.y, mRootTarget.z), 6, 4096 - angle);
        const Motion& layer = getMotion(0);
        if (layer.mFrame > 34.0f)
            mMomentFlag |= kMomentHeavyStep;
        if (layer.mFrame > layer.mFrameMax - 2.0f)
            mRno3 = 2;
        break;
    }
    case 2:
        endTurn(angle, 40.0f);
        mRno3 = 3;
        break;
    default:
        break;
    }
}

void uGh10::wallClimb(u16 motion, s32 angle) {
    mMomentFlag |= kGh10MomentTurn;
    switch (mRno3) {
    case 0: {
        startMotion0(motion, 30.0f, 0.0f, mBaseMotSpd, 4);
        mFTimer0 = kClimbFrames;
        const ZeVector3 d = mClimbWallPos - mPos;
        mClimbWallAdjustPos = d * (1.0f / kClimbFrames);
        mClimbWallAdjustDir = getAngleYDiff(mClimbWallDir) / kClimbFrames;
        mAtckUniqueIdResetTimer = 0.0f;
        setAttackSet(true, true, 5);
        enterBusy(1);
        break;
    }
    case 1:
        if (mFTimer0 > 0.0f) {
            mFTimer0 -= frameStep();
            setPos(mPos + mClimbWallAdjustPos);
            ZeQuaternion facing = ZeQuaternion::identity();
            rotateQuatY(facing, mClimbWallDir * kGh10AngleUnit);
            const ZeVector3 ahead = transformVector(ZeVector3(0.0f, 0.0f, 1.0f), quatToMatrix(facing));
            // A think's far-off goal must not overflow the step; a full turn is the most a step can do.
            turnTowardRaw(mPos + ahead, s32(std::clamp(mClimbWallAdjustDir, -4096.0f, 4096.0f)), 0);
        }
        setAttackSet(true, false, 5);
        if (isMotionEnd())
            mRno3 = 2;
        break;
    case 2:
        handOverTurn(angle);
        clearAttackNodes();
        standIdle(20.0f);
        mRno3 = 3;
        break;
    default:
        break;
    }
    mMomentFlag |= kMomentClimb;
    countAttackReset(16.0f);
}
