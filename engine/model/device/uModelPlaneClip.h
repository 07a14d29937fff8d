#pragma once
// Model unit clipped by a plane that follows the unit.
#include "uModel.h"

class uModelPlaneClip : public uModel {
    ZE_CLASS(uModelPlaneClip, uModel)
public:
    uModelPlaneClip() = default;
    ~uModelPlaneClip() override = default;

    /// Group "ClipPlane": "mEnableClip", "mPlaneNormal", "mPlaneOffset".
    void registerProperties(ZePropertyList& list) override;
    /// The model unit's steps, then with clipping on the plane through the new world position and the
    /// offset.
    void move() override;
    /// With clipping on, the model drawn under the unit's plane (on Direct3D 9 taken into the render
    /// state's clip space); the context's plane and enable bit are restored after it.
    void draw(cTrans* context) override;

    ZeVector3 getPlaneNormal() const { return {mClipPlane.x, mClipPlane.y, mClipPlane.z}; }
    /// Normalised unless shorter than the float epsilon; the plane's distance is kept.
    void setPlaneNormal(const ZeVector3& normal);
    const ZeVector3& getPlaneOffset() const { return mPlaneOffset; }
    /// The plane through the world position moved by `offset` (not rotated).
    void setPlaneOffset(const ZeVector3& offset);
    const ZeVector4& getClipPlane() const { return mClipPlane; }

    bool mEnableClip = false;

private:
    ZeVector3 mPlaneOffset;
    ZeVector4 mClipPlane{0.0f, 1.0f, 0.0f, 0.0f};  // dot(n, p) + d = 0
};
