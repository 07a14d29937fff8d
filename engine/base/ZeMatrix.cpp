/*
 * Builds rotation, view, projection and reflection matrices and converts rotations to and from
 * Euler angles and quaternions. Points are row vectors: translation sits in row 3, and the left
 * factor of a product acts first. The six Euler setters and six getters are pairs, each getter
 * reading the entries its setter wrote, so a sign or index changed in one must change in the
 * other. The rotation builders, quatToMatrix and the reflection all write through setRotationRows,
 * which replaces the whole matrix.
 */
#include "ZeMatrix.h"

#include "ZeShapes.h"

#include <cmath>

namespace {

// Sines and cosines of the three angles, in radians, computed once because the products below use
// each several times.
struct SinCos {
    explicit SinCos(const ZeVector3& angles)
        : cx(std::cos(angles.x)), sx(std::sin(angles.x)), cy(std::cos(angles.y)), sy(std::sin(angles.y)),
          cz(std::cos(angles.z)), sz(std::sin(angles.z)) {}
    f32 cx, sx, cy, sy, cz, sz;
};

void setRotationRows(ZeMatrix& m, f32 m00, f32 m01, f32 m02, f32 m10, f32 m11, f32 m12, f32 m20, f32 m21,
                     f32 m22) {
    // Starting from the identity resets the fourth row and column, so a translation set earlier is
    // lost; callers that need one must set row 3 afterwards.
    m = ZeMatrix::identity();
    m.m[0][0] = m00;
    m.m[0][1] = m01;
    m.m[0][2] = m02;
    m.m[1][0] = m10;
    m.m[1][1] = m11;
    m.m[1][2] = m12;
    m.m[2][0] = m20;
    m.m[2][1] = m21;
    m.m[2][2] = m22;
}

// Gimbal rule shared by the six inverses: k < 1 is tested first so that a NaN takes the k >= 1 branch.
enum class Gimbal { None, Plus, Minus };

// k is the matrix entry that holds plus or minus the sine of the middle angle. Values that
// rounding pushed past 1 or -1 land in Plus or Minus, which keeps them away from asin; None
// guarantees -1 < k < 1.
Gimbal gimbalOf(f32 k) {
    if (!(k < 1.0f))
        return Gimbal::Plus;
    return k > -1.0f ? Gimbal::None : Gimbal::Minus;
}

}  // namespace

// The letters give the order in which the axis rotations act on a row vector: X first, then Y,
// then Z. Entry [0][2] is -sin(y) alone, which getEulerXYZ starts from.
void ZeMatrix::setRotationXYZ(const ZeVector3& a) {
    const SinCos t(a);
    setRotationRows(*this, t.cy * t.cz, t.cy * t.sz, -t.sy, t.sx * t.sy * t.cz - t.cx * t.sz,
                    t.sx * t.sy * t.sz + t.cx * t.cz, t.sx * t.cy, t.cx * t.sy * t.cz + t.sx * t.sz,
                    t.cx * t.sy * t.sz - t.sx * t.cz, t.cx * t.cy);
}

// X, then Z, then Y; [0][1] holds the bare sin(z) that getEulerXZY tests.
void ZeMatrix::setRotationXZY(const ZeVector3& a) {
    const SinCos t(a);
    setRotationRows(*this, t.cy * t.cz, t.sz, -t.cz * t.sy, t.sx * t.sy - t.cx * t.cy * t.sz, t.cx * t.cz,
                    t.cx * t.sy * t.sz + t.cy * t.sx, t.cx * t.sy + t.cy * t.sx * t.sz, -t.cz * t.sx,
                    t.cx * t.cy - t.sx * t.sy * t.sz);
}

// Y, then X, then Z; the bare sine is sin(x) in [1][2].
void ZeMatrix::setRotationYXZ(const ZeVector3& a) {
    const SinCos t(a);
    setRotationRows(*this, t.cy * t.cz - t.sx * t.sy * t.sz, t.cy * t.sz + t.cz * t.sx * t.sy, -t.cx * t.sy,
                    -t.cx * t.sz, t.cx * t.cz, t.sx, t.cy * t.sx * t.sz + t.cz * t.sy,
                    t.sy * t.sz - t.cy * t.cz * t.sx, t.cx * t.cy);
}

