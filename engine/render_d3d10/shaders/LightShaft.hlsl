// The light shaft's planes: view-space vertices, lit by the projector's cookie where they lie inside its
// frustum, with an alpha that spreads the shaft's brightness over its planes, varies with a moving noise and
// decays with the distance from the projector. The scene surface holds half-scale colour, so the pixel
// writes half the cookie colour; the additive blend adds it times the alpha once per plane.
#include "Common.hlsli"

// The shaft's own values take the top registers of the shared globals.
float4x4 matIView : register(c239);      // c239-c242: view to world
float4x4 matProj : register(c243);       // c243-c246
float4x4 matShaftProj : register(c247);  // c247-c250: world to the projector's clip space
float4 ShaftPos : register(c251);        // xyz: the projector's world position
float DeltaAlpha : register(c252);       // the alpha of one plane
float DecayAlpha : register(c253);       // fall-off per unit of distance from the projector
float NoiseIntensity : register(c254);
float NoisePhase : register(c255);       // the noise's third coordinate

Texture2D CookieSampler_tex : register(t0);
SamplerState CookieSampler : register(s0);
Texture3D NoiseSampler_tex : register(t1);
SamplerState NoiseSampler : register(s1);

struct ShaftVertex {
    float4 position : POSITION;  // camera view space
};

struct ShaftOutput {
    float4 position : SV_Position;
    float3 world : TEXCOORD0;
};

ShaftOutput vs_shaft(ShaftVertex input) {
    ShaftOutput output;
    output.position = mul(input.position, matProj);
    output.world = mul(input.position, matIView).xyz;
    return output;
}

float4 ps_shaft(ShaftOutput input) : SV_Target {
    float4 shaft = mul(float4(input.world, 1.0), matShaftProj);
    if (shaft.w <= 0.0)
        return float4(0.0, 0.0, 0.0, 0.0);
    float3 ndc = shaft.xyz / shaft.w;
    if (any(abs(ndc.xy) > 1.0) || ndc.z < 0.0 || ndc.z > 1.0)
        return float4(0.0, 0.0, 0.0, 0.0);
    float2 uv = ndc.xy * float2(0.5, -0.5) + 0.5;
    float3 cookie = CookieSampler_tex.SampleLevel(CookieSampler, uv, 0).rgb;
    float noise = NoiseSampler_tex.SampleLevel(NoiseSampler, float3(uv, NoisePhase), 0).r;
    float alpha = DeltaAlpha * (1.0 + NoiseIntensity * (noise - 0.5)) *
                  exp(-DecayAlpha * distance(input.world, ShaftPos.xyz));
    return float4(cookie * 0.5, alpha);
}
