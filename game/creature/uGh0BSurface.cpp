// The wall walker's hold on the stage: three feet probed on climbable polygons in any orientation, the
// body rebuilt from them, the steps and turns over convex and concave edges, and the falls.
#include "GameMath.h"
#include "GameShared.h"
#include "sCollision.h"
#include "uGh0B.h"

#include <algorithm>
#include <cmath>

namespace {

// Each pass of beforeJointUpdate turns mPos and mQuat into six probe points, moves the body as
// mScrAdjRno dictates, lets the adjuster push it out of the stage, then probes the three bottom
// points. The number and identity of the feet that hit choose the next mScrAdjRno, and the
// corrected points are fitted back into mPos and mQuat. The airborne states return before the
// probing and use mJump with the adjuster instead. Probe points go stale as soon as the pose
// changes, so a refresh must come between a move and the next probe. mRotTimer carries the time
// spent on edges, or a refused polygon, to classifyFeet.
const ZeVector3 kLocalFT(0.0f, 100.0f, 140.0f);
const ZeVector3 kLocalFB(0.0f, 0.0f, 160.0f);
const ZeVector3 kLocalLT(90.0f, 100.0f, -80.0f);
const ZeVector3 kLocalLB(130.0f, 0.0f, -100.0f);
const ZeVector3 kLocalRT(-90.0f, 100.0f, -80.0f);
const ZeVector3 kLocalRB(-130.0f, 0.0f, -100.0f);
const ZeVector3 kLocalCentre(0.0f, 130.0f, 0.0f);
constexpr f32 kGh0BProbeReach = 30.0f;
constexpr f32 kFootStepMax = 15.0f;
constexpr f32 kEdgeShare = 0.7f;
constexpr f32 kTipFront = 0.08726647f;   // 5 degrees
constexpr f32 kTipSide = 0.034906585f;   // 2 degrees
constexpr f32 kTipCorner = 0.10471976f;  // 6 degrees
constexpr f32 kFallAwayTurn = 0.13962634f;
constexpr f32 kEdgePushTurn = 0.7853982f;
constexpr f32 kAdjustRadius = 70.0f;
constexpr f32 kGh0BAdjustHeight = 100.0f;
constexpr f32 kHangHeight = 80.0f;
constexpr f32 kHangOffset = 130.0f;
constexpr f32 kSweepRadius = 60.0f;
constexpr f32 kSweepOffset = 110.0f;
constexpr f32 kGh0BStickUp = 50.0f, kGh0BStickDown = 25.0f;
constexpr u32 kFootFront = 1, kGh0BFootLeft = 2, kGh0BFootRight = 4;

// Gives a zero vector for a length under kTiny, so coincident points never cause a division by
// almost nothing.
ZeVector3 gh0BUnitOrZero(const ZeVector3& v) { return length(v) >= kTiny ? normalize(v) : ZeVector3(); }
ZeVector3 midpoint(const ZeVector3& a, const ZeVector3& b) { return (a + b) * 0.5f; }
ZeVector3 edgePoint(const ZeVector3& top, const ZeVector3& bottom) {
    // With the front pair, (0, 100, 140) and (0, 0, 160), the share of 0.7 gives (0, 30, 154): low
    // on the leg, but above the foot itself.
    return top + (bottom - top) * kEdgeShare;
}

/// The probe's polygon attribute: the type bits, inverted for a word of bit 31.
struct ProbeWork {
    u32 mAttr = 0;
};

u32 recordAttr(const sCollision::HitInfo& info, void* user) {
    if (info.mpTriangle) {
        const u32 w = info.mpTriangle->mAttr;
        // Only bits 8 to 29 survive. When bit 31 is set those same bits are flipped first, so
        // callers can test a flag such as kClimbable the same way for both kinds of word.
        static_cast<ProbeWork*>(user)->mAttr = ((w & 0x80000000u) ? w ^ 0x3FFFFF00u : w) & 0x3FFFFF00u;
    }
    return 0;
}

struct SegmentHit {
    ZeVector3 mPoint;
    ZeVector3 mNormal;
    u32 mAttr = 0;
};

// One probe of the stage along `from`-`to`: the point, the normal and the polygon's attribute.
bool castProbe(const ZeVector3& from, const ZeVector3& to, u32 mask, SegmentHit& out) {
    const sCollision* collision = sCollision::spInstance;
    if (!collision)
        return false;
    // A fresh record for each probe: if the callback sees no triangle the attribute stays 0, and
    // no attribute leaks in from an earlier cast.
    ProbeWork work;
    sCollision::Query notify;
    sCollision::initQuery(notify);
    notify.mpTriangleCallback = recordAttr;
    notify.mpUser = &work;
    ZePlane plane;
    if (!collision->checkSegment(ZeLineSegment(from, to), &out.mPoint, &plane, &notify, 0, mask))
        return false;
    out.mNormal = plane.normal();
    out.mAttr = work.mAttr;
    return true;
}

}  // namespace

