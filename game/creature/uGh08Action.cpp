// The model-08 creature's own actions of modes 0 to 2, its turning toward its aim and its projectile
// patterns.
#include "GameMath.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "sVelderEffect.h"
#include "uGh08.h"
#include "uShellEffectA8.h"
#include "uShellModelA8.h"
#include "uShellModelBC.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr u32 kSeqAppearMove = 1u << 2;
constexpr u32 kSeqAppearHover = 1u << 3;
constexpr u32 kWallEffect = 0x400005D;
constexpr u32 kVolleyEffect = 0x5000023;
constexpr f32 kTackleFrames = 60.0f;
constexpr f32 kTackleNear = 14000.0f;
constexpr f32 kVolleyFirst = 28.0f, kVolleyLast = 50.0f, kVolleyGap = 2.0f;
constexpr u32 kVolleyShots = 6;
constexpr s32 kA8Sound = 53;

/// One row of mode 1: the motion, blend and start frame, the end frame, whether the motion's end ends it
/// too, whether it starts a volley count, and the turn step.
struct AttackRow {
    u16 mMotion;
    f32 mBlend;
    f32 mStart;
    f32 mEnd;
    bool mIsEndOnMotion;
    bool mIsVolleyStart;
    s32 mTurn;
};
constexpr u32 kVolleyAction = 4, kTackleAction = 7, kLastAction = 9;
constexpr AttackRow kAttackRows[kLastAction + 1] = {
    {49, 10.0f, 15.0f, 31.0f, false, true, 16}, {49, 0.0f, 32.0f, 55.0f, true, false, 16},
    {49, 10.0f, 20.0f, 31.0f, false, true, 16}, {49, 0.0f, 32.0f, 50.0f, true, false, 16},
    {49, 15.0f, 15.0f, 55.0f, true, true, 16},  {48, 10.0f, 15.0f, 33.0f, false, false, 16},
    {48, 0.0f, 34.0f, 55.0f, true, false, 16},  {51, 15.0f, 0.0f, 0.0f, false, false, 0},
    {50, 10.0f, 0.0f, 35.0f, false, false, 20}, {50, 0.0f, 36.0f, 0.0f, true, false, 16},
};

// Patterns 0-4: the aim point's least distance and the offsets in the aim frame.
constexpr f32 kAimMin[5] = {4500.0f, 2500.0f, 2500.0f, 500.0f, 500.0f};
const ZeVector3 kLineOffsets[3][kVolleyShots] = {
    {{0, 150, -2700}, {0, 150, -1800}, {0, 150, -900}, {0, 150, 0}, {0, 150, 900}, {0, 150, 1800}},
    {{2200, 300, 0}, {1700, 300, 0}, {1200, 300, 0}, {700, 300, 0}, {300, 300, 0}, {-100, 300, 0}},
    {{-2200, 300, 0}, {-1700, 300, 0}, {-1200, 300, 0}, {-700, 300, 0}, {-300, 300, 0}, {100, 300, 0}},
};
const ZeVector3 kFan3[] = {
    {1700, 200, 300}, {850, 200, 100}, {0, 200, 0}, {-850, 200, 100}, {-1700, 200, 300}};
const ZeVector3 kFan4[] = {{2150, 200, 400}, {1300, 200, 200},  {450, 200, 50},
                           {-450, 200, 50},  {-1300, 200, 200}, {-2150, 200, 400}};

// Pattern 5's launch record: the frame count is rewritten before each shot.
constexpr f32 kA8Lift = 2000.0f, kA8Shorten = 300.0f;
cShellA8BurstParam makeBurst() {
    cShellA8BurstParam r{};
    r.mReserved[0] = r.mReserved[1] = 5;
    r.mBurstAngle = 0xA5;
    r.mFallNum = 0x10;
    r.mCarrierSpeed = 150.0f;
    r.mCarrierRadius = 15.0f;
    r.mChildLifeMin = 120;
    r.mChildLifeMax = 150;
    r.mChildSpeedMin = 20.0f;
    r.mChildSpeedMax = 25.0f;
    r.mChildAccel = 0.01f;
    r.mChildRadius = 40.0f;
    r.mBounceGap = 4000.0f;
    return r;
}
cShellA8BurstParam sBurst = makeBurst();

