/*
 * Evaluates lights as spherical-harmonic records and keeps each light listed with the light system
 * from construction to destruction. Directional lights go through directionalRecord, which
 * projects direction and weighted colour and hands the result to toRecord; the hemisphere light
 * projects two colours and uses the same packing. The base class answers false to the influence
 * and overlap queries, so a derived light takes part only by overriding them. Synchro::move3 ties
 * a light's life to an owner that has to confirm it anew each frame.
 */
#include "uLight.h"

#include "ZeProperty.h"
#include "sCamera.h"
#include "sLight.h"
#include "uCamera.h"
#include "uCoord.h"

ZE_CLASS_DEFINE_EX(uLight, cUnit, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(uInfiniteLight, uLight, Unit)
ZE_CLASS_DEFINE(uHemiSphereLight, uLight, Unit)
ZE_CLASS_DEFINE(uBackLight, uLight, Unit)

uLight::uLight() {
    // Listed before the derived constructors set their fields.
    if (sLight::spInstance)
        sLight::spInstance->addLight(this);
}

uLight::~uLight() {
    if (sLight::spInstance)
        sLight::spInstance->removeLight(this);
}

void uLight::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mAttr", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&uLight::getAttrWord>,
               zePropertySetter<&uLight::setAttr>));
    list.add(P("mGroup", P::TypeU32, 0, this, &mGroup));
    list.add(P("mPriority", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&uLight::getPriority>,
               zePropertySetter<&uLight::setPriority>));
    list.add(P("mColor", P::TypeVector4, 0, this, &mColor));
    list.add(P("mDiffuseFactor", P::TypeF32, P::FlagAccessor, this,
               zePropertyGetter<&uLight::getDiffuseFactor>, zePropertySetter<&uLight::setDiffuseFactor>));
}

// The cast keeps the low eight bits. For KindOther, 0x0A is stored as 0x02.
void uLight::setAttr(u32 attr) { mAttr = u8(mKind == KindOther ? attr & ~u32(ATTR_DIRECT) : attr); }

bool uLight::getInfluence(const ZeVector3&, SHCoef&) const { return false; }

bool uLight::overlapsBox(const ZeAabb&) const { return false; }

bool uLight::overlapsSphere(const ZeSphere&) const { return false; }

// Channels start kBlock entries apart, so green coefficient 2 lands at 12 + 2 = 14. Entries 9 to
// 11 of each block are not written here.
void uLight::toRecord(const ZeShColor& color, SHCoef& out) {
    const f32* channel[3] = {color.r, color.g, color.b};
    for (u32 c = 0; c < 3; ++c) {
        for (u32 k = 0; k < kZeShCoefNum; ++k)
            out.v[c * SHCoef::kBlock + k] = channel[c][k];
    }
}

void uLight::tint(const SHCoef& in, const ZeVector4& color, SHCoef& out) {
    const f32 factor[3] = {color.x, color.y, color.z};
    for (u32 c = 0; c < 3; ++c) {
        for (u32 k = 0; k < SHCoef::kBlock; ++k)
            out.v[c * SHCoef::kBlock + k] = in.v[c * SHCoef::kBlock + k] * factor[c];
    }
}

// The colour's w, the diffuse factor, has no effect on the record.
void uLight::directionalRecord(const ZeVector3& dir, const ZeVector4& color, f32 weight, SHCoef& out) {
    ZeShColor sh;
    directionalLightToSH(dir, color.x * weight, color.y * weight, color.z * weight, sh);
    toRecord(sh, out);
}

f32 uLight::linearFalloff(f32 distance, f32 start, f32 end) {
    if (distance < start)
        return 1.0f;
    // With start 10 and end 20, distance 15 gives 0.5; distance 25 gives -0.5, which the clamp
    // raises to 0.
    return std::clamp(1.0f - (distance - start) / (end - start), 0.0f, 1.0f);
}

