// The largest mech's actions: the two action tables, the mode changes, the hover movement, the hit
// reactions, the body aim, the body and blade hit nodes, the jets and the sound stops.
#include "GameShared.h"
#include "uRg42.h"

#include "GameMath.h"
#include "cGameAreas.h"
#include "cHitUniqueID.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <cmath>

namespace {

constexpr u32 kFlag0NoTurn = 1u << 17;
constexpr u32 kSynchroMode2 = 0x8000000;

/// The jets: the sequence bit's flag, its part, synchro bit, the effect of a broken part and the light.
struct Jet {
    bool uRg42::*mpFlag;
    u32 mPart;
    u32 mSynchro;
    u32 mBroken;
    u32 mLight;
};
constexpr Jet kJets[] = {{&uRg42::mIsJetEfcLegR, 7, 0x20000000, 0x0500013E, 0x01000020},
                         {&uRg42::mIsJetEfcLegL, 8, 0x40000000, 0x0500013F, 0x01000021},
                         {&uRg42::mIsJetEfcLegC, 9, 0x80000000, 0x0500013D, 0x0100001F},
                         {&uRg42::mIsJetEfcArmR, 2, 0x8, 0x05000141, 0x01000023},
                         {&uRg42::mIsJetEfcArmL, 3, 0x10, 0x05000140, 0x01000022}};

}  // namespace

void uRg42::play(u16 motion, u32 attr) { startMotion(motion, 5.0f, 0.0f, mBaseMotSpd, attr); }

void uRg42::offCycle(bool start, bool restart) {
    if (start)
        mOffTimer = kOffTime;
    lockUnlessComputer();
    const bool runsOut = mOffTimer - frameStep() <= 0.0f;
    cycleUnlock(mOffTimer, kOffTime);
    if (restart && runsOut)
        mOffTimer = kOffTime;
}

void uRg42::turnToTarget42() {
    if (!(mUCharFlag0 & kFlag0NoTurn))
        turnToward(mTargetPos, mTurnSpeed, 0);
}

// The first action table (0 to 25): waits, hover moves, rises and falls, dashes, the mode changes and poses;
// the moves and rises turn to the target first.
void uRg42::dispatchAction() {
    const u8 action = mRno2;
    if (action > 25)
        return;
    if (action == 1 || (action >= 4 && action <= 13 && action != 8))
        turnToTarget42();
    switch (action) {
    case 0:
        actWait42(false);
        break;
    case 1:
        actHoverMove();
        break;
    case 2:
        actHoverMoveEnd();
        break;
    case 3:
        actTurn42();
        break;
    case 4:
    case 6:
        actRise(action == 4, false);
        break;
    case 5:
        actRiseEnd(19, 31);
        break;
    case 7:
        actRiseEnd(22, 34);
        break;
    case 8:
        actWait42(true);
        break;
    case 9:
    case 11:
        actRise(action == 9, true);
        break;
    case 10:
        actRiseEnd(19, 19);
        break;
    case 12:
        actRiseEnd(22, 22);
        break;
    case 13:
        actForwardDash();
        break;
    case 14:
        actDashEnd();
        break;
    case 15:
        actSideMove();
        break;
    case 16:
    case 17:
    case 18:
    case 19:
        actChangeMode(u8(action - 16));
        break;
    case 20:
        actPose70();
        break;
    case 21:
    case 22:
        actGuardPose(action == 22);
        break;
    case 23:
        actPose158();
        break;
    default:
        actPoseStill(action == 24 ? 159 : 160);
        break;
    }
    afterAction();
}

// The wait: the idle loop of the body mode (the plain idle when `plain`), facing the target except in mode 2
// or when empty; unlocked every `kOffTime` frames.
void uRg42::actWait42(bool plain) {
    if (plain || (mMode != 2 && mControlStatus != 0))
        turnToTarget42();
    if (mRno3 == 0) {
        mRno3 = 1;
        setActionCategory(0);
        static constexpr u16 kWaits[kModeNum] = {0, 144, 24, 151};
        play(plain || mMode >= kModeNum ? 0 : kWaits[mMode], kAttrLoop);
        offCycle(true);
        return;
    }
    offCycle(false);
}

