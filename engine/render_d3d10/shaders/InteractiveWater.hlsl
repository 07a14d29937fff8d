// The interactive water's simulation over its 512 x 512 maps and its surface.
//
// The height and velocity maps hold one float a texel. Each step: h' = h + v' with
// v' = (v + k laplacian(h) + force x (1 - mask)) x damping, v' within CvInteractiveWaterMaxVelocity and h'
// within CvInteractiveWaterMaxAmplitude (k = CvInteractiveWaterSpringConstant, the laplacian over the four
// neighbouring texels); the velocity pass takes the laplacian of the new heights. The force map holds the
// positive part of a drop's strength in red and the negative part in green, blended in by the external
// force pattern's red channel as alpha. The mask's red channel (black: open water) holds the force back.
// The normal pass turns the height differences of the neighbours into a normal in the mesh's scale,
// stored as 0.5 + n / 2. The surface raises the 129 x 129 grid by the heights (faded toward the border by the
// vertex colour) and mixes the reflection and refraction maps, moved by the normal, by the Fresnel factors.
#include "Common.hlsli"

cbuffer cbInteractiveWater : register(b1) {
    float CvInteractiveWaterSpringConstant;
    float CvInteractiveWaterDamping;
    float CvInteractiveWaterMaxAmplitude;
    float CvInteractiveWaterMaxVelocity;
    float CvInteractiveWaterMeshMapSize;
    float CvInteractiveWaterReflectScale;
    float CvInteractiveWaterRefractScale;
    float CvInteractiveWaterNear;
    float CvInteractiveWaterFar;
    float CvInteractiveWaterFogFar;
    float CvInteractiveWaterBias;
    float4 CvInteractiveWaterMeshSize;  // world width and depth of the surface
    float4 CvInteractiveWaterColor;
};

Texture2D SamplerHMap_tex : register(t0);
SamplerState SamplerHMap : register(s0);
Texture2D SamplerVMap_tex : register(t1);
SamplerState SamplerVMap : register(s1);
Texture2D SamplerModifyMap_tex : register(t2);
SamplerState SamplerModifyMap : register(s2);
Texture2D SamplerMaskMap_tex : register(t3);
SamplerState SamplerMaskMap : register(s3);
Texture2D SamplerHMapFilter_tex : register(t4);
SamplerState SamplerHMapFilter : register(s4);
Texture2D SamplerNormalMapFilter_tex : register(t5);
SamplerState SamplerNormalMapFilter : register(s5);
Texture2D SamplerReflectionMap_tex : register(t6);
SamplerState SamplerReflectionMap : register(s6);
Texture2D SamplerRefractionMap_tex : register(t7);
SamplerState SamplerRefractionMap : register(s7);

struct SimVertex {
    float3 position : POSITION;
    float2 uv : TEXCOORD0;
};

struct SimOutput {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float value : TEXCOORD1;
};

SimOutput vs_sim(SimVertex input) {
    SimOutput output;
    output.position = float4(input.position.xy, 0.0, 1.0);
    output.uv = input.uv;
    output.value = input.position.z;
    return output;
}

float4 ps_clear(SimOutput input) : SV_Target { return 0.0; }

/// The map moved by the strip's offset.
float4 ps_copy(SimOutput input) : SV_Target { return SamplerModifyMap_tex.SampleLevel(SamplerModifyMap, input.uv, 0); }

float4 ps_force(SimOutput input) : SV_Target {
    float pattern = SamplerModifyMap_tex.SampleLevel(SamplerModifyMap, input.uv, 0).r;
    return float4(max(input.value, 0.0), max(-input.value, 0.0), 0.0, pattern);
}

float height(float2 uv) { return SamplerHMap_tex.SampleLevel(SamplerHMap, uv, 0).r; }

float laplacian(float2 uv) {
    float d = 1.0 / CvInteractiveWaterMeshMapSize;
    return height(uv + float2(d, 0.0)) + height(uv - float2(d, 0.0)) + height(uv + float2(0.0, d)) +
           height(uv - float2(0.0, d)) - 4.0 * height(uv);
}

