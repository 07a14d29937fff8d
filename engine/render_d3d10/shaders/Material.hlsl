// The model materials "tCvMaterialStandard" and "tCvMaterialFreeze", and the hit-flash layer
// "tCvMaterialFlash" (ps_flash): the albedo unlit, at half scale, with alpha = albedo.a x gCvBlendFactor,
// so the layer blends in by the factor.
//
// Shading (every map has a neutral fallback bound by the material, so each term is on in every pipeline):
//   albedo   = base map x gCvBaseMapScale x vertex colour
//   normal   = the vertex normal turned by the normal map (sign of its second axis: gCvParallaxFactor.z),
//              then by the detail normal map scaled by gCvDetailFactor.x
//   ambient  = the spherical-harmonic irradiance of gCvSHc x (occlusion map + gCvDetailFactor.w)
//   direct   = the per-pixel lights of gCvLightParam and the simple point lights of gCvLightSimple,
//              Lambert x fall-off (x cone), x the baked shadow map
//   F        = saturate(gCvFresnelFactor.y + gCvFresnelFactor.x (1 - n.v)^5)
//   specular = per light pow(n.h, gCvFresnelFactor.z) x F x mask x gloss
//   reflect  = environment cube at level gCvEnvMapFactor x gCvFresnelFactor.w x F x mask
//   light map (LIGHTMAP 1: one map, 2: two maps mixed by gCvLightMapLerps) x gCvLightMapScale, added to
//   the ambient term
//   colour   = albedo x (ambient + direct + light map) + specular + reflect, fogged by gCvFogFactor toward
//              gCvFogColor when gCvFogEnable, halved (the scene is kept at half scale)
//   alpha    = albedo.a x gCvBlendFactor; outputs below gCvAlphaRef are discarded
// SCREEN_DETAIL: detail coordinates from the pixel's place in the viewport x gCvDetailFactor.xy instead of
// the texture coordinates x the detail wrap.
// PARALLAX: coordinates moved by the normal map's alpha as height x gCvParallaxFactor.xy.
// SCREENMAP: the resolved scene (CvSamplerScreenMap) under the pixel, moved by the normal map's turn x
// gCvParallaxFactor.xy, tinted by the albedo; already at half scale.
// FREEZE: pixels farther than gCvSphericalSectioningRadius.x from gCvSphericalSectioningCenter are cut
// (when the radius is above 0); within the band gCvSphericalSectioningRadius.y below the sphere's surface
// the colour turns to gCvLightMapScale2.
// With gCvThermographEnable every pipeline outputs heat: 0.5 at silhouettes up to 1 facing the viewer.
#include "Model.hlsli"

#ifndef LIGHTMAP
#define LIGHTMAP 0
#endif
#ifndef SCREEN_DETAIL
#define SCREEN_DETAIL 0
#endif
#ifndef PARALLAX
#define PARALLAX 0
#endif
#ifndef SCREENMAP
#define SCREENMAP 0
#endif
#ifndef FREEZE
#define FREEZE 0
#endif

Texture2D CvSamplerAlbedoMap_tex : register(t0);
SamplerState CvSamplerAlbedoMap : register(s0);
Texture2D CvSamplerNormalMap_tex : register(t1);
SamplerState CvSamplerNormalMap : register(s1);
Texture2D CvSamplerDetailMap_tex : register(t2);
SamplerState CvSamplerDetailMap : register(s2);
Texture2D CvSamplerMaskMap_tex : register(t3);
SamplerState CvSamplerMaskMap : register(s3);
Texture2D CvSamplerGlossMap_tex : register(t4);
SamplerState CvSamplerGlossMap : register(s4);
TextureCube CvSamplerEnvironmentMap_tex : register(t5);
SamplerState CvSamplerEnvironmentMap : register(s5);
Texture2D CvSamplerShadowMap_tex : register(t6);
SamplerState CvSamplerShadowMap : register(s6);
Texture2D CvSamplerAmbientOccMap_tex : register(t7);
SamplerState CvSamplerAmbientOccMap : register(s7);
Texture2D CvSamplerLightMap_tex : register(t8);
SamplerState CvSamplerLightMap : register(s8);
Texture2D CvSamplerLightMap2_tex : register(t9);
SamplerState CvSamplerLightMap2 : register(s9);
Texture2D CvSamplerScreenMap_tex : register(t10);
SamplerState CvSamplerScreenMap : register(s10);

