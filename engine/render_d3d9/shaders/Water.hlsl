// The ocean water's passes: 0 the surface alpha-blended over the scene, 1 the surface with refraction,
// 2 and 3 the underside likewise, 4 the surface into the refraction's alpha (the filter's mask), 5 the
// underwater filter, 6 the alpha cleared over the view, 7 the mask into the stencil buffer.
//
// The waves are the processor's: CvWaterAmp x (50 sin((0.7 z - 0.7 x) 0.02 CvWaterFreq + 1.3 t) +
// 100 sin(-0.01 CvWaterFreq x + 0.5 t)) over the surface's height. The colour is the deep colour mixed
// toward the shallow one by the out-scattering distance (CvWaterScattering.x), the Fresnel blend of the
// cube reflection over it; without refraction the surface's alpha grows with the view distance over
// CvWaterTransparency.z (and, with CvWaterDepthEnable, with the depth of the scene behind it, the
// viewport's A8R8G8B8 depth texture). The filter tints by the in-scattering distance (CvWaterScattering.y)
// where the stencil does not hold the surface. The water's own values lie at c180-c205.
#include "Common.hlsli"
#include "WaterGrid.hlsli"

float CvWaterTime : register(c180);
float CvWaterBumpHeight : register(c181);
float CvWaterHdrMultiplier : register(c182);
float CvWaterReflectionAmount : register(c183);
float4 CvWaterTextureScale : register(c184);
float4 CvWaterBumpSpeed : register(c185);
float4 CvWaterDeepColor : register(c186);
float4 CvWaterShallowColor : register(c187);
float4 CvWaterReflectionColor : register(c188);
float4 CvWaterCausticsColor : register(c189);
float4 CvWaterTransparency : register(c190);  // near, far, transparency distance
float4 CvWaterScattering : register(c191);    // out, in
float4 CvWaterFilterRange : register(c192);   // x0, z0, x1, z1
float CvWaterAmount : register(c193);
float CvWaterAmp : register(c194);
float CvWaterFreq : register(c195);
float CvWaterDepthEnable : register(c196);            // 1.0 or 0.0
float CvWaterBackfaceCubeMapEnable : register(c197);  // 1.0 or 0.0
float CvWaterCubeMapLod : register(c198);
float CvWaterRefractionAmp : register(c199);
float CvWaterRefractionScale : register(c200);  // 1 / scale
float CvWaterFilterEnable : register(c201);
float CvWaterFilterHeightOffset : register(c202);
float CvWaterCausticsEnable : register(c203);  // 1.0 or 0.0
float CvWaterCausticsScale : register(c204);
float CvWaterCausticsFluctuation : register(c205);

sampler2D CvWaterNormalMapSampler;
samplerCUBE CvWaterCubeMapSampler;
sampler2D CvWaterSceneBufferSampler;
sampler2D CvWaterZBufferSampler;
sampler2D CvWaterCausticsSampler;

float waveHeight(float x, float z) {
    return sin((z * 0.7 - x * 0.7) * CvWaterFreq * 0.02 + CvWaterTime * 1.3) * CvWaterAmp * 50.0 +
           sin(-x * CvWaterFreq * 0.01 + CvWaterTime * 0.5) * CvWaterAmp * 100.0;
}

SurfaceOutput vs_surface(GridVertex input) {
    float3 world = mul(float4(input.position, 1.0), gCvWorld);
    world.y += waveHeight(world.x, world.z);
    SurfaceOutput output;
    output.position = mul(float4(world, 1.0), gCvViewProj);
    output.clip = output.position;
    output.world = float4(world, 1.0);
    output.uv = float4(input.uv * CvWaterTextureScale.xy + CvWaterBumpSpeed.xy * CvWaterTime, 0.0, 0.0);
    return output;
}

float3 surfaceNormal(float2 uv, float side) {
    float3 t = tex2D(CvWaterNormalMapSampler, uv).xyz * 2.0 - 1.0;
    return normalize(float3(t.x * CvWaterBumpHeight, side, t.y * CvWaterBumpHeight));
}

/// The view depth of a device depth between the near and far planes of CvWaterTransparency.
float viewDepthOf(float d) {
    float n = CvWaterTransparency.x, f = CvWaterTransparency.y;
    return n * f / max(f - d * (f - n), 1e-4);
}

/// The cube map along `r`, its level moved by CvWaterCubeMapLod (the derivatives scaled by 2^bias).
float4 cubeTexel(float3 r) {
    float scale = exp2(CvWaterCubeMapLod);
    return texCUBEgrad(CvWaterCubeMapSampler, r, ddx(r) * scale, ddy(r) * scale);
}

