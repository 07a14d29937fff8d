// The model passes besides the materials, over the elements of the depth declarations (PASS_INPUT); the
// rigid kinds' vertex programs here, the skinned ones assembled (ModelDepth.asm):
//   vs_depth / ps_depth   "tCvMaterialZPass": the depth z / w, stored as the depth textures store it;
//                         alpha-tested pipelines (ALPHA_TEST) discard base-map alpha below gCvBlendFactor
#define PASS_INPUT 1
#include "Model.hlsli"

#ifndef ALPHA_TEST
#define ALPHA_TEST 0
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
    clip(tex2D(CvSamplerAlbedoMap, input.uv.xy).a - gCvBlendFactor);
#endif
    return encodeDepth(input.depth.x / input.depth.y);
}
