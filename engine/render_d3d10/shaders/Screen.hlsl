// Full-screen and quad passes: clears, copies to the back buffer, the YUY2 frame store, the HDR copy, mip
// reduction, the reduced-depth copy and the height map turned into a normal map.
#include "Common.hlsli"

Texture2D CvBaseSampler_tex : register(t0);
SamplerState CvBaseSampler : register(s0);
Texture2D CvBaseMipSampler_tex : register(t1);
SamplerState CvBaseMipSampler : register(s1);
Texture2D CvBaseManualFilterSampler_tex : register(t2);
SamplerState CvBaseManualFilterSampler : register(s2);
Texture2D CvDepthSampler_tex : register(t3);
SamplerState CvDepthSampler : register(s3);

QuadOutput vs_quad(QuadVertex input) { return quadVertex(input); }

float4 ps_colour(QuadOutput input) : SV_Target { return input.colour; }

/// A texel-exact copy: the quad covers the target with the texture's own size.
float4 pointCopy(float2 uv) { return CvBaseSampler_tex.SampleLevel(CvBaseSampler, uv, 0); }

/// Four point taps blended by hand at the texture size in gCvScreen.
float4 manualBilinear(float2 uv) {
    float2 texel = uv * gCvScreen.xy - 0.5;
    float2 base = floor(texel);
    float2 f = texel - base;
    float2 a = (base + 0.5) * gCvScreen.zw;
    float2 b = (base + 1.5) * gCvScreen.zw;
    float4 top = lerp(CvBaseManualFilterSampler_tex.SampleLevel(CvBaseManualFilterSampler, a, 0),
                      CvBaseManualFilterSampler_tex.SampleLevel(CvBaseManualFilterSampler, float2(b.x, a.y), 0), f.x);
    float4 bottom = lerp(CvBaseManualFilterSampler_tex.SampleLevel(CvBaseManualFilterSampler, float2(a.x, b.y), 0),
                         CvBaseManualFilterSampler_tex.SampleLevel(CvBaseManualFilterSampler, b, 0), f.x);
    return lerp(top, bottom, f.y);
}

// FILTER: 0 exact copy, 1 linear scaled copy, 2 manual bilinear copy; GAMMA: the software gamma curve.
float4 ps_backbuffer(QuadOutput input) : SV_Target {
#if FILTER == 0
    float4 colour = pointCopy(input.uv);
#elif FILTER == 1
    float4 colour = CvBaseMipSampler_tex.SampleLevel(CvBaseMipSampler, input.uv, 0);
#else
    float4 colour = manualBilinear(input.uv);
#endif
#if GAMMA
    colour.rgb = softwareGamma(saturate(colour.rgb));
#endif
    return colour;
}

float4 ps_copy(QuadOutput input) : SV_Target { return pointCopy(input.uv); }

float4 ps_ldr2(QuadOutput input) : SV_Target { return saturate(pointCopy(input.uv) * gCvLDR2Mapping.z); }

/// The 2 x 2 average of mip level gCvMipMapLevel, into the next level.
float4 ps_mip(QuadOutput input) : SV_Target {
    float width, height, levels;
    CvBaseSampler_tex.GetDimensions(uint(gCvMipMapLevel), width, height, levels);
    float2 corner = floor(input.position.xy) * 2.0;
    float2 size = float2(width, height);
    float4 sum = CvBaseSampler_tex.SampleLevel(CvBaseSampler, (corner + float2(0.5, 0.5)) / size, gCvMipMapLevel);
    sum += CvBaseSampler_tex.SampleLevel(CvBaseSampler, (corner + float2(1.5, 0.5)) / size, gCvMipMapLevel);
    sum += CvBaseSampler_tex.SampleLevel(CvBaseSampler, (corner + float2(0.5, 1.5)) / size, gCvMipMapLevel);
    sum += CvBaseSampler_tex.SampleLevel(CvBaseSampler, (corner + float2(1.5, 1.5)) / size, gCvMipMapLevel);
    return sum * 0.25;
}

