// The large walker's actions: movement, attacks, reactions, death and the creatures it breeds.
#include "GameShared.h"
#include "cObjSetSpawner.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uGh13.h"
#include "uOmBossDieIce.h"
#include "uShellModelAA.h"
#include "uShellModelAB.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr f32 kSideJump = 80.0f * kZePi / 180.0f;
constexpr u32 kMomentHeavy = 0x200;

f32 reachWeight(f32 d) { return d < 0.0f ? 0.0f : std::min(d / 2000.0f, 1.0f); }

}  // namespace

bool uGh13::passed(f32 f) const {
    const f32 now = frame();
    return now >= f && (mPrevFrame < f || now < mPrevFrame);
}

void uGh13::playMotion(u16 motion, f32 blend, f32 from, u32 attr) {
    startMotion(s32(motion), blend, from, mBaseMotSpd, attr);
    mPrevFrame = from - 1.0f;
}

void uGh13::stop() { mSpd = ZeVector3(); }

void uGh13::endAction() { mStatus &= ~kStatusBusy; }

void uGh13::cutStrands() {
    mAnchorCmd |= kAnchorCut;
    mIsWire = false;
}

void uGh13::generationWindow(f32 from, f32 to) {
    const f32 now = frame();
    if (now >= from && now < to && (s32(now) & 1) == 0 && s32(now) != s32(mPrevFrame))
        tryGenerateFromOpenLeg();
}

// Mode 0.

// Every action but the pose (3) lets the strands go; while it stands or turns with a leg crippled, one
// frame in 16 releases a wall walker from a wound picked at random, if it is open.
void uGh13::modeAction() {
    const u8 action = mRno2;
    if (action != 3)
        cutStrands();
    switch (action) {
    case 0:
        actIdle();
        break;
    case 1:
        actWalk13();
        break;
    case 2:
    case 10:
    case 11:
        actStand(action == 2);
        break;
    case 3:
        actPose5();
        break;
    case 4:
        actTurnTo(mTargetPos);
        break;
    case 6:
        actTurnTo(mPos * 2.0f - mTargetPos);
        break;
    case 12:
        actTurnTo(mTargetPoint);
        break;
    case 5:
        actEmerge();
        break;
    case 7:
        actLegPain();
        break;
    case 8:
    case 9:
        actRandomStand(action == 9);
        break;
    case 18:
        actGetUp();
        break;
    default:
        break;
    }
    const bool isBreedingAction = action == 2 || action == 4 || action == 6 || action == 8 || action == 9 ||
                                  action == 10 || action == 11 || action == 12;
    if (isBreedingAction && mCrippledNum > 0 && nextRandomOr10() % 16 == 0) {
        const u32 leg = nextRandomOr10() % kLegNum;
        if (isWoundOpen(leg))
            generateCreature(1, sLegs[leg].mWoundJoint);
    }
    mPrevFrame = frame();
}

void uGh13::actIdle() {
    if (mRno3 == 0) {
        stop();
        playMotion(0, 10.0f);
        mRno3 = 1;
    }
}

// The walk (mode 0 action 1): at the end of each cycle of motion 1 the body turns by `mWalkBlendRate`
// x 512 toward the target about its Y axis, joint 0 turned back to keep the pose; it also turns toward the
// player from 40 degrees off until it is within 30.
void uGh13::actWalk13() {
    const u32 a = getAngleTo(mTargetPos);
    const s32 s = getSignedAngleTo(mTargetPos);
    switch (mRno3) {
    case 0:
        stop();
        mIsTurning = false;
        playMotion(1, 20.0f);
        getMotion(0).mBlend = 1.0f;
        uModel::setMotion(1, 9, 20.0f, 0.0f, mBaseMotSpd, 0);
        uModel::setMotion(2, 10, 20.0f, 0.0f, mBaseMotSpd, 0);
        getMotion(1).mBlend = getMotion(2).mBlend = 0.0f;
        mRno3 = 1;
        break;
    case 1: {
        const Motion& m = getMotion(0);
        mWalkMotFrameRate = m.mFrameMax > 0.0f ? m.mFrame / m.mFrameMax : 0.0f;
        getMotion(0).mBlend = 1.0f;
        if (isMotionEnded())
            mRno3 = 2;
        else if (a >= 11)
            mWalkBlendRate = 0.0f;
        getMotion(1).mBlend = getMotion(2).mBlend = 0.0f;
        break;
    }
    default:
        if (mWalkBlendRate != 0.0f) {
            const s32 turn = s32(mWalkBlendRate * 512.0f) * (s > 0 ? 1 : -1);
            rotateBodyKeepJoint(1, turn);
        }
        mWalkBlendRate = mWalkMotFrameRate = 0.0f;
        mRno3 = 1;
        break;
    }
    if (a > 455)
        mIsTurning = true;
    else if (a < 341)
        mIsTurning = false;
    if (mIsTurning)
        turnTowardPlayer(8, 0);
}

