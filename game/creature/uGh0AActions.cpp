// The sickle-armed creature's action routines: the attacks of mode 1 with their homing, sickle nodes,
// shock waves, blasts, shells and icicle falls; the special actions, damage reactions, moves and deaths.
#include "GameShared.h"
#include "GharlModel.h"
#include "cHitUniqueID.h"
#include "cObjSetRecord.h"
#include "cObjSetSpawner.h"
#include "sCollision.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uGh0A.h"
#include "uOm8304.h"
#include "uOm8305.h"
#include "uShellEffectA0.h"

#include <algorithm>
#include <cmath>
#include <iterator>

const uGh0A::SwingParam uGh0A::sSwingA = {0, 53, 1, 130.0f};
const uGh0A::SwingParam uGh0A::sSwingB = {0, 48, 1, 130.0f};
const uGh0A::SwingParam uGh0A::sSwingC = {1, 54, 0, 180.0f};
const uGh0A::SwingParam uGh0A::sSwingD = {1, 49, 0, 180.0f};
const uGh0A::SwingParam uGh0A::sSwingE = {2, 52, 0, -1.0f};

namespace {

constexpr u32 kAttrAttack = 5;
constexpr u32 kAttrRegrow = 0x805;
constexpr u32 kSeqKamaL = 1u << 2;
constexpr u32 kSeqKamaR = 1u << 3;
constexpr u32 kSeqQuickHoming = 1u << 4;
constexpr u32 kSeqNearWind = 1u << 5;
constexpr u32 kEvSwingL = 1u << 4;
constexpr u32 kEvSwingR = 1u << 5;
constexpr u32 kFlag0NoSickle = 1u << 2;
constexpr u32 kSynchroStuck = 1u << 8;
constexpr u32 kGh0AMomentNoReaction = (1u << 6) | (1u << 7);
constexpr u32 kGh0AMomentDown = 1u << 7;
constexpr u32 kGh0AMomentLying = 1u << 17;
constexpr u32 kMomentGetUp = 1u << 9;
constexpr u32 kDownRecordNode = 71;
constexpr u32 kObjectLargeIcicle = 0x06830400;
constexpr u32 kObjectIcicle8 = 0x06830800;
constexpr u32 kObjectIcicle9 = 0x06830900;
constexpr f32 kIcicleNear = 2900.0f, kIcicleFar = 4300.0f, kIcicleMin = 2700.0f;

/// The mode-1 routines.
enum Gh0ARoutine : u8 {
    RoutineSwing,
    RoutineSwingSlow,
    RoutineMotionOnce,
    RoutineCharge,
    RoutineTripleStrike,
    RoutineTripleSwing,
    RoutineSweep,
    RoutineClawStuck,
    RoutineStamp,
    RoutineSlam,
};
/// A mode-1 action: its routine and argument, its HOMING step (fixed, or picked by side when `mSide` is
/// 0 or 1) and turn offset, and its Q-HOMING step.
struct Mode1Row {
    Gh0ARoutine mRoutine;
    const uGh0A::SwingParam* mpSwing;
    u32 mMotion;
    s8 mSide;
    s32 mAway;
    s32 mToward;
    s32 mOffset;
    s32 mQuick;
};
constexpr s8 kFixed = -1;
const Mode1Row kMode1[] = {
    {RoutineSwing, &uGh0A::sSwingA, 0, 1, 12, 0, 0, 24},
    {RoutineSwing, &uGh0A::sSwingB, 0, 0, 12, 0, 0, 24},
    {RoutineSwing, &uGh0A::sSwingC, 0, kFixed, 16, 0, 0, 24},
    {RoutineSwing, &uGh0A::sSwingD, 0, kFixed, 16, 0, 0, 24},
    {RoutineSwingSlow, &uGh0A::sSwingE, 0, kFixed, 16, 0, 0, 24},
    {RoutineCharge, nullptr, 51, kFixed, 1, 0, 0, 24},
    {RoutineMotionOnce, nullptr, 104, kFixed, 0, 0, 0, 0},
    {RoutineMotionOnce, nullptr, 105, kFixed, 0, 0, 0, 0},
    {RoutineTripleStrike, nullptr, 58, kFixed, 10, 0, 3937, 24},
    {RoutineTripleStrike, nullptr, 57, kFixed, 10, 0, 159, 24},
    {RoutineCharge, nullptr, 56, kFixed, 8, 0, 0, 24},
    {RoutineTripleSwing, nullptr, 62, 1, 16, 1, 0, 24},
    {RoutineTripleSwing, nullptr, 61, 0, 16, 1, 0, 24},
    {RoutineStamp, nullptr, 72, kFixed, 8, 0, 0, 24},
    {RoutineStamp, nullptr, 71, kFixed, 8, 0, 0, 24},
    {RoutineSweep, nullptr, 53, 1, 12, 1, 0, 24},
    {RoutineSweep, nullptr, 48, 0, 12, 1, 0, 24},
    {RoutineSlam, nullptr, 50, kFixed, 8, 0, 0, 24},
    {RoutineClawStuck, nullptr, 0, 1, 14, 2, 0, 24},
    {RoutineClawStuck, nullptr, 0, 0, 14, 2, 0, 24},
};

/// The unit horizontal part of `v`; zero stays zero.
ZeVector3 horizontalDir(const ZeVector3& v) {
    const ZeVector3 h = uGharl::horizontal(v);
    return length(h) > 0.0f ? normalize(h) : ZeVector3();
}

ZeQuaternion yawQuat(f32 radians) {
    return ZeQuaternion(0.0f, std::sin(radians * 0.5f), 0.0f, std::cos(radians * 0.5f));
}

bool gh0AStaticHit(const ZeVector3& from, const ZeVector3& to, ZeVector3& point, ZeVector3& normal) {
    const sCollision* collision = sCollision::spInstance;
    ZePlane plane;
    if (!collision || !collision->checkSegment(ZeLineSegment(from, to), &point, &plane, nullptr,
                                               uGharl::kStageList, kScrAdjAttribute))
        return false;
    normal = ZeVector3(plane.nx, plane.ny, plane.nz);
    return true;
}

}  // namespace

