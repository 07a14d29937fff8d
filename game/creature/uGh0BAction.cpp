// The wall walker's actions: waiting, walking and turning on its surface, the leap, the spit, the swelling
// that ends in a blast, the turn-around, the emerging and the drop.
#include "GameMath.h"
#include "GameShared.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uGh0B.h"
#include "uShellModelB6.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr f32 kToAngle12 = 651.8986f;
constexpr f32 kInPlane = 0.3f;
constexpr f32 kHangCos = -0.70710677f;
constexpr u32 kGh0BSeqFree2 = 1u << 2;
constexpr u32 kMomentPushOff = 1u << 2;
constexpr u32 kMomentNoObjAdj = 1u << 9;
constexpr u32 kMomentTurnDone = 1u << 27;
constexpr u32 kMomentLeap = 1u << 26;
constexpr u32 kGh0BSynchroDrop = 1u << 0;
constexpr u32 kStatusShellControlled = 1u << 31;
constexpr s32 kSwellSe = 81;
constexpr f32 kLeapSpeed = 80.0f;
constexpr s16 kTurnLeft = 341, kTurnRight = 3755;
constexpr u32 kEmergeEffect = 0x5000058;
constexpr u32 kDropEffect = 0x400006B;
constexpr f32 kEmergeFrame = 60.0f;
constexpr f32 kDefaultDmgRadius = 48.0f, kDefaultDmgOfs = 54.0f;

/// A pulse of the swelling: its length, the body scale's and the light's start, peak and end.
struct Pulse {
    f32 mFrames;
    f32 mScale[3];
    f32 mLight[3];
};
constexpr Pulse kPulses[] = {{30.0f, {0.0f, 0.25f, 0.25f}, {0.0f, 6.0f, 0.5f}},
                             {30.0f, {0.25f, 0.55f, 0.55f}, {0.5f, 7.0f, 1.0f}},
                             {30.0f, {0.55f, 1.0f, 1.0f}, {2.0f, 8.0f, 2.5f}},
                             {5.0f, {1.0f, 1.0f, 1.0f}, {2.5f, 10.0f, 10.0f}}};
constexpr s16 kPulseLast = s16(std::size(kPulses) - 1);

}  // namespace

void uGh0B::setLayer0Motion(u16 motion, f32 blend, f32 from, f32 speed, u32 attr) {
    uModel::setMotion(0, motion, blend, from, speed * mBaseMotSpd, attr);
}

void uGh0B::startLoop(u16 motion, f32 speed) {
    setLayer0Motion(motion, 10.0f, 0.0f, speed, 0);
    mRno3 = 1;
}

bool uGh0B::turnOnSurface(s32 step, bool toHome) {
    if (mScrAdjRno != SurfaceHeld)
        return false;
    const ZeVector3& target = toHome ? mInitPos : mTargetPos;
    ZeVector3 d(target.x - mPos.x, 0.0f, target.z - mPos.z);
    if (length(d) < kTiny)
        return true;
    d = normalize(d);
    const ZeMatrix rot = quatToMatrix(mQuat);
    const ZeVector3 up = unitOrSame(rot.row(1));
    const ZeVector3 forward = unitOrSame(rot.row(2));
    const f32 f = frameStep();
    const f32 limit = f32(step) * kAngle12 * f;
    const f32 lean = dot(up, d);
    if (lean >= -kInPlane && lean <= kInPlane)
        return rotateQuatAboutAxisTowards(mQuat, up, forward, d, limit);
    // On a wall: the target direction seen as if the body stood upright.
    ZeQuaternion upright = ZeQuaternion::identity();
    rotateQuatTowards(upright, up, kUp, 2.0f * kZePi);
    const ZeVector3 seen = transformVector(d, quatToMatrix(upright));
    const f32 w = std::max(dot(forward, seen), -1.0f);
    if (w > 1.0f || w >= kAligned)
        return true;
    const f32 a = std::acos(w);
    f32 turn = std::min(a, limit);
    // A positive turn about the up axis carries the forward axis toward up × forward.
    if (dot(up, cross(forward, seen)) < 0.0f)
        turn = -turn;
    mQuat = normalize(aboutAxis(up, turn) * mQuat);
    const s32 units = std::max(s32(f32(step) * f), 1);
    return units >= s32(a * kToAngle12);
}

void uGh0B::rotateAboutUp(s32 angle) {
    const ZeVector3 up = unitOrSame(getOwnWorldMatrix().row(1));
    mQuat = normalize(aboutAxis(up, f32(angle) * kAngle12) * mQuat);
}

void uGh0B::act0() {
    if (mRno3 == 0) {
        setLayer0Motion(0, 10.0f, 0.0f, 1.0f, 0);
        mRno3 = 1;
    }
}

