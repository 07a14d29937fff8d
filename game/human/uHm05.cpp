#include "uHm05.h"

#include "GameMath.h"
#include "GameShared.h"
#include "cHmResources.h"
#include "cResMan.h"
#include "sVelderMain.h"

#include <cmath>

cResMan uHm05::sResMan;

namespace {

constexpr f32 kAngleToRadians = 0.0015339808f;  // 12-bit angle units
constexpr f32 kAimReach = 100.0f;
constexpr f32 kAimClose = 150.0f;

constexpr cHmFiles kFiles05 = {"model\\hm\\hm05\\hm05",
                               {"motion\\hm\\hm00\\hm00_motion", "motion\\hm\\hm40\\hm40_00"},
                               {0, 1},
                               uHuman::kCollision,
                               uHuman::kCollision,
                               nullptr,
                               nullptr,
                               0,
                               0,
                               nullptr,
                               0,
                               0,
                               nullptr,
                               0,
                               nullptr,
                               0,
                               false};

/// A mode-2 motion with its options and the turn toward `mTargetPos` every frame (0 none).
struct Hm05UseEntry {
    u8 mAction;
    u16 mMotion;
    bool mIsFullSpeed;
    u8 mFlags;
    s16 mTurnStep;
};

constexpr Hm05UseEntry kHm05UseTable[] = {
    {129, 256, true, 0, 0},   {130, 257, true, 0, 0},   {131, 258, true, 0, 0},   {138, 260, false, 4, 32},
    {139, 261, false, 4, 32}, {140, 262, false, 4, 32}, {141, 304, true, 0, 16},  {142, 305, true, 0, 12},
    {143, 306, true, 0, 4},   {144, 264, false, 4, 32}, {145, 265, false, 4, 16}, {146, 266, false, 4, 8},
    {147, 307, false, 4, 0},
};

}  // namespace

uHm05::uHm05() {
    mpResMan = &sResMan;
    cHmResources::construct(*this, cHmResources::kRecordF, cHmResources::kJoints2028,
                            cHmResources::EnergyFixed);
}

uHm05::~uHm05() { cHmResources::release(sResMan, *this); }
bool uHm05::requestResources() { return cHmResources::request(sResMan, kFiles05); }

void uHm05::releaseResources() {
    sResMan.release();
    releaseSharedResources();
}
bool uHm05::bindResources() { return cHmResources::bind(sResMan, *this, kFiles05, nullptr); }

void uHm05::initRoutine() {
    uHuman::initRoutine();
    ++mRno0;
}

bool uHm05::playAction(s32 motion, f32 blend, f32 speed, u32 flags) {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        startMotion(motion, blend, 0.0f, speed, flags);
        mRno3 = 1;
        return false;
    }
    if (mRno3 != 1 || !isLayerEnded(0))
        return false;
    mStatus &= ~kStatusBusy;
    mRno3 = 2;
    return true;
}

// Turns on the spot by `motion`'s quarter or half turn: the motion plays, then the body takes the turn at
// once and the root joint is turned back by as much, so the pose does not jump.
void uHm05::turnInPlace(s32 motion) {
    if (mRno3 == 0) {
        mTimer0 = motion == 12 ? 3072 : motion == 13 ? 1024 : 2048;
        startMotion(motion, kTableBlend, 0.0f, mBaseMotSpd, kPlayOnce);
        mStatus |= kStatusBusy;
        mRno3 = 1;
    }
    if (mRno3 == 1 && isLayerEnded(0))
        mRno3 = 2;
    if (mRno3 != 2)
        return;
    rotateYRaw(mTimer0);
    if (Joint* joint = getJoint(0)) {
        const f32 half = f32(mTimer0) * -kAngleToRadians * 0.5f;
        joint->mQuat = joint->mQuat * ZeQuaternion(0.0f, std::sin(half), 0.0f, std::cos(half));
    }
    mRno3 = 3;
    mStatus &= ~kStatusBusy;
}

