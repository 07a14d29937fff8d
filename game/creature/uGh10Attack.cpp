// The body attacks, the breath, the icicles, the look-at joints and the beam events of the model-10
// creature.
#include "GameMath.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "cHitUniqueID.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uGh10.h"
#include "uShellEffectA0.h"
#include "uShellModelB0.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr f32 kGh10QuarterPi = 0.7853982f;
constexpr u32 kGh10AttackNodes[] = {39, 40, 41, 42, 43, 44, 45, 46, 47, 62};
constexpr u32 kContactFirst = 63;
constexpr u32 kContactLast = 67;
constexpr u32 kContactRecord = 10;
constexpr f32 kContactPeriod = 15.0f;
constexpr u32 kIcicleSe = 50;
constexpr u32 kLaunchEffect = 0x2000049;
constexpr u32 kBreathEffect = 0x200004A;
constexpr u32 kBreathStartEffect = 0x2000048;

/// The nodes of an attack set: a first group, then a second that stage 0x223 may give its own id.
struct AttackSet {
    u32 mFirst[7];
    u32 mFirstNum;
    u32 mSecond[3];
    u32 mSecondNum;
    u32 mRecord;
    u32 mFirst223;  // records on stage 0x223
    u32 mSecond223;
    bool mIsOwnId223;  // the second group takes a second new id there
};
constexpr AttackSet kGh10Sets[7] = {
    {{40, 42, 43, 44, 45, 46, 47}, 7, {62, 39, 41}, 3, 1, 5, 6, true},
    {{42, 43, 44, 45, 46, 47}, 6, {}, 0, 1, 1, 1, false},
    {{40, 42, 43, 44, 45, 46}, 6, {62, 39, 41}, 3, 1, 5, 5, false},
    {{40, 42, 43, 44, 45, 46}, 6, {39, 62, 41}, 3, 3, 7, 8, true},
    {{39, 40, 41, 42, 43, 44, 45}, 7, {46, 47, 62}, 3, 4, 4, 4, false},
    {{40, 42, 43, 44, 45, 46}, 6, {62, 39, 41}, 3, 0, 0, 0, false},
    {{40, 41, 42, 43, 44}, 5, {45, 46, 62}, 3, 9, 9, 9, false},
};
constexpr u32 kSet6Motion48[] = {43, 45, 46, 47};

constexpr cShellA3Param shot(s32 point, s16 shrink, s16 blown, s16 stop, s16 back, f32 speed, u64 attribute,
                             f32 v0, f32 v1, f32 v2, f32 v3) {
    cShellA3Param r{};
    r.mParam = uGharl::attackRecord(point, shrink, blown, stop, back, speed, 0, 0, attribute, 0x10);
    r.mMoveTimer = v0;
    r.mHitRadius = v1;
    r.mSpeed = v2;
    r.mAcceleration = v3;
    return r;
}

ZeVector3 gh10UnitOr(const ZeVector3& v) {
    const f32 l = length(v);
    return l >= kTiny ? v * (1.0f / l) : v;
}

/// The world matrix of joint number `joint`; the identity when the model lacks it.
ZeMatrix jointMatrix(const uGh10& creature, u32 joint) {
    ZeMatrix m = ZeMatrix::identity();
    if (creature.getJoint(joint))
        creature.getJointMatrix(m, joint);
    return m;
}

/// The world matrix of the parent of joint number `joint`; the identity without one.
ZeMatrix parentMatrix(const uGh10& creature, u32 joint) {
    const uModel::Joint* j = creature.getJoint(joint);
    if (!j || j->mParent >= creature.getJointNum())
        return ZeMatrix::identity();
    return creature.getJoints()[j->mParent].mWorldMat;
}

ZeMatrix gh10RotationOf(const ZeMatrix& m) {
    ZeMatrix r = m;
    r.setRow(3, ZeVector3(), 1.0f);
    return r;
}

/// Each look joint turned by at most `step` degrees toward the direction `aim` gives for the joint's rest
/// direction and its world matrix; its local rotation kept in `mLookNow`.
template <class Aim>
void turnLookJoints(uGh10& creature, f32 step, Aim&& aim) {
    for (u32 i = 0; i < uGh10::kLookJointNum; ++i) {
        const u32 joint = uGh10::kLookJointFirst + i;
        const ZeMatrix j = jointMatrix(creature, joint);
        const ZeMatrix w = gh10RotationOf(parentMatrix(creature, joint));
        const ZeVector3 rest = transformVector(quatToMatrix(creature.mLookRest[i]).row(1), w);
        const ZeVector3 v = aim(rest, j);
        ZeQuaternion q = matrixToQuat(gh10RotationOf(j));
        rotateQuatTowards(q, j.row(1), v, step * kDegree);
        creature.mLookNow[i] = normalize(matrixToQuat(quatToMatrix(q) * inverse(w)));
    }
}

