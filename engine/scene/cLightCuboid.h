#pragma once
// The oriented box shared by the cuboid shadow light and the cuboid cube-map light: six face distances
// around a centre and a rotation, and a weight that fades towards the faces.
#include "ZeProperty.h"
#include "ZeShapes.h"

class cLightCuboid {
public:
    cLightCuboid() = default;

    /// Half-extents along local X, Y and Z.
    ZeVector3 getHalfExtent() const;
    /// The middle of the box.
    ZeVector3 getAdjustedCenter() const;
    /// Moves `mCenter` to the middle and makes opposite faces equal; the box keeps its place and size.
    void adjustCenter();
    /// Euler angles (order Z, X, Y) of `mQuat`.
    ZeVector3 getAngle() const;
    /// `mQuat` from the angles by the trace method, w kept non-negative.
    void setAngle(const ZeVector3& angles);
    /// Maps [-1, 1]³ onto the box: rotation rows scaled by the half-extents, row 3 the middle.
    ZeMatrix getBoxMatrix() const;
    /// 1 / (1 - `mDecayStart`) per axis.
    void updateDecayScale();
    /// Product over the axes of the fall-off of the local point `inverse` gives; 1 inside the inner region,
    /// 0 at and beyond a face.
    f32 getDecayWeight(const ZeMatrix& inverse, const ZeVector3& position) const;
    /// The box's bounding sphere under `box` (its row 3 the centre, the corner (1, 1, 1) on the sphere).
    static ZeSphere boundingSphere(const ZeMatrix& box);

    /// diag(500, 500, 500, 1): the box matrix of the default faces.
    static ZeMatrix defaultBoxMatrix();

    /// The groups "Coord" and "Attenuation" of `owner`, a class deriving from this one.
    template <class T>
    static void addProperties(ZePropertyList& list, T* owner);

    f32 mTopFace = 500.0f;     // +Y
    f32 mBottomFace = 500.0f;  // -Y
    f32 mFrontFace = 500.0f;   // -Z
    f32 mBackFace = 500.0f;    // +Z
    f32 mLeftFace = 500.0f;    // -X
    f32 mRightFace = 500.0f;   // +X
    ZeVector3 mCenter;
    ZeQuaternion mQuat = ZeQuaternion::identity();
    ZeVector3 mDecayStart{0.8f, 0.8f, 0.8f};
    ZeVector3 mDecayScale{5.0f, 5.0f, 5.0f};

private:
    template <class T>
    static const void* angleGetter(ZeObject* owner, u32, void* scratch) {
        const ZeVector3 angles = static_cast<const T*>(owner)->getAngle();
        std::memcpy(scratch, &angles, sizeof(angles));
        return scratch;
    }
    template <class T>
    static void angleSetter(ZeObject* owner, const void* value, u32) {
        ZeVector3 angles;
        std::memcpy(&angles, value, sizeof(angles));
        static_cast<T*>(owner)->setAngle(angles);
    }
    template <class T>
    static void adjustEvent(ZeObject* owner, u32) {
        static_cast<T*>(owner)->adjustCenter();
    }
};

template <class T>
void cLightCuboid::addProperties(ZePropertyList& list, T* owner) {
    using P = ZeProperty;
    list.addGroup(owner, "Coord");
    list.add(P("mCenter", P::TypeVector3, 0, owner, &owner->mCenter));
    list.add(P("mAngle", P::TypeVector3, P::FlagNoWrite, owner, &angleGetter<T>, &angleSetter<T>));
    list.add(P("mQuat", P::TypeQuaternion, 0, owner, &owner->mQuat));
    list.add(P("mTopFace", P::TypeF32, 0, owner, &owner->mTopFace));
    list.add(P("mBottomFace", P::TypeF32, 0, owner, &owner->mBottomFace));
    list.add(P("mFrontFace", P::TypeF32, 0, owner, &owner->mFrontFace));
    list.add(P("mBackFace", P::TypeF32, 0, owner, &owner->mBackFace));
    list.add(P("mLeftFace", P::TypeF32, 0, owner, &owner->mLeftFace));
    list.add(P("mRightFace", P::TypeF32, 0, owner, &owner->mRightFace));
    list.add(P("Adjust center", P::TypeEvent, P::FlagNoWrite | P::FlagCommand, owner, &adjustEvent<T>));
    list.addGroup(owner, "Attenuation");
    list.add(P("mDecayStart", P::TypeVector3, 0, owner, &owner->mDecayStart));
}
