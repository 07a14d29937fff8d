// The nine-tap Gaussian blur over the screen quad (vs_quad_texel of Screen.hlsl) from a source of the
// target's size: pass 0 along x, pass 1 along y, tap k (-4 to 4) gCvBlurWidth x k texels from the pixel,
// weighted by gCvSampleWeights[k + 4].
#include "Filter.hlsli"

float4 ps_gaussian(QuadOutput input) : COLOR {
#if VERTICAL
    float2 step = float2(0.0, gCvBlurWidth * gCvScreen.w);
#else
    float2 step = float2(gCvBlurWidth * gCvScreen.z, 0.0);
#endif
    float4 sum = 0.0;
    [unroll] for (int k = 0; k < 9; ++k)
        sum += linearTexel0(input.uv + step * (k - 4)) * gCvSampleWeights[k];
    return sum;
}
