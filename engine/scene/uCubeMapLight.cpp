/*
 * Lights that add a cube texture's precomputed spherical-harmonic coefficients to the ambient
 * term. The base class copies the coefficients when the texture is set and tints them by the
 * light's colour on request; the point, capsule and cuboid forms call it first and then scale the
 * result by a fade of their own. The cuboid works from matrices that move() prepares, so a change
 * to its box shows after the next move.
 */
#include "uCubeMapLight.h"

#include "ZeProperty.h"
#include "rTexture.h"
#include "uPointLight.h"

ZE_CLASS_DEFINE(uCubeMapLight, uLight, Unit)
ZE_CLASS_DEFINE(uPointCubeMapLight, uCubeMapLight, Unit)
ZE_CLASS_DEFINE(uCapsuleCubeMapLight, uCubeMapLight, Unit)
ZE_CLASS_DEFINE(uCuboidCubeMapLight, uCubeMapLight, Unit)

namespace {

using P = ZeProperty;

}  // namespace

// Ambient only, so sLight::applyTarget never makes a direct or simple record of it.
uCubeMapLight::uCubeMapLight() { mAttr = ATTR_SH; }

uCubeMapLight::~uCubeMapLight() { setCubeMap(nullptr); }

void uCubeMapLight::registerProperties(ZePropertyList& list) {
    uLight::registerProperties(list);
    // Goes through the setter so that a texture assigned by the property system also refreshes
    // mFactor.
    list.addResource(this, "mpCubeMap", zePropertyGetter<&uCubeMapLight::getCubeMapResource>,
                     zePropertySetter<&uCubeMapLight::setCubeMapResource>);
    list.addGroup(this, "SH Factor", P::FlagNoWrite);
    // Each colour is shown as three vectors, 12 floats, of which the first nine are coefficients.
    constexpr u16 kBlockFlags = P::FlagArray | P::FlagReadOnly;
    list.add(P("FactorR", P::TypeVector4, kBlockFlags, this, &mFactor.v[0], 3));
    list.add(P("FactorG", P::TypeVector4, kBlockFlags, this, &mFactor.v[SHCoef::kBlock], 3));
    list.add(P("FactorB", P::TypeVector4, kBlockFlags, this, &mFactor.v[2 * SHCoef::kBlock], 3));
    list.addGroupEnd(this);
}

cResource* uCubeMapLight::getCubeMapResource() const { return mpCubeMap; }

void uCubeMapLight::setCubeMapResource(cResource* resource) { setCubeMap(zeCast<rTexture>(resource)); }

void uCubeMapLight::setCubeMap(rTexture* texture) {
    if (texture == mpCubeMap)
        return;
    cResource::replaceRef(mpCubeMap, texture);
    if (!texture)
        return;
    // This is the light's own reference; the destructor gives it up through setCubeMap(nullptr).
    texture->addRef();
    const f32* lighting = texture->getLighting();
    for (u32 c = 0; c < 3; ++c) {
        // The texture packs nine floats per colour while mFactor strides by twelve, so
        // lighting[11], green's third, lands in v[14].
        for (u32 k = 0; k < kZeShCoefNum; ++k)
            mFactor.v[c * SHCoef::kBlock + k] = lighting[c * kZeShCoefNum + k];
    }
}

bool uCubeMapLight::getInfluence(const ZeVector3&, SHCoef& out) const {
    if (!mpCubeMap)
        return false;
    tint(mFactor, mColor, out);
    return true;
}

void uCubeMapLight::scale(SHCoef& out, f32 weight) {
    for (f32& v : out.v)
        v *= weight;
}

void uPointCubeMapLight::registerProperties(ZePropertyList& list) {
    uCubeMapLight::registerProperties(list);
    list.addGroup(this, "Coord");
    list.add(P("mPos", P::TypeVector3, 0, this, &mPos));
    list.addGroup(this, "Attenuation");
    list.add(P("mStart", P::TypeF32, 0, this, &mStart));
    list.add(P("mEnd", P::TypeF32, 0, this, &mEnd));
}

bool uPointCubeMapLight::getBoundingSphere(ZeSphere& sphere) const {
    sphere = sphereAt(mPos, mEnd);
    return true;
}

bool uPointCubeMapLight::getInfluence(const ZeVector3& position, SHCoef& out) const {
    // The base call fills `out` before the distance is known, so after a false return `out` may
    // hold an unfaded value and must be ignored.
    if (!uCubeMapLight::getInfluence(position, out))
        return false;
    const f32 d = length(mPos - position);
    if (d > mEnd)
        return false;
    scale(out, linearFalloff(d, mStart, mEnd));
    return true;
}

bool uPointCubeMapLight::overlapsBox(const ZeAabb& box) const {
    return uPointLight::cubeOverlapsBox(mPos, mEnd, box);
}

bool uPointCubeMapLight::overlapsSphere(const ZeSphere& sphere) const {
    // Compares the gap to the sphere's surface with the range: distance 3500 and radius 600 leave
    // 2900, inside an end of 3000. Touching counts as overlap.
    return !(length(mPos - sphere.center()) - sphere.r > mEnd);
}

void uCapsuleCubeMapLight::registerProperties(ZePropertyList& list) {
    uCubeMapLight::registerProperties(list);
    list.addGroup(this, "Coord");
    list.add(P("mPosA", P::TypeVector3, 0, this, &mPosA));
    list.add(P("mPosB", P::TypeVector3, 0, this, &mPosB));
    list.addGroup(this, "Attenuation");
    list.add(P("mStart", P::TypeF32, 0, this, &mStart));
    list.add(P("mEnd", P::TypeF32, 0, this, &mEnd));
}

bool uCapsuleCubeMapLight::getBoundingSphere(ZeSphere& sphere) const {
    const ZeVector3 c = (mPosA + mPosB) * 0.5f;
    // Centred on the segment's middle, half its length plus the range: ends 200 apart with mEnd
    // 3000 give a radius of 3100.
    sphere = sphereAt(c, length(c - mPosA) + mEnd);
    return true;
}

bool uCapsuleCubeMapLight::getInfluence(const ZeVector3& position, SHCoef& out) const {
    if (!uCubeMapLight::getInfluence(position, out))
        return false;
    // Measured to the nearest point of the segment, so the fade is even along its length and round
    // at both ends.
    const f32 d = uLight::segmentDistance(mPosA, mPosB, position);
    if (d > mEnd)
        return false;
    scale(out, linearFalloff(d, mStart, mEnd));
    return true;
}

void uCuboidCubeMapLight::registerProperties(ZePropertyList& list) {
    uCubeMapLight::registerProperties(list);
    cLightCuboid::addProperties(list, this);
}

void uCuboidCubeMapLight::move() {
    // The order matters: the corner element is forced to 1 in the copy before it is inverted, and
    // both the bounding sphere and the weight are then based on that copy.
    mBoxMatrix = getBoxMatrix();
    mBoxMatrixCopy = mBoxMatrix;
    mBoxMatrixCopy.m[3][3] = 1.0f;
    mInvBoxMatrix = inverse(mBoxMatrixCopy);
    updateDecayScale();
}

bool uCuboidCubeMapLight::getBoundingSphere(ZeSphere& sphere) const {
    sphere = boundingSphere(mBoxMatrixCopy);
    return true;
}

bool uCuboidCubeMapLight::getInfluence(const ZeVector3& position, SHCoef& out) const {
    if (!uCubeMapLight::getInfluence(position, out))
        return false;
    // There is no early false for a position outside the box; the weight alone decides how much is
    // left.
    scale(out, getDecayWeight(mInvBoxMatrix, position));
    return true;
}
