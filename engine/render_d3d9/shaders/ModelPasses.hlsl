// The model passes besides the materials, over the elements of the depth declarations (PASS_INPUT); the
// rigid kinds' vertex programs here, the skinned ones assembled (ModelDepth.asm, ModelVelocity.asm,
// ModelEdge.asm):
//   vs_depth / ps_depth        "tCvMaterialZPass": the depth z / w, stored as the depth textures store it;
//                              "tCvMaterialShadowCaster" (SHADOW_CASTER): z / w + CvShadowDepthBias in the
//                              red channel of the float shadow map. Alpha-tested pipelines (ALPHA_TEST)
//                              discard base-map alpha below gCvBlendFactor (the pre-pass) or below
//                              CvShadowThreshold (the caster)
//   vs_velocity / ps_velocity  "tCvMaterialVelocity": the screen motion since the previous frame (the
//                              rigid kinds through gCvPrevWorld), as ModelVelocity.asm gives it
//   vs_edge / ps_edge          "tCvMaterialEdge": the model pushed out along its normals as ModelEdge.asm
//                              does it, in gCvEdgeColor (at half scale, the scene's); both passes alike
#define PASS_INPUT 1
#include "Model.hlsli"

#ifndef ALPHA_TEST
#define ALPHA_TEST 0
#endif
#ifndef SHADOW_CASTER
#define SHADOW_CASTER 0
#endif
#if SHADOW_CASTER
#define ALPHA_REF CvShadowThreshold
#else
#define ALPHA_REF gCvBlendFactor
#endif

sampler2D CvSamplerAlbedoMap;

struct DepthOutput {
    float4 position : POSITION;
    float4 uv : TEXCOORD0;
    float4 depth : TEXCOORD1;  // z, w
};

DepthOutput vs_depth(ModelVertex input) {
    WorldVertex v = worldVertex(input);
    DepthOutput output;
    output.position = mul(float4(v.position, 1.0), gCvViewProj);
    output.uv = float4(v.uv.xy + gCvUVScroll.xy, 0.0, 0.0);
    output.depth = float4(output.position.zw, 0.0, 0.0);
    return output;
}

float4 ps_depth(DepthOutput input) : COLOR {
#if ALPHA_TEST
    clip(tex2D(CvSamplerAlbedoMap, input.uv.xy).a - ALPHA_REF);
#endif
#if SHADOW_CASTER
    float depth = input.depth.x / input.depth.y + CvShadowDepthBias;
    return float4(depth, depth, depth, 1.0);
#else
    return encodeDepth(input.depth.x / input.depth.y);
#endif
}

// The velocity image: the pixel's screen motion since the previous frame in x and y (clip units x
// gCvVelocityFactor.x, shortened to gCvVelocityFactor.y when that is above 0), stored as 0.5 + motion / 2;
// z the view depth's reciprocal, w 1.
struct VelocityOutput {
    float4 position : POSITION;
    float4 current : TEXCOORD0;
    float4 previous : TEXCOORD1;
};

VelocityOutput vs_velocity(ModelVertex input) {
    WorldVertex v = worldVertex(input);
    float3 previous = mul(float4(input.position, 1.0), gCvPrevWorld);
    VelocityOutput output;
    output.current = mul(float4(v.position, 1.0), gCvViewProj);
    output.previous = mul(float4(previous, 1.0), gCvPrevViewProj);
    output.position = output.current;
    if (gCvVelocityStretchEnable.x != 0.0 && dot(v.normal, v.position - previous) < 0.0)
        output.position = mul(float4(previous, 1.0), gCvViewProj);
    return output;
}

float4 ps_velocity(VelocityOutput input) : COLOR {
    float2 motion = (input.current.xy / input.current.w - input.previous.xy / input.previous.w) *
                    gCvVelocityFactor.x;
    float limit = gCvVelocityFactor.y;
    float size = length(motion);
    if (limit > 0.0 && size > limit)
        motion *= limit / size;
    return float4(0.5 + 0.5 * motion, 1.0 / max(input.current.w, 1e-6), 1.0);
}

float4 vs_edge(ModelVertex input) : POSITION {
    WorldVertex v = worldVertex(input);
    float depth = mul(float4(v.position, 1.0), gCvViewProj).w;
    float3 pushed = v.position + v.normal * (gCvEdgeFactor.w * (gCvEdgeFactor.x * depth + gCvEdgeFactor.y));
    return mul(float4(pushed, 1.0), gCvViewProj);
}

float4 ps_edge() : COLOR { return float4(gCvEdgeColor.rgb * 0.5, gCvEdgeColor.a); }
