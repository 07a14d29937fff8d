// The two-clawed creature's mode-2 moves: under the ground, hidden starts, the entrance and the shedding.
#include "GameShared.h"
#include "GharlModel.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uGh00.h"

#include <algorithm>

namespace {

constexpr u32 kSeqIkChange = 1u << 2;
constexpr u32 kEfcFree6 = 0x4000;
constexpr u32 kGh00Flag0Hidden = 1u << 1;
constexpr u32 kGh00MomentHidden = 0xE;
constexpr u32 kMomentTravel = 1u << 2;
constexpr u32 kSynchroTravel = 1u << 1;
constexpr u32 kMomentEntrance = 0x4C0;
constexpr u32 kMissionBank = 5;
constexpr const char* kEntranceBank = "EF\\EF_GH00_TOJO\\EF_GH00_TOJO";
// Distance covered on each moving call of the plain travel. The same figure sets its budget, so
// 900 units away gives 900 / 30 = 30 frames.
constexpr f32 kTravelStep = 30.0f;
constexpr f32 kHomingStep = 120.0f;
constexpr f32 kHomingFrames = 150.0f;
constexpr f32 kStuckFrames = 60.0f;

}  // namespace

// Called when kind 6 surfaces and when the entrance lands. mIsBgmSet lets only the first call
// through, and it is set even if there is no sound system or the music is not prepared, so a
// failed attempt is not repeated on the next call.
void uGh00::startBattleMusic() {
    if (mIsBgmSet)
        return;
    if (sVelderSound* sound = sVelderSound::spInstance; sound && sound->prepareBgm(2, 5))
        sound->startBgm(2, nullptr);
    mIsBgmSet = true;
}

// Actions: 0 the homing motion, 3-5 burrowing, the travel and surfacing, 6, 10 and 15 the hidden starts,
// 11 the drop-in, 12 lying down, 13 and 14 the turns toward the start point, 16 the entrance, 17 the
// shedding of the plates; the others play one motion.
void uGh00::modeHandler2() {
    // mRno2 picks the action and mRno3 is the step within it. The actions written out in this file
    // take mRno3 == 0 to mean "not begun" and do their one-time setup then, so a new action must
    // be entered with mRno3 at 0.
    const u32 action = mRno2;
    switch (action) {
    case 0:
        homingMotion();
        break;
    case 1:
        playOnce(126, 10.0f, Motion::AttrNoLoop, 35.0f);
        break;
    case 2:
        playOnce(72, 0.0f, Motion::AttrNoLoop, 99.0f);
        break;
    case 3:
        burrow();
        break;
    case 4:
        travelUnderGround();
        break;
    case 5:
        surface(false);
        break;
    case 6:
        // Motion 15 is also the one surface(false) plays.
        hideStart(15, false, true);
        break;
    case 7:
        // The random bit is drawn on every call, but playOnce uses the motion number only on the
        // first, so the choice between 21 and 22 holds for the whole action.
        playOnce((randomBit() ? 21 : 22), 10.0f, Motion::AttrNoLoop, 0.0f);
        break;
    case 8:
    case 9:
        playOnce(action == 8 ? 25 : 24, 10.0f, Motion::AttrNoLoop, 0.0f);
        break;
    case 10:
        hideStart(12, false, false);
        break;
    case 11:
        dropIn();
        break;
    case 12:
        stayDown();
        break;
    case 13:
        turnInPlace(mInitPos);
        break;
    case 14:
        turnHome();
        break;
    case 15:
        hideStart(12, true, false);
        break;
    case 16:
        entranceSequence();
        break;
    case 17:
        shedPlates();
        break;
    case 18:
        playOnce(1, 10.0f, 0, 0.0f);
        break;
    case 19:
        playOnce(26, 10.0f, Motion::AttrNoLoop, 0.0f);
        break;
    default:
        break;
    }
}

// Returns true only on the call that starts the motion. Callers use this to tell their setup frame
// from the frames that follow. The step moves to 1 here, so a caller must not also use mRno3 == 0
// for setup after this call.
bool uGh00::playOnce(u16 motion, f32 blend, u32 attr, f32 from) {
    if (mRno3 != 0)
        return false;
    playMotion(motion, blend, attr, from);
    mRno3 = 1;
    return true;
}

