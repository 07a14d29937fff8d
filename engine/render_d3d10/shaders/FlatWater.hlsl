// The flat water's passes over its grid (the unit square of x-z, placed by gCvWorld):
// 0 the surface seen from above, 1 its underside, 2 the underwater filter over the screen, 3 depth only.
//
// The vertex stage raises the surface by CvFlatWaterAmp x sin(CvFlatWaterFreq x (x + z) + time) and
// scrolls the normal map by CvFlatWaterBumpSpeed x time. The surface bends the normal map's normal by
// CvFlatWaterBumpHeight, reads the refraction (CvFlatWaterSceneBufferSampler, the scene behind the surface)
// at the pixel's screen place moved by normal.xz x CvFlatWaterRefractionAmp and mixes the shallow colour
// into it by the distance fog (CvFlatWaterFogStartEnd, CvFlatWaterFogColor.a); the Fresnel term
// bias + factor x (1 - n.v)^5 of gCvFresnelFactor blends in the cube reflection x CvFlatWaterReflectionColor.
// The underwater filter adds CvFlatWaterFogColor by the scene depth's fog, plus the caustics, to the
// picture while the eye is inside CvFlatWaterFilterRange and below CvFlatWaterHeight.
#include "Common.hlsli"

cbuffer cbFlatWater : register(b1) {
    float CvFlatWaterTime;
    float CvFlatWaterBumpHeight;
    float CvFlatWaterHdrMultiplier;
    float CvFlatWaterReflectionAmount;
    float4 CvFlatWaterTextureScale;
    float4 CvFlatWaterBumpSpeed;
    float4 CvFlatWaterDeepColor;
    float4 CvFlatWaterShallowColor;
    float4 CvFlatWaterFogColor;
    float4 CvFlatWaterFogStartEnd;  // start, 1 / (end - start)
    float4 CvFlatWaterReflectionColor;
    float4 CvFlatWaterCausticsColor;
    float CvFlatWaterAmount;
    float CvFlatWaterAmp;
    float CvFlatWaterFreq;
    bool CvFlatWaterBackfaceCubeMapEnable;
    float CvFlatWaterCubeMapLod;
    float CvFlatWaterNearPlane;
    float CvFlatWaterFarPlane;
    bool CvFlatWaterFilterEnable;
    float4 CvFlatWaterRefractionAmp;
    float4 CvFlatWaterRefractionScale;  // 1 / scale
    float4 CvFlatWaterFlexibility;
    float CvFlatWaterHeight;
    float4 CvFlatWaterFilterRange;        // x0, z0, x1, z1
    float4 CvFlatWaterCausticsParameter;  // scale, fluctuation, start, 1 / (end - start)
};

Texture2D CvFlatWaterNormalMapSampler_tex : register(t0);
SamplerState CvFlatWaterNormalMapSampler : register(s0);
TextureCube CvFlatWaterCubeMapSampler_tex : register(t1);
SamplerState CvFlatWaterCubeMapSampler : register(s1);
Texture2D CvFlatWaterSceneBufferSampler_tex : register(t2);
SamplerState CvFlatWaterSceneBufferSampler : register(s2);
Texture2D CvFlatWaterZBufferSampler_tex : register(t3);
SamplerState CvFlatWaterZBufferSampler : register(s3);
Texture2D CvFlatWaterCausticsSampler_tex : register(t4);
SamplerState CvFlatWaterCausticsSampler : register(s4);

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

SurfaceOutput vs_surface(GridVertex input) {
    float4 p = float4(input.position, 1.0);
    float3 world = float3(dot(p, gCvWorld[0]), dot(p, gCvWorld[1]), dot(p, gCvWorld[2]));
    world.y += CvFlatWaterAmp * sin(CvFlatWaterFreq * (world.x + world.z) + CvFlatWaterTime * 100.0);
    SurfaceOutput output;
    output.position = mul(float4(world, 1.0), gCvViewProj);
    output.clip = output.position;
    output.world = world;
    output.uv = input.uv * CvFlatWaterTextureScale.xy + CvFlatWaterBumpSpeed.xy * CvFlatWaterTime;
    return output;
}