// The hover move along the stick: the start motions, then the move loops blended by the stick's sideways
// and forward parts, switched as its direction changes, while the hover speed builds up.
void uRg42::actHoverMove() {
    const ZeVector3 v = mMoveVec;
    const f32 speed = getMoveMotionSpeed();
    const auto blends = [&] {
        getMotion(0).mBlend = std::fabs(v.x);
        if (getBlendNum() > 1)
            getMotion(1).mBlend = std::fabs(v.z);
    };
    switch (mRno3) {
    case 0:
        setActionCategory(13);
        offCycle(true);
        playLayer(0, v.x < 0.0f ? 7 : 10, 5.0f, 0.0f, speed, kAttrLoop);
        playLayer(1, v.z < 0.0f ? 1 : 4, 5.0f, 0.0f, speed, kAttrLoop);
        blends();
        startHoverDashEffect();
        mRno3 = 1;
        return;
    case 1:
        offCycle(false);
        if (isLayer0Ended()) {
            playLayer(0, v.x < 0.0f ? 8 : 11, 5.0f, 0.0f, speed, kAttrLoop);
            playLayer(1, v.z < 0.0f ? 2 : 5, 5.0f, 0.0f, speed, kAttrLoop);
            blends();
            startHoverMove(0);
            mRno3 = 2;
        }
        return;
    default: {
        offCycle(false);
        const u16 wanted[2] = {u16(v.x < 0.0f ? 8 : 11), u16(v.z < 0.0f ? 2 : 5)};
        switchLoopPair(wanted, 15.0f, speed);
        blends();
        accelerateHoverMove(0);
        return;
    }
    }
}

void uRg42::actHoverMoveEnd() {
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusLocked;
        const ZeVector3 v = mMoveVec;
        const f32 speed = getMoveMotionSpeed();
        playLayer(0, v.x < 0.0f ? 9 : 12, 5.0f, 0.0f, speed, kAttrLoop);
        playLayer(1, v.z < 0.0f ? 3 : 6, 5.0f, 0.0f, speed, kAttrLoop);
        getMotion(0).mBlend = std::fabs(v.x);
        if (getBlendNum() > 1)
            getMotion(1).mBlend = std::fabs(v.z);
        return;
    }
    unlockAtMotionEnd();
}

// The turn on the spot toward the stick: a small turn steps left or right, a larger one plays one of two
// turn motions at random; the yaw follows by 16 a frame until it faces that way.
void uRg42::actTurn42() {
    const ZeVector3 point = getPos() + mMoveVec * 10.0f;
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusLocked;
        mFTimer1 = getAngle().y;
        const bool mode0 = mMode == 0;
        if (getAngleTo(point) <= 1280) {
            const u16 s = getSignedAngleTo(point) > 0 ? 1 : 0;
            play(u16((mode0 ? 13 : 35) + s));
        } else {
            sVelderMain* main = sVelderMain::getInstance();
            const u16 r = u16((main ? main->rand() : 10u) & 1u);
            play(u16((mode0 ? 16 : 36) - r));
        }
        return;
    }
    if (stepYawToward(mFTimer1, getAngleToPos(point), 16)) {
        mStatus &= ~kStatusLocked;
        setAngleY(mFTimer1);
    }
}

