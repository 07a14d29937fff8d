/*
 * Turns a unit so that its up axis approaches the ground normal under four probes. adjust() does
 * the work for both public moves: it builds an upright frame from the unit's heading, finds a
 * ground point per probe, sums the normals between neighbouring probes and rotates the unit by a
 * limited step. setup() has to supply the probes first, because the ray lengths and height limits
 * are derived from their lengths. Without probes, or with ground following off, the target is
 * straight up.
 */
#include "cSlopeAdj.h"
#include "GameShared.h"

#include "GameMath.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "sCollision.h"
#include "uCoord.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(cSlopeAdj, ZeObject, Default)
ZE_CLASS_DEFINE(cSlopeAdjSp, ZeObject, Default)

namespace {

constexpr u32 kSlopeGroundList = 1;
constexpr u32 kCastNum = 2;
// About 177.4 degrees. Beyond it the divisor in arcFromForward() nears zero and the cross product
// gives no usable axis.
constexpr f32 kHalfTurnDot = -0.999f;

/// The shortest arc that takes (0, 0, 1) onto the unit vector `h`; a half turn about Y when they are
/// nearly opposite.
ZeQuaternion arcFromForward(const ZeVector3& h) {
    const ZeVector3 forward(0.0f, 0.0f, 1.0f);
    const f32 d = dot(forward, h);
    if (d < kHalfTurnDot)
        return ZeQuaternion(0.0f, 1.0f, 0.0f, 0.0f);
    // This is twice the cosine of half the angle. For a heading at 90 degrees, d is 0 and s is
    // 1.414, so the axis part has length 0.707 and w is 0.707.
    const f32 s = std::sqrt(2.0f * (1.0f + d));
    const ZeVector3 axis = cross(forward, h) * (1.0f / s);
    return ZeQuaternion(axis.x, axis.y, axis.z, s * 0.5f);
}

/// `normal` without its part along `axis`, turned toward straight up so that the share `keep` of its tilt
/// remains; zero when nothing is left of it.
ZeVector3 dampTilt(const ZeVector3& normal, const ZeVector3& axis, f32 keep) {
    ZeVector3 tilt = normal - axis * dot(normal, axis);
    if (length(tilt) < kZeEpsilon)
        return ZeVector3();
    const ZeVector3 from = tilt;
    // With a tilt of 20 degrees and `keep` 0.25 the vector turns 15 degrees toward up and 5
    // remain.
    rotateVecTowards(tilt, from, kUp, angleBetween(kUp, from) * (1.0f - keep));
    return tilt;
}

}  // namespace

void cSlopeAdj::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mSleep", P::TypeBool, 0, this, &mSleep));
    list.add(P("mAdjustHeight", P::TypeF32, P::FlagArray, this, mAdjustHeight, kProbeNum));
    list.add(P("mCheckHeight", P::TypeF32, P::FlagArray, this, mCheckHeight, kProbeNum));
    list.add(P("mNormal", P::TypeVector3, 0, this, &mNormal));
    list.add(P("mRadSpd", P::TypeF32, 0, this, &mRadSpd));
    // The angle itself is not stored: reading derives it from probe 0, and writing recomputes both
    // height arrays.
    list.add(P("mRadMax", P::TypeF32, 0, this, zePropertyGetter<&cSlopeAdj::getRadMax>,
               zePropertySetter<&cSlopeAdj::setRadMax>));
}

void cSlopeAdj::setup(const ZeVector3* probes, f32 maxTilt, f32 turnSpeed) {
    mpProbe = probes;
    mRadSpd = turnSpeed;
    mNormal = kUp;
    mSleep = false;
    // Must come after mpProbe is set, since setRadMax() returns early without probes and would
    // leave the old heights.
    setRadMax(maxTilt);
}

f32 cSlopeAdj::getRadMax() const {
    if (!mpProbe)
        return 0.0f;
    const f32 probeLength = length(mpProbe[0]);
    // The clamp keeps rounding or edited heights from taking asin outside its domain, which would
    // give NaN.
    return probeLength > 0.0f ? std::asin(std::clamp(mAdjustHeight[0] / probeLength, -1.0f, 1.0f)) : 0.0f;
}

void cSlopeAdj::setRadMax(f32 value) {
    if (!mpProbe)
        return;
    for (u32 i = 0; i < kProbeNum; ++i) {
        // For a probe of length 100 and a value of 30 degrees, the adjust height is 50 and the
        // check height 75.
        mAdjustHeight[i] = length(mpProbe[i]) * std::sin(value);
        mCheckHeight[i] = 1.5f * mAdjustHeight[i];
    }
}

void cSlopeAdj::move(uCoord& unit, u32 mask, bool useGround) { adjust(unit, 1.0f, 1.0f, mask, useGround); }

