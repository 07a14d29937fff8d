// The screen filters' copy, colour corrections and image plane.
#include "Filter.hlsli"

Texture2D ToneCurveSampler_tex : register(t4);
SamplerState ToneCurveSampler : register(s4);
TextureCube CubeSampler_tex : register(t5);
SamplerState CubeSampler : register(s5);

FilterOutput vs_filter(FilterVertex input) { return filterVertex(input); }

float4 ps_copy(FilterOutput input) : SV_Target { return pointTexel0(input.uv); }

// CORRECT 0: hue turned by a fraction of a turn, saturation and value added and clamped; 1: levels;
// 2: the tone curve per channel; 3: the conversion matrix; 4: contrast about mid-grey.
float4 ps_correct(FilterOutput input) : SV_Target {
    float4 c = pointTexel0(input.uv);
#if CORRECT == 0
    c.rgb = shiftHsv(saturate(c.rgb), gCvShiftHSV.xyz);
#elif CORRECT == 1
    float3 level = saturate((c.rgb - gCvInBlack.rgb) * gCvInWhite.rgb);
    c.rgb = pow(level, gCvInGamma.rgb) * gCvOutWhite.rgb + gCvOutBlack.rgb;
#elif CORRECT == 2
    // The curve's 256 texels: a channel value lands on the centre of its texel.
    float3 u = saturate(c.rgb) * (255.0 / 256.0) + 0.5 / 256.0;
    c.r = ToneCurveSampler_tex.SampleLevel(ToneCurveSampler, float2(u.r, 0.5), 0).r;
    c.g = ToneCurveSampler_tex.SampleLevel(ToneCurveSampler, float2(u.g, 0.5), 0).g;
    c.b = ToneCurveSampler_tex.SampleLevel(ToneCurveSampler, float2(u.b, 0.5), 0).b;
#elif CORRECT == 3
    c.rgb = mul(float4(c.rgb, 1.0), gCvConversionMatrix).rgb;
#else
    c.rgb = c.rgb * gCvTextureColor.x + gCvTextureColor.y;
#endif
    return float4(saturate(c.rgb), c.a);
}

// ENCODE 0: plain; 1: colour with its intensity in alpha (rgb x a x 8); 2: scaled by gCvBaseMapScale.
float4 decode(float4 texel) {
#if ENCODE == 1
    return float4(texel.rgb * texel.a * 8.0, 1.0);
#elif ENCODE == 2
    return texel * gCvBaseMapScale;
#else
    return texel;
#endif
}

// CUBE: the coordinates over the viewport are turned into view directions of a 90-degree view and into
// the world by gCvWorld; otherwise the plane's picture.
float4 ps_plane(FilterOutput input) : SV_Target {
#if CUBE
    float3 view = float3(input.uv.x * 2.0 - 1.0, 1.0 - input.uv.y * 2.0, -1.0);
    float3 world = float3(dot(view, gCvWorld[0].xyz), dot(view, gCvWorld[1].xyz), dot(view, gCvWorld[2].xyz));
    float4 texel = CubeSampler_tex.SampleLevel(CubeSampler, world, 0);
#else
    float4 texel = linearTexel0(input.uv);
#endif
    return decode(texel) * gCvTextureColor;
}
