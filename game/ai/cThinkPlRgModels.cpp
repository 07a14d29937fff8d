/*
 * Fits the player's mech control to single mech models by replacing steps of a shared driving
 * routine. A pass reads the pad, checks motion, mode and busy state to see whether the mech may
 * act or move, then requests an action or sets a movement. Two models bring their own routine,
 * while the others supply hooks. Weapon hooks only file a request, which the mech carries out
 * itself. Hits take another path: they are classed into a level, and the level becomes a reaction
 * number, with 0xFFFF meaning none.
 */
#include "cPlayer.h"
#include "cThinkPlRg.h"
#include "sInfoManager.h"
#include "uCtrlCamera.h"
#include "uRg03.h"
#include "uRg06.h"
#include "uRg41.h"
#include "uRgE0.h"
#include "uRigant.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr u32 kStatusHeld = 1u << 15;
constexpr u32 kDrillNoFire = 1u << 12;
constexpr u32 kPierceBits = 0x04 | 0x40;

u32 mechMotion(const uCharacter* mech) { return mech->getMotion(0).getMotionNo(); }

// Yaw 0 gives +Z and a quarter turn gives +X. The result is flat and of length one, so multiplying
// it by a number gives exactly that ground speed.
ZeVector3 mechFacing(const uCharacter* mech) {
    const f32 yaw = mech->getAngle().y;
    return ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw));
}

/// The facing within 16 of the direction to the target, or the mech not free to turn.
bool facesTarget(const uCharacter* mech) {
    // A mech that cannot turn counts as facing the target; otherwise callers that wait for the
    // turn would keep it in its idle move.
    if ((mech->mStatus & kStatusHeld) || !(mech->mStatus & uRigant::kStatusPiloted))
        return true;
    return mech->getAngleTo(mech->mTargetPos) <= 16;
}

bool isWalkerMotion(u32 motion) { return motion == 0 || motion == 1 || motion == 8; }
// Passes 36, 37, 39, 40, 42, 43, 45 and 46.
bool isArmMoveMotion(u32 motion) {
    return motion >= 36 && motion <= 46 && motion != 38 && motion != 41 && motion != 44;
}

}  // namespace

// The drill mechs: first and second form.

// The drill mech fires its built-in weapons by their own timers: no reload and no zoom.
u32 cThinkPlRg03::shootWeapon(uCharacter* c, u32 slot, bool force) {
    auto* drill = zeCast<uRg03>(c);
    // The motion must have its cancel window open. `force` skips that test but not the no-fire
    // status.
    if (!drill || (drill->mStatus & kDrillNoFire) || (!(drill->getMotSeq(0) & kCancelLv4) && !force))
        return kFireNone;
    bool fires = false;
    switch (slot) {
    case 0:
        // The laser repeats while the button is held, paced by its interval. The other slots need
        // a fresh press per shot.
        fires = isOn(0x100) && drill->mMode == uRg03::kModeStanding &&
                drill->isShootIntervalReady(uRg03::WeaponLaser);
        break;
    case 1:
        // Unlike the other slots, the shell depends on remaining ammunition and not on the drill's
        // form.
        fires = isTrg(0x200) && drill->mBulletNum > 0 && drill->isShootIntervalReady(uRg03::WeaponShell);
        break;
    case 4:
        fires = isTrg(0x2) && drill->mMode == uRg03::kModeCaterpillar &&
                drill->isShootIntervalReady(uRg03::WeaponMissile);
        break;
    case 5:
        fires = isTrg(0x4) && drill->mMode == uRg03::kModeStanding &&
                drill->isShootIntervalReady(uRg03::WeaponGrenade);
        break;
    default:
        break;
    }
    if (!fires)
        return kFireNone;
    drill->requestShot(slot);
    drill->mShotHold = 0;
    return kFireShot;
}

u32 cThinkPlRg03::fireMechWeapons(uCharacter* c, bool isForced, bool isLocked) {
    return fireSlots(c, {0, 1, 6}, isForced, isLocked);
}