// A rise or a descent at hover speed 100 and up, on the plain motions in mode 0 or when `straight`, on the
// mode's own otherwise; a rise throws up dust at the feet as it leaves.
void uRg42::actRise(bool rise, bool straight) {
    const bool mode0 = straight || mMode == 0;
    switch (mRno3) {
    case 0:
        mRno3 = 1;
        setActionCategory(11);
        offCycle(true);
        if (rise)
            play(mode0 ? 17 : 29, kAttrPlay);
        else
            play(mode0 ? 20 : 32, kAttrFollow);
        startHoverDashEffect();
        return;
    case 1:
        offCycle(false);
        if (!isLayer0Ended())
            return;
        play(rise ? (mode0 ? 18 : 30) : (mode0 ? 21 : 33), kAttrFollow);
        mHoverAcc = 100.0f;
        if (rise) {
            if (sVelderEffect* effect = effects()) {
                for (const u32 joint : {getFootJointL(), getFootJointR()}) {
                    if (!hasJoint(joint))
                        continue;
                    const ZeVector3 at = jointPos(joint);
                    effect->requestEffectKind4(0x04000002, mScrAdj.mFloorMaterial, &at, nullptr, this, 0, 0,
                                               0, kEffectLine);
                }
            }
        }
        mRno3 = 2;
        return;
    default:
        offCycle(false);
        accelerateHoverMove(rise ? 1 : 2);
        return;
    }
}

void uRg42::actRiseEnd(u16 mode0, u16 others) {
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusLocked;
        setActionCategory(11);
        play(mMode == 0 ? mode0 : others);
        return;
    }
    unlockAtMotionEnd();
}

// The forward dash: after the start motion it flies at 200 along the stick, speeding up by 30 a frame to 400.
void uRg42::actForwardDash() {
    switch (mRno3) {
    case 0:
        mRno3 = 1;
        setActionCategory(13);
        offCycle(true);
        playLayer(0, 1, 5.0f, 0.0f, getMoveMotionSpeed(), kAttrPlay);
        startHoverDashEffect();
        return;
    case 1:
        offCycle(false);
        if (!isLayer0Ended())
            return;
        play(2, kAttrLoop);
        mHoverAcc = 200.0f;
        setHoverCommand();
        mRno3 = 2;
        return;
    default:
        offCycle(false);
        playLayer(0, 2, 0.0f, getMotion(0).mFrame, mBaseMotSpd, kAttrLoop);
        mHoverAcc = std::fmin(mHoverAcc + 30.0f * frameStep(), 400.0f);
        setHoverCommand();
        return;
    }
}

void uRg42::actDashEnd() {
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusLocked;
        playLayer(0, 3, 5.0f, 0.0f, getMoveMotionSpeed(), kAttrPlay);
        return;
    }
    unlockAtMotionEnd();
}

void uRg42::actSideMove() {
    if (mRno3 == 0) {
        mRno3 = 1;
        setActionCategory(13);
        offCycle(true);
        playLayer(0, mMoveVec.z < 0.0f ? 24 : 26, 5.0f, 0.0f, getMoveMotionSpeed(), kAttrLoop);
        startHoverMove(0);
        return;
    }
    offCycle(false);
    accelerateHoverMove(0);
}

// Actions 16 to 19: the mech guards while it plays the change into body mode `mode` (which motion leads into
// mode 1 depends on the mode it leaves); the new mode and its ride check ranges apply at once, and its turn
// speed once the motion ends.
void uRg42::actChangeMode(u8 mode) {
    mIsGuard = true;
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusLocked;
        u16 motion = 0;
        switch (mode) {
        case 0:
            motion = 146;
            break;
        case 1:
            motion = mMode == 0 ? 145 : mMode == 2 ? 147 : mMode == 3 ? 149 : 0;
            break;
        case 2:
            motion = 148;
            break;
        default:
            motion = 150;
            break;
        }
        play(motion);
        mMode = mode;
        setRideCheckRange(getRideCheckTable());
        return;
    }
    if (unlockAtMotionEnd()) {
        mTurnSpeed = mControlStatus == ControlPlayer ? 128 : 32;
        if (mode == 2)
            mSynchroFlag |= kSynchroMode2;
    }
}

