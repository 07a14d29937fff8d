// The winged creature's action routines: its flights and the launch of mode 0, its attacks, its reactions
// to hits and its deaths, with its hit and death effects.
#include "GameMath.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "cGameAreas.h"
#include "cHitUniqueID.h"
#include "cPlayer.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uGh01.h"
#include "uOm.h"

#include <cmath>

namespace {

constexpr u32 kHitStage = 0xF;  // any of the screen adjuster's contact bits 0-3
constexpr f32 kPitchSlow = 0.0061359233f;
constexpr f32 kPitchFlight = 0.012271847f;
constexpr f32 kPitchFace = 0.0030679617f;
constexpr f32 kPitchDive = 0.049087387f;
constexpr u32 kAttackNode = 1;
constexpr f32 kAttackIdFrames = 20.0f;
constexpr f32 kAmbushReach2 = 4.9e7f;
constexpr u16 kKnockMotions[4] = {96, 97, 103, 104};
constexpr u32 kMagmaEffects[] = {0x4000138, 0x400013B};
constexpr u32 kStatusDeadBits = (1u << 1) | (1u << 3) | (1u << 5);
constexpr u32 kFlag1DieFade = 1u << 13;

/// The shortest turn from +Z onto `dir`; a half turn about an axis across them when they are opposite.
ZeQuaternion turnGh01FromForward(const ZeVector3& dir) {
    const ZeVector3 z(0.0f, 0.0f, 1.0f);
    const ZeVector3 d = uGharl::unitOrSame(dir);
    const f32 c = dot(z, d);
    if (c < -0.999f) {
        ZeVector3 axis = cross(z, ZeVector3(1.0f, 0.0f, 0.0f));
        if (length(axis) < 0.01f)
            axis = cross(z, ZeVector3(0.0f, 1.0f, 0.0f));
        axis = normalize(axis);
        return ZeQuaternion(axis.x, axis.y, axis.z, 0.0f);
    }
    ZeQuaternion q = ZeQuaternion::identity();
    rotateQuatTowards(q, z, d, kZePi * 2.0f);
    return q;
}

}  // namespace

void uGh01::update() {
    gharl_model::update(*this, nullptr, 0, [] {});
}

void uGh01::playMotion(u16 motion, f32 blend, f32 from, f32 speed, u32 attr) {
    uModel::setMotion(0, motion, blend, from, speed * mBaseMotSpd, attr);
}

void uGh01::pitchTo(const ZeVector3& point, f32 step) {
    const f32 sign = mMoveVec.z < 0.0f ? -1.0f : 1.0f;
    turnQuatPitchToward(mQuat, mPos, point, sign * step * frameStep(), 0.0f);
}

bool uGh01::isBlocked() const { return (mScrAdj.mHitFlag & kHitStage) != 0 || mObjAdj.mAdjNum != 0; }

void uGh01::wakeMembers() {
    mHit.mSleep = false;
    mScrAdj.mSleep = false;
    mObjAdj.mSleep = false;
}

void uGh01::renewAttackId() {
    mFTimer1 -= frameStep();
    if (mFTimer1 > 0.0f)
        return;
    if (cHitTree::Node* node = mHit.getNode(kAttackNode))
        node->mUniqueID = cHitUniqueID::newId();
    mFTimer1 = kAttackIdFrames;
}

void uGh01::levelOut(f32 keep) {
    mQuat.x *= keep;
    mQuat.z *= keep;
    mQuat = normalize(mQuat);
}

void uGh01::act0() {
    if (mRno3 == 0) {
        playMotion(2, 20.0f, 0.0f, 0.1f, kAttrLoop);
        setMoveDirTo(mTargetPoint);
        mWingPatternSpeed = 1.0f;
        mSpd = ZeVector3();
        mRno3 = 1;
        return;
    }
    turnToward(mTargetPoint, 4, 0);
    pitchTo(mTargetPoint, kPitchSlow);
}

