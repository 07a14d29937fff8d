/*
 * Corrects a unit's move in two passes that share the hit results. The sweeps build start and end
 * capsules in beginSweep, let the collision system move the end one, refine its foot with segment
 * tests and turn that foot back into a unit position in finishSweep. The object pass starts with
 * updateObjAdj, which clears the old record and registers a downward query; objAdjCallback records
 * the highest usable box top, updateCarrierMove adds the carrier's displacement, and applyObjAdj
 * writes the result. applyObjAdj overwrites mHitPos, mHitPlane and mHitFlag, so it has to come
 * after the sweep for its floor to last.
 */
#include "cScrAdj.h"
#include "GameShared.h"

#include "ZeCollide.h"
#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "cCharacterState.h"
#include "cHitCharacter.h"
#include "cObjAdjTree.h"
#include "sCollision.h"
#include "uCoord.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(cScrAdj, ZeObject, Default)

namespace {

// Returned to the caller of adjust only; finishSweep strips it, so mHitFlag keeps just the surface
// bits.
constexpr u32 kNoGround = 0x80000000;
// The probe's outcome, handed to the capsule move as its mode. The lighter sweeps make no probe
// and pass 0.
constexpr u32 kProbeHit = 1;
constexpr u32 kProbeMiss = 2;
constexpr u32 kWallType = 1;
constexpr u32 kScrAdjWallMask = 0x18F400;
constexpr u32 kQueryList = 1;
constexpr u64 kAnyStep = 0x4000;  // a push-apart node stood on from any height
// Limit for the horizontal dot product of the last correction and the present one. It is in
// squared length units, so it depends on the size of both corrections as well as on their angle.
constexpr f32 kDampDot = -0.42f;
constexpr f32 kCacheReach = 1.0f;  // the gathered stage's margin around the sweep, in radii

bool isFinite(const ZeVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The length is only kept away from zero, not required to be 1: an all-zero quaternion has dot 0
// and is refused.
bool isUsable(const ZeQuaternion& q) {
    const bool isFiniteQuat =
        std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    return isFiniteQuat && dot(q, q) >= kZeEpsilon;
}

}  // namespace

// Working data of one sweep call. mStart stays fixed, while mEnd is pushed about by the capsule
// move, the damping and precisePath; mRequested keeps the original goal, because the correction is
// measured against it.
struct cScrAdj::Sweep {
    ZeVector3 mUp;
    ZeVector3 mOffset;                                   // the foot offset in world space
    ZeVector3 mRequested;                                // the new position asked for
    ZeVector3 mMove;                                     // new - old
    // p0 and p1 are the centres of the end spheres, so p0 lies one radius above the unit's foot
    // point.
    ZeCapsule mStart;                                    // foot (p0) and top (p1) at the old place
    ZeCapsule mEnd;                                      // and at the new one, moved by the capsule move
    // Borrowed from a local of adjust, so a Sweep must not outlive that call.
    const sCollision::TriangleCache* mpCache = nullptr;  // the stage near the sweep, when gathered
};

cScrAdj::cScrAdj() { mQueryNode.mpGeometry = &mQueryCapsule; }

cScrAdj::cScrAdj(const cScrAdj& other)
    : ZeObject(other), OfsX(other.OfsX), OfsY(other.OfsY), OfsZ(other.OfsZ), mAdjVec(other.mAdjVec),
      mMoveVecOld(other.mMoveVecOld), mHitPlane(other.mHitPlane), mHitPos(other.mHitPos),
      mObjAdjAdd(other.mObjAdjAdd), mObjAdjPlane(other.mObjAdjPlane), mObjAdjPos(other.mObjAdjPos),
      mObjAdjMaterial(other.mObjAdjMaterial), mObjAdjFlag(other.mObjAdjFlag),
      mObjAdjLenMax(other.mObjAdjLenMax), mpObjAdjTgtNode(other.mpObjAdjTgtNode), mRadius(other.mRadius),
      mHeight(other.mHeight), mHitFlag(other.mHitFlag), mFloorMaterial(other.mFloorMaterial),
      mCollisionAttr(other.mCollisionAttr), mCollisionType(other.mCollisionType), mSleep(other.mSleep),
      mInitCalc(other.mInitCalc), mPreciseCheck(other.mPreciseCheck),
      mIsPreciseAdjust(other.mIsPreciseAdjust), mQueryNode(other.mQueryNode),
      mQueryCapsule(other.mQueryCapsule), mpQueryOwner(other.mpQueryOwner),
      mIsObjAdjEnabled(other.mIsObjAdjEnabled), mIsQueryActive(other.mIsQueryActive) {
    // The copied node still points at the other adjuster's capsule. Without this line the copy
    // would query with that shape, and the pointer would dangle once the other is destroyed.
    mQueryNode.mpGeometry = &mQueryCapsule;
}

void cScrAdj::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    // The query node, its capsule, the query owner and the two object pass switches are not
    // listed; setup and updateObjAdj fill them.
    ZeObject::registerProperties(list);
    list.add(P("mInitCalc", P::TypeBool, 0, this, &mInitCalc));
    list.add(P("mSleep", P::TypeBool, 0, this, &mSleep));
    list.add(P("mRadius", P::TypeF32, 0, this, &mRadius));
    list.add(P("mHeight", P::TypeF32, 0, this, &mHeight));
    list.add(P("mHitFlag", P::TypeU32, 0, this, &mHitFlag));
    list.add(P("mPreciseCheck", P::TypeBool, 0, this, &mPreciseCheck));
    list.add(P("mIsPreciseAdjust", P::TypeBool, 0, this, &mIsPreciseAdjust));
    list.add(P("mFloorMaterial", P::TypeS32, 0, this, &mFloorMaterial));
    list.add(P("mCollisionAttr", P::TypeU32, 0, this, &mCollisionAttr));
    list.add(P("mCollisionType", P::TypeU32, 0, this, &mCollisionType));
    list.add(P("OfsX", P::TypeF32, 0, this, &OfsX));
    list.add(P("OfsY", P::TypeF32, 0, this, &OfsY));
    list.add(P("OfsZ", P::TypeF32, 0, this, &OfsZ));
    list.add(P("mAdjVec", P::TypeVector3, 0, this, &mAdjVec));
    list.add(P("mMoveVecOld", P::TypeVector3, 0, this, &mMoveVecOld));
    list.add(P("mHitPos", P::TypeVector3, 0, this, &mHitPos));
    list.add(P("mHitPlane", P::TypeVector4, 0, this, &mHitPlane));
    list.add(P("mObjAdjFlag", P::TypeU32, 0, this, &mObjAdjFlag));
    list.add(P("mObjAdjMaterial", P::TypeU32, 0, this, &mObjAdjMaterial));
    list.add(P("mObjAdjAdd", P::TypeVector3, 0, this, &mObjAdjAdd));
    list.add(P("mObjAdjPlane", P::TypeVector4, 0, this, &mObjAdjPlane));
    list.add(P("mObjAdjPos", P::TypeVector3, 0, this, &mObjAdjPos));
    list.add(P("mObjAdjLenMax", P::TypeF32, 0, this, &mObjAdjLenMax));
    list.add(P("mpObjAdjTgtNode", P::TypeClassRef, 0, this, &mpObjAdjTgtNode));
}

