// The swelling creature's actions: waiting, turning, hovering and rising, the dash, the latch and the drain,
// its damage reactions and its deaths.
#include "GameShared.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uGh05.h"

#include <cmath>

namespace {

// hitReaction tests this bit in the hit's Attribute and the 0x20 below in its
// AtckDestructionLevel; either one alone is enough to throw the creature back.
constexpr u32 kFlagKnockBack = 1u << 0;
constexpr u32 kDestructionKnockBack = 0x20;
constexpr f32 kGh05DashSpeed = 10.0f;
constexpr f32 kKnockBack = 20.0f;
// Applied once per call and not scaled by the frame step: a push of 20 drops to 19, then 18.05,
// and to about 12 after ten calls.
constexpr f32 kKnockBackKeep = 0.95f;
constexpr f32 kFallHoldFrame = 26.0f;
constexpr f32 kFallGroundRange = 2000.0f;

}  // namespace

void uGh05::playMotion(u16 motion, f32 blend, u32 attr, f32 from) {
    uModel::setMotion(0, motion, blend, from, mBaseMotSpd, attr);
}

// Both halves of the bond go together: clearing only the pointer would leave the creature parented
// to the joint. It does not wake the adjusters or the hit tree that latch() put to sleep.
void uGh05::detach() {
    setParent(nullptr, -1);
    mpHost = nullptr;
}

// Call it after any reset of mSpd in the same frame, since adjustHover supplies the vertical speed
// that such a reset would wipe out.
void uGh05::turnAndHover(const ZeVector3& point) {
    turnToward(point, 8, 0);
    adjustHover();
}

// Mode 0; an action out of its range becomes the wait (0): the waits and turns (0-9), the rise of action 9
// at user word 3's speed (5 without), the 30 frames with the adjusters asleep (16) and the route walk
// (112-123).
void uGh05::modeAction() {
    const u8 action = mRno2;
    const bool isRoute = action >= 112 && action <= 123;
    // The step is cleared along with the action so that act0 runs its entry block. Action 12, for
    // example, becomes wait 0 at step 0, while 16 and 115 pass through untouched.
    if (!isRoute && action > 9 && action != 16) {
        mRno2 = 0;
        mRno3 = 0;
    }
    switch (mRno2) {
    case 0:
        act0();
        break;
    case 1:
    case 2:
    case 3:
        if (mRno3 == 0) {
            playMotion(mRno2 == 3 ? 8 : 1, 30.0f, 0);
            // Action 1 alone keeps the speed it arrives with; 2 and 3 start from rest.
            if (mRno2 != 1)
                mSpd = ZeVector3();
            mRno3 = 1;
        }
        turnAndHover(mRno2 == 2 ? mMoveVec : mTargetPos);
        break;
    case 4:
    case 5:
        timedWait();
        rotateY(mRno2 == 4 ? 1 : -1);
        adjustHover();
        break;
    case 6:
    case 7:
    case 8:
        playAndWait(mRno2 == 8 ? 4 : 2, mRno2 == 7 ? mMoveVec : mTargetPos);
        break;
    case 9:
        timedWait();
        turnToward(mTargetPos, 8, 0);
        // Written after timedWait, whose first call zeroes the speed, so the rise starts on that
        // same frame. The word goes through s32 first, so a negative value stored there gives a
        // descent.
        mSpd.y = mUserWork[3] != 0 ? f32(s32(mUserWork[3])) : 5.0f;
        break;
    case 16:
        if (mRno3 == 0) {
            playMotion(1, 30.0f, 0);
            mStatus |= kStatusBusy;
            mSpd = ZeVector3();
            mFTimer0 = 30.0f;
            mObjAdj.mSleep = true;
            mScrAdj.mSleep = true;
            mRno3 = 1;
        } else {
            // The step stays at 1 here, so once the timer has run out the same three releases are
            // repeated on each call until the action changes.
            mFTimer0 -= frameStep();
            if (mFTimer0 <= 0.0f) {
                mStatus &= ~kStatusBusy;
                mObjAdj.mSleep = false;
                mScrAdj.mSleep = false;
            }
        }
        break;
    default:
        actRouteMove();
        break;
    }
}

