// The large mech's glides, turns, route walk and poses of mode 0, its close attacks of mode 1, the
// guard-break reactions of mode 3 and the re-arming of its drill and stun-gun hit nodes.
#include "GameShared.h"
#include "uRg41.h"

#include "cHitUniqueID.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr u32 kAttrEnd = 5;
constexpr u32 kLinkThrust = 0x100000;
constexpr u32 kLinkBoost = 0x4000000;
constexpr u32 kLinkDrill = 0x1000000;
constexpr u32 kLinkStun = 0x2000000;
constexpr s32 kGlideLoopSe = 87;
constexpr s32 kGlideEndSe = 91;
constexpr s32 kDrillLoopSe = 95;
constexpr s32 kStunLoopSe = 64;

}  // namespace

void uRg41::dispatchAction() {
    if (mRno2 >= 144 && mRno2 <= 147) {
        actFixedGlide();
    } else if (mRno2 >= 148 && mRno2 <= 151) {
        actGlideEnd();
    } else if (mRno2 == 152) {
        actStandingTurn();
    } else if (mRno2 == 17) {
        actTurn();
    } else if (mRno2 >= 128 && mRno2 <= 130) {
        actOneShot(mRno2 - 128);
    } else if (mRno2 == 132 || mRno2 == 134) {
        actGlideEnd();
    } else if (mRno2 == 133) {
        actFixedGlide();
    } else {
        uRigant::dispatchAction();
        return;
    }
    afterAction();
}

f32 uRg41::getMoveSpeed() const { return getMoveMotionSpeed(); }

void uRg41::travel() {
    ZeVector3 dir = mMoveVec;
    const f32 l = length(dir);
    if (l >= kTiny)
        dir = dir * (1.0f / l);
    const f32 yaw = getAngle().y + kPi;
    const f32 c = std::cos(yaw), s = std::sin(yaw);
    mSpd = ZeVector3(dir.x * c + dir.z * s, dir.y, -dir.x * s + dir.z * c) * mHoverAcc;
}

void uRg41::decay() {
    mHoverAcc += (0.9f * mHoverAcc - mHoverAcc) * frameStep();
    travel();
}

void uRg41::beginGlideCycle() { lockUnlessComputer(); }

void uRg41::endGlideCycle() { cycleUnlock(mOffTimer, kOffTime); }

void uRg41::playGlideLoopSe() {
    if (sVelderSound* sound = sounds(); sound && mpResMan && mpResMan->getItem())
        sound->playSeJoint(mpResMan->getSound(0), kGlideLoopSe, this, this, 0, this, 1);
}

// The glide along the stick: the start motions, then the loops blended by the stick's parts with the glide
// sound, the speed building from 50 up to 100; unlocked every `kOffTime` frames.
void uRg41::actWalk() {
    beginGlideCycle();
    const f32 speed = getMoveSpeed();
    const u16 loop[2] = {u16(mMoveVec.x < 0.0f ? 46 : 43), u16(mMoveVec.z < 0.0f ? 37 : 40)};
    switch (mRno3) {
    case 0:
        setActionCategory(13);
        mSpd = ZeVector3();
        mOffTimer = kOffTime;
        playDashPair(DashStart, speed, kAttrPlay);
        rigant_model::setMoveBlends(*this);
        mRno3 = 1;
        break;
    case 1:
        if (!isLayer0Ended())
            break;
        mRno3 = 2;
        for (u32 layer = 0; layer < 2; ++layer)
            playLayer(layer, loop[layer], kBlend, 0.0f, speed, kAttrLoop);
        rigant_model::setMoveBlends(*this);
        mHoverAcc = 50.0f;
        travel();
        playGlideLoopSe();
        break;
    default:
        switchLoopPair(loop, 0.0f, speed);
        rigant_model::setMoveBlends(*this);
        mHoverAcc = std::min(mHoverAcc + 5.0f * frameStep(), 100.0f);
        travel();
        break;
    }
    endGlideCycle();
}