u32 cScrAdj::setup(f32 radius, f32 height, const ZeVector3& offset, u32 attribute, u32 type) {
    mRadius = radius;
    // Keeps the two sphere centres at least 1 apart, so that the capsule's axis has a direction
    // even for a height of 0.
    mHeight = height < 1.0f ? 1.0f : height;
    OfsX = offset.x;
    OfsY = offset.y;
    OfsZ = offset.z;
    mCollisionAttr = attribute;
    mCollisionType = type;
    mSleep = false;
    mIsObjAdjEnabled = true;
    QueryNode& node = mQueryNode;
    node.mJnt0 = cVelderTree::Node::kJointNone;
    node.mJnt1 = cVelderTree::Node::kJointNone;
    // Placeholder segment; updateObjAdj sets both points before it registers the node.
    node.setPoint(0, ZeVector3(0, 0, 0));
    node.setPoint(1, ZeVector3(0, -10, 0));
    node.mAttr = 0;
    node.mShape = cVelderTree::Node::ShapeCapsule;
    node.mpUnit = nullptr;
    // The query is a thin capsule of its own and does not take the unit's mRadius.
    node.mRadius = 1.0f;
    node.mRadiusTimeNow = 0;
    node.mpGeometry = &mQueryCapsule;
    node.mGroup = 0;
    node.mEntry = true;
    return 0;
}

