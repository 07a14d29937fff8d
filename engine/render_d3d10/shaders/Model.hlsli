// The model vertex shared by every model technique: its inputs per skin digit, the joint palettes fetched
// from the object table, dequantisation and skinning into world space, and the 16-byte stream-out vertex.
//
// SKIN selects the vertex layout (the model's vertex kind):
//   0, 5  quantised position, four joints (5 adds a vertex colour and has no second coordinates)
//   1     quantised position, eight joints (tangent and second coordinates in stream 1)
//   2, 3  world-matrix positions without joints (3 adds a vertex colour)
//   4     quantised position, four joints; coordinates in TEXCOORD1 (TEXCOORD0 is not read)
//   6     the stream-out cache: the skinned world position, normal and tangent in stream 2
// PASS_INPUT: only the elements of the stream-out input declarations (position, joints, normal, the first
// coordinates, the tangent where they have one), for the passes that draw without stream 1.
#ifndef MODEL_HLSLI
#define MODEL_HLSLI
#include "Common.hlsli"

#ifndef SKIN
#define SKIN 0
#endif
#ifndef PASS_INPUT
#define PASS_INPUT 0
#endif

#define SKINNED (SKIN == 0 || SKIN == 1 || SKIN == 4 || SKIN == 5)
#define HAS_COLOUR (!PASS_INPUT && (SKIN == 3 || SKIN == 5))
#define HAS_TANGENT (!PASS_INPUT || (SKIN != 1 && SKIN != 4))
#define HAS_UV1 (!PASS_INPUT && SKIN <= 3)

Texture2D CvSamplerMatrixMap_tex : register(t8);
SamplerState CvSamplerMatrixMap : register(s8);
#ifdef PREVIOUS_PALETTE
Texture2D CvSamplerPrevMatrixMap_tex : register(t9);
SamplerState CvSamplerPrevMatrixMap : register(s9);
#endif

struct ModelVertex {
#if SKIN == 6
    float4 position : POSITION0;  // stream-out position, packed against the world box
    float4 normal : NORMAL0;
    float4 tangent : TANGENT0;
    float2 uv0 : TEXCOORD0;
    float2 uv1 : TEXCOORD1;
#else
#if SKINNED
    float4 position : POSITION0;  // signed normalised against the model box
    uint4 joints : BLENDINDICES0;
    float4 weights : BLENDWEIGHT0;
#if SKIN == 1
    uint4 joints1 : BLENDINDICES1;
    float4 weights1 : BLENDWEIGHT1;
#endif
#else
    float3 position : POSITION0;
#endif
    float4 normal : NORMAL0;
#if HAS_TANGENT
    float4 tangent : TANGENT0;
#endif
#if SKIN == 4
    float2 uv0 : TEXCOORD1;
#else
    float2 uv0 : TEXCOORD0;
#endif
#if HAS_UV1
    float2 uv1 : TEXCOORD1;
#endif
#if HAS_COLOUR
    float4 colour : COLOR0;
#endif
#endif
};

/// A vertex in world space.
struct WorldVertex {
    float3 position;
    float3 normal;
    float4 tangent;  // w: the bitangent's sign
    float2 uv0;
    float2 uv1;
    float4 colour;
};

/// Row k (0 to 2) of palette matrix `index` of the current draw's span: three texels per matrix.
float4 paletteRow(Texture2D table, SamplerState state, float index, float k) {
    float2 uv = float2((gCvMatrixMapFactor.x + index) * gCvMatrixMapFactor.z + (k + 0.5) * gCvMatrixMapFactor.w,
                       gCvMatrixMapFactor.y + 0.5 / 512.0);
    return table.SampleLevel(state, uv, 0);
}

/// The first three columns of a joint matrix (row-vector convention), from the current table.
void joint(float index, out float4 r0, out float4 r1, out float4 r2) {
    r0 = paletteRow(CvSamplerMatrixMap_tex, CvSamplerMatrixMap, index, 0);
    r1 = paletteRow(CvSamplerMatrixMap_tex, CvSamplerMatrixMap, index, 1);
    r2 = paletteRow(CvSamplerMatrixMap_tex, CvSamplerMatrixMap, index, 2);
}

float3 transformPoint(float4 r0, float4 r1, float4 r2, float3 p) {
    float4 h = float4(p, 1.0);
    return float3(dot(h, r0), dot(h, r1), dot(h, r2));
}

float3 transformVector(float4 r0, float4 r1, float4 r2, float3 v) {
    return float3(dot(v, r0.xyz), dot(v, r1.xyz), dot(v, r2.xyz));
}

float3 unpackDirection(float4 v) { return v.xyz * 2.0 - 1.0; }

/// The model-space position of a quantised vertex.
float3 dequantise(float4 position) { return position.xyz * gCvQuantPosScale.xyz + gCvQuantPosOffset.xyz; }

/// A stream-out position: signed normalised against the world box.
float3 unpackStreamOut(float4 position) {
    return position.xyz * gCvStreamOutQuantPosScale.xyz + gCvStreamOutQuantPosOffset.xyz;
}

