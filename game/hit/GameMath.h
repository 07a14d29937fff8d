#pragma once
// Game geometry shared by characters, thinks, weapons, projectiles and cameras: points, lines and planes,
// yaw angles, limited turns, frames from two axes and a few helpers that read the world.
//
// Conventions of every function here:
// - A vector is (x, y, z); a plane (a, b, c, d) holds the points p with n·p + d = 0; a quaternion is
//   (x, y, z, w).
// - A frame holds four rows, the X, Y and Z axes and the translation, with fourth components
//   (0, 0, 0, 1); a point p maps to p·M. The axes of a quaternion are the rows of its matrix
//   (`quatToMatrix`); a character faces along its Z axis.
// - Every turn applies its rotation r to a quaternion q as the Hamilton product r·q (r on the left):
//   x' = r.w q.x + r.x q.w + r.y q.z − r.z q.y, y' = r.w q.y − r.x q.z + r.y q.w + r.z q.x,
//   z' = r.w q.z + r.x q.y − r.y q.x + r.z q.w, w' = r.w q.w − r.x q.x − r.y q.y − r.z q.z;
//   with r = (axis·sin(θ/2), cos(θ/2)) that is a turn by θ about a fixed axis after q's own rotation.
// - Angles are radians, except for names ending in "12", which take 12-bit units (4096 to a turn,
//   kZeAngleStep radians each). Results in 12-bit units are radians times kZeAnglePerRadian, truncated
//   toward zero.
// - A vector shorter than kZeEpsilon is never normalised; it is called degenerate below.
// - World yaws grow from +Z toward +X.
#include "VectorAngle.h"
#include "ZeMatrix.h"

class cTrans;
struct ZePlane;

// Points, lines and planes.

/// ((p − a)·(b − a)) / ((b − a)·(b − a)), not clamped; 0 when (b − a)·(b − a) is at most kZeEpsilon.
f32 getSegmentParam(const ZeVector3& p, const ZeVector3& a, const ZeVector3& b);
/// The point of segment a-b nearest to p (the parameter clamped to [0, 1]); a for a degenerate segment.
void closestPointOnSegment(ZeVector3& out, const ZeVector3& p, const ZeVector3& a, const ZeVector3& b);
/// a x + b y + c z + d: the signed distance for a unit normal, scaled by the normal's length otherwise.
f32 planeDistance(const ZePlane& plane, const ZeVector3& p);
/// p − n·(n·p + d); the plane's normal is used as it is (not normalised).
void projectOnPlane(ZeVector3& out, const ZePlane& plane, const ZeVector3& p);
/// Where the line through p0 and p1 meets the plane; false only when the line runs along the plane
/// (|n·dir| < kZeEpsilon). The point may lie outside the segment: callers that need it between the ends
/// check `getSegmentParam` themselves (the game's range test never rejected a point either).
bool intersectSegmentPlane(ZeVector3& out, const ZePlane& plane, const ZeVector3& p0, const ZeVector3& p1);
/// Where the line from `origin` along `direction` meets the plane, ahead of the origin or behind it;
/// false when the direction runs along the plane.
bool intersectRayPlane(ZeVector3& out, const ZePlane& plane, const ZeVector3& origin,
                       const ZeVector3& direction);
/// The point's float pixel position in the translator's current viewport (x, y in pixels, depth in z).
/// True when 0 <= x < width and 0 <= y < height of the renderer's screen and the point lies in front of
/// the camera: a point at or behind the eye is mirrored by the projection and answers false.
bool projectToScreen(ZeVector3& out, const cTrans& trans, const ZeVector3& point);
/// (v + n·2·|v·n|)·scale with n normalised.
void reflectVector(ZeVector3& out, const ZeVector3& v, const ZeVector3& n, f32 scale);
/// The plane through `point` with `normal` (normalised unless degenerate): d = −(n·point). Returns `out`.
ZePlane& planeFromNormalPoint(ZePlane& out, const ZeVector3& normal, const ZeVector3& point);

// Yaw angles in the horizontal plane: the facing is the quaternion's Z axis and the direction target −
// origin, both without their y and normalised.