template <class T>
bool addGh10Shell(T* shell, u32 controlStatus) {
    return shell && gharl_model::addShell(shell, u8(controlStatus));
}

}  // namespace

const cShellA3Param uGh10::sShot[kShotNum] = {
    shot(0, 0, 0, 1, 3, 3.0f, 0x1000131, 20.0f, 30000.0f, 0.0f, 0.0f),
    shot(0, 0, 0, 0, 0, 0.0f, 0x20000010131ull, 8.0f, 4500.0f, 0.0f, 0.0f),
    shot(300, 10000, 6000, 2, 2, 5.0f, 0x4, 150.0f, 100.0f, 140.0f, -4.0f),
    shot(200, 10000, 6000, 2, 2, 5.0f, 0x4, 150.0f, 100.0f, 160.0f, -5.0f),
    shot(1000, 5000, 5000, 2, 2, 5.0f, 0x90000000, 100.0f, 170.0f, 150.0f, 0.0f),
    shot(1000, 5000, 5000, 2, 2, 5.0f, 0x90000021, 1000000.0f, 155.0f, 150.0f, 0.0f),
};

const uGh10::BreathPoint uGh10::sBreathTableA[9] = {
    {11501.6f, 77.0f, -58135.8f, 0.0f},  {11502.4f, 77.3f, -58273.1f, 0.0f},
    {11493.0f, 893.6f, -59728.6f, 0.0f}, {11505.0f, 889.0f, -60622.1f, 0.0f},
    {10030.5f, 888.0f, -60638.1f, 0.0f}, {8288.8f, 1869.4f, -60638.5f, 0.0f},
    {7319.8f, 1868.4f, -60631.8f, 0.0f}, {7616.5f, 2373.5f, -60634.6f, 0.0f},
    {6111.7f, 2375.9f, -60619.3f, 0.0f},
};
const uGh10::BreathPoint uGh10::sBreathTableB[8] = {
    {8288.8f, 1869.4f, -60638.5f, 0.0f}, {7319.8f, 1868.4f, -60631.8f, 0.0f},
    {7616.5f, 2373.5f, -60634.6f, 0.0f}, {6111.7f, 2375.9f, -60619.3f, 0.0f},
    {8292.7f, 2373.5f, -60645.5f, 0.0f}, {7485.8f, 2373.5f, -60640.8f, 0.0f},
    {7340.2f, 1857.4f, -60633.1f, 0.0f}, {8149.7f, 1871.4f, -60637.1f, 0.0f},
};

ZeVector3 uGh10::jointPos(u32 joint) const {
    ZeVector3 p;
    if (getJoint(joint))
        getJointWorldPos(p, joint);
    return p;
}

ZeVector3 uGh10::forwardAxis() const { return quatToMatrix(mQuat).row(2); }

void uGh10::setHitNode(u32 node, bool entry, bool bind, u32 id, u32 record) {
    cHitTree::Node* hit = mHit.getNode(node);
    if (!hit)
        return;
    hit->mEntry = entry;
    if (bind) {
        hit->mUniqueID = id;
        if (record < kAttackNum)
            hit->setAtckParam(&sAttack[record]);
    }
}

// Attack set 1-7 of `kGh10Sets` switched on or off, with a new hit id when asked; stage 0x223 gives the
// sets its own records, and set 6 under motion 48 uses only four nodes.
void uGh10::setAttackSet(bool entry, bool newId, u32 set) {
    if (set < 1 || set > std::size(kGh10Sets))
        return;
    const u32 id = newId ? cHitUniqueID::newId() : 0;
    const AttackSet& s = kGh10Sets[set - 1];
    if (set == 6 && getMotion(0).mMotionNo == 48) {
        for (u32 node : kSet6Motion48)
            setHitNode(node, entry, newId, id, s.mRecord);
        return;
    }
    for (u32 i = 0; i < s.mFirstNum; ++i)
        setHitNode(s.mFirst[i], entry, newId, id, mIsS223 ? s.mFirst223 : s.mRecord);
    const bool ownId = mIsS223 && s.mIsOwnId223;
    const u32 secondId = ownId && newId ? cHitUniqueID::newId() : id;
    for (u32 i = 0; i < s.mSecondNum; ++i)
        setHitNode(s.mSecond[i], entry, newId, secondId, mIsS223 ? s.mSecond223 : s.mRecord);
}