float4 surface(SurfaceInput input, float side, bool refract, float withCube) {
    float3 n = surfaceNormal(input.uv.xy, side);
    float3 toEye = gCvEyePos.xyz - input.world.xyz;
    float distance = length(toEye);
    float3 v = toEye / max(distance, 1e-4);
    float scatter = saturate(distance / max(CvWaterScattering.x, 1e-4));
    float3 water = lerp(CvWaterShallowColor.rgb, CvWaterDeepColor.rgb, scatter) * CvWaterAmount;
    float alpha = 1.0;
    float2 uv = screenTexel(input.clip.xyw);
    if (refract) {
        float2 bent = saturate(uv + n.xz * CvWaterRefractionAmp * CvWaterRefractionScale);
        float3 behind = tex2D(CvWaterSceneBufferSampler, bent).rgb;
        water = lerp(behind, water, scatter);
    } else {
        float behind = viewDepthOf(decodeDepth(tex2D(CvWaterZBufferSampler, uv)));
        float reach = lerp(distance, max(behind - dot(input.world, ViewZ), 0.0), CvWaterDepthEnable);
        alpha = saturate(reach / max(CvWaterTransparency.z, 1e-4));
    }
    float2 place = input.world.xz / max(CvWaterCausticsScale, 1e-4) + CvWaterTime * CvWaterCausticsFluctuation;
    water += tex2D(CvWaterCausticsSampler, place).rgb * CvWaterCausticsColor.rgb * CvWaterCausticsEnable;
    float fresnel = saturate(gCvFresnelFactor.y + gCvFresnelFactor.x * pow(1.0 - saturate(dot(v, n)), 5.0));
    float3 mirrored = cubeTexel(reflect(-v, n)).rgb *
                      CvWaterReflectionColor.rgb * CvWaterReflectionAmount * withCube;
    return float4(lerp(water, mirrored, fresnel) * CvWaterHdrMultiplier, max(alpha, fresnel));
}

float4 ps_top(SurfaceInput input) : COLOR { return surface(input, 1.0, false, 1.0); }
float4 ps_top_refract(SurfaceInput input) : COLOR { return surface(input, 1.0, true, 1.0); }
float4 ps_under(SurfaceInput input) : COLOR { return surface(input, -1.0, false, 1.0); }
float4 ps_under_refract(SurfaceInput input) : COLOR {
    return surface(input, -1.0, true, CvWaterBackfaceCubeMapEnable);
}
float4 ps_mask(SurfaceInput input) : COLOR { return 1.0; }

// The screen passes over the 32-byte screen vertex, its coordinates on texel centres.
struct ScreenVertex {
    float3 position : POSITION;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
    float2 st : TEXCOORD1;
};

struct ScreenOutput {
    float4 position : POSITION;
    float4 uv : TEXCOORD0;
};

ScreenOutput vs_screen(ScreenVertex input) {
    ScreenOutput output;
    output.position = float4(input.position, 1.0);
    output.uv = float4(input.uv, 0.0, 0.0);
    return output;
}

float4 ps_clear_alpha(float4 uv : TEXCOORD0) : COLOR { return 0.0; }

/// The stencil mark: the pixels the surface covered in the refraction's alpha. The discard tests every
/// component of its register, so the alpha goes into all four.
float4 ps_stencil(float4 uv : TEXCOORD0) : COLOR {
    clip(tex2D(CvWaterSceneBufferSampler, uv.xy).aaaa - 0.5);
    return 0.0;
}

/// The tint of what lies under the surface, by the in-scattering distance of the scene depth, while the
/// eye is over the rectangle. The refraction holds the scene at the surfaces' half scale; the filter stage
/// draws at display scale.
float4 ps_filter(float4 uv : TEXCOORD0) : COLOR {
    float3 picture = tex2D(CvWaterSceneBufferSampler, uv.xy).rgb * gCvLDR2Mapping.z;
    float2 eye = gCvEyePos.xz;
    if (any(eye < CvWaterFilterRange.xy) || any(eye > CvWaterFilterRange.zw))
        return float4(picture, 1.0);
    float d = decodeDepth(tex2D(CvWaterZBufferSampler, uv.xy));
    float amount = saturate(viewDepthOf(d) / max(CvWaterScattering.y, 1e-4));
    return float4(lerp(picture, CvWaterDeepColor.rgb, max(amount, 0.5)), 1.0);
}
