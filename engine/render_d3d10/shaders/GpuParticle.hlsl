// GPU particles: each particle's point is one instance of a four-corner strip, every corner placed at its
// corner of a screen-aligned square centred on the projected point. TEXTURED: the square shows the
// particle's cell of the pattern texture.
#include "Common.hlsli"

Texture2D CvPrimBaseLinearSampler_tex : register(t0);
SamplerState CvPrimBaseLinearSampler : register(s0);

struct ParticleVertex {
    float3 position : POSITION;  // per instance: the particle's centre
    float4 colour : COLOR0;
    float4 words : TEXCOORD0;   // signed normalised: u16 size x 256, byte 0 and the cell byte, second value
    float2 corner : TEXCOORD3;  // per vertex: -1 or +1 on each axis, y up
};

struct ParticleOutput {
    float4 position : SV_Position;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
    float depth : TEXCOORD1;
    float plane : TEXCOORD2;  // the particle's distance to the user clip plane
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
    float2 offset = input.corner * side * float2(InvViewportSize.x, -InvViewportSize.y);
    output.position = centre + float4(offset * centre.w, 0.0, 0.0);
    output.colour = input.colour;
    output.depth = dot(float4(input.position, 1.0), ViewZ);
    output.plane = clipPlaneDistance(input.position);
#if TEXTURED
    float total = max(float(PatternTotalNum), 1.0);
    float perRow = max(float(PatternRowNum), 1.0);
    float cell = fmod(floor(word16(input.words.y) / 256.0), total);
    float row = floor(cell / perRow);
    float column = cell - row * perRow;
    float2 fraction = float2(input.corner.x + 1.0, 1.0 - input.corner.y) * 0.5;
    float2 texel = PatternSize.xy + (float2(column, row) + fraction) * PatternSize.z;
    output.uv = texel * InvTextureSize.xy;
#else
    output.uv = float2(0.0, 0.0);
#endif
    return output;
}

/// 0 to 1 over a span from `start` to `end`; 1 for an empty span.
float rise(float value, float start, float end) {
    return end > start ? saturate((value - start) / (end - start)) : 1.0;
}
/// 1 to 0 over a span; 1 for an empty span.
float fall(float value, float start, float end) {
    return end > start ? 1.0 - saturate((value - start) / (end - start)) : 1.0;
}

float4 ps_particle(ParticleOutput input) : SV_Target {
    clip(input.plane);
    float4 colour = input.colour;
#if TEXTURED
    colour *= CvPrimBaseLinearSampler_tex.Sample(CvPrimBaseLinearSampler, input.uv);
#endif
    if (gCvPrimDepthBlend)
        colour.a *= rise(input.depth, DepthBlend.x, DepthBlend.y) * fall(input.depth, DepthBlend.z, DepthBlend.w);
    return colour;
}
