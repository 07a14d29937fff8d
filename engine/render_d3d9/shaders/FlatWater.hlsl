// The flat water's passes over its grid (the unit square of x-z, placed by gCvWorld): 0 the surface seen
// from above, 1 its underside, 2 the underwater filter over the 32-byte screen vertex, 3 depth only.
//
// The vertex stage raises the surface by CvFlatWaterAmp x sin(CvFlatWaterFreq x (x + z) + time) and
// scrolls the normal map by CvFlatWaterBumpSpeed x time. The surface bends the normal map's normal by
// CvFlatWaterBumpHeight, reads the refraction (CvFlatWaterSceneBufferSampler, the scene behind the surface)
// at the pixel's screen place moved by normal.xz x CvFlatWaterRefractionAmp and mixes the shallow colour
// into it by the distance fog (CvFlatWaterFogStartEnd, CvFlatWaterFogColor.a); the Fresnel term
// bias + factor x (1 - n.v)^5 of gCvFresnelFactor blends in the cube reflection x CvFlatWaterReflectionColor.
// The underwater filter adds CvFlatWaterFogColor by the scene depth's fog, plus the caustics, to the
// picture while the eye is inside CvFlatWaterFilterRange and below CvFlatWaterHeight. The scene depth is
// the viewport's A8R8G8B8 depth texture. The water's own values lie at c180-c205.
#include "Common.hlsli"
#include "WaterGrid.hlsli"

float CvFlatWaterTime : register(c180);
float CvFlatWaterBumpHeight : register(c181);
float CvFlatWaterHdrMultiplier : register(c182);
float CvFlatWaterReflectionAmount : register(c183);
float4 CvFlatWaterTextureScale : register(c184);
float4 CvFlatWaterBumpSpeed : register(c185);
float4 CvFlatWaterDeepColor : register(c186);
float4 CvFlatWaterShallowColor : register(c187);
float4 CvFlatWaterFogColor : register(c188);
float4 CvFlatWaterFogStartEnd : register(c189);  // start, 1 / (end - start)
float4 CvFlatWaterReflectionColor : register(c190);
float4 CvFlatWaterCausticsColor : register(c191);
float CvFlatWaterAmount : register(c192);
float CvFlatWaterAmp : register(c193);
float CvFlatWaterFreq : register(c194);
float CvFlatWaterBackfaceCubeMapEnable : register(c195);  // 1.0 or 0.0
float CvFlatWaterCubeMapLod : register(c196);
float CvFlatWaterNearPlane : register(c197);
float CvFlatWaterFarPlane : register(c198);
float CvFlatWaterFilterEnable : register(c199);  // 1.0 or 0.0
float4 CvFlatWaterRefractionAmp : register(c200);
float4 CvFlatWaterRefractionScale : register(c201);  // 1 / scale
float4 CvFlatWaterFlexibility : register(c202);
float CvFlatWaterHeight : register(c203);
float4 CvFlatWaterFilterRange : register(c204);        // x0, z0, x1, z1
float4 CvFlatWaterCausticsParameter : register(c205);  // scale, fluctuation, start, 1 / (end - start)

sampler2D CvFlatWaterNormalMapSampler;
samplerCUBE CvFlatWaterCubeMapSampler;
sampler2D CvFlatWaterSceneBufferSampler;
sampler2D CvFlatWaterZBufferSampler;
sampler2D CvFlatWaterCausticsSampler;

SurfaceOutput vs_surface(GridVertex input) {
    float3 world = mul(float4(input.position, 1.0), gCvWorld);
    world.y += CvFlatWaterAmp * sin(CvFlatWaterFreq * (world.x + world.z) + CvFlatWaterTime * 100.0);
    SurfaceOutput output;
    output.position = mul(float4(world, 1.0), gCvViewProj);
    output.clip = output.position;
    output.world = float4(world, 1.0);
    output.uv = float4(input.uv * CvFlatWaterTextureScale.xy + CvFlatWaterBumpSpeed.xy * CvFlatWaterTime, 0.0, 0.0);
    return output;
}

/// The bent surface normal, facing up (or down for the underside).
float3 surfaceNormal(float2 uv, float side) {
    float3 t = tex2D(CvFlatWaterNormalMapSampler, uv).xyz * 2.0 - 1.0;
    return normalize(float3(t.x * CvFlatWaterBumpHeight, side, t.y * CvFlatWaterBumpHeight));
}

