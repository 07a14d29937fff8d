#include "uShadowLight.h"

#include "ZeProperty.h"
#include "sLight.h"
#include "uCoord.h"
#include "uLight.h"
#include "uPointLight.h"
#include "uSpotLight.h"

#include <cmath>

ZE_CLASS_DEFINE_EX(uShadowLight, cUnit, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(uPointShadowLight, uShadowLight, Unit)
ZE_CLASS_DEFINE(uSpotShadowLight, uShadowLight, Unit)
ZE_CLASS_DEFINE(uCapsuleShadowLight, uShadowLight, Unit)
ZE_CLASS_DEFINE(uCuboidShadowLight, uShadowLight, Unit)

namespace {

using P = ZeProperty;
constexpr u16 kGroup = P::FlagNoWrite | P::FlagSection;

/// `v` as a row vector through the upper 3x3 of `m`.
ZeVector3 rotate(const ZeMatrix& m, const ZeVector3& v) {
    return m.row(0) * v.x + m.row(1) * v.y + m.row(2) * v.z;
}

ZeVector3 transformPoint(const ZeMatrix& m, const ZeVector3& p) { return rotate(m, p) + m.row(3); }

void adjustCenterEvent(ZeObject* owner, u32) { static_cast<uCuboidShadowLight*>(owner)->adjustCenter(); }

}  // namespace

uShadowLight::uShadowLight() {
    if (sLight::spInstance)
        sLight::spInstance->addShadowLight(this);
}

uShadowLight::~uShadowLight() {
    if (sLight::spInstance)
        sLight::spInstance->removeShadowLight(this);
}

void uShadowLight::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    list.add(P("mGroup", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&uShadowLight::getGroup>,
               zePropertySetter<&uShadowLight::setGroup>));
    list.add(P("mIntensity", P::TypeF32, 0, this, &mIntensity));
    list.add(P("mpParent", P::TypeClassRef, P::FlagReference, this, &mpParent));
    list.add(P("mParentNo", P::TypeS32, 0, this, &mParentNo));
}

void uShadowLight::move() { mpParent = uLight::dropDead(mpParent); }

bool uShadowLight::getBoundingSphere(ZeSphere&) const { return false; }

f32 uShadowLight::getInfluence(const ZeVector3&) const { return 0.0f; }

bool uShadowLight::overlapsBox(const ZeAabb&) const { return false; }

bool uShadowLight::overlapsSphere(const ZeSphere&) const { return false; }

bool uShadowLight::boundOverlapsSphere(const ZeSphere& sphere) const {
    ZeSphere bound;
    getBoundingSphere(bound);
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
    return mIntensity * uLight::linearFalloff(distance, start, end);
}

void uPointShadowLight::registerProperties(ZePropertyList& list) {
    uShadowLight::registerProperties(list);
    list.add(P("Coord", P::TypeGroup, kGroup, this));
    list.add(P("mPos", P::TypeVector3, 0, this, &mPos));
    list.add(P("Attenuation", P::TypeGroup, kGroup, this));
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
    return !(length(sphere.center() - mWorldPos) - sphere.r > mEnd);
}

bool uPointShadowLight::overlapsBox(const ZeAabb& box) const {
    return uPointLight::cubeOverlapsBox(mWorldPos, mEnd, box);
}

void uSpotShadowLight::registerProperties(ZePropertyList& list) {
    uShadowLight::registerProperties(list);
    list.add(P("Coord", P::TypeGroup, kGroup, this));
    list.add(P("mPos", P::TypeVector3, 0, this, &mPos));
    list.add(P("mDir", P::TypeVector3, 0, this, &mDir));
    list.add(P("mTargetPos", P::TypeVector3, 0, this, &mTargetPos));
    list.add(P("mTargetMode", P::TypeBool, 0, this, &mTargetMode));
    list.add(P("mpTarget", P::TypeClassRef, P::FlagReference, this, &mpTarget));
    list.add(P("mTargetNo", P::TypeS32, 0, this, &mTargetNo));
    list.add(P("", P::TypeGroupEnd, P::FlagNoWrite, this));
    list.add(P("Attenuation", P::TypeGroup, kGroup, this));
    list.add(P("mStart", P::TypeF32, 0, this, &mStart));
    list.add(P("mEnd", P::TypeF32, 0, this, &mEnd));
    list.add(P("mCone", P::TypeF32, 0, this, &mCone));
    list.add(P("mSpread", P::TypeF32, 0, this, &mSpread));
    list.add(P("", P::TypeGroupEnd, P::FlagNoWrite, this));
}

void uSpotShadowLight::move() {
    uShadowLight::move();
    mpTarget = uLight::dropDead(mpTarget);
    mWorldPos = uLight::carry(mpParent, mParentNo, mPos, true);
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
    list.add(P("Coord", P::TypeGroup, kGroup, this));
    list.add(P("mPosA", P::TypeVector3, 0, this, &mPosA));
    list.add(P("mPosB", P::TypeVector3, 0, this, &mPosB));
    list.add(P("Attenuation", P::TypeGroup, kGroup, this));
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
    sphere = sphereAt(c, length(c - mWorldPosA) + mEnd);
    return true;
}

f32 uCapsuleShadowLight::getInfluence(const ZeVector3& position) const {
    const ZeVector3 e = mWorldPosB - mWorldPosA;
    ZeVector3 v = position - mWorldPosA;
    // A segment shorter than sqrt(0.001) counts as its first end.
    const f32 lengthSqE = lengthSq(e);
    if (!(lengthSqE < 0.001f))
        v = v - e * std::clamp(dot(e, v) / lengthSqE, 0.0f, 1.0f);
    return distanceFalloff(length(v), mStart, mEnd);
}