// Patterns 6-12: the shots, their frame counts, for 10-12 their angles about Z, the fixed words and the kind.
struct A8Pattern {
    u32 mShotNum;
    const f32* mpFrame;  // frame counts
    const f32* mpAngle;  // 10-12: degrees; null for 6-9
    f32 mFixed[7];       // words 9-15
    s32 mKind;
};
constexpr f32 kX6[] = {-1650, -1100, -550, 0, 650, 1200, 1750};
constexpr f32 kF6[] = {75, 70, 65, 60, 65, 70, 75};
constexpr f32 kF7[] = {115, 110, 105, 100, 105, 110, 115, 85, 80, 75, 70, 75, 80, 85};
constexpr f32 kY8[] = {-2000, -1300, -600, 100, 800};
constexpr f32 kF8[] = {120, 140, 160, 180, 200};
constexpr f32 kY9[] = {-1500, -800, -100, 600, 1300};
constexpr f32 kF9[] = {150, 160, 170, 180, 190, 150, 160, 170, 180, 190};
constexpr f32 kF10[] = {52, 57, 62, 67, 77, 72, 67, 62};
constexpr f32 kF11[] = {43, 48, 53, 58, 58, 53, 48, 43};
constexpr f32 kF12[] = {50, 54, 58, 62, 66, 70, 84, 88, 92, 96, 100, 104};
constexpr f32 kAngles10[] = {15, 31.6f, 48.2f, 65, 115, 131.6f, 148.2f, 165};
constexpr f32 kAngles12[] = {335, 315, 295, 245, 225, 205, 155, 135, 115, 65, 45, 25};
constexpr A8Pattern kA8Patterns[7] = {
    {7, kF6, nullptr, {15, 180, 3, 45, 10, 0, 0}, 2},
    {14, kF7, nullptr, {20, 200, 3, 45, 10, 0, 0}, 2},
    {5, kF8, nullptr, {10, 150, 2, 90, 15, 300, 0}, 2},
    {10, kF9, nullptr, {10, 120, 1, 90, 20, 300, 0}, 2},
    {8, kF10, kAngles10, {10, 130, 2, 130, 22, 0, 0}, 1},
    {8, kF11, kAngles10, {10, 130, 2, 130, 18, 0, 0}, 1},
    {12, kF12, kAngles12, {10, 140, 3, 130, 15, 0, 0}, 1},
};
uShellModelA8::BaseParam sA8Records[7] = {};

/// (x cos t - y sin t, x sin t + y cos t, z).
ZeVector3 rotateZ(const ZeVector3& v, f32 degrees) {
    const f32 t = degrees * 0.017453292f;
    const f32 c = std::cos(t), s = std::sin(t);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

/// The first and second vector of shot `i` of pattern 6 + `n`.
void a8Vectors(u32 n, u32 i, ZeVector3& first, ZeVector3& second) {
    const A8Pattern& p = kA8Patterns[n];
    second = ZeVector3(0.0f, -2.0f, 1.0f);
    switch (n) {
    case 0:
        first = ZeVector3(kX6[i], 50.0f, 1000.0f);
        break;
    case 1:
        first = ZeVector3(kX6[i % 7], i < 7 ? -1200.0f : 150.0f, 1000.0f);
        break;
    case 2:
        first = ZeVector3(0.0f, kY8[i], 1000.0f);
        break;
    case 3:
        first = ZeVector3(i < 5 ? -1500.0f : 1500.0f, kY9[i % 5], 1000.0f);
        break;
    case 4:
        first = rotateZ(ZeVector3(1250.0f, 0.0f, 1000.0f), p.mpAngle[i]) - ZeVector3(0.0f, 600.0f, 0.0f);
        second = rotateZ(ZeVector3(0.3f, 0.0f, 1.0f), p.mpAngle[i]);
        break;
    case 5:
        first = rotateZ(ZeVector3(-1300.0f, 0.0f, 1000.0f), p.mpAngle[i]);
        second = rotateZ(ZeVector3(-0.4f, 0.0f, 1.0f), p.mpAngle[i]);
        break;
    default:
        first = rotateZ(ZeVector3(0.0f, 1250.0f, 1000.0f), p.mpAngle[i]) - ZeVector3(0.0f, 400.0f, 0.0f);
        second = rotateZ(ZeVector3(0.0f, 0.5f, 1.0f), p.mpAngle[i]);
        break;
    }
}

}  // namespace

void uGh08::playMotion(u16 motion, f32 blend, f32 from, u32 attr) {
    uModel::setMotion(0, motion, blend, from, mBaseMotSpd, attr);
}

bool uGh08::isFrameAtLeast(f32 frame) const { return getMotion(0).mFrame >= frame; }

bool uGh08::turnTowardAim(s32 step, s32 offset) {
    const s32 scaled = isScripted() ? step * 3 : step;
    if (mIsAdjustDest)
        return turnToward(mFly.mDestination, scaled, offset);
    return mpTarget ? turnToward(mTargetPos, scaled, offset) : false;
}