void cSlopeAdj::moveLimited(uCoord& unit, f32 sideways, f32 forward, u32 mask, bool useGround) {
    adjust(unit, sideways, forward, mask, useGround);
}

void cSlopeAdj::getHeadingFrame(ZeMatrix& out, const uCoord& unit) {
    const ZeMatrix& world = *unit.getWorldMatrix(-1);
    const ZeVector3 z = normalize(world.row(2));
    ZeVector3 heading(z.x, 0.0f, z.z);
    if (length(heading) < kZeEpsilon) {
        // Facing straight up or down: the up axis shows the heading.
        const ZeVector3 y = world.row(1);
        heading = ZeVector3(y.x, 0.0f, y.z);
    }
    // If neither axis has a horizontal part, +Z stands in, so normalize() does not get a zero
    // vector.
    heading = length(heading) < kZeEpsilon ? ZeVector3(0.0f, 0.0f, 1.0f) : normalize(heading);
    out = quatToMatrix(arcFromForward(heading));
    // The rotation built from the heading carries no scale, so it is put back here and the probe
    // offsets grow with the unit.
    const ZeVector3& scale = unit.getScale();
    for (u32 r = 0; r < 3; ++r)
        out.setRow(r, out.row(r) * scale[r], 0.0f);
    out.setRow(3, world.translation(), 1.0f);
}

ZeVector3 cSlopeAdj::getGroundPoint(const ZeMatrix& frame, u32 probe, u32 mask) const {
    const ZeVector3& p = mpProbe[probe];
    const f32 check = mCheckHeight[probe];
    const f32 adjustHeight = mAdjustHeight[probe];
    const ZeVector3 top = transformPoint(ZeVector3(p.x, p.y + check, p.z), frame);
    const ZeVector3 bottom = transformPoint(ZeVector3(p.x, p.y - check, p.z), frame);
    const f32 base = transformPoint(p, frame).y;
    // A miss keeps the ray's bottom; at unit scale the clamp below then lifts it to `base -
    // adjustHeight`, so a probe over a gap counts as the deepest allowed ground.
    ZeVector3 ground = bottom;
    if (const sCollision* collision = sCollision::spInstance) {
        const ZeVector3 direction = normalize(bottom - top);
        ZeVector3 start = top;
        for (u32 cast = 0; cast < kCastNum; ++cast) {
            ZeVector3 hit;
            ZePlane plane;
            if (!collision->checkSegment(ZeLineSegment(start, bottom), &hit, &plane, nullptr,
                                         kSlopeGroundList, mask))
                break;
            if (plane.ny > 0.0f) {
                ground = hit;
                break;
            }
            // A wall or an overhang: look again just past it.
            start = hit + direction;
        }
    }
    // Limits how steep the probes can make the normal: a high step or a deep hole counts only up
    // to the adjust height.
    ground.y = std::clamp(ground.y, base - adjustHeight, base + adjustHeight);
    return ground;
}

// Each frame: the unit tilts toward the ground's normal under its probes, by at most `mRadSpd` a frame;
// `sideways` and `forward` damp the tilt about each axis. Without ground it turns back upright.
void cSlopeAdj::adjust(uCoord& unit, f32 sideways, f32 forward, u32 mask, bool useGround) {
    if (mSleep)
        return;
    ZeMatrix frame;
    getHeadingFrame(frame, unit);
    if (useGround && mpProbe) {
        const ZeVector3& origin = unit.getPos();
        ZeVector3 toGround[kProbeNum];
        for (u32 i = 0; i < kProbeNum; ++i)
            toGround[i] = normalize(getGroundPoint(frame, i, mask) - origin);
        ZeVector3 sum;
        // The probe order sets the sign: going from +X to +Z, cross(Z, X) gives +Y. Probes listed
        // the other way round would give a normal pointing down.
        for (u32 i = 0; i < kProbeNum; ++i)
            sum += normalize(cross(toGround[(i + 1) % kProbeNum], toGround[i]));
        mNormal = normalize(sum);
        if (sideways != 1.0f || forward != 1.0f) {
            const ZeVector3 t1 = dampTilt(mNormal, normalize(frame.row(0)), sideways);
            const ZeVector3 t2 = dampTilt(mNormal, normalize(frame.row(2)), forward);
            mNormal = normalize(t1 + t2);
        }
    } else {
        mNormal = kUp;
    }
    ZeQuaternion quat = unit.getQuat();
    // The limit is per call and not scaled by frame time. At the default of one degree, a 30
    // degree slope needs at least 30 calls.
    rotateQuatTowards(quat, normalize(unit.getWorldMatrix(-1)->row(1)), mNormal, mRadSpd);
    unit.setQuat(quat);
}
