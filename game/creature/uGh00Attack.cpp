// The two-clawed creature's attacks: the claw swings and slams with their ground contacts, and the attack
// nodes of the arms' windows.
#include "GameMath.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "cGameAreas.h"
#include "cTinyRandom.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uGh00.h"
#include "uShellModelB8.h"

#include <algorithm>
#include <cmath>

namespace {

// Bits 6, 7 and 10, raised together on each call of clawAttack() while a claw is being pulled out.
constexpr u32 kMomentStuck = 0x4C0;
// While this is set, updateSeqHit() keeps the attack nodes off.
constexpr u32 kGh00Flag0NoAttack = 1u << 2;
constexpr f32 kClawTurn = 125.0f * kPi / 180.0f;
constexpr u32 kEfcShake = 1u << 23;
// The shot request and the fire position have to name the same slot.
constexpr u32 kShotSlot = 7;
constexpr u32 kGlowA = 0x0200004D, kGlowD = 0x0200004E;

/// A shot routine of mode 1: its motion, glow, scatter, early end, whether it fans and its player shake.
struct ShotRoutine {
    u16 mMotion;
    f32 mFrom;
    u32 mGlow;  // 0: none
    f32 mSpread, mLift;
    bool mIsEarlyEnd;  // ends at frame 30
    bool mIsFan;
    bool mIsAimed;  // through the aim layers
    // With 0 there is no shake and the three values after it go unused. Only a player's creature
    // shakes at all.
    u16 mShakeFrames;
    f32 mShakeSize;
    u16 mPadStart, mPadEnd;
};

// Indexed by the type of an attack row that runs shotRow(), so the order here and the types in
// kAttackRows have to stay matched.
constexpr ShotRoutine kShots[6] = {
    {48, 0.0f, kGlowA, 100.0f, 100.0f, false, false, true, 18, 30.0f, 30000, 10000},   // shot A
    {48, 0.0f, kGlowA, 200.0f, 100.0f, true, false, true, 0, 0.0f, 0, 0},              // shot B
    {48, 10.0f, 0, 200.0f, 100.0f, true, false, true, 0, 0.0f, 0, 0},                  // shot C
    {48, 0.0f, kGlowA, 200.0f, 100.0f, true, true, true, 0, 0.0f, 0, 0},               // aimed fan B
    {48, 10.0f, 0, 200.0f, 100.0f, true, true, true, 0, 0.0f, 0, 0},                   // aimed fan C
    {63, 10.0f, kGlowD, 100.0f, 130.0f, false, true, false, 20, 40.0f, 35000, 20000},  // fan D
};

/// `v` turned by `angle` about the unit axis `axis`.
ZeVector3 turnAbout(const ZeVector3& v, const ZeVector3& axis, f32 angle) {
    // Rodrigues' rotation, which holds only for an axis of length 1. A vector at right angles to
    // the axis, turned by 90 degrees, comes out as cross(axis, v).
    const f32 c = std::cos(angle), s = std::sin(angle);
    return v * c + cross(axis, v) * s + axis * (dot(axis, v) * (1.0f - c));
}

/// `point` moved onto the plane through `origin` normal to the unit `normal`.
ZeVector3 onPlane(const ZeVector3& point, const ZeVector3& origin, const ZeVector3& normal) {
    // The dot product is the signed distance from the plane. With an upright normal, an origin at
    // height 100 and a point at 130, it is 30 and the point drops to 100.
    return point - normal * dot(point - origin, normal);
}

// Both values go to turnTowardTargetScaled(). Offsets count 4096 to the circle, so 3876 is 220 the
// other way and actions 0 and 1 mirror each other.
struct Turn {
    s16 mStep;
    s16 mOffset;
};

// The turn of each attack action after its routine (a step of 0 does not turn).
constexpr Turn kTurns[uGh00::kAttackActionNum] = {
    {16, 3876}, {16, 220}, {24, 0}, {24, 0}, {8, 0},  {8, 0},  {32, 180}, {64, 180},
    {40, 220},  {32, 0},   {0, 0},  {0, 0},  {12, 0}, {0, 0},  {8, 0},    {32, 0},
    {24, 0},    {12, 0},   {12, 0}, {12, 0}, {0, 0},  {12, 0}, {12, 0},   {12, 0},
    {0, 0},     {0, 0},    {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},    {0, 0}};

// The record is an index into mpBlast. If the allocation yields null the blast is left out and the
// attack goes on.
void spawnGh00Blast(uGh00& creature, const ZeVector3& from, const ZeVector3& to, u32 record, u8 kind) {
    auto* blast = new uShellEffectA3(from, to, &creature, &creature, &creature.mpBlast[record], kind, 0, 0,
                                     uShellEffectA3::kOwnRadius);
    if (!blast)
        return;
    gharl_model::addShell(blast, creature.mControlStatus);
}

}  // namespace