void uGh13::actStand(bool turnToPlayer) {
    if (mRno3 == 0) {
        stop();
        playMotion(12, 20.0f);
        getMotion(0).mBlend = 1.0f;
        mRno3 = 1;
    }
    if (turnToPlayer)
        turnTowardPlayer(4, 0);
}

void uGh13::actPose5() {
    if (mRno3 == 0) {
        stop();
        playMotion(5, 10.0f);
        mRno3 = 1;
    }
}

// A turn toward `goal` by a motion chosen by the angle: from 130 degrees the turn-about (4), under 80 the
// short turns (7, 8; ended once within 6 degrees), else 2 or 3 by the side.
void uGh13::actTurnTo(const ZeVector3& goal) {
    const u32 a = getAngleTo(goal);
    const s32 s = getSignedAngleTo(goal);
    if (mRno3 == 0) {
        stop();
        u16 motion = 0;
        if (a >= 1480)
            motion = 4;
        else if (a <= 910)
            motion = s <= 0 ? 7 : 8;
        else
            motion = s <= 0 ? 2 : 3;
        playMotion(motion, 10.0f, 0.0f, kAttrAction);
        enterBusy(1);
        return;
    }
    const u32 motion = getMotion(0).getMotionNo();
    if (isMotionEnded() || ((motion == 7 || motion == 8) && a <= 67)) {
        playMotion(0, 10.0f);
        endAction();
        mRno3 = 2;
    }
}

// The emergence (mode 0 action 5), unhurt: held on the first frame of motion 14 for 150 frames with its
// effects and sound, then played with the ground bursting at frames 94 and 258; it stands on the ground
// again when the motion ends.
void uGh13::actEmerge() {
    mMutekiTimer = std::max(mMutekiTimer, 1.0f);
    sVelderEffect* fx = sVelderEffect::getInstance();
    switch (mRno3) {
    case 0:
        mUCharFlag1 &= ~kFlag1Fall;
        mFootAdjust = false;
        mJump.mRno = cJump::PhaseOff;
        stop();
        playMotion(14, 0.0f, 0.0f, kAttrAction | uModel::Motion::AttrHold);
        mFTimer0 = 150.0f;
        if (fx) {
            fx->requestEffectKind5(0x0500011D, &mPos, nullptr, nullptr, 0, 0, 0, 0, -1);
            fx->requestEffectKind5(0x0500011E, nullptr, nullptr, this, 0, 0, 0, 0, -1);
        }
        playFixedOwnSe(90, mPos);
        enterBusy(1);
        break;
    case 1:
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            playMotion(14, 0.0f, 0.0f, kAttrAction);
            mRno3 = 2;
        }
        break;
    default:
        if (fx && passed(94.0f))
            requestGroundEffect(0x04000101, 4, nullptr);
        if (fx && passed(258.0f))
            requestGroundEffect(0x04000101, 8, nullptr);
        if (isMotionEnded()) {
            mUCharFlag1 |= kFlag1Fall;
            mUCharFlag0 &= ~Flag0Falling;
            mFootAdjust = true;
            mJump.mRno = cJump::PhaseGround;
            endAction();
        }
        break;
    }
}

// The leg's pain (mode 0 action 7): the first crippled leg heals, with that leg's motion and effect.
void uGh13::actLegPain() {
    mIsHeavyReaction = true;
    if (mRno3 == 0) {
        mIsLegPain = false;
        stop();
        const u32 leg = mCrippledNum > 0 ? u32(mCrippledLeg[0].mLeg) & 3 : 0;
        repairRow(0);
        static constexpr u16 kMotions[kLegNum] = {144, 145, 146, 147};
        static constexpr u32 kEffects[kLegNum] = {0x05000079, 0x0500007A, 0x0500007B, 0x0500007C};
        playMotion(kMotions[leg], 10.0f, 0.0f, kAttrAction | 0x804);
        if (sVelderEffect* fx = sVelderEffect::getInstance())
            fx->requestEffectKind5(kEffects[leg], nullptr, nullptr, this, 0, 0, 0, 0, -1);
        enterBusy(1);
    } else if (isMotionEnded()) {
        endAction();
    }
}

// A random turn in place (8; 9 always the turn-about): the turn-about one time in five, else a short or a
// plain turn to the side the draw's parity picks.
void uGh13::actRandomStand(bool isFixed) {
    if (mRno3 == 0) {
        const u32 r = isFixed ? 0 : nextRandomOr10() % 100;
        const u16 parity = u16(r & 1);
        const u16 motion = r < 20 ? 4 : r < 60 ? u16(2 + parity) : u16(7 + parity);
        playMotion(motion, 10.0f, 0.0f, kAttrAction);
        enterBusy(1);
    } else if (mRno3 == 1 && isMotionEnded()) {
        playMotion(0, 10.0f);
        endAction();
        mRno3 = 2;
    }
}