float4 ps_restore(QuadOutput input) : SV_Target {
    return CvBaseMipSampler_tex.SampleLevel(CvBaseMipSampler, input.uv, 0);
}

struct ColourAndDepth {
    float4 colour : SV_Target;
    float depth : SV_Depth;
};

ColourAndDepth ps_reduction_z(QuadOutput input) {
    ColourAndDepth output;
    output.colour = CvBaseMipSampler_tex.SampleLevel(CvBaseMipSampler, input.uv, 0);
    output.depth = CvDepthSampler_tex.SampleLevel(CvDepthSampler, input.uv, 0).r;
    return output;
}

// BT.601 luma and chroma; chroma is stored with an offset of 0.5.
float luma(float3 c) { return dot(c, float3(0.299, 0.587, 0.114)); }
float2 chroma(float3 c) {
    return float2(dot(c, float3(-0.168736, -0.331264, 0.5)), dot(c, float3(0.5, -0.418688, -0.081312))) + 0.5;
}

/// Packs the two screen pixels under a texel of the half-width target as (Y0, U, Y1, V).
float4 ps_yuy2_pack(QuadOutput input) : SV_Target {
    float width, height;
    CvBaseSampler_tex.GetDimensions(width, height);
    float2 texel = floor(input.position.xy);
    float y = (texel.y + 0.5) / height;
    float3 left = CvBaseSampler_tex.SampleLevel(CvBaseSampler, float2((texel.x * 2.0 + 0.5) / width, y), 0).rgb;
    float3 right = CvBaseSampler_tex.SampleLevel(CvBaseSampler, float2((texel.x * 2.0 + 1.5) / width, y), 0).rgb;
    float2 uv = (chroma(left) + chroma(right)) * 0.5;
    return float4(luma(left), uv.x, luma(right), uv.y);
}

/// Unpacks the stored frame at full width and tints it by the vertex colour.
float4 ps_yuy2_unpack(QuadOutput input) : SV_Target {
    float width, height;
    CvBaseSampler_tex.GetDimensions(width, height);
    float x = floor(input.uv.x * width * 2.0);
    float4 packed = CvBaseSampler_tex.SampleLevel(CvBaseSampler, float2((floor(x * 0.5) + 0.5) / width, input.uv.y), 0);
    float y = fmod(x, 2.0) < 1.0 ? packed.x : packed.z;
    float u = packed.y - 0.5;
    float v = packed.w - 0.5;
    float3 rgb = float3(y + 1.402 * v, y - 0.344136 * u - 0.714136 * v, y + 1.772 * u);
    return float4(saturate(rgb), 1.0) * input.colour;
}

Texture2D CvTextureHeightMapSampler_tex : register(t4);
SamplerState CvTextureHeightMapSampler : register(s4);

/// The normal map of a height map (its red channel, in texels of height): the surface normal from the
/// differences of the four neighbours, stored as normal / 2 + 1/2 with y up the picture and z out of it.
float4 ps_height_normal(QuadOutput input) : SV_Target {
    float width, height;
    CvTextureHeightMapSampler_tex.GetDimensions(width, height);
    float2 texel = float2(1.0 / width, 1.0 / height);
    float left = CvTextureHeightMapSampler_tex.SampleLevel(CvTextureHeightMapSampler, input.uv - float2(texel.x, 0.0), 0).r;
    float right = CvTextureHeightMapSampler_tex.SampleLevel(CvTextureHeightMapSampler, input.uv + float2(texel.x, 0.0), 0).r;
    float up = CvTextureHeightMapSampler_tex.SampleLevel(CvTextureHeightMapSampler, input.uv - float2(0.0, texel.y), 0).r;
    float down = CvTextureHeightMapSampler_tex.SampleLevel(CvTextureHeightMapSampler, input.uv + float2(0.0, texel.y), 0).r;
    // The central differences span two texels: (h(x - 1) - h(x + 1), h(y + 1) - h(y - 1), 2).
    float3 n = normalize(float3(left - right, down - up, 2.0));
    return float4(n * 0.5 + 0.5, 1.0);
}