ZeMatrix uGh0B::bodyMatrix() const {
    ZeMatrix m = quatToMatrix(mQuat);
    // Row 3 holds the position and row 1 the up axis, the layout that transformPoint and the
    // row(1) reads in this code depend on.
    m.setRow(3, mPos, 1.0f);
    return m;
}

void uGh0B::refreshProbes(const ZeMatrix& m) {
    mPosFT = transformPoint(kLocalFT, m);
    mPosFB = transformPoint(kLocalFB, m);
    mPosLT = transformPoint(kLocalLT, m);
    mPosLB = transformPoint(kLocalLB, m);
    mPosRT = transformPoint(kLocalRT, m);
    mPosRB = transformPoint(kLocalRB, m);
}

void uGh0B::beforeJointUpdate() {
    // In these cases the pose is left entirely to other code. hangDeath, for one, sets
    // kMomentNoSurface after placing the body itself.
    if ((mMomentFlag & kMomentNoSurface) || mScrAdj.mSleep || (mUCharFlag1 & Flag1Alive) ||
        mScrAdjRno == SurfaceOff)
        return;
    const f32 f = frameStep();
    ZeMatrix m = bodyMatrix();
    refreshProbes(m);
    const auto refresh = [&] {
        m = bodyMatrix();
        refreshProbes(m);
    };
    switch (mScrAdjRno) {
    case SurfaceAir:
        // While this timer runs, classifyFeet leaves the state alone, so a body that has just left
        // a surface cannot be caught by it again at once.
        if (mFallTimer > 0.0f)
            mFallTimer -= f;
        mJump.move(mPos.y, false);
        turnUpToward(m, kUp);
        break;
    case SurfaceHeld:
        break;
    case SurfaceFrontLost:
        // Two feet hold, so the body creeps toward the missing one and tips about the line through
        // the other two. The pivot and axis use the points from before the creep. The refresh must
        // follow the turn, because pushOffEdge casts from the new pose.
        stepToward(mPosFB - mPos);
        rotateAboutEdge(midpoint(mPosLB, mPosRB), mPosLB, mPosRB, kTipFront * f, true);
        refresh();
        pushOffEdge(m, edgePoint(mPosFT, mPosFB), mPosLB, mPosRB);
        break;
    case SurfaceLeftLost:
        stepToward(mPosLB - mPos);
        rotateAboutEdge(midpoint(mPosRB, mPosFB), mPosRB, mPosFB, kTipSide * f, true);
        refresh();
        pushOffEdge(m, edgePoint(mPosRT, mPosRB), mPosRB, mPosFB);
        break;
    case SurfaceRightLost:
        stepToward(mPosRB - mPos);
        rotateAboutEdge(midpoint(mPosFB, mPosLB), mPosFB, mPosLB, kTipSide * f, true);
        refresh();
        pushOffEdge(m, edgePoint(mPosLT, mPosLB), mPosFB, mPosLB);
        break;
    case SurfaceFrontOnly:
        // With one foot holding, the body moves from that foot toward the middle of the two lost
        // ones and pivots on the foot. The axis runs parallel to the line between the lost feet,
        // and the order of its two ends decides which way the body tips.
        stepToward(midpoint(mPosLB, mPosRB) - mPosFB);
        rotateAboutEdge(mPosFB, mPosRB, mPosLB, kTipCorner * f, true);
        refresh();
        pushOffEdge(m, midpoint(edgePoint(mPosRT, mPosRB), edgePoint(mPosLT, mPosLB)), mPosRB, mPosLB);
        break;
    case SurfaceLeftOnly:
        stepToward(midpoint(mPosFB, mPosRB) - mPosLB);
        rotateAboutEdge(mPosLB, mPosFB, mPosRB, kTipCorner * f, true);
        refresh();
        pushOffEdge(m, midpoint(edgePoint(mPosRT, mPosRB), edgePoint(mPosFT, mPosFB)), mPosFB, mPosRB);
        break;
    case SurfaceRightOnly:
        stepToward(midpoint(mPosFB, mPosLB) - mPosRB);
        rotateAboutEdge(mPosRB, mPosLB, mPosFB, kTipCorner * f, true);
        refresh();
        pushOffEdge(m, midpoint(edgePoint(mPosFT, mPosFB), edgePoint(mPosLT, mPosLB)), mPosLB, mPosFB);
        break;
    case SurfaceLeap:
        // The return skips the foot probes, so this state lasts until other code changes it;
        // moveAirborne only reports the landing through mJump.
        moveAirborne(m);
        return;
    case SurfaceStick:
        mScrAdj.mRadius = kAdjustRadius;
        mScrAdj.mHeight = kGh0BAdjustHeight;
        mScrAdj.OfsX = mScrAdj.OfsY = mScrAdj.OfsZ = 0.0f;
        mScrAdj.adjust(mOldPos, mPos, mQuat);
        groundStick(m);
        return;
    case SurfaceFlip:
        // Only the rotation changes here. hangDeath watches this state and its motion to know when
        // to let go.
        turnUpToward(m, -kUp);
        return;
    case SurfaceDrop:
        mJump.move(mPos.y, false);
        mScrAdj.mRadius = kAdjustRadius;
        mScrAdj.mHeight = kGh0BAdjustHeight;
        mScrAdj.OfsX = mScrAdj.OfsY = mScrAdj.OfsZ = 0.0f;
        adjustAirborne();
        return;
    case SurfaceFallAway:
        moveAirborne(m);
        m = bodyMatrix();
        // Landing alone is not enough: the feet are probed again only once the body is also
        // upright to within kAligned. Until then it keeps falling or turning on the ground.
        if (mJump.mRno != cJump::PhaseGround || dot(normalize(m.row(1)), kUp) < kAligned)
            return;
        break;
    default:
        break;
    }
    // A held body has not moved in the switch, so its points are still current.
    if (mScrAdjRno != SurfaceHeld)
        refresh();
    // The background push: the adjuster's small capsule swept over the frame's move.
    mScrAdj.mRadius = kSweepRadius;
    mScrAdj.mHeight = 1.0f;
    mScrAdj.OfsX = mScrAdj.OfsZ = 0.0f;
    mScrAdj.OfsY = kSweepOffset;
    if ((mMomentFlag & kMomentJointOffset) && getJoint(0)) {
        mScrAdj.OfsX = getJoint(0)->mTrans.x;
        mScrAdj.OfsZ = getJoint(0)->mTrans.z;
    }
    const ZeVector3 before = mPos;
    // Only in the air does the sweep start from mOldPos. On a surface both ends are mPos, so the
    // capsule just resolves overlap at the present place.
    mScrAdj.adjustSweep(mScrAdjRno != SurfaceAir ? mPos : mOldPos, mPos, mQuat);
    if (!(mPos == before))
        refresh();
    u32 mask = 0, count = 0;
    probeFeet(m, mask, count);
    classifyFeet(count, mask);
    fitToFeet(mPosFB, mPosLB, mPosRB);
}

