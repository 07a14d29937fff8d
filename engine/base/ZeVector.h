#pragma once
// Vector-sized float records (vector3, vector4, quaternion) and the packed float records.
#include "ZeMath.h"

/// x, y, z in a 16-byte slot; the fourth float is padding.
struct alignas(16) ZeVector3 {
    constexpr ZeVector3() = default;
    constexpr ZeVector3(f32 vx, f32 vy, f32 vz) : x(vx), y(vy), z(vz) {}

    ZeVector3& operator+=(const ZeVector3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    ZeVector3& operator-=(const ZeVector3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    ZeVector3& operator*=(f32 s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    f32 operator[](u32 i) const { return (&x)[i]; }
    f32& operator[](u32 i) { return (&x)[i]; }

    f32 x = 0, y = 0, z = 0;
    f32 pad = 0;
};

struct alignas(16) ZeVector4 {
    constexpr ZeVector4() = default;
    constexpr ZeVector4(f32 vx, f32 vy, f32 vz, f32 vw) : x(vx), y(vy), z(vz), w(vw) {}

    f32 operator[](u32 i) const { return (&x)[i]; }
    f32& operator[](u32 i) { return (&x)[i]; }

    f32 x = 0, y = 0, z = 0, w = 0;
};

/// x, y, z and the scalar part w. Products are Hamilton products.
struct alignas(16) ZeQuaternion {
    constexpr ZeQuaternion() = default;
    constexpr ZeQuaternion(f32 qx, f32 qy, f32 qz, f32 qw) : x(qx), y(qy), z(qz), w(qw) {}
    static constexpr ZeQuaternion identity() { return ZeQuaternion(0, 0, 0, 1); }

    f32 x = 0, y = 0, z = 0, w = 0;
};

struct ZeFloat2 {
    f32 x = 0, y = 0;
};
struct ZeFloat3 {
    f32 x = 0, y = 0, z = 0;
};
struct ZeFloat4 {
    f32 x = 0, y = 0, z = 0, w = 0;
};
struct ZeFloat3x3 {
    f32 m[3][3] = {};
};
struct ZeFloat4x3 {
    f32 m[4][3] = {};
};
struct ZeFloat4x4 {
    f32 m[4][4] = {};
};

static_assert(sizeof(ZeVector3) == 16 && alignof(ZeVector3) == 16);
static_assert(sizeof(ZeVector4) == 16 && alignof(ZeVector4) == 16);
static_assert(sizeof(ZeQuaternion) == 16 && alignof(ZeQuaternion) == 16);
static_assert(sizeof(ZeFloat2) == 8 && sizeof(ZeFloat3) == 12 && sizeof(ZeFloat4) == 16);
static_assert(sizeof(ZeFloat3x3) == 36 && sizeof(ZeFloat4x3) == 48 && sizeof(ZeFloat4x4) == 64);

/// The read-only zero vector that code returns or compares against.
extern const ZeVector3 gZeVectorZero;

inline ZeVector3 operator+(const ZeVector3& a, const ZeVector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline ZeVector3 operator-(const ZeVector3& a, const ZeVector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline ZeVector3 operator-(const ZeVector3& a) { return {-a.x, -a.y, -a.z}; }
inline ZeVector3 operator*(const ZeVector3& a, f32 s) { return {a.x * s, a.y * s, a.z * s}; }
inline ZeVector3 operator*(f32 s, const ZeVector3& a) { return {a.x * s, a.y * s, a.z * s}; }
inline bool operator==(const ZeVector3& a, const ZeVector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline f32 dot(const ZeVector3& a, const ZeVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline ZeVector3 cross(const ZeVector3& a, const ZeVector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline f32 lengthSq(const ZeVector3& v) { return dot(v, v); }
inline f32 length(const ZeVector3& v) { return zeSqrt(dot(v, v)); }
/// `v` divided by its length, or `v` itself when it is shorter than kZeEpsilon.
inline ZeVector3 normalize(const ZeVector3& v) {
    const f32 len = length(v);
    return len < kZeEpsilon ? v : ZeVector3(v.x / len, v.y / len, v.z / len);
}
inline ZeVector3 minimum(const ZeVector3& a, const ZeVector3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
inline ZeVector3 maximum(const ZeVector3& a, const ZeVector3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

inline ZeVector3 lerp(const ZeVector3& a, const ZeVector3& b, f32 t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

inline f32 dot(const ZeQuaternion& a, const ZeQuaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
/// Spherical interpolation of `q` towards `e` along the shorter arc (`q` negated when the dot product is
/// negative), with linear weights once the dot product reaches 0.9999998807907104; not normalised.
ZeQuaternion slerp(const ZeQuaternion& q, const ZeQuaternion& e, f32 t);

/// Hamilton product: rotating by `b` then by `a` is the rotation `a * b`.
inline ZeQuaternion operator*(const ZeQuaternion& a, const ZeQuaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
/// The inverse rotation of a unit quaternion.
inline ZeQuaternion conjugate(const ZeQuaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
/// Unit length, or unchanged when shorter than kZeEpsilon.
inline ZeQuaternion normalize(const ZeQuaternion& q) {
    const f32 len = zeSqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return len < kZeEpsilon ? q : ZeQuaternion(q.x / len, q.y / len, q.z / len, q.w / len);
}