void uGh0B::act1() {
    if (mRno3 == 0)
        startLoop(u16(1 + nextRandom() % 2), 1.0f);
    turnOnSurface(16, false);
}

void uGh0B::act2() {
    if (mRno3 == 0) {
        const bool isOdd = (nextRandom() & 1) != 0;
        startLoop(isOdd ? 2 : 1, isOdd ? 2.0f : 1.0f);
    }
    turnOnSurface(48, false);
}

void uGh0B::act17() {
    if (mRno3 == 0) {
        setLayer0Motion(1, 10.0f, 0.0f, 1.0f, 0);
        enterBusy(1);
    } else if (mRno3 == 1 && turnOnSurface(72, false)) {
        mStatus &= ~kStatusBusy;
        mRno3 = 2;
    }
}

void uGh0B::act18() {
    mMomentFlag |= kMomentNoObjAdj;
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        setLayer0Motion(115, 8.0f, 0.0f, 1.0f, kAttrAction);
        mRno3 = 1;
    } else if (mRno3 == 1 && isMotionEnded()) {
        mStatus &= ~kStatusBusy;
        checkClearance(1);
        mScrAdjRno = SurfaceHeld;
        mJump.mRno = cJump::PhaseOff;
        mRno3 = 2;
    }
}

void uGh0B::playOnce(u16 motion, f32 blend, f32 from, u8 doneStep) {
    if (mRno3 == 0) {
        setLayer0Motion(motion, blend, from, 1.0f, kAttrAction);
        enterBusy(1);
    } else if (mRno3 == 1) {
        endWithMotion(doneStep);
    }
}

void uGh0B::modeHandler1() {
    switch (mRno2) {
    case 0:
        playOnce(48, 10.0f, 5.0f, 3);
        break;
    case 1:
        leap();
        break;
    case 2:
        playOnce(50, 0.0f, 0.0f, 2);
        break;
    case 3:
        spit();
        break;
    case 4:
        swell();
        return;
    default:
        return;
    }
    if (mMotPrevSeq[0] & kGh0BSeqFree2)
        turnTowardPlayer(64, 0);
}

// The leap (mode 1 action 1): airborne under the action's control at `kLeapSpeed` until the motion ends,
// then held on the surface it reached.
void uGh0B::leap() {
    mMomentFlag |= kMomentLeap;
    if (mRno3 == 0) {
        setLayer0Motion(49, 0.0f, 0.0f, 1.0f, kAttrAction);
        enterAirborne(kLooseTurn, false);
        enterBusy(1);
        return;
    }
    if (mRno3 != 1)
        return;
    if (isMotionEnded()) {
        mStatus &= ~kStatusBusy;
        mRno3 = 2;
        checkClearance(1);
        mScrAdjRno = SurfaceHeld;
        mJump.mRno = cJump::PhaseOff;
    } else {
        moveForward(kLeapSpeed);
    }
}

// The spit (mode 1 action 3): one shell at the motion's shot mark.
void uGh0B::spit() {
    if (mRno3 == 0) {
        setLayer0Motion(52, 10.0f, 0.0f, 1.0f, kAttrAction);
        enterBusy(1);
        return;
    }
    if (mRno3 != 1)
        return;
    if (mMotPrevSeqTri[0] & kSeqShoot)
        spitShell();
    endWithMotion(2);
}

void uGh0B::spitShell() {
    ZeMatrix joint = ZeMatrix::identity();
    getJointMatrix(joint, 0);
    const ZeVector3 start = transformPoint(ZeVector3(0.0f, 100.0f, 0.0f), joint);
    const ZeVector3 target = mTargetPos + ZeVector3(0.0f, 100.0f, 0.0f);
    const bool isHanging = dot(unitOrSame(quatToMatrix(mQuat).row(1)), kUp) < kHangCos;
    auto* shot = new uShellModelB6(start, target, isHanging ? -0.5f : 0.0f, 10.0f, 0, this, this, 0);
    if (!shot)
        return;
    shot->mControlStatus = mControlStatus;
    if (mControlStatus != 0)
        shot->mStatus |= kStatusShellControlled;
    else
        shot->mStatus &= ~kStatusShellControlled;
    if (sUnit* units = sUnit::spInstance; !units || !units->addUnit(kShellLine, shot))
        delete shot;
}

void uGh0B::playSwellSe() {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = bankOf(*this, 0);
    if (!sound || !bank)
        return;
    sound->playSeJoint(bank, kSwellSe, this, this, -1, this, 0);
    sound->setSeParam14(bank, kSwellSe, this, 0.0f, 0);
}