// Action 133, the boost glide, and actions 144 to 147, a glide in a fixed direction each: the start motion
// with its thrust, then the loop with the glide sound; the boost starts at 60 and builds up to 150, the
// others from 50 up to 100.
void uRg41::actFixedGlide() {
    const bool boost = mRno2 == 133;
    const u32 index = boost ? 0 : mRno2 - 144;
    constexpr u16 kStart[4] = {36, 39, 42, 45};
    constexpr u16 kLoop[4] = {37, 40, 43, 46};
    constexpr u32 kThrust[4] = {0x06000034, 0x06000037, 0x06000035, 0x06000036};
    const u32 link = boost ? kLinkBoost : kLinkThrust;
    beginGlideCycle();
    const f32 speed = getMoveSpeed();
    switch (mRno3) {
    case 0:
        setActionCategory(13);
        mSpd = ZeVector3();
        mOffTimer = kOffTime;
        playLayer(0, boost ? 144 : kStart[index], kBlend, 0.0f, speed, kAttrPlay);
        if (sVelderEffect* effect = effects())
            effect->requestEffectKind6(boost ? 0x06000034 : kThrust[index], nullptr, nullptr, this, 0, link,
                                       0, kEffectLine, -1);
        mRno3 = 1;
        break;
    case 1:
        if (!isLayer0Ended())
            break;
        mRno3 = 2;
        playLayer(0, boost ? 145 : kLoop[index], kBlend, 0.0f, speed, kAttrLoop);
        mHoverAcc = boost ? 60.0f : 50.0f;
        travel();
        playGlideLoopSe();
        break;
    default:
        playLayer(0, boost ? 145 : kLoop[index], 0.0f, getMotion(0).mFrame, speed, kAttrLoop);
        mHoverAcc = boost ? std::min(mHoverAcc + 20.0f * frameStep(), 150.0f)
                          : std::min(mHoverAcc + 5.0f * frameStep(), 100.0f);
        travel();
        break;
    }
    mSynchroFlag |= link;
    endGlideCycle();
}

// The end of a glide (the stick glide, the boost or a fixed direction's) with its stop sound, slowing down
// until the end motion is over.
void uRg41::actGlideEnd() {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        const f32 speed = getMoveSpeed();
        if (mRno2 == 132) {
            playDashPair(DashEnd, speed, kAttrEnd);
            rigant_model::setMoveBlends(*this);
        } else {
            constexpr u16 kEnds[4] = {38, 41, 44, 47};
            playLayer(0, mRno2 == 134 ? 146 : kEnds[mRno2 - 148], kBlend, 0.0f, speed, kAttrEnd);
        }
        if (sVelderSound* sound = sounds())
            sound->playSeByNameJoint(kBank, kGlideEndSe, this, this, -1, this, 1);
    }
    if (isLayer0Ended()) {
        mSpd = ZeVector3();
        mStatus &= ~kStatusLocked;
    } else {
        decay();
    }
}

// Action 152: the idle that turns toward the target on the spot, unlocked as its motion loops; a broken move
// part slows it like the glides.
void uRg41::actStandingTurn() {
    if (mRno3 == 0) {
        mRno3 = 1;
        setActionCategory(0);
        mSpd = ZeVector3();
        startMotion(0, kBlend, 0.0f, getMoveSpeed(), kAttrLoop);
    }
    if (getMotion(0).mMotionNo != 0)
        startMotion(0, kBlend, 0.0f, getMoveSpeed(), kAttrLoop);
    if (unlockAtMotionEnd())
        onWaitLoop();
    turnToward(mTargetPos, mTurnSpeed, 0);
}

// The turn on the spot toward the stick: a small turn steps left or right, a larger one plays one of two
// turn motions at random; the yaw follows by 16 a frame until it faces that way.
void uRg41::actTurn() {
    const ZeVector3 goal = getPos() + mMoveVec * 100.0f;
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mTurnYaw = getAngle().y;
        const u32 a = getAngleTo(goal);
        u16 motion = getSignedAngleTo(goal) > 0 ? 25 : 24;
        if (a > 1280) {
            sVelderMain* main = sVelderMain::getInstance();
            motion = !main || main->rand() % 2 == 0 ? 27 : 26;
        }
        startMotion(motion, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mRno3 = 1;
        return;
    }
    if (stepYawToward(mTurnYaw, getAngleToPos(goal), 16)) {
        mStatus &= ~kStatusLocked;
        setAngleY(mTurnYaw);
    }
}

void uRg41::actRouteMove() {
    uRigant::actRouteMove();
    mIsRouteMove = true;
}