/// The bent surface normal, facing up (or down for the underside).
float3 surfaceNormal(float2 uv, float side) {
    float3 t = CvFlatWaterNormalMapSampler_tex.Sample(CvFlatWaterNormalMapSampler, uv).xyz * 2.0 - 1.0;
    return normalize(float3(t.x * CvFlatWaterBumpHeight, side, t.y * CvFlatWaterBumpHeight));
}

/// The refraction at the pixel's screen place, moved by the normal.
float3 refraction(float4 clip, float3 n) {
    float2 uv = clip.xy / clip.w * float2(0.5, -0.5) + 0.5;
    uv += n.xz * CvFlatWaterRefractionAmp.xy * CvFlatWaterRefractionScale.xy;
    return CvFlatWaterSceneBufferSampler_tex.SampleLevel(CvFlatWaterSceneBufferSampler, saturate(uv), 0).rgb;
}

float4 surfaceColour(SurfaceOutput input, float side, bool withCube) {
    clip(clipPlaneDistance(input.world));
    float3 n = surfaceNormal(input.uv, side);
    float3 toEye = gCvEyePos.xyz - input.world;
    float distance = length(toEye);
    float3 v = toEye / max(distance, 1e-4);
    float fog = saturate((distance - CvFlatWaterFogStartEnd.x) * CvFlatWaterFogStartEnd.y) * CvFlatWaterFogColor.a;
    float3 water = lerp(refraction(input.clip, n), CvFlatWaterShallowColor.rgb, fog) * CvFlatWaterAmount;
    float fresnel = saturate(gCvFresnelFactor.y + gCvFresnelFactor.x * pow(1.0 - saturate(dot(v, n)), 5.0));
    float3 mirrored = 0.0;
    if (withCube) {
        float3 r = reflect(-v, n);
        mirrored = CvFlatWaterCubeMapSampler_tex.SampleLevel(CvFlatWaterCubeMapSampler, r, CvFlatWaterCubeMapLod).rgb *
                   CvFlatWaterReflectionColor.rgb * CvFlatWaterReflectionAmount;
    }
    return float4(lerp(water, mirrored, fresnel) * CvFlatWaterHdrMultiplier, 1.0);
}

float4 ps_top(SurfaceOutput input) : SV_Target { return surfaceColour(input, 1.0, true); }

float4 ps_underside(SurfaceOutput input) : SV_Target {
    return surfaceColour(input, -1.0, CvFlatWaterBackfaceCubeMapEnable);
}

float4 ps_depth(SurfaceOutput input) : SV_Target { return 0.0; }

// The underwater filter over the 32-byte screen vertex.
struct FilterVertex {
    float3 position : POSITION;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
    float2 st : TEXCOORD1;
};

struct FilterOutput {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

FilterOutput vs_filter(FilterVertex input) {
    FilterOutput output;
    output.position = float4(input.position, 1.0);
    output.uv = input.uv;
    return output;
}

float4 ps_filter(FilterOutput input) : SV_Target {
    float2 eye = gCvEyePos.xz;
    bool inside = all(eye >= CvFlatWaterFilterRange.xy) && all(eye <= CvFlatWaterFilterRange.zw) &&
                  gCvEyePos.y < CvFlatWaterHeight;
    if (!inside)
        return 0.0;
    float d = CvFlatWaterZBufferSampler_tex.SampleLevel(CvFlatWaterZBufferSampler, input.uv, 0).r;
    float n = CvFlatWaterNearPlane, f = CvFlatWaterFarPlane;
    float depth = n * f / max(f - d * (f - n), 1e-4);
    float fog = saturate((depth - CvFlatWaterFogStartEnd.x) * CvFlatWaterFogStartEnd.y);
    float amount = max(fog, 0.5) * CvFlatWaterFogColor.a;
    float3 colour = CvFlatWaterFogColor.rgb;
    if (CvFlatWaterFilterEnable) {
        float2 place = input.uv * CvFlatWaterCausticsParameter.x / 1000.0 + CvFlatWaterTime * CvFlatWaterCausticsParameter.y;
        float reach = 1.0 - saturate((depth - CvFlatWaterCausticsParameter.z) * CvFlatWaterCausticsParameter.w);
        colour += CvFlatWaterCausticsSampler_tex.SampleLevel(CvFlatWaterCausticsSampler, place, 0).rgb *
                  CvFlatWaterCausticsColor.rgb * reach;
    }
    return float4(colour, amount);
}
