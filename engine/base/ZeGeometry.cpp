/*
 * Answers support queries on convex shapes, scales them, lists their fields as properties and
 * computes bounding boxes. A support query runs in two steps: the shape's core finds the farthest
 * bare point, then the shared base pushes it outwards by the margin. A Minkowski pair joins in by
 * combining its members' core points and summing their margins. Boxes are found separately, by
 * kind number and class, without support queries.
 */
#include "ZeGeometry.h"

#include "ZeProperty.h"

#include <initializer_list>

// Copied into mMargin when a shape is constructed, so a change here reaches only shapes made
// afterwards.
f32 gZeGeomDefaultMargin = 0.04f;

ZE_CLASS_DEFINE(ZeGeometry, ZeObject, Geom)
ZE_CLASS_DEFINE(ZeGeomConvex, ZeGeometry, Geom)
ZE_CLASS_DEFINE(ZeGeomRay, ZeGeometry, Geom)
ZE_CLASS_DEFINE(ZeGeomPlane, ZeGeomConvex, Geom)
ZE_CLASS_DEFINE(ZeGeomSphere, ZeGeomConvex, Geom)
ZE_CLASS_DEFINE(ZeGeomCapsule, ZeGeomConvex, Geom)
ZE_CLASS_DEFINE(ZeGeomAABB, ZeGeomConvex, Geom)
ZE_CLASS_DEFINE(ZeGeomOBB, ZeGeomConvex, Geom)
ZE_CLASS_DEFINE(ZeGeomTriangle, ZeGeomConvex, Geom)
#if ZE_DX10
ZE_CLASS_DEFINE(ZeGeomCylinder, ZeGeomConvex, Geom)
ZE_CLASS_DEFINE(ZeGeomCone, ZeGeomConvex, Geom)
ZE_CLASS_DEFINE(ZeGeomMinkowskiSum, ZeGeomConvex, Geom)
ZE_CLASS_DEFINE(ZeGeomMinkowskiDiff, ZeGeomConvex, Geom)
#endif

void ZeGeometry::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(ZeProperty("mType", ZeProperty::TypeU32, 0, this, &mType));
}

void ZeGeomConvex::registerProperties(ZePropertyList& list) {
    ZeGeometry::registerProperties(list);
    list.add(ZeProperty("mMargin", ZeProperty::TypeF32, 0, this, &mMargin));
}

// Each shape publishes its value record after the base's entries.
#define ZE_GEOM_VALUE_PROPERTY(Class, Name, Type, Field)                                                     \
    void Class::registerProperties(ZePropertyList& list) {                                                   \
        ZeGeomConvex::registerProperties(list);                                                              \
        list.add(ZeProperty(Name, ZeProperty::Type, 0, this, &Field));                                       \
    }

// With the base calls chained, the order is ZeObject's entries, mType, mMargin, then the value.
ZE_GEOM_VALUE_PROPERTY(ZeGeomPlane, "mPlane", TypePlane, mPlane)
ZE_GEOM_VALUE_PROPERTY(ZeGeomSphere, "mSphere", TypeSphere, mSphere)
ZE_GEOM_VALUE_PROPERTY(ZeGeomCapsule, "mCapsule", TypeCapsule, mCapsule)
ZE_GEOM_VALUE_PROPERTY(ZeGeomAABB, "mAABB", TypeAabb, mAABB)
ZE_GEOM_VALUE_PROPERTY(ZeGeomOBB, "mOBB", TypeObb, mOBB)
ZE_GEOM_VALUE_PROPERTY(ZeGeomTriangle, "mTriangle", TypeTriangle, mTriangle)
#if ZE_DX10
ZE_GEOM_VALUE_PROPERTY(ZeGeomCylinder, "mCylinder", TypeCylinder, mCylinder)
ZE_GEOM_VALUE_PROPERTY(ZeGeomCone, "mCone", TypeCone, mCone)
#endif

#undef ZE_GEOM_VALUE_PROPERTY

namespace {

/// A support direction with no component at all looks along (1, 1, 1).
ZeVector3 supportDirection(const ZeVector3& dir) {
    // Only an exact zero is replaced, as it has no unit vector; a tiny direction passes unchanged.
    return dir.x == 0.0f && dir.y == 0.0f && dir.z == 0.0f ? ZeVector3(1, 1, 1) : dir;
}

}  // namespace

