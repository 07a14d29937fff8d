/*
 * Answers segment, sphere and swept-sphere queries against the collision meshes held in the
 * system's slots. A public query fills a work record on its stack, wraps it with callbacks in a
 * Query, and passes a bounding box to queryLists. That walks the tree over a mesh's parts, then
 * the tree over a part's triangles, and the triangle callback does the exact test and keeps the
 * best hit in the work record. gatherTriangles runs the same walk once for a larger box and stores
 * the triangles, so that queryCache can replay smaller queries from them. When queryCache returns
 * false, its partial result has to be dropped and the full walk run instead.
 */
#include "ColQuery.h"
#include "ColSweep.h"
#include "ZeCollide.h"
#include "sCollision.h"

#include <algorithm>
#include <atomic>
#include <cstring>

// Every query keeps its state in a work record on the caller's stack and takes no lock.

namespace {

using HitInfo = sCollision::HitInfo;
using Query = sCollision::Query;
using MeshNode = rCollision::Node;

std::atomic<u32> sQueryNum{0};  // the walks of the lists, by every collision system

// The dot product is not divided by the segment's length, so a segment of zero length falls below
// this too and never reaches the division in crossPlane.
constexpr f32 kParallel = 0.0001f;  // |segment · normal| below this misses the plane

/// One slot's walk: the mesh, the query, and the hit information that grows as the walk goes down.
struct Walk {
    const rCollision& mMesh;
    const sCollision::List& mList;
    const sCollision::Sbc* mpSbc;
    const Query& mQuery;
    // One record is reused for all parts and triangles of the slot. A callback that wants to keep
    // a hit has to copy it, as sphereSweepCallback does.
    HitInfo mInfo;
    bool mIsFixed = false;  // every part's transforms are the identity
};

// The comparison is bitwise: a matrix holding -0.0 where the identity has 0.0 counts as
// transformed. That costs the shortcuts for fixed parts but loses no hit.
bool isIdentity(const ZeMatrix& matrix) {
    const ZeMatrix identity = ZeMatrix::identity();
    return std::memcmp(&matrix, &identity, sizeof(ZeMatrix)) == 0;
}

// A part without transforms is fixed because setPartInfo gives it identity matrices. The previous
// matrix has to be the identity as well, so a part that has just come to rest there still counts
// as moving.
bool isFixed(const sCollision::Sbc::Parts* transforms) {
    return !transforms || (isIdentity(transforms->mMatrix) && isIdentity(transforms->mPrevMatrix));
}

/// Whether every part's transforms in the record, where it has them, are the identity.
bool isEveryPartFixed(const sCollision::Sbc* sbc) {
    for (u32 part = 0; sbc && part < sbc->getPartsNum(); ++part) {
        if (!isFixed(sbc->getParts(part)))
            return false;
    }
    return true;
}

/// Calls `visit(record, child, value, isLeaf, box)` for each child of tree node `node` that is a leaf or
/// a node, in order, while it returns true.
template <class Visit>
void forEachChild(const rCollision& mesh, u32 node, const ZeAabb& parentBox, Visit&& visit) {
    const MeshNode& record = mesh.getNodes()[node];
    for (u32 child = 0; child < 2; ++child) {
        const u32 value = record.mChild[child];
        // Zero means "no child" for a branch only, since node 0 is the root and nobody's child. A
        // leaf of value 0 is a real entry, the first part or the first polygon, and must be
        // visited.
        const bool isLeaf = rCollision::isLeaf(record, child);
        if (!isLeaf && value == 0)
            continue;
        // A child's box is derived from its parent's, so a walk has to start at the root and hand
        // each box down. Returning false ends this node's children only; to stop a whole walk,
        // visitors must keep returning false on the way up.
        if (!visit(record, child, value, isLeaf, rCollision::getChildBox(parentBox, record, child)))
            return;
    }
}

/// The hit information of mesh part `part` with its transforms (identity where it has none).
void setPartInfo(HitInfo& info, const rCollision& mesh, u32 part, const sCollision::Sbc::Parts* transforms) {
    const rCollision::Part& record = mesh.getParts()[part];
    info.mPartNo = part;
    info.mpPart = &record;
    // Cleared so that the part callback, which runs before any triangle is chosen, does not see a
    // triangle of the previous part.
    info.mpTriangle = nullptr;
    info.mpVertex = mesh.getVertices() + record.mVertex;
    info.mpExtra = mesh.getAuxes() + record.mAux;
    info.mMatrix = transforms ? transforms->mMatrix : ZeMatrix::identity();
    info.mPrevMatrix = transforms ? transforms->mPrevMatrix : ZeMatrix::identity();
}

// Walks one part's triangle tree and ORs together what the triangle callback returns. Child
// numbers are relative to the part, so `nodeBase` is added at each level and passed on unchanged.
u32 traversePart(Walk& walk, const ZeAabb& queryBox, const ZeAabb& parentBox, u32 nodeBase, u32 node) {
    u32 result = 0;
    forEachChild(walk.mMesh, nodeBase + node, parentBox,
                 [&](const MeshNode& record, u32 child, u32 value, bool isLeaf, const ZeAabb& box) {
                     // Only the bounds this child received can have moved past the query box.
                     bool isReached = true;
                     for (u32 i = 0; i < 3 && isReached; ++i) {
                         // Bits 0 to 2 of the flags name the child that received the minimum on x,
                         // y and z, bits 3 to 5 the same for the maximum. With flags 000010 in
                         // binary, child 1 is tested on its minimum y alone and child 0 on the
                         // five other bounds. The comparisons are strict, so boxes that merely
                         // touch are out of reach.
                         if ((record.mFlags >> i & 1u) == child)
                             isReached = queryBox.max[i] - box.min[i] > 0.0f;
                         if (isReached && (record.mFlags >> (3 + i) & 1u) == child)
                             isReached = box.max[i] - queryBox.min[i] > 0.0f;
                     }
                     if (!isReached)
                         return true;
                     if (!isLeaf) {
                         result |= traversePart(walk, queryBox, box, nodeBase, value);
                         return true;
                     }
                     // A leaf's value counts from the part's first polygon, not from the start of
                     // the mesh's array.
                     const rCollision::Polygon& triangle =
                         walk.mMesh.getPolygons()[walk.mInfo.mpPart->mPolygon + value];
                     if (!rCollision::testType(triangle.mAttr, walk.mQuery.mAttrMask))
                         return true;
                     walk.mInfo.mpTriangle = &triangle;
                     if (walk.mQuery.mpTriangleCallback)
                         result |= walk.mQuery.mpTriangleCallback(walk.mInfo, walk.mQuery.mpUser);
                     return true;
                 });
    return result;
}

u32 visitPart(Walk& walk, const ZeAabb& queryBox, const ZeAabb& partBox, u32 part) {
    if (!walk.mList.isPartEnabled(part))
        return 0;
    const sCollision::Sbc::Parts* transforms = walk.mpSbc ? walk.mpSbc->getParts(part) : nullptr;
    // An untransformed part's callback box lies inside the box it is given: a part out of that box's
    // reach has nothing to test, and its callback is spared.
    if (!colOverlaps(queryBox, partBox) && isFixed(transforms))
        return 0;
    HitInfo& info = walk.mInfo;
    setPartInfo(info, walk.mMesh, part, transforms);
    // A copy, because the part callback may replace it, usually with a box in the part's own
    // space. The next part has to start from the unchanged query box again.
    ZeAabb box = queryBox;
    if (walk.mQuery.mpPartCallback)
        walk.mQuery.mpPartCallback(box, info, walk.mQuery.mpUser);
    // This test holds for transformed parts too: once the callback has run, the box is meant to be
    // in the same space as `partBox`. The earlier test could decide for fixed parts only.
    if (!colOverlaps(box, partBox))
        return 0;
    return traversePart(walk, box, partBox, info.mpPart->mNode, 0);
}

// Walks the tree over the mesh's parts, whose leaves are part numbers. A single transformed part
// switches off pruning for the whole slot, since its place in the world may lie outside its
// branch's box; visitPart then decides for each part.
u32 traverseParts(Walk& walk, const ZeAabb& queryBox, const ZeAabb& parentBox, u32 node) {
    u32 result = 0;
    forEachChild(walk.mMesh, node, parentBox,
                 [&](const MeshNode&, u32, u32 value, bool isLeaf, const ZeAabb& box) {
                     // Without transforms every part lies inside its branch's box in the query's space.
                     if (walk.mIsFixed && !colOverlaps(queryBox, box))
                         return true;
                     result |= isLeaf ? visitPart(walk, queryBox, box, value)
                                      : traverseParts(walk, queryBox, box, value);
                     return true;
                 });
    return result;
}

// State of one segment query. The part-space ends begin as the world ends and are rewritten by
// segmentPartCallback for each part, so a query without that callback tests the world ends as they
// are.
struct SegmentWork {
    SegmentWork(const sCollision& system, const ZeLineSegment& segment)
        : mSystem(system), mStart(segment.p0), mEnd(segment.p1), mP0(segment.p0), mP1(segment.p1) {}

