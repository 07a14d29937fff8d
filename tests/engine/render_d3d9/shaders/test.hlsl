// Small shader model 3 shaders for the Direct3D 9 tests: a quad with a colour, a point-sampled texture
// and a branch on a bool, and a source that reads every kind of uniform.
float4 gCvColor : register(c0);
float gCvUseTexture : register(c1);
sampler2D CvBaseSampler : register(s0);

struct VsOut {
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
};

VsOut vs_quad(float4 position : POSITION, float2 uv : TEXCOORD0) {
    VsOut output;
    output.position = position;
    output.uv = uv;
    return output;
}

float4 ps_quad(VsOut input) : COLOR {
    if (gCvUseTexture > 0.5)
        return tex2D(CvBaseSampler, input.uv);
    return gCvColor;
}

float4 gCvTint : register(c4);
float4x3 gCvWorld : register(c8);
float4 gCvPalette[6] : register(c16);
bool gCvFlag : register(c30);
int gCvCount : register(c31);
sampler2D CvAlbedoSampler : register(s2);
samplerCUBE CvEnvSampler : register(s5);

float4 ps_uniforms(float4 uv : TEXCOORD0) : COLOR {
    float4 colour = tex2D(CvAlbedoSampler, uv.xy) * gCvTint + texCUBE(CvEnvSampler, uv.xyz);
    colour.xyz += mul(uv, gCvWorld);
    colour += gCvPalette[0] + gCvPalette[5];
    if (gCvFlag)
        colour *= 0.5;
    return colour * gCvCount;
}