void cScrAdj::resetObjAdj() {
    mObjAdjAdd = ZeVector3();
    mObjAdjPlane = ZeVector4();
    mObjAdjPos = ZeVector3();
    // Zero means that nothing is recorded: the callback then accepts the first floor whatever its
    // height, and applyObjAdj does nothing.
    mObjAdjFlag = 0;
    mpObjAdjTgtNode = nullptr;
    mObjAdjMaterial = 0xFFFFFFFF;
    mObjAdjLenMax = 0.0f;
    mQueryNode.reset();
}

// Replaces an earlier record entirely; choosing between candidates is the caller's job, done in
// objAdjCallback by height.
cVelderTree::Node* cScrAdj::setObjAdj(cVelderTree::Node* query, cVelderTree::Node* node, u32 flag,
                                      u32 material, const ZeVector3& normal, const ZeVector3& position,
                                      f32 length) {
    if (query)
        query->mResult = true;
    mObjAdjFlag = flag;
    mObjAdjMaterial = material;
    // Takes effect at once, even if applyObjAdj later leaves the unit where it is. The value
    // 0xFFFFFFFF for a carrier without a character becomes -1 here.
    mFloorMaterial = s32(material);
    mObjAdjPlane = ZeVector4(normal.x, normal.y, normal.z, 0.0f);
    mObjAdjPos = position;
    mObjAdjLenMax = length;
    mpObjAdjTgtNode = node;
    return node;
}

// The sweeps.

u32 cScrAdj::check(const Sweep& sweep, const ZeVector3& from, const ZeVector3& to, ZeVector3* hit,
                   ZeVector3* normal) const {
    const sCollision* collision = sCollision::spInstance;
    if (!collision)
        return 0;
    ZePlane plane;
    const u32 flags = collision->checkSegment(ZeLineSegment(from, to), hit, &plane, nullptr, mCollisionType,
                                              mCollisionAttr, sweep.mpCache);
    // The normal is written only on a hit, so callers must test the flags before they read it.
    if (flags && normal)
        *normal = normalize(plane.normal());
    return flags;
}

bool cScrAdj::beginSweep(Sweep& sweep, const ZeVector3& old, ZeVector3& position, const ZeQuaternion& quat) {
    if (mSleep)
        return false;
    if (!isFinite(old) || !isFinite(position) || !isUsable(quat)) {
        // A NaN or infinity would otherwise spread into the capsules and the stored results. If
        // the old position is bad too, there is nowhere to return to and position is left as it
        // came.
        if (isFinite(old))
            position = old;
        return false;
    }
    // Height is ignored and short moves keep the previous direction: a move of (0.6, 5, 0.6) has a
    // flat length of about 0.85 and changes nothing. simplePath uses the stored direction for its
    // step back.
    const ZeVector3 flat(position.x - old.x, 0.0f, position.z - old.z);
    if (length(flat) > 1.0f)
        mMoveVecOld = normalize(flat);
    sweep.mRequested = position;
    sweep.mMove = position - old;
    // Cleared for the new sweep, which is why adjust copies the previous correction before it
    // calls this method.
    mAdjVec = ZeVector3();
    mIsPreciseAdjust = false;
    const ZeMatrix rotation = quatToMatrix(quat);
    sweep.mUp = rotation.row(1);
    sweep.mOffset = transformVector(ZeVector3(OfsX, OfsY, OfsZ), rotation);
    // With radius 30 and height 100 the centres lie 30 and 130 above the foot, so the capsule
    // spans 0 to 160 along the up axis.
    const ZeVector3 foot = sweep.mUp * mRadius, top = sweep.mUp * (mRadius + mHeight);
    const ZeVector3 from = old + sweep.mOffset, to = position + sweep.mOffset;
    sweep.mStart = ZeCapsule(from + foot, from + top, mRadius);
    sweep.mEnd = ZeCapsule(to + foot, to + top, mRadius);
    return true;
}

// Changes the sweep although the method is const: the corrected place is left in mEnd. Without a
// collision system mEnd stays at the requested place and the flags are 0.
u32 cScrAdj::moveSweep(Sweep& sweep, u32 state) const {
    const sCollision* collision = sCollision::spInstance;
    if (!collision)
        return 0;
    sCollision::MoveParam param;
    param.mMode = state;
    param.mListMask = mCollisionType;
    return collision->moveCapsule(sweep.mStart, sweep.mEnd, 0, param, mCollisionAttr, true, sweep.mpCache);
}