/// The refraction at the pixel's screen place, moved by the normal.
float3 refraction(float4 clip, float3 n) {
    float2 uv = screenTexel(clip.xyw);
    uv += n.xz * CvFlatWaterRefractionAmp.xy * CvFlatWaterRefractionScale.xy;
    return tex2D(CvFlatWaterSceneBufferSampler, saturate(uv)).rgb;
}

/// The cube map along `r`, its level moved by CvFlatWaterCubeMapLod (the derivatives scaled by 2^bias).
float4 cubeTexel(float3 r) {
    float scale = exp2(CvFlatWaterCubeMapLod);
    return texCUBEgrad(CvFlatWaterCubeMapSampler, r, ddx(r) * scale, ddy(r) * scale);
}

float4 surfaceColour(SurfaceInput input, float side, float withCube) {
    float3 n = surfaceNormal(input.uv.xy, side);
    float3 toEye = gCvEyePos.xyz - input.world.xyz;
    float distance = length(toEye);
    float3 v = toEye / max(distance, 1e-4);
    float fog = saturate((distance - CvFlatWaterFogStartEnd.x) * CvFlatWaterFogStartEnd.y) * CvFlatWaterFogColor.a;
    float3 water = lerp(refraction(input.clip, n), CvFlatWaterShallowColor.rgb, fog) * CvFlatWaterAmount;
    float fresnel = saturate(gCvFresnelFactor.y + gCvFresnelFactor.x * pow(1.0 - saturate(dot(v, n)), 5.0));
    float3 r = reflect(-v, n);
    float3 mirrored = cubeTexel(r).rgb *
                      CvFlatWaterReflectionColor.rgb * CvFlatWaterReflectionAmount * withCube;
    return float4(lerp(water, mirrored, fresnel) * CvFlatWaterHdrMultiplier, 1.0);
}

float4 ps_top(SurfaceInput input) : COLOR { return surfaceColour(input, 1.0, 1.0); }

float4 ps_underside(SurfaceInput input) : COLOR {
    return surfaceColour(input, -1.0, CvFlatWaterBackfaceCubeMapEnable);
}

float4 ps_depth(SurfaceInput input) : COLOR { return 0.0; }

// The underwater filter over the 32-byte screen vertex, its coordinates on texel centres.
struct FilterVertex {
    float3 position : POSITION;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
    float2 st : TEXCOORD1;
};

struct FilterOutput {
    float4 position : POSITION;
    float4 uv : TEXCOORD0;
};

FilterOutput vs_filter(FilterVertex input) {
    FilterOutput output;
    output.position = float4(input.position, 1.0);
    output.uv = float4(input.uv, 0.0, 0.0);
    return output;
}

float4 ps_filter(float4 uv : TEXCOORD0) : COLOR {
    float2 eye = gCvEyePos.xz;
    bool inside = all(eye >= CvFlatWaterFilterRange.xy) && all(eye <= CvFlatWaterFilterRange.zw) &&
                  gCvEyePos.y < CvFlatWaterHeight;
    if (!inside)
        return 0.0;
    float d = decodeDepth(tex2D(CvFlatWaterZBufferSampler, uv.xy));
    float n = CvFlatWaterNearPlane, f = CvFlatWaterFarPlane;
    float depth = n * f / max(f - d * (f - n), 1e-4);
    float fog = saturate((depth - CvFlatWaterFogStartEnd.x) * CvFlatWaterFogStartEnd.y);
    float amount = max(fog, 0.5) * CvFlatWaterFogColor.a;
    float2 place = uv.xy * CvFlatWaterCausticsParameter.x / 1000.0 + CvFlatWaterTime * CvFlatWaterCausticsParameter.y;
    float reach = 1.0 - saturate((depth - CvFlatWaterCausticsParameter.z) * CvFlatWaterCausticsParameter.w);
    float3 caustics = tex2D(CvFlatWaterCausticsSampler, place).rgb * CvFlatWaterCausticsColor.rgb * reach;
    return float4(CvFlatWaterFogColor.rgb + caustics * CvFlatWaterFilterEnable, amount);
}
