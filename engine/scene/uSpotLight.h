#pragma once
// Spot lights: a cone from a position carried by an optional parent, aimed along a direction or at a target
// point, with a linear fall-off and a soft edge; and the form owned by another unit.
#include "uLight.h"

class uSpotLight : public uLight {
    ZE_CLASS(uSpotLight, uLight)
public:
    uSpotLight();
    void registerProperties(ZePropertyList& list) override;
    /// `mWorldPos` and `mWorldDir` from the parent, the direction or the target.
    void move() override;
    bool getBoundingSphere(ZeSphere& sphere) const override;
    bool getInfluence(const ZeVector3& position, SHCoef& out) const override;
    bool overlapsBox(const ZeAabb& box) const override;
    bool overlapsSphere(const ZeSphere& sphere) const override;

    /// Whether `box` may meet the square pyramid around a cone of full angle `cone` degrees from `apex` along
    /// `dir` up to `end`, cut one unit ahead of the apex.
    static bool pyramidOverlapsBox(const ZeVector3& apex, const ZeVector3& dir, f32 end, f32 cone,
                                   const ZeAabb& box);
    /// Whether a sphere may meet the cone of full angle `cone` degrees from `apex` along `dir` up to `end`.
    static bool coneOverlapsSphere(const ZeVector3& apex, const ZeVector3& dir, f32 end, f32 cone,
                                   const ZeSphere& sphere);
    /// The weight at `p` of a cone from `apex` along `axis`: the distance fall-off from `start` to `end`
    /// times the soft edge's, with `dir` the direction from the apex; false beyond `end` or outside the cone.
    static bool coneFalloff(const ZeVector3& apex, const ZeVector3& axis, f32 start, f32 end, f32 cone,
                            f32 spread, const ZeVector3& p, f32& weight, ZeVector3& dir);

    ZeVector3 mPos;
    ZeVector3 mDir{0.0f, 0.0f, 1.0f};
    ZeVector3 mTargetPos{0.0f, 0.0f, 1.0f};
    ZeVector3 mWorldPos;
    ZeVector3 mWorldDir{0.0f, 0.0f, 1.0f};
    f32 mStart = 100.0f;
    f32 mEnd = 3000.0f;
    f32 mCone = 30.0f;    // full angle, degrees
    f32 mSpread = 10.0f;  // soft edge inside the cone, degrees
    bool mTargetMode = false;
    uCoord* mpParent = nullptr;
    uCoord* mpTarget = nullptr;
    s32 mParentNo = -1;
    s32 mTargetNo = -1;
};

class uSynchroSpotLight : public uSpotLight {
    ZE_CLASS(uSynchroSpotLight, uSpotLight)
public:
    uSynchroSpotLight() = default;
    /// `owner` must not be null; the creator puts the light on a move line.
    uSynchroSpotLight(cUnit* owner, uintptr_t key1, uintptr_t key2);
    void move3() override { mSynchro.move3(*this); }

    Synchro mSynchro;
};