// Getting up from the down (mode 0 action 18): it lies while the down timer runs; with two legs crippled
// it rises by the motion of that pair, the legs healing at frame 7; with fewer it goes straight to motion
// 6, which ends it, and a crippled leg stays crippled.
void uGh13::actGetUp() {
    mMomentFlag |= kMomentHeavy;
    mIsHeavyReaction = true;
    static constexpr u16 kTable[kLegNum][kLegNum] = {
        {0, 149, 151, 153}, {149, 0, 154, 152}, {151, 154, 0, 150}, {153, 152, 150, 0}};
    sVelderEffect* fx = sVelderEffect::getInstance();
    switch (mRno3) {
    case 0:
        if (getMotion(0).getMotionNo() != 115)
            playMotion(115, 10.0f, 0.0f, kAttrAction);
        enterBusy(1);
        break;
    case 1: {
        // Once the down timer has run out, the pair of crippled legs picks the get-up motion and the effects
        // of its two legs.
        if (mDownTimer > 0.0f) {
            tickDownTimer();
            break;
        }
        if (mCrippledNum < 2) {
            mRno3 = 3;
            break;
        }
        const u16 motion = kTable[u32(mCrippledLeg[0].mLeg) & 3][u32(mCrippledLeg[1].mLeg) & 3];
        if (motion == 0) {
            while (mCrippledNum > 0)
                repairRow(0);
            mRno3 = 3;
            break;
        }
        playMotion(motion, 7.0f, 0.0f, kAttrAction | 0x804);
        const u32 first = motion == 150                      ? 0x0500007B
                          : (motion == 152 || motion == 154) ? 0x0500007A
                                                             : 0x05000079;
        if (fx)
            fx->requestEffectKind5(first, nullptr, nullptr, this, 0, 0, 0, 0, -1);
        mRno3 = 2;
        break;
    }
    case 2:
        if (passed(7.0f)) {
            const u32 motion = getMotion(0).getMotionNo();
            while (mCrippledNum > 0)
                repairRow(0);
            const u32 second = (motion == 150 || motion == 152 || motion == 153) ? 0x0500007C
                               : (motion == 151 || motion == 154)                ? 0x0500007B
                                                                                 : 0x0500007A;
            if (fx)
                fx->requestEffectKind5(second, nullptr, nullptr, this, 0, 0, 0, 0, -1);
        }
        if (frame() > 7.0f)
            mMomentFlag |= 0x4C0;
        if (isMotionEnded())
            mRno3 = 3;
        break;
    case 3:
        playMotion(6, 10.0f, 0.0f, kAttrAction);
        if (fx)
            fx->requestEffectKind5(0x0500006E, nullptr, nullptr, this, 0, 0, 0, 0, -1);
        mRno3 = 4;
        break;
    default:
        if (isMotionEnded())
            endAction();
        break;
    }
}

// Mode 1.

// Most attacks let the strands go; the jump attack keeps those it threw (from step 3) and the
// strand actions (42 on) keep theirs.
void uGh13::modeHandler1() {
    const u8 action = mRno2;
    if (action < 42 && !(action == 32 && mRno3 >= 3))
        cutStrands();
    switch (action) {
    case 32:
        actJumpAttack();
        break;
    case 33:
    case 34:
    case 35:
    case 39:
    case 44:
        actIdle();
        break;
    case 36:
        if (mRno3 == 0) {
            stop();
            playMotion(52, 10.0f, 0.0f, kAttrAction);
            enterBusy(1);
        } else if (frame() >= 23.0f) {
            endAction();
        }
        break;
    case 37:
        actSpit();
        break;
    case 38:
        actBreedingRoar(0);
        break;
    case 45:
        actBreedingRoar(3);
        break;
    case 40:
        actReachStomp();
        break;
    case 41:
        actDoubleStomp();
        break;
    case 42:
        actStrandThrow();
        break;
    case 43:
        actSlams();
        break;
    case 46:
        actCharge();
        break;
    default:
        break;
    }
    mPrevFrame = frame();
}

ZeVector3 uGh13::getJumpVector() const {
    const ZeVector3 v = horizontal(mTargetPos - mPos);
    const f32 distance = std::hypot(v.x, v.z);
    const f32 length = std::clamp(distance, 3000.0f, 8000.0f);
    const ZeVector3 forward = quatToMatrix(mQuat).row(2);
    const ZeVector3 f = normalize(horizontal(forward));
    if (distance > 0.0f && getAngleTo(mTargetPos) < 911)
        return v * (length / distance);
    if (distance == 0.0f)
        return f * length;
    // 80 degrees off the facing, toward the target's side.
    const f32 c = std::cos(kSideJump), s = std::sin(kSideJump);
    const ZeVector3 a(f.x * c + f.z * s, 0.0f, f.z * c - f.x * s);
    const ZeVector3 b(f.x * c - f.z * s, 0.0f, f.z * c + f.x * s);
    return (dot(a, v) >= dot(b, v) ? a : b) * length;
}