    const sCollision& mSystem;
    ZeVector3 mStart;  // world space
    ZeVector3 mEnd;
    ZeVector3 mP0;  // the part's own space
    ZeVector3 mP1;
    // The nearest hit as a fraction of the segment, not a distance. An affine transform leaves
    // this fraction unchanged, so hits found in the spaces of different parts can be compared
    // directly.
    f32 mBest = kZeFloatMax;
    ZeVector3 mPoint;
    ZePlane mPlane;
    // Optional; its triangle callback is told of each new nearest hit and its return value is
    // ignored.
    const Query* mpNotify = nullptr;
    const sCollision::CheckParam* mpParam = nullptr;
    sCollision::SegmentHit* mpOut = nullptr;
};

/// The segment's parameter where it crosses the triangle's plane, in [0, 1]; false when it runs along
/// the plane or crosses outside the segment.
bool crossPlane(const ColTriangle& triangle, const SegmentWork& work, f32& k, f32& t) {
    k = dot(work.mP1 - work.mP0, triangle.n);
    if (zeAbs(k) < kParallel)
        return false;
    // For a segment from y = 2 down to y = -2 and the plane y = 0 with its normal up, k is -4 and
    // t is -(2 + 0) / -4 = 0.5. A negative k means that the segment runs against the normal.
    t = -(dot(work.mP0, triangle.n) + triangle.d) / k;
    return t >= 0.0f && t <= 1.0f;
}

/// Whether the segment crosses the triangle inside it, no farther than the nearest hit so far; the
/// crossing's parameter goes to `t` and its point to `point`.
bool crossInside(const ColTriangle& triangle, const SegmentWork& work, f32& t, ZeVector3& point) {
    f32 k = 0.0f;
    // An equal parameter passes, so of two triangles hit at the same place the later one in walk
    // order wins. The cheap comparison also spares farther triangles the inside test.
    if (!crossPlane(triangle, work, k, t) || t > work.mBest)
        return false;
    point = work.mP0 + (work.mP1 - work.mP0) * t;
    return triangle.isInside(point, 0.01f);
}

/// Takes the hit at `t` as the nearest: its world point and plane.
void takeNearest(SegmentWork& work, const ColTriangle& triangle, const HitInfo& info, const ZeVector3& point,
                 f32 t) {
    work.mPoint = transformPoint(point, info.mMatrix);
    const ZeVector3 normal = transformVector(triangle.n, info.mMatrix);
    // The plane's distance is taken again from a transformed corner, because a translation moves
    // the plane without turning its normal. A floor at y = 0 whose part is raised by 3 gets the
    // normal (0, 1, 0) and the distance -3.
    work.mPlane.set(normal, -dot(normal, transformPoint(triangle.corner[0], info.mMatrix)));
    work.mBest = t;
}

void segmentPartCallback(ZeAabb& box, const HitInfo& info, void* user) {
    SegmentWork& work = *static_cast<SegmentWork*>(user);
    const ZeMatrix toPart = inverse(info.mMatrix);
    work.mP0 = transformPoint(work.mStart, toPart);
    work.mP1 = transformPoint(work.mEnd, toPart);
    // The incoming box is replaced, not narrowed. For an untransformed part the new box must stay
    // inside the one given, as visitPart and queryCache skip parts on that assumption: this margin
    // has to stay below the 1.0 they add. It also gives thickness to a segment along an axis,
    // which the strict bound tests need.
    box = colWiden(colBounds(work.mP0, work.mP1), 0.1f);
}

u32 segmentCheckCallback(const HitInfo& info, void* user) {
    SegmentWork& work = *static_cast<SegmentWork*>(user);
    const ColTriangle triangle(info);
    f32 t = 0.0f;
    ZeVector3 point;
    if (!crossInside(triangle, work, t, point))
        return 0;
    takeNearest(work, triangle, info, point, t);
    if (work.mpNotify && work.mpNotify->mpTriangleCallback)
        work.mpNotify->mpTriangleCallback(info, work.mpNotify->mpUser);
    // The walk ORs these classes together, so the query's result covers every triangle that was
    // the nearest for a time, while the stored point and plane belong to the last one.
    return work.mSystem.classify(triangle.n.y);
}

u32 segmentHitCallback(const HitInfo& info, void* user) {
    SegmentWork& work = *static_cast<SegmentWork*>(user);
    f32 t = 0.0f;
    ZeVector3 point;
    if (!crossInside(ColTriangle(info), work, t, point))
        return 0;
    // The walk does not end at a first hit; lowering the best value just lets farther triangles be
    // rejected sooner.
    work.mBest = t;
    return 1;
}

u32 segmentInfoCallback(const HitInfo& info, void* user) {
    SegmentWork& work = *static_cast<SegmentWork*>(user);
    const ColTriangle triangle(info);
    f32 k = 0.0f;
    f32 t = 0.0f;
    // Front faces only: the segment runs against the normal.
    if (!crossPlane(triangle, work, k, t) || k > 0.0f)
        return 0;
    const ZeVector3 point = work.mP0 + (work.mP1 - work.mP0) * t;
    for (u32 e = 0; e < 3; ++e) {
        // The tolerance outside an edge grows with the edge: one of length 5 accepts edge values
        // down to -0.5.
        const f32 edgeLength = length(triangle.corner[(e + 1) % 3] - triangle.corner[e]);
        if (triangle.edgeValue(e, point) < -0.1f * edgeLength)
            return 0;
    }
    const sCollision::CheckParam& param = *work.mpParam;
    // The caller's filter runs before the distance is compared, so it is also asked about
    // triangles behind the nearest hit. Being asked does not mean that the triangle becomes the
    // result.
    if (param.mpCallback && !param.mpCallback(param.mpObject, info, param.mValue))
        return 0;
    if (t > work.mBest)
        return 0;
    takeNearest(work, triangle, info, point, t);
    // Rewritten at each nearer hit, so it ends up describing the nearest one and stays untouched
    // when nothing is hit.
    if (sCollision::SegmentHit* out = work.mpOut) {
        // These pointers lead into the system's list and the mesh's own arrays and are valid only
        // as long as those are.
        out->mpList = info.mpList;
        out->mPartNo = info.mPartNo;
        out->mpPart = info.mpPart;
        out->mpTriangle = info.mpTriangle;
        out->mpVertex = info.mpVertex;
        out->mpExtra = info.mpExtra;
        for (u32 i = 0; i < 3; ++i)
            out->mVertex[i] = transformPoint(triangle.corner[i], info.mMatrix);
        out->mPlane.set(triangle.n, triangle.d);
        out->mPoint = work.mPoint;
        out->mT = t;
    }
    return work.mSystem.classify(triangle.n.y);
}

struct SphereWork {
    SphereWork(const sCollision& system, const ZeSphere& sphere)
        : mSystem(system), mCentre(sphere.center()), mRadius(sphere.r) {}