// The caterpillar drill (mode 0) turns the stick into a drive speed along its facing; the rate depends on the
// push's direction, and with `flag` a forward push drives backward.
void cThinkPlRg03::steerByStick(uCharacter* c, u32 flag) {
    if (!cPlayer::getLocal())
        return;
    // Set before the form is checked, so the standing form gets the direction too; only mode 0
    // goes on to a drive speed.
    c->mMoveVec = stickDir();
    auto* drill = zeCast<uRg03>(c);
    if (!drill || drill->mMode)
        return;
    const bool ahead = c->mMoveVec.z > 0.0f;
    // These are divisors, so a smaller one is faster. At magnitude 24000 without `flag`, a
    // positive z gives 24000 / 1300, about 18.5, and any other z gives 24. With `flag` the results
    // are -20, against the facing, and 30.
    const f32 d = flag ? (ahead ? -1200.0f : 800.0f) : (ahead ? 1300.0f : 1000.0f);
    drill->mCalcSpeed = mechFacing(c) * (f32(stickMagnitude()) / d);
}

void cThinkPlRg03::setIdleMoveVec(uCharacter* c) {
    if (auto* drill = zeCast<uRg03>(c); drill && !drill->mMode)
        drill->mCalcSpeed = mechFacing(c) * 15.0f;
    c->mMoveVec = ZeVector3(0.0f, 0.0f, 1.0f);
}

bool cThinkPlRg03::allowActions(uCharacter* c) { return !inAction(c, 0, 97) && !inAction(c, 0, 98); }

// Action 10 holds movement only while it is still busy; once the busy state clears, the drill can
// move even if the action number has not changed.
bool cThinkPlRg03::blockMove(uCharacter* c) {
    const auto* drill = zeCast<uRg03>(c);
    return drill && drill->mMode == 0 && busy(c) && inAction(c, 0, 10);
}

// The wheeled mechs: vehicle form and walking form.

void cThinkPlRg06::operateMech(uCharacter* c) {
    auto* car = zeCast<uRg06>(c);
    // Mode 1 uses the shared routine; everything below is for the driving form.
    if (!car || car->mMode == 1) {
        cThinkPlRg::operateMech(c);
        return;
    }
    const bool locked = isLocked(car);
    // This is the sequence's flag word, tested against kCancelLv2 below, not a motion number as in
    // mechMotion.
    const u32 motion = car->getMotion(0).mSequence[0];
    uCtrlCamera* camera = getLocalCamera();
    // The limit is centred on the body's present orientation and set only while none is active, so
    // later passes do not set it again.
    if (isSpec(0x20000000) && camera && !camera->getRotLimit()) {
        const ZeQuaternion body = car->getQuat();
        camera->setRotLimit(true, &body, 180);
    }
    // Mode 1 is also what the action 97 branch below sets, so it gives way to 7 if the next pass
    // still comes through here.
    if (camera && (camera->mMode == 1 || camera->mMode == 4))
        camera->mMode = 7;
    if (runCommonSteps(car))
        return;
    if (!car->isWeaponHold()) {
        const u32 jump = car->mJump.mRno;
        // In these jump phases the shot is forced and the lock is ignored, under a permission bit
        // of its own. Otherwise it is unforced and the lock is passed on.
        if (jump == 2 || jump == 3) {
            if (isSpec(0x80))
                fireMechWeapons(car, true, false);
        } else if (isSpec(0x40)) {
            fireMechWeapons(car, false, locked);
        }
    }
    if (allowActions(car) || (motion & kCancelLv2) || !locked) {
        const ZeVector3& v = car->mSpd;
        // The speed is compared squared, so 400 means 20: a velocity of (12, 0, 16) just passes. A
        // negative mMoveVec.z is what steerByStick leaves for a throttle of zero or more, so this
        // reads the direction of an earlier pass.
        if (isSpec(0x800) && isTrg(0x40) && !car->isDashBlocked() &&
            v.x * v.x + v.y * v.y + v.z * v.z >= 400.0f && !car->mIsBrake && car->mMoveVec.z < 0.0f) {
            car->setSpd(ZeVector3(0.0f, 0.0f, 0.0f));
            // Cleared along with the speed, because the driving step below chooses its action from
            // this value.
            car->mHoverAcc = 0.0f;
            requestAct(car, 0, 3);
            return;
        }
        // Only two of the wheeled ids have this action; 0x16 and 0x66 do not start it here.
        if (isSpec(0x20000) && isTrg(0x10) && car->mJump.mRno == 1 &&
            (car->mId == 0x06 || car->mId == 0x56)) {
            requestAct(car, 0, 97);
            changeMechView(car, sViewTableC, true);
            if (camera)
                camera->mMode = 1;
            return;
        }
    }
    if (!isMoveHeld(car, locked, motion)) {
        const cPlayer* local = cPlayer::getLocal();
        const s32 x = local ? local->mPad.mStick[0][0] : 0;
        // Dead zone without rescaling: 16383 steers by 0, while 16384 is passed on in full.
        car->setSteerInput(std::abs(x) > 0x3FFF ? x : 0);
        car->setThrottleInput(isOn(0x2), isOn(0x4));
        const f32 accel = std::fabs(car->mHoverAcc);
        // There are three bands. Above 0.4 the mech drives, at 0.15 or less it stands or idles,
        // and in between the current action is left alone. At 0.3 a slowing mech therefore keeps
        // its drive action, while a standing one does not start it.
        if (accel > 0.4f) {
            steerByStick(car, 0);
            const u8 action = isSpec(0x8000) ? 2 : 1;
            // Requested only if it is not already running, so that holding the throttle does not
            // restart it.
            if (!(car->mActNo == actNo(0, action) && busy(car)))
                requestAct(car, 0, action);
            return;
        }
        if (accel > 0.15f)
            return;
        // Until it faces the target the mech creeps forward instead of standing.
        if (!canStandStill(car)) {
            setIdleMoveVec(car);
            startIdleMove(car);
        } else if (!(car->mActNo == actNo(0, 0) && busy(car))) {
            requestActForce(car, 0, 0);
        }
        return;
    }
    standOrIdle(car);
}