// Action 20: motion 70, then 30 frames of the idle before the mech is free.
void uRg42::actPose70() {
    switch (mRno3) {
    case 0:
        mRno3 = 1;
        mStatus |= kStatusLocked;
        play(70);
        return;
    case 1:
        if (isLayer0Ended()) {
            startMotion(0, 30.0f, 0.0f, mBaseMotSpd, kAttrPlay);
            mFTimer0 = 30.0f;
            mRno3 = 2;
        }
        return;
    case 2:
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            mStatus &= ~kStatusLocked;
            mRno3 = 3;
        }
        return;
    default:
        return;
    }
}

void uRg42::actGuardPose(bool second) {
    mIsGuard = true;
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusLocked;
        if (second)
            startMotion(157, 0.0f, 0.0f, mBaseMotSpd * frameStep(), kAttrLoop);
        else
            play(156);
        return;
    }
    unlockAtMotionEnd();
}

void uRg42::actPose158() {
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusLocked;
        play(158);
        requestEffectKind6OnMech(0x0600003B, 0);
        return;
    }
    unlockAtMotionEnd();
}

void uRg42::actPoseStill(u16 motion) {
    mSpd = ZeVector3();
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusLocked;
        startMotion(motion, 0.0f, 0.0f, mBaseMotSpd, kAttrPlay);
        return;
    }
    unlockAtMotionEnd();
}

// The second action table (0 to 27): the moves of mode 1, poses, the special attacks, the charge and the
// blade attacks; most turn to the target first.
void uRg42::modeHandler1() {
    const u8 action = mRno2;
    if (action > 27)
        return;
    const bool turns = action <= 12 || action == 14 || action == 20 || action == 21 || action == 22 ||
                       (action >= 24 && action <= 26);
    if (turns)
        turnToTarget42();
    if (action <= 11) {
        actMove1(action);
        return;
    }
    switch (action) {
    case 12:
    case 13:
        actPoseHalf(69, 23.0f, action == 13);
        break;
    case 14:
        actSpecialA();
        break;
    case 15:
        actSpecialB();
        break;
    case 16:
    case 17:
        actCharge(action == 17);
        break;
    case 18:
        actPoseUntilEnd(154);
        break;
    case 19:
        actPoseUntilEnd(155);
        break;
    case 20:
        actPoseUntilEnd(144);
        break;
    case 21:
        actPoseUntilEnd(70);
        break;
    case 22:
    case 23:
        actPoseHalf(71, 20.0f, action == 23);
        break;
    case 24:
    case 25:
    case 26:
        actBladeAttack(u16(72 + action - 24));
        break;
    default:
        actHoverPose75();
        break;
    }
}

void uRg42::actMove1(u8 action) {
    const u32 move = action / 3;   // in place, hover, rising, falling
    const u32 phase = action % 3;  // start, loop, end
    const ZeVector3 v = mMoveVec;
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusLocked;
        const u32 attr = phase == 1 ? kAttrLoop : kAttrPlay;
        if (move == 1) {
            static constexpr u16 kX[3][2] = {{60, 57}, {61, 58}, {62, 59}};
            static constexpr u16 kZ[3][2] = {{51, 54}, {52, 55}, {53, 56}};
            playLayer(0, kX[phase][v.x < 0.0f ? 0 : 1], 5.0f, 0.0f, mBaseMotSpd, attr);
            playLayer(1, kZ[phase][v.z < 0.0f ? 0 : 1], 5.0f, 0.0f, mBaseMotSpd, attr);
            getMotion(0).mBlend = std::fabs(v.x);
            if (getBlendNum() > 1)
                getMotion(1).mBlend = std::fabs(v.z);
        } else {
            static constexpr u16 kFirst[4] = {48, 0, 63, 66};
            play(u16(kFirst[move] + phase), attr);
        }
        if (phase == 1 && move != 0)
            playSe(111);
    }
    if (move != 0)
        accelerateHoverMove(move - 1);
    unlockAtMotionEnd();
}