void uGh00::hideStart(u16 motion, bool isDrawn, bool isGroundMove) {
    // Raised again on every call, so the timer cannot run out while the action lasts; max leaves a
    // longer time already granted untouched.
    mMutekiTimer = std::max(mMutekiTimer, 4.0f);
    if (mRno3 == 0) {
        // The fifth argument is the speed. At 0 the creature holds the pose until a later action
        // plays a motion.
        uModel::setMotion(0, motion, 0.0f, 0.0f, 0.0f, Motion::AttrNoLoop);
        if (!isDrawn)
            setTrans(false);
        mUCharFlag0 |= kGh00Flag0Hidden;
        // A ground start waits as if it had burrowed, and surface(false) later clears
        // mIsGroundMove. The other starts switch the jump state off instead, and dropIn sets it to
        // falling.
        if (isGroundMove)
            mIsGroundMove = true;
        else
            mJump.mRno = cJump::PhaseOff;
        mRno3 = 1;
    }
    mMomentFlag |= kGh00MomentHidden;
}

void uGh00::homingMotion() {
    // Busy from the start of the motion until frame 60. As it starts at frame 30, that is the
    // first 30 frames of play.
    if (playOnce(23, 10.0f, Motion::AttrNoLoop, 30.0f))
        mStatus |= kStatusBusy;
    else if (getMotion(0).mFrame >= 60.0f)
        mStatus &= ~kStatusBusy;
    if (getMotSeq(0) & kSeqHoming)
        turnTowardTargetScaled(16, 0);
}

// Step 0 shows the creature and starts the fall, step 1 waits for the jump state to report the
// ground, and step 2 waits for the landing motion to end before busy is cleared. The landing is
// read from mJump, which this method does not advance itself.
void uGh00::dropIn() {
    if (mRno3 == 0) {
        setTrans(true);
        turnTowardTarget(2048, 0);
        // The creature has just been turned, so the antenna is settled after the turn and not
        // before it.
        mAntenna.settle(*this);
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
        playMotion(12, 0.0f);
        enterBusy(1);
    } else if (mRno3 == 1 && mJump.mRno == cJump::PhaseGround) {
        playMotion(14, 4.0f);
        requestShake(getPos(), 20, 30.0f, 30000, 10000);
        mRno3 = 2;
    } else if (mRno3 == 2 && isMotionEnded()) {
        mStatus &= ~kStatusBusy;
    }
}

void uGh00::stayDown() {
    if (!playOnce(128, 10.0f, Motion::AttrNoLoop, 1.0f) && isMotionEnded())
        playMotion(128, 2.0f, 0, 1.0f);
    // Set anew on every call, so the countdown starts from 1800 only when this action is left.
    setDownTimer(1800.0f);
}

void uGh00::turnHome() {
    if (playOnce(8, 10.0f, 0, 0.0f))
        mStatus |= kStatusBusy;
    else
        endBusyWithMotion();
    // The angle passed is 8 * pi / 2048 = 0.0123 radians, about 0.7 degrees, for a frame step of
    // 1. Scaling by frameStep() keeps the turn rate the same at other frame rates.
    rotateTowardPointAboutAxis(1, 2, mInitPos, 8.0f * frameStep() * 3.14159265f / 2048.0f, 0.0f);
    mMomentFlag |= kMomentSlowWalk;
}

// mWork[2] is the counter: 0 waits for the motion's action mark, 1 to 3 shed plates 6, 4 and 5 on
// successive calls, and 4 means done. Because it rests at 4 and not 0, a mark that is still up
// cannot start the shedding again.
void uGh00::shedPlates() {
    if (playOnce(144, 20.0f, Motion::AttrNoLoop, 32.0f)) {
        mStatus |= kStatusBusy;
        mWork[2] = 0.0f;
        return;
    }
    if (mWork[2] == 0.0f && (getMotSeq(0) & kSeqAction))
        mWork[2] = 1.0f;
    if (mWork[2] >= 1.0f && mWork[2] <= 3.0f) {
        static constexpr u32 kPlates[] = {6, 4, 5};
        const u32 plate = kPlates[u32(mWork[2]) - 1];
        // The amount is the part's full life, negated, so it scales with whatever life the plate
        // was given. The counter 1.0 reads kPlates[0], which is 6.
        damagePart(plate, -getPartsLifeMax(plate));
        mWork[2] += 1.0f;
    }
    endBusyWithMotion();
}

// Without a main system the answer is false, so action 7 then plays motion 22.
bool uGh00::randomBit() const {
    sVelderMain* main = sVelderMain::getInstance();
    return main && (main->rand() & 1) != 0;
}

