// The actions of the route-flying creature of model 18: the route flights, hovers, shots and dives, the
// damage reactions, the deaths and the hit, part and death hooks.
#include "GameMath.h"
#include "GameShared.h"
#include "sCollision.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uGh18.h"

#include <cmath>

namespace {

constexpr f32 kWallFacing = 0.8333333f;
constexpr f32 kBlastReach = 500.0f;
constexpr f32 kDiveEffectHeight = 500.0f;
constexpr f32 kDeathWait = 30.0f;

/// The effects of the body's end by its flag, the frozen look and the effect variant: the whole body and
/// the two wings.
struct DieBodyEffects {
    u32 mWhole;
    u32 mWingL;
    u32 mWingR;
};
constexpr DieBodyEffects kDieBody[2][2][2] = {
    {{{0x08000036, 0x0800003A, 0x0800003B}, {0x08000037, 0x0800003C, 0x0800003D}},
     {{0x0A00001E, 0x0A000022, 0x0A000023}, {0x0A00001F, 0x0A000024, 0x0A000025}}},
    {{{0x08000038, 0x0800003A, 0x0800003B}, {0x08000039, 0x0800003C, 0x0800003D}},
     {{0x0A000020, 0x0A000022, 0x0A000023}, {0x0A000021, 0x0A000024, 0x0A000025}}},
};

}  // namespace

enum class uGh18::RouteBlend : u8 {
    Fly,            // the fly blend started, then continued
    FlyContinue,    // continued from the first frame
    FlyFresh,       // 10 frames from 0 each frame
    FlyLate,        // continued at the start, then fresh each frame
    TurnToTarget,   // the turn blend toward the target, 15 frames at the start
    Still,          // layer 0 motion 0
    StillToPlayer,  // the same, turning toward the player by 32 a frame
};

u32 uGh18::rand4() const {
    sVelderMain* main = sVelderMain::getInstance();
    return main ? main->rand() & 3 : 0;
}

u32 uGh18::rand5() const {
    sVelderMain* main = sVelderMain::getInstance();
    return main ? main->rand() % 5 : 0;
}

template <class Load>
void uGh18::flyRoute(Load&& load, RouteBlend blend, bool airborne) {
    const bool isStart = mRno3 == 0;
    if (isStart) {
        mStatus |= kStatusBusy;
        load();
        if (airborne)
            mJump.mRno = cJump::PhaseOff;
        mRno3 = 1;
    }
    switch (blend) {
    case RouteBlend::Fly:
        if (isStart)
            setFlyBlendStart();
        else
            setFlyBlendContinue();
        break;
    case RouteBlend::FlyContinue:
        setFlyBlendContinue();
        break;
    case RouteBlend::FlyFresh:
        setFlyBlendStart();
        break;
    case RouteBlend::FlyLate:
        if (isStart)
            setFlyBlendContinue();
        else
            setFlyBlendStart();
        break;
    case RouteBlend::TurnToTarget:
        if (isStart)
            setTurnBlendStart(mTargetPos, 15.0f);
        else
            setTurnBlendContinue(mTargetPos);
        break;
    case RouteBlend::Still:
    case RouteBlend::StillToPlayer:
        if (isStart)
            motion(0, 0, 10.0f, 0.0f, 0);
        if (blend == RouteBlend::StillToPlayer)
            turnTowardPlayer(32, 0);
        break;
    }
    // The first frame only loads the route; the steering starts on the next.
    if (isStart)
        return;
    routeStep();
    if (mMoveRout.mVertexData.SplineMoveEnd)
        mStatus &= ~kStatusBusy;
}

void uGh18::routeByTarget(u32 route, f32 height, RouteBlend blend, bool airborne) {
    flyRoute([this, route, height] { setupRoute(route, targetHeight(height), true); }, blend, airborne);
}

void uGh18::act0() { routeByTarget(0, 400.0f, RouteBlend::TurnToTarget, false); }
void uGh18::actApproachHigh() { routeByTarget(0, 600.0f, RouteBlend::TurnToTarget, false); }
void uGh18::actFlyRoute13() { routeByTarget(13, 600.0f, RouteBlend::FlyLate, false); }

void uGh18::actFlyRandomRoute() {
    flyRoute(
        [this] {
            const u32 route = 1 + rand4();
            setupRoute(route, targetHeight(600.0f + 100.0f * f32(rand5())), true);
        },
        RouteBlend::Fly, false);
}