// A hover of 180-579 frames, cut short by a wall or the motion's end.
void uGh01::act1() {
    if (mRno3 == 0) {
        playMotion(11, 20.0f, 0.0f, mIndividualSpeed * 1.4f, kAttrAction);
        mWingPatternSpeed = 1.0f;
        mSpd = ZeVector3();
        mStatus |= kStatusBusy;
        mFTimer0 = f32(nextRandom() % 400 + 180);
        mRno3 = 1;
        return;
    }
    mFTimer0 -= frameStep();
    if (mFTimer0 <= 0.0f || isBlocked() || isMotionEnded())
        mStatus &= ~kStatusBusy;
}

void uGh01::act2() {
    if (mRno3 == 0) {
        playMotion(58, 20.0f, 0.0f, 1.0f, kAttrAction);
        mWingPatternSpeed = 1.0f;
        mSpd = ZeVector3();
        mStatus |= kStatusBusy;
        mFTimer0 = 140.0f;
        mRno3 = 1;
        return;
    }
    mFTimer0 -= frameStep();
    if (mFTimer0 <= 0.0f) {
        setMoveDirTo(mTargetPoint);
        turnToward(mTargetPoint, 16, 0);
        pitchTo(mTargetPoint, kPitchSlow);
    }
    endBusyWithMotion();
}

// A flight to `mTargetPoint` at `speed` for up to 210 frames, ended by a wall or by arriving within
// `radius` (then `mIsReturn`); a wandering flight aims anew near the generator each frame, and without a
// generator the creature turns kind 0.
void uGh01::flyTo(f32 speed, f32 radius, f32 pitch, bool isWander) {
    if (isWander) {
        setTargetNearGenerator();
        if (mRno3 != 0)
            setMoveDirTo(mTargetPoint);
    }
    if (mRno3 == 0) {
        playMotion(2, 20.0f, 0.0f, speed, 0);
        mWingPatternSpeed = 2.0f;
        setMoveDirTo(mTargetPoint);
        mSpd = ZeVector3();
        mStatus |= kStatusBusy;
        mFTimer0 = 210.0f;
        mRno3 = 1;
        return;
    }
    mFTimer0 -= frameStep();
    if (mFTimer0 <= 0.0f || isBlocked()) {
        mStatus &= ~kStatusBusy;
        mIsReturn = false;
    } else if (lengthSq(mTargetPoint - mPos) < radius * radius) {
        mStatus &= ~kStatusBusy;
        mIsReturn = true;
    } else {
        setMoveDirTo(mTargetPoint);
        turnToward(mTargetPoint, 32, 0);
        pitchTo(mTargetPoint, pitch);
        if (isWander && !mpGenerator)
            mKind = 0;
    }
}

// A turn on the spot toward `point` by `motion`, pitching toward it; free once within about 8 degrees or
// at the motion's end.
void uGh01::faceToward(const ZeVector3& point, u16 motion) {
    if (mRno3 == 0) {
        playMotion(motion, 20.0f, 0.0f, mIndividualSpeed, kAttrAction);
        mWingPatternSpeed = 1.0f;
        mSpd = ZeVector3();
        setMoveDirTo(point);
        enterBusy(1);
        return;
    }
    pitchTo(point, kPitchFace);
    if (isMotionEnded() || getAngleTo(point) <= 90)
        mStatus &= ~kStatusBusy;
}

// The turn toward `mTargetPoint` (mode 0 action 10), only when it lies more than 30 degrees off.
void uGh01::act10() {
    if (mRno3 == 0 && getAngleTo(mTargetPoint) <= 340)
        return;
    faceToward(mTargetPoint, getSignedAngleTo(mTargetPoint) > 0 ? 9 : 8);
}

// A fast hover of 300 frames, wings beating quickly.
void uGh01::act11() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        playMotion(11, 60.0f, 0.0f, 10.0f, 0);
        mWingPatternSpeed = 3.0f;
        mSpd = ZeVector3();
        mFTimer0 = 300.0f;
        mRno3 = 1;
        return;
    }
    endBusyAfterTimer0();
}