// The jump attack (32): the crouch with a quake, an unhurt leap of `getJumpVector` over the motion's
// length, the landing's dust, at frame 30 the strands thrown between all four pairs of legs with a quake,
// then wall walkers from open wounds until frame 40.
void uGh13::actJumpAttack() {
    switch (mRno3) {
    case 0:
        stop();
        playMotion(48, 10.0f, 0.0f, kAttrAction);
        addQuake(mPos, 210, 40.0f, 20000, 2000);
        enterBusy(1);
        break;
    case 1:
        if (isMotionEnded())
            mRno3 = 2;
        break;
    case 2: {
        mMutekiTimer = std::max(mMutekiTimer, 1.0f);
        mJump.mRno = cJump::PhaseOff;
        playMotion(49, 10.0f, 0.0f, kAttrAction);
        const f32 frames = std::max(getMotion(0).mFrameMax, 1.0f);
        mSpd = getJumpVector() * (1.0f / frames);
        mRno3 = 3;
        break;
    }
    case 3:
        mMutekiTimer = std::max(mMutekiTimer, 1.0f);
        if (isMotionEnded()) {
            mUCharFlag0 &= ~Flag0Falling;
            mJump.mRno = cJump::PhaseGround;
            stop();
            playMotion(51, 10.0f, 0.0f, kAttrAction);
            requestGroundEffect(0x0400008C, -1, nullptr);
            mRno3 = 4;
        }
        break;
    case 4:
        if (frame() >= 30.0f) {
            for (u32 pair = 0; pair < 4; ++pair)
                fireStrands(pair);
            mIsWire = true;
            addQuake(mPos, 90, 50.0f, 30000, 2000);
            mRno3 = 5;
        }
        break;
    case 5:
        generationWindow(30.0f, 40.0f);
        if (frame() >= 40.0f)
            mRno3 = 6;
        break;
    default:
        if (isMotionEnded())
            endAction();
        break;
    }
}

// The spit (mode 1 action 37): ten spits at once with a quake and sound, then back to the idle.
void uGh13::actSpit() {
    if (mRno3 == 0) {
        stop();
        playMotion(52, 10.0f, 23.0f, kAttrAction);
        addQuake(mPos, 30, 20.0f, 20000, 10000);
        playSe(85);
        for (u32 i = 0; i < 10; ++i)
            fireSpit();
        enterBusy(1);
    } else if (isMotionEnded()) {
        endAction();
        requestAction(0, 0);
    }
}

// One spit from the mouth: 3000-6000 ahead toward the target (to its side as well when it lies within 30
// degrees), scattered by up to 1000 and raised for a mech; an aim below height -19100 takes another arc.
// Without a mouth joint nothing is thrown.
void uGh13::fireSpit() {
    if (!getJoint(kSpitJoint))
        return;
    ZeVector3 mouth;
    getJointWorldPos(mouth, kSpitJoint);
    const ZeMatrix m = quatToMatrix(mQuat);
    const ZeVector3 x = m.row(0), z = m.row(2);
    const ZeVector3 d = horizontal(mTargetPos - mouth);
    const f32 forward = std::clamp(d.x * z.x + d.z * z.z, 3000.0f, 6000.0f);
    const s32 s = getSignedAngleTo(mTargetPos);
    const f32 side = std::abs(s) <= 341 ? d.x * x.x + d.z * x.z : 0.0f;
    sVelderMain* main = sVelderMain::getInstance();
    const f32 rx = main ? main->randomUnit() * 2000.0f - 1000.0f : 0.0f;
    const f32 rz = main ? main->randomUnit() * 2000.0f - 1000.0f : 0.0f;
    ZeVector3 aim = mPos + x * side + z * forward + ZeVector3(rx, 0.0f, rz);
    aim.y = side != 0.0f ? mTargetPos.y : (mPos + x * side + z * forward).y;
    if (mpTarget) {
        const auto* target = zeCast<uCharacter>(mpTarget);
        aim.y += target && target->mGroup == GroupMech ? 200.0f : 100.0f;
    }
    const bool isLow = aim.y < -19100.0f;
    auto* shell =
        new uShellModelAB(mouth, aim, isLow ? -0.1f : 1.0f, isLow ? 1.0f : 2.0f, 50.0f, this, this, 0);
    if (!shell)
        return;
    shell->setControlStatus(mControlStatus);
    if (!sUnit::spInstance->addUnit(kShellLine, shell))
        delete shell;
}

// The breeding roar (38, 45): wall walkers from open wounds over frames 90-100 and 146-156, then mode 0
// action `next`.
void uGh13::actBreedingRoar(u8 next) {
    if (mRno3 == 0) {
        stop();
        playMotion(53, 10.0f, 0.0f, kAttrAction);
        enterBusy(1);
        return;
    }
    generationWindow(90.0f, 100.0f);
    generationWindow(146.0f, 156.0f);
    if (isMotionEnded()) {
        endAction();
        requestAction(0, next);
    }
}