void uGh0B::probeFeet(const ZeMatrix& m, u32& mask, u32& count) {
    mask = 0;
    count = 0;
    const ZeVector3 centre = transformPoint(kLocalCentre, m);
    struct Foot {
        ZeVector3* mpPos;
        u32 mBit;
    };
    for (const Foot& foot :
         {Foot{&mPosFB, kFootFront}, Foot{&mPosLB, kGh0BFootLeft}, Foot{&mPosRB, kGh0BFootRight}}) {
        const u32 result = probeFoot(centre, *foot.mpPos);
        // A refused polygon ends the loop with a partial mask and count. They do no harm, since
        // mRotTimer is now at its limit and classifyFeet acts on that, or waits on its fall timer,
        // before it looks at them.
        if (result == 2)
            return;
        if (result == 1) {
            mask |= foot.mBit;
            ++count;
        }
    }
}

u32 uGh0B::probeFoot(const ZeVector3& centre, ZeVector3& foot) {
    const ZeVector3 d = unitOrSame(foot - centre);
    // The ray runs from the body's centre through the foot and 30 units past it, so it finds
    // ground the foot has sunk into as well as ground just out of reach.
    const ZeVector3 end = foot + d * kGh0BProbeReach;
    SegmentHit hit;
    if (!castProbe(centre, end, kProbeMask, hit))
        return 0;
    if (!(hit.mAttr & kClimbable)) {
        // Filling the edge timer makes classifyFeet choose SurfaceFallAway, so touching one
        // polygon that cannot be climbed loosens the whole body.
        mRotTimer = kEdgeTimeMax;
        return 2;
    }
    if (dot(d, hit.mNormal) >= 0.0f) {
        // A back face: once more from just behind it.
        if (!castProbe(hit.mPoint + d, end, kProbeMask, hit) || !(hit.mAttr & kClimbable) ||
            dot(d, hit.mNormal) >= 0.0f) {
            mRotTimer = kEdgeTimeMax;
            return 2;
        }
    }
    ZeVector3 v = hit.mPoint - foot;
    const f32 len = length(v);
    // The foot moves at most 15 units per probe, which spreads a large correction over several
    // updates: a contact 30 units away scales the step by 0.5. Since fitToFeet rebuilds the body
    // from these points, a jump here would be a jump of the body.
    if (len > kFootStepMax)
        v = v * (kFootStepMax / len);
    foot = foot + v;
    return 1;
}

