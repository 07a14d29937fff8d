#pragma once
// Point lights: a linear fall-off between `mStart` and `mEnd` around a position carried by an optional
// parent unit or joint, and the form owned by another unit that confirms it every frame.
#include "uLight.h"

class uPointLight : public uLight {
    ZE_CLASS(uPointLight, uLight)
public:
    uPointLight();
    void registerProperties(ZePropertyList& list) override;
    /// `mWorldPos` from `mPos` and the parent.
    void move() override;
    bool getBoundingSphere(ZeSphere& sphere) const override;
    bool getInfluence(const ZeVector3& position, SHCoef& out) const override;
    bool overlapsBox(const ZeAabb& box) const override;
    bool overlapsSphere(const ZeSphere& sphere) const override;

    /// Whether the cube of half size `reach` around `center` meets `box`.
    static bool cubeOverlapsBox(const ZeVector3& center, f32 reach, const ZeAabb& box);

    ZeVector3 mPos;
    ZeVector3 mWorldPos;
    f32 mStart = 100.0f;
    f32 mEnd = 3000.0f;
    uCoord* mpParent = nullptr;
    s32 mParentNo = -1;
};

class uSynchroPointLight : public uPointLight {
    ZE_CLASS(uSynchroPointLight, uPointLight)
public:
    uSynchroPointLight() = default;
    /// `owner` must not be null; the creator puts the light on a move line.
    uSynchroPointLight(cUnit* owner, uintptr_t key1, uintptr_t key2);
    void move3() override { mSynchro.move3(*this); }

    Synchro mSynchro;
};
