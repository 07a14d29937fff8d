#pragma once
// Shadow lights: regions that dim the lights of their groups. Each answers how strongly, from 0 to its
// intensity, it darkens a position; the light system keeps the strongest answer per group.
#include "ZeShapes.h"
#include "cLightCuboid.h"
#include "cUnit.h"

class uCoord;

class uShadowLight : public cUnit {
    ZE_CLASS(uShadowLight, cUnit)
public:
    enum : u8 { KindPoint = 1, KindSpot = 2, KindCapsule = 3, KindCuboid = 4 };

    /// Lists itself with the light system (a full list leaves it out).
    uShadowLight();
    ~uShadowLight() override;

    void registerProperties(ZePropertyList& list) override;
    /// Drops a parent that is neither created nor alive.
    void move() override;
    bool getBoundingSphere(ZeSphere& sphere) const override;
    /// The darkening at `position`, from 0 to `mIntensity`.
    virtual f32 getInfluence(const ZeVector3& position) const;
    virtual bool overlapsBox(const ZeAabb& box) const;
    virtual bool overlapsSphere(const ZeSphere& sphere) const;

    u8 getKind() const { return mKind; }
    u32 getGroup() const { return mGroup; }
    void setGroup(u32 group) { mGroup = u16(group); }

    /// `mIntensity` up to `mStart`, falling linearly to 0 at `mEnd`; 0 beyond it.
    f32 distanceFalloff(f32 distance, f32 start, f32 end) const;
    /// The reach tests through the bounding sphere.
    bool boundOverlapsSphere(const ZeSphere& sphere) const;
    bool boundOverlapsBox(const ZeAabb& box) const;

    f32 mIntensity = 1.0f;
    uCoord* mpParent = nullptr;
    s32 mParentNo = -1;

protected:
    u8 mKind = 0;
    u16 mGroup = 3;
};

class uPointShadowLight : public uShadowLight {
    ZE_CLASS(uPointShadowLight, uShadowLight)
public:
    uPointShadowLight() { mKind = KindPoint; }
    void registerProperties(ZePropertyList& list) override;
    void move() override;
    bool getBoundingSphere(ZeSphere& sphere) const override;
    f32 getInfluence(const ZeVector3& position) const override;
    bool overlapsBox(const ZeAabb& box) const override;
    bool overlapsSphere(const ZeSphere& sphere) const override;

    ZeVector3 mPos;
    ZeVector3 mWorldPos;
    f32 mStart = 100.0f;
    f32 mEnd = 3000.0f;
};

class uSpotShadowLight : public uShadowLight {
    ZE_CLASS(uSpotShadowLight, uShadowLight)
public:
    uSpotShadowLight() { mKind = KindSpot; }
    void registerProperties(ZePropertyList& list) override;
    void move() override;
    bool getBoundingSphere(ZeSphere& sphere) const override;
    f32 getInfluence(const ZeVector3& position) const override;
    bool overlapsBox(const ZeAabb& box) const override;
    bool overlapsSphere(const ZeSphere& sphere) const override;

    ZeVector3 mPos;
    ZeVector3 mTargetPos{0.0f, 0.0f, 1.0f};
    ZeVector3 mDir{0.0f, 0.0f, 1.0f};
    ZeVector3 mWorldPos;
    ZeVector3 mWorldDir{0.0f, 0.0f, 1.0f};
    f32 mStart = 100.0f;
    f32 mEnd = 3000.0f;
    f32 mCone = 30.0f;
    f32 mSpread = 10.0f;
    bool mTargetMode = false;
    uCoord* mpTarget = nullptr;
    s32 mTargetNo = -1;
};

class uCapsuleShadowLight : public uShadowLight {
    ZE_CLASS(uCapsuleShadowLight, uShadowLight)
public:
    uCapsuleShadowLight() { mKind = KindCapsule; }
    void registerProperties(ZePropertyList& list) override;
    void move() override;
    bool getBoundingSphere(ZeSphere& sphere) const override;
    f32 getInfluence(const ZeVector3& position) const override;
    bool overlapsBox(const ZeAabb& box) const override { return boundOverlapsBox(box); }
    bool overlapsSphere(const ZeSphere& sphere) const override { return boundOverlapsSphere(sphere); }

    ZeVector3 mPosA;
    ZeVector3 mPosB;
    ZeVector3 mWorldPosA;
    ZeVector3 mWorldPosB;
    f32 mStart = 100.0f;
    f32 mEnd = 3000.0f;
};

/// An oriented box from its centre, rotation and six face distances, fading towards its faces.
class uCuboidShadowLight : public uShadowLight, public cLightCuboid {
    ZE_CLASS(uCuboidShadowLight, uShadowLight)
public:
    uCuboidShadowLight();
    void registerProperties(ZePropertyList& list) override;
    void move() override;
    bool getBoundingSphere(ZeSphere& sphere) const override;
    f32 getInfluence(const ZeVector3& position) const override;
    bool overlapsBox(const ZeAabb& box) const override { return boundOverlapsBox(box); }
    bool overlapsSphere(const ZeSphere& sphere) const override { return boundOverlapsSphere(sphere); }

    ZeMatrix mLocalMatrix = defaultBoxMatrix();  // unit box to parent space
    ZeMatrix mWorldMatrix = defaultBoxMatrix();
    ZeMatrix mInvWorldMatrix = ZeMatrix::identity();
};