void cScrAdj::finishSweep(const Sweep& sweep, ZeVector3& position, const ZeVector3& foot, u32 flags) {
    // Undoes the offsets of beginSweep, since foot is the lower sphere's centre and not the unit's
    // origin.
    position = foot - (sweep.mUp * mRadius + sweep.mOffset);
    mHitFlag = flags & ~kNoGround;
    mHitPos = position;
    // Result minus request: asked for x 100 and ended at 97, the correction is -3. The next adjust
    // reads it for its damping.
    mAdjVec = position - sweep.mRequested;
}

u32 cScrAdj::adjust(const ZeVector3& old, ZeVector3& position, const ZeQuaternion& quat) {
    // Must be read before beginSweep, which clears mAdjVec.
    const ZeVector3 damp(mAdjVec.x, 0.0f, mAdjVec.z);
    Sweep sweep;
    if (!beginSweep(sweep, old, position, quat))
        return 0;
    const ZeVector3& up = sweep.mUp;
    const ZeVector3 from = old + sweep.mOffset, to = sweep.mRequested + sweep.mOffset;
    // The probe slants from above the old foot to below the new one. On level ground at height 0
    // with a move of 6 along x, it runs from (0, 50) to (6, -10) and meets the floor at x 5.
    const ZeVector3 probeFrom = from + up * 50.0f, probeTo = to - up * 10.0f;

    // One walk of the stage around the probe and both capsules, a radius wider than the capsule move's
    // own box; the checks after a push that reach further walk the stage themselves.
    sCollision::TriangleCache cache;
    const sCollision* collision = sCollision::spInstance;
    if (collision && collision->mUseTriangleCache) {
        const ZeVector3 lo =
            minimum(minimum(probeFrom, probeTo), minimum(minimum(sweep.mStart.p0, sweep.mStart.p1),
                                                         minimum(sweep.mEnd.p0, sweep.mEnd.p1)));
        const ZeVector3 hi =
            maximum(maximum(probeFrom, probeTo), maximum(maximum(sweep.mStart.p0, sweep.mStart.p1),
                                                         maximum(sweep.mEnd.p0, sweep.mEnd.p1)));
        const f32 reach = kCacheReach * mRadius + 2.0f;
        const ZeVector3 margin(reach, reach, reach);
        // A collision type of 0 falls back to the system's default, so the gathered triangles are
        // chosen by a real type.
        collision->gatherTriangles(ZeAabb(lo - margin, hi + margin),
                                   mCollisionType ? mCollisionType : collision->mDefaultType, cache);
        sweep.mpCache = &cache;
    }

    ZeVector3 ground, normal;
    u32 probe = check(sweep, probeFrom, probeTo, &ground, &normal);
    u32 state = kProbeHit;
    if (probe) {
        // The fourth component makes dot(normal, p) + d zero on the plane: level ground at height
        // 12 gives d = -12.
        mHitPlane = ZeVector4(normal.x, normal.y, normal.z, -dot(normal, ground));
    } else {
        // With no ground below, a level plane at the requested height stands in, so readers of
        // mHitPlane still get a valid normal.
        mHitPlane = ZeVector4(0.0f, 1.0f, 0.0f, -sweep.mRequested.y);
        state = kProbeMiss;
        probe |= kNoGround;
    }

    // A copy, because moveSweep overwrites the end capsule.
    const ZeVector3 wanted = sweep.mEnd.p0;
    const u32 moved = moveSweep(sweep, state);
    const ZeVector3 change = sweep.mEnd.p0 - wanted;
    // A correction that turns against the last one would make the unit shake between two walls, so
    // half of it is taken back. With a last correction of (2, 0, 0) and a change of (-1, 0, 0) the
    // dot is -2, and the end moves back by 0.5. The test is horizontal, but the halving covers
    // height too.
    if (damp.x * change.x + damp.z * change.z < kDampDot) {
        sweep.mEnd.p0 -= change * 0.5f;
        sweep.mEnd.p1 -= change * 0.5f;
    }
    const ZeVector3 foot = mPreciseCheck ? precisePath(sweep) : simplePath(sweep, false);
    const u32 flags = probe | moved;
    finishSweep(sweep, position, foot, flags);
    return flags;
}

