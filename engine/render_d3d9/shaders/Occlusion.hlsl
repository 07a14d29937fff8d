// An occlusion probe: one point drawn into its own texel of the probe target, 1 when the probed world point
// is in view and not behind the scene depth at its place, else 0.
#include "Common.hlsli"

sampler2D CvDepthSampler;

struct ProbeOutput {
    float4 position : POSITION;
    float4 probe : TEXCOORD0;  // the probed point in clip space
};

ProbeOutput vs_occlusion(QuadVertex input) {
    ProbeOutput output;
    output.position = float4(input.position, 1.0);
    output.probe = mul(float4(gCvOcclusion.xyz, 1.0), gCvViewProj);
    return output;
}

float4 ps_occlusion(ProbeOutput input) : COLOR {
    float visible = 0.0;
    if (input.probe.w > 0.0) {
        float3 ndc = input.probe.xyz / input.probe.w;
        if (abs(ndc.x) <= 1.0 && abs(ndc.y) <= 1.0 && ndc.z >= 0.0 && ndc.z <= 1.0) {
            float depth = decodeDepth(tex2D(CvDepthSampler, screenTexel(input.probe.xyw)));
            visible = ndc.z <= depth ? 1.0 : 0.0;
        }
    }
    return visible;
}
