// The model material "tCvMaterialStandard": the rigid kinds' vertex program here, the skinned ones in
// ModelMaterial.asm, the pixel program in MaterialPixel.asm, which shades:
//   albedo   = base map x gCvBaseMapScale x vertex colour
//   normal   = the vertex normal turned by the normal map (sign of its second axis: gCvParallaxFactor.z)
//   ambient  = the spherical-harmonic irradiance of gCvSHc
//   direct   = the per-pixel lights of gCvLightParam and the simple point lights of gCvLightSimple,
//              Lambert x fall-off (x cone), x the baked shadow map (second coordinates)
//   specular = per light pow(n.h, gCvFresnelFactor.z) x saturate(bias + factor (1 - n.v)^5) x mask map
//   colour   = albedo x (ambient + direct) + specular, fogged by gCvFogFactor toward gCvFogColor when
//              gCvFogEnable, halved (the scene is kept at half scale)
//   alpha    = albedo.a x gCvBlendFactor; outputs below gCvAlphaRef are discarded
// The hit-flash layer "tCvMaterialFlash" (ps_flash) over the same vertex programs: the albedo unlit, at half
// scale, with alpha = albedo.a x gCvBlendFactor, so the layer blends in by the factor.
#include "Model.hlsli"

sampler2D CvSamplerAlbedoMap;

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

float4 ps_flash(MaterialOutput input) : COLOR {
    float4 albedo = tex2D(CvSamplerAlbedoMap, input.uv.xy) * gCvBaseMapScale * input.colour;
    return float4(albedo.rgb * 0.5, albedo.a * gCvBlendFactor);
}