void uGh05::act0() {
    if (mRno3 == 0) {
        playMotion(0, 30.0f, 0);
        mStatus |= kStatusBusy;
        mSpd = ZeVector3();
        mRno3 = 1;
    }
    endBusyWithMotion();
    turnAndHover(mTargetPos);
}

void uGh05::timedWait() {
    if (mRno3 == 0) {
        playMotion(0, 30.0f, 0);
        mStatus |= kStatusBusy;
        mSpd = ZeVector3();
        mFTimer0 = 30.0f;
        mRno3 = 1;
    }
    // This function takes the step no further than 1; once the step is beyond that, the timer is
    // left alone.
    if (mRno3 <= 1) {
        endBusyAfterTimer0();
    }
}

// The end test sits in the else branch, so the motion started on the entry call is first tested on
// the next one. The turn runs on both paths, and the hover is left out, unlike in turnAndHover.
void uGh05::playAndWait(u16 motion, const ZeVector3& point) {
    if (mRno3 == 0) {
        playMotion(motion, 30.0f, kAttrAction);
        mStatus |= kStatusBusy;
        mSpd = ZeVector3();
        mRno3 = 1;
    } else {
        endBusyWithMotion();
    }
    turnToward(point, 8, 0);
}

// Mode 1; an action out of 10-15 becomes the dash (12): 10 and 11 the attack motion (11 from frame 150
// with its effect), 12 the dash, 13 and 15 the latch, 14 the drain.
void uGh05::modeHandler1() {
    const u8 action = mRno2;
    // Actions 9 and 16, for example, both restart as the dash from step 0. After this, only 13 and
    // 15 can reach the default branch below.
    if (action < 10 || action > 15) {
        mRno2 = 12;
        mRno3 = 0;
    }
    switch (mRno2) {
    case 10:
        if (mRno3 == 0) {
            playMotion(144, 30.0f, kAttrAction);
            mStatus |= kStatusBusy;
            mSpd = ZeVector3();
            mRno3 = 1;
        } else if (getMotion(0).mSequence[0] & kSeqAttackEnd) {
            mStatus &= ~kStatusBusy;
        }
        break;
    case 11:
        if (mRno3 == 0) {
            // No blend is used, because the motion is entered directly at frame 150.
            playMotion(144, 0.0f, kAttrAction, 150.0f);
            mStatus |= kStatusBusy;
            mSpd = ZeVector3();
            if (sVelderEffect* fx = effects())
                fx->requestEffectKind5(0x5000020, nullptr, nullptr, this, 0, 0, 0, 0, -1);
            mRno3 = 1;
        } else {
            endBusyWithMotion();
        }
        break;
    case 12:
        dash();
        break;
    case 14:
        drain();
        break;
    default:
        latch();
        break;
    }
}

