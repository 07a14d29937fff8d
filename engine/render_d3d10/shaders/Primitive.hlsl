// The primitive vertex drawn through "tCvPrimStandard". SCREEN: positions are pixels of the target, else
// world positions. TEXTURE: 0 none, 1 the base texture, 2 the base texture scaled by gCvBaseMapScale.
// FOG: 0 none, 1 blend toward gCvFogColor, 2 fade toward black.
// The primitive type (gCvPrimType0-2) picks the vertex decoding: sprites (4, 13) are expanded around their
// position from the corner offsets in TEXCOORD2.xy, ribbons (2) are widened across the view by the side
// offset in TEXCOORD1.xy, strips and triangles (1, 3) are drawn as they are.
// gCvPrimLit (world primitives): the colour times the ambient light of gCvSHc along the packed normal.
#include "Common.hlsli"

#if SCREEN
Texture2D CvPrimBasePointSampler_tex : register(t0);
SamplerState CvPrimBasePointSampler : register(s0);
#define BASE_TEXTURE CvPrimBasePointSampler_tex
#define BASE_SAMPLER CvPrimBasePointSampler
#else
Texture2D CvPrimBaseLinearSampler_tex : register(t0);
SamplerState CvPrimBaseLinearSampler : register(s0);
#define BASE_TEXTURE CvPrimBaseLinearSampler_tex
#define BASE_SAMPLER CvPrimBaseLinearSampler
#endif

struct PrimVertex {
    float3 position : POSITION;
    float4 colour : COLOR0;
    float4 uv : TEXCOORD0;  // signed normalised: the 16-bit words / 32767
    uint4 options : TEXCOORD1;
    uint4 extra : TEXCOORD2;
};

struct PrimOutput {
    float4 position : SV_Position;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
    float depth : TEXCOORD1;  // view depth
    float3 normal : TEXCOORD2;
    float3 tangent : TEXCOORD3;
    float plane : TEXCOORD4;  // world primitives: distance to the user clip plane
};

/// The signed 16-bit word of two bytes, low byte first.
float signedWord(uint low, uint high) {
    uint word = low | (high << 8);
    return word >= 32768 ? float(word) - 65536.0 : float(word);
}

/// A sprite corner: (offset - 128) x 4 texels x the 8.8 scale, turned by the 4096ths of a turn in t1.zw.
float2 spriteCorner(PrimVertex input) {
    float scale = signedWord(input.options.x, input.options.y) / 256.0;
    float turn = signedWord(input.options.z, input.options.w) * (6.28318531 / 4096.0);
    float2 corner = (float2(input.extra.xy) - 128.0) * 4.0 * scale;
    float s = sin(turn), c = cos(turn);
    return float2(corner.x * c - corner.y * s, corner.x * s + corner.y * c);
}

PrimOutput vs_prim(PrimVertex input) {
    PrimOutput output;
    float3 position = input.position;
    float2 words = input.uv.xy * 32767.0;
    bool sprite = gCvPrimType2;
    float2 corner = float2(0.0, 0.0);
    output.colour = input.colour;
    output.normal = float3(0.0, 0.0, 0.0);
    output.tangent = float3(0.0, 0.0, 0.0);
    if (sprite) {
        corner = spriteCorner(input);
        output.colour.rgb *= input.extra.z / 16.0;
    }
#if SCREEN
    // Screen primitives: texel coordinates; a screen quad's alpha byte, when not 0, is its alpha.
    position.xy += corner;
    output.position =
        float4(2.0 * position.x * gCvScreen.z - 1.0, 1.0 - 2.0 * position.y * gCvScreen.w, 0.0, 1.0);
    output.depth = 0.0;
    output.plane = 1.0;
    output.uv = words * InvTextureSize.xy;
    if (input.extra.w != 0)
        output.colour.a = input.extra.w / 255.0;
#else
    if (sprite) {
        output.uv = words * InvTextureSize.xy;
    } else if (gCvPrimType1 && !gCvPrimType0) {
        // Ribbon: across the view by the 12.4 side offset, texels in 12.4.
        float3 direction = float3(input.extra.xyz) / 127.5 - 1.0;
        float3 side = cross(direction, gCvEyePos.xyz - position);
        float length2 = dot(side, side);
        side = length2 > 0.0 ? side * rsqrt(length2) : float3(0.0, 0.0, 0.0);
        position += side * ((float(input.options.x | (input.options.y << 8)) - 32768.0) / 16.0);
        output.uv = words / 16.0 * InvTextureSize.xy;
    } else {
        // Strips and triangles: 4.12 texture coordinates, lit records' packed normal and tangent.
        output.uv = words / 4096.0;
        output.normal = (float3(input.options.xyz) - 128.0) / 127.5;
        output.tangent = (float3(input.extra.xyz) - 128.0) / 127.5;
    }
    float4 view = mul(float4(position, 1.0), gCvView);
    view.xy += corner;
    output.position = mul(view, gCvProj);
    output.depth = dot(float4(position, 1.0), ViewZ);
    // A sprite's corner lies off its position along the view's x and y axes (the view's first two columns).
    float3 world = position + corner.x * float3(gCvView[0].x, gCvView[1].x, gCvView[2].x) +
                   corner.y * float3(gCvView[0].y, gCvView[1].y, gCvView[2].y);
    output.plane = clipPlaneDistance(world);
#endif
    return output;
}

float4 ps_prim(PrimOutput input) : SV_Target {
    float4 colour = input.colour;
#if !SCREEN
    clip(input.plane);
    if (gCvPrimLit) {
        // Lit records without a normal (all bytes 128) take the light's even part.
        float length2 = dot(input.normal, input.normal);
        colour.rgb *= ambientLight(length2 > 0.0 ? input.normal * rsqrt(length2) : input.normal);
    }
#endif
#if TEXTURE
    float4 texel = BASE_TEXTURE.Sample(BASE_SAMPLER, input.uv);
#if TEXTURE == 2
    texel *= gCvBaseMapScale;
#endif
    colour *= texel;
#endif
#if FOG
    float fog = saturate((input.depth - gCvFogFactor.x) * gCvFogFactor.y);
#if FOG == 1
    colour.rgb = lerp(colour.rgb, gCvFogColor.rgb, fog);
#else
    colour.rgb *= 1.0 - fog;
#endif
#endif
    return colour;
}