// Indexed by mRno2, in parallel with kTurns. The last column depends on the routine: the impact
// type for clawRow() and slamRow(), an index into kShots for shotRow(), unused by the others. Shot
// rows carry motion 0 because kShots supplies the motion.
const uGh00::AttackRow uGh00::kAttackRows[kAttackActionNum] = {
    {&uGh00::clawRow, 51, 20.0f, 0},              // 0
    {&uGh00::clawRow, 50, 20.0f, 0},              // 1
    {&uGh00::clawRow, 53, 20.0f, 1},              // 2
    {&uGh00::clawRow, 52, 20.0f, 1},              // 3
    {&uGh00::earlyFreeMotion, 49, 10.0f, 0},      // 4
    {&uGh00::synchroMotion, 49, 0.0f, 0},         // 5
    {&uGh00::impactMotion, 67, 10.0f, 0},         // 6
    {&uGh00::impactMotion, 68, 0.0f, 0},          // 7
    {&uGh00::turningImpactMotion, 50, 14.0f, 0},  // 8
    {&uGh00::shakingMotion, 69, 10.0f, 0},        // 9
    {&uGh00::aimedImpactMotion, 70, 10.0f, 0},    // 10
    {&uGh00::aimedImpactMotion, 71, 10.0f, 0},    // 11
    {&uGh00::shotRow, 0, 0.0f, 0},                // 12
    {&uGh00::standStill, 0, 0.0f, 0},             // 13
    {&uGh00::forwardThrust, 73, 20.0f, 0},        // 14
    {&uGh00::clawRow, 54, 0.0f, 0},               // 15
    {&uGh00::clawRow, 55, 0.0f, 1},               // 16
    {&uGh00::shotRow, 0, 0.0f, 1},                // 17
    {&uGh00::shotRow, 0, 0.0f, 2},                // 18
    {&uGh00::shotRow, 0, 0.0f, 5},                // 19
    {&uGh00::surfaceAttack, 0, 0.0f, 0},          // 20
    {&uGh00::shotRow, 0, 0.0f, 3},                // 21
    {&uGh00::shotRow, 0, 0.0f, 4},                // 22
    {&uGh00::shotRow, 0, 0.0f, 5},                // 23
    {&uGh00::plainMotion, 86, 10.0f, 0},          // 24
    {&uGh00::plainMotion, 85, 10.0f, 0},          // 25
    {&uGh00::slamRow, 88, 20.0f, 0},              // 26
    {&uGh00::slamRow, 87, 20.0f, 0},              // 27
    {&uGh00::slamRow, 90, 0.0f, 1},               // 28
    {&uGh00::slamRow, 89, 0.0f, 1},               // 29
    {&uGh00::slamRow, 53, 20.0f, 2},              // 30
    {&uGh00::slamRow, 52, 20.0f, 2},              // 31
};

// The row's routine runs first and the turn follows. A player's creature turns toward its target
// position unless it is aiming; any other turns only while the motion raises kSeqHoming and the
// action has a step in kTurns.
void uGh00::modeHandler1() {
    const u32 action = mRno2;
    if (action >= kAttackActionNum)
        return;
    const AttackRow& row = kAttackRows[action];
    (this->*row.mStep)(row);
    if (mControlStatus == ControlPlayer) {
        // These are exactly the actions whose rows run aimedImpactMotion() or shotRow(). Moving a
        // row in kAttackRows means changing these ranges too.
        const bool isAiming = (action >= 10 && action <= 12) || (action >= 17 && action <= 19) ||
                              (action >= 21 && action <= 23);
        if (!isAiming)
            turnTowardRaw(mTargetPos, mTurnSpeed, 0);
        return;
    }
    if (kTurns[action].mStep != 0 && (getMotSeq(0) & kSeqHoming)) {
        // During its action mark, action 7 aims 3646 round instead of 180, which is 450 units to
        // the other side.
        const s16 offset = action == 7 && (getMotSeq(0) & kSeqAction) ? s16(3646) : kTurns[action].mOffset;
        turnTowardTargetScaled(kTurns[action].mStep, offset);
    }
}

