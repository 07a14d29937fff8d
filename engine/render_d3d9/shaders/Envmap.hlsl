// The environment-map unit's passes over one cube face: the 20-byte vertex carries the clip corner and the
// cube direction of that corner, so that each pixel knows its direction in the cube.
//
// The cubic blur gathers a 9 x 9 grid of taps around the pixel's direction d, in the frame of the face's
// (turned) up vector: tap (i, j) lies along d + (i r + j u) gCvEnvmapDelta, i and j from -4 to 4, and
// weighs cos(a)^gCvEnvmapPow for its angle a from d; the sum is divided by the weights.
//
// The blend mixes both sources: source 0 + (source 1 - source 0) x gCvEnvmapBlendFactor.
//
// This model has no level-selecting cube read in the compiler's reach, so every read takes the gradient
// of the quad's own directions: the level whose texels match the target's, gCvEnvmapMipLevel when it
// names the target's level (the blend, the blur's later passes); the blur's first pass reads the
// target's level too, not the one below it.
#include "Common.hlsli"

float4 gCvEnvmapUpVector : register(c171);  // xyz: the up vector of the tap grid
float gCvEnvmapDelta : register(c172);       // the tap spacing in units of the direction's length
float gCvEnvmapPow : register(c173);         // the cosine power of the weights
float gCvEnvmapBlendFactor : register(c174);

samplerCUBE CvSamplerEnvmapCubeMap;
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

CubeOutput vs_face(CubeVertex input) {
    CubeOutput output;
    output.position = float4(input.position, 0.0, 1.0);
    output.direction = input.direction;
    return output;
}

// One tap of the grid at p, then the next along the row; a row of nine taps and the step to the next row
// (the compiler takes no loops here, and a register for every literal).
#define TAP                                                          \
    {                                                                \
        float3 tap = normalize(p);                                   \
        float w = pow(saturate(dot(tap, d)), gCvEnvmapPow);          \
        sum += texCUBEgrad(CvSamplerEnvmapCubeMap, tap, dx, dy) * w; \
        weights += w;                                                \
        p += across;                                                 \
    }
#define ROW                                    \
    p = start;                                 \
    TAP TAP TAP TAP TAP TAP TAP TAP TAP        \
    start += down;

float4 ps_cubic_blur(float3 direction : TEXCOORD0) : COLOR {
    float3 dx = ddx(direction), dy = ddy(direction);
    float3 d = normalize(direction);
    float3 right = normalize(cross(gCvEnvmapUpVector.xyz, d));
    float3 up = cross(d, right);
    float3 across = right * gCvEnvmapDelta, down = up * gCvEnvmapDelta;
    float3 start = d - (across + down) * 4.0;
    float3 p = start;
    float4 sum = 0.0;
    float weights = 0.0;
    ROW ROW ROW ROW ROW ROW ROW ROW ROW
    return sum / max(weights, 1e-6);
}

float4 ps_blend(float3 direction : TEXCOORD0) : COLOR {
    float3 dx = ddx(direction), dy = ddy(direction);
    float4 previous = texCUBEgrad(CvSamplerEnvmapCubeMapSource0, direction, dx, dy);
    float4 next = texCUBEgrad(CvSamplerEnvmapCubeMapSource1, direction, dx, dy);
    return lerp(previous, next, gCvEnvmapBlendFactor);
}
