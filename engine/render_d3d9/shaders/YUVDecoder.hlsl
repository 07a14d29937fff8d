// Movie frames over the screen quad (vs_quad of Screen.hlsl): Y, U and V planes, each an L8 texture (U and V
// at half size), turned into colour with the BT.601 limited-range matrix.
#include "Common.hlsli"

sampler2D CvYUVDecoderYSampler;
sampler2D CvYUVDecoderUSampler;
sampler2D CvYUVDecoderVSampler;

float4 ps_yuv(QuadOutput input) : COLOR {
    float y = tex2D(CvYUVDecoderYSampler, input.uv).r - 16.0 / 255.0;
    float u = tex2D(CvYUVDecoderUSampler, input.uv).r - 128.0 / 255.0;
    float v = tex2D(CvYUVDecoderVSampler, input.uv).r - 128.0 / 255.0;
    float luma = 1.164383 * y;
    float3 rgb = float3(luma + 1.596027 * v, luma - 0.391762 * u - 0.812968 * v, luma + 2.017232 * u);
    return float4(saturate(rgb), 1.0);
}