// These wrappers give the routines the one signature that the table's member pointers need.
void uGh00::clawRow(const AttackRow& row) { clawAttack(row.mMotion, row.mBlend, row.mType); }
void uGh00::slamRow(const AttackRow& row) { slamAttack(row.mMotion, row.mBlend, row.mType); }
void uGh00::shotRow(const AttackRow& row) { shotAttack(row.mType); }
void uGh00::surfaceAttack(const AttackRow&) { surface(true); }
// Action 13 also has a turn step of 0, so only a player's creature does anything in it, and that
// is to turn.
void uGh00::standStill(const AttackRow&) {}

// Frees the creature at frame 80 instead of at the end of the motion, so another action can take
// over during the tail.
void uGh00::earlyFreeMotion(const AttackRow& row) {
    if (mRno3 == 0) {
        playMotion(row.mMotion, row.mBlend);
        enterBusy(1);
    } else if (mRno3 == 1 && getMotion(0).mFrame >= 80.0f) {
        mStatus &= ~kStatusBusy;
        mRno3 = 2;
    }
}

// Starts motion 49 at frame 81 without a blend, just past the frame where earlyFreeMotion() lets
// go of the same motion. Bit 0 of mSynchroFlag is raised on entry and again on each call up to
// frame 140.
void uGh00::synchroMotion(const AttackRow& row) {
    if (mRno3 == 0) {
        playMotion(row.mMotion, row.mBlend, Motion::AttrNoLoop, 81.0f);
        mSynchroFlag |= 1u;
        enterBusy(1);
    } else {
        if (getMotion(0).mFrame <= 140.0f)
            mSynchroFlag |= 1u;
        endBusyWithMotion();
    }
}

// groundImpact() runs on each call and looks at the motion's marks itself, so no frame has to be
// tested here.
void uGh00::impactMotion(const AttackRow& row) {
    motionAttack(row.mMotion, row.mBlend);
    groundImpact(0);
}

// motionAttack() returns true only on the call that starts the motion, so the turn curve is begun
// once, before the steps that follow frame 83. The motion enters at frame 41, and armour cuts the
// turn from 160 to 90 degrees.
void uGh00::turningImpactMotion(const AttackRow& row) {
    if (motionAttack(row.mMotion, row.mBlend, 41.0f))
        startTurnCurve();
    if (getMotion(0).mFrame > 83.0f)
        turnBodyStep((isArmored() ? -90.0f : -160.0f) * kDegree);
    groundImpact(0);
}

void uGh00::shakingMotion(const AttackRow& row) {
    motionAttack(row.mMotion, row.mBlend);
    if (mControlStatus == ControlPlayer && (getMotSeqTri(1) & kEfcShake))
        requestShake(getPos(), 18, 30.0f, 30000, 10000);
}

void uGh00::aimedImpactMotion(const AttackRow& row) {
    motionAttack(row.mMotion, row.mBlend);
    // Actions 10 and 11 have a step of 0 in kTurns, so their homing is done here, and without
    // waiting for kSeqHoming.
    if (mRno3 <= 1)
        turnTowardTargetScaled(16, 0);
    groundImpact(0);
}

void uGh00::forwardThrust(const AttackRow& row) {
    if (mRno3 == 0) {
        playMotion(row.mMotion, row.mBlend);
        enterBusy(1);
    }
    // Set again on each call because the body may still be turning; the thrust then strikes along
    // the current forward axis.
    if (cHitTree::Node* node = mHit.getNode(37))
        node->setAtckVec(getWorldMatrix(-1)->row(2));
    endBusyWithMotion();
}

void uGh00::plainMotion(const AttackRow& row) {
    if (mRno3 == 0) {
        playMotion(row.mMotion, row.mBlend);
        enterBusy(1);
    } else {
        endBusyWithMotion();
    }
}

