#pragma once
// Row-major 4x4 float matrix: points are row vectors transformed as p * M, translation in row 3.
#include "ZeVector.h"

struct ZePlane;

/// Euler rotation orders; the first axis named is applied first.
enum ZeRotationOrder : u32 {
    kZeRotXYZ = 0,
    kZeRotXZY = 1,
    kZeRotYXZ = 2,
    kZeRotYZX = 3,
    kZeRotZXY = 4,
    kZeRotZYX = 5,
};

struct alignas(16) ZeMatrix {
    static constexpr ZeMatrix identity() {
        ZeMatrix r;
        r.m[0][0] = r.m[1][1] = r.m[2][2] = r.m[3][3] = 1.0f;
        return r;
    }

    ZeVector3 row(u32 i) const { return {m[i][0], m[i][1], m[i][2]}; }
    void setRow(u32 i, const ZeVector3& v, f32 w) {
        m[i][0] = v.x;
        m[i][1] = v.y;
        m[i][2] = v.z;
        m[i][3] = w;
    }
    ZeVector3 translation() const { return row(3); }

    // Rotations from angles (x, y, z) in radians; row 3 becomes (0, 0, 0, 1).
    void setRotationXYZ(const ZeVector3& angles);
    void setRotationXZY(const ZeVector3& angles);
    void setRotationYXZ(const ZeVector3& angles);
    void setRotationYZX(const ZeVector3& angles);
    void setRotationZXY(const ZeVector3& angles);
    void setRotationZYX(const ZeVector3& angles);
    /// The rotation of one order number; the identity for a number outside 0-5.
    void setRotation(u32 order, const ZeVector3& angles);

    /// Rotation of order XYZ with `position` in row 3.
    void setTransformXYZ(const ZeVector3& angles, const ZeVector3& position);
    /// this = this * T, T the transform that setTransformXYZ builds.
    void mulTransformXYZ(const ZeVector3& angles, const ZeVector3& position);

    /// Right-handed view matrix (z axis = eye - target).
    void setLookAt(const ZeVector3& eye, const ZeVector3& target, const ZeVector3& up);
    /// Left-handed view matrix; note the target comes first.
    void setLookAtLH(const ZeVector3& target, const ZeVector3& eye, const ZeVector3& up);
    /// Right-handed projection; `fov` vertical in radians, `aspect` = width / height.
    void setPerspective(f32 nearZ, f32 farZ, f32 fov, f32 aspect);
    /// Left-handed 90-degree projection with aspect 1, for cube-map faces; note far comes first.
    void setPerspective90(f32 farZ, f32 nearZ);

    // Angles (x, y, z) in radians that the builder of the same order turns back into this rotation.
    ZeVector3 getEulerXYZ() const;
    ZeVector3 getEulerXZY() const;
    ZeVector3 getEulerYXZ() const;
    ZeVector3 getEulerYZX() const;
    ZeVector3 getEulerZXY() const;
    ZeVector3 getEulerZYX() const;
    /// The angles for one order number; zero angles for a number outside 0-5.
    ZeVector3 getEuler(u32 order) const;

    f32 m[4][4] = {};  // m[row][column]
};

static_assert(sizeof(ZeMatrix) == 64 && alignof(ZeMatrix) == 16);

inline ZeMatrix operator*(const ZeMatrix& a, const ZeMatrix& b) {
    ZeMatrix r;
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 4; ++j)
            r.m[i][j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    }
    return r;
}

/// p * M for the point (p, 1).
inline ZeVector3 transformPoint(const ZeVector3& p, const ZeMatrix& m) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

/// v * M for the four-component row vector v.
inline ZeVector4 transformVector4(const ZeVector4& v, const ZeMatrix& m) {
    ZeVector4 r;
    for (u32 j = 0; j < 4; ++j)
        r[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + v.w * m.m[3][j];
    return r;
}

/// v * M for a direction: the upper 3x3 only.
inline ZeVector3 transformVector(const ZeVector3& v, const ZeMatrix& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

/// Inverse of a rotation-and-translation matrix: the transposed 3x3 and translation -T * R^T.
inline ZeMatrix rigidInverse(const ZeMatrix& m) {
    ZeMatrix r;
    for (u32 i = 0; i < 3; ++i) {
        for (u32 j = 0; j < 3; ++j)
            r.m[i][j] = m.m[j][i];
    }
    const ZeVector3 t = m.translation();
    r.setRow(3, -transformVector(t, r), 1.0f);
    return r;
}

/// General 4x4 inverse; the identity when the determinant is 0.
ZeMatrix inverse(const ZeMatrix& m);

/// Rotation matrix of a unit quaternion; row 3 is (0, 0, 0, 1).
ZeMatrix quatToMatrix(const ZeQuaternion& q);
/// Quaternion of the rotation in the upper 3x3 (trace method).
ZeQuaternion matrixToQuat(const ZeMatrix& m);

/// Reflection through the plane dot(n, p) + dist = 0.
ZeMatrix makeReflectionMatrix(const ZePlane& plane);