#if SKINNED
/// The blended joint matrix of a vertex's weights.
void blendJoints(ModelVertex input, out float4 r0, out float4 r1, out float4 r2) {
    r0 = 0;
    r1 = 0;
    r2 = 0;
    for (int i = 0; i < 4; ++i) {
        float4 a, b, c;
        joint(float(input.joints[i]), a, b, c);
        r0 += a * input.weights[i];
        r1 += b * input.weights[i];
        r2 += c * input.weights[i];
    }
#if SKIN == 1
    for (int j = 0; j < 4; ++j) {
        float4 a, b, c;
        joint(float(input.joints1[j]), a, b, c);
        r0 += a * input.weights1[j];
        r1 += b * input.weights1[j];
        r2 += c * input.weights1[j];
    }
#endif
}
#endif

/// The matrix that carries the vertex into world space: its joints' blend, or the world matrix.
void vertexMatrix(ModelVertex input, out float4 r0, out float4 r1, out float4 r2) {
#if SKINNED
    blendJoints(input, r0, r1, r2);
#else
    r0 = gCvWorld[0];
    r1 = gCvWorld[1];
    r2 = gCvWorld[2];
#endif
}

WorldVertex worldVertex(ModelVertex input) {
    WorldVertex output;
    output.uv0 = input.uv0;
    output.uv1 = input.uv0;
    output.colour = float4(1.0, 1.0, 1.0, 1.0);
    output.tangent = float4(1.0, 0.0, 0.0, 1.0);
#if SKIN == 6
    output.position = unpackStreamOut(input.position);
    output.normal = normalize(unpackDirection(input.normal));
    output.tangent = float4(normalize(unpackDirection(input.tangent)), input.tangent.w < 0.5 ? -1.0 : 1.0);
    output.uv1 = input.uv1;
#else
    float4 r0, r1, r2;
    vertexMatrix(input, r0, r1, r2);
#if SKINNED
    output.position = transformPoint(r0, r1, r2, dequantise(input.position));
#else
    output.position = transformPoint(r0, r1, r2, input.position);
#endif
    output.normal = normalize(transformVector(r0, r1, r2, unpackDirection(input.normal)));
#if HAS_TANGENT
    output.tangent = float4(normalize(transformVector(r0, r1, r2, unpackDirection(input.tangent))),
                            input.tangent.w < 0.5 ? -1.0 : 1.0);
#endif
#if HAS_UV1
    output.uv1 = input.uv1;
#endif
#if HAS_COLOUR
    output.colour = input.colour;
#endif
#endif
    return output;
}

#ifdef PREVIOUS_PALETTE
/// The world position of the vertex one frame earlier: the previous table's joints, or the previous world
/// matrix. A cached vertex has no earlier position and stays where it is.
float3 previousPosition(ModelVertex input, float3 current) {
#if SKIN == 6
    return current;
#elif SKINNED
    float4 r0 = 0, r1 = 0, r2 = 0;
    for (int i = 0; i < 4; ++i) {
        float index = float(input.joints[i]);
        r0 += paletteRow(CvSamplerPrevMatrixMap_tex, CvSamplerPrevMatrixMap, index, 0) * input.weights[i];
        r1 += paletteRow(CvSamplerPrevMatrixMap_tex, CvSamplerPrevMatrixMap, index, 1) * input.weights[i];
        r2 += paletteRow(CvSamplerPrevMatrixMap_tex, CvSamplerPrevMatrixMap, index, 2) * input.weights[i];
    }
#if SKIN == 1
    for (int j = 0; j < 4; ++j) {
        float index = float(input.joints1[j]);
        r0 += paletteRow(CvSamplerPrevMatrixMap_tex, CvSamplerPrevMatrixMap, index, 0) * input.weights1[j];
        r1 += paletteRow(CvSamplerPrevMatrixMap_tex, CvSamplerPrevMatrixMap, index, 1) * input.weights1[j];
        r2 += paletteRow(CvSamplerPrevMatrixMap_tex, CvSamplerPrevMatrixMap, index, 2) * input.weights1[j];
    }
#endif
    return transformPoint(r0, r1, r2, dequantise(input.position));
#else
    return transformPoint(gCvPrevWorld[0], gCvPrevWorld[1], gCvPrevWorld[2], input.position);
#endif
}
#endif

/// The 16-byte stream-out vertex: position as four signed normalised 16-bit values against the world box,
/// then normal and tangent as four unsigned normalised bytes each (the stream-out declaration's layout).
uint packSnorm2(float a, float b) {
    int2 v = int2(floor(clamp(float2(a, b), -1.0, 1.0) * 32767.0 + 0.5));
    return (uint(v.x) & 0xFFFF) | (uint(v.y) << 16);
}

uint packUnorm4(float4 v) {
    uint4 b = uint4(saturate(v) * 255.0 + 0.5);
    return b.x | (b.y << 8) | (b.z << 16) | (b.w << 24);
}

uint4 packStreamOut(WorldVertex v) {
    float3 q = (v.position - gCvStreamOutQuantPosOffset.xyz) * gCvStreamOutQuantPosInvScale.xyz;
    return uint4(packSnorm2(q.x, q.y), packSnorm2(q.z, 1.0), packUnorm4(float4(v.normal * 0.5 + 0.5, 1.0)),
                 packUnorm4(float4(v.tangent.xyz * 0.5 + 0.5, v.tangent.w < 0.0 ? 0.0 : 1.0)));
}

/// View depth of a clip position.
float viewDepth(float4 clip) { return clip.w; }

#endif