// Returns true only on the starting call, so callers can hang one-time work on it. Step 1 waits
// for the end of the motion and moves on to 2.
bool uGh00::motionAttack(u16 motion, f32 blend, f32 from) {
    if (mRno3 == 0) {
        playMotion(motion, blend, Motion::AttrNoLoop, from);
        enterBusy(1);
        return true;
    }
    if (mRno3 == 1)
        endWithMotion(2);
    return false;
}

// The starting call runs on into the aiming below, so the aim layers are in place from the first
// call. The shot itself waits for the action mark.
void uGh00::shotAttack(u32 routine) {
    // A routine number outside the table falls back to shot A.
    const ShotRoutine& shot = kShots[routine < 6 ? routine : 0];
    const bool isPlayer = mControlStatus == ControlPlayer;
    if (mRno3 == 0) {
        playMotion(shot.mMotion, 15.0f, Motion::AttrNoLoop, shot.mFrom);
        if (shot.mGlow) {
            if (sVelderEffect* fx = effects())
                fx->requestEffectKind2(shot.mGlow, nullptr, nullptr, this, 0, 0, 0, 0, kEffectLine, -1);
        }
        // Only a player's shot A flies without scatter; the others take the spread and lift of
        // their row.
        if (routine == 0 && isPlayer)
            mShotRand = ZeVector3();
        else
            setShotScatter(shot.mSpread, shot.mLift);
        mStatus |= kStatusBusy;
        if (isPlayer) {
            requestShot(kShotSlot);
            setShootFirePos(getMuzzlePos(), kShotSlot);
            setShootAimPoint(getShotTarget());
        }
        mRno3 = 1;
    } else if (mRno3 == 1 && (isMotionEnded() || (shot.mIsEarlyEnd && getMotion(0).mFrame >= 30.0f))) {
        mStatus &= ~kStatusBusy;
        mRno3 = 2;
    }
    const ZeVector3 muzzle = getMuzzlePos();
    ZeVector3 aim = getShotTarget();
    // Comes after the motion has been started, because aimWeapon() copies the frame, speed and
    // blend of layer 0. It also has to run on calls that do not fire, or the aiming pose would
    // stop following the target.
    if (shot.mIsAimed)
        aim = aimWeapon(muzzle, aim);
    if (!(getMotSeqTri(0) & kSeqAction))
        return;
    if (!shot.mIsAimed) {
        // A target beside or behind the muzzle gives way to the point straight ahead.
        const ZeMatrix& body = *getWorldMatrix(-1);
        const ZeVector3 side = normalize(body.row(0)), forward = normalize(body.row(2));
        // A target 50 behind the muzzle gives -50 and one exactly beside it gives 0; both are
        // replaced by a point 1000 ahead.
        if (dot(onPlane(aim, muzzle, side) - muzzle, forward) <= 0.0f)
            aim = muzzle + forward * 1000.0f;
    }
    if (shot.mIsFan)
        fireFan(muzzle, aim);
    else
        fireShot(muzzle, aim);
    if (isPlayer && shot.mShakeFrames)
        requestShake(getPos(), shot.mShakeFrames, shot.mShakeSize, shot.mPadStart, shot.mPadEnd);
}