float newVelocity(float2 uv) {
    float v = SamplerVMap_tex.SampleLevel(SamplerVMap, uv, 0).r;
    float4 f = SamplerModifyMap_tex.SampleLevel(SamplerModifyMap, uv, 0);
    float mask = SamplerMaskMap_tex.SampleLevel(SamplerMaskMap, uv, 0).r;
    float velocity = (v + CvInteractiveWaterSpringConstant * laplacian(uv) + (f.r - f.g) * (1.0 - mask)) *
                     CvInteractiveWaterDamping;
    return clamp(velocity, -CvInteractiveWaterMaxVelocity, CvInteractiveWaterMaxVelocity);
}

float4 ps_height(SimOutput input) : SV_Target {
    float h = height(input.uv) + newVelocity(input.uv);
    return clamp(h, -CvInteractiveWaterMaxAmplitude, CvInteractiveWaterMaxAmplitude);
}

float4 ps_velocity(SimOutput input) : SV_Target { return newVelocity(input.uv); }

float4 ps_normal(SimOutput input) : SV_Target {
    float d = 1.0 / CvInteractiveWaterMeshMapSize;
    float dx = height(input.uv + float2(d, 0.0)) - height(input.uv - float2(d, 0.0));
    float dz = height(input.uv + float2(0.0, d)) - height(input.uv - float2(0.0, d));
    float2 step = 2.0 * CvInteractiveWaterMeshSize.xy / CvInteractiveWaterMeshMapSize;
    float3 n = normalize(float3(-dx * step.y, step.x * step.y, -dz * step.x));
    return float4(n * 0.5 + 0.5, 1.0);
}

// The surface over the 24-byte grid vertex.
struct SurfaceVertex {
    float3 position : POSITION;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
};

struct SurfaceOutput {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
    float3 world : TEXCOORD1;
    float4 clip : TEXCOORD2;
};

SurfaceOutput vs_surface(SurfaceVertex input) {
    float h = SamplerHMapFilter_tex.SampleLevel(SamplerHMapFilter, input.uv, 0).r * input.colour.r;
    float4 p = float4(input.position.x, h, input.position.z, 1.0);
    float3 world = float3(dot(p, gCvWorld[0]), dot(p, gCvWorld[1]), dot(p, gCvWorld[2]));
    SurfaceOutput output;
    output.position = mul(float4(world, 1.0), gCvViewProj);
    output.clip = output.position;
    output.world = world;
    output.uv = input.uv;
    return output;
}

float4 ps_surface(SurfaceOutput input) : SV_Target {
    clip(clipPlaneDistance(input.world));
    float3 n = SamplerNormalMapFilter_tex.Sample(SamplerNormalMapFilter, input.uv).xyz * 2.0 - 1.0;
    float2 screen = input.clip.xy / input.clip.w * float2(0.5, -0.5) + 0.5;
    float2 reflected = float2(screen.x, 1.0 - screen.y) + n.xz * CvInteractiveWaterReflectScale / 512.0;
    float2 refracted = screen + n.xz * CvInteractiveWaterRefractScale / 512.0;
    float3 above = SamplerReflectionMap_tex.Sample(SamplerReflectionMap, saturate(reflected)).rgb;
    float3 below = SamplerRefractionMap_tex.Sample(SamplerRefractionMap, saturate(refracted)).rgb;
    float3 v = normalize(gCvEyePos.xyz - input.world);
    float fresnel = saturate(gCvFresnelFactor.y + gCvFresnelFactor.x * pow(1.0 - saturate(dot(v, n)), 5.0));
    float fog = saturate(length(gCvEyePos.xyz - input.world) / max(CvInteractiveWaterFogFar, 1e-4));
    float3 water = lerp(below, CvInteractiveWaterColor.rgb, fog * CvInteractiveWaterColor.a);
    return float4(lerp(water, above, fresnel), 1.0);
}
