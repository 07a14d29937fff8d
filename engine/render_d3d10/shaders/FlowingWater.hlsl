// The flowing water over a model's rigid primitives (pass 0: vertex kind 2, pass 1: kind 3 with a vertex
// colour), placed by gCvWorld. Four wave bands raise each vertex along its normal by
// gCvFlowingWaterHeight[i] x sin(gCvFlowingWaterCycle[i] x (u + time)) and tilt its normal with them; the
// normal map scrolls along v with gCvFlowingWaterTime, read at mip gCvFlowingWaterMipLevel. The colour is
// gCvFlowingWaterColor with gCvFlowingWaterReflectColor added by the Fresnel term bias + factor x (1 - n.v)^5
// of gCvFresnelFactor; the alpha that of the water colour, raised by the Fresnel term.
#include "Model.hlsli"

cbuffer cbFlowingWater : register(b1) {
    float4 gCvFlowingWaterColor;
    float4 gCvFlowingWaterReflectColor;
    float4 gCvFlowingWaterHeight;
    float4 gCvFlowingWaterCycle;
    float gCvFlowingWaterTime;
    float gCvFlowingWaterMipLevel;
};

Texture2D gCvFlowingWaterSampler_tex : register(t0);
SamplerState gCvFlowingWaterSampler : register(s0);

struct FlowOutput {
    float4 position : SV_Position;
    float3 world : TEXCOORD0;
    float3 normal : TEXCOORD1;
    float2 uv : TEXCOORD2;
};

FlowOutput vs_flow(ModelVertex input) {
    WorldVertex v = worldVertex(input);
    float4 phase = gCvFlowingWaterCycle * (v.uv0.x + gCvFlowingWaterTime) * 6.2831853;
    float lift = dot(gCvFlowingWaterHeight, sin(phase));
    float slope = dot(gCvFlowingWaterHeight * gCvFlowingWaterCycle, cos(phase));
    FlowOutput output;
    output.world = v.position + v.normal * lift;
    output.position = mul(float4(output.world, 1.0), gCvViewProj);
    output.normal = normalize(v.normal - v.tangent.xyz * slope * 0.01);
    output.uv = v.uv0 + float2(0.0, gCvFlowingWaterTime);
    return output;
}

float4 ps_flow(FlowOutput input) : SV_Target {
    clip(clipPlaneDistance(input.world));
    float3 t = gCvFlowingWaterSampler_tex.SampleLevel(gCvFlowingWaterSampler, input.uv, gCvFlowingWaterMipLevel).xyz * 2.0 - 1.0;
    float3 n = normalize(input.normal + float3(t.x, 0.0, t.y));
    float3 v = normalize(gCvEyePos.xyz - input.world);
    float fresnel = saturate(gCvFresnelFactor.y + gCvFresnelFactor.x * pow(1.0 - saturate(dot(v, n)), 5.0));
    return float4(gCvFlowingWaterColor.rgb + gCvFlowingWaterReflectColor.rgb * fresnel,
                  max(gCvFlowingWaterColor.a, fresnel));
}