// The reaching stomp (40): the foot on the target's side (joint 12 or 4) reaches, its layer weighted by
// how far ahead the target lies; a target within reach is followed until frame 16, the foot set on it by
// IK at frame 34 and planted at 38 with a quake; the second motion takes the foot back from frame 13.
void uGh13::actReachStomp() {
    const u32 side = mTimer0 == 12 ? 1u : 0u;
    const u32 foot = side ? 12u : 4u;
    ZeVector3 footPos, offset;
    getJointWorldPos(footPos, foot);
    switch (mRno3) {
    case 0: {
        // Pick the foot on the target's side and weigh the reach by how far ahead the target lies.
        stop();
        mTimer0 = getSignedAngleTo(mTargetPos) >= 0 ? 12 : 4;
        const u32 s = mTimer0 == 12 ? 1u : 0u;
        const u32 f = s ? 12u : 4u;
        getJointWorldPos(footPos, f);
        playMotion(u16(58 + s), 10.0f, 0.0f, kAttrAction);
        getMotion(0).mBlend = 1.0f;
        uModel::setMotion(1, 54 + s, 10.0f, 0.0f, mBaseMotSpd, kAttrAction);
        mStompPos = mTargetPos;
        mStompFootPos = footPos;
        const bool isReach = isInReach(f, footPos, mTargetPos, offset);
        mIKFlag = isReach ? IKPending : IKOff;
        getMotion(1).mBlend = reachWeight(offset.z);
        enterBusy(1);
        break;
    }
    case 1: {
        // Follow the target until frame 16; at 34 the foot is set on it by IK, if it was within reach.
        const bool isReach = isInReach(foot, footPos, mTargetPos, offset);
        if (frame() <= 16.0f) {
            mIKFlag = isReach ? IKPending : IKOff;
            mStompPos = mTargetPos;
        }
        getMotion(0).mBlend = reachWeight(offset.z);
        if (frame() >= 34.0f) {
            if (mIKFlag == IKPending) {
                mIKFlag = IKReaching;
                setIKTarget(foot, mStompPos, 4.0f);
            } else {
                mIKFlag = IKOff;
            }
            mRno3 = 2;
        }
        break;
    }
    case 2:
        // The stomp lands at frame 38.
        if (frame() >= 38.0f) {
            if (mIKFlag != IKOff)
                mIKFlag = IKPlanted;
            addQuake(footPos, 18, 70.0f, 30000, 10000);
            requestGroundEffect(0x0400008B, s32(foot), nullptr);
            playSeAt(190, footPos);
            mRno3 = 3;
        }
        break;
    case 3:
        // The foot comes back with the second motion.
        if (isMotionEnded()) {
            playMotion(u16(60 + side), 10.0f, 0.0f, kAttrAction);
            uModel::setMotion(1, 56 + side, 10.0f, 0.0f, mBaseMotSpd, kAttrAction);
            mRno3 = 4;
        }
        break;
    case 4:
        if (frame() >= 13.0f) {
            if (mIKFlag != IKOff) {
                mIKFlag = IKReturning;
                setIKTarget(foot, getIKTargetPos(), 8.0f);
            }
            mRno3 = 5;
        }
        break;
    default:
        if (isMotionEnded()) {
            mIKFlag = IKOff;
            endAction();
            requestAction(0, 0);
        }
        break;
    }
}

// The double stomp (41): the foot on the target's side stomps at frame 40 of each of its two motions, the
// side chosen again for the second; the action ends with the second motion.
void uGh13::actDoubleStomp() {
    const auto stomp = [this](u32 side) {
        const u32 foot = side ? 12u : 4u;
        ZeVector3 footPos;
        getJointWorldPos(footPos, foot);
        addQuake(footPos, 18, 70.0f, 30000, 10000);
        requestGroundEffect(0x0400008B, s32(foot), nullptr);
        playSeAt(190, footPos);
    };
    switch (mRno3) {
    case 0:
    case 2:
        stop();
        mTimer0 = getSignedAngleTo(mTargetPos) >= 0 ? 1 : 0;
        playMotion(u16(58 + mTimer0), mRno3 == 0 ? 10.0f : 20.0f, 0.0f, kAttrAction);
        mStatus |= kStatusBusy;
        ++mRno3;
        break;
    case 1:
    case 3:
        if (frame() >= 40.0f) {
            stomp(u32(mTimer0));
            ++mRno3;
        }
        break;
    default:
        if (isMotionEnded())
            endAction();
        break;
    }
}