bool uGh08::turnTowardAimRaw(s32 step, s32 offset) {
    const s32 scaled = isScripted() ? step * 3 : step;
    if (mIsAdjustDest)
        return turnTowardRaw(mFly.mDestination, scaled, offset);
    return mpTarget ? turnTowardRaw(mTargetPos, scaled, offset) : false;
}

bool uGh08::setAdjustDest(bool on) {
    mIsAdjustDest = on;
    return on ? turnTowardAimRaw(2048, 0) : on;
}

ZeVector3 uGh08::getMuzzlePos(u32 muzzle) const {
    static const ZeVector3 kOffsets[2] = {{0.0f, -35.0f, 26.0f}, {0.0f, 0.0f, -644.0f}};
    static constexpr s32 kJoints[2] = {13, 2};
    if (muzzle > 1)
        return {};
    const ZeMatrix* world = getWorldMatrix(kJoints[muzzle]);
    return world ? transformPoint(kOffsets[muzzle], *world) : ZeVector3();
}

ZeVector3 uGh08::getGroundBelow(const ZeVector3& point) {
    ZeVector3 ground;
    return probeGround(point, ground) ? ground : point;
}

void uGh08::launch(uCharacter* shot) const { gharl_model::addShell(shot, mControlStatus); }

void uGh08::firePattern(u32 pattern) {
    if (pattern <= 4)
        fireModelBC(pattern);
    else if (pattern == 5)
        fireEffectA8();
    else if (pattern < kPatternNum)
        fireModelA8(pattern);
}

// Patterns 0-4: at a volley's first shot the aim is fixed on the ground under the target (kept at least the
// pattern's distance away); patterns 0-2 then fire one shot of their line per call, 3 and 4 a whole fan.
void uGh08::fireModelBC(u32 pattern) {
    if (mBulletNo == 0) {
        ZeVector3 aim = getGroundBelow(mTargetPos);
        const ZeVector3 away = aim - mPos;
        const f32 distance = length(away);
        if (distance < kAimMin[pattern] && distance >= kZeEpsilon)
            aim = mPos + away * (kAimMin[pattern] / distance);
        mBulletTgtMat = quatToMatrix(mQuat);
        mBulletTgtMat.setRow(3, aim, 1.0f);
    }
    const ZeVector3 muzzle = getMuzzlePos(0);
    const u8 flag = pattern == 0 ? 1 : 0;
    const auto shoot = [&](const ZeVector3& offset) {
        launch(new uShellModelBC(muzzle, transformPoint(offset, mBulletTgtMat), this, this, flag));
    };
    if (pattern <= 2) {
        if (mBulletNo < kVolleyShots)
            shoot(kLineOffsets[pattern][mBulletNo]);
    } else if (pattern == 3) {
        for (const ZeVector3& offset : kFan3)
            shoot(offset);
    } else {
        for (const ZeVector3& offset : kFan4)
            shoot(offset);
    }
}

// Pattern 5: one burst shell toward `kA8Lift` above the ground under the target, its carrier's life set so
// it bursts `kA8Shorten` short of the aim.
void uGh08::fireEffectA8() {
    const ZeVector3 aim = getGroundBelow(mTargetPos) + ZeVector3(0.0f, kA8Lift, 0.0f);
    const ZeVector3 muzzle = getMuzzlePos(0);
    const ZeVector3 way = aim - muzzle;
    f32 distance = length(way);
    if (distance > kA8Shorten)
        distance -= kA8Shorten;
    sBurst.mCarrierLife = f32(s32(distance / sBurst.mCarrierSpeed));
    const ZeVector3 dir = length(way) >= kZeEpsilon ? normalize(way) : way;
    auto* shot = new uShellEffectA8(muzzle, dir, this, this, &sBurst, nullptr);
    gharl_model::addShell(shot, mControlStatus);
}

// Patterns 6-12: the pattern's homing shots from muzzle 1 along joint 2's -Z, each with its own wait and
// offsets, and one sound.
void uGh08::fireModelA8(u32 pattern) {
    const u32 n = pattern - 6;
    const A8Pattern& p = kA8Patterns[n];
    uShellModelA8::BaseParam& record = sA8Records[n];
    const ZeMatrix* joint = getWorldMatrix(2);
    const ZeVector3 dir = joint ? -joint->row(2) : ZeVector3(0.0f, 0.0f, -1.0f);
    const ZeVector3 muzzle = getMuzzlePos(1);
    for (u32 i = 0; i < p.mShotNum; ++i) {
        a8Vectors(n, i, record.WaitOfs, record.AtckVecOfs);
        record.WaitFrame = p.mpFrame[i];
        record.AtckAccel = p.mFixed[0];
        record.AtckSpeedMax = p.mFixed[1];
        record.AtckRotAngle = p.mFixed[2];
        record.AtckHomingAngleMax = p.mFixed[3];
        record.IntervalFrame = p.mFixed[4];
        record.ErrorDist = p.mFixed[5];
        launch(new uShellModelA8(muzzle, dir, this, this, mpTarget, &record, p.mKind));
    }
    playFixedOwnSe(kA8Sound, mPos);
}

