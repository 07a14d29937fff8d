// The nine-tap Gaussian blur of the mirror's image over the 24-byte screen quad: pass 0 along x, pass 1
// along y, tap k (-4 to 4) gCvBlurWidth x k texels from the pixel, weighted by gCvSampleWeights[k + 4].
#include "Filter.hlsli"

QuadOutput vs_gaussian(QuadVertex input) { return quadVertex(input); }

float4 ps_gaussian(QuadOutput input) : SV_Target {
    float width, height;
    LinearSampler0_tex.GetDimensions(width, height);
#if VERTICAL
    float2 step = float2(0.0, gCvBlurWidth / height);
#else
    float2 step = float2(gCvBlurWidth / width, 0.0);
#endif
    float4 sum = 0.0;
    [unroll] for (int k = -4; k <= 4; ++k)
        sum += linearTexel0(input.uv + step * k) * gCvSampleWeights[k + 4];
    return sum;
}