// A sphere of radius 1 at the origin with margin 0.04, asked along (2, 0, 0), gives a core point
// of (1, 0, 0) and a result of (1.04, 0, 0).
void ZeGeomConvex::getSupport(ZeVector3& out, const ZeVector3& dir) const {
    getSupportCore(out, dir);
    // Read through the virtual getter, because a Minkowski pair derives its margin from its
    // members.
    const f32 margin = getMargin();
    if (margin == 0.0f)
        return;
    // A direction no longer than about 0.01 (squared length 1e-4) is not normalised; the margin
    // then goes along +x.
    const ZeVector3 n = lengthSq(dir) > 1e-4f ? normalize(dir) : ZeVector3(1, 0, 0);
    out += n * margin;
}

void ZeGeomConvex::getSupportCore(ZeVector3& out, const ZeVector3&) const { out = gZeVectorZero; }

void ZeGeomConvex::scale(f32) {}

void ZeGeomSphere::getSupportCore(ZeVector3& out, const ZeVector3& dir) const {
    out = mSphere.center() + normalize(supportDirection(dir)) * mSphere.r;
}

// The centre moves as well, since scaling is about the origin: centre (2, 0, 0) with radius 1,
// scaled by 3, becomes (6, 0, 0) with radius 3.
void ZeGeomSphere::scale(f32 factor) {
    mSphere.x *= factor;
    mSphere.y *= factor;
    mSphere.z *= factor;
    mSphere.r *= factor;
}

void ZeGeomCapsule::getSupportCore(ZeVector3& out, const ZeVector3& dir) const {
    const ZeVector3 d = supportDirection(dir);
    // The end farther along d carries the cap that holds the support point. On a tie, with d
    // square to the axis, p1 is taken; both ends are then equally far.
    const ZeVector3& end = dot(mCapsule.p0, d) > dot(mCapsule.p1, d) ? mCapsule.p0 : mCapsule.p1;
    out = end + normalize(d) * mCapsule.r;
}

void ZeGeomCapsule::scale(f32 factor) {
    mCapsule.p0 *= factor;
    mCapsule.p1 *= factor;
    mCapsule.r *= factor;
}

// The factor must not be negative, or min and max would change places.
void ZeGeomAABB::scale(f32 factor) {
    mAABB.min *= factor;
    mAABB.max *= factor;
}

void ZeGeomOBB::scale(f32 factor) { mOBB.extent *= factor; }

void ZeGeomTriangle::getSupportCore(ZeVector3& out, const ZeVector3& dir) const {
    const ZeVector3 d = supportDirection(dir);
    const ZeVector3* best = &mTriangle.p0;
    // Only the order of the dot products matters, so d needs no normalising. The strict comparison
    // keeps the earlier corner on a tie.
    for (const ZeVector3* corner : {&mTriangle.p1, &mTriangle.p2}) {
        if (dot(*corner, d) > dot(*best, d))
            best = corner;
    }
    out = *best;
}

void ZeGeomTriangle::scale(f32 factor) {
    mTriangle.p0 *= factor;
    mTriangle.p1 *= factor;
    mTriangle.p2 *= factor;
}

#if ZE_DX10
void ZeGeomCylinder::scale(f32 factor) {
    mCylinder.x0 *= factor;
    mCylinder.y0 *= factor;
    mCylinder.z0 *= factor;
    mCylinder.r *= factor;
    mCylinder.x1 *= factor;
    mCylinder.y1 *= factor;
    mCylinder.z1 *= factor;
}

// Both end radii scale with the end points, so the cone keeps its proportions.
void ZeGeomCone::scale(f32 factor) {
    mCone.x0 *= factor;
    mCone.y0 *= factor;
    mCone.z0 *= factor;
    mCone.r0 *= factor;
    mCone.x1 *= factor;
    mCone.y1 *= factor;
    mCone.z1 *= factor;
    mCone.r1 *= factor;
}

namespace {

/// A member's bare support point for a world direction: the direction goes into the member's frame
/// through the transposed 3x3, the point comes back as p * R + T.
ZeVector3 memberSupport(const ZeGeomConvex* member, const ZeMatrix& trans, const ZeVector3& dir) {
    if (!member)
        return trans.translation();
    // For a point p of the member, dot(p * R, dir) equals dot(p, local), so the point farthest
    // along local is also the farthest along dir once transformed.
    const ZeVector3 local(dot(dir, trans.row(0)), dot(dir, trans.row(1)), dot(dir, trans.row(2)));
    ZeVector3 point;
    // The core is asked, not getSupport: the pair's getMargin already sums the members' margins,
    // and they would otherwise count twice.
    member->getSupportCore(point, local);
    return transformPoint(point, trans);
}

void resetTransform(ZeMatrix& trans, f32 factor) {
    // The translation is read before the identity overwrites it.
    const ZeVector3 t = trans.translation() * factor;
    trans = ZeMatrix::identity();
    trans.setRow(3, t, 1.0f);
}

}  // namespace

