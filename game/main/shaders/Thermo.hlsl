// The thermal-vision filter: the heat image's red channel picks a colour of the ramp.
#include "Common.hlsli"

Texture2D CvSamplerThermoSrcMap_tex : register(t0);
SamplerState CvSamplerThermoSrcMap : register(s0);
Texture2D CvSamplerThermoMap_tex : register(t1);
SamplerState CvSamplerThermoMap : register(s1);

QuadOutput vs_thermo(QuadVertex input) { return quadVertex(input); }

float4 ps_thermo(QuadOutput input) : SV_Target {
    float heat = saturate(CvSamplerThermoSrcMap_tex.SampleLevel(CvSamplerThermoSrcMap, input.uv, 0).r);
    // The centre of the ramp's texel, so that neither end blends with the other.
    float2 ramp = float2((heat * 255.0 + 0.5) / 256.0, 0.5);
    return CvSamplerThermoMap_tex.SampleLevel(CvSamplerThermoMap, ramp, 0) * input.colour;
}
