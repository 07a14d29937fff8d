#include "ZeCubic.h"

namespace {

// Rows multiply the four inputs in order; each product is four scaled row additions.
struct alignas(16) Basis {
    f32 row[4][4];
};

constexpr Basis kBezier = {{{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}}};
constexpr Basis kHermite = {{{2, -3, 0, 1}, {1, -2, 1, 0}, {-2, 3, 0, 0}, {1, -1, 0, 0}}};
constexpr Basis kSamples = {{{1.0f, -11.0f / 6.0f, 1.0f, -1.0f / 6.0f},
                             {0.0f, 3.0f, -5.0f / 2.0f, 1.0f / 2.0f},
                             {0.0f, -3.0f / 2.0f, 2.0f, -1.0f / 2.0f},
                             {0.0f, 1.0f / 3.0f, -1.0f / 2.0f, 1.0f / 6.0f}}};

ZeVector4 apply(const Basis& basis, f32 v0, f32 v1, f32 v2, f32 v3) {
    const f32 in[4] = {v0, v1, v2, v3};
    ZeVector4 out;
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 4; ++j)
            out[j] += in[i] * basis.row[i][j];
    }
    return out;
}

void makeRows(const f32* s0, const f32* s1, const f32* s2, const f32* s3, u32 components, ZeCubicCoefs& out) {
    for (ZeVector4& row : out.c)
        row = ZeVector4();
    for (u32 k = 0; k < components; ++k) {
        const ZeVector4 coefs = apply(kSamples, s0[k], s1[k], s2[k], s3[k]);
        for (u32 j = 0; j < 4; ++j)
            out.c[j][k] = coefs[j];
    }
}

}  // namespace

ZeCubic bezierCoefficients(f32 p0, f32 p1, f32 p2, f32 p3) {
    const ZeVector4 v = apply(kBezier, p0, p1, p2, p3);
    return {v.x, v.y, v.z, v.w};
}

ZeCubic hermiteCoefficients(f32 p0, f32 m0, f32 p1, f32 m1) {
    const ZeVector4 v = apply(kHermite, p0, m0, p1, m1);
    return {v.x, v.y, v.z, v.w};
}

void makeCubicCoefs3(const ZeVector3* samples, ZeCubicCoefs& out) {
    makeCubicCoefs3(samples[0], samples[1], samples[2], samples[3], out);
}

void makeCubicCoefs3(const ZeVector3& s0, const ZeVector3& s1, const ZeVector3& s2, const ZeVector3& s3,
                     ZeCubicCoefs& out) {
    makeRows(&s0.x, &s1.x, &s2.x, &s3.x, 3, out);
}

void makeCubicCoefs4(const ZeVector4* samples, ZeCubicCoefs& out) {
    makeRows(&samples[0].x, &samples[1].x, &samples[2].x, &samples[3].x, 4, out);
}

void makeCubicCoefs(const ZeVector4& samples, ZeCubicCoefs& out) {
    out.c[0] = apply(kSamples, samples.x, samples.y, samples.z, samples.w);
    out.c[1] = out.c[2] = out.c[3] = ZeVector4();
}

ZeVector3 evalCubicCoefs(const ZeCubicCoefs& coefs, f32 t) {
    const f32 x = 3.0f * t;
    ZeVector3 v;
    for (u32 k = 0; k < 3; ++k)
        v[k] = coefs.c[0][k] + (coefs.c[1][k] + (coefs.c[2][k] + coefs.c[3][k] * x) * x) * x;
    return v;
}

f32 evalEaseCurve(const ZeEaseCurve& curve, f32 t) {
    const f32 u = 1.0f - t;
    return 3.0f * t * u * u * curve.p1 + 3.0f * t * t * u * curve.p2 + t * t * t;
}