// The wheeled mech in its driving form moves by its hover throttle (less while braking), not the stick.
void cThinkPlRg06::steerByStick(uCharacter* c, u32 flag) {
    auto* car = zeCast<uRg06>(c);
    if (!car || car->mMode == 1) {
        cThinkPlRg::steerByStick(c, flag);
        return;
    }
    const f32 b = (car->mIsBrake ? 20.0f : 35.0f) * car->mHoverAcc;
    // The throttle's sign goes into mMoveVec alone, and the speed below takes its size. A throttle
    // of -0.6 gives z = 1 and speed 21, or 12 while braking.
    c->mMoveVec = ZeVector3(0.0f, 0.0f, b >= 0.0f ? -1.0f : 1.0f);
    car->mCalcSpeed = mechFacing(c) * std::fabs(b);
}

bool cThinkPlRg06::canStandStill(uCharacter* c) {
    const auto* car = zeCast<uRg06>(c);
    return !car || car->mMode == 1 || facesTarget(c);
}

void cThinkPlRg06::setIdleMoveVec(uCharacter* c) {
    if (auto* car = zeCast<uRg06>(c); car && !car->mMode)
        car->mCalcSpeed = mechFacing(c) * 7.0f;
    c->mMoveVec = ZeVector3(0.0f, 0.0f, 1.0f);
}

bool cThinkPlRg06::blockMove(uCharacter* c) {
    const auto* car = zeCast<uRg06>(c);
    return car && car->mMode == 0 && busy(c) && inAction(c, 0, 10);
}

// The blade mech and the jet walker: their actions and moves belong to motions.

bool cThinkPlRg07::allowActions(uCharacter* c) {
    const u32 motion = mechMotion(c);
    return motion == 37 || motion == 40 || motion == 43 || motion == 46;
}

bool cThinkPlRg07::allowMove(uCharacter* c) { return isArmMoveMotion(mechMotion(c)); }

bool cThinkPlRg41::allowActions(uCharacter* c) {
    const u32 motion = mechMotion(c);
    // Both lie outside the range allowMove accepts, so this mech is never free to act and to move
    // in the same motion.
    return motion == 65 || motion == 70;
}