    const sCollision& mSystem;
    ZeVector3 mCentre;
    f32 mRadius = 0;
    // The value kZeFloatMax doubles as "nothing touched", which checkSphere tests after the walk.
    f32 mBest = kZeFloatMax;
    ZeVector3 mPoint;
    ZePlane mPlane;
    const Query* mpNotify = nullptr;
    const sCollision::CheckParam* mpParam = nullptr;
};

// Keeps the touched triangle of the smallest measure: with the centre over the face, the gap between
// the face and the sphere's surface; else the centre's distance to the nearest edge within the radius.
// Returns 1 and tells the query's triangle callback when the triangle becomes the best so far.
u32 sphereCheckCallback(const HitInfo& info, void* user) {
    SphereWork& work = *static_cast<SphereWork*>(user);
    const ColTriangle triangle(info);
    const f32 r = work.mRadius;
    const f32 dist = dot(triangle.n, work.mCentre) + triangle.d;
    // Both sides of the plane count, so a centre behind the face can still touch it.
    if (dist > r || dist < -r)
        return 0;
    const ZeVector3 projected = work.mCentre - triangle.n * dist;
    ZeVector3 point;
    f32 measure = kZeFloatMax;
    // The comparisons are strict: a centre that projects exactly onto an edge is handled by the
    // edge branch.
    if (triangle.edgeValue(0, projected) > 0.0f && triangle.edgeValue(1, projected) > 0.0f &&
        triangle.edgeValue(2, projected) > 0.0f) {
        point = projected;
        // With a radius of 2, a centre 0.5 in front of the face measures 1.5 and one 0.5 behind it
        // 2.5, so the triangle in front is preferred.
        measure = zeAbs(dist - r);
    } else {
        f32 nearestSq = kZeFloatMax;
        for (u32 e = 0; e < 3; ++e) {
            const ZeVector3& k = triangle.corner[e];
            const ZeVector3 edge = triangle.corner[(e + 1) % 3] - k;
            const f32 edgeSq = lengthSq(edge);
            ZeVector3 onEdge = k;
            // An edge of almost no length keeps its corner as the nearest point, which avoids
            // dividing by zero.
            if (edgeSq > kZeEpsilon) {
                f32 s = dot(work.mCentre - k, edge) / edgeSq;
                // Clamping keeps the point on the edge. For an edge from (0, 0, 0) to (4, 0, 0)
                // and a centre at (6, 1, 0), s is 24 / 16 = 1.5 and becomes 1: the nearest point
                // is the far corner, at a squared distance of 5.
                s = s < 0.0f ? 0.0f : s > 1.0f ? 1.0f : s;
                onEdge = k + edge * s;
            }
            const f32 distSq = lengthSq(onEdge - work.mCentre);
            if (distSq <= r * r && distSq < nearestSq) {
                nearestSq = distSq;
                point = onEdge;
            }
        }
        // The sphere can reach the triangle's plane and still miss the triangle, when all three
        // edges are beyond the radius.
        if (nearestSq == kZeFloatMax)
            return 0;
        measure = zeSqrt(nearestSq);
    }
    // On a tie the earlier triangle stays. The negated form also turns away a measure that is not
    // a number.
    if (!(measure < work.mBest))
        return 0;
    work.mPoint = point;
    work.mPlane.set(triangle.n, triangle.d);
    work.mBest = measure;
    if (work.mpNotify && work.mpNotify->mpTriangleCallback)
        work.mpNotify->mpTriangleCallback(info, work.mpNotify->mpUser);
    return 1;
}

u32 sphereOverlapCallback(const HitInfo& info, void* user) {
    const SphereWork& work = *static_cast<const SphereWork*>(user);
    const sCollision::CheckParam& param = *work.mpParam;
    // Only the centre reaches the nearest-point test; the radius acts through the query box alone.
    if (closestPointOnTriangle(ColTriangle(info).shape(), work.mCentre, nullptr) && param.mpCallback)
        param.mpCallback(param.mpObject, info, param.mValue);
    return 1;
}

// State of one sweep. The best value is a fraction of the motion, 0 at the start and 1 at the
// goal.
struct SweepWork {
    ZeVector3 mCentre;
    ZeVector3 mMotion;
    f32 mRadius = 0;
    f32 mBest = kZeFloatMax;
    ZeVector3 mNormal;
    bool mIsHit = false;
    HitInfo mInfo;
};

u32 sphereSweepCallback(const HitInfo& info, void* user) {
    SweepWork& work = *static_cast<SweepWork*>(user);
    f32 time = 0.0f;
    ZeVector3 normal;
    // An equal time does not replace the earlier hit, unlike in the segment callbacks.
    if (!sweepSphereTriangle(ColTriangle(info).shape(), work.mCentre, work.mMotion, work.mRadius, time,
                             normal) ||
        !(time < work.mBest))
        return 0;
    work.mBest = time;
    work.mNormal = normal;
    work.mIsHit = true;
    // Copied by value, because the walk goes on changing its record after this callback returns.
    work.mInfo = info;
    return 1;
}

}  // namespace

