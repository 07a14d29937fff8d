// The primitive vertex drawn through "tCvPrimStandard". SCREEN: positions are pixels of the target, else
// world positions. TEXTURE: 0 none, 1 the base texture, 2 the base texture scaled by gCvBaseMapScale.
// FOG: 0 none, 1 blend toward gCvFogColor, 2 fade toward black. SHADE: 0 plain, 1 faded by the occlusion
// probe's texel, 2 faded where the scene lies less than gCvVolumeDepth behind (world primitives only).
// The primitive type (gCvPrimType0-2) picks the vertex decoding: sprites (4, 13) are expanded around their
// position from the corner offsets in TEXCOORD2.xy, ribbons (2) are widened across the view by the side
// offset in TEXCOORD1.xy, strips and triangles (1, 3) are drawn as they are.
#include "Common.hlsli"

sampler2D CvPrimBasePointSampler;
sampler2D CvPrimBaseLinearSampler;
sampler2D CvPrimDepthPointSampler;
sampler2D CvPrimOcclusionSampler;

struct PrimVertex {
    float3 position : POSITION;
    float4 colour : COLOR0;
    float4 uv : TEXCOORD0;  // signed normalised: texels / 32767
    float4 options : TEXCOORD1;
    float4 extra : TEXCOORD2;  // bytes as 0-255
};

struct PrimOutput {
    float4 position : POSITION;
    float4 colour : COLOR0;
    float4 uv : TEXCOORD0;    // xy: the texture coordinate (as a float2 it reached the pixel stage as 0)
    float depth : TEXCOORD1;  // view depth
    float3 clip : TEXCOORD2;  // clip-space x, y, w
};

/// The signed 16-bit word of two bytes, low byte first.
float signedWord(float low, float high) {
    float word = low + high * 256.0;
    return word >= 32768.0 ? word - 65536.0 : word;
}

/// A sprite corner: (offset - 128) x 4 texels x the 8.8 scale, turned by the 4096ths of a turn in t1.zw.
float2 spriteCorner(PrimVertex input) {
    float scale = signedWord(input.options.x, input.options.y) / 256.0;
    float turn = signedWord(input.options.z, input.options.w) * (6.28318531 / 4096.0);
    float2 corner = (input.extra.xy - 128.0) * 4.0 * scale;
    float s = sin(turn), c = cos(turn);
    return float2(corner.x * c - corner.y * s, corner.x * s + corner.y * c);
}

PrimOutput vs_prim(PrimVertex input) {
    PrimOutput output;
    float3 position = input.position;
    float2 words = input.uv.xy * 32767.0;
    bool sprite = gCvPrimType2 > 0.5;
    float2 corner = float2(0.0, 0.0);
    output.colour = input.colour;
    if (sprite) {
        corner = spriteCorner(input);
        output.colour.rgb *= input.extra.z / 16.0;
    }
    float2 uv = words * InvTextureSize.xy;
#if SCREEN
    // Pixel i spans [i, i + 1) as in Direct3D 10; this device puts pixel centres on whole numbers, so the
    // position moves half a pixel up and left and texel centres land on pixel centres.
    position.xy += corner - 0.5;
    output.position = float4(2.0 * position.x * gCvScreen.z - 1.0, 1.0 - 2.0 * position.y * gCvScreen.w, 0.0, 1.0);
    output.depth = 0.0;
    // A screen quad's alpha byte, when it is not 0, is the primitive's alpha.
    if (input.extra.w > 0.5)
        output.colour.a = input.extra.w / 255.0;
#else
    if (!sprite && gCvPrimType1 > 0.5 && gCvPrimType0 < 0.5) {
        // Ribbon: across the view by the 12.4 side offset, texels in 12.4.
        float3 direction = input.extra.xyz / 127.5 - 1.0;
        float3 side = cross(direction, gCvEyePos.xyz - position);
        float length2 = dot(side, side);
        side = length2 > 0.0 ? side * rsqrt(length2) : float3(0.0, 0.0, 0.0);
        position += side * ((input.options.x + input.options.y * 256.0 - 32768.0) / 16.0);
        uv = words / 16.0 * InvTextureSize.xy;
    } else if (!sprite) {
        // Strips and triangles: 4.12 texture coordinates.
        uv = words / 4096.0;
    }
    float4 view = mul(float4(position, 1.0), gCvView);
    view.xy += corner;
    output.position = mul(view, gCvProj);
    output.depth = dot(float4(position, 1.0), ViewZ);
#endif
    output.clip = output.position.xyw;
    output.uv = float4(uv, 0.0, 0.0);
    return output;
}

/// The view depth of the scene under the pixel.
float sceneDepth(float3 clip) { return viewDepth(decodeDepth(tex2D(CvPrimDepthPointSampler, screenTexel(clip)))); }

float4 ps_prim(PrimOutput input) : COLOR {
    float4 colour = input.colour;
#if TEXTURE
#if SCREEN
    float4 texel = tex2D(CvPrimBasePointSampler, input.uv.xy);
#else
    float4 texel = tex2D(CvPrimBaseLinearSampler, input.uv.xy);
#endif
#if TEXTURE == 2
    texel *= gCvBaseMapScale;
#endif
    colour *= texel;
#endif
#if !SCREEN
    // Soft blend: faded over the near span where the scene lies just behind; faded out over the far span.
    if (gCvPrimDepthBlend > 0.5) {
        float behind = sceneDepth(input.clip) - input.depth;
        float soft = DepthBlend.y > 0.0 ? saturate(behind * DepthBlend.y) : 1.0;
        colour.a *= soft * (1.0 - saturate((input.depth - DepthBlend.z) * DepthBlend.w));
    }
#if SHADE == 2
    colour.a *= saturate((sceneDepth(input.clip) - input.depth) / max(gCvVolumeDepth, 0.0001));
#endif
#endif
#if SHADE == 1
    // The probe of column n - 1 lies at gCvOcclusionUV.x = (n - 1) / 255 of the 256-texel target.
    colour.a *= tex2D(CvPrimOcclusionSampler, float2((gCvOcclusionUV.x * 255.0 + 0.5) / 256.0, 0.5)).r;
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