// The launch from the generator (mode 0 action 12): shown and thrown out from it at 7-20 a frame, rolled
// at random, slowing by 3 % a frame; its hit and adjusters wake 10 frames in.
void uGh01::act12() {
    if (mRno3 == 0) {
        playMotion(58, 0.0f, 30.0f, mIndividualSpeed, 12);
        setTrans(true);
        mStatus |= kStatusBusy;
        const ZeVector3 d = unitOrSame(mPos - mGeneratorPos);
        mSpd = d * f32(nextRandom() % 14 + 7);
        const f32 roll = f32(nextRandom() % 360) * 0.017453292f;
        const f32 s = std::sin(roll * 0.5f);
        mQuat = normalize(mGeneratorQuat * ZeQuaternion(d.x * s, d.y * s, d.z * s, std::cos(roll * 0.5f)));
        mFTimer0 = 10.0f;
        mRno3 = 1;
        return;
    }
    mSpd = mSpd + (mSpd * 0.97f - mSpd) * frameStep();
    if (mFTimer0 > 0.0f) {
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f)
            wakeMembers();
    }
    if (isMotionEnded()) {
        wakeMembers();
        mSpd = ZeVector3();
        mStatus &= ~kStatusBusy;
    }
}

void uGh01::modeHandler1() {
    switch (mRno2) {
    case 0:
        climb();
        break;
    case 1:
        swoop();
        break;
    case 2:
        dive();
        break;
    case 3:
        ambush();
        break;
    default:
        break;
    }
}

// The climb (mode 1 action 0): straight up or down at 12 a frame until within 500 of 150 above the target,
// blocked, or after 360 frames, turning toward the target.
void uGh01::climb() {
    if (mRno3 == 0) {
        playMotion(2, 20.0f, 0.0f, mIndividualSpeed, kAttrLoop);
        mWingPatternSpeed = 2.0f;
        setMoveDirTo(mTargetPos + ZeVector3(0.0f, 150.0f, 0.0f));
        mSpd = ZeVector3(0.0f, mMoveVec.y >= 0.0f ? 12.0f : -12.0f, 0.0f);
        mStatus |= kStatusBusy;
        mFTimer0 = 360.0f;
        mRno3 = 1;
        return;
    }
    mFTimer0 -= frameStep();
    if (mFTimer0 <= 0.0f || isBlocked() || std::fabs(mPos.y - (mTargetPos.y + 150.0f)) < 500.0f) {
        mStatus &= ~kStatusBusy;
        mSpd = ZeVector3();
    }
    turnToward(mTargetPos, 16, 0);
    pitchTo(mTargetPos, kPitchFlight);
}

void uGh01::setTargetOffsetPoint(bool fresh) {
    if (fresh) {
        const f32 x = f32(s32(nextRandom() % 400) - 200);
        const f32 z = f32(s32(nextRandom() % 400) - 200);
        mTargetOffset = ZeVector3(x, 150.0f, z);
    }
    mTargetPoint = mTargetPos + mTargetOffset;
    setMoveDirTo(mTargetPoint);
}

// The swoop (mode 1 action 1): the wind-up turning to the target, then a flight at 40-45 a frame at a
// point 150 above it (scattered by up to 200), steering while the target is in detection range; it ends
// at a wall, when the target is out of range and more than 500 away, or after 360 frames.
void uGh01::swoop() {
    switch (mRno3) {
    case 0:
        mSpd = ZeVector3();
        playMotion(60, 20.0f, 0.0f, 1.0f, kAttrAction);
        mStatus |= kStatusBusy;
        mFTimer1 = kAttackIdFrames;
        mRno3 = 1;
        break;
    case 1:
        turnToward(mTargetPos, 16, 0);
        pitchTo(mTargetPos, kPitchSlow);
        if (isMotionEnded()) {
            setTargetOffsetPoint(true);
            mSpd = mMoveVec * 40.0f;
            mFTimer0 = 360.0f;
            playMotion(56, 2.0f, 0.0f, 3.0f, 0);
            mWingPatternSpeed = 2.0f;
            mRno3 = 2;
        }
        break;
    case 2: {
        setTargetOffsetPoint(false);
        mFTimer0 -= frameStep();
        const bool isDetected =
            mpCharParam && mpCharParam->isInDetectionRange(mPos, mTargetPoint, true, false);
        const bool isFlying = !(mScrAdj.mHitFlag & kWallContact) &&
                              (isDetected || length(mTargetPoint - mPos) <= 500.0f) && mFTimer0 > 0.0f;
        if (!isFlying) {
            mStatus &= ~kStatusBusy;
            mSpd = ZeVector3();
            mRno3 = 3;
            break;
        }
        renewAttackId();
        if (isDetected) {
            turnToward(mTargetPoint, 4, 0);
            pitchTo(mTargetPoint, kPitchFlight);
            mSpd = quatToMatrix(mQuat).row(2) * 45.0f;
        }
        break;
    }
    default:
        break;
    }
}