void ZeGeomMinkowskiPair::getSupportCore(ZeVector3& out, const ZeVector3& dir) const {
    const ZeVector3 a = memberSupport(mpConvexA, mTransA, dir);
    // For spheres of radius 1 with A at the origin and B moved to (3, 0, 0), the difference along
    // (1, 0, 0) is (1, 0, 0) - (2, 0, 0) = (-1, 0, 0). The negative reach along the direction
    // shows a gap of 1.
    out = mType == kZeGeomMinkowskiDiff ? a - memberSupport(mpConvexB, mTransB, -dir)
                                        : a + memberSupport(mpConvexB, mTransB, dir);
}

f32 ZeGeomMinkowskiPair::getMargin() const {
    return (mpConvexA ? mpConvexA->getMargin() : 0.0f) + (mpConvexB ? mpConvexB->getMargin() : 0.0f);
}

void ZeGeomMinkowskiPair::registerProperties(ZePropertyList& list) {
    ZeGeomConvex::registerProperties(list);
    list.add(ZeProperty("mpConvexA", ZeProperty::TypeClassRef, 0, this, &mpConvexA));
    list.add(ZeProperty("mpConvexB", ZeProperty::TypeClassRef, 0, this, &mpConvexB));
    list.add(ZeProperty("mTransA", ZeProperty::TypeMatrix44, 0, this, &mTransA));
    list.add(ZeProperty("mTransB", ZeProperty::TypeMatrix44, 0, this, &mTransB));
}

void ZeGeomMinkowskiPair::scale(f32 factor) {
    // This changes the member objects themselves, so anything else that refers to them sees the
    // new size.
    for (ZeGeomConvex* member : {mpConvexA, mpConvexB}) {
        if (member)
            member->scale(factor);
    }
    resetTransform(mTransA, factor);
    resetTransform(mTransB, factor);
}
#endif

ZeAabb getGeometryBox(const ZeGeometry* geometry) {
    // The kind is a writable property, so the class is checked as well before the value is read.
    const u32 kind = geometry ? geometry->mType : kZeGeomNone;
    if (const ZeGeomSphere* sphere = kind == kZeGeomSphere ? zeCast<ZeGeomSphere>(geometry) : nullptr) {
        // The box bounds the bare shape; the margin is not added, here or for the other kinds.
        const ZeSphere& s = sphere->mSphere;
        const ZeVector3 r(s.r, s.r, s.r);
        return ZeAabb(s.center() - r, s.center() + r);
    }
    if (const ZeGeomCapsule* capsule = kind == kZeGeomCapsule ? zeCast<ZeGeomCapsule>(geometry) : nullptr) {
        const ZeCapsule& c = capsule->mCapsule;
        const ZeVector3 r(c.r, c.r, c.r);
        // Ends (0, 0, 0) and (0, 4, 0) with radius 1 give (-1, -1, -1) to (1, 5, 1).
        return ZeAabb(minimum(c.p0, c.p1) - r, maximum(c.p0, c.p1) + r);
    }
    if (const ZeGeomAABB* aabb = kind == kZeGeomAabb ? zeCast<ZeGeomAABB>(geometry) : nullptr)
        return aabb->mAABB;
    if (const ZeGeomOBB* obb = kind == kZeGeomObb ? zeCast<ZeGeomOBB>(geometry) : nullptr) {
        // A cube that holds the box in any orientation.
        const f32 half = length(obb->mOBB.extent);
        // Half extents (1, 2, 2) give 3, the distance from the centre to a corner, so no rotation
        // can carry a corner outside.
        const ZeVector3 h(half, half, half);
        return ZeAabb(obb->mOBB.matrix.translation() - h, obb->mOBB.matrix.translation() + h);
    }
    // A shape whose kind number no longer matches its class ends up here too, like a null pointer.
    const ZeVector3 far(kZeFloatMax, kZeFloatMax, kZeFloatMax);
    return ZeAabb(far, -far);
}