void uGh10::clearAttackNodes() {
    for (u32 node : kGh10AttackNodes) {
        if (cHitTree::Node* hit = mHit.getNode(node))
            hit->mEntry = false;
    }
}

// Each frame of an attack: the hit nodes follow the motion's attack mark. The set named by the motion's
// parameter turns on as the mark rises (a new id then, or when `kMomentNewAttackId` asks) and off when it
// falls or the set changes; all off once the life is out.
void uGh10::checkAttackWindow() {
    const Motion& layer = getMotion(0);
    const u32 a = layer.mSequence[0];
    const u32 b = layer.mPrevSequence[0];
    const u16 c = u16(getMotSeqParam(kSeqAttackParam));
    if (mUCharFlag0 & Flag0LifeOut) {
        clearAttackNodes();
        return;
    }
    if (c != mSeqWorkOld)
        clearAttackNodes();
    if (a & kSeqAttack)
        setAttackSet(true, !(b & kSeqAttack) || (mMomentFlag & kMomentNewAttackId), c);
    else if (b & kSeqAttack)
        clearAttackNodes();
    mSeqWorkOld = c;
}

void uGh10::countAttackReset(f32 period) {
    if (mAtckUniqueIdResetTimer > 0.0f) {
        mAtckUniqueIdResetTimer -= frameStep();
        return;
    }
    mMomentFlag |= kMomentNewAttackId;
    mAtckUniqueIdResetTimer = period;
}

void uGh10::updateContactNodes() {
    mContactResetTimer -= frameStep();
    if (mContactResetTimer > 0.0f)
        return;
    mContactResetTimer += kContactPeriod;
    const u32 id = cHitUniqueID::newId();
    for (u32 node = kContactFirst; node <= kContactLast; ++node)
        setHitNode(node, true, true, id, kContactRecord);
}

void uGh10::spawnBlast(const ZeVector3& start, const ZeVector3& target, ShotRecord record, u8 kind, u8 mask) {
    addGh10Shell(new uShellEffectA3(start, target, this, this, &sShot[record], kind, mask, 0,
                                    uShellEffectA3::kOwnRadius),
                 mControlStatus);
}

void uGh10::fireBodyBlast(u32 joint, u32 effect) {
    const ZeVector3 p = jointPos(joint);
    spawnBlast(p, p, ShotBodyBlast, kBlastKind, 0);
    requestQuakeAtHigh(p, 40, 200.0f, 30000, 10000);
    const ZeVector3 forward = forwardAxis();
    const ZeVector3 at = joint == 0 ? p : mPos;
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind4(effect, 0, &at, &forward, nullptr, 0, 0, 0, kEffectLine);
}

// A blast as the motion's action mark passes: the body's (joint 3, motion 48) or, after a second motion
// from frame 59, the one at joint 0.
void uGh10::bodyBlast(u32 joint) {
    switch (mRno3) {
    case 0:
        startMotion0(joint == 0 ? 54 : 48, 20.0f, 0.0f, mBaseMotSpd, 4);
        enterBusy(1);
        break;
    case 1:
        if (joint == 0) {
            if (motionFrame() > 59.0f) {
                startMotion0(55, 25.0f, 0.0f, mBaseMotSpd, 4);
                mRno3 = 2;
            }
        } else {
            endBusyWithMotion();
        }
        break;
    case 2:
        endBusyWithMotion();
        break;
    default:
        break;
    }
    if (getMotPrevSeqTri(0) & kSeqAction)
        fireBodyBlast(joint, joint == 0 ? 0x4000103 : 0x4000069);
}