void uGh0A::motion(u32 number, f32 inter, f32 start, u32 attr, f32 speedFactor) {
    setMotion(number, inter, start, mBaseMotSpd * speedFactor, attr);
}

void uGh0A::quake(const ZeVector3& at, u16 time, f32 strength, u16 start, u16 end) {
    requestQuakeAtHigh(at, time, strength, start, end);
}

void uGh0A::requestGroundEffect(u32 id, const ZeVector3& at, const ZeVector3* dir, s32 body) {
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind4(id, body, &at, dir, this, 0, 0, 0, 0);
}

// Mode 1: the action's routine from `kMode1`, then the turn of the motion's homing marks (the quick one
// first) and, at its near-wind mark, a wind blast ahead at most every 4 frames.
void uGh0A::modeHandler1() {
    const Mode1Row* row = mRno2 < std::size(kMode1) ? &kMode1[mRno2] : nullptr;
    if (row) {
        switch (row->mRoutine) {
        case RoutineSwing:
            actSwing(*row->mpSwing);
            break;
        case RoutineSwingSlow:
            actSwingSlow(*row->mpSwing);
            break;
        case RoutineMotionOnce:
            actMotionOnce(row->mMotion);
            break;
        case RoutineCharge:
            actCharge(row->mMotion);
            break;
        case RoutineTripleStrike:
            actTripleStrike(row->mMotion);
            break;
        case RoutineTripleSwing:
            actTripleSwing(row->mMotion);
            break;
        case RoutineSweep:
            actSweep(mRno2);
            break;
        case RoutineClawStuck:
            actClawStuck(mRno2);
            break;
        case RoutineStamp:
            actStamp(row->mMotion);
            break;
        case RoutineSlam:
            actSlam();
            break;
        }
    }
    const u32 sequence = getMotSeq(0);
    const s32 quick = row ? row->mQuick : 0;
    const s32 homing = !row                   ? 0
                       : row->mSide == kFixed ? row->mAway
                                              : pickHomingStep(u32(row->mSide), row->mAway, row->mToward);
    if ((sequence & kSeqQuickHoming) && quick != 0)
        turnToward(mTargetPos, quick, 0);
    else if ((sequence & kSeqHoming) && homing != 0)
        turnToward(mTargetPos, homing, row->mOffset);
    if (mWaitWindTimer > 0.0f) {
        mWaitWindTimer -= frameStep();
    } else if (getMotSeqTri(0) & kSeqNearWind) {
        ZeVector3 dir;
        s32 body = -1;
        spawnBlast(9, findSwingGround(9, 21, ZeVector3(), dir, body));
        mWaitWindTimer = 4.0f;
    }
}

s32 uGh0A::pickHomingStep(u32 side, s32 away, s32 toward) const {
    const s32 t = (mMomentFlag & kMomentFastHoming) ? toward + 1 : toward;
    const s32 s = getSignedAngleTo(mTargetPos);
    if (side == 1)
        return s < 0 ? t : away;
    return s > 0 ? t : away;
}

void uGh0A::setSickleAttack(u32 set, bool on, bool newId, u32 id, u32 record) {
    const auto apply = [&](u32 hitFirst, u32 pushFirst) {
        for (u32 n = hitFirst; n < hitFirst + 8; ++n)
            setHitNodeState(n, record, on, newId, id);
        for (u32 n = pushFirst; n < pushFirst + 3; ++n)
            setObjAdjNodeActive(n, !on);
    };
    if (set == 0 || set == 1)
        apply(80, 6);
    if (set == 0 || set == 2)
        apply(72, 3);
}

// Each attack frame: a sickle's nodes follow its motion bit, with a new hit id as its key node wakes and
// a quake at its tip on the action mark; a broken sickle's nodes are left as they are.
void uGh0A::updateSickleAttack(u32 record) {
    if (mUCharFlag0 & kFlag0NoSickle) {
        setSickleAttack(0, false, false, 0, record);
        return;
    }
    const u32 sequence = getMotSeq(0);
    const bool isAction = (getMotSeqTri(0) & kSeqAction) != 0;
    const auto side = [&](bool on, u32 joint, u16 time, f32 strength, u32 keyNode, bool intact, u32 set) {
        if (on && isAction)
            quake(jointPos(joint), time, strength, 25000, 10000);
        bool isNew = false;
        u32 id = 0;
        const cHitTree::Node* key = mHit.getNode(keyNode);
        if (on && key && !key->mActiveOld && !(key->mAttr & cHitAttr::LowInactive)) {
            id = cHitUniqueID::newId();
            isNew = true;
        }
        if (intact)
            setSickleAttack(set, on, isNew, id, record);
    };
    side((sequence & kSeqKamaL) != 0, 13, 12, 16.0f, 80, isLeftClawIntact(), 1);
    side((sequence & kSeqKamaR) != 0, 8, 16, 25.0f, 72, isRightClawIntact(), 2);
}

