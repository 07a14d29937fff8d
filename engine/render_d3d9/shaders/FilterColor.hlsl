// The screen filters' copy, colour corrections and image plane. Texture coordinates arrive on texel centres.
#include "Filter.hlsli"

sampler2D ToneCurveSampler;
samplerCUBE CubeSampler;

FilterOutput vs_filter(FilterVertex input) { return filterVertex(input); }

float4 ps_copy(FilterInput input) : COLOR { return pointTexel0(input.uv.xy); }

// CORRECT 0: hue turned by a fraction of a turn, saturation and value added and clamped; 1: levels;
// 2: the tone curve per channel; 3: the conversion matrix; 4: contrast about mid-grey.
float4 ps_correct(FilterInput input) : COLOR {
    float4 c = pointTexel0(input.uv.xy);
#if CORRECT == 0
    c.rgb = shiftHsv(saturate(c.rgb), gCvShiftHSV.xyz);
#elif CORRECT == 1
    float3 level = saturate((c.rgb - gCvInBlack.rgb) * gCvInWhite.rgb);
    c.rgb = pow(level, gCvInGamma.rgb) * gCvOutWhite.rgb + gCvOutBlack.rgb;
#elif CORRECT == 2
    // The curve's 256 texels: a channel value lands on the centre of its texel.
    float3 u = saturate(c.rgb) * (255.0 / 256.0) + 0.5 / 256.0;
    c.r = tex2D(ToneCurveSampler, float2(u.r, 0.5)).r;
    c.g = tex2D(ToneCurveSampler, float2(u.g, 0.5)).g;
    c.b = tex2D(ToneCurveSampler, float2(u.b, 0.5)).b;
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
// the world by the world matrix's first three columns; otherwise the plane's picture.
float4 ps_plane(FilterInput input) : COLOR {
#if CUBE
    float3 view = float3(input.uv.x * 2.0 - 1.0, 1.0 - input.uv.y * 2.0, -1.0);
    float4 texel = texCUBE(CubeSampler, mul(view, (float3x3)gCvWorld));
#else
    float4 texel = linearTexel0(input.uv.xy);
#endif
    return decode(texel) * gCvTextureColor;
}