// The tail blast (mode 1 action 24): the motion from frame 39, and 8 frames in a blast at joint 9.
void uGh10::tailBlast() {
    switch (mRno3) {
    case 0:
        startMotion0(49, 0.0f, 39.0f, mBaseMotSpd, 4);
        mStatus |= kStatusBusy;
        mFTimer0 = 8.0f;
        mRno3 = 1;
        break;
    case 1: {
        mFTimer0 -= frameStep();
        if (mFTimer0 > 0.0f)
            break;
        const ZeVector3 p = jointPos(9);
        spawnBlast(p, p, ShotTailBlast, kBlastKind, 0);
        mRno3 = 2;
        break;
    }
    case 2:
        endBusyWithMotion();
        break;
    default:
        break;
    }
}

// The stamping of actions 25 and 26: a quake every 10 frames, stronger and the motion faster for 26; the
// action has no end of its own.
void uGh10::stomp(bool isStrong) {
    mMomentFlag |= kMomentHeavyStep;
    switch (mRno3) {
    case 0:
        startMotion0(77, 30.0f, 0.0f, mBaseMotSpd, 4);
        mRno3 = 1;
        break;
    case 1:
        if (isMotionEnd() || (isStrong && motionFrame() > 59.0f)) {
            startMotion0(78, 10.0f, 0.0f, isStrong ? mBaseMotSpd * 1.25f : mBaseMotSpd, 0);
            mFTimer0 = 0.0f;
            mRno3 = 2;
        }
        break;
    case 2:
        if (mFTimer0 > 0.0f) {
            mFTimer0 -= frameStep();
        } else {
            mFTimer0 = 10.0f;
            requestQuakeAtHigh(mPos, 20, isStrong ? 60.0f : 40.0f, isStrong ? 20000 : 10000, 10000);
        }
        break;
    default:
        break;
    }
}

// The breath aims toward the target but at most 45 degrees off the facing, as far as the target;
// without a target, 10000 ahead.
void uGh10::calcBreathTarget() {
    if (!mpTarget) {
        mBreathTgtPos = transformPoint(ZeVector3(0.0f, 500.0f, 10000.0f), getOwnWorldMatrix());
        return;
    }
    const ZeVector3 d = mTargetPos - mPos;
    const ZeVector3 f = forwardAxis();
    ZeVector3 v = f;
    rotateVecTowards(v, f, d, kGh10QuarterPi);
    mBreathTgtPos = mPos + gh10UnitOr(v) * length(d);
}

// The breath motion held on with its side layer (0x48 or 0x49 by the side of the target), blended by the
// angle to the breath target, full at 45 degrees.
void uGh10::aimBreath() {
    const ZeVector3 f = gh10UnitOr(forwardAxis());
    const ZeVector3 toTarget = mBreathTgtPos - mPos;
    const ZeVector3 g = gh10UnitOr(ZeVector3(toTarget.x, 0.0f, toTarget.z));
    const f32 m = angleBetween(f, g);
    const Motion& layer = getMotion(0);
    f32 r = layer.mInterWeight * layer.mInterFrame;
    if (r > 0.0f)
        r = std::max(r - frameStep(), 0.0f);
    const f32 frame = layer.mFrame;
    uModel::setMotion(0, 57, r, frame, mBaseMotSpd, 4);
    if (getBlendNum() < 2)
        return;
    const u32 side = f.z * g.x - g.z * f.x > 0.0f ? 1 : 0;
    uModel::setMotion(1, 0x48 + side, r, frame * 0.5f, mBaseMotSpd * 0.5f, 4);
    getMotion(1).mBlend = std::min(m, kGh10QuarterPi) * 1.2732395f;
}

void uGh10::fireBreathShell(u8 type) {
    const ZeVector3 offset(0.0f, -340.0f, 362.0f);
    const ZeVector3 dir(0.0f, 0.0f, 1.0f);
    auto* breath = new uShellEffectA0(this, s32(kBreathJoint), &offset, &dir, 1, type);
    if (breath) {
        breath->setTargetPos(mBreathTgtPos);
        if (addGh10Shell(breath, mControlStatus)) {
            if (sVelderEffect* fx = sVelderEffect::getInstance())
                fx->requestEffectKind2(kBreathEffect, nullptr, nullptr, this, 0, 0, 0, 0, kEffectLine, -1);
        }
    }
    mSynchroFlag |= kSynchroBreath;
}

