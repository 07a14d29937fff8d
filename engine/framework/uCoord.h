#pragma once
// Positioned unit: position, rotation and scale under an optional parent unit or parent joint.
#include "ZeMatrix.h"
#include "cUnit.h"

struct ZeTriangle;

class uCoord : public cUnit {
    ZE_CLASS(uCoord, cUnit)
public:
    /// Told of every positioned unit as it is destroyed, so that a system holding unit pointers outside
    /// the unit manager (the sound system's attached voices) can forget it.
    using DestroyHook = void (*)(const uCoord* unit);

    uCoord() = default;
    ~uCoord() override;

    /// One hook for the whole program; null clears it.
    static void setDestroyHook(DestroyHook hook) { spDestroyHook = hook; }

    void registerProperties(ZePropertyList& list) override;

    /// Local matrix = rotation of mQuat with mPos as translation; no scale.
    virtual void updateLocalMatrix();
    /// World matrix = scale x local x parent (the parent's own matrix, or that of joint mParentNo).
    /// A parent that is no longer created or alive, or has no world matrix, is dropped first.
    virtual void updateWorldMatrix();
    /// World matrix of joint `jointNo`; a plain positioned unit has no joints and returns its own.
    virtual const ZeMatrix* getWorldMatrix(s32 jointNo) const;

    /// Euler angles (radians) of mQuat in order mOrder; zero for an order outside 0-5.
    ZeVector3 getAngle() const;
    /// mQuat from Euler angles (radians) in order mOrder; identity for an order outside 0-5.
    void setAngle(const ZeVector3& angles);
    /// Replaces only the second Euler angle.
    void setAngleY(f32 angle);
    /// Translation row of the world matrix.
    ZeVector3 getWorldPos() const { return mWorldMatrix.translation(); }
    /// The unit's own world matrix, whatever its joints.
    const ZeMatrix& getOwnWorldMatrix() const { return mWorldMatrix; }

    cUnit* getParent() const { return mpParent; }
    /// `jointNo` < 0 hangs the unit on the parent's own world matrix.
    void setParent(cUnit* parent, s32 jointNo = -1) {
        mpParent = parent;
        mParentNo = jointNo;
    }
    s32 getParentNo() const { return mParentNo; }
    void setParentNo(s32 jointNo) { mParentNo = jointNo; }
    u32 getOrder() const { return mOrder; }
    void setOrder(u32 order) { mOrder = order; }
    const ZeVector3& getPos() const { return mPos; }
    void setPos(const ZeVector3& pos) { mPos = pos; }
    const ZeQuaternion& getQuat() const { return mQuat; }
    void setQuat(const ZeQuaternion& quat) { mQuat = quat; }
    const ZeVector3& getScale() const { return mScale; }
    void setScale(const ZeVector3& scale) { mScale = scale; }
    const ZeMatrix& getLocalMatrix() const { return mLocalMatrix; }

protected:
    static DestroyHook spDestroyHook;

    cUnit* mpParent = nullptr;
    s32 mParentNo = -1;      // joint in the parent, or -1 for the parent's own world matrix
    u32 mOrder = kZeRotZXY;  // Euler rotation order 0-5
    ZeVector3 mPos;
    ZeQuaternion mQuat = ZeQuaternion::identity();
    ZeVector3 mScale = {1.0f, 1.0f, 1.0f};
    ZeMatrix mLocalMatrix = ZeMatrix::identity();
    ZeMatrix mWorldMatrix = ZeMatrix::identity();
};

/// Unit normal of the triangle's plane, (p1 - p0) x (p2 - p0); returned unnormalised when shorter than
/// kZeEpsilon.
ZeVector3 triangleNormal(const ZeTriangle& triangle);