// The foot's end of the move: a wall met on the way (one radius past the end) stops the foot a radius in
// front of it, or beside it when there is room along its normal. A long move that got nowhere steps back
// a little along the last move's direction.
ZeVector3 cScrAdj::simplePath(const Sweep& sweep, bool isPrecise) {
    const f32 r = mRadius;
    const ZeVector3 dir = normalize(sweep.mEnd.p0 - sweep.mStart.p0);
    ZeVector3 foot = sweep.mEnd.p0;
    ZeVector3 hit, normal;
    // The dot test drops surfaces that face along the move, so a unit leaving a wall is not held
    // by it.
    if (check(sweep, sweep.mStart.p0, sweep.mEnd.p0 + dir * r, &hit, &normal) && dot(normal, dir) < 0.0f) {
        // One unit before the surface, so the next test does not start on the wall itself. With
        // radius 30, a move along +x and a facing wall at x 100, q is at 99; the foot ends at 69
        // when there is room along the normal and at 70 when there is not.
        const ZeVector3 q = hit - dir;
        foot = check(sweep, q, q + normal * (2.0f * r), nullptr, nullptr) ? hit - dir * r : q + normal * r;
        if (isPrecise)
            mIsPreciseAdjust = true;
    }
    const f32 far = isPrecise ? 60.0f : 150.0f;
    // Compares the requested move with the distance really gained. With radius 30 the step back is
    // 15 in the precise case and 3 otherwise.
    if (length(sweep.mMove) > far && length(foot - sweep.mStart.p0) <= 0.1f)
        foot -= mMoveVecOld * ((isPrecise ? 0.5f : 0.1f) * r);
    return foot;
}

ZeVector3 cScrAdj::precisePath(Sweep& sweep) {
    const f32 r = mRadius;
    ZeCapsule& end = sweep.mEnd;
    // Shifts both ends alike, so the capsule keeps its length and tilt.
    const auto moveEnd = [&end](const ZeVector3& by) {
        end.p0 += by;
        end.p1 += by;
    };
    ZeVector3 hit, normal;
    // The head against a ceiling edge in the way.
    ZeVector3 dir = normalize(end.p0 - sweep.mStart.p0);
    const ZeVector3 headTo = end.p1 + dir * r;
    if (check(sweep, sweep.mStart.p1, headTo, &hit, &normal) && dot(normal, dir) < 0.0f) {
        // Brings the head's leading point to one unit before the hit. Moving along x with the head
        // at 100 and radius 30, the point is at 130; a hit at 120 gives a shift of -11 and leaves
        // it at 119.
        moveEnd(hit - headTo - dir);
        mIsPreciseAdjust = true;
    }
    // A wall or a step in front of the capsule.
    dir = normalize(end.p0 - sweep.mStart.p0);
    ZeVector3 upper = end.p1 + dir * r, lower = end.p0 + dir * r;
    // A sloping direction would lift or lower both points; the max and min make the segment in
    // front span at least the capsule's own height.
    upper.y = std::max(upper.y, end.p1.y);
    lower.y = std::min(lower.y, end.p0.y);
    if (check(sweep, upper, lower, &hit, &normal)) {
        const ZeVector3 front = hit + normal;
        // Looks towards the point found from the start capsule's axis, at that point's height but
        // kept between foot and head. A hit on this line means that something stands between the
        // unit and the surface in front.
        const ZeVector3 from(sweep.mStart.p0.x, std::clamp(front.y, sweep.mStart.p0.y, sweep.mStart.p1.y),
                             sweep.mStart.p0.z);
        ZeVector3 second, secondNormal;
        if (check(sweep, from, front, &second, &secondNormal)) {
            if (dot(secondNormal, dir) < 0.0f) {
                const ZeVector3 by = second - front - dir;
                // The height part is dropped, so a wall pushes the unit back without lifting or
                // sinking it.
                moveEnd(ZeVector3(by.x, 0.0f, by.z));
                mIsPreciseAdjust = true;
            }
        } else if (check(sweep, lower, upper, &hit, &normal) && normal.y < 0.0f) {
            // The way is open, but the upward test met an underside: the capsule is lowered to
            // pass beneath it.
            moveEnd(hit - upper - kUp * r);
            if (check(sweep, end.p1, end.p0 - kUp * r, &hit, &normal) && normal.y >= 0.0f) {
                // Lowering may have pushed the foot into the floor, so the lower centre is set a
                // radius and one unit above it: at 31 for radius 30 and a floor at 0.
                moveEnd(hit + kUp * (r + 1.0f) - end.p0);
                mIsPreciseAdjust = true;
            }
        }
    }
    return simplePath(sweep, true);
}