// Y, then Z, then X; the bare sine is -sin(z) in [1][0].
void ZeMatrix::setRotationYZX(const ZeVector3& a) {
    const SinCos t(a);
    setRotationRows(*this, t.cy * t.cz, t.cx * t.cy * t.sz + t.sx * t.sy, t.cy * t.sx * t.sz - t.cx * t.sy,
                    -t.sz, t.cx * t.cz, t.cz * t.sx, t.cz * t.sy, t.cx * t.sy * t.sz - t.cy * t.sx,
                    t.cx * t.cy + t.sx * t.sy * t.sz);
}

// Z, then X, then Y; the bare sine is -sin(x) in [2][1].
void ZeMatrix::setRotationZXY(const ZeVector3& a) {
    const SinCos t(a);
    setRotationRows(*this, t.cy * t.cz + t.sx * t.sy * t.sz, t.cx * t.sz, t.cy * t.sx * t.sz - t.cz * t.sy,
                    t.cz * t.sx * t.sy - t.cy * t.sz, t.cx * t.cz, t.cy * t.cz * t.sx + t.sy * t.sz,
                    t.cx * t.sy, -t.sx, t.cx * t.cy);
}

// Z, then Y, then X; the bare sine is sin(y) in [2][0].
void ZeMatrix::setRotationZYX(const ZeVector3& a) {
    const SinCos t(a);
    setRotationRows(*this, t.cy * t.cz, t.cx * t.sz + t.cz * t.sx * t.sy, t.sx * t.sz - t.cx * t.cz * t.sy,
                    -t.cy * t.sz, t.cx * t.cz - t.sx * t.sy * t.sz, t.cx * t.sy * t.sz + t.cz * t.sx, t.sy,
                    -t.cy * t.sx, t.cx * t.cy);
}

// An order outside the six gives the identity rather than leaving the old matrix in place.
void ZeMatrix::setRotation(u32 order, const ZeVector3& angles) {
    switch (order) {
    case kZeRotXYZ:
        setRotationXYZ(angles);
        break;
    case kZeRotXZY:
        setRotationXZY(angles);
        break;
    case kZeRotYXZ:
        setRotationYXZ(angles);
        break;
    case kZeRotYZX:
        setRotationYZX(angles);
        break;
    case kZeRotZXY:
        setRotationZXY(angles);
        break;
    case kZeRotZYX:
        setRotationZYX(angles);
        break;
    default:
        *this = identity();
        break;
    }
}

void ZeMatrix::setTransformXYZ(const ZeVector3& angles, const ZeVector3& position) {
    // The rotation must come first, since it resets row 3.
    setRotationXYZ(angles);
    setRow(3, position, 1.0f);
}

// The new transform is the right factor, so it acts after what the matrix already does.
void ZeMatrix::mulTransformXYZ(const ZeVector3& angles, const ZeVector3& position) {
    ZeMatrix t;
    t.setTransformXYZ(angles, position);
    *this = *this * t;
}

// View matrix that looks down -z: its columns are -s, u and -f. Row 3 cancels the eye position, so
// the eye maps to the origin. The up vector must not be parallel to the view direction, or the
// cross product leaves s without a direction.
void ZeMatrix::setLookAt(const ZeVector3& eye, const ZeVector3& target, const ZeVector3& up) {
    const ZeVector3 f = normalize(target - eye);
    const ZeVector3 s = normalize(cross(up, f));
    // f and s are perpendicular unit vectors, so u needs no normalising.
    const ZeVector3 u = cross(f, s);
    setRow(0, {-s.x, u.x, -f.x}, 0.0f);
    setRow(1, {-s.y, u.y, -f.y}, 0.0f);
    setRow(2, {-s.z, u.z, -f.z}, 0.0f);
    setRow(3, {dot(s, eye), -dot(u, eye), dot(f, eye)}, 1.0f);
}