// The dive (mode 1 action 2): shown, awake 10 frames later, flying along its facing at 45 (90 for kind 17)
// and pitching hard toward `mTargetPoint`, which sinks by 1000 every 600 frames; touching the stage kills
// it (action 15).
void uGh01::dive() {
    if (mRno3 == 0) {
        playMotion(56, 2.0f, 0.0f, 3.0f, 0);
        setTrans(true);
        mStatus |= kStatusBusy;
        mWingPatternSpeed = 2.0f;
        mFTimer0 = 10.0f;
        mFTimer1 = kAttackIdFrames;
        mRno3 = 1;
        return;
    }
    if (mRno3 == 1) {
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            mFTimer0 = 600.0f;
            wakeMembers();
            mRno3 = 2;
        }
    }
    if (mScrAdj.mHitFlag & kHitStage) {
        requestAction(ModeDie, 15);
        mSpd = ZeVector3();
        mMomentFlag |= kMomentGone;
        return;
    }
    if (mRno3 == 2) {
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            mFTimer0 = 600.0f;
            mTargetPoint.y -= 1000.0f;
        }
    }
    mSpd = unitOrSame(quatToMatrix(mQuat).row(2)) * (mKind == 17 ? 90.0f : 45.0f);
    renewAttackId();
    turnToward(mTargetPoint, 32, 0);
    const f32 sign = mSpd.z < 0.0f ? -1.0f : 1.0f;
    turnQuatPitchToward(mQuat, mPos, mTargetPoint, sign * kPitchDive * frameStep(), 0.0f);
}

// The ambush (mode 1 action 3): it appears scattered by up to 400, facing away from the generator, and
// waits until the local player is within 7000; then it darts out at 40 a frame, speeding up, pulls up
// after 120 frames, and ends once climbing at 60 a frame or after 120 frames blocked.
void uGh01::ambush() {
    const f32 dt = frameStep();
    switch (mRno3) {
    case 0: {
        // Shown and awake, scattered about its spot and facing away from the generator.
        mSpd = ZeVector3();
        mStatus |= kStatusBusy;
        setTrans(true);
        wakeMembers();
        mTargetPoint = mPos * 2.0f - mGeneratorPos;
        setMoveDirTo(mTargetPoint);
        mQuat = turnGh01FromForward(mMoveVec);
        const f32 x = f32(s32(nextRandom() % 800) - 400);
        const f32 y = f32(s32(nextRandom() % 800) - 400);
        const f32 z = f32(s32(nextRandom() % 800) - 400);
        mPos = mPos + ZeVector3(x, y, z);
        playMotion(0, 10.0f, 0.0f, mIndividualSpeed, 0);
        mWingPatternSpeed = 3.0f;
        mRno3 = 1;
        break;
    }
    case 1: {
        // Waiting for the local player to come within 7000.
        const cPlayer* local = cPlayer::getLocal();
        const uCharacter* player = local ? local->getChar() : nullptr;
        if (!player || lengthSq(player->getPos() - mPos) >= kAmbushReach2)
            break;
        mSpd = mMoveVec * 40.0f;
        mFTimer0 = 120.0f;
        mFTimer1 = kAttackIdFrames;
        mBlockedTime = 0.0f;
        playMotion(56, 20.0f, 0.0f, 1.0f, 0);
        mWingPatternSpeed = 1.0f;
        mRno3 = 2;
        break;
    }
    case 2: {
        // The dart: speeding up, then pulling up once its 120 frames are over.
        const auto finish = [this] {
            mStatus &= ~kStatusBusy;
            mRno3 = 3;
            mQuat.x = mQuat.z = 0.0f;
            mQuat = normalize(mQuat);
        };
        if (isBlocked()) {
            mBlockedTime += dt;
            if (mBlockedTime > 120.0f) {
                finish();
                break;
            }
        }
        mSpd = mSpd + (mSpd * 1.008f - mSpd) * dt;
        if (mFTimer0 > 0.0f) {
            mFTimer0 -= dt;
        } else {
            mSpd.y += dt;
            mQuat = turnGh01FromForward(mSpd);
            if (mSpd.y > 60.0f) {
                finish();
                break;
            }
        }
        renewAttackId();
        break;
    }
    default:
        break;
    }
}