// The shock wave of a swing by `kind`, as layer 1's left or right swing event fires: the plain wave (0),
// a line of blasts down the arm (1, 10) or the heavy waves (3, 4); then none for 2 frames. A broken claw
// makes none.
void uGh0A::updateSwingEffect(u32 kind) {
    if (mWaitEfcTimer > 0.0f) {
        mWaitEfcTimer -= frameStep();
        return;
    }
    const u32 events = getMotPrevSeqTri(1);
    if (!(events & (kEvSwingL | kEvSwingR)))
        return;
    const bool isLeft = (events & kEvSwingL) != 0;
    if (isLeft ? !isLeftClawIntact() : !isRightClawIntact())
        return;
    const u32 joint = isLeft ? 13 : 8;
    ZeVector3 dir;
    s32 body = -1;
    switch (kind) {
    case 0: {
        const ZeVector3 at = findSwingGround(kind, joint, ZeVector3(), dir, body);
        requestGroundEffect(0x400006E, at, &dir, body);
        spawnBlast(0, at);
        return;
    }
    case 1:
    case 10: {
        const ZeVector3 at = findSwingGround(kind, joint, ZeVector3(), dir, body);
        if (kind == 1)
            requestGroundEffect(0x4000070, at, &dir, body);
        spawnBlast(kind, at);
        if (kind == 10) {
            ZeVector3 lowDir;
            s32 lowBody = -1;
            spawnBlast(kind, findSwingGround(kind, joint, ZeVector3(0.0f, -350.0f, 0.0f), lowDir, lowBody));
        }
        const auto at2 = [this](u32 j, const ZeVector3& offset) {
            const ZeMatrix* world = getJoint(j) ? getWorldMatrix(s32(j)) : nullptr;
            return world ? transformPoint(offset, *world) : getPos() + offset;
        };
        for (f32 y : {-1200.0f, -600.0f, 0.0f})
            spawnBlast(kind, at2(joint - 2, ZeVector3(0.0f, y, 0.0f)));
        spawnBlast(kind, at2(joint - 3, ZeVector3()));
        const ZeVector3 last = at2(joint - 4, ZeVector3());
        spawnBlast(kind, last);
        quake(last, 18, 30.0f, 30000, 10000);
        break;
    }
    case 3:
    case 4: {
        const ZeVector3 at = findSwingGround(kind, joint, ZeVector3(), dir, body);
        requestGroundEffect(0x400006D, at, &dir, body);
        spawnBlast(3, at);
        if (kind == 4)
            spawnBlast(4, at);
        if (kind == 3)
            quake(at, 15, 30.0f, 30000, 10000);
        else
            quake(at, 60, 150.0f, 30000, 10000);
        break;
    }
    case 5: {
        const ZeVector3 at = findSwingGround(kind, joint, ZeVector3(0.0f, 0.0f, -200.0f), dir, body);
        requestGroundEffect(0x400006F, at, &dir, body);
        spawnBlast(5, at);
        break;
    }
    default:
        return;
    }
    mWaitEfcTimer = 2.0f;
}

// The ground within 200 above or below the point `offset` in joint `joint`'s frame; the wave's direction
// points out from the body for kinds 2, 6 and 10 on, along the facing for 9, else along the joint's Z.
ZeVector3 uGh0A::findSwingGround(u32 kind, u32 joint, const ZeVector3& offset, ZeVector3& dir,
                                 s32& body) const {
    const ZeMatrix* world = getJoint(joint) ? getWorldMatrix(s32(joint)) : nullptr;
    const ZeMatrix& frame = world ? *world : getOwnWorldMatrix();
    const ZeVector3 p = transformPoint(offset, frame);
    const ZeVector3 pos = getPos();
    if (kind == 2 || kind == 6 || kind >= 10)
        dir = horizontalDir(p - pos);
    else if (kind == 9)
        dir = horizontalDir(quatToMatrix(getQuat()).row(2));
    else
        dir = horizontalDir(frame.row(2));
    const ZeVector3 top(p.x, pos.y + 200.0f, p.z), bottom(p.x, pos.y - 200.0f, p.z);
    ZeVector3 ground(p.x, pos.y, p.z), hit, normal;
    if (gh0AStaticHit(top, bottom, hit, normal))
        ground = hit;
    body = castRay(top, bottom, nullptr);
    return ground;
}

// Kinds 0-5 and 9 name the blast's record and shell kind; 10 shares kind 1's.
bool uGh0A::spawnBlast(u32 kind, const ZeVector3& at) {
    u32 record = 0;
    u8 shell = 0;
    switch (kind) {
    case 0:
        break;
    case 1:
    case 10:
        record = 1;
        shell = 1;
        break;
    case 2:
        record = 2;
        shell = 8;
        break;
    case 3:
        record = 3;
        shell = 8;
        break;
    case 4:
        record = 4;
        shell = 9;
        break;
    case 5:
        record = 5;
        break;
    case 9:
        record = 7;
        shell = 1;
        break;
    default:
        return false;
    }
    const ZeVector3 start = at + ZeVector3(0.0f, 100.0f, 0.0f);
    const ZeVector3 target = start + horizontalDir(at - getPos());
    auto* blast = new uShellEffectA3(start, target, this, this, &sBlast[record], shell, 0, 0,
                                     uShellEffectA3::kOwnRadius);
    return blast && gharl_model::addShell(blast, mControlStatus);
}

// The two charge shells of charge motion 56 (from joint 19) or 51 (from joint 25), along the joint's Z.
void uGh0A::spawnChargeShells(u32 number) {
    const u32 joint = number == 56 ? 19 : number == 51 ? 25 : 0;
    if (!joint || !getJoint(joint))
        return;
    const u8 first = number == 56 ? 0 : 2;
    const ZeVector3 dir = normalize(getWorldMatrix(s32(joint))->row(2));
    const ZeVector3 local;
    for (u8 kind = first; kind < first + 2; ++kind) {
        auto* shell = new uShellEffectA0(this, s32(joint), &local, &dir, 1, kind);
        if (!shell)
            continue;
        gharl_model::addShell(shell, mControlStatus);
    }
}