// The dash (mode 1 action 12): the wind-up, then 60 frames straight at the target at 10 a frame; a young's
// touch on its host ends it early with the contact motion.
void uGh05::dash() {
    switch (mRno3) {
    case 0:
        playMotion(48, 30.0f, kAttrAction);
        mStatus |= kStatusBusy;
        mSpd = ZeVector3();
        mRno3 = 1;
        break;
    case 1:
        if (isMotionEnded()) {
            playMotion(50, 30.0f, 0);
            mFTimer0 = 60.0f;
            mRno3 = 2;
        }
        break;
    case 2: {
        // The direction is worked out again on each call, so the dash follows a moving target. A
        // target 300 ahead along z gives (0, 0, 1) and a speed of (0, 0, 10). Below kTiny the
        // vector is left unscaled, which avoids a division by zero.
        ZeVector3 d = mTargetPos - mPos;
        const f32 len = length(d);
        if (len >= kTiny)
            d = d * (1.0f / len);
        mMoveVec = d;
        mSpd = d * kGh05DashSpeed;
        mFTimer0 -= frameStep();
        // The timer is tested before the contact, so if both fall on the same frame the dash
        // simply ends and motion 49 is not played.
        if (mFTimer0 <= 0.0f) {
            mStatus &= ~kStatusBusy;
            mSpd = ZeVector3();
            mRno3 = 4;
        } else if (mIsContact == 1) {
            // The speed is not cleared here, so the creature keeps its last dash velocity until
            // the contact motion ends in step 3.
            setMotion(49, 30.0f, 0.0f, mBaseMotSpd, kAttrAction);
            mRno3 = 3;
        }
        break;
    }
    case 3:
        if (isMotionEnded()) {
            mStatus &= ~kStatusBusy;
            mSpd = ZeVector3();
            mRno3 = 4;
        }
        break;
    default:
        break;
    }
    // Shared by all the steps, and placed after the switch because the steps overwrite the whole
    // of mSpd, including the vertical part that adjustHover sets.
    turnToward(mTargetPos, 4, 0);
    adjustHover();
}

// Only the pointer is dropped; the parent link stays, so a caller that gets false has to call
// setParent(nullptr, -1) itself, as latch and drain do.
bool uGh05::keepLiveHost() {
    if (mpHost && !isLive(mpHost))
        mpHost = nullptr;  // a dying host is let go
    return mpHost != nullptr;
}

// Latched onto the host's joint at `mLatchOfs`, its adjusters and hit tree asleep; a host that dies lets
// it go.
void uGh05::latch() {
    if (!keepLiveHost()) {
        mStatus &= ~kStatusBusy;
        setParent(nullptr, -1);
        return;
    }
    if (mRno3 == 0) {
        setParent(mpHost, mHostJoint);
        // Cleared on use, since a value left at 1 would cut the next dash short on its first
        // running frame.
        mIsContact = 0;
        // Has to follow setParent: mLatchOfs is expressed in the host joint's frame and would mean
        // a world position without the parent.
        setPos(mLatchOfs);
        setQuat(ZeQuaternion::identity());
        mObjAdj.mSleep = true;
        mScrAdj.mSleep = true;
        mHit.mSleep = true;
        playMotion(52, 30.0f, kAttrAction | uModel::Motion::AttrNoRoot);
        mStatus |= kStatusBusy;
        mSpd = ZeVector3();
        mRno3 = 1;
    } else if (mRno3 == 1 && isMotionEnded()) {
        mStatus &= ~kStatusBusy;
    }
}

// The drain (mode 1 action 14), of a player's host only: `kDrainStep` energy every 30 frames; past
// `kDrainMax` in all it leaves the host's joint and blows up. A host with no energy left ends it.
void uGh05::drain() {
    if (!keepLiveHost()) {
        mStatus &= ~kStatusBusy;
        setParent(nullptr, -1);
        return;
    }
    if (mRno3 == 0) {
        playMotion(53, 30.0f, 0);
        mStatus |= kStatusBusy;
        mFTimer0 = 30.0f;
        mSpd = ZeVector3();
        mRno3 = 1;
        return;
    }
    if (mRno3 != 1)
        return;
    // Checked on each call and not just at the start, so a host that stops being player controlled
    // ends the drain at once, before the timer moves.
    if (mpHost->mControlStatus != ControlPlayer) {
        mStatus &= ~kStatusBusy;
        return;
    }
    mFTimer0 -= frameStep();
    if (mFTimer0 > 0.0f)
        return;
    // Adding the period keeps the overshoot: a timer at 0.5 stepped by 1 becomes -0.5 and restarts
    // at 29.5, so the average rate holds.
    mFTimer0 += 30.0f;
    if (!mpHost->addEnergy(-f32(kDrainStep)))
        mStatus &= ~kStatusBusy;
    mDrainEnergy += kDrainStep;
    // The comparison lets exactly 100 pass. Counting from zero, twenty drains reach 100 and return
    // here, and the twenty-first makes 105 and sets off the blast.
    if (mDrainEnergy <= kDrainMax)
        return;
    // Must come before detach, which clears the host pointer needed to find the joint. While
    // parented, the position is joint-relative, so the joint's world position is taken over for
    // the blast.
    if (const ZeMatrix* joint = mpHost->getWorldMatrix(mHostJoint)) {
        mOldPos = joint->row(3);
        setPos(mOldPos);
    }
    detach();
    explode();
    end();
    mRno3 = 2;
}

