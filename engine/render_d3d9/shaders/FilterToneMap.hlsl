// The tone-map filter's passes: the luminance reductions, the adaptation, the bright passes, the glare
// filters and the composite; and the merge of the star's lines. Texture coordinates arrive on texel
// centres; the luminance passes read and write R32F and G32R32F targets.
#include "Filter.hlsli"

sampler2D LinearSampler2;
sampler2D LinearSampler3;
sampler2D PointSampler4;
sampler2D LinearSampler4;
sampler2D LinearSampler5;
sampler2D LinearSampler6;
sampler2D LinearSampler7;

FilterOutput vs_filter(FilterVertex input) { return filterVertex(input); }

static const float3 kLuminance = float3(0.2125, 0.7154, 0.0721);
static const float kLogDelta = 0.0001;

float luminanceOf(float3 c) { return dot(c, kLuminance); }
/// The adapted luminance: x the value, y the measured maximum.
float2 adapted() { return tex2D(PointSampler4, float2(0.5, 0.5)).xy; }

/// 0: the average luminance of the 16 taps of the picture.
float4 ps_lum_first(FilterInput input) : COLOR {
    float sum = 0.0;
    for (int i = 0; i < 16; ++i)
        sum += luminanceOf(pointTexel0(input.uv.xy + gCvSampleOffsets[i].xy).rgb);
    return float4(sum / 16.0, 0, 0, 1);
}

// LOG 1: the 9 taps' average of log(luminance + 0.0001), else their average; y their maximum.
float4 ps_lum_nine(FilterInput input) : COLOR {
    float sum = 0.0, top = 0.0;
    for (int i = 0; i < 9; ++i) {
        float l = pointTexel0(input.uv.xy + gCvSampleOffsets[i].xy).r;
#if LOG
        sum += log(l + kLogDelta);
#else
        sum += l;
#endif
        top = max(top, l);
    }
    return float4(sum / 9.0, top, 0, 1);
}

/// 3: the 16 taps' average of x and maximum of y.
float4 ps_lum_reduce(FilterInput input) : COLOR {
    float sum = 0.0, top = 0.0;
    for (int i = 0; i < 16; ++i) {
        float2 l = pointTexel0(input.uv.xy + gCvSampleOffsets[i].xy).xy;
        sum += l.x;
        top = max(top, l.y);
    }
    return float4(sum / 16.0, top, 0, 1);
}

// LOG 1: the average turned back from logarithms; either kept within gCvMinLuminance..gCvMaxLuminance.
float4 ps_lum_last(FilterInput input) : COLOR {
    float sum = 0.0, top = 0.0;
    for (int i = 0; i < 16; ++i) {
        float2 l = pointTexel0(input.uv.xy + gCvSampleOffsets[i].xy).xy;
        sum += l.x;
        top = max(top, l.y);
    }
    float average = sum / 16.0;
#if LOG
    average = exp(average);
#endif
    return float4(clamp(average, gCvMinLuminance, gCvMaxLuminance), top, 0, 1);
}

/// 6: lum' = lum + (measured - lum) x gCvElapsedTime, with the measured maximum.
float4 ps_adapt(FilterInput input) : COLOR {
    float2 previous = pointTexel0(float2(0.5, 0.5)).xy;
    float2 measured = pointTexel1(float2(0.5, 0.5)).xy;
    return float4(previous.x + (measured.x - previous.x) * gCvElapsedTime, measured.y, 0, 1);
}

/// The exposure: x key / luminance (automatic: the adapted value; manual: gCvMiddleGray is the key over the
/// assumed luminance), and with MAXLUM the curve x (1 + x / gCvMaxLuminance) / (1 + x).
float3 expose(float3 c) {
#if MODE == 2
    c *= gCvMiddleGray / max(adapted().x, 1e-4);
#elif MODE == 1
    c *= gCvMiddleGray;
#endif
#if MAXLUM
    c = c * (1.0 + c / max(gCvMaxLuminance, 1e-4)) / (1.0 + c);
#endif
    return c;
}

// Bright passes 7-16. HSV: the colour shifted first. MODE 0 plain, 2 automatic, 1 manual exposure (with
// MAXLUM the curve); then max(c - threshold, 0) / (offset + it), times gCvScaleColor.
float4 ps_bright(FilterInput input) : COLOR {
    float3 c = pointTexel0(input.uv.xy).rgb;
#if HSV
    c = shiftHsv(saturate(c), gCvShiftHSV.xyz);
#endif
    c = expose(c);
    float3 bright = max(c - gCvBrightPassThreshold, 0.0);
    bright /= max(gCvBrightPassOffset + bright, 1e-4);
    return float4(bright * gCvScaleColor.rgb, 1);
}

