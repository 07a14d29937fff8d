// An occlusion probe: one point drawn into its own texel, 1 when the probed world point is in view and not
// behind the scene depth, else 0.
#include "Common.hlsli"

Texture2D CvDepthSampler_tex : register(t0);
SamplerState CvDepthSampler : register(s0);

struct ProbeOutput {
    float4 position : SV_Position;
    float4 probe : TEXCOORD0;  // the probed point in clip space
};

ProbeOutput vs_occlusion(QuadVertex input) {
    ProbeOutput output;
    output.position = float4(input.position, 1.0);
    output.probe = mul(float4(gCvOcclusion.xyz, 1.0), gCvViewProj);
    return output;
}

float ps_occlusion(ProbeOutput input) : SV_Target {
    if (input.probe.w <= 0.0)
        return 0.0;
    float3 ndc = input.probe.xyz / input.probe.w;
    if (any(abs(ndc.xy) > 1.0) || ndc.z < 0.0 || ndc.z > 1.0)
        return 0.0;
    float2 uv = float2(ndc.x * 0.5 + 0.5, 0.5 - ndc.y * 0.5);
    float depth = CvDepthSampler_tex.SampleLevel(CvDepthSampler, uv, 0).r;
    return ndc.z <= depth ? 1.0 : 0.0;
}