void uGh08::act0() {
    if (mRno3 == 0) {
        playMotion(0, 10.0f, 0.0f, 0);
        mRno3 = 1;
    }
    turnTowardAim(16, 0);
    mMomentFlag |= kMomentHover;
}

// Mode 1: the tackle, the volley, or one attack motion of `kAttackRows` that frees the creature at its end
// frame; the flight runs throughout and the motion's homing mark turns it toward its aim.
void uGh08::modeHandler1() {
    const u32 action = mRno2;
    if (action > kLastAction) {
        mMomentFlag |= kMomentFlight;
        return;
    }
    if (action == kTackleAction) {
        tackle();
        return;
    }
    const AttackRow& row = kAttackRows[action];
    if (action == kVolleyAction) {
        volley();
    } else if (mRno3 == 0) {
        playMotion(row.mMotion, row.mBlend, row.mStart, kAttrAction);
        mStatus |= kStatusBusy;
        if (row.mIsVolleyStart)
            mBulletNo = 0;
        if (action == 5) {
            if (sVelderEffect* fx = sVelderEffect::getInstance())
                fx->requestEffectKind5(kVolleyEffect, nullptr, nullptr, this, 0, 0, 0, 0, -1);
        }
        mRno3 = 1;
    } else if (mRno3 == 1) {
        const bool isEnd = action == kLastAction
                               ? isMotionEnded()
                               : isFrameAtLeast(row.mEnd) || (row.mIsEndOnMotion && isMotionEnded());
        if (isEnd) {
            mStatus &= ~kStatusBusy;
            mRno3 = 2;
            if (action == kLastAction)
                playMotion(0, 10.0f, 0.0f, 0);
        }
    }
    mMomentFlag |= kMomentFlight;
    if (mMotSeq[0] & kSeqHoming)
        turnTowardAim(row.mTurn, 0);
}

// The volley (mode 1): pattern `mBulletType` every `kVolleyGap` frames from frame 28 to 50; free at 55.
void uGh08::volley() {
    if (mRno3 == 0) {
        playMotion(49, 15.0f, 15.0f, kAttrAction);
        mStatus |= kStatusBusy;
        mFTimer0 = 0.0f;
        mBulletNo = 0;
        mRno3 = 1;
        return;
    }
    if (mRno3 != 1)
        return;
    const f32 frame = getMotion(0).mFrame;
    if (frame >= kVolleyFirst && frame <= kVolleyLast) {
        if (mFTimer0 > 0.0f) {
            mFTimer0 -= frameStep();
        } else {
            firePattern(mBulletType);
            ++mBulletNo;
            mFTimer0 += kVolleyGap;
        }
    }
    if (frame >= 55.0f || isMotionEnded()) {
        mStatus &= ~kStatusBusy;
        mRno3 = 2;
    }
}