f32 uLight::segmentDistance(const ZeVector3& a, const ZeVector3& b, const ZeVector3& p) {
    const ZeVector3 e = b - a;
    ZeVector3 v = p - a;
    const f32 lengthSqE = lengthSq(e);
    // Skipping the projection for a tiny segment avoids dividing by a near-zero length. For a =
    // (0,0,0), b = (10,0,0), p = (12,3,0) the ratio 120 / 100 clamps to 1, leaving v = (2,3,0),
    // about 3.61 long.
    if (!(lengthSqE < 0.001f))
        v = v - e * std::clamp(dot(e, v) / lengthSqE, 0.0f, 1.0f);
    return length(v);
}

bool uLight::boundOverlapsSphere(const ZeSphere& sphere) const {
    ZeSphere bound;
    getBoundingSphere(bound);
    // The global qualifier is needed because the member of the same name hides the free function.
    return ::boundOverlapsSphere(bound, sphere);
}

bool uLight::boundOverlapsBox(const ZeAabb& box) const {
    ZeSphere bound;
    getBoundingSphere(bound);
    return ::boundOverlapsBox(bound, box);
}

ZeVector3 uLight::carry(const uCoord* parent, s32 no, const ZeVector3& p, bool isPoint) {
    const ZeMatrix* m = parent ? parent->getWorldMatrix(no) : nullptr;
    if (!m)
        return p;
    // Row-vector convention: the rows are the parent's axes and row 3 its translation, which
    // directions must not receive. Directions are not renormalised, so they keep the matrix's
    // scale.
    ZeVector3 r = m->row(0) * p.x + m->row(1) * p.y + m->row(2) * p.z;
    return isPoint ? r + m->row(3) : r;
}

void uLight::Synchro::move3(cUnit& light) {
    if (mpConfirmOwner != mpOwner || mConfirmKey[0] != mKey[0] || mConfirmKey[1] != mKey[1] ||
        !dropDead(mpOwner)) {
        light.kill();
        return;
    }
    light.setTrans(mpOwner->isTrans());
    mKey[0] = mConfirmKey[0];
    mKey[1] = mConfirmKey[1];
    // Clearing makes a confirmation last one pass: without a new confirm() the next call finds
    // null here, differs from mpOwner and kills the light.
    mpConfirmOwner = nullptr;
    mConfirmKey[0] = 0;
    mConfirmKey[1] = 0;
}

uInfiniteLight::uInfiniteLight() { mKind = KindInfinite; }

void uInfiniteLight::registerProperties(ZePropertyList& list) {
    uLight::registerProperties(list);
    list.add(ZeProperty("mDir", ZeProperty::TypeVector3, 0, this, &mDir));
}

bool uInfiniteLight::getInfluence(const ZeVector3&, SHCoef& out) const {
    directionalRecord(mDir, mColor, 1.0f, out);
    return true;
}

uHemiSphereLight::uHemiSphereLight() {
    // Replaces the base default, so ATTR_DIRECT is dropped as well.
    mAttr = ATTR_SH;
    mColor = ZeVector4(1.0f, 1.0f, 1.0f, 0.0f);
}

void uHemiSphereLight::registerProperties(ZePropertyList& list) {
    uLight::registerProperties(list);
    list.add(ZeProperty("mRevColor", ZeProperty::TypeVector3, 0, this, &mRevColor));
    list.add(ZeProperty("mDir", ZeProperty::TypeVector3, 0, this, &mDir));
}

bool uHemiSphereLight::getInfluence(const ZeVector3&, SHCoef& out) const {
    ZeShColor sh;
    hemisphereLightToSH(mRevColor, ZeVector3(mColor.x, mColor.y, mColor.z), mDir, sh);
    toRecord(sh, out);
    return true;
}

uBackLight::uBackLight() { mAttr = ATTR_SH; }

bool uBackLight::getInfluence(const ZeVector3&, SHCoef& out) const {
    uCamera* camera = sCamera::spInstance ? sCamera::spInstance->getCamera(0) : nullptr;
    if (!camera)
        return false;
    ZeMatrix view;
    camera->getViewMatrix(&view);
    // In this convention the view matrix's third column is the camera's z axis in world space; its
    // negation serves as the light direction.
    directionalRecord(ZeVector3(-view.m[0][2], -view.m[1][2], -view.m[2][2]), mColor, 1.0f, out);
    return true;
}
