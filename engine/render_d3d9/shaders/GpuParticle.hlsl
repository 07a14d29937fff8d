// GPU particles: four vertices per particle, each at one corner of a screen-aligned square centred on the
// projected particle. TEXTURED: the square shows the particle's cell of the pattern texture.
#include "Common.hlsli"

sampler2D CvPrimBaseLinearSampler;

struct ParticleVertex {
    float3 position : POSITION;  // the particle's centre
    float4 colour : COLOR0;
    float4 words : TEXCOORD0;  // u16 size x 256, byte 0 and the cell byte, u16 rotation x 256, 0
    float2 corner : TEXCOORD1;  // -1 or +1 on each axis
};

struct ParticleOutput {
    float4 position : POSITION;
    float4 colour : COLOR0;
    float3 uvDepth : TEXCOORD0;  // texture coordinates and view depth (a float2 reached the pixel stage as 0)
};

/// The unsigned 16-bit word behind a signed normalised value.
float word16(float value) {
    float word = floor(value * 32767.0 + 0.5);
    return word < 0.0 ? word + 65536.0 : word;
}

ParticleOutput vs_particle(ParticleVertex input) {
    ParticleOutput output;
    float4 centre = mul(float4(input.position, 1.0), gCvViewProj);
    float side = word16(input.words.x) / 256.0 * PatternSize.w;  // pixels
    float2 offset = input.corner * side * InvViewportSize.xy;  // half the side, in clip units of 2 / size
    output.position = centre + float4(offset * centre.w, 0.0, 0.0);
    output.colour = input.colour;
    output.uvDepth.z = dot(float4(input.position, 1.0), ViewZ);
#if TEXTURED
    // Whole quotients are taken half a step up: the division is a multiplication by a reciprocal, which
    // can land just below a whole number.
    float byte = floor(word16(input.words.y) / 256.0);
    float cell = byte - floor((byte + 0.5) / PatternTotalNum) * PatternTotalNum;
    float row = floor((cell + 0.5) / PatternRowNum);
    float column = cell - row * PatternRowNum;
    float2 texel = PatternSize.xy + (float2(column, row) + (input.corner + 1.0) * 0.5) * PatternSize.z;
    output.uvDepth.xy = texel * InvTextureSize.xy;
#else
    output.uvDepth.xy = 0.0;
#endif
    return output;
}

/// 0 to 1 over a span from `start` to `end`; 1 for an empty span.
float rise(float value, float start, float end) { return end > start ? saturate((value - start) / (end - start)) : 1.0; }
/// 1 to 0 over a span; 1 for an empty span.
float fall(float value, float start, float end) { return end > start ? 1.0 - saturate((value - start) / (end - start)) : 1.0; }

float4 ps_particle(ParticleOutput input) : COLOR {
    float4 colour = input.colour;
#if TEXTURED
    colour *= tex2D(CvPrimBaseLinearSampler, input.uvDepth.xy);
#endif
    // Depth fade: in over the near distances, out over the far ones.
    if (gCvPrimDepthBlend > 0.5)
        colour.a *= rise(input.uvDepth.z, DepthBlend.x, DepthBlend.y) * fall(input.uvDepth.z, DepthBlend.z, DepthBlend.w);
    return colour;
}