/// The unsigned gap 0..2048 in 12-bit units; 0 when the facing or the direction is degenerate.
u32 getYawGap(const ZeQuaternion& q, const ZeVector3& origin, const ZeVector3& target);
/// The signed gap −2048..2048, positive when the facing turns toward the direction as +Z turns toward +X;
/// 0 when degenerate or when facing and direction agree (dot >= 0.9999999).
s32 getYawDiff(const ZeQuaternion& q, const ZeVector3& origin, const ZeVector3& target);
/// The signed gap toward −direction, wrapped into 0..4095 (a negative gap comes out as 4096 minus its
/// size); 0 when degenerate or aligned.
s32 getYawToReverseDir(const ZeQuaternion& q, const ZeVector3& direction);

// Lobbed shots fly a parabola a·g² + b·g + c over their start, g the distance from the start along the flat
// line that a frame turns onto +X.

/// The coefficients of a parabola that no two points fix.
constexpr f32 kParabolaDefaultA = -0.0032970451f;
constexpr f32 kParabolaDefaultB = 2.207779f;
/// The turn about the vertical axis taking the flat direction `u` (a unit one, or a short one as it is) onto
/// +X; the identity for one within 0.999 of −X.
ZeMatrix flatTurnOntoX(const ZeVector3& u);
/// The distance from `start` to `point` along the line that `frame` turns onto +X.
f32 distanceAlongX(const ZeMatrix& frame, const ZeVector3& start, const ZeVector3& point);
/// The a and b of the parabola from the start through (gM, hM) and (gT, hT), distances and heights over the
/// start; the default ones when the points fix none.
void fitParabola(f32 gM, f32 hM, f32 gT, f32 hT, f32& a, f32& b);

// Turning. The "Towards" forms answer true when the whole turn fitted within the maximum.

/// q = r·q with r the turn by `angle` about the world X, Y or Z axis.
void rotateQuatX(ZeQuaternion& q, f32 angle);
void rotateQuatY(ZeQuaternion& q, f32 angle);
void rotateQuatZ(ZeQuaternion& q, f32 angle);
void rotateQuatX12(ZeQuaternion& q, s16 angle);
void rotateQuatY12(ZeQuaternion& q, s16 angle);
void rotateQuatZ12(ZeQuaternion& q, s16 angle);
/// `v` turned by `angle` about the world Y axis (+Z toward +X).
ZeVector3 turnVecY(const ZeVector3& v, f32 angle);
/// Turns q by the shortest arc that takes `from` onto `to`, by at most `maximum` (a limited turn is the
/// spherical interpolation from the identity toward the whole turn). Opposite directions turn half way
/// round about normalise(from × h), h the first of X, Y, Z whose component of `from` is below 0.01
/// (Z when neither X nor Y is).
bool rotateQuatTowards(ZeQuaternion& q, const ZeVector3& from, const ZeVector3& to, f32 maximum);
/// Rotates the vector by the same limited arc.
bool rotateVecTowards(ZeVector3& v, const ZeVector3& from, const ZeVector3& to, f32 maximum);
/// Turns q about `axis` so that `from` goes toward `to`, both projected on the plane normal to the axis,
/// by at most `maximum`. False with nothing changed when a projection is not longer than kZeEpsilon.
bool rotateQuatAboutAxisTowards(ZeQuaternion& q, const ZeVector3& axis, const ZeVector3& from,
                                const ZeVector3& to, f32 maximum);
/// Rotates the vector by the same turn about the axis.
bool rotateVecAboutAxisTowards(ZeVector3& v, const ZeVector3& axis, const ZeVector3& from,
                               const ZeVector3& to, f32 maximum);

enum TurnKind : u32 { TurnPitch = 0, TurnYaw = 1 };
/// Turns q about its own X axis (pitch: facing and direction without x) or Y axis (yaw: without y) toward
/// `target` seen from `origin`, the direction first turned by `offset`, by at most `maximum`. True when
/// the turn fitted or nothing was to be done (a degenerate facing or direction, or already facing).
bool turnQuatToward(TurnKind kind, ZeQuaternion& q, const ZeVector3& origin, const ZeVector3& target,
                    f32 maximum, f32 offset);
bool turnQuatPitchToward(ZeQuaternion& q, const ZeVector3& origin, const ZeVector3& target, f32 maximum,
                         f32 offset);
bool turnQuatYawToward(ZeQuaternion& q, const ZeVector3& origin, const ZeVector3& target, f32 maximum,
                       f32 offset);
bool turnQuatYawToward12(ZeQuaternion& q, const ZeVector3& origin, const ZeVector3& target, s32 maximum,
                         s32 offset);
/// Turns q about its own Y axis, without a limit, until it faces `direction` turned by `offset12`;
/// nothing for a degenerate direction or facing, or when already facing.
void turnQuatYawToDir(ZeQuaternion& q, const ZeVector3& direction, s32 offset12);