// Sets a query that accepts all types and calls nothing; the walks accept null callbacks. The user
// pointer is not touched here, so the caller sets it along with the callbacks.
void sCollision::initQuery(Query& query) {
    query.mTransform = ZeMatrix::identity();
    query.mpTriangleCallback = nullptr;
    query.mpPartCallback = nullptr;
    query.mAttrMask = rCollision::kTypeMask;
}

// Sorts a surface by the y of its normal; the floor test has to come before the slope test. If the
// limits were 0.7 and 0.3, then 0.9 would be a floor, 0.5 a slope, -0.1 a wall and -0.8 a ceiling.
u32 sCollision::classify(f32 ny) const {
    if (ny > mSlopeCos)
        return HitFloor;
    if (ny > mWallCos)
        return HitSlope;
    return zeAbs(ny) < mWallCos ? HitWall : HitCeiling;
}

// Relaxed order is enough, as the number is a statistic and no other data is published through it.
// It counts full walks and gatherings; a query answered by queryCache adds nothing.
u32 colQueryNum() { return sQueryNum.load(std::memory_order_relaxed); }

u32 sCollision::queryLists(const ZeAabb& box, const Query& query, u32 mask) const {
    sQueryNum.fetch_add(1, std::memory_order_relaxed);
    // queryCache has to widen by the same amount, or a cached query would reach other triangles
    // than this walk.
    const ZeAabb queryBox = colWiden(box, 1.0f);
    u32 result = 0;
    for (const List& list : mSbcList) {
        if (!list.isActive() || !(list.mType & mask) || !list.mpSbc || list.mpSbc->getNodeNum() == 0)
            continue;
        // The low 16 bits of the slot's index select the transform record. There may be none, in
        // which case all parts use the identity.
        Walk walk{*list.mpSbc, list, getSbc(u32(list.mSbcIndex) & 0xFFFFu), query, {}};
        walk.mInfo.mpList = &list;
        // Worked out once per slot, since traverseParts consults it at every branch.
        walk.mIsFixed = isEveryPartFixed(walk.mpSbc);
        result |= traverseParts(walk, queryBox, list.mpSbc->getBox(), 0);
    }
    return result;
}