bool cThinkPlRg41::allowMove(uCharacter* c) { return isArmMoveMotion(mechMotion(c)); }

// The large mech fires its launchers of slots 2 and 4 while their weapons are ready; the mech takes the
// shot bits in its own step.
u32 cThinkPlRg41::shootWeapon(uCharacter* c, u32 slot, bool force) {
    auto* mech = zeCast<uRg41>(c);
    if (!mech || (!(mech->getMotSeq(0) & kCancelLv4) && !force))
        return kFireNone;
    // Slot 2 repeats while held, slot 4 needs a fresh press, and other slots never fire.
    const bool pressed = slot == 2 ? isOn(0x100) : slot == 4 && isTrg(0x200);
    if (!pressed || !mech->isWeaponReady(s32(slot)))
        return kFireNone;
    mech->requestShot(slot);
    mech->mShotHold = 0;
    return kFireShot;
}

u32 cThinkPlRg41::fireMechWeapons(uCharacter* c, bool isForced, bool isLocked) {
    return fireSlots(c, {2, 4}, isForced, isLocked);
}

// The tracked mech: it turns toward the target before it stands.

bool cThinkPlRg33::canStandStill(uCharacter* c) { return facesTarget(c); }

// In the caterpillar form the drill eases toward a slow crawl ahead.
void cThinkPlRg33::setIdleMoveVec(uCharacter* c) {
    const auto* drill = zeCast<uRg03>(c);
    // A mech that is not a uRg03 eases as well; only a drill in a non-zero mode keeps its speed.
    if (!drill || !drill->mMode) {
        const ZeVector3 goal = mechFacing(c) * 5.0f;
        // Half the gap closes per call, whatever the frame time: from rest toward 5 the speed goes
        // 2.5, 3.75, 4.375.
        c->mSpd.x += (goal.x - c->mSpd.x) * 0.5f;
        c->mSpd.y *= 0.5f;
        c->mSpd.z += (goal.z - c->mSpd.z) * 0.5f;
    }
    c->mMoveVec = ZeVector3(0.0f, 0.0f, 1.0f);
}

// The light walker: its own routine, hit levels and choices.

void cThinkPlRg20::operateMech(uCharacter* c) {
    auto* mech = zeCast<uRigant>(c);
    if (!mech)
        return;
    // Tested before the pilot check, so an empty mech reacts to a deep fall too.
    if (mech->checkDeepFall(500.0f)) {
        requestAct(mech, 0, 10);
        return;
    }
    if (!(mech->mStatus & uRigant::kStatusPiloted)) {
        if (!busy(mech))
            requestAct(mech, 0, 0);
        return;
    }
    if (checkDismount(mech))
        return;
    const s32 magnitude = stickMagnitude();
    // The order sets the priority, and one action at most starts per pass: with 0x200 and 0x100
    // pressed together, 0x200 wins.
    if (allowActions(mech)) {
        if (tryDash(mech, magnitude))
            return;
        if (isSpec(0x2000000) && isTrg(0x200)) {
            requestAct(mech, 1, 0);
            return;
        }
        if (isSpec(0x2000000) && isTrg(0x100)) {
            requestAct(mech, 1, 1);
            return;
        }
        if (isSpec(0x200000) && isTrg(0x10)) {
            requestAct(mech, 1, 2);
            return;
        }
        if (isSpec(0x40) && isTrg(0x4)) {
            startAction31(mech);
            mSubWork = 1;
            return;
        }
    }
    // isSpec looks for any overlap, so either 0x4000 or 0x8000 is enough.
    if (allowMove(mech) && isSpec(0xC000) && moveByStick(mech, magnitude))
        return;
    standOrIdle(mech);
}

bool cThinkPlRg20::allowActions(uCharacter* c) { return isWalkerMotion(mechMotion(c)); }

bool cThinkPlRg20::allowMove(uCharacter* c) { return isWalkerMotion(mechMotion(c)); }