// A swing: its shock waves until its end frame (or the motion's end), then free; the sickles' nodes all
// along.
void uGh0A::actSwing(const SwingParam& param) {
    switch (mRno3) {
    case 0:
        motion(param.mMotion, 20.0f, 0.0f, kAttrAttack);
        enterBusy(1);
        break;
    case 1:
        if (!isMotionEnded() && (param.mEndFrame < 0.0f || frame() < param.mEndFrame)) {
            updateSwingEffect(param.mKind);
        } else {
            mStatus &= ~kStatusBusy;
            mRno3 = 2;
        }
        break;
    default:
        break;
    }
    updateSickleAttack(param.mRecord);
}

// The slow swing: at 0.6 speed until frame 28, then at full speed.
void uGh0A::actSwingSlow(const SwingParam& param) {
    switch (mRno3) {
    case 0:
        motion(param.mMotion, 20.0f, 0.0f, kAttrAttack, 0.6f);
        enterBusy(1);
        break;
    case 1:
        if (frame() >= 28.0f) {
            getMotion(0).mSpeed = 1.0f;
            mRno3 = 2;
        }
        break;
    case 2:
        endWithMotion(3);
        break;
    default:
        break;
    }
    updateSwingEffect(param.mKind);
    updateSickleAttack(param.mRecord);
}

void uGh0A::actMotionOnce(u32 number, f32 from) {
    if (mRno3 == 0) {
        motion(number, 20.0f, from, kAttrAttack);
        enterBusy(1);
    } else {
        endBusyWithMotion();
    }
}

// The charge: the charge shells from the helmet joint and the charge's synchro bit while the motion runs;
// the helmet nodes push along the facing.
void uGh0A::actCharge(u32 number) {
    switch (mRno3) {
    case 0:
        motion(number, 10.0f, 0.0f, kAttrAttack);
        mSynchroFlag |= kSynchroCharge;
        spawnChargeShells(number);
        enterBusy(1);
        break;
    case 1:
        if (isMotionEnded()) {
            mStatus &= ~kStatusBusy;
            mRno3 = 2;
        } else {
            mSynchroFlag |= kSynchroCharge;
        }
        break;
    default:
        break;
    }
    const ZeVector3 forward = quatToMatrix(getQuat()).row(2);
    for (u32 n : {89u, 88u}) {
        if (cHitTree::Node* helmet = mHit.getNode(n))
            helmet->setAtckVec(forward);
    }
}

// Three strikes: the motion restarts at frame 50 twice, the third at 0.6 speed until frame 28; the heavy
// waves, the last the largest.
void uGh0A::actTripleStrike(u32 number) {
    switch (mRno3) {
    case 0:
        motion(number, 20.0f, 0.0f, kAttrAttack);
        enterBusy(1);
        break;
    case 1:
    case 2: {
        const bool isFirst = mRno3 == 1;
        if (frame() > 50.0f) {
            motion(number, 20.0f, 0.0f, kAttrAttack, isFirst ? 1.0f : 0.6f);
            mRno3 = isFirst ? 2 : 3;
        }
        updateSwingEffect(3);
        break;
    }
    case 3:
        if (frame() > 28.0f) {
            getMotion(0).mSpeed = 1.0f;
            mRno3 = 4;
        }
        break;
    case 4:
        endWithMotion(5);
        updateSwingEffect(4);
        break;
    default:
        break;
    }
    updateSickleAttack(5);
}

// Three swings at 0.8, 1 and 1.3 speed, each after frame 55 of the last; the third homes faster.
void uGh0A::actTripleSwing(u32 number) {
    switch (mRno3) {
    case 0:
        motion(number, 20.0f, 0.0f, kAttrAttack, 0.8f);
        enterBusy(1);
        break;
    case 1:
    case 2:
        updateSickleAttack(3);
        if (frame() > 55.0f || isMotionEnded()) {
            motion(number, 20.0f, 0.0f, kAttrAttack, mRno3 == 1 ? 1.0f : 1.3f);
            ++mRno3;
        }
        break;
    case 3:
        updateSickleAttack(4);
        mMomentFlag |= kMomentFastHoming;
        endBusyWithMotion();
        break;
    default:
        break;
    }
    updateSwingEffect(5);
}

void uGh0A::actSweep(u8 action) {
    const u32 number = action == 15 ? 53 : 48;
    switch (mRno3) {
    case 0:
        motion(number, 20.0f, 0.0f, kAttrAttack);
        enterBusy(1);
        break;
    case 1:
        if (frame() > 110.0f) {
            motion(number, 30.0f, 20.0f, kAttrAttack);
            mRno3 = 2;
        }
        break;
    case 2:
        // The busy bit carries into the claw stuck in the ground.
        if (frame() > 110.0f)
            requestAction(1, action == 15 ? 18 : 19);
        break;
    default:
        break;
    }
    updateSickleAttack(0);
    updateSwingEffect(1);
}

