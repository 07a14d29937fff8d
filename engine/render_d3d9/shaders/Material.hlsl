// The model material "tCvMaterialStandard" (the rigid kinds' vertex program here, the skinned ones in
// ModelMaterial.asm):
//   albedo   = base map x gCvBaseMapScale x vertex colour
//   normal   = the vertex normal turned by the normal map (sign of its second axis: gCvParallaxFactor.z)
//   ambient  = the spherical-harmonic irradiance of gCvSHc
//   direct   = the per-pixel lights of gCvLightParam and the simple point lights of gCvLightSimple,
//              Lambert x fall-off (x cone), x the baked shadow map (second coordinates)
//   specular = per light pow(n.h, gCvFresnelFactor.z) x saturate(bias + factor (1 - n.v)^5) x mask map
//   colour   = albedo x (ambient + direct) + specular, fogged by gCvFogFactor toward gCvFogColor when
//              gCvFogEnable, halved (the scene is kept at half scale)
//   alpha    = albedo.a x gCvBlendFactor; outputs below gCvAlphaRef are discarded
#include "Model.hlsli"

sampler2D CvSamplerAlbedoMap;
sampler2D CvSamplerNormalMap;
sampler2D CvSamplerMaskMap;
sampler2D CvSamplerShadowMap;

struct MaterialOutput {
    float4 position : POSITION;
    float4 world : TEXCOORD0;  // world position, view depth
    float4 normal : TEXCOORD1;
    float4 tangent : TEXCOORD2;
    float4 uv : TEXCOORD3;  // base coordinates, second coordinates
    float4 colour : COLOR0;
};

MaterialOutput vs_material(ModelVertex input) {
    WorldVertex v = worldVertex(input);
    MaterialOutput output;
    output.position = mul(float4(v.position, 1.0), gCvViewProj);
    output.world = float4(v.position, output.position.w);
    output.normal = float4(v.normal, 0.0);
    output.tangent = v.tangent;
    output.uv = v.uv + float4(gCvUVScroll.xy, gCvUVScroll2.xy);
    output.colour = v.colour;
    return output;
}

/// Irradiance of the ambient spherical harmonics for a unit normal.
float3 ambientLight(float3 n) {
    float4 first = float4(n, 1.0);
    float4 quadratic = float4(n.x * n.y, n.y * n.z, n.z * n.z, n.z * n.x);
    return float3(dot(gCvSHc[0], first) + dot(gCvSHc[3], quadratic),
                  dot(gCvSHc[1], first) + dot(gCvSHc[4], quadratic),
                  dot(gCvSHc[2], first) + dot(gCvSHc[5], quadratic)) +
           gCvSHc[6].rgb * (n.x * n.x - n.y * n.y);
}

/// Fall-off toward a light at `place` (w: 1 / (end - start)) that starts fading at `start`.
float fallOff(float3 world, float4 place, float start, out float3 direction) {
    float3 toLight = place.xyz - world;
    float distance = length(toLight);
    direction = toLight / max(distance, 1e-6);
    return saturate(1.0 - (distance - start) * place.w);
}

// Per-pixel light i of four vectors: colour and start, place and 1 / span, direction, cone and strength.
#define DIRECT_LIGHT(i, enable)                                                                              \
    if (enable > 0.5) {                                                                                      \
        float3 l;                                                                                            \
        float reach = fallOff(world, gCvLightParam[4 * i + 1], gCvLightParam[4 * i].w, l);                   \
        float4 d = gCvLightParam[4 * i + 3];                                                                 \
        if (d.w != 1.0)                                                                                      \
            reach *= saturate((dot(-l, gCvLightParam[4 * i + 2].xyz) - d.x) * d.y);                          \
        float3 light = gCvLightParam[4 * i].rgb * reach * d.z;                                               \
        diffuse += light * saturate(dot(n, l));                                                              \
        specular += light * pow(saturate(dot(n, normalize(l + view))), power);                              \
    }
// Simple point light i of two vectors: colour and start, place and 1 / span.
#define SIMPLE_LIGHT(i, enable)                                                                              \
    if (enable > 0.5) {                                                                                      \
        float3 l;                                                                                            \
        float reach = fallOff(world, gCvLightSimple[2 * i + 1], gCvLightSimple[2 * i].w, l);                 \
        diffuse += gCvLightSimple[2 * i].rgb * reach * saturate(dot(n, l));                                 \
    }

/// Diffuse and specular light of the enabled lights.
void directLight(float3 world, float3 n, float3 view, out float3 diffuse, out float3 specular) {
    diffuse = 0;
    specular = 0;
    const float power = max(gCvFresnelFactor.z, 1.0);
    DIRECT_LIGHT(0, gCvLightEnable0)
    DIRECT_LIGHT(1, gCvLightEnable1)
    DIRECT_LIGHT(2, gCvLightEnable2)
    DIRECT_LIGHT(3, gCvLightEnable3)
    SIMPLE_LIGHT(0, gCvSimpleLightEnable0)
    SIMPLE_LIGHT(1, gCvSimpleLightEnable1)
    SIMPLE_LIGHT(2, gCvSimpleLightEnable2)
    SIMPLE_LIGHT(3, gCvSimpleLightEnable3)
}

float4 ps_material(MaterialOutput input) : COLOR {
    float4 albedo = tex2D(CvSamplerAlbedoMap, input.uv.xy) * gCvBaseMapScale * input.colour;
    float alpha = albedo.a * gCvBlendFactor;
    clip(alpha - gCvAlphaRef);
    float3 world = input.world.xyz;
    float3 view = normalize(gCvEyePos.xyz - world);
    float3 n = normalize(input.normal.xyz);
    float3 t = normalize(input.tangent.xyz - n * dot(n, input.tangent.xyz));
    float3 b = cross(n, t) * input.tangent.w * gCvParallaxFactor.z;
    float3 bump = tex2D(CvSamplerNormalMap, input.uv.xy).xyz * 2.0 - 1.0;
    n = normalize(t * bump.x + b * bump.y + n * bump.z);
    float mask = tex2D(CvSamplerMaskMap, input.uv.xy).r;
    float fresnel = saturate(gCvFresnelFactor.y + gCvFresnelFactor.x * pow(1.0 - saturate(dot(n, view)), 5.0));
    float3 diffuse, specular;
    directLight(world, n, view, diffuse, specular);
    diffuse *= tex2D(CvSamplerShadowMap, input.uv.zw).r;
    float3 colour = albedo.rgb * (ambientLight(n) + diffuse) + specular * fresnel * mask;
    if (gCvFogEnable > 0.5)
        colour = lerp(colour, gCvFogColor.rgb, saturate((input.world.w - gCvFogFactor.x) * gCvFogFactor.y));
    return float4(colour * 0.5, alpha);
}