// Step 0 starts the motion, the action mark moves it to step 2, and the motion's end to step 3,
// after which calls only hold the foot adjustment off. Clearing busy at the end and leaving
// mIsGroundMove set hands over to the travel or the surfacing.
void uGh00::burrow() {
    mFootAdjust = false;
    sVelderEffect* fx = effects();
    if (mRno3 == 0) {
        playMotion(16, 12.0f);
        ZeVector3 ground = getPos();
        const s32 body = checkGroundWithin(ground, 200.0f);
        const ZeVector3 forward = getWorldMatrix(-1)->row(2);
        if (body >= 0 && fx)
            fx->requestEffectKind4(getBurrowEffectId(), body, &ground, &forward, nullptr, 0, 0, 0, 0);
        enterBusy(1);
        return;
    }
    if (mRno3 > 2)
        return;
    // Unhurt from the motion's action mark on.
    if (getMotSeq(0) & kSeqAction)
        mRno3 = 2;
    if (mRno3 == 2)
        mMutekiTimer = std::max(mMutekiTimer, 2.0f);
    // Each claw's dig mark raises the dig effect of the ground it strikes and shakes the ground there.
    const u32 fired = getMotSeqTri(1);
    // Joint 41 goes with the kEfcDown2 mark and joint 37 with kEfcFree3. surface() uses the same
    // pairing, so the two must be changed together.
    for (u32 i = 0; i < 2; ++i) {
        if (!(fired & (i == 0 ? kEfcDown2 : kEfcFree3)))
            continue;
        const Joint* claw = getJoint(i == 0 ? 41 : 37);
        if (!claw)
            continue;
        ZeVector3 ground = claw->mWorldMat.translation();
        const s32 body = checkGround(ground, 0.0f, -500.0f);
        // A claw with no ground within 500 below it raises neither the effect nor the shake, and
        // the other claw is still tried.
        if (body < 0)
            continue;
        if (fx)
            fx->requestEffectKind4(i == 0 ? getDigEffectIdA() : getDigEffectIdB(), body, &ground, nullptr,
                                   nullptr, 0, 0, 0, 0);
        requestShake(ground, 8, 4.0f, 8000, 5000);
    }
    if (fired & kEfcFree4)
        requestShake(getPos(), 14, 20.0f, 30000, 10000);
    // Gone under: hidden and moving under the ground.
    if (isMotionEnded()) {
        setTrans(false);
        mStatus &= ~kStatusBusy;
        mIsGroundMove = true;
        mRno3 = 3;
    }
}

// Prefers the live position of the target and falls back to the stored mTargetPos when there is no
// target or it is not a uCoord.
ZeVector3 uGh00::targetPosition() const {
    const auto* coord = zeCast<uCoord>(mpTarget);
    return coord ? coord->getPos() : mTargetPos;
}

