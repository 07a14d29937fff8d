// The stage sky "tCvMaterialSky" (package "system\cvshader\CvMaterialSky"): one pipeline over the vertex of
// models without joints (vertex kind 2), four passes by the base maps' encodings: bit 0 scales base map 0
// (CvSamplerAlbedoMap) by gCvLightMapScale.x, bit 1 scales base map 1 (CvSamplerAlbedoMap2) by
// gCvLightMapScale2.x. The colour blends from map 0 to map 1 by gCvLightMapLerps, at half scale like the
// materials; alpha is map 0's x gCvBlendFactor.
#define SKIN 2
#include "Model.hlsli"

#ifndef SCALE0
#define SCALE0 0
#endif
#ifndef SCALE1
#define SCALE1 0
#endif

Texture2D CvSamplerAlbedoMap_tex : register(t0);
SamplerState CvSamplerAlbedoMap : register(s0);
Texture2D CvSamplerAlbedoMap2_tex : register(t1);
SamplerState CvSamplerAlbedoMap2 : register(s1);

struct SkyOutput {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float plane : TEXCOORD1;  // distance to the user clip plane
};

SkyOutput vs_sky(ModelVertex input) {
    WorldVertex v = worldVertex(input);
    SkyOutput output;
    output.position = mul(float4(v.position, 1.0), gCvViewProj);
    output.uv = v.uv0;
    output.plane = clipPlaneDistance(v.position);
    return output;
}

float4 ps_sky(SkyOutput input) : SV_Target {
    clip(input.plane);
    float4 first = CvSamplerAlbedoMap_tex.Sample(CvSamplerAlbedoMap, input.uv);
    float4 second = CvSamplerAlbedoMap2_tex.Sample(CvSamplerAlbedoMap2, input.uv);
#if SCALE0
    first.rgb *= gCvLightMapScale.x;
#endif
#if SCALE1
    second.rgb *= gCvLightMapScale2.x;
#endif
    float3 colour = lerp(first.rgb, second.rgb, gCvLightMapLerps);
    return float4(colour * 0.5, first.a * gCvBlendFactor);
}
