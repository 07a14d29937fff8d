// Every global parameter an engine shader reads, each at a fixed register, so that every shader's
// "$Globals" has one layout and the shader system's one "$Globals" buffer serves them all. New globals
// take the next free registers; nothing here ever moves.
#ifndef COMMON_HLSLI
#define COMMON_HLSLI

float4 gCvScreen : register(c0);  // width, height, 1 / width, 1 / height of the target
float4 gCvScreenOfs : register(c1);
float4 gCvScreenScale : register(c2);
float4 gCvViewportSizeInv : register(c3);
float4 gCvTestParam : register(c4);
float4 gCvGammaFactor0 : register(c5);  // red control values in xy, green in zw
float4 gCvGammaFactor1 : register(c6);  // blue control values in xy
float4 gCvLDR2Mapping : register(c7);   // z: the factor back to display range
float gCvMipMapLevel : register(c8);
float4 gCvOcclusion : register(c9);    // xyz: the world point of an occlusion probe
float4 gCvOcclusionUV : register(c10);
float4 gCvFogColor : register(c11);
float4 gCvFogFactor : register(c12);  // x: fog start, y: 1 / (fog end - fog start), view depth
float4 gCvBaseMapScale : register(c13);
float4 InvTextureSize : register(c14);
float4 ViewZ : register(c15);           // view depth = dot(float4(world, 1), ViewZ)
float4x4 gCvViewProj : register(c16);  // c16-c19
float4 gCvShapeQuant[32] : register(c20);  // c20-c51; x: the weight of shape key n

// The 24-byte screen vertex (declaration 3).
struct QuadVertex {
    float3 position : POSITION;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
};

struct QuadOutput {
    float4 position : SV_Position;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
};

QuadOutput quadVertex(QuadVertex input) {
    QuadOutput output;
    output.position = float4(input.position, 1.0);
    output.colour = input.colour;
    output.uv = input.uv;
    return output;
}

/// The ease curve of the software gamma: 3t(1-t)^2 c0 + 3t^2(1-t) c1 + t^3.
float easeCurve(float t, float2 controls) {
    float s = 1.0 - t;
    return 3.0 * t * s * s * controls.x + 3.0 * t * t * s * controls.y + t * t * t;
}

float3 softwareGamma(float3 colour) {
    return float3(easeCurve(colour.r, gCvGammaFactor0.xy), easeCurve(colour.g, gCvGammaFactor0.zw),
                  easeCurve(colour.b, gCvGammaFactor1.xy));
}

#endif