void uGh01::modeHandler3() {
    switch (mRno2) {
    case 0:
        knockBack();
        break;
    case 8:
        shotDown();
        break;
    default:
        uGharl::modeHandler3();
        break;
    }
}

// The knock-back (mode 3 action 0): pushed along the hit at 20 a frame by one of two motions of the hit's
// side, falling for 10 frames and levelling out as the motion ends.
void uGh01::knockBack() {
    if (mRno3 == 0) {
        mSpd = ZeVector3();
        s32 a = getHitAngle();
        if (a >= 2048)
            a -= 4096;  // signed, so that -2048 falls before the table
        const cHit::DmgInfo* info = mHit.mpDmgInfo;
        mMoveVec = unitOrSame(info && info->Flag ? info->DmgVec : ZeVector3(0.0f, 0.0f, 1.0f));
        mSpd = mMoveVec * 20.0f;
        const s32 row = a / 2048 + 2 * s32(nextRandom() & 1);
        playMotion(kKnockMotions[row >= 0 && row < 4 ? row : 0], 2.0f, 0.0f, 1.0f, kAttrAction);
        mWingPatternSpeed = 2.0f;
        mJump.mFallContinueTimer = 0.0f;
        mJump.mRno = cJump::PhaseFall;
        mStatus |= kStatusBusy;
        mFTimer0 = 10.0f;
        mRno3 = 1;
        return;
    }
    mSpd = mSpd * (1.0f - 0.01f * frameStep());
    levelOut(1.0f - 0.01f * frameStep());
    if (mFTimer0 > 0.0f) {
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f)
            mJump.mRno = cJump::PhaseOff;
    }
    if (isMotionEnded()) {
        levelOut(0.0f);
        mStatus &= ~kStatusBusy;
        mJump.mRno = cJump::PhaseOff;
    }
}

void uGh01::dieAtOnce(u8 action) {
    mStatus |= kStatusDeadBits;
    mLife = 0.0f;
    requestAction(ModeDie, action);
    mMomentFlag |= kMomentGone;
    addScore(getScoreA());
    setScoreA(0);
}