void sCollision::gatherTriangles(const ZeAabb& box, u32 listMask, TriangleCache& cache) const {
    using Triangle = TriangleCache::Triangle;
    // The walk of `queryLists` that keeps, instead of testing, every triangle the box reaches.
    struct Gather {
        const rCollision& mMesh;
        TriangleCache& mCache;
        const ZeAabb& mReach;

        // Descends one part's tree and carries the tightest bounds tested so far in `path`. A
        // query's maximum exceeds all the minimums on the way exactly when it exceeds the largest,
        // so one comparison per axis and side later replaces the test at every level: minimums of
        // -4 and then 1 are kept as 1.
        void part(const ZeAabb& parentBox, u32 nodeBase, u32 node, const Triangle& path) {
            forEachChild(
                mMesh, nodeBase + node, parentBox,
                [&](const MeshNode& record, u32 child, u32 value, bool isLeaf, const ZeAabb& childBox) {
                    // Each child works on its own copy, so that one child's bounds do not leak
                    // into its sibling's.
                    Triangle bounds = path;
                    bool isReached = true;
                    for (u32 i = 0; i < 3 && isReached; ++i) {
                        if ((record.mFlags >> i & 1u) == child) {
                            isReached = mReach.max[i] - childBox.min[i] > 0.0f;
                            // The first tested bound replaces the stored value instead of being
                            // merged with it, as the field means nothing until its bit is set.
                            // Bits 0 to 2 stand for the minimums, bits 3 to 5 for the maximums.
                            const bool isFirst = !(bounds.mTested & 1u << i);
                            bounds.mMin[i] =
                                isFirst ? childBox.min[i] : std::max(bounds.mMin[i], childBox.min[i]);
                            bounds.mTested |= 1u << i;
                        }
                        if (isReached && (record.mFlags >> (3 + i) & 1u) == child) {
                            isReached = childBox.max[i] - mReach.min[i] > 0.0f;
                            const bool isFirst = !(bounds.mTested & 8u << i);
                            bounds.mMax[i] =
                                isFirst ? childBox.max[i] : std::min(bounds.mMax[i], childBox.max[i]);
                            bounds.mTested |= 8u << i;
                        }
                    }
                    if (!isReached)
                        return true;
                    if (!isLeaf) {
                        part(childBox, nodeBase, value, bounds);
                    } else if (mCache.mTriangleNum == TriangleCache::kTriangleMax) {
                        // A full table makes the whole cache invalid, because a cache with some
                        // triangles left out would miss hits silently.
                        mCache.mIsValid = false;
                    } else {
                        // The part being gathered is the last one entered, which is why its record
                        // is added before its tree is walked.
                        const rCollision::Part& owner = *mCache.mPart[mCache.mPartNum - 1].mInfo.mpPart;
                        bounds.mpTriangle = &mMesh.getPolygons()[owner.mPolygon + value];
                        // The triangle's type is not tested here, so one cache serves queries with
                        // any attribute mask; queryCache does that test.
                        mCache.mTriangle[mCache.mTriangleNum++] = bounds;
                    }
                    return mCache.mIsValid;
                });
        }
    };
    sQueryNum.fetch_add(1, std::memory_order_relaxed);
    cache.mPartNum = 0;
    cache.mTriangleNum = 0;
    cache.mListMask = listMask;
    // Has to be true before the walk, as the visitors return this flag to say whether to go on.
    cache.mIsValid = true;
    for (const List& list : mSbcList) {
        if (!list.isActive() || !(list.mType & listMask) || !list.mpSbc || list.mpSbc->getNodeNum() == 0)
            continue;
        const rCollision& mesh = *list.mpSbc;
        const Sbc* sbc = getSbc(u32(list.mSbcIndex) & 0xFFFFu);
        // The tree over the parts: every leaf is a part.
        const auto visitParts = [&](const auto& self, const ZeAabb& parentBox, u32 node) -> void {
            forEachChild(
                mesh, node, parentBox,
                [&](const MeshNode&, u32, u32 value, bool isLeaf, const ZeAabb& partBox) {
                    if (!isLeaf) {
                        // A lambda cannot name itself, so it receives itself as an argument in
                        // order to recurse.
                        self(self, partBox, value);
                        return cache.mIsValid;
                    }
                    if (!list.isPartEnabled(value))
                        return true;
                    if (cache.mPartNum == TriangleCache::kPartMax) {
                        cache.mIsValid = false;
                        return false;
                    }
                    // Enabled parts get a record even when no triangle is reached, since
                    // queryCache needs their reach to tell whether a query is covered. The
                    // transforms and the enabled state are those of this moment and are not read
                    // again, so the cache has to be gathered anew after they change.
                    TriangleCache::Part& part = cache.mPart[cache.mPartNum++];
                    HitInfo& info = part.mInfo;
                    const Sbc::Parts* transforms = sbc ? sbc->getParts(value) : nullptr;
                    info.mpList = &list;
                    setPartInfo(info, mesh, value, transforms);
                    const rCollision::Part& partRecord = *info.mpPart;
                    part.mIsFixed = isFixed(transforms);
                    part.mBox = partBox;
                    part.mReach = box;
                    if (!part.mIsFixed) {
                        const ZeMatrix toPart = inverse(info.mMatrix);
                        // A rotated box is no longer aligned to the axes, so the reach becomes the
                        // bounds of all eight transformed corners. The first is the box's minimum;
                        // the bits of `c` pick the others, 5 (binary 101) giving maximum x,
                        // minimum y and maximum z.
                        ZeVector3 lo = transformPoint(box.min, toPart), hi = lo;
                        for (u32 c = 1; c < 8; ++c) {
                            const ZeVector3 corner(c & 1 ? box.max.x : box.min.x,
                                                   c & 2 ? box.max.y : box.min.y,
                                                   c & 4 ? box.max.z : box.min.z);
                            const ZeVector3 p = transformPoint(corner, toPart);
                            lo = minimum(lo, p);
                            hi = maximum(hi, p);
                        }
                        part.mReach = ZeAabb(lo, hi);
                    }
                    part.mFirst = cache.mTriangleNum;
                    if (colOverlaps(part.mReach, partBox))
                        Gather{mesh, cache, part.mReach}.part(partBox, partRecord.mNode, 0, Triangle{});
                    part.mCount = cache.mTriangleNum - part.mFirst;
                    return cache.mIsValid;
                });
        };
        visitParts(visitParts, mesh.getBox(), 0);
        if (!cache.mIsValid)
            return;
    }
}

