#pragma once
// Shape objects: one geometric value record in a registered object, told apart by the kind number.
#include "ZeObject.h"
#include "ZeShapes.h"

/// Kind numbers (`mType`): the wrapped record's property type code minus 40.
enum ZeGeomKind : u32 {
    kZeGeomNone = 0,
    kZeGeomRay = 3,
    kZeGeomPlane = 4,
    kZeGeomSphere = 5,
    kZeGeomCapsule = 6,
    kZeGeomAabb = 7,
    kZeGeomObb = 8,
    kZeGeomCylinder = 9,
    kZeGeomTriangle = 10,
    kZeGeomCone = 11,
    kZeGeomMinkowskiSum = 14,
    kZeGeomMinkowskiDiff = 15,
};

/// The margin every convex shape starts with.
extern f32 gZeGeomDefaultMargin;

class ZeGeometry;
/// The world box of a collision shape: a sphere's, a capsule's and an axis-aligned box's own bounds, an
/// oriented box's centre ± the length of its half-extent vector; any other shape (or none) the empty box
/// (minimum at the largest float, maximum at its negative), which overlaps nothing.
ZeAabb getGeometryBox(const ZeGeometry* geometry);

class ZeGeometry : public ZeObject {
    ZE_CLASS(ZeGeometry, ZeObject)
public:
    ZeGeometry() = default;

    void registerProperties(ZePropertyList& list) override;

    u32 mType = kZeGeomNone;

protected:
    explicit ZeGeometry(u32 type) : mType(type) {}
};

class ZeGeomConvex : public ZeGeometry {
    ZE_CLASS(ZeGeomConvex, ZeGeometry)
public:
    ZeGeomConvex() = default;

    /// The farthest point along `dir`, widened by the margin.
    virtual void getSupport(ZeVector3& out, const ZeVector3& dir) const;
    /// The farthest point of the bare shape; the zero vector unless a shape has its own.
    virtual void getSupportCore(ZeVector3& out, const ZeVector3& dir) const;
    virtual void setMargin(f32 margin) { mMargin = margin; }
    virtual f32 getMargin() const { return mMargin; }
    /// Scales the shape's value about the origin.
    virtual void scale(f32 factor);
    void registerProperties(ZePropertyList& list) override;

    f32 mMargin = gZeGeomDefaultMargin;

protected:
    explicit ZeGeomConvex(u32 type) : ZeGeometry(type) {}
};

class ZeGeomRay : public ZeGeometry {
    ZE_CLASS(ZeGeomRay, ZeGeometry)
public:
    ZeGeomRay() : ZeGeometry(kZeGeomRay) {}
};

class ZeGeomPlane : public ZeGeomConvex {
    ZE_CLASS(ZeGeomPlane, ZeGeomConvex)
public:
    ZeGeomPlane() : ZeGeomConvex(kZeGeomPlane) {}

    void registerProperties(ZePropertyList& list) override;

    ZePlane mPlane;
};

class ZeGeomSphere : public ZeGeomConvex {
    ZE_CLASS(ZeGeomSphere, ZeGeomConvex)
public:
    ZeGeomSphere() : ZeGeomConvex(kZeGeomSphere) {}

    void registerProperties(ZePropertyList& list) override;

    void getSupportCore(ZeVector3& out, const ZeVector3& dir) const override;
    void scale(f32 factor) override;

    ZeSphere mSphere;
};

class ZeGeomCapsule : public ZeGeomConvex {
    ZE_CLASS(ZeGeomCapsule, ZeGeomConvex)
public:
    ZeGeomCapsule() : ZeGeomConvex(kZeGeomCapsule) {}

    void registerProperties(ZePropertyList& list) override;

    void getSupportCore(ZeVector3& out, const ZeVector3& dir) const override;
    void scale(f32 factor) override;

    ZeCapsule mCapsule;
};

class ZeGeomAABB : public ZeGeomConvex {
    ZE_CLASS(ZeGeomAABB, ZeGeomConvex)
public:
    ZeGeomAABB() : ZeGeomConvex(kZeGeomAabb) {}

    void registerProperties(ZePropertyList& list) override;

    void scale(f32 factor) override;

    ZeAabb mAABB;
};

class ZeGeomOBB : public ZeGeomConvex {
    ZE_CLASS(ZeGeomOBB, ZeGeomConvex)
public:
    ZeGeomOBB() : ZeGeomConvex(kZeGeomObb) {}

    void registerProperties(ZePropertyList& list) override;

    /// Scales the half extents; the matrix is kept.
    void scale(f32 factor) override;

    ZeObb mOBB;
};

class ZeGeomTriangle : public ZeGeomConvex {
    ZE_CLASS(ZeGeomTriangle, ZeGeomConvex)
public:
    ZeGeomTriangle() : ZeGeomConvex(kZeGeomTriangle) {}

    void registerProperties(ZePropertyList& list) override;

    void getSupportCore(ZeVector3& out, const ZeVector3& dir) const override;
    void scale(f32 factor) override;

    ZeTriangle mTriangle;
};

#if ZE_DX10
class ZeGeomCylinder : public ZeGeomConvex {
    ZE_CLASS(ZeGeomCylinder, ZeGeomConvex)
public:
    ZeGeomCylinder() : ZeGeomConvex(kZeGeomCylinder) {}

    void registerProperties(ZePropertyList& list) override;

    void scale(f32 factor) override;

    ZeCylinder mCylinder;
};

class ZeGeomCone : public ZeGeomConvex {
    ZE_CLASS(ZeGeomCone, ZeGeomConvex)
public:
    ZeGeomCone() : ZeGeomConvex(kZeGeomCone) {}

    void registerProperties(ZePropertyList& list) override;

    void scale(f32 factor) override;

    ZeCone mCone;
};

/// Shared body of the two Minkowski shapes (not a registered class of its own): two convex members,
/// each placed by its transform. The members are not owned; a missing member counts as one point at
/// its transform's origin, with no margin.
class ZeGeomMinkowskiPair : public ZeGeomConvex {
public:
    /// Sum: support A(d) + B(d); difference: A(d) - B(-d).
    void getSupportCore(ZeVector3& out, const ZeVector3& dir) const override;
    /// The members' margins added; the shape's own `mMargin` is not read.
    f32 getMargin() const override;
    /// Scales both members, resets both rotations to the identity and scales both translations.
    void scale(f32 factor) override;
    void registerProperties(ZePropertyList& list) override;

    ZeGeomConvex* mpConvexA = nullptr;
    ZeGeomConvex* mpConvexB = nullptr;
    ZeMatrix mTransA = ZeMatrix::identity();
    ZeMatrix mTransB = ZeMatrix::identity();

protected:
    explicit ZeGeomMinkowskiPair(u32 type) : ZeGeomConvex(type) {}
};

class ZeGeomMinkowskiSum : public ZeGeomMinkowskiPair {
    ZE_CLASS(ZeGeomMinkowskiSum, ZeGeomConvex)
public:
    ZeGeomMinkowskiSum() : ZeGeomMinkowskiPair(kZeGeomMinkowskiSum) {}
};

class ZeGeomMinkowskiDiff : public ZeGeomMinkowskiPair {
    ZE_CLASS(ZeGeomMinkowskiDiff, ZeGeomConvex)
public:
    ZeGeomMinkowskiDiff() : ZeGeomMinkowskiPair(kZeGeomMinkowskiDiff) {}
};
#endif