// Moves the hidden creature by setPos, in one of two ways picked by isArmored(): homing follows a
// moving target, the plain travel goes to the fixed mGroundPos. Step 1 travels; step 2 is the end,
// where only the protection and the flags set at the top are still refreshed.
void uGh00::travelUnderGround() {
    mMutekiTimer = std::max(mMutekiTimer, 4.0f);
    mMomentFlag |= kMomentTravel;
    mSynchroFlag |= kSynchroTravel;
    const bool isHoming = isArmored();
    // These are names for shared work slots. shedPlates and entranceSequence use mWork[2] too, so
    // step 0 must set all three before step 1 reads them.
    f32& budget = mWork[0];
    f32& stuck = mWork[1];
    f32& pulse = mWork[2];
    if (mRno3 == 0) {
        enterBusy(1);
        // The homing heads for the target plus the offset `mGroundPos` had from it; the plain travel has
        // the frames its distance takes at `kTravelStep` a frame.
        if (isHoming) {
            budget = kHomingFrames;
            // From here on mGroundPos is an offset and no longer a place. With the ground point at
            // x 500 and the target at x 300 the offset is 200; if the target moves to x 1000, the
            // travel heads for 1200. Without a target it is zero, and the next call ends the
            // travel.
            mGroundPos = mpTarget ? mGroundPos - mTargetPos : ZeVector3();
        } else {
            budget = length(mGroundPos - getPos()) / kTravelStep;
        }
        stuck = 0.0f;
        mFTimer0 = mFTimer1 = 0.0f;
        pulse = 10.0f;
        // The motion is held at speed 0, since the travel itself moves the creature.
        uModel::setMotion(0, 16, 0.0f, 87.0f, 0.0f, Motion::AttrNoLoop);
        return;
    }
    if (mRno3 != 1)
        return;
    // Pressing on a wall for 60 frames ends either travel.
    stuck = (mScrAdj.mHitFlag & kWallContact) ? stuck + frameStep() : 0.0f;
    // The stuck count drops to 0 on a frame without wall contact, so the 60 frames must be
    // unbroken.
    const f32 step = frameStep();
    ZeVector3 direction;
    bool isOver = false;
    if (isHoming) {
        isOver = !mpTarget || budget <= 0.0f || !isOnGround() || stuck >= kStuckFrames;
        if (!isOver) {
            const ZeVector3 destination = targetPosition() + mGroundPos;
            const ZeVector3 to = destination - getPos();
            const f32 distance = length(to);
            direction = to;
            // Within one step of the goal the creature is put exactly on it. Zeroing the budget
            // ends the travel on the next call, while this call still plays its sound and trail.
            if (distance < kHomingStep) {
                setPos(destination);
                budget = 0.0f;
            } else {
                // Scales the gap down to 120 units: at a distance of 480 the creature moves a
                // quarter of the way. The distance is at least 120 here, so it cannot divide by
                // zero.
                setPos(getPos() + to * (kHomingStep / distance));
                budget -= step;
            }
        }
    } else {
        ZeVector3 probe = getPos();
        // Besides the budget and the wall, a testGround result above 1 stops the plain travel
        // where it is.
        isOver = budget <= 0.0f || testGround(probe, -100.0f, 100.0f) > 1 || stuck >= kStuckFrames;
        if (!isOver) {
            budget -= step;
            const ZeVector3 to = mGroundPos - getPos();
            const f32 distance = length(to);
            direction = to;
            // The last step lands on mGroundPos without overshooting, and a distance of 0 takes
            // this branch too, which avoids the division.
            setPos(distance <= kTravelStep ? mGroundPos : getPos() + to * (kTravelStep / distance));
        }
    }
    if (isOver) {
        mStatus &= ~kStatusBusy;
        mRno3 = 2;
        return;
    }
    // The rumble (plain travel only), the digging sound and the trail, quicker while homing.
    mFTimer0 += step;
    mFTimer1 += step;
    pulse -= step;
    if (!isHoming && pulse <= 0.0f) {
        requestShake(getPos(), 10, 5.0f, 5000, 5000);
        // Adding the period keeps the overshoot: a pulse of -0.5 becomes 9.5, so the rhythm does
        // not drift. The sound and trail timers subtract their period for the same reason.
        pulse += 10.0f;
    }
    const f32 soundEvery = isHoming ? 24.0f : 30.0f;
    if (mFTimer0 >= soundEvery) {
        mFTimer0 -= soundEvery;
        if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan)
            sound->playSe(mpResMan->getSound(0), isHoming ? 48 : 55, this, this, 0);
    }
    const f32 trailEvery = isHoming ? 5.0f : 10.0f;
    if (mFTimer1 >= trailEvery) {
        mFTimer1 -= trailEvery;
        ZeVector3 ground = getPos();
        const s32 body = testGround(ground, -100.0f, 100.0f);
        // The trail lies flat, so height is dropped from the direction. A purely vertical or zero
        // movement has nothing left to normalize and uses +Z.
        const ZeVector3 facing = length(ZeVector3(direction.x, 0.0f, direction.z)) > 0.0f
                                     ? normalize(ZeVector3(direction.x, 0.0f, direction.z))
                                     : ZeVector3(0.0f, 0.0f, 1.0f);
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind4(getTunnelEffectId(), body, &ground, &facing, nullptr, 0, 0, 0, 0);
    }
}