/// 17: the average of the four taps of gCvSampleOffsets.
float4 ps_reduce(FilterInput input) : COLOR {
    float4 sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += linearTexel0(input.uv.xy + gCvSampleOffsets[i].xy);
    return sum * 0.25;
}

/// 18: the after-image kept: the four-tap average above gCvBrightPassThreshold.
float4 ps_after_image(FilterInput input) : COLOR {
    float4 sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += linearTexel0(input.uv.xy + gCvSampleOffsets[i].xy);
    return float4(max(sum.rgb * 0.25 - gCvBrightPassThreshold, 0.0), 1);
}

#ifdef TAPS
/// 19 (13 taps) and 21 (15 taps): the taps of gCvSampleWeights, offsets in xy and weights in w.
float4 ps_taps(FilterInput input) : COLOR {
    float4 sum = 0;
    for (int i = 0; i < TAPS; ++i)
        sum += linearTexel0(input.uv.xy + gCvSampleWeights[i].xy) * gCvSampleWeights[i].w;
    return sum;
}
#endif

/// 22: the 15-tap blur plus the stored after-image (sampler pair 1) x gCvTextureColor.rgb x its alpha.
float4 ps_bloom_after(FilterInput input) : COLOR {
    float4 sum = 0;
    for (int i = 0; i < 15; ++i)
        sum += linearTexel0(input.uv.xy + gCvSampleWeights[i].xy) * gCvSampleWeights[i].w;
    float3 after = linearTexel1(input.uv.xy).rgb * gCvTextureColor.rgb * gCvTextureColor.a;
    return float4(sum.rgb + after, 1);
}

/// 23: one streak pass, the 8 taps of gCvSampleOffsets weighted by the colours of gCvSampleWeights.
float4 ps_streak(FilterInput input) : COLOR {
    float4 sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += linearTexel0(input.uv.xy + gCvSampleOffsets[i].xy) * gCvSampleWeights[i];
    return float4(sum.rgb, 1);
}

/// 24: the blurred bright image (pair 1) scaled about the centre by gCvSampleScales[0].x, through the mask.
float4 ps_ghost_source(FilterInput input) : COLOR {
    float2 turned = 0.5 + (input.uv.xy - 0.5) * gCvSampleScales[0].x;
    return float4(linearTexel1(turned).rgb * linearTexel0(input.uv.xy).rgb, 1);
}

/// 25: eight copies of the ghost source scaled about the centre by gCvSampleScales[i].w, tinted by .rgb.
float4 ps_ghosts(FilterInput input) : COLOR {
    float3 sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += linearTexel0(0.5 + (input.uv.xy - 0.5) * gCvSampleScales[i].w).rgb * gCvSampleScales[i].rgb;
    return float4(sum, 1);
}

// Composite 26-97: the picture exposed by MODE (0 none, 1 manual, 2 automatic) and MAXLUM, with BLUE the
// dim colours shifted toward blue, plus the glare textures that BLOOM (pair 1), STAR (pair 2) and GHOST
// (pair 3) name, scaled by gCvScaleColor x, z and y.
float4 ps_composite(FilterInput input) : COLOR {
    float4 picture = pointTexel0(input.uv.xy);
    float3 c = expose(picture.rgb);
#if BLUE
    float lum = MODE == 2 ? adapted().x : 1.0 / max(gCvMiddleGray, 1e-4);
    float rod = saturate(1.0 - (lum + 1.5) / 4.1);
    c = lerp(c, luminanceOf(c) * float3(1.05, 0.97, 1.27), rod);
#endif
#if BLOOM
    c += linearTexel1(input.uv.xy).rgb * gCvScaleColor.x;
#endif
#if GHOST
    c += tex2D(LinearSampler3, input.uv.xy).rgb * gCvScaleColor.y;
#endif
#if STAR
    c += tex2D(LinearSampler2, input.uv.xy).rgb * gCvScaleColor.z;
#endif
    return float4(c, picture.a);
}

float4 mergeTap(int i, float2 uv) {
    if (i == 0)
        return linearTexel0(uv);
    if (i == 1)
        return linearTexel1(uv);
    if (i == 2)
        return tex2D(LinearSampler2, uv);
    if (i == 3)
        return tex2D(LinearSampler3, uv);
    if (i == 4)
        return tex2D(LinearSampler4, uv);
    if (i == 5)
        return tex2D(LinearSampler5, uv);
    if (i == 6)
        return tex2D(LinearSampler6, uv);
    return tex2D(LinearSampler7, uv);
}

#ifdef INPUTS
/// The merge of INPUTS textures (pairs 0 to INPUTS - 1), each weighted by gCvSampleWeights.
float4 ps_merge(FilterInput input) : COLOR {
    float4 sum = 0;
    for (int i = 0; i < INPUTS; ++i)
        sum += mergeTap(i, input.uv.xy) * gCvSampleWeights[i];
    return float4(sum.rgb, 1);
}
#endif