// The swelling (mode 1 action 4): pulse after pulse of `kPulses`, each with its sound;
// after the last it bursts by itself (mode 4 action 130).
void uGh0B::swell() {
    mMomentFlag |= kMomentSwelling;
    switch (mRno3) {
    case 0: {
        setLayer0Motion(0, 10.0f, 0.0f, 1.0f, 0);
        mTimer0 = 0;
        mStatus |= kStatusBusy;
        mFTimer1 = mFTimer0 = kPulses[0].mFrames;
        playSwellSe();
        const cHitTree::Node* node = mHit.getNode(0);
        mDmgRadiusOrg = node ? node->mRadius : kDefaultDmgRadius;
        mDmgOfsOrg = node ? node->mY0 : kDefaultDmgOfs;
        mRno3 = 1;
        break;
    }
    case 1:
        if (mFTimer0 > 0.0f)
            mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            if (mTimer0 < kPulseLast) {
                mFTimer0 = 0.0f;
                mRno3 = 2;
            } else {
                mIsSelfDestruct = true;
                requestAction(ModeDie, 130);
            }
        }
        break;
    case 2:
        ++mTimer0;
        mFTimer1 = mFTimer0 = kPulses[std::clamp<s16>(mTimer0, 0, kPulseLast)].mFrames;
        playSwellSe();
        mRno3 = 1;
        break;
    default:
        break;
    }
    applyPulse();
}

// The pulse's size on joint 0 and node 0 and its glow, by the sine of the pulse's time: up toward its peak
// in the first half, back down in the second.
void uGh0B::applyPulse() {
    const Pulse& pulse = kPulses[std::clamp<s16>(mTimer0, 0, kPulseLast)];
    const f32 s = mFTimer1 > 0.0f ? std::sin(kZePi * mFTimer0 / mFTimer1) : 0.0f;
    const u32 half = mFTimer0 > mFTimer1 * 0.5f ? 0 : 2;
    const f32 m = (pulse.mScale[1] - pulse.mScale[half]) * s + pulse.mScale[half] + 1.0f;
    if (Joint* joint = getJoint(0))
        joint->mScale = ZeVector3(m, m, m);
    if (cHitTree::Node* node = mHit.getNode(0)) {
        node->mRadius = mDmgRadiusOrg * m;
        node->mX0 = 0.0f;
        node->mY0 = mDmgOfsOrg * m;
        node->mZ0 = 0.0f;
        node->mJnt0 = 0;
    }
    const f32 g = (pulse.mLight[1] - pulse.mLight[half]) * s + pulse.mLight[half] + 1.0f;
    uModel::setLightMapScale(ZeVector3(g, g, g));
}

// Mode 2: 0 the turn away from a push, 1 a pause of up to 60 frames, 2 the creep, 3 and 4 the emergence
// (4 free at frame 60), 5 the walk home, 6 the drop, 7 and 8 backing off, 9 the brace.
void uGh0B::modeHandler2() {
    switch (mRno2) {
    case 0:
        turnAround();
        break;
    case 1:
        if (mRno3 == 0) {
            setLayer0Motion(0, 10.0f, 0.0f, 1.0f, 0);
            mStatus |= kStatusBusy;
            mFTimer0 = f32(nextRandom() % 60);
            mRno3 = 1;
        } else if (mRno3 == 1) {
            mFTimer0 -= frameStep();
            if (mFTimer0 <= 0.0f) {
                mStatus &= ~kStatusBusy;
                mRno3 = 2;
            }
        }
        break;
    case 2:
        if (mRno3 == 0)
            startLoop(1, 1.0f);
        turnOnSurface(16, false);
        break;
    case 3:
    case 4:
        emerge(mRno2 == 4);
        break;
    case 5:
        if (mRno3 == 0)
            startLoop(1, 1.0f);
        turnOnSurface(48, true);
        break;
    case 6:
        drop();
        break;
    case 7:
        if (mRno3 == 0)
            startLoop(u16(1 + nextRandom() % 2), -1.0f);
        turnOnSurface(16, false);
        break;
    case 8:
        if (mRno3 == 0) {
            const bool isOdd = (nextRandom() & 1) != 0;
            startLoop(isOdd ? 2 : 1, isOdd ? -4.0f : -2.0f);
        }
        turnOnSurface(48, false);
        break;
    case 9:
        playOnce(53, 10.0f, 0.0f, 1);
        break;
    default:
        break;
    }
}

