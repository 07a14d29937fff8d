// The ocean water's passes: 0 the surface alpha-blended over the scene, 1 the surface with refraction,
// 2 and 3 the underside likewise, 4 the surface into the refraction's alpha (the filter's mask), 5 the
// underwater filter, 6 the alpha cleared over the view, 7 the mask into the stencil buffer.
//
// The waves are the processor's: CvWaterAmp x (50 sin((0.7 z - 0.7 x) 0.02 CvWaterFreq + 1.3 t) +
// 100 sin(-0.01 CvWaterFreq x + 0.5 t)) over the surface's height. The colour is the deep colour mixed
// toward the shallow one by the out-scattering distance (CvWaterScattering.x), the Fresnel blend of the
// cube reflection over it; without refraction the surface's alpha grows with the view distance over
// CvWaterTransparency.z (and, with CvWaterDepthEnable, with the depth of the scene behind it). The filter
// tints by the in-scattering distance (CvWaterScattering.y) where the stencil does not hold the surface.
#include "Common.hlsli"

cbuffer cbWater : register(b1) {
    float CvWaterTime;
    float CvWaterBumpHeight;
    float CvWaterHdrMultiplier;
    float CvWaterReflectionAmount;
    float4 CvWaterTextureScale;
    float4 CvWaterBumpSpeed;
    float4 CvWaterDeepColor;
    float4 CvWaterShallowColor;
    float4 CvWaterReflectionColor;
    float4 CvWaterCausticsColor;
    float4 CvWaterTransparency;  // near, far, transparency distance
    float4 CvWaterScattering;    // out, in
    float4 CvWaterFilterRange;   // x0, z0, x1, z1
    float CvWaterAmount;
    float CvWaterAmp;
    float CvWaterFreq;
    bool CvWaterDepthEnable;
    bool CvWaterBackfaceCubeMapEnable;
    float CvWaterCubeMapLod;
    float CvWaterRefractionAmp;
    float CvWaterRefractionScale;  // 1 / scale
    bool CvWaterFilterEnable;
    float CvWaterFilterHeightOffset;
    bool CvWaterCausticsEnable;
    float CvWaterCausticsScale;
    float CvWaterCausticsFluctuation;
};

Texture2D CvWaterNormalMapSampler_tex : register(t0);
SamplerState CvWaterNormalMapSampler : register(s0);
TextureCube CvWaterCubeMapSampler_tex : register(t1);
SamplerState CvWaterCubeMapSampler : register(s1);
Texture2D CvWaterSceneBufferSampler_tex : register(t2);
SamplerState CvWaterSceneBufferSampler : register(s2);
Texture2D CvWaterZBufferSampler_tex : register(t3);
SamplerState CvWaterZBufferSampler : register(s3);
Texture2D CvWaterCausticsSampler_tex : register(t4);
SamplerState CvWaterCausticsSampler : register(s4);

struct GridVertex {
    float3 position : POSITION;
    float2 uv : TEXCOORD0;
    float3 tangent : TEXCOORD1;
    float3 binormal : TEXCOORD2;
    float3 normal : NORMAL;
};

struct SurfaceOutput {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float3 world : TEXCOORD1;
    float4 clip : TEXCOORD2;
};

float waveHeight(float x, float z) {
    return sin((z * 0.7 - x * 0.7) * CvWaterFreq * 0.02 + CvWaterTime * 1.3) * CvWaterAmp * 50.0 +
           sin(-x * CvWaterFreq * 0.01 + CvWaterTime * 0.5) * CvWaterAmp * 100.0;
}

SurfaceOutput vs_surface(GridVertex input) {
    float4 p = float4(input.position, 1.0);
    float3 world = float3(dot(p, gCvWorld[0]), dot(p, gCvWorld[1]), dot(p, gCvWorld[2]));
    world.y += waveHeight(world.x, world.z);
    SurfaceOutput output;
    output.position = mul(float4(world, 1.0), gCvViewProj);
    output.clip = output.position;
    output.world = world;
    output.uv = input.uv * CvWaterTextureScale.xy + CvWaterBumpSpeed.xy * CvWaterTime;
    return output;
}

float3 surfaceNormal(float2 uv, float side) {
    float3 t = CvWaterNormalMapSampler_tex.Sample(CvWaterNormalMapSampler, uv).xyz * 2.0 - 1.0;
    return normalize(float3(t.x * CvWaterBumpHeight, side, t.y * CvWaterBumpHeight));
}

float2 screenUV(float4 clip) { return clip.xy / clip.w * float2(0.5, -0.5) + 0.5; }

/// The view depth of a device depth between the near and far planes of CvWaterTransparency.
float viewDepthOf(float d) {
    float n = CvWaterTransparency.x, f = CvWaterTransparency.y;
    return n * f / max(f - d * (f - n), 1e-4);
}