// The soldier's mode-2 actions: its table's motions, the stand, a run, the turn toward an aim point and the
// turns on the spot; the rest are the human's. A puppet never turns itself.
void uHm05::modeHandler2() {
    const bool turns = !isPuppet();
    if (const Hm05UseEntry* entry = [this]() -> const Hm05UseEntry* {
            for (const Hm05UseEntry& e : kHm05UseTable) {
                if (e.mAction == mRno2)
                    return &e;
            }
            return nullptr;
        }()) {
        playAction(entry->mMotion, kTableBlend, entry->mIsFullSpeed ? 1.0f : mBaseMotSpd, entry->mFlags);
        if (entry->mTurnStep && turns)
            turnToward(mTargetPos, entry->mTurnStep, 0);
    } else {
        switch (mRno2) {
        case 128:
            if (mRno3 == 0) {
                startMotion(0, kTableBlend, 0.0f, 1.0f, 0);
                mRno3 = 1;
            }
            mStatus &= ~kStatusBusy;
            break;
        case 132:
            actRun();
            mFTimer0 += frameStep();
            if (mFTimer0 >= 3.0f) {
                mFTimer0 = 0.0f;
                if (turns)
                    turnToward(mTargetPos, 64, 0);
            }
            break;
        // The aim point lies `kAimReach` from the target along the yaw in `mTargetDir.y`.
        case 133: {
            const f32 yaw = mTargetDir.y;
            const ZeVector3 point = mTargetPos + ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw)) * kAimReach;
            if (mRno3 == 0) {
                startMotion(0, kBlend, 0.0f, mBaseMotSpd, 0);
                mStatus |= kStatusBusy;
                mRno3 = 1;
                break;
            }
            if (turns)
                turnToward(point, 32, 0);
            if (mRno3 == 2 && length(point - getPos()) < kAimClose)
                mStatus &= ~kStatusBusy;
            break;
        }
        case 134:
        case 135:
        case 136:
        case 137:
            turnInPlace(15 - (mRno2 - 134));
            break;
        default:
            uHuman::modeHandler2();
            break;
        }
    }
    updateUpperWeapon();
}

// The soldier's own flinches (front or back by the hit) and its second reaction; the rest are the human's.
void uHm05::modeHandler3() {
    mUCharFlag1 &= ~kFlag1SkipThink;
    if (mRno2 == 148) {
        const s32 angle = cHmResources::getSignedHitAngle(*this);
        playAction(angle >= -1024 && angle <= 1023 ? 354 : 355, kBlend, mBaseMotSpd, kPlayOnce);
    } else if (mRno2 == 149) {
        playAction(356, kBlend, mBaseMotSpd, kPlayOnce);
    } else {
        uHuman::modeHandler3();
    }
}

void uHm05::runDyingReplay() { replayDying(358, false, 151); }

// The soldier's deaths: its dying replay and its two death motions, after which it ends; the rest are the
// human's.
void uHm05::modeHandler4() {
    switch (mRno2) {
    case 150:
        runDyingReplay();
        break;
    case 151:
    case 152:
        if (playAction(mRno2 == 151 ? 359 : 360, kBlend, mBaseMotSpd, kPlayOnce)) {
            mStatus |= kStatusBusy;
            end();
        }
        break;
    default:
        uHuman::modeHandler4();
        break;
    }
}

void uHm05::getQuat(ZeQuaternion& out) const {
    ZeMatrix look;
    makeLookAtMatrix(look, getPos(), mTargetPos, false);
    out = matrixToQuat(look);
}

bool uHm05::hideInVehicle() {
    const bool hidden = uHuman::hideInVehicle();
    if (mControlStatus == ControlEnemy)
        setTrans(false);
    return hidden;
}

void uHm05::updateUpperWeapon() {
    static constexpr u16 kStandSet[5] = {81, 82, 83, 84, 85};
    static constexpr u16 kRunSet[5] = {76, 77, 78, 79, 80};
    cHmResources::updateAimLayers(*this, kStandSet, kRunSet);
}