// The surface state of the `count` feet that hold, by which (`mask`); after `kEdgeTimeMax` frames of edge
// turning it falls away instead. A change of state restarts the fall timer; losing every foot starts the
// fall.
void uGh0B::classifyFeet(u32 count, u32 mask) {
    // This comes before the edge limit too, so a filled mRotTimer simply waits until the fall
    // timer has run out.
    if (mFallTimer > 0.0f)
        return;
    if (mRotTimer >= kEdgeTimeMax) {
        mRotTimer = 0.0f;
        mScrAdjRno = SurfaceFallAway;
        mFallRotSpd = kFallAwayTurn;
        mIsDieHang = false;
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
        return;
    }
    const u32 old = mScrAdjRno;
    switch (count) {
    case 0:
        mScrAdjRno = SurfaceAir;
        break;
    case 1:
        mScrAdjRno = (mask & kFootFront)      ? SurfaceFrontOnly
                     : (mask & kGh0BFootLeft) ? SurfaceLeftOnly
                                              : SurfaceRightOnly;
        mJump.mRno = cJump::PhaseOff;
        break;
    case 2:
        // Two feet are named by the one that is missing. A mask of 5, front and right, passes the
        // front test, fails the left one and gives SurfaceLeftLost.
        mScrAdjRno = !(mask & kFootFront)     ? SurfaceFrontLost
                     : (mask & kGh0BFootLeft) ? SurfaceRightLost
                                              : SurfaceLeftLost;
        mJump.mRno = cJump::PhaseOff;
        break;
    default:
        mScrAdjRno = SurfaceHeld;
        mJump.mRno = cJump::PhaseOff;
        break;
    }
    if (mScrAdjRno == old)
        return;
    mFallTimer = 0.0f;
    if (mScrAdjRno == SurfaceAir) {
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
    }
    // Going from one edge state to another keeps the timer running, so kEdgeTimeMax limits the
    // whole stretch of edge turning rather than each state in it.
    if (mScrAdjRno == SurfaceAir || mScrAdjRno == SurfaceHeld)
        mRotTimer = 0.0f;
}

