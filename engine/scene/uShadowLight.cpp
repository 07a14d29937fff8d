/*
 * Keeps shadow volumes of four shapes in world space and answers from them how much each darkens a
 * position and whether it reaches a sphere or a box. Each derived move() rebuilds the world-space
 * shape from the authored values and the optional parent, so after a change of place the queries
 * still describe the old one until move() has run again. Intensity is read at query time and needs
 * no such step. The derived moves call the base move() first, because it clears a dead parent
 * before that parent is followed. From construction to destruction a light is tied to the list in
 * sLight, provided that system exists.
 */
#include "uShadowLight.h"

#include "ZeProperty.h"
#include "sLight.h"
#include "uCoord.h"
#include "uLight.h"
#include "uPointLight.h"
#include "uSpotLight.h"

ZE_CLASS_DEFINE_EX(uShadowLight, cUnit, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(uPointShadowLight, uShadowLight, Unit)
ZE_CLASS_DEFINE(uSpotShadowLight, uShadowLight, Unit)
ZE_CLASS_DEFINE(uCapsuleShadowLight, uShadowLight, Unit)
ZE_CLASS_DEFINE(uCuboidShadowLight, uShadowLight, Unit)

namespace {

using P = ZeProperty;

}  // namespace

uShadowLight::uShadowLight() {
    if (sLight::spInstance)
        sLight::spInstance->addShadowLight(this);
}

uShadowLight::~uShadowLight() {
    // Takes the pointer back out of the list so that sLight is not left holding a destroyed light.
    // The instance is tested again because it may have gone since construction.
    if (sLight::spInstance)
        sLight::spInstance->removeShadowLight(this);
}

void uShadowLight::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    // The group goes through accessors because the property is 32 bits wide and the member 16.
    // setGroup keeps the low 16 bits, so 0x10003 is stored as 3.
    list.add(P("mGroup", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&uShadowLight::getGroup>,
               zePropertySetter<&uShadowLight::setGroup>));
    list.add(P("mIntensity", P::TypeF32, 0, this, &mIntensity));
    list.add(P("mpParent", P::TypeClassRef, P::FlagReference, this, &mpParent));
    list.add(P("mParentNo", P::TypeS32, 0, this, &mParentNo));
}

void uShadowLight::move() { mpParent = uLight::dropDead(mpParent); }

// The base has no volume: it returns false and leaves the sphere untouched. The derived kinds fill
// it and return true.
bool uShadowLight::getBoundingSphere(ZeSphere&) const { return false; }

f32 uShadowLight::getInfluence(const ZeVector3&) const { return 0.0f; }

bool uShadowLight::overlapsBox(const ZeAabb&) const { return false; }

bool uShadowLight::overlapsSphere(const ZeSphere&) const { return false; }

// Only for kinds whose getBoundingSphere fills the sphere, since its result is not looked at here.
// The capsule and the cuboid use this as their whole reach test, so a sphere in the gap between
// the shape and its bound still counts as reached.
bool uShadowLight::boundOverlapsSphere(const ZeSphere& sphere) const {
    ZeSphere bound;
    getBoundingSphere(bound);
    // The leading :: picks the free function; without it the name would find this member, which
    // takes one argument.
    return ::boundOverlapsSphere(bound, sphere);
}

bool uShadowLight::boundOverlapsBox(const ZeAabb& box) const {
    ZeSphere bound;
    getBoundingSphere(bound);
    return ::boundOverlapsBox(bound, box);
}

f32 uShadowLight::distanceFalloff(f32 distance, f32 start, f32 end) const {
    if (distance > end)
        return 0.0f;
    // With intensity 0.5, start 100 and end 3000, a distance of 1550 is halfway down the slope and
    // gives 0.25.
    return mIntensity * uLight::linearFalloff(distance, start, end);
}

void uPointShadowLight::registerProperties(ZePropertyList& list) {
    uShadowLight::registerProperties(list);
    list.addGroup(this, "Coord");
    list.add(P("mPos", P::TypeVector3, 0, this, &mPos));
    list.addGroup(this, "Attenuation");
    list.add(P("mStart", P::TypeF32, 0, this, &mStart));
    list.add(P("mEnd", P::TypeF32, 0, this, &mEnd));
}

void uPointShadowLight::move() {
    uShadowLight::move();
    mWorldPos = uLight::carry(mpParent, mParentNo, mPos, true);
}

bool uPointShadowLight::getBoundingSphere(ZeSphere& sphere) const {
    sphere = sphereAt(mWorldPos, mEnd);
    return true;
}

f32 uPointShadowLight::getInfluence(const ZeVector3& position) const {
    return distanceFalloff(length(position - mWorldPos), mStart, mEnd);
}

bool uPointShadowLight::overlapsSphere(const ZeSphere& sphere) const {
    // Touching counts as overlap: with mEnd 3000, a sphere of radius 100 centred 3100 away gives
    // 3000 > 3000, which is false, so the result is true.
    return !(length(sphere.center() - mWorldPos) - sphere.r > mEnd);
}

bool uPointShadowLight::overlapsBox(const ZeAabb& box) const {
    return uPointLight::cubeOverlapsBox(mWorldPos, mEnd, box);
}