bool cThinkPlRg20::checkDismount(uCharacter* c) {
    auto* mech = zeCast<uRigant>(c);
    // startDismount comes last because it acts as well as answers; it must run only when all the
    // other conditions hold.
    return mech && isTrigger1Alt() && isSpec(0x4) && stageAllows() && !mech->isDismountBlocked() &&
           !(mech->mUCharFlag0 & kFlag0Leaving) && startDismount(mech);
}

// In jump phases 0 and 2 to 4 (or hovering) only a blow-out or shrink-out counts (3); otherwise a blow-out is
// 3, a shrink-out 2 and a plain hit 1 (8 electric) unless damage action 2 or 3 runs.
u16 cThinkPlRg20::classifyMechHit(uCharacter* c, const cHit::DmgInfo* r) {
    if (!c || !r || !r->Flag)
        return 0xFFFF;
    const u32 flag0 = c->mUCharFlag0;
    const u32 jump = c->mJump.mRno;
    if (jump == 0 || (jump >= 2 && jump <= 4) || c->isHovering())
        return flag0 & (uCharacter::Flag0BlownOut | uCharacter::Flag0ShrinkOut) ? 3 : 0xFFFF;
    if (flag0 & uCharacter::Flag0BlownOut)
        return 3;
    if (flag0 & uCharacter::Flag0ShrinkOut)
        return 2;
    if (!(flag0 & uCharacter::Flag0Damaged))
        return 0xFFFF;
    if (c->mRno1 == 3 && (c->mRno2 == 2 || c->mRno2 == 3))
        return 0xFFFF;
    return (u32(r->Attribute) & cHitAttr::LowElectric) ? 8 : 1;
}

u16 cThinkPlRg20::selectDamageAction(uCharacter* c, const cHit::DmgInfo* r) {
    if (!c || !r || !r->Flag)
        return 0xFFFF;
    const u16 level = classifyMechHit(c, r);
    // A shrink-out on the ground is level 2 and becomes action 1. A plain hit, level 1, has no
    // action here, yet it still goes through applyPartHit.
    const u16 answer = level == 2 ? 1 : (level == 3 || level == 8 || level == 12) ? level : 0xFFFF;
    return applyPartHit(c, r, answer);
}

u16 cThinkPlRg20::selectDownAction(uCharacter* c, const cHit::DmgInfo* r) {
    (void)c;
    (void)r;
    return 0;
}

u16 cThinkPlRg20::classifyDown(uCharacter* c, const cHit::DmgInfo* r) {
    // The qualified call goes straight to the base choice, bypassing the level mapping above.
    return cThink::selectDamageAction(c, r);
}

// The fixed cannon.

u16 cThinkPlRgE0::classifyMechHit(uCharacter* c, const cHit::DmgInfo* r) {
    // Rewritten for every hit passed in, so a hit with neither bit clears an earlier request.
    if (auto* cannon = zeCast<uRgE0>(c); cannon && r)
        cannon->mPilotTurnReq = (r->Attribute & kPierceBits) ? 1 : 0;
    const u16 level = cThinkPlRg::classifyMechHit(c, r);
    // Only a plain hit is raised to level 3, and not while mRno1 is already 3, so a running damage
    // reaction is not replaced by another plain hit.
    if (level != 1 || !c || c->mRno1 == 3)
        return level;
    // The seated pilot's damage reaction turns toward the hit's first three words.
    if (auto* cannon = zeCast<uRgE0>(c)) {
        cannon->mPilotOffsetX = r->DmgVec.x;
        cannon->mReserved = r->DmgVec.y;
        cannon->mPilotOffsetZ = r->DmgVec.z;
    }
    return 3;
}

u16 cThinkPlRgE0::selectDamageAction(uCharacter* c, const cHit::DmgInfo* r) {
    if (!c || !r || !r->Flag)
        return 0xFFFF;
    // Refreshed on each flagged hit before the reaction is chosen, so a hit elsewhere clears the
    // mark.
    if (auto* mech = zeCast<uRigant>(c))
        mech->mIsPartHit = mech->isPartHit(r->NodeNo) ? 1 : 0;
    return cThinkPlRg::selectDamageAction(c, r);
}