void uGh18::actFlyRoute5() {
    flyRoute([this] { setupRoute(5, targetHeight(600.0f + 100.0f * f32(rand4())), true); }, RouteBlend::Fly,
             true);
}

void uGh18::actFlyRoute11() {
    flyRoute([this] { setupRouteHere(11, true); }, RouteBlend::FlyContinue, true);
}

void uGh18::actFlyRoute12() {
    flyRoute([this] { setupRouteHere(12, true); }, RouteBlend::FlyContinue, true);
}

void uGh18::actFlyRoute14() {
    flyRoute(
        [this] {
            setupRouteHere(14, true);
            mFTimer0 = 20.0f;
        },
        RouteBlend::FlyFresh, false);
}

void uGh18::actFlyRoute15() {
    flyRoute(
        [this] {
            setupRouteHere(15, true);
            mFTimer0 = 20.0f;
        },
        RouteBlend::FlyFresh, false);
}

void uGh18::actFlyRoute23() {
    flyRoute([this] { setupRoute(23, targetHeight(600.0f + 100.0f * f32(rand5())), true); }, RouteBlend::Fly,
             false);
}

void uGh18::actFlyRoute24() {
    flyRoute([this] { setupRoute(24, targetHeight(600.0f + 100.0f * f32(rand4())), true); },
             RouteBlend::TurnToTarget, true);
}

void uGh18::actFlyRoute25() {
    flyRoute([this] { setupRoute(25, targetHeight(600.0f + 100.0f * f32(rand4())), true); },
             RouteBlend::FlyFresh, true);
}

void uGh18::actFlyRoute26() {
    flyRoute([this] { setupRoute(26, targetHeight(600.0f + 100.0f * f32(rand4())), true); },
             RouteBlend::FlyFresh, true);
}

void uGh18::actFlyRoute27() {
    flyRoute([this] { setupRoute(27, targetHeight(600.0f + 100.0f * f32(rand4())), true); },
             RouteBlend::FlyFresh, true);
}

void uGh18::actFlyRoute28() {
    flyRoute([this] { setupRoute(28, targetHeight(600.0f + 100.0f * f32(rand5())), true); },
             RouteBlend::FlyFresh, true);
}

void uGh18::actFlyRoute29() {
    flyRoute([this] { setupRoute(29, targetHeight(600.0f + 100.0f * f32(rand5())), true); },
             RouteBlend::FlyFresh, true);
}

void uGh18::actFlyRoute30() {
    flyRoute([this] { setupRoute(30, targetHeight(600.0f + 100.0f * f32(rand4())), true); },
             RouteBlend::FlyFresh, true);
}

void uGh18::actFlyRoute23B() {
    flyRoute([this] { setupRoute(23, targetHeight(600.0f + 100.0f * f32(rand4())), true); }, RouteBlend::Fly,
             false);
}

void uGh18::actFlyRoute9() {
    flyRoute([this] { setupRouteHere(9, true); }, RouteBlend::StillToPlayer, false);
}

// A hover in place (mode 0 action 9): still, its flight held, the shrink points reset, until the motion
// ends.
void uGh18::actHoverA() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        playWingSe();
        motion(0, 54, 10.0f, 0.0f, kAttrAction);
        setPreset(PresetE);
        mRno3 = 1;
    }
    resetShrinkPoint();
    mSpd = ZeVector3();
    mSynchroFlag |= 4;
    mMomentFlag |= kMomentHold;
    if (mRno3 == 1)
        endWithMotion(2);
}

// The second hover (10), with its downdraft's dust under the creature.
void uGh18::actHoverB() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        playWingSe();
        mSpd = ZeVector3();
        motion(0, 55, 10.0f, 0.0f, kAttrAction);
        setPreset(PresetE);
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind4(0x04000160, 0, nullptr, nullptr, this, 0, 16, 0, 0);
        mRno3 = 1;
    }
    mSynchroFlag |= 0x14;
    mMomentFlag |= kMomentHold;
    if (mRno3 == 1)
        endWithMotion(2);
}

