#pragma once
// Cubic helpers: Bezier and Hermite bases, cubics through four samples, and the ease curve value.
#include "ZeVector.h"

/// Power-basis coefficients of a * u^3 + b * u^2 + c * u + d.
struct ZeCubic {
    f32 a = 0, b = 0, c = 0, d = 0;
};

ZeCubic bezierCoefficients(f32 p0, f32 p1, f32 p2, f32 p3);
/// p0 and p1 are the end values, m0 and m1 the end slopes over the unit interval.
ZeCubic hermiteCoefficients(f32 p0, f32 m0, f32 p1, f32 m1);

/// Rows c0..c3 of c0 + c1 x + c2 x^2 + c3 x^3, component by component; x = 0..3 spans the four samples.
struct alignas(16) ZeCubicCoefs {
    u32 header[4] = {};  // owned by the caller; the helpers never touch it
    ZeVector4 c[4];
};
static_assert(sizeof(ZeCubicCoefs) == 80);

/// A vector3 track sampled at 0, 1, 2, 3 (four vector-sized records); the fourth components become 0.
void makeCubicCoefs3(const ZeVector3* samples, ZeCubicCoefs& out);
void makeCubicCoefs3(const ZeVector3& s0, const ZeVector3& s1, const ZeVector3& s2, const ZeVector3& s3,
                     ZeCubicCoefs& out);
void makeCubicCoefs4(const ZeVector4* samples, ZeCubicCoefs& out);
/// One scalar track (s0, s1, s2, s3): the four coefficients go to row c0, rows c1..c3 become zero.
void makeCubicCoefs(const ZeVector4& samples, ZeCubicCoefs& out);
/// x, y and z of the cubic at t in [0, 1] (x = 3t).
ZeVector3 evalCubicCoefs(const ZeCubicCoefs& coefs, f32 t);

/// The "easecurve" value: inner control values of a cubic from 0 to 1.
struct ZeEaseCurve {
    f32 p1 = 0, p2 = 0;
};
static_assert(sizeof(ZeEaseCurve) == 8);
/// The engine's default curve, a straight line.
inline constexpr ZeEaseCurve kZeDefaultEaseCurve{0.33333f, 0.66666f};

/// 3t(1 - t)^2 p1 + 3t^2(1 - t) p2 + t^3.
f32 evalEaseCurve(const ZeEaseCurve& curve, f32 t);