void uRg41::actOneShot(u32 pose) {
    constexpr u16 kPoses[3] = {80, 112, 113};
    if (mRno3 == 0) {
        mSpd = ZeVector3();
        startMotion(kPoses[pose], kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mStatus |= kStatusLocked;
        mRno3 = 1;
        return;
    }
    unlockAtMotionEnd();
}

// The attack table: the two swings, the drill charge, its end and the aimed charge, the stun gun, and two
// plain waits.
void uRg41::modeHandler1() {
    switch (mRno2) {
    case 0:
    case 1:
        swing(mRno2 == 1);
        break;
    case 2:
        drillCharge();
        break;
    case 3:
        drillEnd();
        break;
    case 4:
        aimedDrillCharge();
        break;
    case 5:
        stunGun();
        break;
    case 6:
    case 7:
        if (mRno3 == 0) {
            mSpd = ZeVector3();
            startMotion(0, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
            mStatus |= kStatusLocked;
            mRno3 = 1;
        } else {
            unlockAtMotionEnd();
        }
        break;
    default:
        break;
    }
}

void uRg41::swing(bool second) {
    if (mRno3 == 0) {
        mSpd = ZeVector3();
        startMotion(80, second ? 0.0f : kBlend, second ? 22.0f : 0.0f, mBaseMotSpd, kAttrPlay);
        mStatus |= kStatusLocked;
        if (second) {
            if (sVelderSound* sound = sounds())
                sound->playSeByNameJoint(kBank, 68, this, this, 0, this, 1);
        }
        mRno3 = 1;
        return;
    }
    if (second ? isLayer0Ended() : getMotion(0).mFrame >= 22.0f)
        mStatus &= ~kStatusLocked;
}

void uRg41::startDrillLoop() {
    if (sVelderSound* sound = sounds(); sound && mpResMan && mpResMan->getItem())
        sound->playSeJoint(mpResMan->getSound(0), kDrillLoopSe, this, this, 0, this, 1);
}

void uRg41::startDrillDash() {
    startMotion(65, kBlend, 0.0f, mBaseMotSpd, kAttrLoop);
    mHoverAcc = 100.0f;
    travel();
    if (sVelderEffect* effect = effects()) {
        for (u32 joint : {4u, 8u})
            effect->requestEffectKind4(0x04000006, 0, nullptr, nullptr, this, joint, kLinkThrust, 0,
                                       kEffectLine);
        effect->requestEffectKind5(0x050000DD, nullptr, nullptr, this, 0, kLinkDrill, 0, kEffectLine, -1);
    }
    mSynchroFlag |= kLinkThrust;
}

void uRg41::startDrillStop() {
    if (sVelderEffect* effect = effects()) {
        for (u32 joint : {5u, 10u})
            effect->requestEffectKind4(0x04000007, 0, nullptr, nullptr, this, joint, 0, 0, kEffectLine);
        effect->requestEffectKind5(0x050000DE, nullptr, nullptr, this, 0, 0, 0, kEffectLine, -1);
    }
    if (sVelderSound* sound = sounds())
        sound->playSeByNameJoint(kBank, 96, this, this, -1, this, 1);
}

// The drill charge: the drill spins up, then the mech dashes with its thrust, speeding up to 150, until the
// drill end is requested.
void uRg41::drillCharge() {
    lockUnlessComputer();
    switch (mRno3) {
    case 0:
        setActionCategory(13);
        mOffTimer = kOffTime;
        startMotion(64, kBlend, 0.0f, getMoveSpeed(), kAttrPlay);
        if (sVelderEffect* effect = effects())
            effect->requestEffectKind5(0x050000DC, nullptr, nullptr, this, 0, kLinkDrill, 0, kEffectLine, -1);
        startDrillLoop();
        mRno3 = 1;
        break;
    case 1:
        mSynchroFlag |= kLinkDrill;
        if (isLayer0Ended()) {
            mRno3 = 2;
            startDrillDash();
        }
        break;
    default:
        startMotion(65, 0.0f, getMotion(0).mFrame, getMoveSpeed(), kAttrLoop);
        mHoverAcc = std::min(mHoverAcc + 10.0f * frameStep(), 150.0f);
        travel();
        mSynchroFlag |= kLinkDrill | kLinkThrust;
        if (isDrillEnd()) {
            clearDrillEnd2();
            mStatus &= ~kStatusLocked;
        }
        break;
    }
}

// Action 3: the drill charge's stop, slowing down until the stop motion ends, then 15 still frames.
void uRg41::drillEnd() {
    switch (mRno3) {
    case 0:
        mStatus |= kStatusLocked;
        mRno3 = 1;
        startMotion(66, kBlend, 0.0f, getMoveSpeed(), kAttrEnd);
        startDrillStop();
        break;
    case 1:
        if (isLayer0Ended()) {
            mRno3 = 2;
            mSpd = ZeVector3();
            mFTimer0 = 15.0f;
        } else {
            decay();
        }
        break;
    default:
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f)
            mStatus &= ~kStatusLocked;
        break;
    }
}

// The aimed drill charge: the mech turns to the target while the drill spins up, dashes 15 frames, then
// stops with the drill's stop effects, slowing down until the motion ends.
void uRg41::aimedDrillCharge() {
    switch (mRno3) {
    case 0:
        mStatus |= kStatusLocked;
        setActionCategory(13);
        startMotion(64, kBlend, 0.0f, mBaseMotSpd, kAttrEnd);
        if (sVelderEffect* effect = effects())
            effect->requestEffectKind5(0x050000DC, nullptr, nullptr, this, 0, kLinkDrill, 0, kEffectLine, -1);
        mSynchroFlag |= kLinkDrill;
        startDrillLoop();
        mRno3 = 1;
        break;
    case 1:
        turnToward(mTargetPos, mTurnSpeed, 0);
        mSynchroFlag |= kLinkDrill;
        mFTimer0 = 15.0f;
        if (isLayer0Ended()) {
            mRno3 = 2;
            startDrillDash();
        }
        break;
    case 2:
        mSynchroFlag |= kLinkDrill | kLinkThrust;
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            startMotion(66, kBlend, 0.0f, mBaseMotSpd, kAttrEnd);
            startDrillStop();
            mRno3 = 3;
        }
        break;
    default:
        if (isLayer0Ended()) {
            mSpd = ZeVector3();
            mStatus &= ~kStatusLocked;
        } else {
            decay();
        }
        break;
    }
}

