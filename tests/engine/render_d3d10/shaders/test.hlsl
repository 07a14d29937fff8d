// Small shaders for the shader-package tests.
float4 gCvScreen;
float gCvAlpha;
float4x4 gCvViewProj;
Texture2D CvBaseSampler_tex : register(t0);
SamplerState CvBaseSampler : register(s0);

struct VsOut {
    float4 position : SV_Position;
    float2 uv : TEXCOORD0;
};

VsOut vs_main(float3 position : POSITION, float2 uv : TEXCOORD0) {
    VsOut output;
    output.position = mul(float4(position, 1.0), gCvViewProj);
    output.uv = uv;
    return output;
}

float4 ps_textured(VsOut input) : SV_Target {
    return CvBaseSampler_tex.Sample(CvBaseSampler, input.uv) * gCvScreen * gCvAlpha;
}

float4 ps_flat(VsOut input) : SV_Target { return gCvScreen; }