// Replays a query from gathered triangles in the order of the full walk. It returns false when the
// cache cannot answer, possibly after some callbacks have already run; true means answered, even
// with no hit.
bool sCollision::queryCache(const TriangleCache& cache, const ZeAabb& box, const Query& query, u32 mask,
                            u32& result) const {
    // Every list type asked for must have been gathered: a query mask of 110 against a cache mask
    // of 011 leaves 100 and is refused.
    if (!mUseTriangleCache || !cache.mIsValid || (mask & ~cache.mListMask) != 0)
        return false;
    const ZeAabb wide = colWiden(box, 1.0f);
    result = 0;
    for (u32 p = 0; p < cache.mPartNum; ++p) {
        const TriangleCache::Part& part = cache.mPart[p];
        if (!(part.mInfo.mpList->mType & mask))
            continue;
        // An untransformed part's callback box lies inside the box it is given: inside the gathered
        // box, a part without gathered triangles or out of reach has nothing to test.
        if (part.mIsFixed && colContains(part.mReach, wide) &&
            (part.mCount == 0 || !colOverlaps(wide, part.mBox)))
            continue;
        // The cache is shared as const, so the triangle pointer is changed in a copy.
        HitInfo info = part.mInfo;
        ZeAabb queryBox = wide;
        if (query.mpPartCallback)
            query.mpPartCallback(queryBox, info, query.mpUser);
        // A box reaching beyond the gathered region could touch triangles that were never stored,
        // so the whole query is given up rather than answered in part.
        if (!colContains(part.mReach, queryBox))
            return false;
        if (!colOverlaps(queryBox, part.mBox))
            continue;
        for (u32 t = part.mFirst; t < part.mFirst + part.mCount; ++t) {
            const TriangleCache::Triangle& triangle = cache.mTriangle[t];
            bool isReached = true;
            for (u32 i = 0; i < 3 && isReached; ++i) {
                // An axis whose bit is not set was never tested on the way down, and its stored
                // bound must not be read.
                if (triangle.mTested & 1u << i)
                    isReached = queryBox.max[i] - triangle.mMin[i] > 0.0f;
                if (isReached && triangle.mTested & 8u << i)
                    isReached = triangle.mMax[i] - queryBox.min[i] > 0.0f;
            }
            if (!isReached || !rCollision::testType(triangle.mpTriangle->mAttr, query.mAttrMask))
                continue;
            info.mpTriangle = triangle.mpTriangle;
            if (query.mpTriangleCallback)
                result |= query.mpTriangleCallback(info, query.mpUser);
        }
    }
    return true;
}