// The ground blast (11): still, its dust where the way ahead 200 below the body meets the stage within 500.
void uGh18::actGroundBlast() {
    mMomentFlag |= kMomentHold;
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        motion(0, 56, 10.0f, 0.0f, kAttrAction);
        setPreset(PresetE);
        mSpd = ZeVector3();
        const ZeVector3 forward = getWorldMatrix(-1)->row(2);
        const ZeVector3 ahead = length(forward) > 0.0f ? normalize(forward) : ZeVector3(0.0f, 0.0f, 1.0f);
        const ZeVector3 from = getPos() + ahead * 200.0f - ZeVector3(0.0f, 200.0f, 0.0f);
        ZeVector3 hit;
        const s32 body = castRay(from, from + ahead * kBlastReach, &hit);
        if (body >= 0) {
            const ZeVector3 back = ahead * -1.0f;
            groundEffect(0x04000161, hit, &back, body);
        }
        mRno3 = 1;
        return;
    }
    if (mRno3 == 1 && isMotionEnded()) {
        setPreset(PresetA);
        mStatus &= ~kStatusBusy;
        mRno3 = 2;
    }
}

// The flight home (21): 60 frames steering straight for `mInitPos` at up to 100 a frame, turning to it.
void uGh18::actReturnHome() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mFTimer0 = 60.0f;
        mRno3 = 1;
    }
    setFlyBlendContinue();
    const ZeVector3 home = mInitPos - getPos();
    mSteerDir = length(home) > 0.0f ? normalize(home) : home;
    mSteerAccel = 20.0f;
    mMoveDir = mSteerDir;
    mMaxSpeed = 100.0f;
    mMoveRout.mVertexData.MoveData.mTopSpeed = 100.0f;
    mSpeedDamp = 0.97f;
    turnTowardFrom(getPos(), mInitPos, 32, 0);
    endBusyAfterTimer0();
}

// The swoop (mode 1 action 0): route 6 from here; 20 frames in, its effect and the wing sound, then on
// along the route until the motion ends.
void uGh18::actSwoop() {
    switch (mRno3) {
    case 0:
        mStatus |= kStatusBusy;
        motion(0, 50, 10.0f, 0.0f, kAttrAction);
        setupRouteHere(6, true);
        setPreset(PresetC);
        mFTimer0 = 20.0f;
        mRno3 = 1;
        break;
    case 1:
        routeStep();
        mSynchroFlag |= 4;
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            if (sVelderEffect* fx = effects())
                fx->requestEffectKind5(0x0500018C, nullptr, nullptr, this, 0, 4, 0, 0, -1);
            mWingSeTimer = 0.0f;
            playWingSe();
            mRno3 = 2;
        }
        break;
    default:
        routeStep();
        endBusyWithMotion();
        break;
    }
}

// The dive at the target (mode 1 action 1): route 7 to 300 above the target at up to 300 a frame, with
// the ground's dust once within 500 of the ground; free at the route's end. Meeting a wall it faces within
// about 34 degrees it crashes, set against the wall, and stays there until something else takes over.
void uGh18::actDive() {
    switch (mRno3) {
    case 0:
        mStatus |= kStatusBusy;
        playWingSe();
        motion(0, 51, 10.0f, 0.0f, kAttrAction);
        setupRoute(7, targetHeight(300.0f), true);
        mJump.mRno = cJump::PhaseOff;
        setPreset(PresetD);
        mMaxSpeed = 300.0f;
        mRno3 = 1;
        break;
    case 1: {
        playWingSe();
        routeStep();
        if (mIsGroundFound && getPos().y - mGroundPos.y <= kDiveEffectHeight) {
            const ZeVector3 along = getWorldMatrix(-1)->row(1);
            groundEffect(0x040000AD, mGroundPos, &along, mGroundBodyId);
        }
        mSynchroFlag |= 4;
        // On a wall contact, a probe 400 long from 200 ahead of and 150 below the centre finds the wall.
        if (mScrAdj.mHitFlag & cScrAdj::HitWall) {
            const ZeMatrix& frame = *getWorldMatrix(-1);
            const ZeVector3 facing = frame.row(2);
            const ZeVector3 ahead = length(facing) > 0.0f ? normalize(facing) : ZeVector3(0.0f, 0.0f, 1.0f);
            const ZeVector3 start = getPos() + frame.row(1) * -150.0f + ahead * 200.0f;
            ZeVector3 hit;
            ZePlane plane;
            const sCollision* collision = sCollision::spInstance;
            if (collision &&
                collision->checkSegment(ZeLineSegment(start, start + ahead * 400.0f), &hit, &plane, nullptr,
                                        0, kWallMask) &&
                dot(plane.normal() * -1.0f, ahead) >= kWallFacing) {
                setPos(getPos() + (hit - start));
                turnTowardRaw(getPos() - plane.normal(), 4096, 0);
                setPreset(PresetE);
                mMomentFlag |= kMomentCrash;
                mRno3 = 3;
                break;
            }
        }
        if (mMoveRout.mVertexData.SplineMoveEnd) {
            motion(0, 0, 10.0f, 0.0f, 0);
            mMaxSpeed = 100.0f;
            setPreset(PresetA);
            mRno3 = 2;
        }
        break;
    }
    case 2:
        mStatus &= ~kStatusBusy;
        break;
    default:
        mMomentFlag |= kMomentCrash;
        mSpd = ZeVector3();
        break;
    }
}

