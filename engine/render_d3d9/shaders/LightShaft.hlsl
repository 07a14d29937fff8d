// The light shaft's planes: view-space vertices, lit by the projector's cookie where they lie inside its
// frustum, with an alpha that spreads the shaft's brightness over its planes, varies with a moving noise and
// decays with the distance from the projector. The scene surface holds half-scale colour, so the pixel
// writes half the cookie colour; the additive blend adds it times the alpha once per plane, and the alpha
// test drops the pixels outside the frustum (alpha 0). The shaft's own values lie at c180-c196.
#include "Common.hlsli"

float4x4 matIView : register(c180);      // c180-c183: view to world
float4x4 matProj : register(c184);       // c184-c187
float4x4 matShaftProj : register(c188);  // c188-c191: world to the projector's clip space
float4 ShaftPos : register(c192);        // xyz: the projector's world position
float DeltaAlpha : register(c193);       // the alpha of one plane
float DecayAlpha : register(c194);       // fall-off per unit of distance from the projector
float NoiseIntensity : register(c195);
float NoisePhase : register(c196);       // the noise's third coordinate

sampler2D CookieSampler;
sampler3D NoiseSampler;

struct ShaftOutput {
    float4 position : POSITION;
    float4 world : TEXCOORD0;
};

ShaftOutput vs_shaft(float4 position : POSITION) {
    ShaftOutput output;
    output.position = mul(position, matProj);
    output.world = float4(mul(position, matIView).xyz, 1.0);
    return output;
}

float4 ps_shaft(float4 world : TEXCOORD0) : COLOR {
    float4 shaft = mul(float4(world.xyz, 1.0), matShaftProj);
    float3 ndc = shaft.xyz / (abs(shaft.w) > 1e-6 ? shaft.w : 1e-6);
    float inside = shaft.w > 0.0 && all(abs(ndc.xy) <= 1.0) && ndc.z >= 0.0 && ndc.z <= 1.0 ? 1.0 : 0.0;
    float2 uv = saturate(ndc.xy * float2(0.5, -0.5) + 0.5);
    float3 cookie = tex2D(CookieSampler, uv).rgb;
    float noise = tex3D(NoiseSampler, float3(uv, NoisePhase)).r;
    float alpha = DeltaAlpha * (1.0 + NoiseIntensity * (noise - 0.5)) *
                  exp(-DecayAlpha * distance(world.xyz, ShaftPos.xyz));
    return float4(cookie * 0.5 * inside, alpha * inside);
}
