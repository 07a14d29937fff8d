// The primitive vertex drawn through "tCvPrimStandard". SCREEN: positions are pixels of the target, else
// world positions. TEXTURE: 0 none, 1 the base texture, 2 the base texture scaled by gCvBaseMapScale.
// FOG: 0 none, 1 blend toward gCvFogColor, 2 fade toward black. SHADE: 0 plain, 1 faded by the occlusion
// probe's texel, 2 faded where the scene lies less than gCvVolumeDepth behind (world primitives only).
#include "Common.hlsli"

sampler2D CvPrimBasePointSampler;
sampler2D CvPrimBaseLinearSampler;
sampler2D CvPrimDepthPointSampler;
sampler2D CvPrimOcclusionSampler;

struct PrimVertex {
    float3 position : POSITION;
    float4 colour : COLOR0;
    float4 uv : TEXCOORD0;  // signed normalised: texels / 32767
    float4 options : TEXCOORD1;
    float4 extra : TEXCOORD2;  // bytes as 0-255
};

struct PrimOutput {
    float4 position : POSITION;
    float4 colour : COLOR0;
    float4 uv : TEXCOORD0;    // xy: the texture coordinate (as a float2 it reached the pixel stage as 0)
    float depth : TEXCOORD1;  // view depth
    float3 clip : TEXCOORD2;  // clip-space x, y, w
};

PrimOutput vs_prim(PrimVertex input) {
    PrimOutput output;
#if SCREEN
    output.position = float4(2.0 * input.position.x * gCvScreen.z - 1.0, 1.0 - 2.0 * input.position.y * gCvScreen.w,
                             0.0, 1.0);
    output.depth = 0.0;
#else
    output.position = mul(float4(input.position, 1.0), gCvViewProj);
    output.depth = dot(float4(input.position, 1.0), ViewZ);
#endif
    output.clip = output.position.xyw;
    output.colour = input.colour;
    // A screen quad's alpha byte, when it is not 0, is the primitive's alpha.
    if (input.extra.w > 0.5)
        output.colour.a = input.extra.w / 255.0;
    output.uv = float4(input.uv.xy * 32767.0 * InvTextureSize.xy, 0.0, 0.0);
    return output;
}

/// The view depth of the scene under the pixel.
float sceneDepth(float3 clip) { return viewDepth(decodeDepth(tex2D(CvPrimDepthPointSampler, screenTexel(clip)))); }

float4 ps_prim(PrimOutput input) : COLOR {
    float4 colour = input.colour;
#if TEXTURE
#if SCREEN
    float4 texel = tex2D(CvPrimBasePointSampler, input.uv.xy);
#else
    float4 texel = tex2D(CvPrimBaseLinearSampler, input.uv.xy);
#endif
#if TEXTURE == 2
    texel *= gCvBaseMapScale;
#endif
    colour *= texel;
#endif
#if !SCREEN
    // Soft blend: faded over the near span where the scene lies just behind; faded out over the far span.
    if (gCvPrimDepthBlend > 0.5) {
        float behind = sceneDepth(input.clip) - input.depth;
        float soft = DepthBlend.y > 0.0 ? saturate(behind * DepthBlend.y) : 1.0;
        colour.a *= soft * (1.0 - saturate((input.depth - DepthBlend.z) * DepthBlend.w));
    }
#if SHADE == 2
    colour.a *= saturate((sceneDepth(input.clip) - input.depth) / max(gCvVolumeDepth, 0.0001));
#endif
#endif
#if SHADE == 1
    // The probe of column n - 1 lies at gCvOcclusionUV.x = (n - 1) / 255 of the 256-texel target.
    colour.a *= tex2D(CvPrimOcclusionSampler, float2((gCvOcclusionUV.x * 255.0 + 0.5) / 256.0, 0.5)).r;
#endif
#if FOG
    float fog = saturate((input.depth - gCvFogFactor.x) * gCvFogFactor.y);
#if FOG == 1
    colour.rgb = lerp(colour.rgb, gCvFogColor.rgb, fog);
#else
    colour.rgb *= 1.0 - fog;
#endif
#endif
    return colour;
}