// The claw driven into the ground (actions 18, 19, after the sweep): the dig's dust 4000 ahead on the
// swing event, the stuck motion held twice with the claw's stuck bit set, then the pull-out with its
// ground burst.
void uGh0A::actClawStuck(u8 action) {
    const bool isLeft = action == 18;
    const u32 first = isLeft ? 66 : 65, second = isLeft ? 68 : 67, third = isLeft ? 70 : 69;
    const u32 joint = isLeft ? 13 : 8;
    const u32 bit = isLeft ? kMomentStuckLeft : kMomentStuckRight;
    switch (mRno3) {
    case 0:
        motion(first, 20.0f, 0.0f, kAttrAttack);
        enterBusy(1);
        break;
    case 1:
        if (isMotionEnded()) {
            setMotion(second, 30.0f, 0.0f, mBaseMotSpd, kAttrAttack);
            mRno3 = 2;
        }
        if (getMotPrevSeqTri(1) & (kEvSwingL | kEvSwingR)) {
            ZeVector3 ground = getPos();
            const s32 body = checkGround(ground, 300.0f, -1000.0f);
            const ZeVector3 local(-70.0f, 0.0f, 4000.0f);
            if (sVelderEffect* fx = effects())
                fx->requestEffectKind4(isLeft ? 0x400013F : 0x400013E, body, &local, nullptr, this, 0, 0, 0,
                                       0);
        }
        mSynchroFlag |= kSynchroStuck;
        break;
    case 2:
    case 3:
        mMomentFlag |= bit;
        mSynchroFlag |= kSynchroStuck;
        if (isMotionEnded()) {
            if (mRno3 == 2) {
                motion(second, 0.0f, 0.0f, kAttrAttack);
                mRno3 = 3;
            } else {
                motion(third, 30.0f, 0.0f, kAttrAttack);
                mRno3 = 4;
                ZeVector3 dir;
                s32 body = -1;
                const ZeVector3 at = findSwingGround(8, joint, ZeVector3(), dir, body);
                requestGroundEffect(isLeft ? 0x4000141 : 0x4000140, at, &dir, body);
            }
        }
        break;
    case 4:
        endWithMotion(5);
        break;
    default:
        break;
    }
    updateSickleAttack(0);
    updateSwingEffect(10);
}

// The stamps: each action mark quakes at the target; the third, stronger, sets three icicle falls to come.
void uGh0A::actStamp(u32 number) {
    if (mRno3 == 0) {
        motion(number, 20.0f, 0.0f, kAttrAttack);
        mStatus |= kStatusBusy;
        mTimer0 = 0;
        mRno3 = 1;
        return;
    }
    if (getMotSeqTri(0) & kSeqAction) {
        const s16 n = mTimer0;
        ++mTimer0;
        ++mTimer1;
        u16 time = 30;
        f32 strength = 40.0f;
        if (n == 2) {
            mSetRockNum = 3;
            time = 60;
            strength = 100.0f;
        }
        quake(mpTarget ? mTargetPos : getPos(), time, strength, 22000, 10000);
    }
    endBusyWithMotion();
}

void uGh0A::actSlam() {
    if (mRno3 == 0) {
        motion(50, 20.0f, 0.0f, kAttrAttack);
        enterBusy(1);
    } else if (mRno3 == 1) {
        if (getMotSeqTri(0) & kSeqAction)
            quake(getPos(), 60, 30.0f, 5000, 1000);
        endWithMotion(6);
    }
}

// One icicle fall toward the target: dropped 300 short of it, kept 2900-4300 from the body and 1000 under
// the ceiling above (2500 up without one); a drop within 460 of one stage point moves to a fixed spot.
void uGh0A::dropIcicleSet() {
    const ZeVector3 pos = getPos();
    ZeVector3 target = mTargetPos;
    target.y = pos.y;
    ZeVector3 drop = target + horizontalDir(pos - target) * 300.0f;
    const ZeVector3 out = horizontal(drop - pos);
    const f32 distance = length(out);
    if (distance < kIcicleNear || distance > kIcicleFar) {
        const ZeVector3 along = distance > 0.0f ? out * (1.0f / distance) : quatToMatrix(getQuat()).row(2);
        drop = pos + along * std::clamp(distance, kIcicleNear, kIcicleFar);
        drop.y = pos.y;
    }
    ZeVector3 hit, normal;
    const bool isCeiling = gh0AStaticHit(drop + ZeVector3(0.0f, 250.0f, 0.0f),
                                         drop + ZeVector3(0.0f, 10250.0f, 0.0f), hit, normal);
    drop.y = isCeiling ? hit.y - 1000.0f : pos.y + 2500.0f;
    if (length(horizontal(drop - ZeVector3(21318.0f, 0.0f, 1211.45f))) < 460.0f)
        drop = ZeVector3(20840.0f, 1701.0f, 1250.45f);
    dropIcicles(drop, target);
    quake(drop, 90, 35.0f, 30000, 10000);
}

bool uGh0A::dropIcicles(const ZeVector3& drop, const ZeVector3& centre) {
    uCharacter* large = nullptr;
    if (!spawnFromSetRecord(gharl_model::stageObjectRecord(kObjectLargeIcicle), &large) || !large)
        return false;
    const ZeVector3 away = horizontalDir(drop - getPos());
    ZeQuaternion facing = getQuat();
    if (length(away) > 0.0f) {
        const ZeVector3 z(0.0f, 0.0f, 1.0f);
        const f32 d = dot(z, away);
        if (d < -0.9999f) {
            facing = ZeQuaternion(0.0f, 1.0f, 0.0f, 0.0f);
        } else {
            const ZeVector3 c = cross(z, away);
            facing = normalize(ZeQuaternion(c.x, c.y, c.z, 1.0f + d));
        }
    }
    large->setPos(drop);
    // The rings: two or three of kind 8 within 125-1125 of the centre, four or five of kind 9 within
    // 50-1550, evenly spaced about the large icicle's facing.
    large->setQuat(facing);
    large->mFTimer0 = 30.0f;
    const auto ring = [&](u32 count, u32 kind, f32 base, f32 spread) {
        for (u32 k = 0; k < count; ++k) {
            const f32 radius = base + spread * drawUnitOr1();
            const ZeQuaternion turn = yawQuat(kTwoPi * f32(k) / f32(count)) * facing;
            const ZeVector3 offset = rotated(turn, ZeVector3(0.0f, 0.0f, radius));
            const f32 yaw = f32(nextRandomOr10() % 360) * (kTwoPi / 360.0f);
            spawnIcicle(centre + offset, yawQuat(yaw), kind);
        }
    };
    ring(2 + (nextRandomOr10() & 1), 8, 125.0f, 1000.0f);
    ring(4 + (nextRandomOr10() & 1), 9, 50.0f, 1500.0f);
    return true;
}

