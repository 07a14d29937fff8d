// The primitive vertex drawn through "tCvPrimStandard". SCREEN: positions are pixels of the target, else
// world positions. TEXTURE: 0 none, 1 the base texture, 2 the base texture scaled by gCvBaseMapScale.
// FOG: 0 none, 1 blend toward gCvFogColor, 2 fade toward black.
#include "Common.hlsli"

#if SCREEN
Texture2D CvPrimBasePointSampler_tex : register(t0);
SamplerState CvPrimBasePointSampler : register(s0);
#define BASE_TEXTURE CvPrimBasePointSampler_tex
#define BASE_SAMPLER CvPrimBasePointSampler
#else
Texture2D CvPrimBaseLinearSampler_tex : register(t0);
SamplerState CvPrimBaseLinearSampler : register(s0);
#define BASE_TEXTURE CvPrimBaseLinearSampler_tex
#define BASE_SAMPLER CvPrimBaseLinearSampler
#endif

struct PrimVertex {
    float3 position : POSITION;
    float4 colour : COLOR0;
    float4 uv : TEXCOORD0;  // signed normalised: texels / 32767
    uint4 options : TEXCOORD1;
    uint4 extra : TEXCOORD2;
};

struct PrimOutput {
    float4 position : SV_Position;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
    float depth : TEXCOORD1;  // view depth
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
    output.colour = input.colour;
    // A screen quad's alpha byte, when it is not 0, is the primitive's alpha.
    if (input.extra.w != 0)
        output.colour.a = input.extra.w / 255.0;
    output.uv = input.uv.xy * 32767.0 * InvTextureSize.xy;
    return output;
}

float4 ps_prim(PrimOutput input) : SV_Target {
    float4 colour = input.colour;
#if TEXTURE
    float4 texel = BASE_TEXTURE.Sample(BASE_SAMPLER, input.uv);
#if TEXTURE == 2
    texel *= gCvBaseMapScale;
#endif
    colour *= texel;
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