void uSpotShadowLight::registerProperties(ZePropertyList& list) {
    uShadowLight::registerProperties(list);
    list.addGroup(this, "Coord");
    list.add(P("mPos", P::TypeVector3, 0, this, &mPos));
    list.add(P("mDir", P::TypeVector3, 0, this, &mDir));
    list.add(P("mTargetPos", P::TypeVector3, 0, this, &mTargetPos));
    list.add(P("mTargetMode", P::TypeBool, 0, this, &mTargetMode));
    list.add(P("mpTarget", P::TypeClassRef, P::FlagReference, this, &mpTarget));
    list.add(P("mTargetNo", P::TypeS32, 0, this, &mTargetNo));
    list.addGroupEnd(this);
    list.addGroup(this, "Attenuation");
    list.add(P("mStart", P::TypeF32, 0, this, &mStart));
    list.add(P("mEnd", P::TypeF32, 0, this, &mEnd));
    list.add(P("mCone", P::TypeF32, 0, this, &mCone));
    list.add(P("mSpread", P::TypeF32, 0, this, &mSpread));
    list.addGroupEnd(this);
}

void uSpotShadowLight::move() {
    uShadowLight::move();
    mpTarget = uLight::dropDead(mpTarget);
    mWorldPos = uLight::carry(mpParent, mParentNo, mPos, true);
    // mWorldPos has to be current by now, because target mode aims from it to the carried target
    // point. Otherwise mDir is carried with false as the last argument, which marks a direction
    // rather than a position.
    if (!mTargetMode)
        mWorldDir = uLight::carry(mpParent, mParentNo, mDir, false);
    else
        mWorldDir = normalize(uLight::carry(mpTarget, mTargetNo, mTargetPos, true) - mWorldPos);
}

bool uSpotShadowLight::getBoundingSphere(ZeSphere& sphere) const {
    sphere = sphereAt(mWorldPos + mWorldDir * (mEnd * 0.5f), mEnd * 0.5f);
    return true;
}

f32 uSpotShadowLight::getInfluence(const ZeVector3& position) const {
    f32 w;
    ZeVector3 dir;
    // The weight is used only when the cone test succeeds; the direction it also returns is not
    // needed here.
    if (!uSpotLight::coneFalloff(mWorldPos, mWorldDir, mStart, mEnd, mCone, mSpread, position, w, dir))
        return 0.0f;
    return mIntensity * w;
}

bool uSpotShadowLight::overlapsSphere(const ZeSphere& sphere) const {
    return uSpotLight::coneOverlapsSphere(mWorldPos, mWorldDir, mEnd, mCone, sphere);
}

bool uSpotShadowLight::overlapsBox(const ZeAabb& box) const {
    return uSpotLight::pyramidOverlapsBox(mWorldPos, mWorldDir, mEnd, mCone, box);
}

void uCapsuleShadowLight::registerProperties(ZePropertyList& list) {
    uShadowLight::registerProperties(list);
    list.addGroup(this, "Coord");
    list.add(P("mPosA", P::TypeVector3, 0, this, &mPosA));
    list.add(P("mPosB", P::TypeVector3, 0, this, &mPosB));
    list.addGroup(this, "Attenuation");
    list.add(P("mStart", P::TypeF32, 0, this, &mStart));
    list.add(P("mEnd", P::TypeF32, 0, this, &mEnd));
}

void uCapsuleShadowLight::move() {
    uShadowLight::move();
    mWorldPosA = uLight::carry(mpParent, mParentNo, mPosA, true);
    mWorldPosB = uLight::carry(mpParent, mParentNo, mPosB, true);
}

bool uCapsuleShadowLight::getBoundingSphere(ZeSphere& sphere) const {
    const ZeVector3 c = (mWorldPosA + mWorldPosB) * 0.5f;
    // Half the segment plus the range covers both rounded ends: end points 400 apart with mEnd
    // 3000 give a radius of 3200.
    sphere = sphereAt(c, length(c - mWorldPosA) + mEnd);
    return true;
}

f32 uCapsuleShadowLight::getInfluence(const ZeVector3& position) const {
    return distanceFalloff(uLight::segmentDistance(mWorldPosA, mWorldPosB, position), mStart, mEnd);
}

uCuboidShadowLight::uCuboidShadowLight() { mKind = KindCuboid; }

void uCuboidShadowLight::registerProperties(ZePropertyList& list) {
    uShadowLight::registerProperties(list);
    cLightCuboid::addProperties(list, this);
}

void uCuboidShadowLight::move() {
    uShadowLight::move();
    mLocalMatrix = getBoxMatrix();
    const ZeMatrix* parent = mpParent ? mpParent->getWorldMatrix(mParentNo) : nullptr;
    // Row-vector order: unit box to parent space first, then parent to world. Without a parent, or
    // when the parent yields no matrix, parent space is taken as world space.
    mWorldMatrix = parent ? mLocalMatrix * *parent : mLocalMatrix;
    // getInfluence uses this inverse to bring a position into the box's own space, so it must be
    // renewed whenever mWorldMatrix changes.
    mInvWorldMatrix = inverse(mWorldMatrix);
    updateDecayScale();
}

bool uCuboidShadowLight::getBoundingSphere(ZeSphere& sphere) const {
    sphere = boundingSphere(mWorldMatrix);
    return true;
}

f32 uCuboidShadowLight::getInfluence(const ZeVector3& position) const {
    return mIntensity * getDecayWeight(mInvWorldMatrix, position);
}
