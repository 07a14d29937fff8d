// The interactive water's simulation over its 512 x 512 maps and its surface.
//
// The height and velocity maps are R32F, one float a texel in red, read through point samplers. Each step:
// h' = h + v' with v' = (v + k laplacian(h) + force x (1 - mask)) x damping, v' within
// CvInteractiveWaterMaxVelocity and h' within CvInteractiveWaterMaxAmplitude (k =
// CvInteractiveWaterSpringConstant, the laplacian over the four neighbouring texels); the velocity pass
// takes the laplacian of the new heights. The force map holds the positive part of a drop's strength in red
// and the negative part in green, blended in by the external force pattern's red channel as alpha. The
// mask's red channel (black: open water) holds the force back. The normal pass turns the height differences
// of the neighbours into a normal in the mesh's scale, stored as 0.5 + n / 2. The surface mixes the
// reflection and refraction maps, moved by the normal, by the Fresnel factors; its vertex program, which
// raises the grid by the heights, is InteractiveWaterSurface.asm (a vertex-stage texture read).
// The quads' coordinates arrive on texel centres. The water's own values lie at c180-c192.
#include "Common.hlsli"

float CvInteractiveWaterSpringConstant : register(c180);
float CvInteractiveWaterDamping : register(c181);
float CvInteractiveWaterMaxAmplitude : register(c182);
float CvInteractiveWaterMaxVelocity : register(c183);
float CvInteractiveWaterMeshMapSize : register(c184);
float CvInteractiveWaterReflectScale : register(c185);
float CvInteractiveWaterRefractScale : register(c186);
float CvInteractiveWaterNear : register(c187);
float CvInteractiveWaterFar : register(c188);
float CvInteractiveWaterFogFar : register(c189);
float CvInteractiveWaterBias : register(c190);
float4 CvInteractiveWaterMeshSize : register(c191);  // world width and depth of the surface
float4 CvInteractiveWaterColor : register(c192);

sampler2D SamplerHMap;
sampler2D SamplerVMap;
sampler2D SamplerModifyMap;
sampler2D SamplerMaskMap;
sampler2D SamplerNormalMapFilter;
sampler2D SamplerReflectionMap;
sampler2D SamplerRefractionMap;

struct SimVertex {
    float3 position : POSITION;
    float2 uv : TEXCOORD0;
};

// Every value between the stages is a float4: uv.xy the coordinates, uv.z the vertex's depth (a drop's
// strength).
struct SimOutput {
    float4 position : POSITION;
    float4 uv : TEXCOORD0;
};

SimOutput vs_sim(SimVertex input) {
    SimOutput output;
    output.position = float4(input.position.xy, 0.0, 1.0);
    output.uv = float4(input.uv, input.position.z, 0.0);
    return output;
}

float4 ps_clear(float4 uv : TEXCOORD0) : COLOR { return 0.0; }

/// The map moved by the strip's offset.
float4 ps_copy(float4 uv : TEXCOORD0) : COLOR { return tex2D(SamplerModifyMap, uv.xy); }

float4 ps_force(float4 uv : TEXCOORD0) : COLOR {
    float pattern = tex2D(SamplerModifyMap, uv.xy).r;
    return float4(max(uv.z, 0.0), max(-uv.z, 0.0), 0.0, pattern);
}

float height(float2 uv) { return tex2D(SamplerHMap, uv).r; }

float laplacian(float2 uv) {
    float d = 1.0 / CvInteractiveWaterMeshMapSize;
    return height(uv + float2(d, 0.0)) + height(uv - float2(d, 0.0)) + height(uv + float2(0.0, d)) +
           height(uv - float2(0.0, d)) - 4.0 * height(uv);
}

float newVelocity(float2 uv) {
    float v = tex2D(SamplerVMap, uv).r;
    float4 f = tex2D(SamplerModifyMap, uv);
    float mask = tex2D(SamplerMaskMap, uv).r;
    float velocity = (v + CvInteractiveWaterSpringConstant * laplacian(uv) + (f.r - f.g) * (1.0 - mask)) *
                     CvInteractiveWaterDamping;
    return clamp(velocity, -CvInteractiveWaterMaxVelocity, CvInteractiveWaterMaxVelocity);
}

float4 ps_height(float4 uv : TEXCOORD0) : COLOR {
    float h = height(uv.xy) + newVelocity(uv.xy);
    return clamp(h, -CvInteractiveWaterMaxAmplitude, CvInteractiveWaterMaxAmplitude);
}

float4 ps_velocity(float4 uv : TEXCOORD0) : COLOR { return newVelocity(uv.xy); }

float4 ps_normal(float4 uv : TEXCOORD0) : COLOR {
    float d = 1.0 / CvInteractiveWaterMeshMapSize;
    float dx = height(uv.xy + float2(d, 0.0)) - height(uv.xy - float2(d, 0.0));
    float dz = height(uv.xy + float2(0.0, d)) - height(uv.xy - float2(0.0, d));
    float2 step = 2.0 * CvInteractiveWaterMeshSize.xy / CvInteractiveWaterMeshMapSize;
    float3 n = normalize(float3(-dx * step.y, step.x * step.y, -dz * step.x));
    return float4(n * 0.5 + 0.5, 1.0);
}

// The surface: what InteractiveWaterSurface.asm hands on.
struct SurfaceInput {
    float4 uv : TEXCOORD0;
    float4 world : TEXCOORD1;
    float4 clip : TEXCOORD2;
};

float4 ps_surface(SurfaceInput input) : COLOR {
    float3 n = tex2D(SamplerNormalMapFilter, input.uv.xy).xyz * 2.0 - 1.0;
    float2 screen = input.clip.xy / input.clip.w * float2(0.5, -0.5) + 0.5;
    float2 reflected = float2(screen.x, 1.0 - screen.y) + n.xz * CvInteractiveWaterReflectScale / 512.0;
    float2 refracted = screen + n.xz * CvInteractiveWaterRefractScale / 512.0;
    float3 above = tex2D(SamplerReflectionMap, saturate(reflected)).rgb;
    float3 below = tex2D(SamplerRefractionMap, saturate(refracted)).rgb;
    float3 v = normalize(gCvEyePos.xyz - input.world.xyz);
    float fresnel = saturate(gCvFresnelFactor.y + gCvFresnelFactor.x * pow(1.0 - saturate(dot(v, n)), 5.0));
    float fog = saturate(length(gCvEyePos.xyz - input.world.xyz) / max(CvInteractiveWaterFogFar, 1e-4));
    float3 water = lerp(below, CvInteractiveWaterColor.rgb, fog * CvInteractiveWaterColor.a);
    return float4(lerp(water, above, fresnel), 1.0);
}
