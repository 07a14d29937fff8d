/*
 * Computes limited turns, rotation frames, plane and segment geometry, yaw gaps and distance fades
 * for game objects. Most public functions are thin wrappers: the helpers in the unnamed namespace
 * find a rotation or an intersection, and the wrapper applies it to a quaternion, a vector or a
 * point. Nothing is stored between calls. The functions that read the world fetch the renderer,
 * player, collision or main object anew on each call and have a fixed answer for when it is
 * absent.
 */
#include "GameMath.h"

#include "ZeAngle.h"
#include "ZeShapes.h"
#include "cPlayer.h"
#include "cTrans.h"
#include "sCollision.h"
#include "sRender.h"
#include "sVelderMain.h"

#include <cmath>

namespace {

constexpr f32 kAlignedDot = 0.9999999f;  // at or above this, facing and direction agree
constexpr f32 kOppositeLimit = -0.999f;  // below this, the shortest arc is a half turn
constexpr f32 kAuxiliaryLimit = 0.01f;   // a component below this picks that auxiliary axis
constexpr f32 kUpLimit = 0.925f;         // the look-at frame leaves the world up from here on
constexpr f32 kTurnNudge = 0.1f;         // the basis builders' step away from a parallel hint
constexpr u32 kBounceList = 1;
constexpr u32 kBounceAttributes = 0x18F400;
constexpr u32 kHitClasses = 0xF;

bool isDegenerate(const ZeVector3& v) { return length(v) < kZeEpsilon; }

// Rounding can push the dot product of two unit vectors just past 1 or -1, where acos would give a
// NaN.
f32 clampUnit(f32 value) { return value > 1.0f ? 1.0f : value < -1.0f ? -1.0f : value; }

/// Radians to 12-bit units, truncated toward zero.
s32 toUnits(f32 radians) { return s32(radians * kZeAnglePerRadian); }

// The axis must be a unit vector, or the result is not a unit quaternion. A quarter turn about Y
// gives (0, 0.7071, 0, 0.7071).
ZeQuaternion axisRotation(const ZeVector3& axis, f32 angle) {
    const f32 s = std::sin(angle * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

/// The Z axis of q: where a character faces.
ZeVector3 facingAxis(const ZeQuaternion& q) { return quatToMatrix(q).row(2); }

ZeVector3 flatOf(const ZeVector3& v) { return {v.x, 0.0f, v.z}; }

/// The horizontal facing of q and the horizontal direction, normalised; false when either is degenerate.
bool yawPair(const ZeQuaternion& q, const ZeVector3& direction, ZeVector3& facing, ZeVector3& d) {
    facing = flatOf(facingAxis(q));
    d = flatOf(direction);
    // Tested before normalising, since a facing straight up or down leaves almost nothing once its
    // y is dropped. On false the outputs hold the flat vectors, not unit ones.
    if (isDegenerate(facing) || isDegenerate(d))
        return false;
    facing = normalize(facing);
    d = normalize(d);
    return true;
}

/// The signed 12-bit gap from the facing to the direction, 0 when they agree.
s32 signedYaw(const ZeVector3& facing, const ZeVector3& d) {
    const f32 c = dot(facing, d);
    if (c >= kAlignedDot)
        return 0;
    // The arc cosine gives only the size, 0 to 2048; the sign comes from the y component of facing
    // × d. Facing +Z with d at +X gives +1 there, so the quarter turn is +1024; d at -X gives
    // -1024.
    const s32 gap = toUnits(std::acos(clampUnit(c))) & s32(kZeAngleMask);
    return facing.z * d.x - d.z * facing.x < 0.0f ? -gap : gap;
}

/// The limited shortest arc from `from` to `to` in `r`; false when the maximum cut it.
bool limitedArc(ZeQuaternion& r, const ZeVector3& from, const ZeVector3& to, f32 maximum) {
    const ZeVector3 f = normalize(from);
    const ZeVector3 t = normalize(to);
    const f32 c = dot(f, t);
    const f32 angle = std::acos(clampUnit(c));
    // Near a half turn the cross product of f and t shrinks toward zero and no longer fixes an
    // axis, so one perpendicular to f is made from an auxiliary axis.
    if (c < kOppositeLimit) {
        // The auxiliary axis must not be parallel to f, or their cross product would vanish. For f
        // = (0, 0, 1) the x component is 0, so h is X and the turn goes about +Y.
        const ZeVector3 h = zeAbs(f.x) < kAuxiliaryLimit   ? ZeVector3(1.0f, 0.0f, 0.0f)
                            : zeAbs(f.y) < kAuxiliaryLimit ? ZeVector3(0.0f, 1.0f, 0.0f)
                                                           : ZeVector3(0.0f, 0.0f, 1.0f);
        // A half turn: sin(π/2) and cos(π/2) taken exactly, so a limited half turn goes the positive way.
        const ZeVector3 axis = normalize(cross(f, h));
        r = {axis.x, axis.y, axis.z, 0.0f};
    } else {
        // Half-angle form without trigonometry: s is 2·cos(θ/2) and the cross product has length
        // sin θ, so dividing by s leaves sin(θ/2). For a quarter turn c is 0, s is 1.4142 and w is
        // 0.7071. The branch above keeps s away from zero.
        const f32 s = zeSqrt(2.0f * (1.0f + c));
        const ZeVector3 axis = cross(f, t);
        r = {axis.x / s, axis.y / s, axis.z / s, s * 0.5f};
    }
    if (!(maximum < angle))
        return true;
    // The share of the whole turn that is allowed: a maximum of 0.5 against an angle of 2 takes a
    // quarter of it. A maximum of zero or less gives the identity, so nothing turns.
    r = slerp(ZeQuaternion::identity(), r, maximum > 0.0f ? maximum / angle : 0.0f);
    return false;
}

// Degenerate means the rotation was not written and must not be applied. Cut and Fitted both carry
// a usable rotation, but the callers report only Fitted as true.
enum class AxisTurn { Degenerate, Cut, Fitted };

/// The turn about `axis` that takes the projection of `from` toward that of `to`, limited, in `r`.
AxisTurn turnAboutAxis(ZeQuaternion& r, const ZeVector3& axis, const ZeVector3& from, const ZeVector3& to,
                       f32 maximum) {
    const ZeVector3 a = normalize(axis);
    // Removing the part along the axis leaves what a turn about it can change: (0, 3, 4) about Y
    // becomes (0, 0, 4).
    ZeVector3 pf = from - a * dot(from, a);
    ZeVector3 pt = to - a * dot(to, a);
    if (length(pf) <= kZeEpsilon || length(pt) <= kZeEpsilon)
        return AxisTurn::Degenerate;
    pf = normalize(pf);
    pt = normalize(pt);
    f32 angle = std::acos(clampUnit(dot(pf, pt)));
    const bool fitted = !(maximum < angle);
    // The limit cuts the size before the sign is chosen, so a cut turn still goes the same way as
    // the whole one.
    if (!fitted)
        angle = maximum;
    // A positive turn about the axis carries pf toward pt when (pf × pt)·axis is positive.
    if (dot(cross(pt, pf), a) > 0.0f)
        angle = -angle;
    r = axisRotation(a, angle);
    return fitted ? AxisTurn::Fitted : AxisTurn::Cut;
}

/// The turn of q about its own Y (yaw) or X (pitch) axis toward `direction` turned by `offset`. `maximum`
/// limits it unless `limited` is false. True when it fitted or there was nothing to do.
bool turnToward(TurnKind kind, ZeQuaternion& q, const ZeVector3& direction, f32 maximum, f32 offset,
                bool limited) {
    const bool yaw = kind == TurnYaw;
    ZeVector3 facing = facingAxis(q);
    ZeVector3 d = direction;
    if (yaw)
        facing.y = d.y = 0.0f;
    else
        facing.x = d.x = 0.0f;
    // Having nothing to turn toward counts as finished, so a caller that repeats the turn until it
    // gets true does not wait on it.
    if (isDegenerate(facing) || isDegenerate(d))
        return true;
    facing = normalize(facing);
    d = normalize(d);
    // The offset turns the wanted direction, not q, and keeps its unit length. A positive one
    // carries +Z toward +X for yaw and +Y toward +Z for pitch.
    if (offset != 0.0f) {
        const f32 c = std::cos(offset);
        const f32 s = std::sin(offset);
        d = yaw ? ZeVector3(d.x * c + d.z * s, 0.0f, -d.x * s + d.z * c)
                : ZeVector3(0.0f, d.y * c - d.z * s, d.y * s + d.z * c);
    }
    f32 c = dot(facing, d);
    // Only the lower end needs a clamp, because a value at or above the aligned limit returns
    // before the arc cosine.
    if (c < -1.0f)
        c = -1.0f;
    if (c >= kAlignedDot)
        return true;
    f32 angle = std::acos(c);
    bool fitted = true;
    if (limited && angle > maximum) {
        angle = maximum;
        fitted = false;
    }
    // The component of facing × d along the turning axis, y for yaw and x for pitch. For exactly
    // opposite directions it is 0 and the turn goes the positive way.
    const f32 side = yaw ? facing.z * d.x - d.z * facing.x : facing.y * d.z - facing.z * d.y;
    if (side < 0.0f)
        angle = -angle;
    // The gap was measured with world components, but the turn goes about q's own axis, read as a
    // world direction from its matrix. That is why the rotation multiplies from the left.
    const ZeVector3 axis = quatToMatrix(q).row(yaw ? 1 : 0);
    q = axisRotation(axis, angle) * q;
    return fitted;
}

/// The builders' common start: zero axes replaced, a hint parallel to the axis nudged off it.
void prepareAxes(ZeVector3& p, ZeVector3& s) {
    if (p == gZeVectorZero)
        p = ZeVector3(1.0f, 0.0f, 0.0f);
    if (s == gZeVectorZero)
        s = ZeVector3(0.0f, 1.0f, 0.0f);
    // The second step serves an axis along X, which a step in x cannot leave: p = (1, 0, 0) and s
    // = (2, 0, 0) are still parallel at (2.1, 0, 0), and (2.1, 0.1, 0) ends the loop.
    const ZeVector3 nudges[] = {{kTurnNudge, 0.0f, 0.0f}, {0.0f, kTurnNudge, 0.0f}, {0.0f, kTurnNudge, 0.0f}};
    for (const ZeVector3& nudge : nudges) {
        // Compared with exact zero, so a hint that is merely close to parallel is used unchanged.
        if (!(cross(p, s) == gZeVectorZero))
            break;
        s += nudge;
    }
}

/// Normalised rotation rows with fourth component 0; the translation row keeps x, y, z and gets w 1.
void setBasis(ZeMatrix& out, const ZeVector3& x, const ZeVector3& y, const ZeVector3& z) {
    // Normalising here lets the builders pass raw cross products, whose lengths depend on both
    // inputs.
    out.setRow(0, normalize(x), 0.0f);
    out.setRow(1, normalize(y), 0.0f);
    out.setRow(2, normalize(z), 0.0f);
    out.m[3][3] = 1.0f;
}

/// Where the line from `origin` along the unit (or degenerate) `direction` meets the plane.
bool intersectLine(ZeVector3& out, const ZePlane& plane, const ZeVector3& origin,
                   const ZeVector3& direction) {
    const ZeVector3 n = plane.normal();
    const f32 along = dot(n, direction);
    if (zeAbs(along) < kZeEpsilon)
        return false;
    // Putting origin + direction·t into the plane equation and solving for t. From (0, 5, 0)
    // straight down to the plane y = 0, along is -1 and t is 5. A negative t, a point behind the
    // origin, is kept.
    const f32 t = -(dot(n, origin) + plane.dist) / along;
    out = origin + direction * t;
    return true;
}

}  // namespace

f32 getSegmentParam(const ZeVector3& p, const ZeVector3& a, const ZeVector3& b) {
    const ZeVector3 ab = b - a;
    const f32 size = dot(ab, ab);
    // For p = (3, 4, 0) on the segment from the origin to (10, 0, 0) this is 30 / 100 = 0.3.
    return size <= kZeEpsilon ? 0.0f : dot(p - a, ab) / size;
}

void closestPointOnSegment(ZeVector3& out, const ZeVector3& p, const ZeVector3& a, const ZeVector3& b) {
    f32 t = getSegmentParam(p, a, b);
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    out = a + (b - a) * t;
}

f32 planeDistance(const ZePlane& plane, const ZeVector3& p) { return dot(plane.normal(), p) + plane.dist; }

void projectOnPlane(ZeVector3& out, const ZePlane& plane, const ZeVector3& p) {
    const ZeVector3 n = plane.normal();
    // The result lies on the plane only for a unit normal; another length scales the correction by
    // its square.
    out = p - n * (dot(n, p) + plane.dist);
}

bool intersectSegmentPlane(ZeVector3& out, const ZePlane& plane, const ZeVector3& p0, const ZeVector3& p1) {
    // A unit direction makes the parallel test independent of the segment's length. Two equal
    // points give a zero direction and so false.
    return intersectLine(out, plane, p0, normalize(p1 - p0));
}

bool intersectRayPlane(ZeVector3& out, const ZePlane& plane, const ZeVector3& origin,
                       const ZeVector3& direction) {
    return intersectLine(out, plane, origin, normalize(direction));
}

bool projectToScreen(ZeVector3& out, const cTrans& trans, const ZeVector3& point) {
    const ZeVector4 screen = trans.worldToScreenF(point);
    // Written before the checks, so the caller also gets a position when the answer is false.
    out = ZeVector3(screen.x, screen.y, screen.z);
    const ZeMatrix& m = trans.getBlock().mViewProj;
    // The fourth clip component of the point under the view-projection matrix, from the last
    // column. It is worked out here because its sign tells front from behind.
    const f32 w = point.x * m.m[0][3] + point.y * m.m[1][3] + point.z * m.m[2][3] + m.m[3][3];
    const sRender* render = sRender::spInstance;
    if (!render || !(w > 0.0f))
        return false;
    const f32 width = f32(render->getBackBufferSize().w);
    const f32 height = f32(render->getBackBufferSize().h);
    return screen.x >= 0.0f && screen.x < width && screen.y >= 0.0f && screen.y < height;
}

void reflectVector(ZeVector3& out, const ZeVector3& v, const ZeVector3& n, f32 scale) {
    const ZeVector3 unit = normalize(n);
    // The absolute value makes the push go along +n whatever the sign of the dot product. It is a
    // mirror reflection for a v heading against n: (1, -1, 0) on n = (0, 1, 0) becomes (1, 1, 0)
    // at scale 1.
    out = (v + unit * (2.0f * zeAbs(dot(v, unit)))) * scale;
}

ZePlane& planeFromNormalPoint(ZePlane& out, const ZeVector3& normal, const ZeVector3& point) {
    out = makePlane(normal, point);
    return out;
}

u32 getYawGap(const ZeQuaternion& q, const ZeVector3& origin, const ZeVector3& target) {
    ZeVector3 facing, d;
    if (!yawPair(q, target - origin, facing, d))
        return 0;
    return u32(toUnits(std::acos(clampUnit(dot(facing, d))))) & kZeAngleMask;
}

s32 getYawDiff(const ZeQuaternion& q, const ZeVector3& origin, const ZeVector3& target) {
    ZeVector3 facing, d;
    return yawPair(q, target - origin, facing, d) ? signedYaw(facing, d) : 0;
}

s32 getYawToReverseDir(const ZeQuaternion& q, const ZeVector3& direction) {
    ZeVector3 facing, d;
    if (!yawPair(q, direction, facing, d))
        return 0;
    // The mask wraps a negative gap: facing +Z with direction +X, the reverse is -X, the signed
    // gap -1024 and the result 3072.
    return signedYaw(facing, -d) & s32(kZeAngleMask);
}

void rotateQuatX(ZeQuaternion& q, f32 angle) { q = axisRotation({1.0f, 0.0f, 0.0f}, angle) * q; }
ZeMatrix flatTurnOntoX(const ZeVector3& u) {
    ZeMatrix frame = ZeMatrix::identity();
    if (u.x >= -0.999f) {
        // Points are row vectors, so u maps to u.x·row0 + u.z·row2. For u = (0, 0, 1) that is row
        // 2 alone, (1, 0, 0).
        frame.setRow(0, ZeVector3(u.x, 0.0f, -u.z), 0.0f);
        frame.setRow(2, ZeVector3(u.z, 0.0f, u.x), 0.0f);
    }
    return frame;
}

f32 distanceAlongX(const ZeMatrix& frame, const ZeVector3& start, const ZeVector3& point) {
    // Taking the difference of two transformed points cancels any translation in the frame.
    return transformPoint(point, frame).x - transformPoint(start, frame).x;
}

void fitParabola(f32 gM, f32 hM, f32 gT, f32 hT, f32& a, f32& b) {
    const f32 d = gM * gT * gT - gM * gM * gT;
    // The divisor equals gM·gT·(gT - gM), so it is zero when a point sits at the start or both
    // share one distance. The square is tested as well because a tiny gT can underflow there
    // alone.
    if (d == 0.0f || gT * gT == 0.0f) {
        a = kParabolaDefaultA;
        b = kParabolaDefaultB;
        return;
    }
    // Eliminating a from the two point equations leaves b. Through (10, 5) and (20, 0), d is 2000,
    // b is 2000 / 2000 = 1 and a is -20 / 400 = -0.05.
    b = (hM * gT * gT - gM * gM * hT) / d;
    a = (hT - b * gT) / (gT * gT);
}

void rotateQuatY(ZeQuaternion& q, f32 angle) { q = axisRotation({0.0f, 1.0f, 0.0f}, angle) * q; }
void rotateQuatZ(ZeQuaternion& q, f32 angle) { q = axisRotation({0.0f, 0.0f, 1.0f}, angle) * q; }
void rotateQuatX12(ZeQuaternion& q, s16 angle) { rotateQuatX(q, f32(angle) * kZeAngleStep); }
void rotateQuatY12(ZeQuaternion& q, s16 angle) { rotateQuatY(q, f32(angle) * kZeAngleStep); }
void rotateQuatZ12(ZeQuaternion& q, s16 angle) { rotateQuatZ(q, f32(angle) * kZeAngleStep); }

ZeVector3 turnVecY(const ZeVector3& v, f32 angle) {
    const f32 s = std::sin(angle), c = std::cos(angle);
    return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

// q is never consulted for its facing: from and to are world directions, so a caller turning a
// character passes its current facing as from. A cut turn is applied too.
bool rotateQuatTowards(ZeQuaternion& q, const ZeVector3& from, const ZeVector3& to, f32 maximum) {
    ZeQuaternion r;
    const bool fitted = limitedArc(r, from, to, maximum);
    q = r * q;
    return fitted;
}

bool rotateVecTowards(ZeVector3& v, const ZeVector3& from, const ZeVector3& to, f32 maximum) {
    ZeQuaternion r;
    const bool fitted = limitedArc(r, from, to, maximum);
    v = transformVector(v, quatToMatrix(r));
    return fitted;
}

bool rotateQuatAboutAxisTowards(ZeQuaternion& q, const ZeVector3& axis, const ZeVector3& from,
                                const ZeVector3& to, f32 maximum) {
    ZeQuaternion r;
    const AxisTurn turn = turnAboutAxis(r, axis, from, to, maximum);
    // Must return before r is used, since turnAboutAxis has not written it in this case.
    if (turn == AxisTurn::Degenerate)
        return false;
    q = r * q;
    return turn == AxisTurn::Fitted;
}

bool rotateVecAboutAxisTowards(ZeVector3& v, const ZeVector3& axis, const ZeVector3& from,
                               const ZeVector3& to, f32 maximum) {
    ZeQuaternion r;
    const AxisTurn turn = turnAboutAxis(r, axis, from, to, maximum);
    if (turn == AxisTurn::Degenerate)
        return false;
    v = transformVector(v, quatToMatrix(r));
    return turn == AxisTurn::Fitted;
}

bool turnQuatToward(TurnKind kind, ZeQuaternion& q, const ZeVector3& origin, const ZeVector3& target,
                    f32 maximum, f32 offset) {
    return turnToward(kind, q, target - origin, maximum, offset, true);
}

bool turnQuatPitchToward(ZeQuaternion& q, const ZeVector3& origin, const ZeVector3& target, f32 maximum,
                         f32 offset) {
    return turnQuatToward(TurnPitch, q, origin, target, maximum, offset);
}

bool turnQuatYawToward(ZeQuaternion& q, const ZeVector3& origin, const ZeVector3& target, f32 maximum,
                       f32 offset) {
    return turnQuatToward(TurnYaw, q, origin, target, maximum, offset);
}

bool turnQuatYawToward12(ZeQuaternion& q, const ZeVector3& origin, const ZeVector3& target, s32 maximum,
                         s32 offset) {
    return turnQuatToward(TurnYaw, q, origin, target, f32(maximum) * kZeAngleStep,
                          f32(offset) * kZeAngleStep);
}

void turnQuatYawToDir(ZeQuaternion& q, const ZeVector3& direction, s32 offset12) {
    // The maximum of 0 is only a filler; with limited false it is not looked at.
    turnToward(TurnYaw, q, direction, 0.0f, f32(offset12) * kZeAngleStep, false);
}

void makeLookAtMatrix(ZeMatrix& out, const ZeVector3& eye, const ZeVector3& target, bool withTranslation) {
    // The eye and the target must differ, or all three rotation rows come out zero.
    const ZeVector3 z = normalize(target - eye);
    ZeVector3 x, y;
    // Closer than about 22 degrees to the vertical, the cross product with the world up grows
    // short and X would swing wildly for small changes of the target.
    if (zeAbs(z.y) < kUpLimit) {
        x = normalize(cross(ZeVector3(0.0f, 1.0f, 0.0f), z));
        y = normalize(cross(z, x));
    } else {
        y = normalize(cross(z, ZeVector3(1.0f, 0.0f, 0.0f)));
        // The flip comes before X is derived from Y and Z, so the frame stays right-handed either
        // way.
        if (y.y < 0.0f)
            y = -y;
        x = normalize(cross(y, z));
    }
    out.setRow(0, x, 0.0f);
    out.setRow(1, y, 0.0f);
    out.setRow(2, z, 0.0f);
    out.setRow(3, withTranslation ? eye : gZeVectorZero, 1.0f);
}

void makeBasisXY(ZeMatrix& out, ZeVector3& p, ZeVector3& s) {
    prepareAxes(p, s);
    // In each builder p is kept exactly and s only picks the side: the first cross product is
    // perpendicular to both, the second drops the part of s along p. With p = (1, 0, 0) and s =
    // (1, 1, 0), Z is (0, 0, 1) and Y is (0, 1, 0).
    const ZeVector3 ps = cross(p, s);
    setBasis(out, p, cross(ps, p), ps);
}

void makeBasisXZ(ZeMatrix& out, ZeVector3& p, ZeVector3& s) {
    prepareAxes(p, s);
    // The operands are swapped compared with makeBasisXY because the product is Y here; p × s
    // would point it the wrong way and break the right-handed frame.
    const ZeVector3 sp = cross(s, p);
    setBasis(out, p, sp, cross(p, sp));
}

void makeBasisYZ(ZeMatrix& out, ZeVector3& p, ZeVector3& s) {
    prepareAxes(p, s);
    const ZeVector3 ps = cross(p, s);
    setBasis(out, ps, p, cross(ps, p));
}

void makeBasisZX(ZeMatrix& out, ZeVector3& p, ZeVector3& s) {
    prepareAxes(p, s);
    const ZeVector3 ps = cross(p, s);
    setBasis(out, cross(ps, p), ps, p);
}

void makeBasisFromAxes(ZeMatrix& out, ZeVector3& p, ZeVector3& s) {
    prepareAxes(p, s);
    const ZeVector3 sp = cross(s, p);
    setBasis(out, sp, cross(p, sp), p);
}

void blendFrames(ZeMatrix& out, const ZeMatrix& a, const ZeMatrix& b, f32 weightA, f32 weightB) {
    // All three blends are taken into locals before the output is written, which is what allows it
    // to be one of the inputs. X is not blended but follows from Z and Y.
    ZeVector3 z = a.row(2) * weightA + b.row(2) * weightB;
    ZeVector3 y = a.row(1) * weightA + b.row(1) * weightB;
    const ZeVector3 t = a.row(3) * weightA + b.row(3) * weightB;
    // Set before the basis call, which leaves x, y and z of this row alone. The weights are not
    // normalised, so they should add up to 1 for a point between the two.
    out.setRow(3, t, 1.0f);
    makeBasisFromAxes(out, z, y);
}

void randomDirection(ZeVector3& out, f32 length) {
    sVelderMain* main = sVelderMain::getInstance();
    const bool fixed = !main || (main->mSystemFlag & sVelderMain::SystemBenchmark) != 0;
    // In the fixed case the generator is not called, so its sequence does not advance.
    const auto draw = [&] { return fixed ? 1.0f : f32(main->rand()) / 4294967296.0f; };
    const f32 x = draw() * (2.0f * kZePi) - kZePi;
    const f32 y = draw() * (2.0f * kZePi) - kZePi;
    ZeMatrix rotation;
    rotation.setRotationXYZ(ZeVector3(x, y, 0.0f));
    out = rotation.row(2) * length;
}

void getScatterPoint(ZeVector3& out, const ZeVector3& target, const ZeVector3& origin, ZeVector3& direction,
                     f32 distanceFactor, f32 radius) {
    direction = normalize(direction);
    ZeMatrix frame;
    makeLookAtMatrix(frame, origin, target, false);
    // The direction is local to the look-at frame, with z running toward the target: (0, 0, 1)
    // with factor 0.5 and a distance of 10 lands 5 units along the line, before the scatter of
    // exactly radius is added.
    const ZeVector3 local = direction * (length(origin - target) * distanceFactor);
    ZeVector3 scatter;
    randomDirection(scatter, radius);
    out = origin + transformVector(local, frame) + scatter;
}

bool bounceOnCollision(ZeVector3& position, ZeVector3& velocity, f32 restitution) {
    const sCollision* collision = sCollision::spInstance;
    if (!collision)
        return false;
    const ZeVector3 p0 = position;
    const ZeVector3 p1 = position + velocity;
    ZeVector3 hit;
    ZePlane plane;
    const u32 flags =
        collision->checkSegment(ZeLineSegment(p0, p1), &hit, &plane, nullptr, kBounceList, kBounceAttributes);
    // The hit point and plane are read only after this test passes.
    if (!(flags & kHitClasses))
        return false;
    const ZeVector3 n = plane.normal();
    // How far the start lies over the plane and the end beyond it; their sum is the movement along
    // the normal.
    const f32 above = dot(n, p0 - hit);
    const f32 below = dot(n, hit - p1);
    // A segment along the plane cannot cross it; such a hit keeps the start.
    const f32 t = above + below != 0.0f ? (below * restitution + above) / (above + below) : 0.0f;
    // Only the stretch beyond the plane is scaled by the restitution. Falling from height 1 by 4
    // with 0.5 gives above 1, below 3 and t 0.625, so p is at -1.5, the mirrored position at 1.5
    // and the velocity +2.
    const ZeVector3 p = p0 + velocity * t;
    position = p + n * (2.0f * dot(hit - p, n));
    const ZeVector3 scaled = velocity * restitution;
    velocity = scaled - n * (2.0f * dot(scaled, n));
    return true;
}

bool getCameraDistanceFade(u8& outValue, f32& outFactor, const ZeVector3& point, f32 farDist, f32 nearDist,
                           u8 farValue, u8 nearValue) {
    const cPlayer* local = cPlayer::getLocal();
    ZeVector3 eye;
    if (!local || !local->getCameraPos(eye))
        return false;
    const f32 distance = length(point - eye);
    if (farDist <= distance)
        return false;
    if (distance > nearDist) {
        // The divisor is positive here: the distance lies above nearDist and below farDist.
        outFactor = (distance - nearDist) / (farDist - nearDist);
        // Signed arithmetic lets the value fall as well as rise: from 255 near to 0 far, a factor
        // of 0.5 gives 127.5, stored as 127.
        outValue = u8(s32(f32(s32(farValue) - s32(nearValue)) * outFactor + f32(nearValue)));
    } else {
        outFactor = 0.0f;
        outValue = nearValue;
    }
    return true;
}

bool skipThisFrame(u32 base, u32 extra, u32 range) {
    const u32 period = base + (range ? extra % range : 0);
    if (period == 0)
        return false;
    const sVelderMain* main = sVelderMain::getInstance();
    if (!main)
        return false;
    // A step of two frames must not jump over every multiple: the frame passes when the step reached one.
    const u32 frame = main->getSystemTimerVF();
    const f32 before = main->mSystemTimerVF - main->mSystemTimerVFStep;
    // The timer before this step, held at 0 because a negative float has no defined conversion to
    // unsigned.
    const u32 last = before > 0.0f ? u32(before) : 0;
    // Equal quotients mean no multiple was passed. With period 5, going from 11 to 13 skips, while
    // going from 9 to 11 passes 10 and does not.
    return frame % period != 0 && frame / period == last / period;
}

f32 pivotPowerCurve(f32 a, f32 pivot, u32 count) {
    const bool above = a >= pivot;
    const f32 span = above ? 1.0f - pivot : pivot;
    if (span == 0.0f)
        return pivot;
    f32 x = (above ? a - pivot : pivot - a) / span;
    // Squaring settles at 0, 1 or infinity long before a large count runs out.
    for (u32 i = 0; i < count && x * x != x; ++i)
        x *= x;
    // With pivot 0.5 and count 1, a of 0.75 gives x 0.5, squared 0.25, and the result 0.625; a of
    // 0.25 gives 0.375. Values are drawn toward the pivot, while 0, the pivot and 1 stay put.
    return above ? pivot + span * x : pivot - span * x;
}

f32 tangent(f32 angle) { return zeTan(angle); }