// Serves both the end of the travel and an attack from below. Step 0 shows and turns the creature,
// step 1 runs to the action mark, step 2 to the motion's end, and step 3 is finished.
void uGh00::surface(bool isAttack) {
    const u32 fired = getMotSeqTri(1);
    if (mRno3 == 0) {
        playMotion(isAttack ? 74 : 15, 0.0f, Motion::AttrNoLoop, 6.0f);
        setTrans(true);
        turnTowardTarget(2048, 0);
        mAntenna.settle(*this);
        // mTimer0 is a latch here, not a clock: 0 until the IK mark has been seen, then 1. While
        // it is 0 the foot adjustment is switched off again on every call.
        mTimer0 = 0;
        mFootAdjust = false;
        ZeVector3 ground = getPos();
        const s32 body = checkGround(ground, 100.0f, -500.0f);
        const ZeVector3 ahead = getWorldMatrix(-1)->row(2);
        const ZeVector3 flat(ahead.x, 0.0f, ahead.z);
        const ZeVector3 facing = length(flat) > 0.0f ? normalize(flat) : ZeVector3(0.0f, 0.0f, 1.0f);
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind4(getEmergeEffectId(), body, &ground, &facing, nullptr, 0, 0, 0, 0);
        if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan)
            sound->playSeAt(mpResMan->getSound(0), 155, this, getPos(), this, 0);
        mFTimer1 = 6.0f;
        mStatus |= kStatusBusy;
        if (!isAttack) {
            mIsGroundMove = false;
            mMutekiTimer = std::max(mMutekiTimer, 2.0f);
            if (mKind == 6)
                startBattleMusic();
        }
        mRno3 = 1;
        return;
    }
    // The surfacing blast 6 frames in, 50 above and 100 ahead of the creature.
    if (mFTimer1 > 0.0f) {
        mFTimer1 -= frameStep();
        // Tested inside the check for a running timer, so the blast is made only on the call that
        // crosses zero.
        if (mFTimer1 <= 0.0f) {
            const ZeMatrix& frame = *getWorldMatrix(-1);
            const ZeVector3 at =
                getPos() + normalize(frame.row(1)) * 50.0f + normalize(frame.row(2)) * 100.0f;
            auto* blast = new uShellEffectA3(at, at + frame.row(2), this, this, &mpBlast[2], 9, 0, 0,
                                             uShellEffectA3::kOwnRadius);
            if (blast)
                gharl_model::addShell(blast, mControlStatus);
        }
    }
    // As a travel's end it is unhurt and hidden until the motion's action mark; as an attack it is never
    // knocked down, takes no reaction until the mark and stays hidden until the motion ends. The feet
    // adjust only from the motion's IK mark on.
    if (mRno3 == 1 || mRno3 == 2) {
        if (isAttack) {
            mMomentFlag |= mRno3 == 1 ? MomentNoDown | MomentNoReaction : u32(MomentNoDown);
        } else if (mRno3 == 1) {
            mMutekiTimer = std::max(mMutekiTimer, 2.0f);
        }
        if (getMotSeq(0) & kSeqAction) {
            mRno3 = 2;
            if (!isAttack)
                mUCharFlag0 &= ~kGh00Flag0Hidden;
        }
        if (getMotSeq(0) & kSeqIkChange)
            mTimer0 = 1;
        if (mTimer0 == 0)
            mFootAdjust = false;
        if (isMotionEnded()) {
            if (isAttack)
                mUCharFlag0 &= ~kGh00Flag0Hidden;
            mStatus &= ~kStatusBusy;
            mRno3 = 3;
        }
    }
    // The motion's marks shake the ground: the claws' and the body's.
    if (isAttack) {
        if (fired & kEfcFree4)
            requestShake(getPos(), 10, 25.0f, 30000, 10000);
        return;
    }
    for (u32 i = 0; i < 2; ++i) {
        if (!(fired & (i == 0 ? kEfcDown2 : kEfcFree3)))
            continue;
        // The shake is centred below the claw joint by the heel height.
        if (const Joint* claw = getJoint(i == 0 ? 41 : 37))
            requestShake(claw->mWorldMat.translation() - ZeVector3(0.0f, mHeelHeight, 0.0f), 8, 10.0f, 20000,
                         1000);
    }
    if (fired & (kEfcFree4 | kEfcFree5))
        requestShake(getPos(), 10, 25.0f, 30000, 10000);
    if (fired & kEfcFree6)
        requestShake(getPos(), 20, 30.0f, 30000, 10000);
}