// The breath at the target (mode 1 actions 11, 12): after the opening it is aimed each frame until the
// motion's last frame; with icicles (12) two rows of launch joints drop them meanwhile.
void uGh10::breathAtTarget(bool withIcicles) {
    switch (mRno3) {
    case 0:
        startMotion0(56, 20.0f, 0.0f, mBaseMotSpd, 4);
        if (sVelderEffect* fx = sVelderEffect::getInstance())
            fx->requestEffectKind2(kBreathStartEffect, nullptr, nullptr, this, 0, 0, 0, 0, kEffectLine, -1);
        enterBusy(1);
        break;
    case 1:
        mSynchroFlag |= kSynchroBreath;
        if (withIcicles)
            mMomentFlag |= kMomentIcicle;
        if (isMotionEnd()) {
            startMotion0(57, 20.0f, 0.0f, mBaseMotSpd, 4);
            calcBreathTarget();
            fireBreathShell(withIcicles ? 6 : 4);
            if (withIcicles) {
                mFTimer0 = 0.0f;
                mFTimer1 = 5.0f;
                mTimer0 = mTimer1 = 0;
            }
            mRno3 = 2;
        }
        break;
    case 2: {
        mSynchroFlag |= kSynchroBreath;
        if (withIcicles)
            mMomentFlag |= kMomentIcicle;
        const Motion& layer = getMotion(0);
        if (layer.mFrame >= layer.mFrameMax - 1.0f) {
            closeBreath(20.0f);
            mRno3 = 3;
            break;
        }
        calcBreathTarget();
        aimBreath();
        if (!withIcicles)
            break;
        // Two rows take turns over icicle numbers 0-3, five frames apart.
        const auto row = [this](f32& timer, s16& counter, u32 kind) {
            if (timer > 0.0f) {
                timer -= frameStep();
                return;
            }
            dropIcicle(kind, u32(counter));
            counter = s16(counter + 1 > 3 ? 0 : counter + 1);
            timer = 5.0f;
        };
        row(mFTimer0, mTimer0, 15);
        row(mFTimer1, mTimer1, 16);
        break;
    }
    case 3:
        endBusyWithMotion();
        break;
    default:
        break;
    }
}

// The breath swept along a path of stage points (table A or B): slow (5 a frame) near the target, up to
// 100 far from it or once mission event 3 bit 29 is set; it holds 30 frames at the last point, then
// closes. Without a path of two points it only opens and closes.
void uGh10::breathSweep(const BreathPoint* table, u32 count) {
    const auto point = [this](u32 n) {
        const BreathPoint& p = mpBreathTbl[n];
        return ZeVector3(p.x, p.y, p.z);
    };
    switch (mRno3) {
    case 0:
        startMotion0(56, 20.0f, 0.0f, mBaseMotSpd, 4);
        mBreathMoveLenNow = 0.0f;
        mBreathMoveSpd = 25.0f;
        mBreathMoveNo = 0;
        mpBreathTbl = table;
        mBreathTblNum = count;
        mBreathTgtPos = ZeVector3();
        enterBusy(1);
        if (!table || count < 2) {
            mpBreathTbl = nullptr;
            break;
        }
        mBreathMoveLenNext = length(point(1) - point(0));
        mBreathTgtPos = point(0);
        break;
    case 1:
        if (isMotionEnd()) {
            startMotion0(57, 30.0f, 0.0f, mBaseMotSpd, 4);
            fireBreathShell(5);
            mRno3 = mpBreathTbl ? 2 : 5;
        }
        break;
    case 2: {
        // Along the path by the speed, point to point, 50 above it.
        mBreathMoveLenNow += mBreathMoveSpd * frameStep();
        while (mBreathMoveLenNow > mBreathMoveLenNext) {
            ++mBreathMoveNo;
            mBreathMoveLenNow -= mBreathMoveLenNext;
            if (mBreathMoveNo + 1 >= mBreathTblNum) {
                mRno3 = 3;
                aimBreath();
                mSynchroFlag |= kSynchroBreath;
                return;
            }
            mBreathMoveLenNext = length(point(mBreathMoveNo + 1) - point(mBreathMoveNo));
        }
        const u32 n = mBreathMoveNo;
        mBreathTgtPos =
            point(n) + gh10UnitOr(point(n + 1) - point(n)) * mBreathMoveLenNow + ZeVector3(0.0f, 50.0f, 0.0f);
        if (mpTarget) {
            const f32 d = length(mBreathTgtPos - mTargetPos);
            mBreathMoveSpd = d < 800.0f    ? 5.0f
                             : d > 2500.0f ? 100.0f
                                           : 5.0f + (d - 800.0f) * 0.00058823527f * 95.0f;
        }
        if (const sVelderMain* main = sVelderMain::getInstance();
            main && (main->mMissionEventFlag[3] & (1u << 29)))
            mBreathMoveSpd = 100.0f;
        aimBreath();
        mSynchroFlag |= kSynchroBreath;
        break;
    }
    case 3:
        mFTimer0 = 30.0f;
        mRno3 = 4;
        [[fallthrough]];
    case 4:
        if (mFTimer0 > 0.0f)
            mFTimer0 -= frameStep();
        else
            mRno3 = 5;
        aimBreath();
        mSynchroFlag |= kSynchroBreath;
        break;
    case 5:
        closeBreath(15.0f);
        mRno3 = 6;
        break;
    case 6:
        if (isMotionEnd()) {
            standIdle(20.0f);
            mRno3 = 7;
        }
        break;
    default:
        break;
    }
}

