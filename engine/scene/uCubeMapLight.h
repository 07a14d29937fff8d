#pragma once
// Ambient lights whose spherical-harmonic term comes from a cube texture: everywhere, around a point,
// around a segment and inside an oriented box.
#include "cLightCuboid.h"
#include "uLight.h"

class rTexture;
class cResource;

class uCubeMapLight : public uLight {
    ZE_CLASS(uCubeMapLight, uLight)
public:
    uCubeMapLight();
    /// Releases the cube map.
    ~uCubeMapLight() override;

    void registerProperties(ZePropertyList& list) override;
    /// The coefficient block tinted by `mColor`; false without a cube map.
    bool getInfluence(const ZeVector3& position, SHCoef& out) const override;
    bool overlapsBox(const ZeAabb&) const override { return true; }
    bool overlapsSphere(const ZeSphere&) const override { return true; }

    rTexture* getCubeMap() const { return mpCubeMap; }
    /// Holds one reference to `texture` and copies its 27 coefficients; the texture held already changes
    /// nothing, null keeps the coefficients.
    void setCubeMap(rTexture* texture);

    SHCoef mFactor;

protected:
    /// `getInfluence` of this class times `weight` on all 36 floats.
    static void scale(SHCoef& out, f32 weight);

private:
    cResource* getCubeMapResource() const;
    void setCubeMapResource(cResource* resource);

    rTexture* mpCubeMap = nullptr;
};

class uPointCubeMapLight : public uCubeMapLight {
    ZE_CLASS(uPointCubeMapLight, uCubeMapLight)
public:
    uPointCubeMapLight() = default;
    void registerProperties(ZePropertyList& list) override;
    bool getBoundingSphere(ZeSphere& sphere) const override;
    bool getInfluence(const ZeVector3& position, SHCoef& out) const override;
    bool overlapsBox(const ZeAabb& box) const override;
    bool overlapsSphere(const ZeSphere& sphere) const override;

    ZeVector3 mPos;
    f32 mStart = 100.0f;
    f32 mEnd = 3000.0f;
};

class uCapsuleCubeMapLight : public uCubeMapLight {
    ZE_CLASS(uCapsuleCubeMapLight, uCubeMapLight)
public:
    uCapsuleCubeMapLight() = default;
    void registerProperties(ZePropertyList& list) override;
    bool getBoundingSphere(ZeSphere& sphere) const override;
    bool getInfluence(const ZeVector3& position, SHCoef& out) const override;
    bool overlapsBox(const ZeAabb& box) const override { return boundOverlapsBox(box); }
    bool overlapsSphere(const ZeSphere& sphere) const override { return boundOverlapsSphere(sphere); }

    ZeVector3 mPosA;
    ZeVector3 mPosB;
    f32 mStart = 100.0f;
    f32 mEnd = 3000.0f;
};

class uCuboidCubeMapLight : public uCubeMapLight, public cLightCuboid {
    ZE_CLASS(uCuboidCubeMapLight, uCubeMapLight)
public:
    uCuboidCubeMapLight() = default;
    void registerProperties(ZePropertyList& list) override;
    /// The box matrix, its inverse and the decay reciprocal from the faces, centre and rotation.
    void move() override;
    bool getBoundingSphere(ZeSphere& sphere) const override;
    bool getInfluence(const ZeVector3& position, SHCoef& out) const override;
    bool overlapsBox(const ZeAabb& box) const override { return boundOverlapsBox(box); }
    bool overlapsSphere(const ZeSphere& sphere) const override { return boundOverlapsSphere(sphere); }

    ZeMatrix mBoxMatrix = defaultBoxMatrix();
    ZeMatrix mBoxMatrixCopy = defaultBoxMatrix();  // last element forced to 1
    ZeMatrix mInvBoxMatrix = ZeMatrix::identity();
};