// The counterpart that looks down +z, with the columns s, u and f. Note that target comes before
// eye here, the reverse of setLookAt.
void ZeMatrix::setLookAtLH(const ZeVector3& target, const ZeVector3& eye, const ZeVector3& up) {
    const ZeVector3 f = normalize(target - eye);
    const ZeVector3 s = normalize(cross(up, f));
    const ZeVector3 u = cross(f, s);
    setRow(0, {s.x, u.x, f.x}, 0.0f);
    setRow(1, {s.y, u.y, f.y}, 0.0f);
    setRow(2, {s.z, u.z, f.z}, 0.0f);
    setRow(3, {-dot(s, eye), -dot(u, eye), -dot(f, eye)}, 1.0f);
}

// Projection for a view down -z, as setLookAt makes it. The angle fov is the full vertical one in
// radians, and aspect is width over height. nearZ and farZ must differ, and neither fov nor aspect
// may be 0.
void ZeMatrix::setPerspective(f32 nearZ, f32 farZ, f32 fov, f32 aspect) {
    const f32 cot = 1.0f / zeTan(fov * 0.5f);
    *this = ZeMatrix();
    m[0][0] = cot / aspect;
    m[1][1] = cot;
    // Depth runs from 0 at the near plane to 1 at the far plane. With near 1 and far 3 both terms
    // are -1.5: z = -1 gives 1.5 - 1.5 = 0, and z = -3 gives 4.5 - 1.5 = 3, which divided by w = 3
    // is 1.
    m[2][2] = -farZ / (farZ - nearZ);
    m[2][3] = -1.0f;
    m[3][2] = -farZ * nearZ / (farZ - nearZ);
}

// Square 90 degree projection for a view down +z, matching setLookAtLH: w is +z, and depth again
// runs from 0 to 1. The far distance comes first, unlike in setPerspective.
void ZeMatrix::setPerspective90(f32 farZ, f32 nearZ) {
    const f32 scale = 1.0f / zeTan(kZePi / 4.0f);
    *this = ZeMatrix();
    m[0][0] = scale;
    m[1][1] = scale;
    m[2][2] = farZ / (farZ - nearZ);
    m[2][3] = 1.0f;
    m[3][2] = -nearZ * farZ / (farZ - nearZ);
}

// Away from the poles, each atan2 takes two entries that share the factor cos(y), which is
// positive for y within a quarter turn and so cancels. At a pole those entries vanish and only the
// sum or difference of x and z is determined; z is set to 0 and x takes it all.
ZeVector3 ZeMatrix::getEulerXYZ() const {
    switch (gimbalOf(m[0][2])) {
    case Gimbal::None:
        return {std::atan2(m[1][2], m[2][2]), -std::asin(m[0][2]), std::atan2(m[0][1], m[0][0])};
    case Gimbal::Plus:
        // Here sin(y) = -1, so [1][0] is -sin(x + z) and [1][1] is cos(x + z).
        return {-std::atan2(m[1][0], m[1][1]), -kZeHalfPi, 0.0f};
    case Gimbal::Minus:
        break;
    }
    return {std::atan2(m[1][0], m[1][1]), kZeHalfPi, 0.0f};
}

ZeVector3 ZeMatrix::getEulerXZY() const {
    switch (gimbalOf(m[0][1])) {
    case Gimbal::None:
        return {-std::atan2(m[2][1], m[1][1]), -std::atan2(m[0][2], m[0][0]), std::asin(m[0][1])};
    case Gimbal::Plus:
        // With sin(z) = 1, [2][0] and [2][2] are the sine and cosine of x + y; y is set to 0.
        return {std::atan2(m[2][0], m[2][2]), 0.0f, kZeHalfPi};
    case Gimbal::Minus:
        break;
    }
    return {-std::atan2(m[2][0], m[2][2]), 0.0f, -kZeHalfPi};
}