// The ram (mode 1 action 2) along route 8 from here, until the route ends.
void uGh18::actRamRoute8() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        playWingSe();
        mSpd = ZeVector3();
        motion(0, 53, 10.0f, 0.0f, kAttrAction);
        setupRouteHere(8, true);
        mJump.mRno = cJump::PhaseOff;
        setPreset(PresetA);
        mRno3 = 1;
        return;
    }
    playWingSe();
    routeStep();
    if (mMoveRout.mVertexData.SplineMoveEnd)
        mStatus &= ~kStatusBusy;
}

void uGh18::actShoot() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        motion(0, 48, 10.0f, 0.0f, kAttrAction);
        mShotFrame = -1.0f;
        mRno3 = 1;
    }
    const f32 frame = std::trunc(getMotion(0).mFrame);
    if ((mMotSeq[0] & kSeqShoot) && frame != mShotFrame)
        fireShot();
    mShotFrame = frame;
    endBusyWithMotion();
}

// Mode 0: the route flights (0-8, 12-20), the hovers (9, 10), the ground blast (11) and the flight home
// (21); the others through the fighter's table.
void uGh18::modeAction() {
    switch (mRno2) {
    case 0:
        act0();
        break;
    case 1:
        actApproachHigh();
        break;
    case 2:
        actFlyRoute13();
        break;
    case 3:
        actFlyRandomRoute();
        break;
    case 4:
        actFlyRoute5();
        break;
    case 5:
        actFlyRoute11();
        break;
    case 6:
        actFlyRoute12();
        break;
    case 7:
        actFlyRoute14();
        break;
    case 8:
        actFlyRoute15();
        break;
    case 9:
        actHoverA();
        break;
    case 10:
        actHoverB();
        break;
    case 11:
        actGroundBlast();
        break;
    case 12:
        actFlyRoute23();
        break;
    case 13:
        actFlyRoute24();
        break;
    case 14:
        actFlyRoute25();
        break;
    case 15:
        actFlyRoute26();
        break;
    case 16:
        actFlyRoute27();
        break;
    case 17:
        actFlyRoute28();
        break;
    case 18:
        actFlyRoute29();
        break;
    case 19:
        actFlyRoute30();
        break;
    case 20:
        actFlyRoute23B();
        break;
    case 21:
        actReturnHome();
        break;
    default:
        dispatchAction();
        break;
    }
}

void uGh18::modeHandler1() {
    switch (mRno2) {
    case 0:
        actSwoop();
        break;
    case 1:
        actDive();
        break;
    case 2:
        actRamRoute8();
        break;
    case 3:
        actFlyRoute9();
        break;
    case 4:
        actShoot();
        break;
    default:
        break;
    }
}

