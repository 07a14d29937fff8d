// The start-up sampler configuration with its mip bias, and the "TextureFilter" setting.
#include "sShader.h"
#include "sShaderNames.h"

#include <initializer_list>

namespace {

// Turns tables of sampler settings into calls on the shader's parameter descriptors. Both setters
// go through apply, which writes the fields a row specifies and leaves the others as they were.
// setSamplerBias covers the full set of samplers, while setTextureFilter rewrites only the filters
// and anisotropy of the two albedo maps and the normal map. Those three are also in the first
// start-up row, so whichever setter runs last decides their filtering.
constexpr s32 kKeep = -1;

/// One row of the start-up configuration: the fields it sets (kKeep leaves a field as it is).
struct SamplerRow {
    // Holds addresses, so the handle values are read when a row is applied, not when the table is
    // built.
    std::initializer_list<const u32*> mSamplers;
    s32 mU, mV, mW;
    s32 mMin, mMag, mMip;
    s32 mAnisotropy;
    bool mBias;
};

using S = sShader;
constexpr s32 C = S::AddressClamp, B = S::AddressBorder, W = S::AddressWrap;
constexpr s32 P = S::FilterPoint, L = S::FilterLinear, A = S::FilterAnisotropic, N = S::FilterNone;

void apply(sShader& shader, const u32& sampler, const SamplerRow& row, f32 bias) {
    sShader::ParameterDesc& desc = shader.getParameterDesc(sampler);
    // A handle whose descriptor is not a sampler is skipped, so sampler fields are never written
    // into another kind of parameter.
    if (desc.mType != sShader::TypeSampler)
        return;
    // The test comes before the cast, as -1 would otherwise reach the setter as 0xFFFFFFFF.
    if (row.mU != kKeep)
        desc.setAddressU(u32(row.mU));
    if (row.mV != kKeep)
        desc.setAddressV(u32(row.mV));
    if (row.mW != kKeep)
        desc.setAddressW(u32(row.mW));
    if (row.mMin != kKeep)
        desc.setMinFilter(u32(row.mMin));
    if (row.mMag != kKeep)
        desc.setMagFilter(u32(row.mMag));
    if (row.mMip != kKeep)
        desc.setMipFilter(u32(row.mMip));
    if (row.mAnisotropy != kKeep)
        desc.setMaxAnisotropy(u32(row.mAnisotropy));
    // Without the flag the bias argument is ignored and the descriptor keeps the bias it had.
    if (row.mBias)
        desc.setMipLodBias(bias);
}

}  // namespace

void sShader::setSamplerBias(f32 bias) {
    const s32 K = kKeep;
    // Columns are the samplers, address U, V, W, then min, mag and mip filter, max anisotropy and
    // the bias flag. The first row, for example, keeps its addressing, filters with A, L, L at
    // anisotropy 4 and takes the bias.
    const SamplerRow rows[] = {
        {{&CvSamplerAlbedoMap, &CvSamplerAlbedoMap2, &CvSamplerNormalMap}, K, K, K, A, L, L, 4, true},
        {{&CvSamplerLightCookieMap}, C, C, K, A, L, L, 4, true},
        {{&CvSamplerAmbientOccMap, &CvSamplerDetailMap, &CvSamplerGlossMap, &CvSamplerMaskMap,
          &CvSamplerShadowMap, &CvSamplerShadowMap2, &CvSamplerAdditionalMap},
         K,
         K,
         K,
         L,
         L,
         L,
         K,
         true},
        {{&CvSamplerLightMap, &CvSamplerLightMap2, &CvSamplerScreenMap}, C, C, K, L, L, L, K, true},
        {{&CvSamplerEnvironmentMap, &CvBaseCubeSampler, &CubeSampler}, C, C, C, L, L, L, K, false},
        {{&CvSamplerMatrixMap, &CvSamplerPrevMatrixMap, &CvSamplerShapeMap, &CvSamplerPrevShapeMap,
          &ShapeSampler0,      &ShapeSampler1,          &ShapeSampler2,     &ShapeSampler3,
          &ShapeSampler4,      &ShapeSampler5,          &ShapeSampler6,     &ShapeSampler7,
          &ShapeSampler8,      &ShapeSampler9,          &ShapeSampler10,    &ShapeSampler11,
          &ShapeSampler12,     &ShapeSampler13,         &ShapeSampler14,    &ShapeSampler15},
         C,
         C,
         C,
         P,
         P,
         N,
         K,
         false},
        {{&CvBaseSampler, &CvBaseManualFilterSampler, &CvDebugBaseSampler, &CvDebugCubeSampler},
         K,
         K,
         K,
         P,
         P,
         P,
         K,
         false},
        {{&CvBaseMipSampler}, C, C, K, L, L, P, K, false},
        {{&CvSamplerBTF}, C, C, W, L, L, L, K, false},
        {{&TableSampler, &PointSampler0, &PointSampler1, &PointSampler2, &PointSampler3, &PointSampler4,
          &PointSampler5, &PointSampler6, &PointSampler7},
         C,
         C,
         K,
         K,
         K,
         N,
         K,
         false},
        {{&LinearSampler0, &LinearSampler1, &LinearSampler2, &LinearSampler3, &LinearSampler4,
          &LinearSampler5, &LinearSampler6, &LinearSampler7, &LinearArraySampler0},
         C,
         C,
         K,
         L,
         L,
         K,
         K,
         false},
        {{&ToneCurveSampler}, C, K, K, K, K, K, K, false},
        {{&VolumeSampler}, K, K, K, L, L, L, K, false},
        {{&TVNoiseSampler}, K, K, K, L, L, K, K, false},
        {{&BorderSampler}, B, B, K, L, L, L, K, false},
    };
    for (const SamplerRow& row : rows) {
        for (const u32* sampler : row.mSamplers)
            apply(*this, *sampler, row, bias);
    }
}

void sShader::setTextureFilter(u32 value) {
    // Stores the value as given, even when it lies outside the table below.
    mTextureFilter = value;
    struct Choice {
        s32 mMin, mMag, mMip, mAnisotropy;
    };
    static constexpr Choice kChoices[] = {
        {L, L, P, 1}, {L, L, L, 1}, {A, L, L, 4}, {A, L, L, 8}, {A, L, L, 16}};
    // Value 3 selects A, L, L with anisotropy 8; 5 and above fall back to A, L, L with anisotropy
    // 1.
    const Choice choice = value < 5 ? kChoices[value] : Choice{A, L, L, 1};
    // The sampler list stays empty because the loop passes each sampler to apply itself.
    // Addressing is kept, and the false flag preserves the mip bias set by setSamplerBias, so the
    // 0.0f passed below has no effect.
    const SamplerRow row = {
        {}, kKeep, kKeep, kKeep, choice.mMin, choice.mMag, choice.mMip, choice.mAnisotropy, false};
    for (const u32* sampler : {&CvSamplerAlbedoMap, &CvSamplerAlbedoMap2, &CvSamplerNormalMap})
        apply(*this, *sampler, row, 0.0f);
}
