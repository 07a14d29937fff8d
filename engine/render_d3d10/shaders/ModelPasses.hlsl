// The model passes besides colour, over the stream-out input elements of the model vertex (PASS_INPUT):
//   vs_depth / ps_depth      "tCvMaterialZPass" and "tCvMaterialShadowCaster": depth, alpha-tested
//                            pipelines (ALPHA_TEST) discard base-map alpha below gCvBlendFactor (the
//                            depth pre-pass) or below CvShadowThreshold (the caster, SHADOW_CASTER); CLIP:
//                            pixels behind the user clip plane gCvClipPlane are discarded; the colour written
//                            is the depth z / w, for the caster plus CvShadowDepthBias (the shadow map's texel)
//   vs_velocity / ps_velocity "tCvMaterialVelocity": the screen motion since the previous frame
//   vs_stream_out            "tCvMaterialStreamOut": the skinned vertex as one 16-byte "PACKED" element
#define PASS_INPUT 1
#ifdef VELOCITY
#define PREVIOUS_PALETTE
#endif
#include "Model.hlsli"

#ifndef ALPHA_TEST
#define ALPHA_TEST 0
#endif
#ifndef CLIP
#define CLIP 0
#endif
#ifndef SHADOW_CASTER
#define SHADOW_CASTER 0
#endif
#if SHADOW_CASTER
#define ALPHA_REF CvShadowThreshold
#define DEPTH_BIAS CvShadowDepthBias
#else
#define ALPHA_REF gCvBlendFactor
#define DEPTH_BIAS 0.0
#endif

Texture2D CvSamplerAlbedoMap_tex : register(t0);
SamplerState CvSamplerAlbedoMap : register(s0);

struct DepthOutput {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float2 depth : TEXCOORD1;  // z, w
#if CLIP
    float plane : TEXCOORD2;  // distance to the user clip plane
#endif
};

DepthOutput vs_depth(ModelVertex input) {
    WorldVertex v = worldVertex(input);
    DepthOutput output;
    output.position = mul(float4(v.position, 1.0), gCvViewProj);
    output.uv = v.uv0 + gCvUVScroll.xy;
    output.depth = output.position.zw;
#if CLIP
    output.plane = dot(float4(v.position, 1.0), gCvClipPlane);
#endif
    return output;
}

float4 ps_depth(DepthOutput input) : SV_Target {
#if CLIP
    clip(input.plane);
#endif
#if ALPHA_TEST
    float alpha = CvSamplerAlbedoMap_tex.Sample(CvSamplerAlbedoMap, input.uv).a;
    clip(alpha - ALPHA_REF);
#endif
    float depth = input.depth.x / input.depth.y + DEPTH_BIAS;
    return float4(depth, depth, depth, 1.0);
}

#ifdef VELOCITY
// The velocity image: the pixel's screen motion since the previous frame in x and y (clip units x
// gCvVelocityFactor.x, shortened to gCvVelocityFactor.y when that is above 0), stored as 0.5 + motion / 2;
// z the view depth's reciprocal, w 1. With gCvVelocityStretchEnable.x the vertices facing away from the
// motion stay at their previous place, stretching the model along its path. Fur parts are widened along
// their normals by gCvBaseBlendFactor.
struct VelocityOutput {
    float4 position : SV_Position;
    float4 current : TEXCOORD0;
    float4 previous : TEXCOORD1;
};

VelocityOutput vs_velocity(ModelVertex input) {
    WorldVertex v = worldVertex(input);
    float3 world = v.position + v.normal * gCvBaseBlendFactor;
    float3 previous = previousPosition(input, v.position) + v.normal * gCvBaseBlendFactor;
    VelocityOutput output;
    output.current = mul(float4(world, 1.0), gCvViewProj);
    output.previous = mul(float4(previous, 1.0), gCvPrevViewProj);
    output.position = output.current;
    if (gCvVelocityStretchEnable.x != 0.0 && dot(v.normal, world - previous) < 0.0)
        output.position = mul(float4(previous, 1.0), gCvViewProj);
    return output;
}

float4 ps_velocity(VelocityOutput input) : SV_Target {
    float2 motion = (input.current.xy / input.current.w - input.previous.xy / input.previous.w) *
                    gCvVelocityFactor.x;
    float limit = gCvVelocityFactor.y;
    float size = length(motion);
    if (limit > 0.0 && size > limit)
        motion *= limit / size;
    return float4(0.5 + 0.5 * motion, 1.0 / max(input.current.w, 1e-6), 1.0);
}
#endif

struct StreamOutVertex {
    float4 position : SV_Position;
    uint4 packed : PACKED;
};

StreamOutVertex vs_stream_out(ModelVertex input) {
    WorldVertex v = worldVertex(input);
    StreamOutVertex output;
    output.position = float4(0.0, 0.0, 0.0, 1.0);
    output.packed = packStreamOut(v);
    return output;
}
