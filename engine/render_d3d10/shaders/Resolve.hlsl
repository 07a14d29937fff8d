// Copies of the current target by drawing: the texture coordinates carry the source texel of each corner,
// so a source rectangle lands wherever the viewport puts it. The colour as it stands, the average of a
// multisampled target's samples, and the depth into the red channel.
#include "Common.hlsli"

QuadOutput vs_resolve(QuadVertex input) { return quadVertex(input); }

#if SAMPLES
Texture2DMS<float4, SAMPLES> CvBaseSampler_tex : register(t0);

float4 ps_resolve(QuadOutput input) : SV_Target {
    int2 place = int2(input.uv);
    float4 sum = 0;
    for (int i = 0; i < SAMPLES; ++i)
        sum += CvBaseSampler_tex.Load(place, i);
    return sum / SAMPLES;
}
#else
Texture2D CvBaseSampler_tex : register(t0);
SamplerState CvBaseSampler : register(s0);

/// The source texel of the pixel, through the point sampler at its centre.
float4 texelAt(float2 place) {
    float width, height;
    CvBaseSampler_tex.GetDimensions(width, height);
    return CvBaseSampler_tex.SampleLevel(CvBaseSampler, (floor(place) + 0.5) / float2(width, height), 0);
}

float4 ps_resolve(QuadOutput input) : SV_Target { return texelAt(input.uv); }

float4 ps_resolve_depth(QuadOutput input) : SV_Target { return float4(texelAt(input.uv).r, 0, 0, 1); }
#endif