u32 sCollision::checkSegment(const ZeLineSegment& segment, ZeVector3* hitPoint, ZePlane* hitPlane,
                             const Query* notify, u32 listMask, u32 attrMask,
                             const TriangleCache* cache) const {
    if (getListNum() == 0)
        return 0;
    SegmentWork work(*this, segment);
    work.mpNotify = notify;
    const Query query = colQuery(segmentCheckCallback, &work, attrMask, segmentPartCallback);
    const ZeAabb box = colBounds(segment.p0, segment.p1);
    const u32 mask = listMaskOr(listMask);
    u32 result = 0;
    // A notified caller sees every new nearest hit once: the cache is tried only without one.
    if (!cache || notify || !queryCache(*cache, box, query, mask, result)) {
        // An abandoned cache attempt may have lowered the best value already. Without this reset
        // the full walk would reject triangles against it and could report nothing.
        work.mBest = kZeFloatMax;
        result = queryLists(box, query, mask);
    }
    // The output point and plane are left as they were when nothing is hit.
    if (result && hitPoint)
        *hitPoint = work.mPoint;
    if (result && hitPlane)
        *hitPlane = work.mPlane;
    return result;
}

bool sCollision::isSegmentHit(const ZeLineSegment& segment, const Query*, u32 listMask, u32 attrMask) const {
    if (getListNum() == 0)
        return false;
    SegmentWork work(*this, segment);
    const Query query = colQuery(segmentHitCallback, &work, attrMask);
    return queryLists(colBounds(segment.p0, segment.p1), query, listMaskOr(listMask)) != 0;
}