// A motion played in two halves: the first is free from frame `split`, the second starts there and is free
// at the end.
void uRg42::actPoseHalf(u16 motion, f32 split, bool second) {
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusLocked;
        if (second)
            startMotion(motion, 0.0f, split, mBaseMotSpd, kAttrPlay);
        else
            play(motion);
        return;
    }
    if (second ? isLayer0Ended() : getMotion(0).mFrame >= split)
        mStatus &= ~kStatusLocked;
}

// Action 14 of the second table: motion 76, with its effect and sound at frame 40.
void uRg42::actSpecialA() {
    switch (mRno3) {
    case 0:
        mRno3 = 1;
        mStatus |= kStatusLocked;
        play(76);
        return;
    case 1:
        if (getMotion(0).mFrame < 40.0f)
            return;
        mRno3 = 2;
        if (sVelderEffect* effect = effects())
            effect->requestEffectKind2(0x02000075, nullptr, nullptr, this, 0, 0, 0, 0, kEffectLine, -1);
        playSe(112);
        return;
    default:
        unlockAtMotionEnd();
        return;
    }
}

void uRg42::actSpecialB() {
    switch (mRno3) {
    case 0:
        mRno3 = 1;
        mStatus |= kStatusLocked;
        play(77);
        return;
    case 1:
        if (isLayer0Ended()) {
            play(78);
            mRno3 = 2;
        }
        return;
    default:
        unlockAtMotionEnd();
        return;
    }
}

void uRg42::actCharge(bool b) {
    const u32 synchro = b ? 0x10000000 : 0x4000000;
    mSynchroFlag |= synchro;
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mFTimer0 = difficultyValue(30.0f, 60.0f, 75.0f, 90.0f, 60.0f);
        mHoverAcc = 200.0f;
        setHoverCommand();
        play(151, kAttrLoop);
        requestEffectKind6OnMech(b ? 0x0600003D : 0x0600003C, synchro);
        playSe(81);
        playSe(83);
        if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan && mpResMan->getItem())
            sound->setSeParam14(mpResMan->getSound(0), 83, this, 1.5f, 0);
        if (b)
            playSe(115);
        startHoverDashEffect();
        mRno3 = 1;
    }
    // The first frame already accelerates and counts down.
    if (mRno3 == 1) {
        mHoverAcc = std::fmin(mHoverAcc + 50.0f * frameStep(), 500.0f);
        setHoverCommand();
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            mRno3 = 2;
            play(149);
            if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan && mpResMan->getItem())
                sound->stopSe(mpResMan->getSound(0), 83, this);
            playSe(82);
        }
        return;
    }
    unlockAtMotionEnd();
}

void uRg42::actPoseUntilEnd(u16 motion) {
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusLocked;
        play(motion);
        return;
    }
    unlockAtMotionEnd();
}

// Attack actions 24 to 26: a blade swing on `motion` with the blade blur shown, free and the blur gone
// once the swing ends.
void uRg42::actBladeAttack(u16 motion) {
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusLocked;
        play(motion);
        for (bool& request : mIsBladeBlurAppearReq)
            request = true;
        return;
    }
    if (mRno3 == 1 && isLayer0Ended()) {
        mRno3 = 2;
        mStatus &= ~kStatusLocked;
        for (bool& request : mIsBladeBlurOffReq)
            request = true;
    }
}

// Action 27: the hover pose 75 while it hovers along the stick as the plain move.
void uRg42::actHoverPose75() {
    if (mRno3 == 0) {
        mRno3 = 1;
        play(75, kAttrLoop);
        offCycle(true, true);
        startHoverMove(0);
        accelerateHoverMove(0);
        return;
    }
    offCycle(false, true);
    accelerateHoverMove(0);
}

// The hover movement.

void uRg42::startHoverMove(u32 kind) {
    switch (kind) {
    case 0:
        mHoverAcc = 150.0f;
        break;
    case 1:
    case 2:
        mHoverAcc = 100.0f;
        return;
    case 3:
    case 4:
        mHoverAcc = 200.0f;
        break;
    default:
        return;
    }
    setHoverCommand();
}