// The strand throw (mode 1 action 42): at frame 81 the strands between all four pairs of legs with a quake,
// wall walkers from open wounds over frames 112-130, then the pose that keeps the strands (mode 0 action 3).
void uGh13::actStrandThrow() {
    if (mRno3 == 0) {
        stop();
        playMotion(71, 10.0f, 0.0f, kAttrAction);
        enterBusy(1);
        return;
    }
    if (passed(81.0f)) {
        for (u32 pair = 0; pair < 4; ++pair)
            fireStrands(pair);
        mIsWire = true;
        addQuake(mPos, 30, 50.0f, 20000, 10000);
    }
    generationWindow(112.0f, 130.0f);
    if (isMotionEnded()) {
        endAction();
        requestAction(0, 3);
    }
}

// The slams (43): joint 19's blow at frame 60, then four ground hits over frames 107-130 with their
// quakes, and the pose that keeps the strands.
void uGh13::actSlams() {
    if (mRno3 == 0) {
        stop();
        playMotion(75, 10.0f, 0.0f, kAttrAction);
        enterBusy(1);
        return;
    }
    if (passed(60.0f)) {
        const ZeVector3 offset(-300.0f, -1600.0f, 0.0f);
        requestGroundEffect(0x0400008B, 19, &offset);
        ZeVector3 at;
        getJointWorldPos(at, 19);
        playSeAt(190, at);
        addQuake(mPos, 30, 50.0f, 20000, 10000);
    }
    for (f32 f : {107.0f, 108.0f, 129.0f, 130.0f}) {
        if (!passed(f))
            continue;
        const ZeVector3 offset(-300.0f, 0.0f, 0.0f);
        requestGroundEffect(0x0400008E, 19, f < 120.0f ? &offset : nullptr);
        addQuake(mPos, 10, 30.0f, 20000, 10000);
    }
    if (isMotionEnded()) {
        endAction();
        requestAction(0, 3);
    }
}

// The charge (46), its parts spared: four steps shake the ground under their feet, at frame 170 it turns
// unhurt and slides toward the target (at most 2200) to arrive at frame 210; at 213 the crash's quake
// and dust, then motion 6.
void uGh13::actCharge() {
    mIsPartDamageOff = true;
    switch (mRno3) {
    case 0:
        stop();
        playMotion(64, 10.0f, 0.0f, kAttrAction);
        enterBusy(1);
        break;
    case 1: {
        static constexpr struct {
            f32 mFrame;
            u32 mJoint;
            f32 mStrength;
            u16 mStart, mEnd;
        } kSteps[] = {{45, 16, 20, 20000, 3000},
                      {59, 4, 25, 20000, 3000},
                      {106, 12, 35, 24000, 3000},
                      {154, 8, 70, 30000, 5000}};
        // The four steps' quakes under their feet.
        for (const auto& step : kSteps) {
            if (passed(step.mFrame)) {
                ZeVector3 foot;
                getJointWorldPos(foot, step.mJoint);
                addQuake(foot, 30, step.mStrength, step.mStart, step.mEnd);
            }
        }
        if (frame() >= 170.0f)
            mMutekiTimer = std::max(mMutekiTimer, 2.0f);
        // The slide toward the target, timed to end at frame 210, where the strands are cut.
        if (passed(170.0f)) {
            ZeVector3 d = horizontal(mTargetPos - mPos);
            const f32 l = std::hypot(d.x, d.z);
            if (l > 2200.0f)
                d = d * (2200.0f / l);
            mSpd = d * (1.0f / std::max(210.0f - frame(), 1.0f));
        }
        if (passed(210.0f)) {
            stop();
            cutStrands();
        }
        if (passed(213.0f)) {
            stop();
            addQuake(mPos, 60, 80.0f, 40000, 10000);
            requestGroundEffect(0x0400008F, -1, nullptr);
        }
        if (isMotionEnded()) {
            playMotion(6, 10.0f, 0.0f, kAttrAction);
            if (sVelderEffect* fx = sVelderEffect::getInstance())
                fx->requestEffectKind5(0x0500006E, nullptr, nullptr, this, 0, 0, 0, 0, -1);
            mRno3 = 2;
        }
        break;
    }
    default:
        if (isMotionEnded()) {
            endAction();
            mIsPartDamageOff = false;
        }
        break;
    }
}

void uGh13::modeHandler2() { cutStrands(); }

// Mode 3: the light hits and the closing of a wound keep the strands; the other reactions let them go.

void uGh13::modeHandler3() {
    if (mRno3 == 0)
        mIKFlag = IKOff;
    const u8 action = mRno2;
    switch (action) {
    case 0:
    case 2:
        reactLight();
        break;
    case 3:
        reactHeavy();
        break;
    case 5:
        reactDown();
        break;
    case 128:
    case 129:
    case 130:
    case 131:
        reactCloseWound(action - 128u);
        break;
    default:
        cutStrands();
        uGharl::modeHandler3();
        break;
    }
    mPrevFrame = frame();
}

u32 uGh13::hitDirectionCode() const {
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    return info && info->Flag ? info->NodeNo : 12;
}

