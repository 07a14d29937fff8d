// Movie frames: Y, U and V planes, each in the alpha channel of an 8-bit texture (U and V at half size),
// turned into colour with the BT.601 limited-range matrix.
#include "Common.hlsli"

Texture2D CvYUVDecoderYSampler_tex : register(t0);
SamplerState CvYUVDecoderYSampler : register(s0);
Texture2D CvYUVDecoderUSampler_tex : register(t1);
SamplerState CvYUVDecoderUSampler : register(s1);
Texture2D CvYUVDecoderVSampler_tex : register(t2);
SamplerState CvYUVDecoderVSampler : register(s2);

QuadOutput vs_yuv(QuadVertex input) { return quadVertex(input); }

float4 ps_yuv(QuadOutput input) : SV_Target {
    float y = CvYUVDecoderYSampler_tex.Sample(CvYUVDecoderYSampler, input.uv).a - 16.0 / 255.0;
    float u = CvYUVDecoderUSampler_tex.Sample(CvYUVDecoderUSampler, input.uv).a - 128.0 / 255.0;
    float v = CvYUVDecoderVSampler_tex.Sample(CvYUVDecoderVSampler, input.uv).a - 128.0 / 255.0;
    float luma = 1.164383 * y;
    float3 rgb = float3(luma + 1.596027 * v, luma - 0.391762 * u - 0.812968 * v, luma + 2.017232 * u);
    return float4(saturate(rgb), 1.0);
}