// One frame of a hover move's speed-up, by kind: the plain move to 300, the rise and descent to 200, and two
// faster moves to 400 and 500; the move vector then sets the hover command.
void uRg42::accelerateHoverMove(u32 kind) {
    const f32 step = frameStep();
    const auto rise = [&](f32 add, f32 top) { mHoverAcc = std::fmin(mHoverAcc + add * step, top); };
    switch (kind) {
    case 0:
        rise(20.0f, 300.0f);
        break;
    case 1:
    case 2:
        rise(10.0f, 200.0f);
        break;
    case 3:
        rise(30.0f, 400.0f);
        break;
    case 4:
        rise(50.0f, 500.0f);
        break;
    default:
        break;
    }
    setHoverCommand();
}

void uRg42::setHoverCommand() {
    ZeVector3 v = mMoveVec;
    if (length(v) >= kTiny)
        v = normalize(v);
    const f32 theta = getAngle().y + kPi;
    const f32 c = std::cos(theta);
    const f32 s = std::sin(theta);
    mCalcSpeed.x = (v.x * c + v.z * s) * mHoverAcc;
    mCalcSpeed.z = (-v.x * s + v.z * c) * mHoverAcc;
}

// Each frame: the velocity follows `mCalcSpeed` across the ground, which fades unless a moving action keeps
// it, and climbs or sinks by 100 a frame up to 300 in the rising and falling actions; otherwise the
// vertical speed dies away. An empty mech only drifts to a stop.
void uRg42::updateHoverSpeed() {
    bool keep = false;
    bool rise = false;
    bool fall = false;
    if (mStatus & kStatusPiloted) {
        const u8 a = mRno2;
        if (mRno1 == 0) {
            keep = a == 1 || a == 4 || a == 6 || a == 13 || a == 15;
            rise = a == 4 || a == 9;
            fall = a == 6 || a == 11;
        } else if (mRno1 == 1) {
            keep = a == 3 || a == 4 || a == 5 || a == 16 || a == 17;
            rise = a >= 6 && a <= 8;
            fall = a >= 9 && a <= 11;
        }
    }
    if (!keep) {
        mCalcSpeed.x *= 0.9f;
        mCalcSpeed.z *= 0.9f;
    }
    const auto follow = [](f32& value, f32 goal) {
        const f32 difference = goal - value;
        if (difference < -0.2f || difference > 0.2f)
            value += difference * 0.2f;
    };
    follow(mSpd.x, mCalcSpeed.x);
    follow(mSpd.z, mCalcSpeed.z);
    if (rise) {
        mSpd.y = std::fmin(mSpd.y + 100.0f, 300.0f);
    } else if (fall) {
        mSpd.y = std::fmax(mSpd.y - 100.0f, -300.0f);
    } else {
        mSpd.y *= 0.93f;
        if (mSpd.y > -40.0f && mSpd.y < 40.0f)
            mSpd.y = 0.0f;
    }
}

// The hit reactions.