bool uGh0A::spawnIcicle(const ZeVector3& point, const ZeQuaternion& orientation, u32 kind) {
    ZeVector3 at = point;
    const ZeVector3 out = horizontal(at - getPos());
    const f32 distance = length(out);
    if (distance < kIcicleMin) {
        const ZeVector3 along = distance > 0.0f ? out * (1.0f / distance) : quatToMatrix(getQuat()).row(2);
        const ZeVector3 pushed = getPos() + along * kIcicleMin;
        at = ZeVector3(pushed.x, at.y, pushed.z);
    }
    ZeVector3 hit, normal;
    if (!gh0AStaticHit(at + ZeVector3(0.0f, 10000.0f, 0.0f), at + ZeVector3(0.0f, 500.0f, 0.0f), hit,
                       normal) ||
        normal.y >= 0.0f)
        return false;
    cObjSetRecord record = gharl_model::stageObjectRecord(kind == 8 ? kObjectIcicle8 : kObjectIcicle9);
    if (kind == 9)
        record.mParam[uOm8304Base::kShapeWord] = nextRandomOr10() % 4;
    uCharacter* unit = nullptr;
    if (!spawnFromSetRecord(record, &unit) || !unit)
        return false;
    unit->setPos(ZeVector3(at.x, hit.y - 500.0f, at.z));
    unit->setQuat(orientation);
    unit->mFTimer0 = 60.0f * drawUnitOr1() - 30.0f;
    return true;
}

bool uGh0A::findIcicle(ZeVector3& out, u32 arc) const {
    sUnit* units = sUnit::spInstance;
    if (!units)
        return false;
    const uOm8305* best = nullptr;
    u32 bestAngle = arc / 2;
    for (cUnit* u = units->getLine(kIcicleLine).getTop(); u; u = u->getNext()) {
        const auto* icicle = zeCast<uOm8305>(u);
        if (!isAlive(icicle) || icicle->mLife <= 0.0f)
            continue;
        const u32 angle = getAngleTo(icicle->getPos());
        if (angle < bestAngle) {
            bestAngle = angle;
            best = icicle;
        }
    }
    if (!best)
        return false;
    out = best->getPos();
    return true;
}

void uGh0A::modeHandler2() {
    switch (mRno2) {
    case 0:
        actStaggerEnd();
        break;
    case 1:
        actRegrowClaw(true);
        break;
    case 2:
        actRegrowClaw(false);
        break;
    case 3:
        actFaceIcicle();
        break;
    case 4:
        actRegrowBlades();
        break;
    case 5:
        actAwaken();
        break;
    default:
        break;
    }
}

void uGh0A::actStaggerEnd() { actMotionOnce(109, 50.0f); }

// A claw grows back (mode 2 actions 1, 2) with no reaction and an eighth of the damage: once the blend is
// over, the claw has 40 % of its life, shows and has its nodes live again.
void uGh0A::actRegrowClaw(bool isLeft) {
    mMomentFlag |= kGh0AMomentNoReaction | kMomentRegrowing;
    const u32 part = isLeft ? 0 : 1;
    switch (mRno3) {
    case 0:
        motion(isLeft ? 12 : 11, 20.0f, 0.0f, kAttrRegrow);
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind5(isLeft ? 0x5000050 : 0x500004F, nullptr, nullptr, this, 0, 0, 0, 0, -1);
        enterBusy(1);
        break;
    case 1:
    case 2:
        if (mRno3 == 1 && getMotion(0).mInterWeight <= 0.0f) {
            setPartsLife(part, kClawRegrowBase * 4 / 10);
            mIsPartsBreakEnd[part] = false;
            setPartsDisp(isLeft ? 8u : 7u, true);
            switchPushNodes(isLeft ? 6 : 3, isLeft ? 8 : 5, true);
            switchHitNodes(isLeft ? 13 : 22, isLeft ? 21 : 30, true);
            (isLeft ? mBreakFrameL : mBreakFrameR) = 0.0f;
            mRno3 = 2;
        }
        endWithMotion(3);
        break;
    default:
        break;
    }
    if (mRno3 < 2)
        mMomentFlag |= isLeft ? kMomentRegrowLeft : kMomentRegrowRight;
}

void uGh0A::actFaceIcicle() {
    if (mRno3 == 0) {
        motion(13, 30.0f, 0.0f, kAttrLoop);
        mRno3 = 1;
        mTimer0 = findIcicle(mIciclePos, 682) ? 1 : 0;
    } else if (mTimer0 == 1 && turnToward(mIciclePos, 16, 0)) {
        mTimer0 = 0;
    }
}

// A broken blade grows back at 40 % of its life, shown with its two nodes live and its effect; false for a
// blade that was whole.
bool uGh0A::regrowBlade(u32 part, u32 bit, u32 nodeA, u32 nodeB, u32 joint, u32 effect) {
    if (!isPartsBreak(part))
        return false;
    setPartsLife(part, kBladeRegrowBase * 4 / 10);
    mIsPartsBreakEnd[part] = false;
    setPartsDisp(bit, true);
    setHitNodeState(nodeA, 0, true, false, 0);
    setHitNodeState(nodeB, 0, true, false, 0);
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind5(effect, nullptr, nullptr, this, joint, 0, 0, 0, -1);
    return true;
}

