/*
 * Places a spot light in the world and tells how strongly it lights a point and whether a sphere
 * or box may be within its reach. move() turns the local position, direction or target into
 * mWorldPos and mWorldDir; the queries read these, so they answer for the last move(). The static
 * functions hold the cone geometry and take it as plain arguments, while the members pass in their
 * own fields.
 */
#include "uSpotLight.h"

#include "ZeProperty.h"
#include "uCoord.h"

#include <cmath>

ZE_CLASS_DEFINE(uSpotLight, uLight, Unit)
ZE_CLASS_DEFINE(uSynchroSpotLight, uSpotLight, Unit)

namespace {

// Turns a full angle in degrees into half of it in radians: 30 gives 0.2618, or 15 degrees.
constexpr f32 kHalfDegree = 0.5f * 0.017453292f;

}  // namespace

uSpotLight::uSpotLight() {
    mKind = KindSpot;
    mAttr |= ATTR_RANGE;
}

void uSpotLight::registerProperties(ZePropertyList& list) {
    uLight::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Coord");
    list.add(P("mPos", P::TypeVector3, 0, this, &mPos));
    list.add(P("mDir", P::TypeVector3, 0, this, &mDir));
    list.add(P("mTargetPos", P::TypeVector3, 0, this, &mTargetPos));
    list.add(P("mTargetMode", P::TypeBool, 0, this, &mTargetMode));
    list.add(P("mpParent", P::TypeClassRef, P::FlagReference, this, &mpParent));
    list.add(P("mParentNo", P::TypeS32, 0, this, &mParentNo));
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

void uSpotLight::move() {
    // Dead units are dropped before carry() is given the pointers. The position must then be ready
    // before the direction, because target mode subtracts it from the carried target point.
    mpParent = dropDead(mpParent);
    mpTarget = dropDead(mpTarget);
    mWorldPos = carry(mpParent, mParentNo, mPos, true);
    if (!mTargetMode)
        mWorldDir = carry(mpParent, mParentNo, mDir, false);
    else
        mWorldDir = normalize(carry(mpTarget, mTargetNo, mTargetPos, true) - mWorldPos);
}

bool uSpotLight::getBoundingSphere(ZeSphere& sphere) const {
    sphere = sphereAt(mWorldPos + mWorldDir * (mEnd * 0.5f), mEnd * 0.5f);
    return true;
}

bool uSpotLight::coneFalloff(const ZeVector3& apex, const ZeVector3& axis, f32 start, f32 end, f32 cone,
                             f32 spread, const ZeVector3& p, f32& weight, ZeVector3& dir) {
    const ZeVector3 v = p - apex;
    const f32 d = length(v);
    dir = normalize(v);
    if (d > end)
        return false;
    // Cosines are compared, so `axis` must have unit length, and a larger value lies nearer the
    // axis. With cone 30 and spread 10, outer is cos 15 = 0.966 and inner cos 10 = 0.985.
    const f32 t = dot(axis, dir);
    const f32 outer = std::cos(cone * 0.008726646f);
    const f32 inner = std::cos((cone - spread) * 0.008726646f);
    if (outer > t)
        return false;
    weight = start > d ? 1.0f : 1.0f - (d - start) / (end - start);
    // The edge factor falls from 1 at inner to 0 at outer, linearly in the cosine. With a spread
    // of 0 the two are equal and this division is not reached.
    if (inner > t)
        weight *= 1.0f - (t - inner) / (outer - inner);
    return true;
}

bool uSpotLight::getInfluence(const ZeVector3& position, SHCoef& out) const {
    f32 w;
    ZeVector3 dir;
    if (!coneFalloff(mWorldPos, mWorldDir, mStart, mEnd, mCone, mSpread, position, w, dir))
        return false;
    directionalRecord(-dir, mColor, w, out);
    return true;
}

bool uSpotLight::coneOverlapsSphere(const ZeVector3& apex, const ZeVector3& dir, f32 end, f32 cone,
                                    const ZeSphere& sphere) {
    const ZeVector3 v = sphere.center() - apex;
    const f32 d = length(v);
    if (d - sphere.r > end)
        return false;
    // The apex is inside the sphere; returning here also keeps the ratio given to asin below 1.
    if (d <= sphere.r)
        return true;
    // Widens the half angle by the angle the sphere covers from the apex: radius 100 at distance
    // 1000 adds 5.7 degrees to 15, so the centre may lie 20.7 degrees off the axis.
    return !(std::cos(std::asin(sphere.r / d) + cone * kHalfDegree) > dot(dir, normalize(v)));
}

bool uSpotLight::overlapsSphere(const ZeSphere& sphere) const {
    return coneOverlapsSphere(mWorldPos, mWorldDir, mEnd, mCone, sphere);
}

bool uSpotLight::pyramidOverlapsBox(const ZeVector3& apex, const ZeVector3& dir, f32 end, f32 cone,
                                    const ZeAabb& box) {
    const ZeVector3 far = apex + dir * end;
    const f32 half = std::tan(cone * kHalfDegree) * end;
    // A steep `dir` takes Z instead of Y, as the cross product with a nearly parallel vector would
    // be too short to normalise.
    const ZeVector3 up =
        std::fabs(dir.y) > 0.707f ? ZeVector3(0.0f, 0.0f, 1.0f) : ZeVector3(0.0f, 1.0f, 0.0f);
    const ZeVector3 e1 = normalize(cross(cross(up, dir), dir));
    const ZeVector3 a = e1 * half;
    const ZeVector3 b = cross(e1, dir) * half;
    ZePlane planes[6] = {makePlane(dir, apex + dir), makePlane(-dir, far)};
    const ZeVector3 corner[4] = {far + a + b, far + a - b, far - a - b, far - a + b};
    for (u32 i = 0; i < 4; ++i) {
        ZePlane& side = planes[2 + i];
        side.setFromPoints(apex, corner[i], corner[(i + 1) % 4]);
        // Normals point into the pyramid, where the far square's centre lies.
        if (dot(side.normal(), far) + side.dist < 0.0f)
            side = ZePlane{-side.nx, -side.ny, -side.nz, -side.dist};
    }
    const ZeVector3 c = (box.min + box.max) * 0.5f;
    const ZeVector3 e = box.max - c;
    for (const ZePlane& plane : planes) {
        const ZeVector3 n = plane.normal();
        // Tests the box corner farthest along the normal: if that is behind one plane, so is the
        // whole box. Passing all six does not prove contact, so a box near an edge may be accepted
        // without touching.
        if (dot(n, c) + plane.dist + std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z <
            0.0f)
            return false;
    }
    return true;
}

bool uSpotLight::overlapsBox(const ZeAabb& box) const {
    return pyramidOverlapsBox(mWorldPos, mWorldDir, mEnd, mCone, box);
}

uSynchroSpotLight::uSynchroSpotLight(cUnit* owner, uintptr_t key1, uintptr_t key2)
    : mSynchro(owner, key1, key2) {}