// Measures pitch and yaw from a point above the creature to the target, blends three aim motions
// over layer 0 to match, and returns a point along the limited direction. A target outside the
// limits is therefore not hit: the shot goes along the edge of the range.
ZeVector3 uGh00::aimWeapon(const ZeVector3& /*muzzle*/, const ZeVector3& target) {
    // About 39 and 18 degrees. The factors 1.4579 and 3.2243 further down are their reciprocals,
    // so they must change together with the caps.
    constexpr f32 kPitchCap = 0.6859144f, kYawCap = 0.31014502f;
    const ZeMatrix& body = *getWorldMatrix(-1);
    const ZeVector3 x = normalize(body.row(0)), y = normalize(body.row(1)), z = normalize(body.row(2));
    // Uses the matrix row without normalising it, so the height of 180 grows with any scale in the
    // matrix.
    const ZeVector3 origin = body.row(3) + body.row(1) * 180.0f;
    const f32 pitch = std::min(angleBetween(z, onPlane(target, origin, x) - origin), kPitchCap);
    const f32 rawYaw = angleBetween(z, onPlane(target, origin, y) - origin);
    const bool isYawCapped = rawYaw > kYawCap;
    const f32 yaw = std::min(rawYaw, kYawCap);
    const bool isSide = dot(target - origin, x) > 0.0f, isAbove = dot(target - origin, y) > 0.0f;
    // Both run from 0 to 1. A target below gives 0 for the pitch share, so it adds nothing to the
    // upward and diagonal poses.
    const f32 k = isAbove ? pitch * 1.4579079f : 0.0f, v = yaw * 3.2242982f;
    const f32 w3 = k * v;
    // Each layer is blended over the result of those below, so the weights are divided by what the
    // higher layers leave. With k and v at 0.5, w3 is 0.25, d1 0.5 and d2 0.75, the weights are
    // 0.5, 0.333 and 0.25, and each pose including the base ends up with a quarter. d1 reaches 0
    // at full yaw and d2 when both are full, hence the tests against 0.
    const f32 d1 = 1.0f - (w3 + (1.0f - k) * v), d2 = 1.0f - w3;
    const f32 weights[3] = {d1 != 0.0f ? (1.0f - v) * k / d1 : 0.0f, d2 != 0.0f ? (1.0f - k) * v / d2 : 0.0f,
                            w3};
    // In order: up, sideways, and the diagonal between them.
    const u16 motions[3] = {79, u16(isSide ? 78 : 77), u16(isSide ? 81 : 80)};
    const Motion& base = getMotion(0);
    for (u32 i = 0; i < 3; ++i) {
        const u32 layer = i + 1;
        // Set only when the motion differs, so a running layer is not restarted on each call. The
        // frame and speed are then copied from the base to keep all four poses in step.
        if (getMotion(layer).mMotionNo != motions[i])
            setMotion(layer, motions[i], base.mInterCount, base.mFrame, base.mSpeed, Motion::AttrNoLoop);
        Motion& aim = getMotion(layer);
        aim.mFrame = base.mFrame;
        aim.mSpeed = base.mSpeed;
        aim.mBlend = weights[i];
    }
    const f32 yawTurn = isSide ? yaw : -yaw;
    // Below the creature the pitch turns the other way, and it is dropped altogether when the yaw
    // has hit its cap.
    const f32 pitchTurn = isAbove ? -pitch : (isYawCapped ? 0.0f : pitch);
    const ZeQuaternion turned = aboutAxis(x, pitchTurn) * aboutAxis(y, yawTurn) * mQuat;
    const ZeVector3 direction = quatToMatrix(turned).row(2);
    // The point lies at least 2000 away, so a very close target still gives a steady line of fire.
    return origin + direction * std::max(length(target - origin), 2000.0f);
}

// The shell type is 0 for a creature not under a player's control, otherwise 2, or 3 with armour.
void uGh00::fireShot(const ZeVector3& muzzle, const ZeVector3& target) {
    const u8 type = mControlStatus == ControlPlayer ? (isArmored() ? 3 : 2) : 0;
    auto* shell = new uShellModelB8(muzzle, target, this, this, type);
    if (!shell)
        return;
    shell->setControlStatus(mControlStatus);
    // Once added, the shell belongs to the unit list. If there is no list or it refuses the shell,
    // it is still owned here and has to be deleted.
    if (sUnit* units = sUnit::spInstance; !units || !units->addUnit(kShellLine, shell))
        delete shell;
}