// The turn away from what pushes it: quarter turns on its surface until it faces the push's way along the
// surface, the last one cut at the exact angle; pushed from behind it needs none.
void uGh0B::turnAround() {
    const ZeMatrix& world = getOwnWorldMatrix();
    switch (mRno3) {
    case 0: {
        const ZeVector3 push = unitOrSame(mObjAdj.mAdjVec);
        const ZeVector3 left = unitOrSame(world.row(0));
        const ZeVector3 up = unitOrSame(world.row(1));
        const ZeVector3 forward = unitOrSame(world.row(2));
        const f32 along = dot(push, forward);
        mStatus |= kStatusBusy;
        if (along > kAligned) {
            // Pushed from behind: it faces away already.
            mTurnTgt = forward;
            mTurnUp = up;
            setLayer0Motion(1, 10.0f, 0.0f, 1.0f, 0);
            mStatus &= ~kStatusBusy;
            mTimer1 = 0;
            mRno3 = 2;
            break;
        }
        mTurnTgt = along < -kAligned ? -forward : unitOrSame(push - up * dot(push, up));
        const bool isLeft = dot(left, mTurnTgt) >= 0.0f;
        // The reference axis makes the one passing test hold for either direction.
        mTurnUp = isLeft ? -up : up;
        mTimer0 = isLeft ? kTurnLeft : kTurnRight;
        setLayer0Motion(isLeft ? 5 : 4, 10.0f, 0.0f, 1.5f, kAttrAction);
        mRno3 = 1;
        break;
    }
    case 1: {
        const bool isLeft = mTimer0 == kTurnLeft;
        const Joint* root = getJoint(0);
        const ZeVector3 forward = unitOrSame(root ? root->mWorldMat.row(2) : world.row(2));
        if (dot(mTurnUp, cross(mTurnTgt, forward)) < 0.0f) {
            s32 a = s32(std::acos(std::clamp(dot(forward, mTurnTgt), -1.0f, 1.0f)) / kAngle12);
            if (!isLeft)
                a = -a;
            rotateAboutUp(a);
            if (Joint* joint = getJoint(0))
                joint->mQuat = normalize(joint->mQuat * aboutAxis(kUp, -f32(a) * kAngle12));
            setLayer0Motion(1, 10.0f, 0.0f, 1.0f, 0);
            mStatus &= ~kStatusBusy;
            mTimer1 = 0;
            mRno3 = 2;
        } else if (isMotionEnded()) {
            rotateAboutUp(mTimer0);
            setLayer0Motion(isLeft ? 5 : 4, 10.0f, 0.0f, 1.5f, kAttrAction);
        }
        break;
    }
    case 2:
        if (isMotionEnded() && ++mTimer1 > 1)
            mRno3 = 3;
        break;
    default:
        mMomentFlag |= kMomentTurnDone;
        break;
    }
}

// The emergence (mode 2 actions 3, 4): shown with its effect, off every surface until the motion ends (or,
// for 4, frame `kEmergeFrame`), then held.
void uGh0B::emerge(bool untilFrame60) {
    mMomentFlag |= kMomentPushOff | kMomentNoSurface;
    if (mRno3 == 0) {
        setLayer0Motion(6, 0.0f, 0.0f, 1.0f, kAttrAction);
        setTrans(true);
        mScrAdjRno = SurfaceOff;
        const ZeVector3 up = quatToMatrix(mQuat).row(1);
        if (sVelderEffect* fx = sVelderEffect::getInstance())
            fx->requestEffectKind5(kEmergeEffect, &mPos, &up, nullptr, 0, 0, 0, 0, -1);
        enterBusy(1);
    } else if (mRno3 == 1 && (isMotionEnded() || (untilFrame60 && getMotion(0).mFrame >= kEmergeFrame))) {
        mStatus &= ~kStatusBusy;
        mScrAdjRno = SurfaceHeld;
        mRno3 = 2;
    }
}

// The drop (mode 2 action 6): it falls from its surface and, on landing, raises its dust and lands by its
// motion; held on the ground again at the end.
void uGh0B::drop() {
    mSynchroFlag |= kGh0BSynchroDrop;
    switch (mRno3) {
    case 0:
        setLayer0Motion(10, 0.0f, 0.0f, 1.0f, kAttrAction);
        mScrAdjRno = SurfaceDrop;
        checkClearance(0);
        setTrans(true);
        enterBusy(1);
        break;
    case 1:
        if (isLanded()) {
            const ZeVector3 normal(mScrAdj.mHitPlane.x, mScrAdj.mHitPlane.y, mScrAdj.mHitPlane.z);
            if (sVelderEffect* fx = sVelderEffect::getInstance())
                fx->requestEffectKind4(kDropEffect, mScrAdj.mFloorMaterial, &mPos, &normal, nullptr, 0, 0, 0,
                                       0);
            setLayer0Motion(11, 0.0f, 0.0f, 1.0f, kAttrAction);
            mRno3 = 2;
        }
        break;
    case 2:
        if (isMotionEnded()) {
            mStatus &= ~kStatusBusy;
            mUCharFlag1 |= Flag1Bit4;
            mScrAdjRno = SurfaceHeld;
            mRno3 = 3;
        }
        break;
    default:
        break;
    }
}

bool uGh0B::isLanded() const { return (mScrAdj.mHitFlag & (cScrAdj::HitFloor | cScrAdj::HitSlope)) != 0; }
