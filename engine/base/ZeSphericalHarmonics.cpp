/*
 * Projects directional and two-colour hemisphere lights onto nine spherical-harmonic coefficients,
 * one colour channel at a time. The directional path evaluates the basis once and scales it by
 * each channel's intensity. The hemisphere path needs only the constant and linear terms, and both
 * overwrite whatever the output held.
 */
#include "ZeSphericalHarmonics.h"

namespace {

constexpr f32 kDirScale = 2.956793f;

void directionalChannel(const f32 (&basis)[kZeShCoefNum], f32 c, f32 (&out)[kZeShCoefNum]) {
    // 0.8340965 is the constant basis value 0.282095 already multiplied by kDirScale, so basis[0]
    // is not read and the loop starts at 1.
    out[0] = c * 0.8340965f;
    for (u32 i = 1; i < kZeShCoefNum; ++i)
        out[i] = c * basis[i] * kDirScale;
}

void hemisphereChannel(f32 a, f32 b, const ZeVector3& axis, f32 (&out)[kZeShCoefNum]) {
    // With a = 0, b = 1 and axis +z, out[0] is about 2.659 and out[2] about 1.535; equal colours
    // leave only out[0].
    const f32 half = (b - a) * 0.5f * 3.0699797f;
    out[0] = (a + b) * 0.5f * 5.317363f;
    out[1] = half * -axis.y;
    out[2] = half * axis.z;
    out[3] = half * -axis.x;
    for (u32 i = 4; i < kZeShCoefNum; ++i)
        out[i] = 0.0f;
}

}  // namespace

void directionalLightToSH(const ZeVector3& dir, f32 r, f32 g, f32 b, ZeShColor& out) {
    const f32 x = dir.x, y = dir.y, z = dir.z;
    // The (2,0) term in this form holds only for a unit vector.
    const f32 basis[kZeShCoefNum] = {0.0f,
                                     -0.488603f * y,
                                     0.488603f * z,
                                     -0.488603f * x,
                                     1.092548f * x * y,
                                     -1.092548f * y * z,
                                     0.315392f * (3.0f * z * z - 1.0f),
                                     -1.092548f * x * z,
                                     0.546274f * (x * x - y * y)};
    directionalChannel(basis, r, out.r);
    directionalChannel(basis, g, out.g);
    directionalChannel(basis, b, out.b);
}

void hemisphereLightToSH(const ZeVector3& colorA, const ZeVector3& colorB, const ZeVector3& axis,
                         ZeShColor& out) {
    hemisphereChannel(colorA.x, colorB.x, axis, out.r);
    hemisphereChannel(colorA.y, colorB.y, axis, out.g);
    hemisphereChannel(colorA.z, colorB.z, axis, out.b);
}