u32 sCollision::checkSphere(const ZeSphere& sphere, ZeVector3* nearestPoint, ZePlane* plane,
                            const Query* notify, u32 listMask, u32 attrMask) const {
    if (getListNum() == 0)
        return 0;
    SphereWork work(*this, sphere);
    work.mpNotify = notify;
    const Query query = colQuery(sphereCheckCallback, &work, attrMask);
    const ZeAabb box = colWiden(ZeAabb(sphere.center(), sphere.center()), sphere.r);
    // The returned flags are not needed: the best measure shows whether anything was touched.
    queryLists(box, query, listMaskOr(listMask));
    if (work.mBest == kZeFloatMax)
        return 0;
    if (nearestPoint)
        *nearestPoint = work.mPoint;
    if (plane)
        *plane = work.mPlane;
    // The class comes from the one plane that was kept, so a single class is returned, not a mix
    // as in checkSegment.
    return classify(work.mPlane.ny);
}

bool sCollision::overlapSphere(const ZeSphere& sphere, const CheckParam& param) const {
    if (getListNum() == 0)
        return false;
    SphereWork work(*this, sphere);
    work.mpParam = &param;
    const Query query = colQuery(sphereOverlapCallback, &work, param.mAttrMask);
    const ZeAabb box = colWiden(ZeAabb(sphere.center(), sphere.center()), sphere.r);
    return queryLists(box, query, listMaskOr(param.mListMask)) != 0;
}

// `position` brings in the goal and takes back the place reached. The sphere's centre is an offset
// from the position, not a point in the world.
u8 sCollision::sweepSphere(ZeVector3& position, const ZeVector3& start, const ZeSphere& sphere,
                           const CheckParam& param) const {
    const ZeVector3 motion = position - start;
    // A motion of 0.01 or less is not swept. This keeps a zero vector away from normalize and
    // leaves room for the step back of 0.01 below.
    if (lengthSq(motion) <= 0.0001f) {
        position = start;
        return 0;
    }
    const ZeVector3 offset = sphere.center();
    SweepWork work;
    work.mCentre = start + offset;
    work.mMotion = motion;
    work.mRadius = sphere.r;
    const Query query = colQuery(sphereSweepCallback, &work, param.mAttrMask);
    const ZeAabb box = colWiden(colBounds(work.mCentre, position + offset), sphere.r + 0.01f);
    queryLists(box, query, param.mListMask);
    if (!work.mIsHit) {
        position = start;
        return 0;
    }
    // Stops slightly before the contact, so that the next sweep does not begin on the surface.
    // Moving from x = 0 to 10 with a hit at 0.5 ends at 4.99.
    position = start + motion * work.mBest - normalize(motion) * 0.01f;
    const f32 ny = normalize(work.mNormal).y;
    // There is no slope class here, unlike in classify: an upward surface that is not a wall
    // counts as a floor however steep it is.
    const u8 result = zeAbs(ny) < mWallCos ? HitWall : ny < 0.0f ? HitCeiling : HitFloor;
    // Called once, after the walk, with the earliest hit; its return value does not change the
    // outcome.
    if (param.mpCallback)
        param.mpCallback(param.mpObject, work.mInfo, param.mValue);
    return result;
}

u32 sCollision::checkSegmentInfo(const CheckParam& param, const ZeLineSegment& segment,
                                 const sCollision& system, SegmentHit* out) {
    if (system.getListNum() == 0)
        return 0;
    SegmentWork work(system, segment);
    work.mpParam = &param;
    work.mpOut = out;
    const Query query = colQuery(segmentInfoCallback, &work, param.mAttrMask, segmentPartCallback);
    // The result combines the classes of all triangles that were nearest for a time, whereas `out`
    // describes the final one alone.
    return system.queryLists(colBounds(segment.p0, segment.p1), query, system.listMaskOr(param.mListMask));
}