// The side breath (mode 1 action 23): aimed 5000 ahead, then swept 45 degrees to one side over 180
// frames.
void uGh10::breathSide() {
    const ZeVector3 ahead(0.0f, 200.0f, 5000.0f);
    switch (mRno3) {
    case 0:
        startMotion0(56, 30.0f, 0.0f, mBaseMotSpd, 4);
        enterBusy(1);
        break;
    case 1:
        if (isMotionEnd()) {
            startMotion0(57, 30.0f, 0.0f, mBaseMotSpd, 4);
            mBreathTgtPos = transformPoint(ahead, getOwnWorldMatrix());
            fireBreathShell(4);
            mFTimer0 = mFTimer1 = 180.0f;
            mRno3 = 2;
        }
        break;
    case 2: {
        if (mFTimer0 <= 0.0f) {
            closeBreath(30.0f);
            mRno3 = 3;
            break;
        }
        mFTimer0 = std::max(mFTimer0 - frameStep(), 0.0f);
        const f32 a = -kGh10QuarterPi * (1.0f - mFTimer0 / mFTimer1);
        ZeQuaternion turn = ZeQuaternion::identity();
        rotateQuatY(turn, a);
        mBreathTgtPos = mPos + transformVector(ahead, quatToMatrix(turn));
        aimBreath();
        mSynchroFlag |= kSynchroBreath;
        break;
    }
    case 3:
        if (isMotionEnd()) {
            standIdle(30.0f);
            mRno3 = 4;
        }
        break;
    default:
        break;
    }
}

bool uGh10::dropIcicle(u32 kind, u32 i) {
    const auto* target = zeCast<uCoord>(mpTarget);
    if (!target || kind < 11 || kind > 16 || i >= kLookJointNum / 2)
        return false;
    const bool isB = kind == 11 || kind == 13 || kind == 15;
    const u32 joint = (isB ? kLaunchJointB : kLaunchJointA) + i;
    const ZeMatrix m = jointMatrix(*this, joint);
    const ZeVector3 p = m.translation();
    const ZeVector3 d = m.row(1);
    const ZeVector3 t = target->getPos() + ZeVector3(0.0f, 200.0f, 0.0f);
    const cShellA3Param* record = &sShot[kind >= 15 ? ShotIcicleB : ShotIcicleA];
    const bool made = addGh10Shell(new uShellModelB0(p, t, d, this, this, record), mControlStatus);
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind2(kLaunchEffect, nullptr, &d, this, joint, 0, 0, 0, kEffectLine, -1);
    playOwnSe(s32(kIcicleSe), p);
    return made;
}

// The icicle volley (mode 1 actions 5, 6): at frame 30 the motion restarts from frame 50 and both rows of
// launch joints drop six icicles each, five frames apart.
void uGh10::icicleVolley(u16 motion) {
    switch (mRno3) {
    case 0:
        beginAction(motion);
        break;
    case 1:
        mMomentFlag |= kMomentIcicle;
        if (motionFrame() > 30.0f) {
            startMotion0(motion, 20.0f, 50.0f, mBaseMotSpd, 4);
            mFTimer0 = 0.0f;
            mTimer1 = 0;
            mRno3 = 2;
        }
        break;
    case 2:
        mMomentFlag |= kMomentIcicle;
        if (mFTimer0 > 0.0f) {
            mFTimer0 -= frameStep();
        } else {
            mFTimer0 = 5.0f;
            if (mTimer1 <= 5) {
                dropIcicle(13, u32(mTimer1));
                dropIcicle(14, u32(mTimer1));
                ++mTimer1;
            }
        }
        endBusyWithMotion();
        break;
    default:
        break;
    }
}