struct MaterialOutput {
    float4 position : SV_Position;
    float3 world : TEXCOORD0;
    float3 normal : TEXCOORD1;
    float4 tangent : TEXCOORD2;
    float4 uv : TEXCOORD3;  // base coordinates, light-map coordinates
    float4 colour : COLOR0;
    float depth : TEXCOORD4;
    float plane : TEXCOORD5;  // distance to the user clip plane
};

MaterialOutput vs_material(ModelVertex input) {
    WorldVertex v = worldVertex(input);
    MaterialOutput output;
    output.position = mul(float4(v.position, 1.0), gCvViewProj);
    output.world = v.position;
    output.normal = v.normal;
    output.tangent = v.tangent;
    output.uv = float4(v.uv0 + gCvUVScroll.xy, v.uv1 + gCvUVScroll2.xy);
    output.colour = v.colour;
    output.depth = viewDepth(output.position);
    output.plane = clipPlaneDistance(v.position);
    return output;
}

/// Fall-off toward a light at `place` (w: 1 / (end - start)) that starts fading at `start`.
float fallOff(float3 world, float4 place, float start, out float3 direction) {
    float3 toLight = place.xyz - world;
    float distance = length(toLight);
    direction = toLight / max(distance, 1e-6);
    return saturate(1.0 - (distance - start) * place.w);
}

/// Diffuse and specular light of the enabled lights.
void directLight(float3 world, float3 n, float3 view, out float3 diffuse, out float3 specular) {
    diffuse = 0;
    specular = 0;
    const bool perPixel[4] = {gCvLightEnable0, gCvLightEnable1, gCvLightEnable2, gCvLightEnable3};
    const bool simple[4] = {gCvSimpleLightEnable0, gCvSimpleLightEnable1, gCvSimpleLightEnable2,
                            gCvSimpleLightEnable3};
    const float power = max(gCvFresnelFactor.z, 1.0);
    [unroll] for (int i = 0; i < 4; ++i) {
        if (perPixel[i]) {
            float4 a = gCvLightParam[4 * i], b = gCvLightParam[4 * i + 1], c = gCvLightParam[4 * i + 2],
                   d = gCvLightParam[4 * i + 3];
            float3 l;
            float reach = fallOff(world, b, a.w, l);
            if (d.w != 1.0)
                reach *= saturate((dot(-l, c.xyz) - d.x) * d.y);
            float3 light = a.rgb * reach * d.z;
            diffuse += light * saturate(dot(n, l));
            specular += light * pow(saturate(dot(n, normalize(l + view))), power);
        }
        if (simple[i]) {
            float3 l;
            float reach = fallOff(world, gCvLightSimple[2 * i + 1], gCvLightSimple[2 * i].w, l);
            diffuse += gCvLightSimple[2 * i].rgb * reach * saturate(dot(n, l));
        }
    }
}

