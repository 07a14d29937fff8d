// The thermal-vision filter in shader model 3: the heat image's red channel picks a colour of the ramp.
// Texture coordinates arrive on texel centres.
sampler2D CvSamplerThermoSrcMap;
sampler2D CvSamplerThermoMap;

// The 24-byte screen vertex: clip-space position, colour, texture coordinate.
struct QuadVertex {
    float3 position : POSITION;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
};

struct QuadOutput {
    float4 position : POSITION;
    float4 colour : COLOR0;
    float4 uv : TEXCOORD0;
};

QuadOutput vs_thermo(QuadVertex input) {
    QuadOutput output;
    output.position = float4(input.position, 1.0);
    output.colour = input.colour;
    output.uv = float4(input.uv, 0.0, 0.0);
    return output;
}

float4 ps_thermo(QuadOutput input) : COLOR {
    float heat = saturate(tex2D(CvSamplerThermoSrcMap, input.uv.xy).r);
    // The centre of the ramp's texel, so that neither end blends with the other.
    float2 ramp = float2((heat * 255.0 + 0.5) / 256.0, 0.5);
    return tex2D(CvSamplerThermoMap, ramp) * input.colour;
}