bool uRg42::hitReaction(bool heavy) {
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusLocked;
        mIsHitReact = true;
        ZeVector3 point = getPos();
        bool offset = false;
        if (const cHit::DmgInfo* info = mHit.mpDmgInfo; info && info->Flag) {
            point.x += info->DmgVec.x;
            point.z += info->DmgVec.z;
            offset = info->DmgVec.x != 0.0f || info->DmgVec.z != 0.0f;
        }
        // Without an offset the hit point's world yaw counts as 0.
        const f32 delta = getAngleYDiff(offset ? getAngleToPos(point) : 0.0f);
        // Pushed away from the hit point in the ground plane.
        ZeVector3 away = getPos() - point;
        away.y = 0.0f;
        const f32 push = heavy ? 1000.0f : 500.0f;
        away = length(away) >= kTiny ? normalize(away) : ZeVector3(0.0f, 0.0f, -1.0f);
        mCalcSpeed.x = away.x * push;
        mCalcSpeed.z = away.z * push;
        const f32 side = std::fabs(delta);
        const bool mode0 = mMode == 0;
        u16 front;
        f32 b;
        if (side < kPi * 0.5f) {
            b = side * 2.0f / kPi;
            front = heavy ? (mode0 ? 103 : 117) : (mode0 ? 97 : 111);
        } else {
            b = 1.0f - (side - kPi * 0.5f) * 2.0f / kPi;
            front = heavy ? (mode0 ? 102 : 116) : (mode0 ? 96 : 110);
        }
        const u16 lateral = delta < 0.0f ? (heavy ? (mode0 ? 105 : 118) : (mode0 ? 98 : 112))
                                         : (heavy ? (mode0 ? 104 : 119) : (mode0 ? 99 : 113));
        playLayerIfNew(0, front, 5.0f, kAttrPlay);
        playLayerIfNew(1, lateral, 5.0f, kAttrPlay);
        getMotion(0).mBlend = 1.0f;
        if (getBlendNum() > 1)
            getMotion(1).mBlend = b;
        return false;
    }
    if (getMotion(0).mFrame >= (heavy ? 45.0f : 25.0f))
        mIsGuard = true;
    return unlockAtMotionEnd();
}

// The body aim, the hit nodes and the presentation.

void uRg42::aimBody() {
    if (mMode != 0)
        return;
    const u8 a = mRno2;
    const bool level = mRno1 == 0 && ((a >= 4 && a <= 7) || (a >= 15 && a <= 19) || a == 24 || a == 25);
    mMoveBodyCalcRatio += level ? -0.1f : 0.1f;
    mMoveBodyCalcRatio = mMoveBodyCalcRatio < 0.0f   ? 0.0f
                         : mMoveBodyCalcRatio > 1.0f ? 1.0f
                                                     : mMoveBodyCalcRatio;
    const ZeVector3 pos = getPos();
    ZeVector3 forward(mTargetPos.x - pos.x, (mTargetPos.y - (pos.y + 200.0f)) * mMoveBodyCalcRatio,
                      mTargetPos.z - pos.z);
    if (length(forward) < kTiny)
        return;
    ZeVector3 up(0.0f, 1.0f, 0.0f);
    ZeMatrix aim;
    makeBasisFromAxes(aim, forward, up);
    const ZeMatrix current = *getWorldMatrix(-1);
    aim.setRow(3, current.translation(), 1.0f);
    blendFrames(aim, aim, current, 0.9f, 0.1f);
    aim.setRow(3, current.translation(), 1.0f);
    mWorldMatrix = aim;
    recalcJoints(-1);
}

// Each frame: the body's charge nodes strike during the charges, node 20 in action 16 and node 21 in 17.
void uRg42::updateBodyNodes() {
    const auto arm = [&](u32 index, u32 record, bool active) {
        cHitTree::Node* node = mHit.getNode(index);
        if (!node || node->mType != cHitTree::Node::TypeContact)
            return;
        setHitNodeState(index, record, active, true, mIsUpdateHit ? cHitUniqueID::newId() : node->mUniqueID);
    };
    if (isAction(1, 16))
        arm(20, 1, true);
    else
        arm(20, 1, false);
    if (isAction(1, 17))
        arm(21, 3, true);
}

// Each frame: each bared blade's contact node strikes (its cover's part broken), with a new hit id on the
// update interval; the blade attacks reach farther with the difficulty, and outside them the blade blur ends.
void uRg42::updateBladeNodes() {
    constexpr u32 kBladeParts[kBladeNum] = {2, 3, 7, 8, 9};
    for (u32 i = 0; i < kBladeNum; ++i) {
        const u32 index = 22 + i;
        cHitTree::Node* node = mHit.getNode(index);
        if (!node || node->mType != cHitTree::Node::TypeContact)
            continue;
        setHitNodeState(index, 4, mIsPartsBreakEnd[kBladeParts[i]] != 0, true,
                        mIsUpdateHit ? cHitUniqueID::newId() : node->mUniqueID);
    }
    mSynchroFlag |= kSynchroBlade;
    if (mRno1 == 1 && mRno2 >= 24 && mRno2 <= 26) {
        mBladeLength = difficultyValue(4000.0f, 5000.0f, 5500.0f, 6000.0f, 5000.0f);
        return;
    }
    mBladeLength = kBladeLength;
    for (bool& request : mIsBladeBlurOffReq)
        request = true;
}