// The tackle: the wind-up homes on the target, at frame 39 the dash for `kTackleFrames` frames or until a
// wall stops it (with its dust), then the recoil; no damage reaction and no part breaks while it lasts.
void uGh08::tackle() {
    switch (mRno3) {
    case 0:
        // The wind-up homes on the target; the screen adjuster takes the tackle's radius and offset.
        if (!mpTarget) {
            playMotion(0, 15.0f, 0.0f, 0);
            break;
        }
        playMotion(51, 15.0f, 0.0f, kAttrAction);
        mTacklePos = mFly.mDestination;
        mFly.startHoming(mPos, mQuat, zeCast<uCharacter>(mpTarget));
        mScrAdj.mRadius = 800.0f;
        mScrAdj.OfsX = 0.0f;
        mScrAdj.OfsY = -800.0f;
        mScrAdj.OfsZ = 0.0f;
        enterBusy(1);
        break;
    case 1:
        // The dash from frame 39.
        if (isFrameAtLeast(39.0f)) {
            playMotion(52, 10.0f, 37.0f, 0);
            mFly.startHomingDash();
            mFTimer0 = kTackleFrames;
            mRno3 = 2;
        }
        break;
    case 2: {
        // The dash ends by time or on a wall, with the wall's dust; then the recoil.
        mFTimer0 -= frameStep();
        bool isEnd = mFTimer0 <= 0.0f;
        if (mScrAdj.mHitFlag & kWallContact) {
            const ZeVector3 normal(mScrAdj.mHitPlane.x, mScrAdj.mHitPlane.y, mScrAdj.mHitPlane.z);
            if (sVelderEffect* fx = sVelderEffect::getInstance())
                fx->requestEffectKind4(kWallEffect, 0, &mScrAdj.mHitPos, &normal, nullptr, 0, 0, 0, 0);
            isEnd = true;
        }
        if (isEnd) {
            playMotion(53, 10.0f, 0.0f, kAttrAction);
            mIsTackle = false;
            mFly.startRecoil();
            mRno3 = 3;
        }
        break;
    }
    case 3:
        mMomentFlag |= kMomentNoDowndraft;
        endWithMotion(4);
        break;
    default:
        break;
    }
    if (mRno3 < 3)
        mMomentFlag |= kMomentFlapping;
    mMomentFlag |= kMomentFlight;
    if (mIsTackle) {
        mMomentFlag |= kMomentNoReaction | kMomentKeepParts;
        if (length(mPos - mTacklePos) <= kTackleNear)
            mMomentFlag |= kMomentNoStaticAdj;
    }
}

// Mode 2: the flight (0), the wings' regrowth (1), the appearance (2), hovering toward the aim (3) and a
// hover in motion 1 (4).
void uGh08::modeHandler2() {
    switch (mRno2) {
    case 0:
        flight();
        break;
    case 1:
        regrow();
        break;
    case 2:
        appear();
        break;
    case 3:
        if (mRno3 == 0) {
            playMotion(0, 10.0f, 0.0f, 0);
            mRno3 = 1;
        }
        turnTowardAim(64, 0);
        mMomentFlag |= kMomentFlapping | kMomentHover;
        break;
    case 4:
        if (mRno3 == 0) {
            playMotion(1, 20.0f, 0.0f, 0);
            mRno3 = 1;
        }
        mMomentFlag |= kMomentHover;
        break;
    default:
        break;
    }
}

// The flight (mode 2 action 0): the flight motions follow the flight's state, turning toward the aim (fast
// and flapping while dashing).
void uGh08::flight() {
    if (mRno3 == 0) {
        setFlightMotion(true);
        mRno3 = 1;
    } else {
        s32 step = 24;
        if (mFly.mRno == Fly::StateDash) {
            step = 80;
            mMomentFlag |= kMomentFlapping;
        }
        turnTowardAim(step, 0);
        setFlightMotion(false);
    }
    mMomentFlag |= kMomentFlight;
    if (mIsTackle)
        mMomentFlag |= kMomentNoStaticAdj | kMomentNoReaction | kMomentKeepParts;
}

// The appearance (mode 2 action 2): the entrance motion plays from the origin; at its end the root's
// offset and heading move into the unit, so that the idle motion goes on from where the entrance ended.
void uGh08::appear() {
    if (mRno3 == 0) {
        playMotion(6, 0.0f, 0.0f, Motion::AttrRootFromZero | Motion::AttrNoLoop);
        mPos = ZeVector3();
        mQuat = ZeQuaternion::identity();
        setTrans(true);
        enterBusy(1);
    } else if (isMotionEnded()) {
        if (Joint* root = getJoint(0)) {
            mPos = mPos + root->mTrans;
            const ZeVector3 forward = root->mWorldMat.row(2);
            const ZeVector3 flat(forward.x, 0.0f, forward.z);
            ZeQuaternion turned = ZeQuaternion::identity();
            if (length(flat) >= kZeEpsilon)
                rotateQuatTowards(turned, ZeVector3(0.0f, 0.0f, 1.0f), normalize(flat), kZePi * 2.0f);
            const ZeQuaternion inverse(-turned.x, -turned.y, -turned.z, turned.w);
            root->mQuat = normalize(inverse * mQuat * root->mQuat);
            root->mTrans = ZeVector3();
            mQuat = turned;
        }
        playMotion(0, 15.0f, 0.0f, 0);
        mStatus &= ~kStatusBusy;
    }
    mMomentFlag |= kMomentNoStaticAdj | kMomentNoReaction | kMomentFlapping;
    if (mMotSeq[0] & kSeqAppearMove)
        mSynchroFlag |= kSynchroAppearMove;
    if (mMotSeq[0] & kSeqAppearHover)
        mSynchroFlag |= kSynchroAppearHover;
}
