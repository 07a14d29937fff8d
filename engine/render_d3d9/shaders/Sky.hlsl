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

sampler2D CvSamplerAlbedoMap;
sampler2D CvSamplerAlbedoMap2;

struct SkyOutput {
    float4 position : POSITION;
    float4 uv : TEXCOORD0;
};

SkyOutput vs_sky(ModelVertex input) {
    WorldVertex v = worldVertex(input);
    SkyOutput output;
    output.position = mul(float4(v.position, 1.0), gCvViewProj);
    output.uv = float4(v.uv.xy, 0.0, 0.0);
    return output;
}

float4 ps_sky(SkyOutput input) : COLOR {
    float4 first = tex2D(CvSamplerAlbedoMap, input.uv.xy);
    float4 second = tex2D(CvSamplerAlbedoMap2, input.uv.xy);
#if SCALE0
    first.rgb *= gCvLightMapScale.x;
#endif
#if SCALE1
    second.rgb *= gCvLightMapScale2.x;
#endif
    float3 colour = lerp(first.rgb, second.rgb, gCvLightMapLerps);
    return float4(colour * 0.5, first.a * gCvBlendFactor);
}
