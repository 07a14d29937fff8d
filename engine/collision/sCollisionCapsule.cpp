#include "ColQuery.h"
#include "ZeDistance.h"

#include <utility>

// A capsule move collects the triangles the new capsule sinks into, then answers them one by one, each
// in its own part's space, on a work record on the caller's stack.

namespace {

using HitInfo = sCollision::HitInfo;

constexpr f32 kSlack = 0.001f;          // added to every correction and to the depth test
constexpr f32 kInside = 0.01f;          // tolerance of the face test
constexpr f32 kContactMinSq = 0.0001f;  // edge and corner contacts closer than this are left alone

struct Contact {
    HitInfo mInfo;
    f32 mDepth = 0;  // distance to the axis minus the radius plus the slack; negative
};

struct CapsuleWork {
    CapsuleWork(const sCollision& system, const ZeCapsule& old, const ZeCapsule& capsule,
                const sCollision::MoveParam& param, bool approach)
        : mSystem(system), mNew(capsule), mOld(old), mParam(param), mIsApproach(approach) {}

    const sCollision& mSystem;
    ZeCapsule mNew;      // world space, being corrected
    ZeCapsule mOld;      // world space, last frame
    ZeCapsule mPartNew;  // the current part's space
    ZeCapsule mPartOld;
    const sCollision::MoveParam& mParam;
    Contact mContact[sCollision::kContactMax];
    u32 mContactNum = 0;
    bool mIsApproach = true;
};

/// Both capsules in the part's space: the new one through its current transform, the old one through
/// last frame's, so a capsule carried by a moving part sees no motion relative to it.
void toPartSpace(CapsuleWork& work, const HitInfo& info) {
    const ZeMatrix toCurrent = inverse(info.mMatrix);
    const ZeMatrix toPrevious = inverse(info.mPrevMatrix);
    work.mPartNew = ZeCapsule(transformPoint(work.mNew.p0, toCurrent),
                              transformPoint(work.mNew.p1, toCurrent), work.mNew.r);
    work.mPartOld = ZeCapsule(transformPoint(work.mOld.p0, toPrevious),
                              transformPoint(work.mOld.p1, toPrevious), work.mOld.r);
}

void capsulePartCallback(ZeAabb& box, const HitInfo& info, void* user) {
    CapsuleWork& work = *static_cast<CapsuleWork*>(user);
    toPartSpace(work, info);
    const ZeCapsule& now = work.mPartNew;
    const ZeCapsule& old = work.mPartOld;
    const ZeVector3 lo = minimum(minimum(now.p0, now.p1), minimum(old.p0, old.p1));
    const ZeVector3 hi = maximum(maximum(now.p0, now.p1), maximum(old.p0, old.p1));
    box = colWiden(ZeAabb(lo, hi), work.mNew.r + 0.1f);
}

u32 capsuleContactCallback(const HitInfo& info, void* user) {
    CapsuleWork& work = *static_cast<CapsuleWork*>(user);
    ZeContact contact;
    intersectSegmentTriangle(ColTriangle(info).shape(), ZeLineSegment(work.mPartNew.p0, work.mPartNew.p1),
                             &contact, nullptr);
    const f32 depth = contact.dist - work.mPartNew.r + kSlack;
    if (!(depth < 0.0f) || work.mContactNum >= sCollision::kContactMax)
        return 0;
    work.mContact[work.mContactNum++] = {info, depth};
    return 1;
}

/// The response bit of a contact with a surface whose normal has `ny`: 1 snap, 2 or 4 push.
u32 respond(u32 mode, f32 ny, const sCollision& system) {
    const bool isFloor = ny > system.getSlopeCos();
    const bool isSlope = !isFloor && ny > system.getWallCos();
    switch (mode) {
    case 0:
        return isFloor   ? sCollision::MoveSnap
               : isSlope ? sCollision::MovePushSlope
                         : sCollision::MovePushWall;
    case 1:
        return isFloor || isSlope ? sCollision::MoveSnap : sCollision::MovePushWall;
    case 2:
        return isFloor || isSlope ? sCollision::MovePushSlope : sCollision::MovePushWall;
    default:
        return sCollision::MovePushSlope;
    }
}

void moveEnds(ZeCapsule& capsule, const ZeVector3& by) {
    capsule.p0 += by;
    capsule.p1 += by;
}

void liftEnds(ZeCapsule& capsule, f32 by) {
    capsule.p0.y += by;
    capsule.p1.y += by;
}

/// Answers a contact whose nearest feature is at `feature`, the axis point nearest to it being `q`:
/// snap lifts the capsule until its surface clears the feature, push moves it out along q − feature.
/// `guard` is the smallest square the two square roots are taken of.
u32 answerPoint(ZeCapsule& capsule, const ZeVector3& q, const ZeVector3& feature, u32 response, f32 guard) {
    const ZeVector3 d = q - feature;
    const f32 r = capsule.r;
    if (response == sCollision::MoveSnap) {
        const f32 flatSq = d.x * d.x + d.z * d.z;
        const f32 h = flatSq > guard ? zeSqrt(flatSq) : flatSq;
        const f32 rest = r * r - h * h;
        const f32 s = rest > guard ? zeSqrt(rest) : rest;
        liftEnds(capsule, feature.y - (q.y - s) + kSlack);
    } else {
        const f32 distance = length(d);
        moveEnds(capsule, d * (1.0f / distance) * (r - distance + kSlack));
    }
    return response;
}

/// Answers one contact in its part's space; the corrected ends are in `work.mPartNew`.
u32 resolveCapsuleContact(const Contact& contact, CapsuleWork& work, u32 pass) {
    const HitInfo& info = contact.mInfo;
    toPartSpace(work, info);
    ZeCapsule& capsule = work.mPartNew;
    const ZeCapsule& old = work.mPartOld;
    const f32 r = capsule.r;
    const ColTriangle triangle(info);
    ZePlane plane;
    plane.setFromPoints(triangle.corner[0], triangle.corner[1], triangle.corner[2]);
    const ZeVector3 n = plane.normal();
    const f32 d = plane.dist;
    if (!work.mIsApproach && dot(n, capsule.p0 - old.p0) > 0.0f)
        return 0;
    const bool isFirstDeep = dot(n, capsule.p0) <= dot(n, capsule.p1);
    const ZeVector3& oldDeep = isFirstDeep ? old.p0 : old.p1;
    // An end that was behind the plane last frame came through it, or lies below it: left alone.
    if (dot(n, oldDeep) + d < 0.0f)
        return 0;
    const ZeVector3 deep = isFirstDeep ? capsule.p0 : capsule.p1;
    const f32 v = dot(n, deep) + d - r;
    if (v >= 0.0f)
        return 0;
    const u32 response = respond(work.mParam.mMode, n.y, work.mSystem);
    const ZeVector3 onPlane = deep - n * v;
    if (triangle.isInside(onPlane, kInside)) {
        if (response == sCollision::MoveSnap) {
            const f32 y = -(n.x * onPlane.x + n.z * onPlane.z + d - r) / n.y;
            liftEnds(capsule, y - deep.y + kSlack);
        } else {
            moveEnds(capsule, n * (kSlack - v));
        }
        return response;
    }
    u32 result = 0;
    for (u32 e = 0; e < 3; ++e) {
        const ZeLineSegment edge(triangle.corner[e], triangle.corner[(e + 1) % 3]);
        const ZeLineSegment axis =
            isFirstDeep ? ZeLineSegment(capsule.p0, capsule.p1) : ZeLineSegment(capsule.p1, capsule.p0);
        f32 alongAxis = 0.0f;
        distanceSqSegmentSegment(edge, axis, &alongAxis, nullptr);
        const ZeVector3 q = axis.p0 + (axis.p1 - axis.p0) * alongAxis;
        f32 alongEdge = 0.0f;
        distanceSqPointSegment(edge, q, &alongEdge);
        const ZeVector3 onEdge = edge.p0 + (edge.p1 - edge.p0) * alongEdge;
        const f32 distSq = lengthSq(q - onEdge);
        if (distSq < kContactMinSq || distSq > r * r)
            continue;
        result |= answerPoint(capsule, q, onEdge, response, 0.00001f);
    }
    if (result || pass == 0)
        return result;
    for (const ZeVector3& corner : triangle.corner) {
        f32 along = 0.0f;
        distanceSqPointSegment(ZeLineSegment(capsule.p0, capsule.p1), corner, &along);
        const ZeVector3 q = capsule.p0 + (capsule.p1 - capsule.p0) * along;
        const f32 distSq = lengthSq(q - corner);
        if (distSq > r * r || distSq < kContactMinSq)
            continue;
        result |= answerPoint(capsule, q, corner, response, 0.000001f);
    }
    return result;
}

}  // namespace