// Mode 2: a single motion with the body adjuster on (0), climbs of 400 or 200 along routes 16-19 (1-4),
// the fixed routes 20 and 21 (5, 6), resting on the ground with its wings still (7, the motion repeated
// until the think moves on) and the take-off from it along route 22 (8).
void uGh18::modeHandler2() {
    const u8 action = mRno2;
    switch (action) {
    case 0:
        if (mRno3 == 0) {
            mStatus |= kStatusBusy;
            motion(0, 49, 10.0f, 0.0f, kAttrAction);
            setPreset(PresetA);
            mObjAdj.mSleep = false;
            mRno3 = 1;
        } else {
            endBusyWithMotion();
        }
        break;
    case 1:
    case 2:
    case 3:
    case 4: {
        const u32 route = 15 + action;
        const f32 lift = action == 1 ? 400.0f : 200.0f;
        flyRoute([this, route, lift] { setupRoute(route, getPos().y + lift, true); }, RouteBlend::Still,
                 false);
        break;
    }
    case 5:
    case 6: {
        const u32 route = 15 + action;
        flyRoute([this, route] { loadRouteAbsolute(route); }, RouteBlend::Still, false);
        break;
    }
    case 7:
        mMomentFlag |= MomentObjAdjSpecial;
        if (mRno3 == 0) {
            mStatus |= kStatusBusy;
            setPreset(PresetG);
            motion(0, 6, 15.0f, 0.0f, kAttrAction);
            mUCharFlag0 &= ~Flag0Falling;
            mFlap.mIsFlapHold = 1;
            mObjAdj.mSleep = true;
            mJump.mRno = cJump::PhaseGround;
            mRno3 = 1;
        } else if (isMotionEnded()) {
            mRno3 = 0;
        }
        break;
    case 8:
        if (mRno3 == 0) {
            mStatus |= kStatusBusy;
            mFlap.mIsFlapHold = 1;
            motion(0, 7, 15.0f, 0.0f, kAttrAction);
            mJump.mRno = cJump::PhaseOff;
            effectOnSelf(0x060000D3, 32);
            mSynchroFlag |= 0x20;
            mRno3 = 1;
        } else if (mRno3 == 1) {
            if (isMotionEnded()) {
                motion(0, 0, 15.0f, 0.0f, 0);
                mFlap.mIsFlapHold = 0;
                setupRouteHere(22, true);
                mObjAdj.mSleep = false;
                setPreset(PresetA);
                mRno3 = 2;
            }
        } else {
            routeStep();
            if (mMoveRout.mVertexData.SplineMoveEnd)
                mStatus &= ~kStatusBusy;
        }
        break;
    default:
        break;
    }
}

void uGh18::damageFlinch(u16 number) {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        setPreset(PresetA);
        motion(0, number, 10.0f, 0.0f, kAttrAction);
        mRno3 = 1;
    }
    resetShrinkPoint();
    endBusyWithMotion();
}

// The blended hit (mode 3 actions 2, 3): front or back by the hit's direction, with the side layer
// weighted by how far off the axis it came; a hit without a direction has its own.
void uGh18::damageBlend() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        setPreset(PresetA);
        const cHit::DmgInfo* info = mHit.mpDmgInfo;
        if (info && info->Flag) {
            const f32 a = f32(getAngleFromDir(info->DmgVec) & 0xFFF);
            const bool isFront = ((s32(a) - 1024) & 0x800) != 0;
            f32 weight = 0.0f;
            if (isFront)
                weight = a <= 2048.0f ? a / 1024.0f : (4096.0f - a) / 1024.0f;
            else
                weight = a <= 2048.0f ? (2048.0f - a) / 1024.0f : (a - 2048.0f) / 1024.0f;
            motion(0, isFront ? 101 : 102, 10.0f, 0.0f, kAttrAction);
            motion(1, a < 2048.0f ? 103 : 104, 10.0f, 0.0f, kAttrAction);
            getMotion(1).mBlend = weight;
        } else {
            motion(0, 100, 10.0f, 0.0f, kAttrAction);
        }
        mRno3 = 1;
    } else {
        endBusyWithMotion();
    }
}

// The shock (mode 3 actions 8 and 134): with a broken wing it falls instead (8 to action 130, 134 to
// 129); the shock's effects run on each whole wing. 134 holds motion 6 in place; 8 flinches and waits out
// the shock.
void uGh18::damageStand() {
    const u8 action = mRno2;
    if (isBroken()) {
        requestAction(3, action == 8 ? 130 : 129);
    } else {
        if (!isPartsBreak(1))
            mSynchroFlag |= 0x40;
        if (!isPartsBreak(0))
            mSynchroFlag |= 0x80;
    }
    mSynchroFlag |= 2;
    if (action == 134) {
        if (mRno3 == 0) {
            mStatus |= kStatusBusy;
            motion(0, 6, 10.0f, 0.0f, kAttrAction);
            mRno3 = 1;
        }
        mSpd = ZeVector3();
        return;
    }
    switch (mRno3) {
    case 0:
        mStatus |= kStatusBusy;
        setPreset(PresetH);
        motion(0, 100, 10.0f, 0.0f, kAttrAction);
        mSpd = ZeVector3();
        mRno3 = 1;
        break;
    case 1:
        if (isMotionEnded()) {
            motion(0, 0, 10.0f, 0.0f, 0);
            mRno3 = 2;
        }
        break;
    default:
        endBusyWithElectric();
        break;
    }
}

