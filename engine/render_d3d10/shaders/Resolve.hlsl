// Copies of the current target by drawing: the colour at the pixel's own place, the average of a
// multisampled target's samples, and the depth into the red channel.
#include "Common.hlsli"

float4 vs_resolve(QuadVertex input) : SV_Position { return float4(input.position, 1.0); }

#if SAMPLES
Texture2DMS<float4, SAMPLES> CvBaseSampler_tex : register(t0);

float4 ps_resolve(float4 position : SV_Position) : SV_Target {
    int2 place = int2(position.xy);
    float4 sum = 0;
    for (int i = 0; i < SAMPLES; ++i)
        sum += CvBaseSampler_tex.Load(place, i);
    return sum / SAMPLES;
}
#else
Texture2D CvBaseSampler_tex : register(t0);
SamplerState CvBaseSampler : register(s0);

/// The texel under the pixel, through the point sampler at its centre.
float4 texelAt(float4 position) {
    float width, height;
    CvBaseSampler_tex.GetDimensions(width, height);
    return CvBaseSampler_tex.SampleLevel(CvBaseSampler, position.xy / float2(width, height), 0);
}

float4 ps_resolve(float4 position : SV_Position) : SV_Target { return texelAt(position); }

float4 ps_resolve_depth(float4 position : SV_Position) : SV_Target { return float4(texelAt(position).r, 0, 0, 1); }
#endif