// One icicle of the row of `kind` every 5 frames, six at most, and only while the target is on that
// row's side; on a long volley a target on the other side cuts the replay short (step 3).
void uGh10::dropAimed(u32 kind, bool isLong) {
    if (mFTimer0 > 0.0f) {
        mFTimer0 -= frameStep();
        return;
    }
    mFTimer0 = 5.0f;
    if (mTimer1 >= 6)
        return;
    const s32 s = mpTarget ? getSignedAngleTo(mTargetPos) : 0;
    const bool isRight = kind == 11 ? s >= 0 : s <= 0;
    if (isLong) {
        if (mpTarget && !isRight)
            mRno3 = 3;
        else
            dropIcicle(kind, u32(mTimer1));
    } else if (mpTarget && isRight) {
        dropIcicle(kind, u32(mTimer1));
    }
    ++mTimer1;
}

// The aimed icicles (mode 1 actions 7, 8): from frame 40, the row on the target's side.
void uGh10::aimedIcicles(u16 motion, u32 kind) {
    switch (mRno3) {
    case 0:
        beginAction(motion);
        break;
    case 1:
        mMomentFlag |= kMomentIcicle;
        if (motionFrame() > 40.0f) {
            mFTimer0 = 0.0f;
            mTimer1 = 0;
            mRno3 = 2;
        }
        break;
    case 2:
        mMomentFlag |= kMomentIcicle;
        dropAimed(kind, false);
        endBusyWithMotion();
        break;
    default:
        break;
    }
}

// The long aimed icicles (mode 1 actions 9, 10): the same, the motion replayed from frame 25 after frame
// 95.
void uGh10::longAimedIcicles(u16 motion, u32 kind) {
    switch (mRno3) {
    case 0:
        beginAction(motion);
        mFTimer0 = 2.0f;
        return;
    case 1:
        mMomentFlag |= kMomentIcicle;
        if (motionFrame() > 40.0f) {
            mTimer0 = mTimer1 = 0;
            mRno3 = 2;
        }
        return;
    case 2:
        if (motionFrame() > 95.0f) {
            setMotion(motion, 20.0f, 25.0f, mBaseMotSpd, 4);
            mTimer1 = 0;
            mFTimer0 = -frameStep();
            mRno3 = 3;
        }
        break;
    case 3:
        break;
    default:
        return;
    }
    mMomentFlag |= kMomentIcicle;
    dropAimed(kind, true);
    endBusyWithMotion();
}

// While angry and no attack runs: six pairs of icicles 7 frames apart, then a wait of `mIcicleWait`.
void uGh10::updateAngerIcicles() {
    const f32 step = frameStep();
    if (mAngerIcicleInterval > 0.0f) {
        mAngerIcicleInterval -= step;
    } else if (mAngerIcicleWaitTimer > 0.0f) {
        mAngerIcicleWaitTimer -= step;
    } else {
        dropIcicle(11, mAngerIcicleIndex);
        dropIcicle(12, mAngerIcicleIndex);
        ++mAngerIcicleIndex;
        mAngerIcicleInterval += 7.0f;
        if (mAngerIcicleIndex >= 6) {
            mAngerIcicleIndex = 0;
            mAngerIcicleWaitTimer += mIcicleWait;
        }
    }
    mMomentFlag |= kMomentIcicle;
}

void uGh10::aimLookJoints(const ZeVector3& point, f32 limit, f32 step) {
    turnLookJoints(*this, step, [&point, limit](const ZeVector3& rest, const ZeMatrix& j) {
        const ZeVector3 d = gh10UnitOr(point - j.translation());
        ZeVector3 v = rest;
        rotateVecTowards(v, rest, d, limit * kDegree);
        return v;
    });
}

void uGh10::relaxLookJoints(f32 step) {
    turnLookJoints(*this, step, [](const ZeVector3& rest, const ZeMatrix&) { return rest; });
}