u32 cScrAdj::adjustSweepWall(const ZeVector3& old, ZeVector3& position, const ZeQuaternion& quat) {
    Sweep sweep;
    if (!beginSweep(sweep, old, position, quat))
        return 0;
    // The capsule move, then one wall test of the foot's path with the fixed wall type and mask.
    const u32 moved = moveSweep(sweep, 0);
    ZeVector3 foot = sweep.mEnd.p0;
    const ZeVector3 dir = normalize(foot - sweep.mStart.p0);
    ZeVector3 hit;
    ZePlane plane;
    const sCollision* collision = sCollision::spInstance;
    // Calls the collision system directly because check would apply the unit's own type and mask.
    // The result only moves the foot; its flags are not added to the return value or to mHitFlag.
    if (collision && collision->checkSegment(ZeLineSegment(sweep.mStart.p0, foot), &hit, &plane, nullptr,
                                             kWallType, kScrAdjWallMask)) {
        const ZeVector3 normal = normalize(plane.normal());
        if (dot(normal, dir) <= 0.0f) {
            const ZeVector3 q = hit - dir;
            // The room test uses the unit's own type and mask again, and reaches one radius where
            // simplePath asks for two.
            foot = check(sweep, q, q + normal * mRadius, nullptr, nullptr) ? hit - dir * mRadius
                                                                           : q + normal * mRadius;
        }
    }
    finishSweep(sweep, position, foot, moved);
    return moved;
}

u32 cScrAdj::adjustSweep(const ZeVector3& old, ZeVector3& position, const ZeQuaternion& quat) {
    Sweep sweep;
    if (!beginSweep(sweep, old, position, quat))
        return 0;
    const u32 moved = moveSweep(sweep, 0);
    ZeVector3 foot = sweep.mEnd.p0;
    ZeVector3 hit, normal;
    // Any surface crossed counts, whichever way it faces, and the lower centre is put one unit off
    // it, not a radius. Like adjustSweepWall, this leaves mHitPlane as it was.
    if (check(sweep, sweep.mStart.p0, foot, &hit, &normal))
        foot = hit + normal;
    finishSweep(sweep, position, foot, moved);
    return moved;
}

// The object push-out.

void cScrAdj::updateObjAdj(cUnit* owner, bool enable) {
    // Comes before the early returns, so a frame without a query cannot reuse the last frame's
    // floor.
    resetObjAdj();
    // The first call only arms the adjuster; queries start with the second.
    if (!mInitCalc) {
        mInitCalc = true;
        return;
    }
    const cCharacterState* character = cCharacterState::of(owner);
    sCollision* collision = sCollision::spInstance;
    mIsQueryActive = false;
    if (mSleep || !mIsObjAdjEnabled || !enable || !character || !collision)
        return;
    const ZeVector3& now = static_cast<const uCoord*>(owner)->getPos();
    // The top is measured from the old height and the bottom from the present one, so a floor the
    // unit sank through this frame is still found. With old height 50, present height 20, radius
    // 30 and height 100, the query runs from 180 down to 10 and includes a box top at 45.
    ZeVector3 top(now.x, character->mOldPos.y + mRadius + mHeight, now.z);
    ZeVector3 bottom(now.x, now.y - 10.0f, now.z);
    if (character->mGroup == 4) {
        const ZeVector3 offset(OfsX, OfsY, OfsZ);
        top += offset;
        bottom += offset;
    }
    // Set before the contact is registered, because the callback uses it to skip the owner's own
    // nodes.
    mpQueryOwner = owner;
    // Point 0 is the top and point 1 the bottom; the callback relies on this order for its ray and
    // its height limits.
    mQueryNode.setPoint(0, top);
    mQueryNode.setPoint(1, bottom);
    mQueryNode.setShape(mQueryNode.mRadius, &top, &bottom);
    mIsQueryActive = true;
    collision->addContact(collision->getThreadWork(), &mQueryNode, kQueryList, this, objAdjCallback, 0);
}