float4 surface(SurfaceOutput input, float side, bool refract, bool withCube) {
    clip(clipPlaneDistance(input.world));
    float3 n = surfaceNormal(input.uv, side);
    float3 toEye = gCvEyePos.xyz - input.world;
    float distance = length(toEye);
    float3 v = toEye / max(distance, 1e-4);
    float scatter = saturate(distance / max(CvWaterScattering.x, 1e-4));
    float3 water = lerp(CvWaterShallowColor.rgb, CvWaterDeepColor.rgb, scatter) * CvWaterAmount;
    float alpha = 1.0;
    float2 uv = screenUV(input.clip);
    if (refract) {
        float2 bent = saturate(uv + n.xz * CvWaterRefractionAmp * CvWaterRefractionScale);
        float3 behind = CvWaterSceneBufferSampler_tex.SampleLevel(CvWaterSceneBufferSampler, bent, 0).rgb;
        water = lerp(behind, water, scatter);
    } else {
        float reach = distance;
        if (CvWaterDepthEnable) {
            float d = CvWaterZBufferSampler_tex.SampleLevel(CvWaterZBufferSampler, uv, 0).r;
            reach = max(viewDepthOf(d) - dot(float4(input.world, 1.0), ViewZ), 0.0);
        }
        alpha = saturate(reach / max(CvWaterTransparency.z, 1e-4));
    }
    if (CvWaterCausticsEnable) {
        float2 place = input.world.xz / max(CvWaterCausticsScale, 1e-4) + CvWaterTime * CvWaterCausticsFluctuation;
        water += CvWaterCausticsSampler_tex.Sample(CvWaterCausticsSampler, place).rgb * CvWaterCausticsColor.rgb;
    }
    float fresnel = saturate(gCvFresnelFactor.y + gCvFresnelFactor.x * pow(1.0 - saturate(dot(v, n)), 5.0));
    float3 mirrored = 0.0;
    if (withCube)
        mirrored = CvWaterCubeMapSampler_tex.SampleLevel(CvWaterCubeMapSampler, reflect(-v, n), CvWaterCubeMapLod).rgb *
                   CvWaterReflectionColor.rgb * CvWaterReflectionAmount;
    return float4(lerp(water, mirrored, fresnel) * CvWaterHdrMultiplier, max(alpha, fresnel));
}

float4 ps_top(SurfaceOutput input) : SV_Target { return surface(input, 1.0, false, true); }
float4 ps_top_refract(SurfaceOutput input) : SV_Target { return surface(input, 1.0, true, true); }
float4 ps_under(SurfaceOutput input) : SV_Target { return surface(input, -1.0, false, true); }
float4 ps_under_refract(SurfaceOutput input) : SV_Target {
    return surface(input, -1.0, true, CvWaterBackfaceCubeMapEnable);
}
float4 ps_mask(SurfaceOutput input) : SV_Target { return 1.0; }

// The screen passes over the 32-byte screen vertex.
struct ScreenVertex {
    float3 position : POSITION;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
    float2 st : TEXCOORD1;
};

struct ScreenOutput {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

ScreenOutput vs_screen(ScreenVertex input) {
    ScreenOutput output;
    output.position = float4(input.position, 1.0);
    output.uv = input.uv;
    return output;
}

float4 ps_clear_alpha(ScreenOutput input) : SV_Target { return 0.0; }

/// The stencil mark: the pixels the surface covered in the refraction's alpha.
float4 ps_stencil(ScreenOutput input) : SV_Target {
    clip(CvWaterSceneBufferSampler_tex.SampleLevel(CvWaterSceneBufferSampler, input.uv, 0).a - 0.5);
    return 0.0;
}

/// The tint of what lies under the surface, by the in-scattering distance of the scene depth, while the
/// eye is over the rectangle.
/// The refraction holds the scene at the surfaces' half scale; the filter stage draws at display scale.
float4 ps_filter(ScreenOutput input) : SV_Target {
    float3 picture =
        CvWaterSceneBufferSampler_tex.SampleLevel(CvWaterSceneBufferSampler, input.uv, 0).rgb * gCvLDR2Mapping.z;
    float2 eye = gCvEyePos.xz;
    if (any(eye < CvWaterFilterRange.xy) || any(eye > CvWaterFilterRange.zw))
        return float4(picture, 1.0);
    float d = CvWaterZBufferSampler_tex.SampleLevel(CvWaterZBufferSampler, input.uv, 0).r;
    float amount = saturate(viewDepthOf(d) / max(CvWaterScattering.y, 1e-4));
    return float4(lerp(picture, CvWaterDeepColor.rgb, max(amount, 0.5)), 1.0);
}