// Lying where it fell (129, 131): on the ground by motion `number`, wings held for 129.
void uGh18::damageFallen(u16 number, bool preset, bool hold) {
    mMomentFlag |= MomentObjAdjSpecial;
    if (mRno3 != 0)
        return;
    mStatus |= kStatusBusy;
    motion(0, number, 10.0f, 0.0f, kAttrAction);
    if (preset)
        setPreset(PresetF);
    mUCharFlag0 &= ~Flag0Falling;
    if (hold)
        mFlap.mIsFlapHold = 1;
    mJump.mRno = cJump::PhaseGround;
    mEffectVariant = 1;
    mRno3 = 1;
}

// The fall (130): wings held, it falls to the floor and lands with its dust.
void uGh18::damageFall() {
    mMomentFlag |= MomentObjAdjSpecial;
    mFlap.mIsFlapHold = 1;
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        motion(0, 107, 10.0f, 0.0f, kAttrAction);
        setPreset(PresetB);
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
        mRno3 = 1;
    } else if (mRno3 == 1 && (mScrAdj.mHitFlag & cScrAdj::HitFloor)) {
        motion(0, 108, 10.0f, 0.0f, kAttrAction);
        groundEffect(0x040000AB, mGroundPos, nullptr, mScrAdj.mFloorMaterial);
        setPreset(PresetF);
        mJump.mRno = cJump::PhaseGround;
        mEffectVariant = 1;
        mRno3 = 2;
    }
}

// Mode 3: flinches (0, 132, 133), the blended hit (2, 3), the shocks (8, 134), lying on the ground (129,
// 131) and the fall (130).
void uGh18::modeHandler3() {
    switch (mRno2) {
    case 0:
        damageFlinch(96);
        break;
    case 132:
        damageFlinch(98);
        break;
    case 133:
        damageFlinch(99);
        break;
    case 2:
    case 3:
        damageBlend();
        break;
    case 8:
    case 134:
        damageStand();
        break;
    case 129:
        damageFallen(113, true, true);
        break;
    case 131:
        damageFallen(114, false, false);
        break;
    case 130:
        damageFall();
        break;
    default:
        uGharl::modeHandler3();
        break;
    }
}

// The death fall (mode 4 action 0), wings still: the fall, the landing's dust, one of two death motions
// at random (one with more dust), and the death state once it has ended and 30 frames have passed.
void uGh18::actDieFall() {
    mFlap.mIsFlapHold = 1;
    switch (mRno3) {
    case 0:
        motion(0, 109, 10.0f, 0.0f, kAttrAction);
        setPreset(PresetB);
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
        mRno3 = 1;
        break;
    case 1:
        if (mScrAdj.mHitFlag & cScrAdj::HitFloor) {
            motion(0, 110, 10.0f, 13.0f, kAttrAction);
            groundEffect(0x040000AC, mGroundPos, nullptr, mScrAdj.mFloorMaterial);
            setPreset(PresetF);
            mJump.mRno = cJump::PhaseGround;
            mRno3 = 2;
        }
        break;
    case 2:
        mMomentFlag |= MomentObjAdjSpecial;
        if (isMotionEnded()) {
            sVelderMain* main = sVelderMain::getInstance();
            if (main && (main->rand() & 1)) {
                motion(0, 112, 10.0f, 0.0f, kAttrAction);
                groundEffect(0x04000159, mGroundPos, nullptr, mScrAdj.mFloorMaterial);
            } else {
                motion(0, 111, 10.0f, 0.0f, kAttrAction);
            }
            mFTimer0 = 0.0f;
            mRno3 = 3;
        }
        break;
    default:
        mFTimer0 += frameStep();
        if (isMotionEnded() && mFTimer0 >= kDeathWait) {
            mEffectVariant = 0;
            setDieState();
        }
        break;
    }
}