// Frames. Rows are normalised (left as they are when degenerate) with fourth component 0.

/// Z toward the target; X and Y from the world up (0, 1, 0), or from (1, 0, 0) when |Z.y| >= 0.925 (then
/// Y points upward). The translation row is (eye, 1) with `withTranslation`, else (0, 0, 0, 1).
void makeLookAtMatrix(ZeMatrix& out, const ZeVector3& eye, const ZeVector3& target, bool withTranslation);
// The basis builders: an axis along p, a second one toward the hint s. The translation row keeps the
// caller's x, y and z and gets 1 as its fourth component. p and s are adjusted in place: a zero p becomes
// (1, 0, 0), a zero s (0, 1, 0), and while p × s is exactly zero s moves by +0.1 in x, then +0.1 in y,
// then +0.1 in y again.
/// X along p, Y toward s: X = p, Z = p × s, Y = (p × s) × p.
void makeBasisXY(ZeMatrix& out, ZeVector3& p, ZeVector3& s);
/// X along p, Z toward s: X = p, Y = s × p, Z = p × (s × p).
void makeBasisXZ(ZeMatrix& out, ZeVector3& p, ZeVector3& s);
/// Y along p, Z toward s: X = p × s, Y = p, Z = (p × s) × p.
void makeBasisYZ(ZeMatrix& out, ZeVector3& p, ZeVector3& s);
/// Z along p, X toward s: X = (p × s) × p, Y = p × s, Z = p.
void makeBasisZX(ZeMatrix& out, ZeVector3& p, ZeVector3& s);
/// Z along p, Y toward s: X = s × p, Y = p × (s × p), Z = p.
void makeBasisFromAxes(ZeMatrix& out, ZeVector3& p, ZeVector3& s);
/// The rotation rebuilt by `makeBasisFromAxes` from the blended Z and Y rows, the blended translation.
/// `out` may be `a` or `b`.
void blendFrames(ZeMatrix& out, const ZeMatrix& a, const ZeMatrix& b, f32 weightA, f32 weightB);

// Helpers that read the world.

/// A direction of `length` from two draws of the main object's random generator (the X and Y angles of
/// an XYZ rotation, each u·2π − π, Z angle 0; out is its Z axis). While the main object's fixed-random
/// flag is set, or without a main object, u is 1 and the direction is always the same.
void randomDirection(ZeVector3& out, f32 length);
/// origin + (direction · |origin − target| · distanceFactor)·F + `randomDirection`(radius), F the look-at
/// frame from origin to target without translation. `direction` is normalised in place.
void getScatterPoint(ZeVector3& out, const ZeVector3& target, const ZeVector3& origin, ZeVector3& direction,
                     f32 distanceFactor, f32 radius);
/// Moves a point along `velocity` against the static collision (list 1, the bounce attributes): on a hit
/// the position is mirrored across the hit plane and the velocity reflected and scaled by `restitution`.
/// False, with nothing changed, when nothing is hit or there is no collision system.
bool bounceOnCollision(ZeVector3& position, ZeVector3& velocity, f32 restitution);
/// Fade by the distance l from `point` to the local player's camera: false without a local player with a
/// live camera controller, or when `farDist` <= l. Within `nearDist` the factor is 0 and the value
/// `nearValue`; beyond it factor = (l − nearDist) / (farDist − nearDist) and value =
/// (farValue − nearValue)·factor + nearValue, truncated. The outputs are written only on true.
bool getCameraDistanceFade(u8& outValue, f32& outFactor, const ZeVector3& point, f32 farDist, f32 nearDist,
                           u8 farValue, u8 nearValue);
/// Thins out expensive work: the period is base + (range ? extra % range : 0); false for a period of 0,
/// else true except on frames whose variable-frame system timer (its whole part) is a multiple of it or
/// reached one during the frame's step.
bool skipThisFrame(u32 base, u32 extra, u32 range);
/// Bends a by its normalised distance from the pivot squared `count` times: for a >= pivot
/// pivot + (1 − pivot)·((a − pivot)/(1 − pivot))^(2^count), else pivot − pivot·((pivot − a)/pivot)^(2^count).
/// Where that divisor is 0 (a pivot of 1, or 0 below it) the answer is the pivot, not a NaN.
f32 pivotPowerCurve(f32 a, f32 pivot, u32 count);
f32 tangent(f32 angle);