// Builds an orthogonal frame from three points: left minus right gives the side, the side pair's
// middle to the front foot gives forward, and their cross product gives up. The side axis is then
// recomputed from up and forward, because the feet, moved separately, need not form a symmetrical
// triangle.
void uGh0B::fitToFeet(const ZeVector3& front, const ZeVector3& left, const ZeVector3& right) {
    const ZeVector3 side = gh0BUnitOrZero(left - right);
    const ZeVector3 mid = midpoint(left, right);
    const ZeVector3 forward = gh0BUnitOrZero(front - mid);
    const ZeVector3 up = gh0BUnitOrZero(cross(forward, side));
    const ZeVector3 across = gh0BUnitOrZero(cross(up, forward));
    ZeMatrix m = ZeMatrix::identity();
    m.setRow(0, across, 0.0f);
    m.setRow(1, up, 0.0f);
    m.setRow(2, forward, 0.0f);
    mQuat = matrixToQuat(m);
    // The 100 matches the z of -100 in kLocalLB and kLocalRB: their middle, (0, 0, -100), plus 100
    // forward is the body's origin. If one changed without the other, the body would slide along
    // its forward axis at every fit.
    mPos = mid + forward * 100.0f;
}

// Turns the up axis toward `direction` by at most mFallRotSpd, scaled by the frame step. `arc` is
// the whole turn, and the slerp takes the fraction step / a of it: with 90 degrees left and 8
// allowed, about 0.089. A speed of zero switches the turning off, and the exit for nearly aligned
// axes keeps the division away from a tiny angle.
void uGh0B::turnUpToward(const ZeMatrix& m, const ZeVector3& direction) {
    if (mFallRotSpd < kTiny)
        return;
    const ZeVector3 u = unitOrSame(m.row(1));
    const f32 k = std::max(dot(u, direction), -1.0f);
    if (k > 1.0f || k >= kAligned)
        return;
    const f32 a = std::acos(k);
    const f32 step = a > mFallRotSpd ? mFallRotSpd * frameStep() : a;
    ZeQuaternion arc = ZeQuaternion::identity();
    rotateQuatTowards(arc, u, direction, 2.0f * kZePi);
    mQuat = normalize(slerp(mQuat, arc * mQuat, step / a));
}

void uGh0B::rotateAboutEdge(const ZeVector3& pivot, const ZeVector3& a, const ZeVector3& b, f32 angle,
                            bool move) {
    const ZeQuaternion q = aboutAxis(gh0BUnitOrZero(a - b), angle);
    if (move)
        mPos = pivot + rotated(q, mPos - pivot);
    mQuat = normalize(q * mQuat);
    // Edge turning is what uses up the time allowed by kEdgeTimeMax, so every call counts toward
    // falling away.
    mRotTimer += frameStep();
}

// The constant part keeps the step at 1 unit or more; a frame step of 1 gives 4.5.
void uGh0B::stepToward(const ZeVector3& v) { mPos = mPos + unitOrSame(v) * (1.0f + 3.5f * frameStep()); }

void uGh0B::pushOffEdge(const ZeMatrix& m, const ZeVector3& point, const ZeVector3& a, const ZeVector3& b) {
    SegmentHit hit;
    // A hit between the centre and the low leg point means that the body is cutting into the edge.
    // It is pushed along the surface normal turned 45 degrees about the edge, which clears the
    // corner as well as the face.
    if (!castProbe(transformPoint(kLocalCentre, m), point, kProbeMask, hit))
        return;
    const ZeQuaternion turn = aboutAxis(gh0BUnitOrZero(a - b), kEdgePushTurn);
    mPos = mPos + rotated(turn, hit.mNormal) * (1.0f + 29.0f * frameStep());
}

// Tests the line from one body point under the own world matrix to the opposite one under mPos and
// mQuat: from the lifted point to the origin for 0, the reverse for 1. A surface facing the line
// pulls the body back until the end point is 1 unit short of it. hangDeath needs this after
// shifting mPos by a long drop.
void uGh0B::checkClearance(u32 which) {
    if (which > 1)
        return;
    const ZeVector3 lift(0.0f, kSweepOffset, 0.0f);
    const ZeVector3 k = mPos + rotated(mQuat, which == 0 ? ZeVector3() : lift);
    const ZeVector3 o = transformPoint(which == 0 ? lift : ZeVector3(), getOwnWorldMatrix());
    const sCollision* collision = sCollision::spInstance;
    if (!collision)
        return;
    ZeVector3 point;
    ZePlane plane;
    if (!collision->checkSegment(ZeLineSegment(o, k), &point, &plane, nullptr, 0, kStageMask))
        return;
    const ZeVector3 dir = unitOrSame(k - o);
    if (dot(plane.normal(), dir) < 0.0f)
        mPos = mPos + (point - k) - dir;
}