// The crash death (mode 4 action 128): on the ground with its dust, then the death state and the wings
// stopped.
void uGh18::actDieCrash() {
    if (mRno3 == 0) {
        motion(0, 115, 10.0f, 0.0f, kAttrAction);
        const ZeVector3 along = getWorldMatrix(-1)->row(1);
        groundEffect(0x0400015A, mGroundPos, &along, mScrAdj.mFloorMaterial);
        setPreset(PresetF);
        mUCharFlag0 &= ~Flag0Falling;
        mJump.mRno = cJump::PhaseGround;
        mFlap.mIsFlapHold = 1;
        mRno3 = 1;
    } else if (isMotionEnded()) {
        mEffectVariant = 0;
        setDieState();
        mFlap.mIsFlapStop = 1;
    }
}

// The vanishing fall (mode 4 action 129): wings stopped, it dissolves while it falls and vanishes (15) once
// it touches anything.
void uGh18::dieVanishFall() {
    if (mRno3 == 0) {
        setPreset(PresetB);
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
    }
    mFlap.mIsFlapStop = mFlap.mIsFlapHold = 1;
    actDie(5.0f, 1300.0f, 450.0f, 2.0f);
    if (mScrAdj.mHitFlag & cScrAdj::HitAnySurface)
        requestAction(ModeDie, 15);
}

void uGh18::modeHandler4() {
    switch (mRno2) {
    case 0:
        actDieFall();
        break;
    case 128:
        actDieCrash();
        break;
    case 129:
        dieVanishFall();
        break;
    case 130:
        mMomentFlag |= kMomentHold;
        [[fallthrough]];
    case 14:
        mFlap.mIsFlapStop = 1;
        actDie(30.0f, 1300.0f, 450.0f, 2.0f);
        break;
    case 15:
        actVanish();
        break;
    default:
        uGharl::modeHandler4();
        break;
    }
}

void uGh18::onAction7A() {
    mSynchroFlag |= 8;
    if (mRno3 == 0) {
        motion(0, 113, 20.0f, 0.0f, kAttrAction);
        if (sVelderEffect* fx = effects()) {
            fx->requestEffectKind4(0x04000139, 0, &mLavaPos, nullptr, this, 0, 0, 0, 0);
            fx->requestEffect(315, nullptr, nullptr, this, 0, 8, 0, 0);
            fx->requestEffect(316, nullptr, nullptr, this, 0, 8, 0, 0);
        }
        if (sVelderSound* sound = sounds())
            sound->playSeByNameAt("MT\\MT_MAGMA\\MT_MAGMA", 25, this, mLavaPos, this, 0);
        mRno3 = 1;
    } else if (isDeadState()) {
        mStatus &= ~kStatusBusy;
        mUCharFlag0 &= ~Flag0Lava;
    }
}

void uGh18::onAction7B() {
    if (mRno3 == 0) {
        const f32 s = getScale().x;
        const ZeVector3 at = getPos() + ZeVector3(0.0f, 210.0f, 0.0f);
        const ZeVector3 size(s, s, s);
        const ZeVector3 scale = length(size) > 0.0f ? normalize(size) : size;
        if (sVelderEffect* fx = effects())
            fx->requestEffect(317, &at, &scale, nullptr, 0, 0, 0, 0);
        setPreset(PresetF);
        mStatus |= kStatusBusy;
        mFlap.mIsFlapHold = 1;
        mRno3 = 1;
    }
    setDieState();
    mFlap.mIsFlapStop = 1;
}

void uGh18::onDieStart() {
    const bool isFrozen = (mStatus & kStatusFrozen) != 0;
    if (sVelderEffect* fx = effects()) {
        if (isFrozen)
            fx->requestEffectKind9(0x09000010 + mEffectVariant, this, 0, 0);
        else
            fx->requestEffectKind7(0x0700001E + mEffectVariant, this, 0, 0);
    }
    playFixedCommonSe(isFrozen ? 33 : 26, getPos());
}