void uGh05::modeHandler3() {
    switch (mRno2) {
    case 0:
        hitReaction();
        break;
    case 8:
        burnOut();
        break;
    default:
        uGharl::modeHandler3();
        break;
    }
}

void uGh05::hitReaction() {
    if (mRno3 == 0) {
        detach();
        mSpd = ZeVector3();
        // A damage record counts only while its Flag is set; without one the reaction falls
        // through to motion 97 with no push.
        const cHit::DmgInfo* record = mHit.mpDmgInfo && mHit.mpDmgInfo->Flag ? mHit.mpDmgInfo : nullptr;
        const f32 a = record ? f32(getAngleTo(mPos + record->DmgVec)) : 0.0f;
        if (record && record->NodeNo == 1) {
            playMotion(96, 30.0f, kAttrAction);
        } else {
            playMotion(97, 30.0f, kAttrAction);
            const bool isKnockBack = record && ((record->Attribute & kFlagKnockBack) ||
                                                (record->AtckDestructionLevel & kDestructionKnockBack));
            if (isKnockBack) {
                // The angle's value is taken as radians.
                mSpd = ZeVector3(kKnockBack * std::sin(a), 0.0f, kKnockBack * std::cos(a));
            } else {
                // Only a hit that neither strikes node 1 nor knocks back refreshes the swelling
                // and opacity targets here.
                updateSizeFromLife();
                updateAlphaFromLife();
            }
        }
        enterBusy(1);
        return;
    }
    if (mSpd != ZeVector3()) {
        mSpd = mSpd * kKnockBackKeep;
        if (length(mSpd) == 0.0f)
            mSpd = ZeVector3();
    }
    if (isMotionEnded()) {
        mSpd = ZeVector3();
        mStatus &= ~kStatusBusy;
    }
}

// Burning out (mode 3 action 8): it lets go, burns with its effects through the motion, then blows up.
void uGh05::burnOut() {
    if (mRno3 == 0) {
        detach();
        mSpd = ZeVector3();
        mStatus |= kStatusBusy;
        playMotion(107, 30.0f, kAttrAction);
        // The two effects have consecutive numbers: 68 and 69 for creature 0x05, 167 and 168 for
        // 0x14. Zero means no burn effects, though the motion and the blast still follow.
        const u32 first = mId == kId05 ? 68 : mId == kId14 ? 167 : 0;
        if (sVelderEffect* fx = effects(); fx && first) {
            fx->requestEffect(first, nullptr, nullptr, this, 0, 2, 0, 0);
            fx->requestEffect(first + 1, nullptr, nullptr, this, 0, 2, 0, 0);
        }
        mSynchroFlag |= kSynchroBurn;
        mRno3 = 1;
    } else if (mRno3 == 1) {
        if (isMotionEnded()) {
            mRno3 = 2;
            explode();
            end();
        } else {
            mSynchroFlag |= kSynchroBurn;
        }
    }
}

