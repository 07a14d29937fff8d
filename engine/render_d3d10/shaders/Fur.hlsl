// Screen-space fur of the model unit.
//   vs_fur / ps_fur_texture  "tCvMaterialFur" pass 0: the fur parts into the fur texture: rg the screen
//                            direction the strands lean (the view-space normal's x, y as 0.5 + n / 2), b the
//                            strand length from the noise texture (CvSamplerAlbedoMap) at the coordinates x
//                            gCvFurFactor.x, moved by gCvFurFactor.y x the direction and shortened by
//                            gCvFurFactor.w, a 1 where there is fur.
//   vs_fur / ps_fur_depth    "tCvMaterialFur" pass 1: the fur parts' depth, pushed out along the normal by
//                            gCvFurFactor.z.
//   vs_strand / ps_strand    "tCvFilterI2GFur": one point per pixel of a row (vertex index + gCvColumnOfs),
//                            one row per instance (pass 1 from gCvRowOfs upward, pass 0 downward); a pixel
//                            with fur (CvSamplerNormalMap) draws the scene colour under it (CvSamplerScreenMap)
//                            at the strand's tip, gCvFurFactor.z x its length pixels along its direction and at
//                            most gCvFurFactor.x, lit by gCvFurLightColor (rgb, specular power w) toward
//                            gCvFurLightDir, with alpha gCvFurFactor.w x (1 - length share); behind the scene
//                            depth (CvDepthSampler, less one step of its 16 bits) it is not drawn.
#include "Model.hlsli"

Texture2D CvSamplerAlbedoMap_tex : register(t0);
SamplerState CvSamplerAlbedoMap : register(s0);
Texture2D CvSamplerScreenMap_tex : register(t1);
SamplerState CvSamplerScreenMap : register(s1);
Texture2D CvSamplerNormalMap_tex : register(t2);
SamplerState CvSamplerNormalMap : register(s2);
Texture2D CvDepthSampler_tex : register(t3);
SamplerState CvDepthSampler : register(s3);

struct FurOutput {
    float4 position : SV_Position;
    float3 normal : TEXCOORD0;  // view space
    float2 uv : TEXCOORD1;
};

FurOutput vs_fur(ModelVertex input) {
    WorldVertex v = worldVertex(input);
#ifdef FUR_DEPTH
    v.position += v.normal * gCvFurFactor.z;
#endif
    FurOutput output;
    output.position = mul(float4(v.position, 1.0), gCvViewProj);
    float4 ahead = mul(float4(v.position + v.normal, 1.0), gCvViewProj);
    float2 lean = ahead.xy / max(ahead.w, 1e-4) - output.position.xy / max(output.position.w, 1e-4);
    output.normal = float3(normalize(float2(lean.x, -lean.y) + float2(0.0, 1e-6)), v.normal.y);
    output.uv = v.uv0;
    return output;
}

float4 ps_fur_texture(FurOutput input) : SV_Target {
    float2 direction = input.normal.xy;
    float2 uv = input.uv * gCvFurFactor.x + direction * gCvFurFactor.y;
    float len = saturate(CvSamplerAlbedoMap_tex.Sample(CvSamplerAlbedoMap, uv).r - gCvFurFactor.w);
    return float4(0.5 + 0.5 * direction, len, 1.0);
}

float4 ps_fur_depth(FurOutput input) : SV_Target {
    float depth = input.position.z;
    return float4(depth, depth, depth, 1.0);
}

struct StrandOutput {
    float4 position : SV_Position;
    float4 colour : COLOR0;
};

StrandOutput vs_strand(float index : POSITION, uint row : SV_InstanceID) {
    int2 pixel = int2(int(index) + gCvColumnOfs, gCvRowOfs);
#ifdef STRAND_UP
    pixel.y -= int(row);
#else
    pixel.y += int(row);
#endif
    float2 uv = (float2(pixel) + 0.5) * gCvScreen.zw;
    float4 fur = CvSamplerNormalMap_tex.SampleLevel(CvSamplerNormalMap, uv, 0);
    StrandOutput output;
    output.colour = 0;
    output.position = float4(-2.0, -2.0, 0.0, 1.0);  // outside the target: no fur here
    if (fur.a < 0.5)
        return output;
    float2 direction = fur.rg * 2.0 - 1.0;
    float reach = min(fur.b * gCvFurFactor.z, gCvFurFactor.x);
    float2 tip = float2(pixel) + 0.5 + direction * reach;
    // Moved one step of the 16-bit depth copy toward the eye, so a strand passes over its own surface.
    float depth = max(CvDepthSampler_tex.SampleLevel(CvDepthSampler, uv, 0).r - 1.0 / 65535.0, 0.0);
    float3 scene = CvSamplerScreenMap_tex.SampleLevel(CvSamplerScreenMap, uv, 0).rgb;
    float facing = saturate(dot(normalize(float3(direction, 0.5)), gCvFurLightDir.xyz));
    float3 light = gCvFurLightColor.rgb * pow(facing, gCvFurLightColor.w);
    output.colour = float4(scene + light, gCvFurFactor.w * (1.0 - fur.b));
    output.position = float4(tip.x * gCvScreen.z * 2.0 - 1.0, 1.0 - tip.y * gCvScreen.w * 2.0, depth, 1.0);
    return output;
}

float4 ps_strand(StrandOutput input) : SV_Target { return input.colour; }
