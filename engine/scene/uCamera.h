#pragma once
// Base of every camera unit: an eye point, a target point, an up vector and the projection values, with
// the view and projection matrices the camera system asks for every step.
#include "ZeMatrix.h"
#include "cUnit.h"

class uCamera : public cUnit {
    ZE_CLASS(uCamera, cUnit)
public:
    uCamera() = default;
    ~uCamera() override = default;

    /// The unit's list, then the group "Camera".
    void registerProperties(ZePropertyList& list) override;
    /// Nothing of its own; subclasses end their move with it.
    void move() override {}

    /// The right-handed world-to-view matrix into `out` (the camera looks down -z, +x right, +y up);
    /// returns `out`. Computes only.
    virtual ZeMatrix* getViewMatrix(ZeMatrix* out) const = 0;
    /// The projection into `out`: vertical field of view, depth 0 at the near plane and 1 at the far
    /// plane; returns `out`. Computes only.
    virtual ZeMatrix* getProjMatrix(ZeMatrix* out) const = 0;

    f32 mFarPlane = 4000000.0f;
    f32 mNearPlane = 16.0f;
    f32 mAspect = 1.0f;  // width / height
    f32 mFov = 40.0f;    // degrees, vertical
    ZeVector3 mCameraPos{0.0f, 200.0f, -700.0f};
    ZeVector3 mCameraUp{0.0f, 1.0f, 0.0f};  // need not be unit length or orthogonal to the view
    ZeVector3 mTargetPos{0.0f, 200.0f, 0.0f};
};
