#pragma once
// Second-order spherical-harmonic projections of lights: nine coefficients per colour channel.
#include "ZeVector.h"

constexpr u32 kZeShCoefNum = 9;

/// Coefficients in the order (l, m) = (0,0), (1,-1), (1,0), (1,1), (2,-2), (2,-1), (2,0), (2,1), (2,2).
struct ZeShColor {
    f32 r[kZeShCoefNum] = {};
    f32 g[kZeShCoefNum] = {};
    f32 b[kZeShCoefNum] = {};
};

/// The record lights fill for the light system: red, green and blue blocks of 12 floats, coefficients 0-8 of
/// each block in the order above; floats 9-11 of a block are carried along and read by nobody.
struct ZeShCoef {
    static constexpr u32 kBlock = 12;
    f32 v[3 * kBlock] = {};
};

/// A directional light; `dir` is used as given (not normalised here).
void directionalLightToSH(const ZeVector3& dir, f32 r, f32 g, f32 b, ZeShColor& out);
/// Colour A on the negative side of `axis`, colour B on the positive side; coefficients 4-8 are zero.
void hemisphereLightToSH(const ZeVector3& colorA, const ZeVector3& colorB, const ZeVector3& axis,
                         ZeShColor& out);
