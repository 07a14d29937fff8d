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
#include "Model.hlsli"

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