// Fires seven shells on one call, each tilted off the line to the target and then rolled about it
// by a random angle.
void uGh00::fireFan(const ZeVector3& muzzle, const ZeVector3& target) {
    ZeMatrix frame;
    makeLookAtMatrix(frame, muzzle, target, false);
    const ZeVector3 side = frame.row(0), forward = frame.row(2);
    const f32 distance = length(target - muzzle);
    const bool isKeyed = mControlStatus == ControlPlayer && mpTinyRandom;
    sVelderMain* main = sVelderMain::getInstance();
    for (u32 i = 0; i < 7; ++i) {
        // Steps by 10 degrees from 30 down to -30, so the fourth shell (i = 3) has no tilt and
        // keeps to the line whatever its roll.
        const f32 cone = 0.5235988f - 0.17453294f * f32(i);
        f32 unit = 1.0f;
        // A player's creature draws from its own generator when it has one, the others from the
        // shared one. With neither, unit stays 1 and the roll is pi for every shell.
        if (isKeyed)
            unit = f32(mpTinyRandom->next()) / f32(1u << 30);  // the generator's values lie below 2^30
        else if (main)
            unit = main->randomUnit();
        const f32 roll = unit * 2.0f * kPi - kPi;
        // The tilt must come first. Rolling the forward vector about itself changes nothing, so in
        // the other order the roll would be lost.
        const ZeVector3 direction = turnAbout(turnAbout(forward, side, cone), forward, roll);
        ZeVector3 reach = direction * distance;
        // Flattens the fan to 30 percent of its height. The target's own height difference shrinks
        // as well: one 100 lower is aimed at as if it were 30 lower.
        reach.y *= 0.3f;
        fireShot(muzzle, muzzle + reach);
    }
}

// Step 0 starts the swing, 1 swings and tests the ground, 2 pulls a stuck claw out and 3 is
// finished. Both middle steps end through the endWithMotion(3) at the bottom.
void uGh00::clawAttack(u16 motion, f32 blend, u32 type) {
    if (mRno3 == 0) {
        playMotion(motion, blend);
        mStatus |= kStatusBusy;
        startTurnCurve();
        // Cleared at the start so that a claw stuck in an earlier strike does not send this one
        // into the pull-out.
        mIsTateStick = false;
        mRno3 = 1;
        return;
    }
    if (mRno3 > 2)
        return;
    Motion& body = getMotion(0);
    if (mRno3 == 1) {
        ZeVector3 contact;
        // Has to run before the tests below, because this call is what sets mIsTateStick. The
        // contact point is filled in only when it returns true.
        const bool isContact = groundImpact(type, &contact);
        // Swings 50 and 51 turn the body after frame 83, unless armoured.
        if ((motion == 50 || motion == 51) && body.mFrame > 83.0f)
            turnBodyStep(isArmored() ? 0.0f : motion == 50 ? -kClawTurn : kClawTurn);
        // Strikes 52 and 53 rush frames 40-80 at five times the speed; a claw stuck in the ground shows
        // its effect and, at the action mark, pulls out by the unstick motion.
        if (motion == 52 || motion == 53) {
            // Written on each call, so outside the window the speed is 1, replacing the
            // mBaseMotSpd that playMotion() had given.
            body.mSpeed = body.mFrame > 40.0f && body.mFrame < 80.0f ? 5.0f : 1.0f;
            const ZeVector3 forward = getWorldMatrix(-1)->row(2);
            if (mIsTateStick && isContact) {
                if (sVelderEffect* fx = effects())
                    fx->requestEffectKind4(motion == 52 ? getStickEffectIdA() : getStickEffectIdB(), 0,
                                           &contact, &forward, nullptr, 0, 0, 0, 0);
            }
            if (mIsTateStick && (getMotSeq(0) & kSeqAction)) {
                playMotion(motion == 52 ? 76 : 75, 10.0f);
                const bool isA = motion == 52;
                // The joints match groundImpact(): motion 52 goes with joint 41 and motion 53 with
                // joint 37.
                const u32 joint = isA ? 41 : 37;
                if (getJoint(joint))
                    requestJointEffect(nullptr, isA ? getUnstickEffectIdA() : getUnstickEffectIdB(), joint, 0,
                                       0, ZeVector3(0.0f, 0.0f, 1.0f), nullptr);
                mRno3 = 2;
            }
        }
    } else {
        // Pulling out: stuck until the action mark.
        mMomentFlag |= kMomentStuck;
        if (getMotSeq(0) & kSeqAction)
            mIsTateStick = false;
    }
    endWithMotion(3);
}

// Follows clawAttack() without the body turn and the pull-out: the same rush for motions 52 and
// 53, then straight to the end.
void uGh00::slamAttack(u16 motion, f32 blend, u32 type) {
    if (mRno3 == 0) {
        playMotion(motion, blend);
        enterBusy(1);
        return;
    }
    if (mRno3 != 1)
        return;
    groundImpact(type);
    Motion& body = getMotion(0);
    if (motion == 52 || motion == 53)
        body.mSpeed = body.mFrame > 40.0f && body.mFrame < 80.0f ? 5.0f : 1.0f;
    endWithMotion(2);
}