// Shot down by a shock (mode 3 action 8): it falls, leaves its dust where it lands and twitches there
// until the shock is over.
void uGh01::shotDown() {
    const f32 dt = frameStep();
    switch (mRno3) {
    case 0:
        mSpd = ZeVector3();
        playMotion(98, 2.0f, 0.0f, 1.0f, kAttrAction);
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
        mScrAdj.OfsX = mScrAdj.OfsZ = 0.0f;
        mScrAdj.OfsY = -10.0f;
        mStatus |= kStatusBusy;
        mFTimer1 = drawUnit() * 45.0f;
        mRno3 = 1;
        return;
    case 1:
        // Falling until it meets the stage, then twitching on the ground.
        levelOut(1.0f - 0.01f * dt);
        if (mScrAdj.mHitFlag & kHitStage) {
            levelOut(0.0f);
            ZeVector3 ground = mPos;
            s32 attribute = 0;
            if (findGroundBelow(ground, attribute, getScale().y * 100.0f)) {
                const cGameAreas* area = cGameAreas::getInstance();
                const s32 material = area && area->isDeepUnderWater(ground) ? 33 : attribute;
                if (sVelderEffect* fx = effects())
                    fx->requestEffectKind4(0x40000FD, material, &ground, nullptr, nullptr, 0, 0, 0, 0);
            }
            playMotion(101, 2.0f, 0.0f, 1.0f, 0);
            mRno3 = 2;
            mFTimer0 = (1.0f + drawUnit()) * 10.0f;
        } else if (isMotionEnded()) {
            levelOut(0.0f);
            playMotion(99, 20.0f, 0.0f, 1.0f, 0);
        }
        break;
    case 2:
        mFTimer0 -= dt;
        if (mFTimer0 <= 0.0f) {
            playMotion((nextRandom() & 1) ? 103 : 104, 2.0f, 0.0f, 1.0f, 0);
            mFTimer0 = (1.0f + drawUnit()) * 10.0f;
        }
        break;
    case 3:
        if (isMotionEnded())
            dieAtOnce(5);
        return;
    default:
        return;
    }
    // Once the shock is over it dies: in the air at once (action 14), on the ground after its timer and a
    // last twitch (action 5).
    if (mUCharFlag0 & Flag0Electric)
        return;
    if (mRno3 == 2) {
        mFTimer1 -= dt;
        if (mFTimer1 <= 0.0f) {
            playMotion(101, 4.0f, 0.0f, 1.0f, kAttrAction);
            mIsElectricDown = true;
            mRno3 = 3;
        }
    } else if (mRno3 == 1) {
        dieAtOnce(14);
    }
}

// Death: 0 dead where it is, 3 blown apart, 5 the dissolve, 14 the falling dissolve that vanishes once it
// lands dead, 15 the vanish.
void uGh01::modeHandler4() {
    switch (mRno2) {
    case 0:
        mStatus |= kStatusBusy;
        mSpd = ZeVector3();
        levelOut(0.0f);
        playMotion(99, 20.0f, 0.0f, 1.0f, 0);
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
        mScrAdj.OfsX = mScrAdj.OfsZ = 0.0f;
        mScrAdj.OfsY = -10.0f;
        setDieState();
        mMomentFlag |= kMomentGone;
        break;
    case 3:
        blastDeath();
        break;
    case 5:
        actDie(10.0f, 320.0f, 450.0f, 2.0f);
        break;
    case 14:
        if ((mStatus & StatusDead) && mJump.mRno == cJump::PhaseGround)
            requestAction(ModeDie, 15);
        actDie(3.0f, 320.0f, 450.0f, 2.0f);
        mUCharFlag1 &= ~kFlag1DieFade;
        break;
    case 15:
        setTrans(false);
        actVanish();
        break;
    default:
        uGharl::modeHandler4();
        break;
    }
}

// Blown apart (mode 4 action 3): flung along the hit at 40 a frame while it fades; on landing or at the
// fade's end the body's burst and, unless user word 11 is set, its energy as four pick-ups; gone 5 frames
// later.
void uGh01::blastDeath() {
    switch (mRno3) {
    case 0: {
        mStatus |= kStatusBusy;
        const cHit::DmgInfo* info = mHit.mpDmgInfo;
        mMoveVec = info && info->Flag ? unitOrSame(info->DmgVec) : ZeVector3(0.0f, -1.0f, 0.0f);
        mSpd = mMoveVec * 40.0f;
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
        mScrAdj.OfsX = mScrAdj.OfsZ = 0.0f;
        mScrAdj.OfsY = -10.0f;
        mMomentFlag |= kMomentGone;
        startDieFade(3.0f, 320.0f);
        onDieStart();
        mRno3 = 1;
        break;
    }
    case 1:
        if (updateDieFade() || mJump.mRno == cJump::PhaseGround) {
            setTrans(false);
            if (getUserWork(11) == 0 && mpCharParam)
                uOm::spawnPickups(mPos, u32(std::max(mpCharParam->mDieEnergyValue, 0)), ZeVector3(), 4);
            onDieBody(&mMoveVec);
            mSphereBandWidth = 50.0f;
            mSphereRadius = 0.0f;
            mSpd = ZeVector3();
            mFTimer0 = 5.0f;
            mRno3 = 2;
        }
        break;
    case 2:
        endAfterTimer0();
        break;
    default:
        break;
    }
}