// Leaves mJump.mSpd alone, so a launch speed set beforehand survives. `hang` selects the
// adjuster's shape for the fall in moveAirborne.
void uGh0B::enterAirborne(f32 rotSpeed, bool hang) {
    checkClearance(0);
    mFallRotSpd = rotSpeed;
    mScrAdjRno = SurfaceLeap;
    mIsDieHang = hang;
    mJump.mRno = cJump::PhaseFall;
    mJump.mFallContinueTimer = 0.0f;
}

void uGh0B::fallIfLoose() {
    // SurfaceLeap is excluded because knockBackDeathA calls this repeatedly, and a fall already
    // under way must not be restarted.
    if (mScrAdjRno != SurfaceHeld && mScrAdjRno != SurfaceLeap)
        enterAirborne(kLooseTurn, false);
}

void uGh0B::moveAirborne(const ZeMatrix& m) {
    mJump.move(mPos.y, false);
    turnUpToward(m, kUp);
    mScrAdj.mRadius = kAdjustRadius;
    mScrAdj.mHeight = mIsDieHang ? kHangHeight : kGh0BAdjustHeight;
    // The offsets are cleared before adjustAirborne, which overwrites X and Z only when
    // kMomentJointOffset is set; an old joint offset would otherwise remain.
    mScrAdj.OfsX = mScrAdj.OfsZ = 0.0f;
    mScrAdj.OfsY = mIsDieHang ? kHangOffset : 0.0f;
    adjustAirborne();
}

void uGh0B::adjustAirborne() {
    if ((mMomentFlag & kMomentJointOffset) && getJoint(0)) {
        mScrAdj.OfsX = getJoint(0)->mTrans.x;
        mScrAdj.OfsZ = getJoint(0)->mTrans.z;
    }
    const u32 hits = mScrAdj.adjust(mOldPos, mPos, mQuat);
    // The hit flags go to the jump, which is how a landing becomes visible to the SurfaceFallAway
    // case.
    mJump.checkGround(mGroup, mId, s32(hits), mPos, mPos, mScrAdj.mAdjVec, nullptr, mScrAdj.mCollisionAttr);
}

// Stuck to the ground straight below in the body's frame, its up axis turned toward the ground's normal;
// without ground it is in the air.
void uGh0B::groundStick(const ZeMatrix& m) {
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 point;
    ZePlane plane;
    if (!collision ||
        !collision->checkSegment(ZeLineSegment(transformPoint(ZeVector3(0.0f, kGh0BStickUp, 0.0f), m),
                                               transformPoint(ZeVector3(0.0f, -kGh0BStickDown, 0.0f), m)),
                                 &point, &plane, nullptr, 0, kStageMask)) {
        mScrAdjRno = SurfaceAir;
        return;
    }
    mPos = point;
    rotateQuatTowards(mQuat, m.row(1), plane.normal(), mFallRotSpd);
}

// Casts from `point` through the joint and one heel height beyond, then sets the joint back from
// the hit by that height. With the joint 100 away and a heel of 10, a hit at 104 puts it at 94.
// The joint therefore never ends up further out than it began, and a miss leaves its matrix
// unchanged.
bool uGh0B::adjustFoot(Joint& joint, const ZeVector3& point) {
    const ZeVector3 target = joint.mWorldMat.translation();
    const ZeVector3 d = unitOrSame(target - point);
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 hit;
    if (!collision || !collision->checkSegment(ZeLineSegment(point, target + d * mHeelHeight), &hit, nullptr,
                                               nullptr, 0, kStageMask)) {
        setJointTouch(joint, false);
        return false;
    }
    joint.mWorldMat.setRow(3, hit - d * mHeelHeight, 1.0f);
    setJointTouch(joint, true);
    return true;
}