ZeVector3 ZeMatrix::getEulerYXZ() const {
    switch (gimbalOf(m[1][2])) {
    case Gimbal::None:
        return {std::asin(m[1][2]), -std::atan2(m[0][2], m[2][2]), -std::atan2(m[1][0], m[1][1])};
    case Gimbal::Plus:
        return {kZeHalfPi, std::atan2(m[0][1], m[0][0]), 0.0f};
    case Gimbal::Minus:
        break;
    }
    // With sin(x) = -1, [0][1] is sin(z - y), so a z of 0 leaves y as the negated angle.
    return {-kZeHalfPi, -std::atan2(m[0][1], m[0][0]), 0.0f};
}

ZeVector3 ZeMatrix::getEulerYZX() const {
    switch (gimbalOf(m[1][0])) {
    case Gimbal::None:
        return {std::atan2(m[1][2], m[1][1]), std::atan2(m[2][0], m[0][0]), -std::asin(m[1][0])};
    case Gimbal::Plus:
        // At this order's poles x is the angle set to 0, and y carries the rest.
        return {0.0f, -std::atan2(m[2][1], m[2][2]), -kZeHalfPi};
    case Gimbal::Minus:
        break;
    }
    return {0.0f, std::atan2(m[2][1], m[2][2]), kZeHalfPi};
}

ZeVector3 ZeMatrix::getEulerZXY() const {
    switch (gimbalOf(m[2][1])) {
    case Gimbal::None:
        return {-std::asin(m[2][1]), std::atan2(m[2][0], m[2][2]), std::atan2(m[0][1], m[1][1])};
    case Gimbal::Plus:
        // Here y is set to 0 and z carries the remaining turn.
        return {-kZeHalfPi, 0.0f, -std::atan2(m[0][2], m[0][0])};
    case Gimbal::Minus:
        break;
    }
    return {kZeHalfPi, 0.0f, std::atan2(m[0][2], m[0][0])};
}

ZeVector3 ZeMatrix::getEulerZYX() const {
    switch (gimbalOf(m[2][0])) {
    case Gimbal::None:
        return {-std::atan2(m[2][1], m[2][2]), std::asin(m[2][0]), -std::atan2(m[1][0], m[0][0])};
    case Gimbal::Plus:
        // With sin(y) = 1, [0][2] is -cos(x + z), so both arguments are negated to give atan2 a
        // positive cosine; the outer minus then restores the sign of the sine.
        return {0.0f, kZeHalfPi, -std::atan2(-m[0][1], -m[0][2])};
    case Gimbal::Minus:
        break;
    }
    return {0.0f, -kZeHalfPi, std::atan2(m[0][1], m[0][2])};
}

ZeVector3 ZeMatrix::getEuler(u32 order) const {
    switch (order) {
    case kZeRotXYZ:
        return getEulerXYZ();
    case kZeRotXZY:
        return getEulerXZY();
    case kZeRotYXZ:
        return getEulerYXZ();
    case kZeRotYZX:
        return getEulerYZX();
    case kZeRotZXY:
        return getEulerZXY();
    case kZeRotZYX:
        return getEulerZYX();
    default:
        return {};
    }
}

ZeMatrix inverse(const ZeMatrix& m) {
    // Cofactors from the 2x2 minors of the upper and lower row pairs.
    const f32(*a)[4] = m.m;
    // The s terms are minors of rows 0 and 1, the c terms of rows 2 and 3. Each s is paired in det
    // with the c of the two other columns.
    const f32 s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const f32 s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const f32 s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const f32 s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const f32 s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const f32 s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const f32 c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const f32 c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const f32 c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const f32 c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const f32 c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const f32 c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    const f32 det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Only an exact zero is caught, and the identity returned then looks like a real result to the
    // caller. A nearly singular matrix still goes through, with very large entries.
    if (det == 0.0f)
        return ZeMatrix::identity();
    const f32 k = 1.0f / det;
    ZeMatrix r;
    // Entry [i][j] comes from the cofactor of a[j][i]. For the diagonal 2, 2, 2, 1: s0 = 4, c5 =
    // 2, det = 8, so [0][0] = 2 * 2 / 8 = 0.5.
    r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
    r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
    r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
    r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
    r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
    r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
    r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
    r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
    r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
    r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
    r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
    r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
    r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
    r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
    r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
    r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;
    return r;
}

