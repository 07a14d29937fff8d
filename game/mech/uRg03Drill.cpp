// The drill mech's standing form: the drill held in place, the three drill charges with their end
// handshake, the jump that turns into a hover, the drill's sparks and the ramming nodes.
#include "GameShared.h"
#include "uRg03.h"

#include "cGameAreas.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cPathTrace.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sPathFind.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"

#include <array>
#include <cmath>

namespace {

constexpr u32 kSynchroDrill = 0x1000000;
constexpr u32 kSynchroJump = 0x2000000;
constexpr u32 kSparkTime = 15;
constexpr u32 kRamNodes[3] = {35, 36, 37};
constexpr u32 kMomentDrill = 0x80;
constexpr u32 kRg03WallMask = 0x3FFFFF00;
constexpr f32 kRg03WallProbe = 400.0f;
constexpr f32 kHeadOn = 0.70710678f;  // cos 45 degrees
constexpr u32 kDrillAttrBit = 0x10000000;

/// The attack records of the ramming (1) and the drill (2, and 3 for model 0x13).
const std::array<cHitParamRecord, 4> kRg03AttackRecords = [] {
    std::array<cHitParamRecord, 4> records{};
    for (cHitParamRecord& record : records) {
        record.Point = 800;
        record.ShrinkPoint = 400;
        record.BlownPoint = 400;
        record.HitStopTimer = 2;
        record.DestructionLevel = 0x08013E74;
    }
    records[2].Point = records[3].Point = 300;
    records[3].ShrinkPoint = 600;
    return records;
}();

/// The drill nodes of a model and their record.
struct DrillNodes {
    u32 mCount;
    u32 mNodes[3];
    u32 mRecord;
};

DrillNodes drillNodes(u8 model) {
    if (model == 0x13)
        return {3, {21, 22, 38}, 3};
    if (model == 0x33)
        return {3, {21, 22, 39}, 2};
    return {2, {21, 22, 0}, 2};
}

f32 horizontalLength(const ZeVector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

f32 length3(const ZeVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

ZeVector3 unit3(const ZeVector3& v) {
    const f32 l = length3(v);
    return l > 0.0f ? v * (1.0f / l) : ZeVector3();
}

}  // namespace

const char* uRg03::getDrillBankName() const { return mId == 0x33 ? "RG\\RG33\\RG_3300" : kBankName; }

void uRg03::playDrillSe(s32 se) {
    if (sVelderSound* sound = sVelderSound::spInstance) {
        sound->playSeByNameAt(getDrillBankName(), se, this, getPos(), this, 0);
        sound->setSeParam14ByName(getDrillBankName(), se, this, 80.0f, 0);
    }
}

void uRg03::startDrillLoop() { playBankLoopSe(kLoopDrill, getBank(), 81, 0, 1.0f); }

void uRg03::stopDrillLoop() { stopBankLoopSe(kLoopDrill, getBank(), 81, this); }

void uRg03::requestMechEffect(u32 id, u32 synchro) {
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind6(id, nullptr, nullptr, this, 0, synchro, 0, kEffectLine, -1);
}

// Each frame of a running drill: its drill and ram attacks are on, with new hit ids every `kTickTime`
// frames.
void uRg03::drillTick() {
    mIsMoveAtck = mIsDrillAtck = true;
    if (tickTimer1()) {
        mFTimer1 += kTickTime;
        mIsUpdateMoveAtck = mIsUpdateDrillAtck = true;
    }
}

// The drill's stop: the loop out, the stop sound and the drill's closing sound.
void uRg03::endDrill() {
    stopDrillLoop();
    if (sVelderSound* sound = sVelderSound::spInstance; sound && getBank())
        sound->playSeAt(getBank(), 82, this, getPos(), this, 0);
    playDrillSe(79);
}

void uRg03::startDrillMotion() {
    mStatus |= kStatusLocked;
    startMotion(146, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    if (mId == 0x33)
        requestMechEffect(0x600002F, 0);
    mFTimer0 = 0.0f;
    mFTimer1 = kTickTime;
    startDrillLoop();
}

void uRg03::coastDrill(f32 decay, f32 step) {
    if (getMotion(0).mState & 1u) {
        mSpd = ZeVector3();
        mStatus &= ~kStatusLocked;
    } else {
        mHoverAcc += (decay * mHoverAcc - mHoverAcc) * step;
        mSpd = mDrillDir * mHoverAcc;
    }
}

bool uRg03::countDownDrill(f32 step) {
    mFTimer0 -= step;
    if (mFTimer0 <= 0.0f && !isPuppet())
        requestDrillEnd();
    if (!isDrillEnd())
        return false;
    mRno3 = 3;
    clearDrillEnd();
    startMotion(149, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    if (mId == 0x33)
        requestMechEffect(0x600002F, 0);
    endDrill();
    return true;
}

bool uRg03::isNoGuardState() const { return isAction(0, 9) ? mRno3 < 2 : isAction(1, 3) && mIsNowHover; }

void uRg03::modeHandler1() {
    switch (mRno2) {
    case 0:
        actDrillDash();
        break;
    case 1:
        actDrillInPlace();
        break;
    case 2:
        actDrillCharge();
        break;
    case 3:
        actJumpHover();
        break;
    case 4:
        actRouteDrill();
        break;
    default:
        break;
    }
}

// The drill turning on the spot while the mech turns to the target, free once the motion ends.
void uRg03::actDrillInPlace() {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        startMotion(150, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mRno3 = 1;
        mFTimer1 = kTickTime;
    } else {
        unlockAtMotionEnd();
    }
    mIsNotTargetMove = true;
    turnToTarget();
    mIsDrillAtck = true;
    if (tickTimer1()) {
        mFTimer1 += kTickTime;
        mIsUpdateDrillAtck = true;
    }
}

// The standing form's drill dash: the drill spins up, the mech charges along its facing at a rising speed
// until the timer, a drill end request or a `mDrillLoad` over 60 stops it, then it coasts to a halt while
// the closing motion plays. Model 0x33 first turns to the target and shakes the camera while on the floor.
void uRg03::actDrillDash() {
    const f32 step = frameStep();
    const bool derived = mId == 0x33;
    switch (mRno3) {
    case 0:
        startDrillMotion();
        mRno3 = 1;
        mDrillDashTurned = !derived;
        mDrillDashPhase = false;
        mDrillDashQuakeCount = 0.0f;
        break;
    // Wait for the start motion; the dash sets off once it has ended and the mech faces the target.
    case 1:
        if (!mDrillDashPhase) {
            if (!mDrillDashTurned)
                turnToward(mTargetPos, 20, 0);
            if (getMotion(0).mState & 1u) {
                mDrillDashPhase = true;
                startMotion(147, kBlend, 0.0f, mBaseMotSpd, 0);
                if (derived)
                    requestMechEffect(0x6000030, 0);
                lavaSplash(0x4000169, 25);
            }
        } else if (!mDrillDashTurned) {
            mDrillDashTurned = turnToward(mTargetPos, 20, 0);
        }
        if (mDrillDashPhase && mDrillDashTurned) {
            mRno3 = 2;
            mDrillDir = getTurnedMoveDir();
            mHoverAcc = mDashSpeedInit;
            mSpd = mDrillDir * mDashSpeedInit;
            mFTimer0 = mDashTime;
            if (derived) {
                requestMechEffect(0x600002D, kSynchroDrill);
                requestMechEffect(0x6000031, kSynchroDrill);
                playDrillSe(77);
            } else {
                requestMechEffect(0x6000002, kSynchroDrill);
                playDrillSe(4);
            }
            mSynchroFlag |= kSynchroDrill;
            lavaSplash(0x4000164, 25);
            mLavaEffectTimer = 0.0f;
        }
        break;
    // The charge: faster each frame up to the top speed, steered by the current facing.
    case 2: {
        mDrillDir = getTurnedMoveDir();
        mHoverAcc += mDashAccel * step;
        if (mHoverAcc > mDashSpeedMax)
            mHoverAcc = mDashSpeedMax;
        mSpd = mDrillDir * mHoverAcc;
        if (derived) {
            turnToward(mTargetPos, 3, 0);
            // On the floor: a quake at most every five time units of the system clock; 30 frames of it end
            // the dash.
            if (mScrAdj.mHitFlag & 1u) {
                const sVelderMain* main = sVelderMain::getInstance();
                const f32 now = main ? main->mSystemTimerVF : 0.0f;
                if (now - mDrillDashQuakeTime >= 5.0f || now < mDrillDashQuakeTime) {
                    mDrillDashQuakeTime = now;
                    requestCamQuakeAt(ZeVector3(0.0f, 100.0f, 0.0f), 10, 1.0f, getPos(), 0, 500.0f);
                    requestPadVibAt(0, 30000, 30000, 10, getPos(), 0, 4000.0f);
                }
                mDrillDashQuakeCount += step;
                if (mDrillDashQuakeCount > 30.0f)
                    requestDrillEnd();
            } else {
                mDrillDashQuakeCount = 0.0f;
            }
        }
        if (mDrillLoad > 60.0f)
            requestDrillEnd();
        mSynchroFlag |= kSynchroDrill;
        // Lava splashes on landing and every six frames on lava.
        if (mJump.mMomentLand) {
            lavaSplash(0x4000166, 8);
        } else {
            mLavaEffectTimer += step;
            if (mLavaEffectTimer >= 6.0f && (mUCharFlag0 & kFlag0Lava)) {
                mLavaEffectTimer = 0.0f;
                lavaSplash(0x4000169, 25);
            }
        }
        countDownDrill(step);
        break;
    }
    // After the end: slow down by `mDashDecay` until the closing motion ends.
    default:
        coastDrill(mDashDecay, step);
        break;
    }
    // From the charge on, models other than 0x33 keep turning toward the target; the computer-run 03 and 53
    // turn at a fixed rate.
    if (mRno3 <= 1) {
        mIsNotTargetMove = true;
    } else if (!isPuppet() && !derived) {
        s16 turn = mTurnSpeed;
        if ((mId == 0x03 || mId == 0x53) && mControlStatus != ControlPlayer)
            turn = 8;
        turnToward(mTargetPos, turn, 0);
    }
    if (mRno3 <= 2)
        drillTick();
}

// The aimed drill charge: the mech braces, spins the drill while it aims, and with 20 frames of the spin
// motion left charges along its aim for up to 200 frames; a wall met head-on within the probe stops it for 60
// frames with a heavy quake. The drill then stops, the closing and recovery motions play and the lock ends.
void uRg03::actDrillCharge() {
    const f32 step = frameStep();
    // From 30 frames before the spin-up ends until a wall stops the charge, the ground shakes every 20
    // frames.
    if (mDrillQuakeOn) {
        mDrillQuakeTimer -= step;
        if (mDrillQuakeTimer <= 0.0f) {
            mDrillQuakeTimer = 20.0f;
            requestQuakeAtHigh(getPos(), 20, 50.0f, 10000, 5000);
        }
    }
    mMomentFlag |= kMomentDrill;
    const auto followStart = [&] {
        if (getMotion(0).mMotionNo == 146 && (getMotion(0).mState & 1u))
            startMotion(147, kBlend, 0.0f, mBaseMotSpd, 0);
    };
    switch (mRno3) {
    // Brace: stopped, the arm layers dropped.
    case 0:
        mSpd = ZeVector3();
        mStatus |= kStatusLocked;
        startMotion(144, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        stopLayer(4, 10.0f);
        stopLayer(5, 10.0f);
        mRno3 = 1;
        mFTimer0 = 0.0f;
        mFTimer1 = kTickTime;
        break;
    case 1:
        if (!(getMotion(0).mState & 1u))
            break;
        mRno3 = 2;
        [[fallthrough]];
    case 2:
        startMotion(146, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        startDrillLoop();
        mRno3 = 3;
        break;
    // Spin-up: the body aims at the target until the motion nears its end.
    case 3: {
        mIsAimReq = true;
        mAimTurnStep = 10;
        const Motion& body = getMotion(0);
        const f32 left = body.mFrameMax - body.mFrame;
        if (left <= 30.0f)
            mDrillQuakeOn = true;
        if (left <= 20.0f) {
            mRno3 = 4;
            mDrillDir = getTurnedMoveDir();
            mHoverAcc = mDashSpeedInit;
            mSpd = mDrillDir * mDashSpeedInit;
            mIsAimHold = false;
            requestMechEffect(0x6000002, kSynchroDrill);
            mSynchroFlag |= kSynchroDrill;
            mFTimer0 = 200.0f;
            playDrillSe(mId == 0x33 ? 77 : 4);
        }
        break;
    }
    // The charge; a wall ahead at less than 45 degrees from head-on stops it.
    case 4: {
        followStart();
        mHoverAcc += mDashAccel * step;
        if (mHoverAcc > mDashSpeedMax)
            mHoverAcc = mDashSpeedMax;
        mSpd = mDrillDir * mHoverAcc;
        const sCollision* collision = sCollision::spInstance;
        ZeVector3 hit;
        ZePlane plane;
        const ZeLineSegment segment(getPos(), getPos() + mDrillDir * kRg03WallProbe);
        if (collision && collision->checkSegment(segment, &hit, &plane, nullptr, 0, kRg03WallMask)) {
            const ZeVector3 normal = plane.normal();
            const f32 dot = -(normal.x * mDrillDir.x + normal.y * mDrillDir.y + normal.z * mDrillDir.z);
            if (dot > kHeadOn) {
                mRno3 = 5;
                mSpd = ZeVector3();
                mDrillWallTimer = 60.0f;
                mDrillQuakeOn = false;
                mDrillQuakeTimer = 0.0f;
                requestQuakeAtHigh(getPos(), 15, 170.0f, 10000, 5000);
            }
        }
        mSynchroFlag |= kSynchroDrill;
        mFTimer0 -= step;
        if (mRno3 == 4 && mFTimer0 <= 0.0f && !isPuppet())
            mRno3 = 6;
        break;
    }
    // Stuck in the wall, the drill still turning.
    case 5:
        mSynchroFlag |= kSynchroDrill;
        followStart();
        mDrillWallTimer -= step;
        if (mDrillWallTimer <= 0.0f)
            mRno3 = 6;
        break;
    // The drill stops: the closing motion, then the recovery motion.
    case 6:
        clearDrillEnd();
        mRno3 = 7;
        startMotion(149, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        endDrill();
        [[fallthrough]];
    case 7:
        if (getMotion(0).mMotionNo == 149 && (getMotion(0).mState & 1u)) {
            startMotion(145, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
            mRno3 = 8;
        }
        break;
    default:
        unlockAtMotionEnd();
        break;
    }
    // Ground dust under the mech every sixth frame while the drill turns.
    if (mRno3 >= 2 && mRno3 <= 6) {
        if (mDrillDustTimer < 1) {
            ZeVector3 probe = getPos();
            requestGroundDust(u32(checkGroundWithin(probe, 200.0f)));
            mDrillDustTimer = 5;
        } else {
            --mDrillDustTimer;
        }
    }
    mIsNotTargetMove = true;
    if (mRno3 <= 5)
        drillTick();
}

// The drill run along a path to `mGoalPos`: the drill spins up while the mech faces the route's next point,
// then it drives along its body axis up to speed 70, following the route, until the route ends, the timer
// runs out or an end is requested, and coasts to a stop. Model 0x13 starts without the drill's effect and
// sound.
void uRg03::actRouteDrill() {
    const f32 step = frameStep();
    const bool derived = mId == 0x33;
    const auto faceNext = [&] {
        ZeVector3 next = mGoalPos;
        mTrace.getNextPos(next, getPos(), ZeVector3());
        mIsRouteFacing = turnToward(next, 20, 0);
    };
    switch (mRno3) {
    case 0:
        startDrillMotion();
        routeToGoal(true);
        mRno3 = 1;
        mIsRouteFacing = mIsRoutePhase = false;
        faceNext();
        break;
    case 1:
        if (!mIsRouteFacing)
            faceNext();
        if ((getMotion(0).mState & 1u) && !mIsRoutePhase) {
            mIsRoutePhase = true;
            startMotion(147, kBlend, 0.0f, mBaseMotSpd, 0);
            if (derived)
                requestMechEffect(0x6000030, 0);
        }
        if (mIsRoutePhase && mIsRouteFacing) {
            if (derived) {
                requestMechEffect(0x600002D, kSynchroDrill);
                requestMechEffect(0x6000031, kSynchroDrill);
                playDrillSe(77);
            } else if (mId != 0x13) {
                requestMechEffect(0x6000002, kSynchroDrill);
                playDrillSe(4);
            }
            mRno3 = 2;
            mHoverAcc = 30.0f;
            mFTimer0 = 360.0f;
        }
        mSynchroFlag |= kSynchroDrill;
        break;
    // Drive along the body's forward axis and keep steering along the route.
    case 2: {
        const ZeMatrix* world = getWorldMatrix(-1);
        mDrillDir = world ? unit3(ZeVector3(world->m[2][0], world->m[2][1], world->m[2][2])) : ZeVector3();
        mHoverAcc += 3.0f * step;
        if (mHoverAcc > 70.0f)
            mHoverAcc = 70.0f;
        mSpd = mDrillDir * mHoverAcc;
        mSynchroFlag |= kSynchroDrill;
        if (!countDownDrill(step) && !isDrillEndReq()) {
            routeToGoal(false);
            if (mUCharFlag0 & kFlag0RouteEnd) {
                requestDrillEnd();
                mStatus |= kStatusLocked;
            }
        }
        break;
    }
    default:
        coastDrill(0.9f, step);
        break;
    }
    mIsNotTargetMove = true;
    if (mRno3 <= 2)
        drillTick();
}

// Steers toward `mGoalPos` each frame: a restart plans a route on the path mesh, or heads straight at the
// goal where the search finds no route or, without a mesh, no ray blocks the way. `kFlag0RouteEnd` is set
// when there is no way (no start or end node, a blocked ray), when following the route fails, or within 400
// of a goal headed at straight.
void uRg03::routeToGoal(bool restart) {
    if (restart) {
        mRouteState = 0;
        mUCharFlag0 &= ~kFlag0RouteEnd;
    }
    const ZeVector3 goal = mGoalPos;
    if (mRouteState == 0) {
        mHoverAcc = 0.0f;
        sPathFind* paths = sPathFind::spInstance;
        const u32 meshNo = u32(mPathMeshNo);
        if (!paths || mPathMeshNo < 0 || !paths->getPathMesh(meshNo)) {
            sHavok* havok = sHavok::spInstance;
            const ZeVector3 up(0.0f, 50.0f, 0.0f);
            if (!havok || !havok->isRayBlocked(getPos() + up, goal + up)) {
                // A clear line: the straight run starts on the next step.
                mRouteState = 2;
                return;
            }
            mRouteState = 3;
        } else {
            const bool filtered = mId == 0x33;
            cPathNode* start = filtered
                                   ? paths->findNodeFiltered(meshNo, getPos(), 0x20000, 3, 10.0f, 10.0f, 1)
                                   : paths->findNode(meshNo, getPos(), 10.0f, 10.0f, 0);
            cPathNode* end = filtered ? paths->findNodeFiltered(meshNo, goal, 0x20000, 3, 10.0f, 10.0f, 1)
                                      : paths->findNode(meshNo, goal, 10.0f, 10.0f, 0);
            if (!start || !end) {
                mRouteState = 3;
            } else {
                mTrace.reset();
                mRouteState = mTrace.search(start, end, false) ? 1 : 2;
            }
        }
    }
    if (mRouteState == 1) {
        ZeVector3 next = goal;
        if (mTrace.getNextPos(next, getPos(), ZeVector3()) == cPathTrace::ResultFailed)
            mRouteState = 3;
        else
            turnToward(next, mTurnSpeed, 0);
    } else if (mRouteState == 2) {
        turnToward(goal, mTurnSpeed, 0);
        if (length3(goal - getPos()) <= 400.0f)
            mRouteState = 3;
    }
    if (mRouteState == 3)
        mUCharFlag0 |= kFlag0RouteEnd;
}

// The standing form's jump that turns into a hover at the top: a crouch, the rise with the jets lit, a hover
// (120 frames for the plain models; model 0x13 steers to its goal), then the fall and a landing with shock,
// dust, quake and pad vibration. Model 0x13 skips the jump when the goal is within 100 across.
void uRg03::actJumpHover() {
    const f32 step = frameStep();
    const bool derived = mId == 0x33;
    if (mId == 0x13 || derived)
        mMomentFlag |= kMomentDrill;
    const f32 hoverTime = derived ? 60.0f : 120.0f;
    switch (mRno3) {
    case 0: {
        mStatus |= kStatusLocked;
        const ZeVector3 offset = mGoalPos - getPos();
        if (mId == 0x13 && horizontalLength(offset) <= 100.0f) {
            mStatus &= ~kStatusLocked;
            return;
        }
        beginJumpStand();
        startMotion(28, kBlend, 0.0f, mBaseMotSpd, 0);
        mSavedSpd = mSpd;
        mSpd = ZeVector3();
        mSteerHoldTimer = 30.0f;
        break;
    }
    // Take off once the crouch ends, keeping the speed across the ground it had before the jump.
    case 1:
        if (!(getMotion(0).mState & 1u))
            break;
        mRno3 = 2;
        mSpd = ZeVector3(mSavedSpd.x, 0.0f, mSavedSpd.z);
        startMotion(29, kBlend, 0.0f, mBaseMotSpd, 0);
        mJump.mRno = cJump::PhaseRise;
        mJump.mSpd = mJumpSpeed * (mIsJumpPartsBreak ? 0.7f : 1.0f);
        mUCharFlag0 |= kFlag0Falling;
        if (sVelderEffect* effect = effects()) {
            const cGameAreas* areas = cGameAreas::getInstance();
            const bool wet = areas && areas->isUnderWater(getPos());
            for (u32 joint : {getFootJointL(), getFootJointR()})
                effect->requestEffectKind4(wet ? 0x400011D : 0x4000002, wet ? 33 : mScrAdj.mFloorMaterial,
                                           nullptr, nullptr, this, joint, 0, 0, kEffectLine);
        }
        playBankLoopSe(kLoopJump, getBank(), 78, 21, -1.0f);
        requestMechEffect(derived ? 0x600002E : 0x6000003, kSynchroJump);
        mSynchroFlag |= kSynchroJump;
        break;
    // Rising: the hover starts once the jump begins to fall.
    case 2:
        if (mJump.mSpd < 0.0f) {
            mRno3 = 3;
            mIsNowHover = true;
            beginHovering();
            mHoverTime = mHoverTimeMax = hoverTime;
        }
        if (mId == 0x13)
            steerToGoal13(false);
        if (isHoveringEnd()) {
            clearHovering();
            mRno3 = 4;
            startMotion(30, kBlend, 0.0f, mBaseMotSpd, 0);
        }
        mSynchroFlag |= kSynchroJump;
        break;
    case 3:
        if (mId == 0x13) {
            steerToGoal13(true);
        } else if (!derived) {
            mHoverTime -= step;
            if (mHoverTime <= 0.0f && !isPuppet())
                requestHoveringEnd();
        }
        if (isHoveringEnd()) {
            clearHovering();
            mRno3 = 4;
            mIsSteerArrived = false;
            startMotion(30, kBlend, 0.0f, mBaseMotSpd, 0);
        }
        mSynchroFlag |= kSynchroJump;
        break;
    // Falling: the landing waits for the ground.
    case 4:
        if (isPuppet() || mJump.mRno != cJump::PhaseGround)
            break;
        clearHovering();
        requestHoveringEnd();
        mRno3 = 5;
        mSpd = ZeVector3();
        if (mId == 0x13)
            requestQuakeAtHigh(getPos(), 10, 25.0f, 1000, 1000);
        startMotion(31, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        requestLandingSplash();
        requestFootGroundEffects();
        stopBankLoopSe(kLoopJump, getBank(), 78, this);
        if (sVelderSound* sound = sVelderSound::spInstance; sound && getBank())
            sound->playSeAt(getBank(), 79, this, getPos(), this, 0);
        requestPadVibration(0);
        spawnLandingShock();
        if (derived) {
            requestCamQuakeAt(ZeVector3(0.0f, 200.0f, 0.0f), 20, 1.0f, getPos(), 0, 500.0f);
            requestPadVibAt(0, 40000, 40000, 20, getPos(), 0, 500.0f);
        } else {
            requestCameraQuake(false);
        }
        break;
    default:
        clearHovering();
        if (unlockAtMotionEnd())
            startMotion(0, 0.0f, 0.0f, mBaseMotSpd, 0);
        break;
    }
}

// Model 0x13's hover move to `mGoalPos` across the ground: at `mSteerSpeed` until the goal is within a
// frame's travel, or until it has moved under half its speed for `mSteerHoldTimer` frames; there it is set
// on the goal and the hover ends. With `countTimer` the hover's time also runs out.
void uRg03::steerToGoal13(bool countTimer) {
    const f32 step = frameStep();
    const ZeVector3 pos = getPos();
    ZeVector3 offset = mGoalPos - pos;
    offset.y = 0.0f;
    if (!mIsSteerArrived) {
        const f32 travel = length3(mSpd) * step;
        const f32 distance = horizontalLength(offset);
        const auto snap = [&] {
            mSpd = offset;
            mIsSteerArrived = true;
        };
        if (distance <= travel) {
            snap();
        } else {
            mSpd = (distance > 0.0f ? offset * (1.0f / distance) : ZeVector3()) * mSteerSpeed;
            ZeVector3 moved = pos - mSteerLastPos;
            moved.y = 0.0f;
            if (length3(moved) < travel * 0.5f) {
                mSteerHoldTimer -= step;
                if (mSteerHoldTimer <= 0.0f)
                    snap();
            }
        }
    } else {
        setPos(ZeVector3(mGoalPos.x, pos.y, mGoalPos.z));
        requestHoveringEnd();
        mSpd = ZeVector3();
    }
    if (countTimer) {
        mHoverTime -= step;
        if (mHoverTime <= 0.0f)
            requestHoveringEnd();
    }
    mIsNowHover = true;
    mSteerLastPos = getPos();
}

// Each frame: the drill's contact nodes carry the drill's attack while it runs, and spark and grind where
// they touch the stage or another mech; the drill loop stops once the drill does.
void uRg03::updateDrillHits() {
    const DrillNodes nodes = drillNodes(mId);
    const f32 step = frameStep();
    sVelderEffect* effect = effects();
    bool grinding = false;
    const ZeVector3 move = unit3(mMoveVec);
    const auto spark = [&](const ZeVector3& at, const ZeVector3& normal, s32 variant) {
        if (!effect)
            return;
        const f32 dot = move.x * normal.x + move.y * normal.y + move.z * normal.z;
        u32 id = dot < 0.0f ? 0x4000010 : 0x4000011;
        if (mId == 0x33) {
            id = dot < 0.0f ? 0x4000018 : 0x4000019;
            variant = 0;
        }
        effect->requestEffectKind4(id, variant, &at, &normal, nullptr, 0, 0, 0, kEffectLine);
    };
    // A contact sparks on its first frame, then every kSparkTime frames; it ends the node's other contact.
    const auto sparkDue = [step](bool& touching, bool& other, f32& interval) {
        other = false;
        if (!touching) {
            touching = true;
            interval = 0.0f;
        }
        const bool due = interval <= 0.0f;
        if (due)
            interval += f32(kSparkTime);
        interval -= step;
        return due;
    };
    for (u32 k = 0; k < nodes.mCount && k < kDrillNodeNum; ++k) {
        cHitTree::Node* node = mHit.getNode(nodes.mNodes[k]);
        if (!node || node->mType != cHitTree::Node::TypeContact)
            continue;
        node->mEntry = mIsDrillAtck;
        if (mIsDrillAtck) {
            node->setAtckParam(&kRg03AttackRecords[nodes.mRecord]);
            if (mId == 0x33 && node->mpAtckParam)
                node->mpAtckParam->mParam.Attribute |= kDrillAttrBit;
        }
        if (mIsUpdateDrillAtck)
            node->mUniqueID = cHitUniqueID::newId();
        if (!mIsDrillAtck)
            continue;
        cAtckParam* result = node->getAtckParam();
        cUnit* struck = result ? result->mHitUnit[0].mpTarget : nullptr;
        const bool stage = node->mResult && result && result->mScrHitFlag;
        const bool mech = node->mResult && result && !stage && zeCast<uRigant>(struck);
        if (!stage && !mech) {
            mIsHitScr[k] = mIsHitRg[k] = false;
            continue;
        }
        grinding = true;
        if (stage) {
            if (sparkDue(mIsHitScr[k], mIsHitRg[k], mHitScrInterval[k]))
                spark(result->mScrHitPos, result->mScrNormal, result->mScrMaterial);
        } else if (sparkDue(mIsHitRg[k], mIsHitScr[k], mHitRgInterval[k])) {
            const ZeVector3 at = result->mHitUnit[0].mHitPos;
            spark(at, unit3(getPos() - at), 3);
        }
    }
    if (grinding) {
        mDrillSeInterval -= step;
        if (mDrillSeInterval <= 0.0f) {
            mDrillSeInterval += f32(kSparkTime);
            if (sVelderSound* sound = sVelderSound::spInstance; sound && getBank())
                sound->playSeAt(getBank(), 83, this, getPos(), this, 0);
        }
    }
    if (!mIsDrillAtck)
        stopDrillLoop();
}

// Each frame: the three ram nodes carry the ram's attack while the tracked form rams, with new hit ids on
// each tick.
void uRg03::updateMoveAttackHits() {
    const bool active = mIsMoveAtck && !isStanding();
    for (u32 index : kRamNodes) {
        cHitTree::Node* node = mHit.getNode(index);
        if (!node || node->mType != cHitTree::Node::TypeContact)
            continue;
        node->mEntry = active;
        if (active)
            node->setAtckParam(&kRg03AttackRecords[1]);
        if (mIsUpdateMoveAtck)
            node->mUniqueID = cHitUniqueID::newId();
    }
}