void uRg42::startHoverDashEffect() {
    if (sVelderEffect* effect = effects()) {
        const struct {
            u32 mId;
            u8 mPart;
        } jets[] = {{0x0100001E, 255}, {0x01000023, 2}, {0x01000022, 3},
                    {0x01000020, 7},   {0x01000021, 8}, {0x0100001F, 9}};
        for (const auto& jet : jets)
            effect->requestEffectKind1(jet.mId, nullptr, nullptr, this, 0, kSynchroHoverDash, jet.mPart, 0,
                                       kEffectLine);
    }
    mSynchroFlag |= kSynchroHoverDash;
}

void uRg42::updateHoverDashEffect() {
    if (mMode != 0)
        return;
    const u8 a = mRno2;
    const bool mode0 = mRno1 == 0 && (a == 1 || a == 4 || a == 6 || a == 9 || a == 11 || a == 13);
    const bool mode1 = mRno1 == 1 && (a == 4 || a == 7 || a == 10 || a == 16 || a == 17);
    if (mode0 || mode1)
        mSynchroFlag |= kSynchroHoverDash;
}

void uRg42::updateJets() {
    sVelderEffect* effect = effects();
    const u32 sequence = mMotPrevSeq[0];
    for (u32 i = 0; i < 5; ++i) {
        const Jet& jet = kJets[i];
        bool& flag = this->*jet.mpFlag;
        if (!(sequence & (1u << i))) {
            flag = false;
            continue;
        }
        if (!flag) {
            flag = true;
            if (effect) {
                if (mIsPartsBreakEnd[jet.mPart])
                    effect->requestEffectKind5(jet.mBroken, nullptr, nullptr, this, 0, jet.mSynchro, 0,
                                               kEffectLine, -1);
                else
                    effect->requestEffectKind1(jet.mLight, nullptr, nullptr, this, 0, jet.mSynchro,
                                               u8(jet.mPart), 0, kEffectLine);
            }
        }
        mSynchroFlag |= jet.mSynchro;
    }
    const u32 raised = mMotPrevSeqTri[1];
    const struct {
        u32 mBit;
        s32 mPart;  // -1: always
        u32 mId;
    } bursts[] = {{4, 7, 0x05000143},  {5, 8, 0x05000144},   {6, 9, 0x05000142},  {7, 2, 0x05000146},
                  {12, 3, 0x05000145}, {13, -1, 0x05000148}, {14, -1, 0x05000147}};
    for (const auto& burst : bursts) {
        if (!(raised & (1u << burst.mBit)) || (burst.mPart >= 0 && mIsPartsBreakEnd[burst.mPart]) || !effect)
            continue;
        effect->requestEffectKind5(burst.mId, nullptr, nullptr, this, 0, 0, 0, kEffectLine, -1);
    }
}

void uRg42::updateLayer3Pose() {
    if (getBlendNum() <= 3)
        return;
    if (isAction(1, 14) || isAction(1, 15)) {
        if (getMotion(3).mMotionNo != 79)
            playLayer(3, 79, 0.0f, 0.0f, mBaseMotSpd, kAttrPlay);
        return;
    }
    playLayer(3, u16(kNoMotion), 0.0f, 0.0f, 1.0f, 0);
}

void uRg42::updateEngineSe() {
    if (!mIsGuard)
        stopSeOfMech(91);
    if (!(mRno1 == 1 && mRno2 >= 3 && mRno2 <= 11))
        stopSeOfMech(111);
    uRigant::updateEngineSe();
}