void uGh18::onDieBody(const ZeVector3* position) {
    const bool isFrozen = (mStatus & kStatusFrozen) != 0;
    const DieBodyEffects& ids = kDieBody[position ? 1 : 0][isFrozen ? 1 : 0][mEffectVariant ? 1 : 0];
    if (sVelderEffect* fx = effects()) {
        const auto request = [&](u32 id) {
            if (isFrozen)
                fx->requestEffectKind10(id, this, position, 0);
            else
                fx->requestEffectKind8(id, this, position, 0);
        };
        request(ids.mWhole);
        if (!isPartsBreak(0))
            request(ids.mWingL);
        if (!isPartsBreak(1))
            request(ids.mWingR);
    }
    playFixedCommonSe(isFrozen ? 34 : 27, getPos());
}

void uGh18::onShock() {
    mSynchroFlag |= 0xC2;
    sVelderEffect* fx = effects();
    if (!fx)
        return;
    const ZeVector3 offset(0.0f, -221.0f, 90.0f);
    const u32 ids[] = {181, 182, 183};
    const u32 bits[] = {2, 128, 64};
    for (u32 i = 0; i < 3; ++i)
        fx->requestEffect(ids[i], nullptr, nullptr, this, 0, bits[i], 0, 0);
    for (u32 i = 0; i < 3; ++i)
        fx->requestEffect(ids[i] + 3, &offset, nullptr, this, 0, bits[i], 0, 0);
}

// The sparks and sounds of a hit: the body (1, 2) and the wings (3, 4) at the joint they hit; the core (5)
// with its hit effect only when the hit has a direction; other nodes the plain sounds.
void uGh18::onHit(cHitTree::Node* node) {
    const s32 index = node ? mHit.indexOf(node) : -1;
    if (index < 0)
        return;
    const cHitParam* record = node->getDmgParam();
    const ZeVector3 contact = record ? record->mPos : getPos();
    switch (index) {
    case 1:
    case 2: {
        spawnHitEffect(index, 0);
        const s32 joint = index == 1 ? 12 : 10;
        playCommonSeAt(4, this, joint, -1.0f);
        playCommonSeAt(7, this, joint, -1.0f);
        break;
    }
    case 3:
    case 4: {
        s8 joint = -1;
        ZeVector3 local;
        cHit::toJointLocal(node, contact, joint, local);
        if (joint < 0)
            break;
        if (sVelderEffect* fx = effects())
            fx->requestEffect(179, &local, nullptr, this, u32(joint), 0, 0, 0);
        playCommonSeAt(0, this, joint, -1.0f);
        playCommonSeAt(5, this, joint, -1.0f);
        break;
    }
    case 5:
        if (record && length(record->mVec) > 0.0f) {
            spawnHitEffect(5, 2);
            playCommonSeAt(4, this, 2, -1.0f);
            playCommonSeAt(2, this, 2, -1.0f);
        } else {
            playCommonSe(0, contact);
            playCommonSe(0, contact);
        }
        break;
    default:
        playCommonSe(0, contact);
        playCommonSe(1, contact);
        break;
    }
}

// The wings (nodes 3, 4) take damage into their part's life until it breaks, and nothing after; a core
// hit once a wing is broken is marked as tripled.
bool uGh18::damagePartHook(u32 node, s32 damage, u32 /*flags*/, u32 /*flags2*/) {
    switch (node) {
    case 1:
    case 2:
    case 5:
        if (node == 5 && isBroken())
            mMomentFlag |= kMomentTriple;
        return true;
    case 3:
    case 4: {
        const u32 part = node - 3;
        if (isPartsBreak(part))
            return false;
        return !damagePart(part, -damage);
    }
    default:
        return true;
    }
}

s32 uGh18::getBodyDamage(u32 node, s32 damage) const {
    const bool isTripled = (node == 1 || node == 2 || node == 5) && isBroken();
    return isTripled ? damage * 3 : damage;
}

void uGh18::breakParts() {
    for (u32 part = 0; part < 2; ++part) {
        if (!takePartsBreakRequest(part))
            continue;
        setPartsDisp(10 + part, false);
        if (sVelderEffect* fx = effects())
            fx->requestEffect(180, nullptr, nullptr, this, 9, 0, 0, 0);
        if (sVelderSound* sound = sounds()) {
            const s32 joint = part == 0 ? 44 : 48;
            sound->playSeJoint(ownSe(), 29, this, this, joint, this, 0);
            sound->setSeParam14(ownSe(), 29, this, 1.0f, 0);
        }
        if (cHitTree::Node* hit = mHit.getNode(3 + part))
            hit->mEntry = false;
    }
}
