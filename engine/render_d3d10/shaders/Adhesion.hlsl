// A decal projected onto a model's primitives. The world position goes through gCvAdhesionProj; x / w and
// y / w address "AdhesionSampler" (border addressing: outside the projection nothing is added). The decal
// is the texel × gCvAdhesionColor, faded where the surface turns away from gCvAdhesionDir and with the
// environment cube (CvSamplerEnvironmentMap at level gCvEnvMapFactor) added by the Fresnel term bias +
// factor × (1 - n.v)^5 of gCvFresnelFactor × its w. ALPHA 1 cuts the decal's alpha at 0.5 (a hard edge);
// MASK multiplies it by the red of CvSamplerMaskMap at the projected coordinates.
#include "Model.hlsli"

#ifndef ALPHA
#define ALPHA 0
#endif
#ifndef MASK
#define MASK 0
#endif

cbuffer cbAdhesion : register(b1) {
    float4x4 gCvAdhesionProj;
    float4 gCvAdhesionDir;
    float4 gCvAdhesionColor;
};

Texture2D AdhesionSampler_tex : register(t0);
SamplerState AdhesionSampler : register(s0);
Texture2D CvSamplerMaskMap_tex : register(t3);
SamplerState CvSamplerMaskMap : register(s3);
TextureCube CvSamplerEnvironmentMap_tex : register(t5);
SamplerState CvSamplerEnvironmentMap : register(s5);

struct AdhesionOutput {
    float4 position : SV_Position;
    float4 projected : TEXCOORD0;
    float3 world : TEXCOORD1;
    float3 normal : TEXCOORD2;
};

AdhesionOutput vs_adhesion(ModelVertex input) {
    WorldVertex v = worldVertex(input);
    AdhesionOutput output;
    output.position = mul(float4(v.position, 1.0), gCvViewProj);
    output.projected = mul(float4(v.position, 1.0), gCvAdhesionProj);
    output.world = v.position;
    output.normal = v.normal;
    return output;
}

float4 ps_adhesion(AdhesionOutput input) : SV_Target {
    clip(clipPlaneDistance(input.world));
    float2 uv = input.projected.xy / input.projected.w;
    float4 decal = AdhesionSampler_tex.Sample(AdhesionSampler, uv) * gCvAdhesionColor;
    float3 n = normalize(input.normal);
    float facing = dot(gCvAdhesionDir.xyz, gCvAdhesionDir.xyz) > 0.0 ? saturate(-dot(n, normalize(gCvAdhesionDir.xyz))) : 1.0;
    float3 view = normalize(gCvEyePos.xyz - input.world);
    float fresnel = saturate(gCvFresnelFactor.y + gCvFresnelFactor.x * pow(1.0 - saturate(dot(n, view)), 5.0));
    float3 reflected = CvSamplerEnvironmentMap_tex.SampleLevel(CvSamplerEnvironmentMap, reflect(-view, n), gCvEnvMapFactor).rgb;
    float alpha = decal.a * facing;
#if ALPHA == 1
    alpha = alpha >= 0.5 ? 1.0 : 0.0;
#endif
#if MASK
    alpha *= CvSamplerMaskMap_tex.Sample(CvSamplerMaskMap, uv).r;
#endif
    return float4(decal.rgb + reflected * gCvFresnelFactor.w * fresnel, alpha);
}
