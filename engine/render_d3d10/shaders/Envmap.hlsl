// The environment-map unit's passes over one cube face: the vertex carries the clip corner and the cube
// direction of that corner, so that each pixel knows its direction in the cube.
//
// The cubic blur gathers a 9 x 9 grid of taps around the pixel's direction d, in the frame of the face's
// (turned) up vector: tap (i, j) lies along d + (i r + j u) gCvEnvmapDelta, i and j from -4 to 4, and
// weighs cos(a)^gCvEnvmapPow for its angle a from d; the sum is divided by the weights. The delta puts
// the outermost taps of the axes where cos(a)^(2 pow) is 1/8. Every tap reads the source at mip
// gCvEnvmapMipLevel.
//
// The blend reads both sources at gCvEnvmapMipLevel and mixes them: source 0 + (source 1 - source 0)
// x gCvEnvmapBlendFactor.
#include "Common.hlsli"

cbuffer cbEnvmap : register(b1) {
    float4 gCvEnvmapUpVector;  // xyz: the up vector of the tap grid
    float gCvEnvmapDelta;      // the tap spacing in units of the direction's length
    float gCvEnvmapPow;        // the cosine power of the weights
    float gCvEnvmapMipLevel;   // the mip level the taps read
    float gCvEnvmapBlendFactor;
};

TextureCube CvSamplerEnvmapCubeMap_tex : register(t0);
SamplerState CvSamplerEnvmapCubeMap : register(s0);
TextureCube CvSamplerEnvmapCubeMapSource0_tex : register(t1);
SamplerState CvSamplerEnvmapCubeMapSource0 : register(s1);
TextureCube CvSamplerEnvmapCubeMapSource1_tex : register(t2);
SamplerState CvSamplerEnvmapCubeMapSource1 : register(s2);

struct CubeVertex {
    float2 position : POSITION;
    float3 direction : TEXCOORD0;
};

struct CubeOutput {
    float4 position : SV_Position;
    float3 direction : TEXCOORD0;
};

CubeOutput vs_face(CubeVertex input) {
    CubeOutput output;
    output.position = float4(input.position, 0.0, 1.0);
    output.direction = input.direction;
    return output;
}

float4 ps_cubic_blur(CubeOutput input) : SV_Target {
    float3 d = normalize(input.direction);
    float3 right = normalize(cross(gCvEnvmapUpVector.xyz, d));
    float3 up = cross(d, right);
    float4 sum = 0.0;
    float weights = 0.0;
    [loop] for (int j = -4; j <= 4; ++j) {
        [loop] for (int i = -4; i <= 4; ++i) {
            float3 tap = normalize(d + (right * i + up * j) * gCvEnvmapDelta);
            float w = pow(saturate(dot(tap, d)), gCvEnvmapPow);
            sum += CvSamplerEnvmapCubeMap_tex.SampleLevel(CvSamplerEnvmapCubeMap, tap, gCvEnvmapMipLevel) * w;
            weights += w;
        }
    }
    return sum / max(weights, 1e-6);
}

float4 ps_blend(CubeOutput input) : SV_Target {
    float4 previous = CvSamplerEnvmapCubeMapSource0_tex.SampleLevel(CvSamplerEnvmapCubeMapSource0,
                                                                     input.direction, gCvEnvmapMipLevel);
    float4 next = CvSamplerEnvmapCubeMapSource1_tex.SampleLevel(CvSamplerEnvmapCubeMapSource1, input.direction,
                                                                 gCvEnvmapMipLevel);
    return lerp(previous, next, gCvEnvmapBlendFactor);
}