// The blades grow back (mode 2 action 4): the right arm's broken blades at its sickle mark (or frame
// 53), the left's at its mark (or 83); each regrown blade then grows from nothing.
void uGh0A::actRegrowBlades() {
    mMomentFlag |= kGh0AMomentNoReaction | kMomentRegrowing;
    const u32 sequence = getMotSeq(0);
    switch (mRno3) {
    case 0:
        motion(10, 20.0f, 0.0f, kAttrAttack);
        enterBusy(1);
        break;
    case 1:
        if ((sequence & kSeqKamaR) || frame() >= 53.0f) {
            for (u32 i = 0; i < kBladeNum; ++i)
                mIsRecoverClawRight[i] =
                    regrowBlade(2 + i, 9 + i, 31 + 2 * i, 32 + 2 * i, 33 + 2 * i, 0x5000051);
            mClawScaleRight = 0.0f;
            mRno3 = 2;
        }
        break;
    case 2:
        if ((sequence & kSeqKamaL) || frame() >= 83.0f) {
            for (u32 i = 0; i < kBladeNum; ++i)
                mIsRecoverClawLeft[i] =
                    regrowBlade(6 + i, 13 + i, 39 + 2 * i, 40 + 2 * i, 41 + 2 * i, 0x5000052);
            mClawScaleLeft = 0.0f;
            mBreakFrameClaw = 0.0f;
            mRno3 = 3;
        }
        break;
    case 3:
        endWithMotion(4);
        break;
    default:
        break;
    }
}

// The awakening from the dormant pose (mode 2 action 5): a quarter turn kept about joint 1, its effect
// and a blast at the body on the action mark.
void uGh0A::actAwaken() {
    if (mRno3 == 0) {
        rotateBodyKeepJoint(1, 1024);
        motion(144, 20.0f, 0.0f, kAttrAttack);
        mStatus |= kStatusBusy;
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind5(0x5000056, nullptr, nullptr, this, 0, 0, 0, 0, -1);
        mRno3 = 1;
        return;
    }
    if (mRno3 != 1)
        return;
    if (getMotSeqTri(0) & kSeqAction) {
        auto* blast = new uShellEffectA3(getPos(), getPos(), this, this, &sBlast[6], 1, 0, 0,
                                         uShellEffectA3::kOwnRadius);
        sUnit* units = sUnit::spInstance;
        if (blast) {
            blast->mControlStatus = mControlStatus;
            if (!units || !units->addUnit(kShellLine, blast))
                delete blast;
        }
    }
    endWithMotion(2);
}

void uGh0A::modeHandler3() {
    switch (mRno2) {
    case 1:
        actFlinch();
        break;
    case 2:
        actStagger();
        break;
    case 3:
        actKnockDown();
        break;
    case 5:
        actDown();
        break;
    case 128:
        actStaggerHold();
        break;
    default:
        break;
    }
}

void uGh0A::actFlinch() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mDamageRno = 0;
        mRno3 = 1;
    } else if (mRno3 == 1 && playFlinch()) {
        mStatus &= ~kStatusBusy;
        mRno3 = 2;
    }
}

// The flinch by the node hit: each arm (nodes 13-21, 22-30) has its own, the rest one by the quarter the
// hit came from; an armour-passing hit drops pick-ups. True once it has played.
bool uGh0A::playFlinch() {
    if (mDamageRno == 0) {
        const cHit::DmgInfo* info = activeHit();
        const u32 n = info ? info->NodeNo : 0xFF;
        u32 number = 0;
        if (n >= 13 && n <= 21) {
            number = 105;
        } else if (n >= 22 && n <= 30) {
            number = 104;
        } else {
            static constexpr u32 kQuadrant[] = {100, 102, 103, 101};
            number = kQuadrant[((getHitAngle() + 512) >> 10) & 3];
        }
        motion(number, 20.0f, 0.0f, kAttrAttack);
        mDamageRno = 1;
        if (info && (info->Attribute & kAttrPassing))
            dropPickupsAt(info->DmgPos, kHitPickup);
        return false;
    }
    if (mDamageRno == 1 && isMotionEnded())
        mDamageRno = 2;
    return mDamageRno == 2;
}

// The stagger (mode 3 action 2): from frame 59 the loop for `mStaggerTimerMax` frames, with blown damage
// x 7 meanwhile.
void uGh0A::actStagger() {
    if (mRno3 == 0) {
        motion(109, 20.0f, 0.0f, kAttrAttack);
        enterBusy(1);
    }
    if (mRno3 <= 1) {
        if (frame() >= 59.0f) {
            startStaggerLoop();
            mFTimer0 = mStaggerTimerMax;
            mRno3 = 2;
        }
        turnToward(mTargetPos, 24, 0);
    } else if (mRno3 == 2) {
        countStagger(3);
        mMomentFlag |= kMomentStagger;
    }
}

// Held in the stagger's loop (mode 3 action 128) for `mStaggerTimerMax` frames, blown damage x 7.
void uGh0A::actStaggerHold() {
    if (mRno3 == 0) {
        startStaggerLoop();
        mStatus |= kStatusBusy;
        mFTimer0 = mStaggerTimerMax;
        mRno3 = 1;
    } else if (mRno3 == 1) {
        countStagger(2);
    }
    mMomentFlag |= kMomentStagger;
}

void uGh0A::startStaggerLoop() {
    motion(114, 40.0f, 0.0f, kAttrLoop);
    resetShrinkPoint();
    resetBlownPoint();
}

void uGh0A::countStagger(u8 doneStep) {
    mFTimer0 -= frameStep();
    if (mFTimer0 <= 0.0f) {
        mStatus &= ~kStatusBusy;
        mRno3 = doneStep;
    }
}

