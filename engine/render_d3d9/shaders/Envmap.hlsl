// The environment-map unit's passes over one cube face: the 20-byte vertex carries the clip corner and the
// cube direction of that corner, so that each pixel knows its direction in the cube.
//
// The blend mixes both sources: source 0 + (source 1 - source 0) x gCvEnvmapBlendFactor, each read at the
// level of the target being drawn (the gradient of the quad's own directions), which is always the level
// gCvEnvmapMipLevel names. The cubic blur, which reads another level, is EnvmapBlur.asm.
#include "Common.hlsli"

float gCvEnvmapBlendFactor : register(c174);

samplerCUBE CvSamplerEnvmapCubeMapSource0;
samplerCUBE CvSamplerEnvmapCubeMapSource1;

struct CubeVertex {
    float2 position : POSITION;
    float3 direction : TEXCOORD0;
};

struct CubeOutput {
    float4 position : POSITION;
    float3 direction : TEXCOORD0;
};

/// The corners moved up and left by half the target's pixel, so that each pixel centre gets the direction
/// of its texel's centre.
CubeOutput vs_face(CubeVertex input) {
    CubeOutput output;
    output.position = float4(input.position + float2(-gCvScreen.z, gCvScreen.w), 0.0, 1.0);
    output.direction = input.direction;
    return output;
}

float4 ps_blend(float3 direction : TEXCOORD0) : COLOR {
    float3 dx = ddx(direction), dy = ddy(direction);
    float4 previous = texCUBEgrad(CvSamplerEnvmapCubeMapSource0, direction, dx, dy);
    float4 next = texCUBEgrad(CvSamplerEnvmapCubeMapSource1, direction, dx, dy);
    return lerp(previous, next, gCvEnvmapBlendFactor);
}