void uGh05::onAction7A() {
    if (mRno3 == 0) {
        playMotion(104, 10.0f, kAttrAction);
        mStatus |= kStatusBusy;
        mSpd = ZeVector3();
        // The remainder gives 0 to 9, so the timer starts between 10 and 19 frames; a roll of 17
        // gives 17.
        const u32 r = nextRandomOr10() % 10;
        mRno3 = 1;
        mFTimer0 = f32(r + 10);
        const bool isOwn = mId == kId05 || mId == kId25;
        const ZeVector3 at = mLavaPos;
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind4(isOwn ? 0x4000139 : 0x4000138, 0, &at, nullptr, nullptr, 0, 0, 0, 0);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByNameAt("MT\\MT_MAGMA\\MT_MAGMA", isOwn ? 8 : 25, this, at, this, 0);
        return;
    }
    if (mRno3 != 1)
        return;
    // Repeated on each call after the first, so the swelling keeps up with life lost during the
    // roll.
    updateSizeFromLife();
    updateAlphaFromLife();
    if (mFTimer0 > 0.0f)
        mFTimer0 -= frameStep();
    endLavaRoll();
}

void uGh05::modeHandler4() {
    switch (mRno2) {
    case 0:
        fallDeath();
        break;
    case 3:
        explode();
        end();
        break;
    case 7:
        onAction7B();
        break;
    case 14:
        actDie(90.0f, 1300.0f, 450.0f, 2.0f);
        break;
    case 15:
        actVanish();
        break;
    default:
        uGharl::modeHandler4();
        break;
    }
}

void uGh05::onAction7B() {
    if (mRno3 == 0) {
        // hitReaction uses the same motion 97, so one already playing is left to run on instead of
        // starting over.
        if (!isPlaying(97))
            playMotion(97, 10.0f, kAttrAction);
        mStatus |= kStatusBusy;
        mSpd = ZeVector3();
        mRno3 = 1;
    } else if (mRno3 == 1) {
        // The blast comes on the call after the entry, without waiting for the motion; step 2 then
        // keeps it from happening again.
        explode();
        end();
        mRno3 = 2;
    }
}

// The fall death (mode 4 action 0): it lets go and falls, the motion held at frame 26 until it lands;
// there the dust, and creatures 0x24 and 0x25 blow up; the others lie 30 frames before the death state.
void uGh05::fallDeath() {
    switch (mRno3) {
    case 0:
        detach();
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
        mSpd = ZeVector3();
        mStatus |= kStatusBusy;
        playMotion(106, 30.0f, kAttrAction);
        mScrAdjHeight = -30.0f;
        mScrAdj.OfsX = 0.0f;
        mScrAdj.OfsY = mScrAdjHeight;
        mScrAdj.OfsZ = 0.0f;
        mRno3 = 1;
        break;
    case 1: {
        if (getMotion(0).mFrame < 25.0f)
            break;
        if (mJump.mRno != cJump::PhaseGround) {
            // Replayed on each airborne call to pin the pose. The hold frame, 26, must stay at or
            // above the 25 tested above, or the landing check would no longer be reached.
            playMotion(106, 0.0f, kAttrHold, kFallHoldFrame);
            break;
        }
        mRno3 = 2;
        // Restarting from the held frame without a blend lets the motion carry on from the frozen
        // pose.
        playMotion(106, 0.0f, kAttrAction, kFallHoldFrame);
        ZeVector3 ground = mPos;
        const s32 material = checkGroundWithin(ground, kFallGroundRange);
        const ZeVector3 up(0.0f, 1.0f, 0.0f);
        const bool isOwn = mId == kId05 || mId == kId25;
        if (sVelderEffect* fx = effects()) {
            fx->requestEffectKind4(0x4000080, material, &mPos, &up, nullptr, 0, 0, 0, 0);
            fx->requestEffectKind4(isOwn ? 0x40000fe : 0x40000fd, material, &mPos, nullptr, nullptr, 0, 0, 0,
                                   0);
        }
        if (mId == kId24 || mId == kId25) {
            explode();
            end();
        }
        break;
    }
    case 2:
        if (isMotionEnded()) {
            mFTimer0 = 30.0f;
            mRno3 = 3;
        }
        break;
    case 3:
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f)
            setDieState();
        break;
    default:
        break;
    }
}