// The light hit: a motion by the hit's direction code.
void uGh13::reactLight() {
    if (mRno3 == 0) {
        const u32 code = hitDirectionCode();
        u16 motion = 96;
        if (code == 1 || code == 5 || code == 9 || code == 20)
            motion = 98;
        else if (code == 2 || code == 6 || code == 10 || code == 21)
            motion = 97;
        else if (code == 3 || code == 7 || code == 11 || code == 22)
            motion = 99;
        else if ((code >= 12 && code <= 18) || code >= 23)
            motion = 106;
        playMotion(motion, 20.0f, 0.0f, kAttrAction);
        enterBusy(1);
    } else if (isMotionEnded()) {
        endAction();
    }
}

// The heavy hit: a reaction by the side the hit came from; a hit on a leg (codes 19-22) with two legs
// crippled makes it fall and lie for 300 frames.
void uGh13::reactHeavy() {
    cutStrands();
    mIsHeavyReaction = true;
    if (mRno3 == 0) {
        const u32 code = hitDirectionCode();
        static constexpr u16 kBySide[4] = {96, 98, 97, 99};
        static constexpr u16 kFalls[4] = {100, 102, 101, 103};
        u16 motion = 106;
        mRno3 = 10;
        if (code <= 11) {
            motion = kBySide[code % 4];
        } else if (code >= 19 && code <= 22) {
            if (mCrippledNum >= 2) {
                motion = kFalls[code - 19];
                mRno3 = 20;
            } else {
                motion = kBySide[code - 19];
            }
        }
        playMotion(motion, 20.0f, 0.0f, kAttrAction);
        mStatus |= kStatusBusy;
        return;
    }
    if (mRno3 == 20) {
        if (passed(77.0f)) {
            ZeVector3 at;
            getJointWorldPos(at, 0);
            addQuake(at, 30, 50.0f, 30000, 10000);
            requestGroundEffect(0x0400008F, -1, nullptr);
        }
        if (passed(83.0f))
            requestGroundEffect(0x04000090, -1, nullptr);
        if (isMotionEnded()) {
            setDownTimer(300.0f);
            mUCharFlag1 |= kFlag1GetUp;
            mDownLife = s32(mLife);
            endAction();
        }
        return;
    }
    if (isMotionEnded())
        endAction();
}

// Down by a hit on a leg (nodes 19-22) or the body (27, 43): the down timer runs, cut short once it has
// lost 30 % of its full life since it fell; once the timer is out it is unhurt until it gets up.
void uGh13::reactDown() {
    mMomentFlag |= kMomentHeavy;
    cutStrands();
    mIsHeavyReaction = true;
    if (mRno3 == 0) {
        const cHit::DmgInfo* info = mHit.mpDmgInfo;
        const s32 kind = info && info->Flag ? s32(info->NodeNo) : -1;
        u16 motion = 0;
        switch (kind) {
        case 19:
            motion = 107;
            break;
        case 20:
            motion = 109;
            break;
        case 21:
            motion = 108;
            break;
        case 22:
            motion = 110;
            break;
        case 27:
        case 43:
            motion = 104;
            break;
        default:
            endAction();
            return;
        }
        playMotion(motion, 20.0f, 0.0f, kAttrAction);
        enterBusy(1);
        return;
    }
    tickDownTimer();
    if (mDownLife - mLife >= 0.3f * mLifeMax)
        setDownTimer(0.0f);
    if (!(mDownTimer > 0.0f))
        mMutekiTimer = std::max(mMutekiTimer, 1.0f);
    if (isMotionEnded()) {
        mUCharFlag1 |= kFlag1GetUp;
        endAction();
    }
}

// Closing a wound (mode 3 actions 128-131, by leg): the wound closes at frame 134 of the motion.
void uGh13::reactCloseWound(u32 leg) {
    if (mRno3 == 0) {
        playMotion(114, 20.0f, 0.0f, kAttrAction);
        enterBusy(1);
        return;
    }
    if (passed(134.0f))
        closeWound(leg);
    if (isMotionEnded())
        endAction();
}

// Mode 4.

// Death (0-3, 5): the music fades and the body collapses with its quake and dust at frames 125 and 130;
// then the death state. 14 the dissolve, 15 the vanish.
void uGh13::modeHandler4() {
    cutStrands();
    const u8 action = mRno2;
    if (action <= 3 || action == 5) {
        if (mRno3 == 0) {
            playMotion(113, 20.0f, 0.0f, kAttrAction);
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->stopBgm(-1, -1, 30, 1);
            mRno3 = 1;
        } else {
            if (passed(125.0f)) {
                ZeVector3 at;
                getJointWorldPos(at, 0);
                addQuake(at, 18, 50.0f, 30000, 10000);
                requestGroundEffect(0x04000090, -1, nullptr);
            }
            if (passed(130.0f))
                requestGroundEffect(0x0400008F, -1, nullptr);
            if (isMotionEnded()) {
                setDieState();
                playSe(86);
            }
        }
    } else if (action == 14) {
        actDie(120.0f, 5000.0f, 450.0f, 2.0f);
    } else if (action == 15) {
        actVanish();
    } else {
        uGharl::modeHandler4();
    }
    mPrevFrame = frame();
}