// The stun gun: the raise, the discharge loop for 60 frames with its effect and sound, and the lowering; the
// gun is not ready again for 360 frames.
void uRg41::stunGun() {
    sVelderSound* sound = sounds();
    if (mRno3 == 0) {
        mSpd = ZeVector3();
        startMotion(69, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mStangunInterval = 360.0f;
    }
    switch (mRno3) {
    case 1:
        if (!isLayer0Ended())
            break;
        mRno3 = 2;
        startMotion(70, kBlend, 0.0f, mBaseMotSpd, kAttrLoop);
        mFTimer0 = 60.0f;
        if (sVelderEffect* effect = effects())
            effect->requestEffectKind5(0x050000DF, nullptr, nullptr, this, 0, kLinkStun, 0, kEffectLine, -1);
        mSynchroFlag |= kLinkStun;
        if (sound)
            sound->playSeByNameJoint(kBank, kStunLoopSe, this, this, -1, this, 1);
        break;
    case 2:
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            mRno3 = 3;
            startMotion(71, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
            if (sound)
                sound->stopSeByNameOfUnit(kBank, kStunLoopSe, this);
        } else {
            mSynchroFlag |= kLinkStun;
        }
        break;
    default:
        unlockAtMotionEnd();
        break;
    }
}

// The damage mode: its own reactions 16 and 17 (motions 114 and 115 from frame 22), the rest as the base.
void uRg41::modeHandler3() {
    setActionCategory(7);
    if (mRno2 != 16 && mRno2 != 17) {
        uRigant::modeHandler3();
        return;
    }
    if (mRno3 == 0) {
        mSpd = ZeVector3();
        startMotion(mRno2 == 16 ? 114 : 115, 0.0f, 22.0f, mBaseMotSpd, kAttrPlay);
        mStatus |= kStatusLocked;
        mRno3 = 1;
        return;
    }
    unlockAtMotionEnd();
}

// Each frame: the drill's nodes take new hit ids every 10 frames while it charges, the stun gun's every 3,
// so a unit held in them is struck again.
void uRg41::rearmHitNodes() {
    const auto rearm = [&](f32& interval, f32 period, std::initializer_list<u32> nodes) {
        interval -= frameStep();
        if (interval > 0.0f)
            return;
        interval += period;
        for (u32 index : nodes) {
            if (cHitTree::Node* node = mHit.getNode(index); node && node->mEntry)
                node->mUniqueID = cHitUniqueID::newId();
        }
    };
    if (isAction(1, 2) || isAction(1, 4))
        rearm(mDrillHitInterval, 10.0f, {13, 14});
    if (isAction(1, 5))
        rearm(mStangunHitInterval, 3.0f, {15});
}