void uGh00::entranceSequence() {
    if (!isShown())
        mMutekiTimer = std::max(mMutekiTimer, 2.0f);
    if (mRno3 <= 7)
        mMomentFlag |= kMomentEntrance;
    sVelderSound* sound = sVelderSound::spInstance;
    sVelderEffect* fx = effects();
    sVelderMain* main = sVelderMain::getInstance();
    const auto play = [&](s32 no) {
        if (sound)
            sound->playSeByName(kEntranceBank, no, this, this, 0);
    };
    const auto effect5 = [&](u32 id) {
        if (fx)
            fx->requestEffectKind5(id, nullptr, nullptr, nullptr, 0, 0, 0, 0, -1);
    };
    // With a frame step of 1 the waits add up to this timeline: rumbles at frames 26, 46 and 106,
    // the effects of step 4 at 126, the creature shown at 156 and its falling motion played at
    // 179.
    f32& wait = mFTimer0;
    // Steps 1-6 each wait out their timer before they act; step 9 counts its own down.
    if (mRno3 >= 1 && mRno3 <= 6) {
        wait -= frameStep();
        if (wait > 0.0f)
            return;
    } else if (mRno3 == 9) {
        // Step 9 goes on into the switch without waiting, because it must also watch for the end
        // of the motion.
        wait -= frameStep();
    }
    switch (mRno3) {
    case 0:
        mStatus |= kStatusBusy;
        play(0);
        if (main)
            main->setMissionEventFlag(0x10000000, kMissionBank);
        mInitPos.y = -17160.0f;
        mWork[2] = 0.0f;  // the last step's shake is still to come
        wait = 26.0f;
        mRno3 = 1;
        break;
    case 1:
        // Three rumbles grow stronger before the drop.
        play(2);
        requestShake(getPos(), 20, 20.0f, 20000, 0);
        effect5(0x05000112);
        wait = 20.0f;
        mRno3 = 2;
        break;
    case 2:
        requestShake(getPos(), 20, 25.0f, 20000, 0);
        effect5(0x05000112);
        wait = 60.0f;
        mRno3 = 3;
        break;
    case 3:
        play(4);
        requestShake(getPos(), 20, 35.0f, 30000, 5000);
        effect5(0x05000112);
        wait = 20.0f;
        mRno3 = 4;
        break;
    case 4:
        effect5(0x05000110);
        effect5(0x05000111);
        play(6);
        wait = 30.0f;
        mRno3 = 5;
        break;
    case 5:
        // Shown and dropped from above.
        setTrans(true);
        mAntenna.settle(*this);
        // Held at speed 0 while the fall begins; step 6 plays the same motion for real 23 frames
        // later.
        uModel::setMotion(0, 12, 0.0f, 0.0f, 0.0f, Motion::AttrNoLoop);
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
        if (main)
            main->setMissionEventFlag(0x80000000 | 0x40000000, kMissionBank);
        wait = 23.0f;
        mRno3 = 6;
        break;
    case 6:
        play(8);
        playMotion(12, 0.0f);
        mRno3 = 7;
        // Falls through so that a landing already reached is handled on this same call.
        [[fallthrough]];
    case 7:
        if (mJump.mRno == cJump::PhaseGround) {
            landEntrance();
            mRno3 = 8;
        }
        break;
    case 8:
        // Landed: motion 144 with one shake 25 frames in; free at frame 122.
        if (isMotionEnded()) {
            playMotion(144, 10.0f, Motion::AttrNoLoop, 35.0f);
            wait = 25.0f;
            mRno3 = 9;
        }
        break;
    case 9:
        // The timer keeps running below zero, so mWork[2] is what limits the shake to one.
        if (wait <= 0.0f && mWork[2] == 0.0f) {
            play(10);
            requestShake(getPos(), 40, 5.0f, 5000, 1000);
            mWork[2] = 1.0f;
        }
        if (isMotionEnded() || getMotion(0).mFrame >= 122.0f)
            mStatus &= ~kStatusBusy;
        break;
    default:
        break;
    }
}

// Run once by step 7, when the jump state reaches the ground. It plays motion 14, whose end step 8
// waits for.
void uGh00::landEntrance() {
    const ZeVector3 at = getPos();
    const ZeVector3 ahead = at + getWorldMatrix(-1)->row(2);
    auto* blast = new uShellEffectA3(at, ahead, this, this, &mpBlast[3], 1, 0, 0, uShellEffectA3::kOwnRadius);
    if (blast)
        gharl_model::addShell(blast, mControlStatus);
    playMotion(14, 4.0f);
    startBattleMusic();
    ZeVector3 ground = at;
    const s32 body = testGround(ground, -100.0f, 100.0f);
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind4(getEntranceEffectId(), body, &at, nullptr, nullptr, 0, 0, 0, 0);
    requestShake(at, 30, 50.0f, 30000, 10000);
}