// Knocked down (mode 3 action 3): its dust, pick-ups for a hit on the down node, turning toward the target
// while it falls; then down for `mDownTimerMax` frames.
void uGh0A::actKnockDown() {
    mMomentFlag |= kGh0AMomentDown;
    if (mRno3 == 0) {
        motion(106, 20.0f, 0.0f, kAttrAttack);
        ZeVector3 ground = getPos();
        const s32 body = checkGround(ground, 300.0f, -1000.0f);
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind4(0x4000071, body, nullptr, nullptr, this, 255, 0, 0, 0);
        if (const cHit::DmgInfo* info = activeHit(); info && info->NodeNo == kDownRecordNode)
            dropPickupsAt(info->DmgPos, kDownPickup);
        enterBusy(1);
    } else if (mRno3 == 1) {
        turnToward(mTargetPos, 16, 0);
        if (isMotionEnded()) {
            mStatus &= ~kStatusBusy;
            setDownTimer(mDownTimerMax);
            mUCharFlag1 |= kFlag1GetUp;
            mRno3 = 2;
        }
    }
}

void uGh0A::actDown() {
    mMomentFlag |= kGh0AMomentLying;
    if (mRno3 == 0) {
        motion(113, 20.0f, 0.0f, kAttrAttack);
        enterBusy(1);
    } else if (mRno3 == 1) {
        tickDownTimer();
        if (isMotionEnded()) {
            mStatus &= ~kStatusBusy;
            mUCharFlag1 |= kFlag1GetUp;
            mRno3 = 2;
        }
    }
}

void uGh0A::act0() {
    if (mRno3 == 0) {
        motion(0, 20.0f, 0.0f, kAttrLoop);
        mRno3 = 1;
    }
}

// The turn in place: the half turn past 112 degrees off (motions 5, 6), else a quarter turn (3, 4); the
// turn is handed to the unit at the end.
void uGh0A::act17() {
    switch (mRno3) {
    case 0: {
        const s32 s = getSignedAngleTo(mTargetPos);
        const u32 d = getAngleTo(mTargetPos);
        u32 number = 0;
        if (d > 1280) {
            mTimer0 = mTimer1 = 2048;
            number = s > 0 ? 6 : 5;
        } else if (s > 0) {
            number = 4;
            mTimer0 = 3072;
            mTimer1 = 1024;
        } else {
            number = 3;
            mTimer0 = 1024;
            mTimer1 = 3072;
        }
        motion(number, 20.0f, 0.0f, kAttrAttack);
        enterBusy(1);
        break;
    }
    case 1:
        turnToward(mTargetPos, 16, mTimer0);
        mMomentFlag |= kMomentTurn;
        if (frame() >= getMotion(0).mFrameMax - 2.0f)
            mRno3 = 2;
        break;
    case 2: {
        rotateYRaw(mTimer1);
        // The root joint turns back by as much as the unit turned, so the pose does not jump.
        if (Joint* root = getJoint(0))
            root->mQuat = yawQuat(-f32(mTimer1) * kTwoPi / 4096.0f) * root->mQuat;
        motion(0, 20.0f, 0.0f, kAttrLoop);
        mStatus &= ~kStatusBusy;
        mRno3 = 3;
        break;
    }
    default:
        break;
    }
}

void uGh0A::act18() {
    mMomentFlag |= kMomentGetUp;
    switch (mRno3) {
    case 0:
        motion(115, 20.0f, 0.0f, kAttrLoop);
        enterBusy(1);
        break;
    case 1:
        if (mDownTimer > 0.0f)
            tickDownTimer();
        else
            mRno3 = 2;
        mMomentFlag |= kGh0AMomentLying;
        break;
    case 2: {
        // The get-up, with its dust under the body.
        motion(7, 10.0f, 0.0f, kAttrAction);
        ZeVector3 ground = getPos();
        const s32 body = checkGround(ground, 300.0f, -1000.0f);
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind4(0x4000072, body, nullptr, nullptr, this, 0, 0, 0, 0);
        mRno3 = 3;
        break;
    }
    case 3:
        endBusyWithMotion();
        break;
    default:
        break;
    }
}

void uGh0A::adjustTurnWaist() {
    if (!mNeedAdjustTurnWaist)
        return;
    mNeedAdjustTurnWaist = false;
    ZeVector3 root = jointPos(0);
    root.y = getPos().y;
    rotateBodyKeepJoint(1, getSignedAngleTo(root));
}

void uGh0A::clearReservedWeapon() {
    uGharl::clearReservedWeapon();
    if (isLeftClawIntact())
        setSickleAttack(1, false, false, 0, 0);
    if (isRightClawIntact())
        setSickleAttack(2, false, false, 0, 0);
    adjustTurnWaist();
}

void uGh0A::modeHandler4() {
    switch (mRno2) {
    case 0:
        actDieStart();
        break;
    case 14:
        actDie(25.0f, 3500.0f, 450.0f, 2.0f);
        break;
    case 15:
        actVanishPush();
        break;
    default:
        uGharl::modeHandler4();
        break;
    }
}

// The death's start: its motion with the music fading, then the death state.
void uGh0A::actDieStart() {
    if (mRno3 == 0) {
        motion(112, 30.0f, 0.0f, kAttrAttack);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopBgm(2, 0, 30, 1);
        enterBusy(1);
    } else if (isMotionEnded()) {
        setDieState();
    }
}

void uGh0A::actVanishPush() {
    actVanish();
    mObjAdj.mSleep = false;
    for (u32 i = 0; i < mObjAdj.getNum(); ++i)
        setObjAdjNodeActive(i, false);
    setObjAdjNodeActive(11, true);
}