// The downward query met a push-apart node: the top of an oriented box under the query becomes the floor
// the owner stands on when it lies within the query, is no higher a step than the owner's group may climb
// and is flat enough. Of several such floors the highest wins.
void cScrAdj::objAdjCallback(void* object, u32 event, sCollision::Node*, sCollision::Node* other, ZeContact*,
                             u32) {
    if (event != sCollision::EventContact)
        return;
    auto* self = static_cast<cScrAdj*>(object);
    auto* node = zeCast<cObjAdjTree::Node>(static_cast<ZeObject*>(other));
    if (!node)
        return;
    // While the owner stands on a node, each carrier met takes that node as its `mpOnTarget`, whose
    // contacts its `resolve` leaves out; a node of no character ends the test here.
    if (self->mpObjAdjTgtNode) {
        cHitCharacter* carrier = cHitCharacter::of(node->mpUnit);
        if (!carrier)
            return;
        carrier->mObjAdj.mpOnTarget = static_cast<cObjAdjTree::Node*>(self->mpObjAdjTgtNode);
    }
    const ZeGeometry* shape = node->mpGeometry;
    if (!node->mEntry || node->mpUnit == self->mpQueryOwner || !shape || shape->mType != kZeGeomObb)
        return;
    const ZeCapsule& query = self->mQueryCapsule.mCapsule;
    ZeContact contact;
    if (!intersectRayOBB(ZeRay(query.p0, normalize(query.p1 - query.p0)), zeCast<ZeGeomOBB>(shape)->mOBB,
                         nullptr, &contact))
        return;
    const ZeVector3& hit = contact.point;
    // The ray carries no length, so hits outside the query segment are refused here.
    if (hit.y > query.p0.y || hit.y < query.p1.y)
        return;
    if (!(node->mAttr & kAnyStep)) {
        const cCharacterState* owner = cCharacterState::of(self->mpQueryOwner);
        const u8 group = owner ? owner->mGroup : 0;
        // Takes the top of the query back to the owner's old foot height. From 50, a box top at 80
        // is a rise of 30: too high for the usual limit of 25 but within the 100 of group 2. Group
        // 4 has no limit.
        const f32 feet = query.p0.y - self->mHeight - self->mRadius;
        if (group != 4 && hit.y - feet > (group == 2 ? 100.0f : 25.0f))
            return;
    }
    const sCollision* collision = sCollision::spInstance;
    const ZeVector3 normal = normalize(contact.normal);
    // For a unit normal, y is the cosine of the tilt; the face must be flatter than both the slope
    // and the wall limit.
    if (!collision || normal.y <= collision->getSlopeCos() || normal.y <= collision->getWallCos())
        return;
    const f32 height = hit.y - query.p1.y;
    // Heights are taken from the query's bottom, so the order of the contacts does not matter:
    // with the bottom at 10, tops at 45 and 60 give 35 and 50, and 50 wins. Of equal heights the
    // first stays.
    if (self->mObjAdjFlag && height <= self->mObjAdjLenMax)
        return;
    const cHitCharacter* carrier = cHitCharacter::of(node->mpUnit);
    self->setObjAdj(&self->mQueryNode, node, 1, carrier ? carrier->getCharMaterial() : 0xFFFFFFFF, normal,
                    hit, height);
}

void cScrAdj::updateCarrierMove() {
    if (!mIsQueryActive || !mpObjAdjTgtNode)
        return;
    // A carrier that is no character leaves mObjAdjAdd at the zero set by resetObjAdj, so its face
    // counts as still.
    if (const cHitCharacter* carrier = cHitCharacter::of(mpObjAdjTgtNode->mpUnit))
        mObjAdjAdd =
            carrier->getCarryMove(mpObjAdjTgtNode, &mQueryNode, mpQueryOwner, mObjAdjPlane, mObjAdjPos);
}

u32 cScrAdj::applyObjAdj(ZeVector3& position, u32 flags) {
    if (!mObjAdjFlag)
        return 0;
    // The hit results are replaced even when the height test below then leaves the unit in place
    // and 0 is returned.
    mHitPos = mObjAdjPos;
    mHitPlane = mObjAdjPlane;
    mHitFlag = mObjAdjFlag;
    const f32 height = mObjAdjPos.y + mObjAdjAdd.y;
    // A face at 100 on a carrier that rose 5 gives 105. With either bit set, a unit at 120 stays
    // there and one at 100 is lifted to 105; with neither, the unit at 120 is brought down to 105
    // as well.
    if ((flags & 0x3) && height < position.y)
        return 0;
    position.x += mObjAdjAdd.x;
    position.z += mObjAdjAdd.z;
    position.y = height;
    return mObjAdjFlag;
}