u32 sCollision::moveCapsule(const ZeCapsule& old, ZeCapsule& capsule, u32, const MoveParam& param,
                            u32 attrMask, bool approach, const TriangleCache* cache) const {
    if (getListNum() == 0)
        return 0;
    CapsuleWork work(*this, old, capsule, param, approach);
    // Both boxes with the radius the part callback widens by, so that its box stays inside this one.
    const ZeAabb oldBox = colWiden(colBounds(old.p0, old.p1), capsule.r);
    const ZeAabb newBox = colWiden(colBounds(capsule.p0, capsule.p1), capsule.r);
    const Query query = colQuery(capsuleContactCallback, &work, attrMask, capsulePartCallback);
    const ZeAabb box(minimum(oldBox.min, newBox.min), maximum(oldBox.max, newBox.max));
    u32 found = 0;
    if (!cache || !queryCache(*cache, box, query, param.mListMask, found)) {
        work.mContactNum = 0;
        queryLists(box, query, param.mListMask);
    }
    if (work.mContactNum == 0)
        return 0;
    // The least penetrated contact first.
    for (u32 i = 0; i < work.mContactNum; ++i) {
        for (u32 j = i; j < work.mContactNum; ++j) {
            if (work.mContact[j].mDepth > work.mContact[i].mDepth)
                std::swap(work.mContact[i], work.mContact[j]);
        }
    }
    u32 result = 0;
    for (u32 pass = 0; pass < 2; ++pass) {
        for (u32 i = 0; i < work.mContactNum; ++i) {
            const u32 answer = resolveCapsuleContact(work.mContact[i], work, pass);
            if (!answer)
                continue;
            const ZeMatrix& toWorld = work.mContact[i].mInfo.mMatrix;
            work.mNew.p0 = transformPoint(work.mPartNew.p0, toWorld);
            work.mNew.p1 = transformPoint(work.mPartNew.p1, toWorld);
            result |= answer;
        }
    }
    capsule.p0 = work.mNew.p0;
    capsule.p1 = work.mNew.p1;
    return result;
}
