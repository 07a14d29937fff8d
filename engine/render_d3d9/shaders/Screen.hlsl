// Full-screen and quad passes: clears, copies to the back buffer, the YUY2 frame store, the HDR copy and
// the reduced-depth copy. Texture coordinates arrive with the half texel already in them, except through
// vs_quad_texel.
#include "Common.hlsli"

sampler2D CvBaseSampler;
sampler2D CvBaseMipSampler;
sampler2D CvBaseManualFilterSampler;
sampler2D CvDepthSampler;

QuadOutput vs_quad(QuadVertex input) { return quadVertex(input); }

/// A quad whose coordinates carry no half texel: the target's is added, so that each pixel reads the texel
/// under it from a source of the target's size.
QuadOutput vs_quad_texel(QuadVertex input) {
    QuadOutput output = quadVertex(input);
    output.uv += 0.5 * gCvScreen.zw;
    return output;
}

float4 ps_colour(QuadOutput input) : COLOR { return input.colour; }

float4 ps_copy(QuadOutput input) : COLOR { return tex2D(CvBaseSampler, input.uv); }

float4 ps_linear(QuadOutput input) : COLOR { return tex2D(CvBaseMipSampler, input.uv); }

/// Four point taps blended by hand at the texture size `size`, for sources that cannot be filtered; the
/// taps stay on the edge texels as a clamped linear filter's do.
float4 manualBilinear(float2 uv, float2 size) {
    float2 texel = uv * size - 0.5;
    float2 base = floor(texel);
    float2 f = texel - base;
    float2 a = clamp((base + 0.5) / size, 0.5 / size, 1.0 - 0.5 / size);
    float2 b = clamp((base + 1.5) / size, 0.5 / size, 1.0 - 0.5 / size);
    float4 top = lerp(tex2D(CvBaseManualFilterSampler, a), tex2D(CvBaseManualFilterSampler, float2(b.x, a.y)), f.x);
    float4 bottom = lerp(tex2D(CvBaseManualFilterSampler, float2(a.x, b.y)), tex2D(CvBaseManualFilterSampler, b), f.x);
    return lerp(top, bottom, f.y);
}

/// The reduced scene back over the screen: the source is half the screen size in gCvScreen.
float4 ps_manual(QuadOutput input) : COLOR { return manualBilinear(input.uv, gCvScreen.xy * 0.5); }

// FILTER: 0 point copy, 1 linear scaled copy, 2 manual bilinear copy; GAMMA: the software gamma curve.
float4 ps_backbuffer(QuadOutput input) : COLOR {
#if FILTER == 0
    float4 colour = tex2D(CvBaseSampler, input.uv);
#elif FILTER == 1
    float4 colour = tex2D(CvBaseMipSampler, input.uv);
#else
    float4 colour = manualBilinear(input.uv, gCvScreen.xy);
#endif
#if GAMMA
    colour.rgb = softwareGamma(saturate(colour.rgb));
#endif
    return colour;
}

float4 ps_ldr2(QuadOutput input) : COLOR { return saturate(tex2D(CvBaseSampler, input.uv) * gCvLDR2Mapping.z); }

struct ColourAndDepth {
    float4 colour : COLOR0;
    float depth : DEPTH;
};

ColourAndDepth ps_reduction_z(QuadOutput input) {
    ColourAndDepth output;
    output.colour = tex2D(CvBaseMipSampler, input.uv);
    output.depth = decodeDepth(tex2D(CvDepthSampler, input.uv));
    return output;
}

// BT.601 luma and chroma; chroma is stored with an offset of 0.5.
float luma(float3 c) { return dot(c, float3(0.299, 0.587, 0.114)); }
float2 chroma(float3 c) {
    return float2(dot(c, float3(-0.168736, -0.331264, 0.5)), dot(c, float3(0.5, -0.418688, -0.081312))) + 0.5;
}

/// Packs the two screen pixels under a texel of the half-width target as (Y0, U, Y1, V): the coordinate is
/// the left pixel's centre; gCvScreen holds the screen's size.
float4 ps_yuy2_pack(QuadOutput input) : COLOR {
    float3 left = tex2D(CvBaseSampler, input.uv).rgb;
    float3 right = tex2D(CvBaseSampler, input.uv + float2(gCvScreen.z, 0.0)).rgb;
    float2 uv = (chroma(left) + chroma(right)) * 0.5;
    return float4(luma(left), uv.x, luma(right), uv.y);
}

/// Unpacks the stored frame at the full width of gCvScreen and tints it by the vertex colour.
float4 ps_yuy2_unpack(QuadOutput input) : COLOR {
    float x = floor(input.uv.x * gCvScreen.x);
    float pair = floor(x * 0.5);
    float4 packed = tex2D(CvBaseSampler, float2((pair + 0.5) * 2.0 * gCvScreen.z, input.uv.y));
    float y = x - 2.0 * pair < 0.5 ? packed.x : packed.z;
    float u = packed.y - 0.5;
    float v = packed.w - 0.5;
    float3 rgb = float3(y + 1.402 * v, y - 0.344136 * u - 0.714136 * v, y + 1.772 * u);
    return float4(saturate(rgb), 1.0) * input.colour;
}