// Tests the ground under the claw while the motion's marks ask for it, and makes the effects,
// sound, blast and shake. Type 0 is the light impact, 1 the slam that can stick, and 2 the slam
// that acts only on the trigger marks. Returns true when ground was found, even if nothing was
// made, and writes outPoint only then.
bool uGh00::groundImpact(u32 type, ZeVector3* outPoint) {
    const u32 w = getMotSeq(1), fired = getMotSeqTri(1);
    // Armour doubles the reach of all the probes below.
    const f32 m = isArmored() ? 2.0f : 1.0f;
    sVelderEffect* fx = effects();
    if (w & (kEfcFree4 | kEfcFree5)) {
        // If both drag marks are up, only joint 41 is handled.
        const u32 joint = (w & kEfcFree4) ? 41 : 37;
        if (const Joint* record = getJoint(joint)) {
            const s32 body = testGround(record->mWorldMat.translation(), -100.0f * m, 100.0f * m);
            if (fx)
                fx->requestEffectKind4(getDragEffectId(), body, nullptr, nullptr, this, joint, 0, 0, 0);
        }
    }
    if (!(w & (kEfcDown2 | kEfcFree3)))
        return false;
    const bool isDown2 = (w & kEfcDown2) != 0;
    const Joint* claw = getJoint(isDown2 ? 41 : 37);
    if (!claw)
        return false;
    const ZeVector3 at = claw->mWorldMat.translation();
    const ZeVector3 up = normalize(getWorldMatrix(-1)->row(1));
    // The claw's position dropped onto the plane of the creature's feet. The probe runs from above
    // the claw to below that plane, so it still reaches the ground when the claw is high: 300
    // above the feet, without armour and upright, it spans 500 down to -200.
    const ZeVector3 onPlane = at - up * dot(at - getPos(), up);
    const ZeVector3 top = at + ZeVector3(0.0f, 200.0f * m, 0.0f);
    const ZeVector3 bottom = onPlane - ZeVector3(0.0f, 200.0f * m, 0.0f);
    const cGameAreas* areas = cGameAreas::getInstance();
    ZeVector3 crossing;
    // Done before the ground test, so the water effect appears even where no ground is found
    // beneath.
    if (areas && areas->getWaterCrossing(crossing, top, bottom) && fx)
        fx->requestEffectKind4(type == 0 ? 0x04000183 : 0x04000113, 9, &crossing, nullptr, nullptr, 0, 0, 0,
                               0);
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 point;
    ZePlane plane;
    if (!collision || !collision->checkSegment(ZeLineSegment(top, bottom), &point, &plane, nullptr,
                                               kStageList, kScrAdjAttribute))
        return false;
    const ZeVector3 normal(plane.nx, plane.ny, plane.nz);
    if (outPoint)
        *outPoint = point;
    // Stays -1 without physics, which matches neither the lava body nor the bodies 0 and 1 that a
    // claw can stick in.
    s32 body = -1;
    if (sHavok* physics = sHavok::spInstance) {
        ZeVector3 ray;
        body = physics->castRay(&ray, top, bottom);
    }
    const bool isUnder = areas && areas->isUnderWater(point);
    const bool isDeep = areas && areas->isDeepUnderWater(point);
    // Lava comes first, then ground above water, then deep water. Under shallow water nothing is
    // made here, which leaves the crossing effect above as the only one.
    const auto impact = [&](u32 lavaId, s32 magmaSe, u32 groundId) {
        if (body == kLavaBody) {
            if (fx)
                fx->requestEffectKind4(lavaId, kLavaBody, &point, nullptr, nullptr, 0, 0, 0, 0);
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->playSeByNameAt(kMagmaBank, magmaSe, this, point, nullptr, 0);
        } else if (!isUnder) {
            if (fx)
                fx->requestEffectKind4(groundId, body, &point, &normal, nullptr, 0, 0, 0, 0);
        } else if (isDeep && fx) {
            fx->requestEffectKind4(type == 0 ? 0x04000184 : 0x0400011D, 33, &point, nullptr, nullptr, 0, 0, 0,
                                   0);
        }
    };
    if (type == 0) {
        impact(0x04000185, 20, getClawImpactEffectId());
        // The light blast starts 50 above the ground, while the slams below start on it. The
        // second point only gives the direction, one unit along the normal.
        const ZeVector3 raised = point + ZeVector3(0.0f, 50.0f, 0.0f);
        spawnGh00Blast(*this, raised, raised + normal, 0, 0);
        return true;
    }
    // Type 2 acts only on a call where a trigger mark is up; types 0 and 1 act on each call while
    // the mark is held. It still returns true, since the ground was found.
    if (type == 2 && !(fired & (kEfcDown2 | kEfcFree3)))
        return true;
    spawnGh00Blast(*this, point, point + normal, type == 1 ? 1 : 4, 1);
    requestShake(point, 18, 30.0f, 30000, 10000);
    if (type == 1 && mCheckTateStick && (body == 0 || body == 1))
        mIsTateStick = true;
    // Type 1 goes by the held mark and type 2 by the trigger, in line with what let each of them
    // get this far.
    const bool isSlamDown2 = type == 1 ? isDown2 : (fired & kEfcDown2) != 0;
    // A stuck claw shows the claw routine's stick effect instead of the slam's.
    if (!mIsTateStick || type == 2)
        impact(0x04000186, 25, isSlamDown2 ? getSlamEffectIdB() : getSlamEffectId());
    return true;
}