// A launch joint pointed along `direction`, at `position` or where it is, 200 up in its parent's frame,
// with the launch effect.
void uGh10::pointLaunchJoint(u32 joint, const ZeVector3& direction, const ZeVector3* position) {
    Joint* j = getJoint(joint);
    if (!j || j->mParent >= getJointNum())
        return;
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    const ZeVector3 d = gh10UnitOr(direction);
    ZeQuaternion r = ZeQuaternion::identity();
    rotateQuatTowards(r, up, d, kZePi);
    const ZeVector3 p = position ? *position : j->mWorldMat.translation();
    ZeMatrix world = quatToMatrix(r);
    world.setRow(3, p, 1.0f);
    ZeMatrix local = world * inverse(getJoints()[j->mParent].mWorldMat);
    ZeVector3 t = local.translation();
    t.y += 200.0f;
    local.setRow(3, t, 1.0f);
    j->setMatrix(local);
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind2(kLaunchEffect, nullptr, &d, this, joint, 0, 0, 0, kEffectLine, -1);
}

// The stage's scripted beams (mode 1 actions 21, 22): from the idle pose the launch joints 79 and 73 turn
// along the arena's axis (Z for A, X for B) and fire at fixed stage points, move in two steps, and after
// 15 frames a last blast runs across the arena.
void uGh10::beamEvent(bool isB) {
    switch (mRno3) {
    case 0:
        startMotion0(0, 20.0f, 0.0f, mBaseMotSpd, 0);
        enterBusy(1);
        mBreathTgtPos = isB ? ZeVector3() : ZeVector3(6507.8f, 2570.1f, -57503.0f);
        break;
    case 1:
        if (getMotion(0).mInterWeight < kTiny)
            mRno3 = 2;
        break;
    case 2:
        if (!isB) {
            spawnBlast({6507.8f, 2570.1f, -57503.0f}, {6507.8f, 2570.1f, -57502.0f}, ShotBeam, 11, 0);
            pointLaunchJoint(79, {0.0f, 0.0f, 1.0f}, nullptr);
            spawnBlast({6507.4f, 2564.1f, -59549.6f}, {6507.4f, 2564.1f, -59550.6f}, ShotBeam, 11, 0);
            pointLaunchJoint(73, {0.0f, 0.0f, -1.0f}, nullptr);
        } else {
            spawnBlast({4071.2f, 2546.1f, -55434.8f}, {4072.2f, 2546.1f, -55434.8f}, ShotBeam, 11, 0);
            pointLaunchJoint(79, {1.0f, 0.0f, 0.0f}, nullptr);
            spawnBlast({1993.8f, 2535.1f, -55430.9f}, {1992.8f, 2535.1f, -55430.9f}, ShotBeam, 11, 1);
            pointLaunchJoint(73, {-1.0f, 0.0f, 0.0f}, nullptr);
        }
        mRno3 = 3;
        break;
    case 3: {
        const ZeVector3 a =
            isB ? ZeVector3(4371.2f, 2546.1f, -55434.8f) : ZeVector3(6507.8f, 2570.1f, -57203.0f);
        const ZeVector3 b =
            isB ? ZeVector3(1993.8f, 2535.1f, -55430.9f) : ZeVector3(6507.4f, 2564.1f, -59549.6f);
        pointLaunchJoint(79, isB ? ZeVector3(1.0f, 0.0f, 0.0f) : ZeVector3(0.0f, 0.0f, 1.0f), &a);
        pointLaunchJoint(73, isB ? ZeVector3(-1.0f, 0.0f, 0.0f) : ZeVector3(0.0f, 0.0f, -1.0f), &b);
        mRno3 = 4;
        break;
    }
    case 4: {
        const ZeVector3 a =
            isB ? ZeVector3(4671.2f, 2546.1f, -55434.8f) : ZeVector3(6507.8f, 2570.1f, -56903.0f);
        pointLaunchJoint(79, isB ? ZeVector3(1.0f, 0.0f, 0.0f) : ZeVector3(0.0f, 0.0f, 1.0f), &a);
        mFTimer0 = 15.0f;
        mRno3 = 5;
        break;
    }
    case 5:
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f)
            mRno3 = 6;
        break;
    case 6:
        if (!isB)
            spawnBlast({6507.8f, 2570.1f, -55299.1f}, {6507.8f, 2570.1f, -60765.4f}, ShotBeamEnd, 13, 0);
        else
            spawnBlast({1252.1f, 2546.1f, -55434.8f}, {6351.1f, 2546.1f, -55434.8f}, ShotBeamEnd, 13, 0);
        mStatus &= ~kStatusBusy;
        mRno3 = 7;
        break;
    default:
        break;
    }
}