// Breeding, strands and the carcass.

// Wall walkers may be bred while fewer are alive than the cap and than a quarter of the cap for each
// active generator.
bool uGh13::isGenerationAllowed() const {
    const f64 cap = f64(mGenerationMaxNum) * 0.25 * f64(mActiveGeneratorNum);
    return mGenerationNum < mGenerationMaxNum && f64(mGenerationNum) < cap;
}

bool uGh13::generateCreature(u32 n, u32 woundJoint) {
    if (n >= kTemplateNum || !isGenerationAllowed())
        return false;
    const u32 effect = woundJoint == 43   ? 0x05000077
                       : woundJoint == 44 ? 0x05000076
                       : woundJoint == 45 ? 0x05000078
                                          : 0x05000075;
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind5(effect, nullptr, nullptr, this, woundJoint, 0, 0, 0, -1);
    playSe(84);
    ZeMatrix joint;
    getJointMatrix(joint, woundJoint);
    const ZeVector3 at = joint.translation();
    cObjSetRecord record = sTemplate[n];
    gharl_model::setRecordPosition(record, at);
    record.mAreaGroup = mAreaGroup;
    uCharacter* child = nullptr;
    if (!spawnControlledFromSetRecord(record, &child) || !child)
        return false;
    child->mpGenerator = this;
    child->setQuat(matrixToQuat(joint));
    ++mGenerationNum;
    return true;
}

bool uGh13::tryGenerateFromOpenLeg() {
    const u32 leg = nextRandomOr10() % kLegNum;
    static constexpr u32 kTags[kLegNum] = {42, 43, 44, 45};
    return isWoundOpen(leg) && generateCreature(1, kTags[leg]);
}

// The strands of leg pair `pair`, both ways: from each leg's start joint three strands to points along
// the other leg, scattered by up to 400; those of 2000 or more are the long kind.
void uGh13::fireStrands(u32 pair) {
    static constexpr u8 kPairs[4][4] = {{4, 12, 3, 11}, {12, 16, 11, 15}, {16, 8, 15, 7}, {8, 4, 7, 3}};
    if (pair >= 4)
        return;
    const u8* p = kPairs[pair];
    for (u32 run = 0; run < 2; ++run) {
        const u32 a = run ? p[1] : p[0], b = run ? p[0] : p[1], start = run ? p[3] : p[2];
        const Joint* ja = getJoint(a);
        const Joint* jb = getJoint(b);
        const Joint* js = getJoint(start);
        if (!ja || !jb || !js)
            return;
        ZeVector3 pa, pb;
        getJointWorldPos(pa, a);
        getJointWorldPos(pb, b);
        ZeMatrix startFrame;
        getJointMatrix(startFrame, start);
        static constexpr f32 kEnds[3] = {1.0f, 3.0f, 1.0f};
        for (u32 i = 0; i < 3; ++i) {
            const ZeVector3 offset(0.0f, -ja->mLength * f32(2 * i + 1) / 9.0f, 0.0f);
            const f32 rx = f32(s32(nextRandomOr10() % 800) - 400),
                      rz = f32(s32(nextRandomOr10() % 800) - 400);
            const ZeVector3 end = pb + (pa - pb) * (kEnds[i] / 9.0f) + ZeVector3(rx, 0.0f, rz);
            const bool isLong = length(end - transformPoint(offset, startFrame)) >= 2000.0f;
            auto* shell = new uShellModelAA(offset, end, this, u8(start), isLong ? 1 : 0);
            if (!shell)
                continue;
            shell->setControlStatus(mControlStatus);
            if (!sUnit::spInstance->addUnit(kShellLine, shell))
                delete shell;
        }
    }
}

// The carcass 1458 behind the body, with the intact armour's mask and the last hit's impact.
void uGh13::spawnCarcass() {
    const ZeMatrix m = quatToMatrix(mQuat);
    const ZeVector3 at = mPos + m.row(1) * 200.0f - m.row(2) * 1458.5615f;
    cObjSetRecord record = sCarcassTemplate;
    gharl_model::setRecordPosition(record, at);
    record.mParam[0] = getIntactMask();
    uCharacter* carcass = nullptr;
    if (!spawnFromSetRecord(record, &carcass) || !carcass)
        return;
    carcass->mpGenerator = this;
    carcass->setQuat(mQuat);
    if (auto* remains = zeCast<uOm4025>(carcass)) {
        remains->mIntactMask = getIntactMask();
        if (const cHit::DmgInfo* info = mHit.mpDmgInfo; info && info->Flag)
            remains->setDamage(info->DmgPos, info->DmgVec);
    }
}