// With attacks barred or mRno1 at 3, record 11 switches the nodes off in one call and the part
// number plays no role. Otherwise part 8 serves the left arm and part 9 the right.
void uGh00::updateSeqHit() {
    if ((mUCharFlag0 & kGh00Flag0NoAttack) || mRno1 == 3) {
        updatePartDisp(0, 11, false, false, 0);
        return;
    }
    updatePartsDisp(8);
    updatePartsDisp(9);
}

// Sets the attack nodes of one record and, the opposite way, the nodes that push other objects. An
// arm that strikes therefore stops pushing, and pushes again when the attack goes off.
void uGh00::updatePartDisp(u32 part, u32 record, bool isOn, bool isNew, u32 id) {
    // Leaves 11 as the only record that can reach the default branch.
    if (record > 11)
        return;
    const bool isLeft = part == 8;
    const auto hit = [&](std::initializer_list<u32> nodes) {
        for (u32 node : nodes)
            setHitNodeState(node, record, isOn, isNew, id);
    };
    const auto push = [&](std::initializer_list<u32> nodes) {
        for (u32 node : nodes)
            setObjAdjNodeActive(node, !isOn);
    };
    const auto arm = [&](bool left) {
        if (left) {
            hit({21, 22, 23, 28, 27});
            // The push nodes of a broken arm are left untouched, so switching an attack off does
            // not bring them back.
            if (!isPartsBreak(0))
                push({4, 8});
        } else {
            hit({18, 19, 20, 26, 25});
            if (!isPartsBreak(1))
                push({3, 7});
        }
    };
    // By record: most take one arm's claw nodes, 1 and 9 with its tip, 3, 6 and 7 only on the left arm's
    // call, and 11 every node at once.
    switch (record) {
    case 0:
    case 2:
    case 4:
    case 5:
    case 8:
    case 10:
        arm(isLeft);
        break;
    case 1:
    case 9:
        arm(isLeft);
        hit({isLeft ? 39u : 38u});
        break;
    case 3:
        // The right arm's call is ignored for this record, so its state cannot overwrite what the
        // left arm's call has set.
        if (isLeft) {
            hit({24});
            push({6});
        }
        break;
    // Takes claw nodes of both arms in one call and changes no push nodes.
    case 6:
        if (isLeft)
            hit({21, 22, 23, 18, 19, 20, 36});
        break;
    case 7:
        if (isLeft) {
            hit({37});
            push({6});
        }
        break;
    default:
        hit({21, 22, 23, 28, 27, 39, 18, 19, 20, 26, 25, 38, 24, 37});
        if (!isPartsBreak(0))
            push({4, 8});
        if (!isPartsBreak(1))
            push({3, 7});
        push({6});
        break;
    }
}
