/*
 * Evaluates a point light that can hang on a parent unit or joint. `move` turns the local position
 * into `mWorldPos`, which the bounding, influence and overlap queries read, so they answer for the
 * last `move`. `mEnd` is the outer reach in all of them.
 */
#include "uPointLight.h"

#include "ZeProperty.h"
#include "uCoord.h"

ZE_CLASS_DEFINE(uPointLight, uLight, Unit)
ZE_CLASS_DEFINE(uSynchroPointLight, uPointLight, Unit)

uPointLight::uPointLight() {
    mKind = KindPoint;
    mAttr |= ATTR_RANGE;
}

void uPointLight::registerProperties(ZePropertyList& list) {
    uLight::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Coord");
    list.add(P("mPos", P::TypeVector3, 0, this, &mPos));
    list.add(P("mpParent", P::TypeClassRef, P::FlagReference, this, &mpParent));
    list.add(P("mParentNo", P::TypeS32, 0, this, &mParentNo));
    list.addGroup(this, "Attenuation");
    list.add(P("mStart", P::TypeF32, 0, this, &mStart));
    list.add(P("mEnd", P::TypeF32, 0, this, &mEnd));
}

void uPointLight::move() {
    // A dead parent has to go before `carry` uses the pointer.
    mpParent = dropDead(mpParent);
    mWorldPos = carry(mpParent, mParentNo, mPos, true);
}

bool uPointLight::getBoundingSphere(ZeSphere& sphere) const {
    sphere = sphereAt(mWorldPos, mEnd);
    return true;
}

bool uPointLight::getInfluence(const ZeVector3& position, SHCoef& out) const {
    ZeVector3 v = mWorldPos - position;
    const f32 d = length(v);
    // At the light's own position there is no direction to normalize, so +X stands in.
    if (d < kZeEpsilon)
        v = ZeVector3(1.0f, 0.0f, 0.0f);
    v = normalize(v);
    if (d > mEnd)
        return false;
    const f32 w = linearFalloff(d, mStart, mEnd);
    directionalRecord(v, mColor, w, out);
    return true;
}

bool uPointLight::overlapsBox(const ZeAabb& box) const { return cubeOverlapsBox(mWorldPos, mEnd, box); }

bool uPointLight::cubeOverlapsBox(const ZeVector3& center, f32 reach, const ZeAabb& box) {
    const ZeVector3 lo = center - ZeVector3(reach, reach, reach);
    const ZeVector3 hi = center + ZeVector3(reach, reach, reach);
    // Negated separation test: touching faces count as overlap. With `hi.x` 10 and `box.min.x` 10,
    // 10 > 10 fails and the boxes meet.
    return !(box.min.x > hi.x || box.min.y > hi.y || box.min.z > hi.z || lo.x > box.max.x ||
             lo.y > box.max.y || lo.z > box.max.z);
}

bool uPointLight::overlapsSphere(const ZeSphere& sphere) const {
    // Centres 12 apart with radius 3 leave a gap of 9, which a reach of 10 covers.
    return !(length(mWorldPos - sphere.center()) - sphere.r > mEnd);
}

uSynchroPointLight::uSynchroPointLight(cUnit* owner, uintptr_t key1, uintptr_t key2)
    : mSynchro(owner, key1, key2) {}
