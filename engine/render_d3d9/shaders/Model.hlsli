// The model vertex of the rigid vertex kinds (SKIN 2 and 3: world-matrix positions without joints, 3 with
// a vertex colour), in world space, and the world vertex the model programs hand to their pixel shaders.
// The skinned kinds are the assembly programs' (ModelInput.asmi, ModelSkin.asmi); every model program,
// compiled or assembled, gives its pixel shader the same registers.
#ifndef MODEL_HLSLI
#define MODEL_HLSLI
#include "Common.hlsli"

#ifndef SKIN
#define SKIN 2
#endif
#ifndef PASS_INPUT
#define PASS_INPUT 0
#endif

#define HAS_COLOUR (SKIN == 3 && !PASS_INPUT)

struct ModelVertex {
    float3 position : POSITION0;
    float4 normal : NORMAL0;
    float4 tangent : TANGENT0;
    float4 uv0 : TEXCOORD0;
    float4 uv1 : TEXCOORD1;
#if HAS_COLOUR
    float4 colour : COLOR0;
#endif
};

/// A vertex in world space; the coordinate sets in xy and zw of `uv`.
struct WorldVertex {
    float3 position;
    float3 normal;
    float4 tangent;  // w: the bitangent's sign
    float4 uv;
    float4 colour;
};

float3 unpackDirection(float4 v) { return v.xyz * 2.0 - 1.0; }

/// A direction through the world matrix's rotation and scale (its rows 0 to 2).
float3 worldDirection(float3 v) { return v.x * gCvWorld[0] + v.y * gCvWorld[1] + v.z * gCvWorld[2]; }

WorldVertex worldVertex(ModelVertex input) {
    WorldVertex output;
    output.position = mul(float4(input.position, 1.0), gCvWorld);
    output.normal = normalize(worldDirection(unpackDirection(input.normal)));
    output.tangent = float4(normalize(worldDirection(unpackDirection(input.tangent))),
                            input.tangent.w < 0.5 ? -1.0 : 1.0);
    output.uv = float4(input.uv0.xy, input.uv1.xy);
#if HAS_COLOUR
    output.colour = input.colour;
#else
    output.colour = float4(1.0, 1.0, 1.0, 1.0);
#endif
    return output;
}

#endif