// Needs a unit quaternion, as nothing here normalises it. A quarter turn about z (z = w = 0.7071)
// gives zz = wz = 0.5, hence [0][0] = 0 and [0][1] = 1, as setRotationXYZ gives for z = pi/2.
ZeMatrix quatToMatrix(const ZeQuaternion& q) {
    const f32 xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const f32 xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const f32 wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    ZeMatrix m;
    setRotationRows(m, 1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy), 2.0f * (xy - wz),
                    1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx), 2.0f * (xz + wy), 2.0f * (yz - wx),
                    1.0f - 2.0f * (xx + yy));
    return m;
}

// Expects a pure rotation without scale. Each branch takes a component known to be large from a
// square root and derives the others by dividing by it; for a rotation s is then at least about 1,
// so the division stays accurate.
ZeQuaternion matrixToQuat(const ZeMatrix& m) {
    const f32 trace = m.m[0][0] + m.m[1][1] + m.m[2][2];
    if (trace > 0.0f) {
        // The trace plus 1 is 4w², so s is 2w and f is 1 / (4w); [1][2] - [2][1] is 4wx, which f
        // turns into x.
        const f32 s = zeSqrt(trace + 1.0f);
        const f32 f = 0.5f / s;
        return {(m.m[1][2] - m.m[2][1]) * f, (m.m[2][0] - m.m[0][2]) * f, (m.m[0][1] - m.m[1][0]) * f,
                s * 0.5f};
    }
    // A half turn about x has trace -1 and w = 0, so w cannot be the divisor; [0][0] = 1 selects
    // x, with s = 2 and x = 1.
    if (m.m[0][0] >= m.m[1][1] && m.m[0][0] >= m.m[2][2]) {
        const f32 s = zeSqrt(m.m[0][0] - m.m[1][1] - m.m[2][2] + 1.0f);
        const f32 f = 0.5f / s;
        return {s * 0.5f, (m.m[0][1] + m.m[1][0]) * f, (m.m[0][2] + m.m[2][0]) * f,
                (m.m[1][2] - m.m[2][1]) * f};
    }
    if (m.m[1][1] >= m.m[2][2]) {
        const f32 s = zeSqrt(m.m[1][1] - m.m[0][0] - m.m[2][2] + 1.0f);
        const f32 f = 0.5f / s;
        return {(m.m[0][1] + m.m[1][0]) * f, s * 0.5f, (m.m[1][2] + m.m[2][1]) * f,
                (m.m[2][0] - m.m[0][2]) * f};
    }
    const f32 s = zeSqrt(m.m[2][2] - m.m[0][0] - m.m[1][1] + 1.0f);
    const f32 f = 0.5f / s;
    return {(m.m[0][2] + m.m[2][0]) * f, (m.m[1][2] + m.m[2][1]) * f, s * 0.5f, (m.m[0][1] - m.m[1][0]) * f};
}

// Mirrors a point p to p - 2(n·p + d)n, for the plane n·p + d = 0.
ZeMatrix makeReflectionMatrix(const ZePlane& plane) {
    ZeVector3 n(plane.nx, plane.ny, plane.nz);
    const f32 len = length(n);
    if (len >= kZeEpsilon)
        n = ZeVector3(n.x / len, n.y / len, n.z / len);
    // The distance is divided by the same length as the normal, so the plane keeps its place. For
    // normal (0, 2, 0) and dist -4, d is -2 and the plane is y = 2; y = 5 then maps to -5 + 4 =
    // -1.
    const f32 d = plane.dist / len;
    ZeMatrix m;
    setRotationRows(m, 1.0f - 2.0f * n.x * n.x, -2.0f * n.x * n.y, -2.0f * n.x * n.z, -2.0f * n.y * n.x,
                    1.0f - 2.0f * n.y * n.y, -2.0f * n.y * n.z, -2.0f * n.z * n.x, -2.0f * n.z * n.y,
                    1.0f - 2.0f * n.z * n.z);
    // Must follow setRotationRows, which would reset this row.
    m.setRow(3, {-2.0f * d * n.x, -2.0f * d * n.y, -2.0f * d * n.z}, 1.0f);
    return m;
}