float4 ps_material(MaterialOutput input) : SV_Target {
    clip(input.plane);
    float3 view = normalize(gCvEyePos.xyz - input.world);
    float3 n = normalize(input.normal);
    float3 t = normalize(input.tangent.xyz - n * dot(n, input.tangent.xyz));
    float3 b = cross(n, t) * input.tangent.w * gCvParallaxFactor.z;
    float2 uv = input.uv.xy;
#if PARALLAX
    float height = CvSamplerNormalMap_tex.Sample(CvSamplerNormalMap, uv).a - 0.5;
    uv += height * gCvParallaxFactor.xy * float2(dot(view, t), dot(view, b));
#endif
    float3 bump = CvSamplerNormalMap_tex.Sample(CvSamplerNormalMap, uv).xyz * 2.0 - 1.0;
#if SCREEN_DETAIL
    float2 detailUV = input.position.xy * gCvViewportSizeInv.xy * gCvDetailFactor.xy;
#else
    float2 detailUV = uv * gCvDetailFactor.y;
#endif
    float3 detail = CvSamplerDetailMap_tex.Sample(CvSamplerDetailMap, detailUV).xyz * 2.0 - 1.0;
    bump.xy += detail.xy * gCvDetailFactor.x;
    n = normalize(t * bump.x + b * bump.y + n * bump.z);

    if (gCvThermographEnable)
        return float4((0.5 + 0.5 * saturate(dot(n, view))).xxx, 1.0);

    float4 albedo = CvSamplerAlbedoMap_tex.Sample(CvSamplerAlbedoMap, uv) * gCvBaseMapScale * input.colour;
    float alpha = albedo.a * gCvBlendFactor;
    clip(alpha - gCvAlphaRef);

#if SCREENMAP
    float width, height2;
    CvSamplerScreenMap_tex.GetDimensions(width, height2);
    float2 screenUV = input.position.xy / float2(width, height2) + bump.xy * gCvParallaxFactor.xy;
    float3 colour = CvSamplerScreenMap_tex.Sample(CvSamplerScreenMap, screenUV).rgb * albedo.rgb;
#else
    float mask = CvSamplerMaskMap_tex.Sample(CvSamplerMaskMap, uv).r;
    float gloss = CvSamplerGlossMap_tex.Sample(CvSamplerGlossMap, uv).r;
    float fresnel = saturate(gCvFresnelFactor.y + gCvFresnelFactor.x * pow(1.0 - saturate(dot(n, view)), 5.0));
    float3 ambient = ambientLight(n) *
                     (CvSamplerAmbientOccMap_tex.Sample(CvSamplerAmbientOccMap, uv).r + gCvDetailFactor.w);
    float3 diffuse, specular;
    directLight(input.world, n, view, diffuse, specular);
    diffuse *= CvSamplerShadowMap_tex.Sample(CvSamplerShadowMap, input.uv.zw).r;
#if LIGHTMAP == 1
    ambient += CvSamplerLightMap_tex.Sample(CvSamplerLightMap, input.uv.zw).rgb * gCvLightMapScale.rgb;
#elif LIGHTMAP == 2
    ambient += lerp(CvSamplerLightMap_tex.Sample(CvSamplerLightMap, input.uv.zw).rgb * gCvLightMapScale.rgb,
                    CvSamplerLightMap2_tex.Sample(CvSamplerLightMap2, input.uv.zw).rgb * gCvLightMapScale2.rgb,
                    gCvLightMapLerps);
#endif
    float3 reflected = CvSamplerEnvironmentMap_tex.SampleLevel(CvSamplerEnvironmentMap, reflect(-view, n),
                                                               gCvEnvMapFactor).rgb;
    float3 colour = albedo.rgb * (ambient + diffuse) + specular * fresnel * mask * gloss +
                    reflected * gCvFresnelFactor.w * fresnel * mask;
#if FREEZE
    float centreDistance = length(input.world - gCvSphericalSectioningCenter.xyz);
    float radius = gCvSphericalSectioningRadius.x;
    if (radius > 0.0) {
        clip(radius - centreDistance);
        if (centreDistance > radius - gCvSphericalSectioningRadius.y)
            colour = gCvLightMapScale2.rgb;
    }
#endif
    if (gCvFogEnable)
        colour = lerp(colour, gCvFogColor.rgb, saturate((input.depth - gCvFogFactor.x) * gCvFogFactor.y));
    colour *= 0.5;
#endif
    return float4(colour, alpha);
}

float4 ps_flash(MaterialOutput input) : SV_Target {
    clip(input.plane);
    float4 albedo = CvSamplerAlbedoMap_tex.Sample(CvSamplerAlbedoMap, input.uv.xy) * gCvBaseMapScale * input.colour;
    return float4(albedo.rgb * 0.5, albedo.a * gCvBlendFactor);
}