uCuboidShadowLight::uCuboidShadowLight() {
    mKind = KindCuboid;
    mLocalMatrix.m[0][0] = mLocalMatrix.m[1][1] = mLocalMatrix.m[2][2] = 500.0f;
    mLocalMatrix.m[3][3] = 1.0f;
    mWorldMatrix = mLocalMatrix;
}

void uCuboidShadowLight::registerProperties(ZePropertyList& list) {
    uShadowLight::registerProperties(list);
    list.add(P("Coord", P::TypeGroup, kGroup, this));
    list.add(P("mCenter", P::TypeVector3, 0, this, &mCenter));
    list.add(P("mAngle", P::TypeVector3, P::FlagAccessor | P::FlagNoWrite, this,
               zePropertyGetter<&uCuboidShadowLight::getAngle>,
               zePropertySetter<&uCuboidShadowLight::setAngle>));
    list.add(P("mQuat", P::TypeQuaternion, 0, this, &mQuat));
    list.add(P("mTopFace", P::TypeF32, 0, this, &mTopFace));
    list.add(P("mBottomFace", P::TypeF32, 0, this, &mBottomFace));
    list.add(P("mFrontFace", P::TypeF32, 0, this, &mFrontFace));
    list.add(P("mBackFace", P::TypeF32, 0, this, &mBackFace));
    list.add(P("mLeftFace", P::TypeF32, 0, this, &mLeftFace));
    list.add(P("mRightFace", P::TypeF32, 0, this, &mRightFace));
    list.add(P("Adjust center", P::TypeEvent, P::FlagNoWrite | P::FlagCommand, this, &adjustCenterEvent));
    list.add(P("Attenuation", P::TypeGroup, kGroup, this));
    list.add(P("mDecayStart", P::TypeVector3, 0, this, &mDecayStart));
}

ZeVector3 uCuboidShadowLight::getAdjustedCenter() const {
    const ZeVector3 offset((mRightFace - mLeftFace) * 0.5f, (mTopFace - mBottomFace) * 0.5f,
                           (mBackFace - mFrontFace) * 0.5f);
    return rotate(quatToMatrix(mQuat), offset) + mCenter;
}

void uCuboidShadowLight::adjustCenter() {
    mCenter = getAdjustedCenter();
    mTopFace = mBottomFace = (mTopFace + mBottomFace) * 0.5f;
    mFrontFace = mBackFace = (mFrontFace + mBackFace) * 0.5f;
    mLeftFace = mRightFace = (mLeftFace + mRightFace) * 0.5f;
}

ZeVector3 uCuboidShadowLight::getAngle() const { return quatToMatrix(mQuat).getEulerZXY(); }

void uCuboidShadowLight::setAngle(const ZeVector3& angles) {
    ZeMatrix rotation;
    rotation.setRotationZXY(angles);
    ZeQuaternion q = matrixToQuat(rotation);
    if (q.w < 0.0f)
        q = ZeQuaternion(-q.x, -q.y, -q.z, -q.w);
    mQuat = q;
}

void uCuboidShadowLight::move() {
    uShadowLight::move();
    const ZeVector3 half((mRightFace + mLeftFace) * 0.5f, (mTopFace + mBottomFace) * 0.5f,
                         (mBackFace + mFrontFace) * 0.5f);
    const ZeMatrix rotation = quatToMatrix(mQuat);
    mLocalMatrix.setRow(0, rotation.row(0) * half.x, 0.0f);
    mLocalMatrix.setRow(1, rotation.row(1) * half.y, 0.0f);
    mLocalMatrix.setRow(2, rotation.row(2) * half.z, 0.0f);
    mLocalMatrix.setRow(3, getAdjustedCenter(), 1.0f);
    const ZeMatrix* parent = mpParent ? mpParent->getWorldMatrix(mParentNo) : nullptr;
    mWorldMatrix = parent ? mLocalMatrix * *parent : mLocalMatrix;
    mInvWorldMatrix = inverse(mWorldMatrix);
    mDecayScale = ZeVector3(1.0f / (1.0f - mDecayStart.x), 1.0f / (1.0f - mDecayStart.y),
                            1.0f / (1.0f - mDecayStart.z));
}

bool uCuboidShadowLight::getBoundingSphere(ZeSphere& sphere) const {
    const ZeVector3 c = mWorldMatrix.translation();
    sphere = sphereAt(c, length(transformPoint(mWorldMatrix, ZeVector3(1.0f, 1.0f, 1.0f)) - c));
    return true;
}

f32 uCuboidShadowLight::getInfluence(const ZeVector3& position) const {
    const ZeVector3 l = transformPoint(mInvWorldMatrix, position);
    const f32 local[3] = {l.x, l.y, l.z};
    const f32 start[3] = {mDecayStart.x, mDecayStart.y, mDecayStart.z};
    const f32 scale[3] = {mDecayScale.x, mDecayScale.y, mDecayScale.z};
    f32 result = mIntensity;
    for (u32 axis = 0; axis < 3; ++axis) {
        const f32 a = std::min(std::fabs(local[axis]), 1.0f);
        result *= 1.0f - scale[axis] * std::max(a - start[axis], 0.0f);
    }
    return result;
}