void uGh01::onAction7B() {
    if (mRno3 != 0)
        return;
    mJump.mRno = cJump::PhaseOff;
    mScrAdj.mSleep = true;
    mSpd = ZeVector3(0.0f, -1.0f, 0.0f);
    mRate = ZeVector3(0.0f, -0.03f, 0.0f);
    mFTimer0 = 150.0f;
    if (sVelderEffect* fx = effects()) {
        for (u32 id : kMagmaEffects)
            fx->requestEffectKind4(id, 0, &mPos, nullptr, nullptr, 0, 0, 0, 0);
    }
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kMagmaBank, 2, this, mPos, this, 0);
    end();
    mStatus |= kStatusBusy;
}

void uGh01::onHit(cHitTree::Node* node) {
    if (!node || node->mType != cHitTree::Node::TypeDamage || !node->mpAtckParam)
        return;
    const s32 n = mHit.indexOf(node);
    if (n < 0)
        return;
    ZeVector3 at = mPos;
    spawnHitEffect(n, 2, &at);
    if (sVelderSound* sound = sVelderSound::spInstance) {
        rSoundRequest* common = getCommonSeBank();
        rSoundRequest* own = bankOf(*this, 0);
        sound->playSeAt(common, 0, this, at, this, 0);
        sound->playSeAt(common, 7, this, at, this, 0);
        sound->playSeAt(own, 70, this, at, this, 0);
        sound->playSeAt(own, 71, this, at, this, 0);
    }
    spawnAttackHitEffect(node, 56, nullptr);
}

void uGh01::onDieStart() {
    const bool isFrozen = (mStatus & StatusCarbon) != 0;
    const u32 shift = mIsElectricDown ? 1 : 0;
    if (sVelderEffect* fx = effects()) {
        if (isFrozen)
            fx->requestEffectKind9(0x9000000 + shift, this, 0x20000000, 0);
        else
            fx->requestEffectKind7(0x7000006 + shift, this, 0x20000000, 0);
    }
    playFixedCommonSe(isFrozen ? 31 : 22, mPos);
}

void uGh01::onDieBody(const ZeVector3* direction) {
    const bool isFrozen = (mStatus & StatusCarbon) != 0;
    sVelderEffect* fx = effects();
    // The frozen death shows the kind-10 twin of each burst.
    const auto burst = [&](u32 id, const ZeVector3* dir) {
        if (!fx)
            return;
        if (isFrozen)
            fx->requestEffectKind10(id + 0x1FFFFF4, this, dir, 0);
        else
            fx->requestEffectKind8(id, this, dir, 0);
    };
    if (direction) {
        if (mIsElectricDown) {
            burst(0x800000E, nullptr);
        } else {
            const ZeVector3 flat(direction->x, 0.0f, direction->z);
            burst(0x800000C, &flat);
        }
    } else if (mIsElectricDown) {
        burst(0x800000D, nullptr);
    } else {
        ZeVector3 normal(mScrAdj.mHitPlane.x, mScrAdj.mHitPlane.y, mScrAdj.mHitPlane.z);
        u32 id = isFrozen ? 0x400004E : 0x400004C;
        if (!(mScrAdj.mHitFlag & 1)) {
            normal.y = 0.0f;
            id = isFrozen ? 0x400004F : 0x400004D;
        }
        if (fx)
            fx->requestEffectKind4(id, 0, &mPos, &normal, nullptr, 0, 0, 0, 0);
    }
    playFixedCommonSe(isFrozen ? 32 : 23, mPos);
}
