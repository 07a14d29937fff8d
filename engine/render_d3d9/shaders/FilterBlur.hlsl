// The screen filters that blur along rays or over time: the radial blur, the directional glow and the
// feedback trail.
#include "Filter.hlsli"

FilterOutput vs_filter(FilterVertex input) { return filterVertex(input); }

/// The place of sample i of n on the ray from gCvScreenCenter through `uv`: scaled about the centre from
/// gCvBlurStart by gCvBlurWidth over the samples (a negative width samples toward the centre).
float2 rayPoint(float2 uv, float i, float n) {
    float scale = gCvBlurStart + gCvBlurWidth * (n > 1.0 ? i / (n - 1.0) : 0.0);
    return gCvScreenCenter.xy + (uv - gCvScreenCenter.xy) * scale;
}

#ifdef SAMPLES
/// SAMPLES taps along the ray, each above gCvBrightPassThreshold, averaged and tinted by gCvScaleColor.
float4 ps_radial(FilterInput input) : COLOR {
    float4 sum = 0;
    for (int i = 0; i < SAMPLES; ++i)
        sum += max(linearTexel0(rayPoint(input.uv.xy, i, SAMPLES)) - gCvBrightPassThreshold, 0.0);
    return sum / SAMPLES * gCvScaleColor;
}
#endif

/// The glow: 16 taps toward the light's screen point, each through the bright pass
/// max(c - threshold, 0) / (offset + max(c - threshold, 0)) and fading along the ray, added to the picture
/// by gCvScaleColor x gCvAlpha.
float4 ps_glow(FilterInput input) : COLOR {
    float3 glow = 0;
    for (int i = 0; i < 16; ++i) {
        float3 bright = max(linearTexel0(rayPoint(input.uv.xy, i, 16.0)).rgb - gCvBrightPassThreshold, 0.0);
        glow += bright / max(gCvBrightPassOffset + bright, 1e-6) * (1.0 - i / 16.0);
    }
    float4 scene = pointTexel0(input.uv.xy);
    return float4(scene.rgb + glow / 8.5 * gCvScaleColor.rgb * gCvAlpha, scene.a);
}

/// The trail: the picture mixed with the previous result, zoomed about gCvScreenCenter by gCvBlurStart,
/// by gCvAlpha.
float4 ps_feedback(FilterInput input) : COLOR {
    float2 previousAt = gCvScreenCenter.xy + (input.uv.xy - gCvScreenCenter.xy) / max(gCvBlurStart, 1e-4);
    float4 previous = tex2D(LinearSampler1, previousAt);
    return lerp(pointTexel0(input.uv.xy), previous, gCvAlpha);
}
