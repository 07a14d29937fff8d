// What the screen filters share: their parameters in a constant buffer of their own (so that "$Globals"
// keeps its room), the sampler pairs 0 and 1 (registers t0-t3, s0-s3; each file declares its other textures
// from register 4), the screen vertex with its two coordinate pairs, the depth reconstruction and the HSV
// conversion. Every filter shader includes this one header, so the buffer has one layout; new
// parameters go at its end and nothing in it ever moves.
#ifndef FILTER_HLSLI
#define FILTER_HLSLI
#include "Common.hlsli"

cbuffer cbFilter : register(b1) {
    float4 gCvShiftHSV;  // hue in turns, saturation, value
    float4 gCvInBlack;
    float4 gCvInGamma;   // 1 / gamma
    float4 gCvInWhite;   // 1 / (white - black)
    float4 gCvOutBlack;
    float4 gCvOutWhite;  // white - black
    float4x4 gCvConversionMatrix;
    float4 gCvTextureColor;
    float4 gCvTVNoiseUVOffset;
    float4 gCvTVNoiseScanline;    // size in pixels, opacity
    float4 gCvTVNoisePower;       // luma, chroma, luma lookup scale, chroma lookup scale
    float4 gCvTVNoiseHVSync;      // horizontal and vertical shift, detail reduction
    float4 gCvTVNoiseBlankWidth;  // 1 + width of the blanking stripes
    float4 gCvTVNoiseBlankColor;
    float4x4 gCvViewI;
    float4x4 gCvProjI;
    float4x4 gCvViewProjI;
    float4 gCvDirection;
    float4 gCvPixelSizeHigh;   // the screen texture's width and height
    float4 gCvNoiseUVWOffset;  // xyz the volume lookup's offset, w its scale
    float4 gCvNoiseColor;
    float4 gCvEase;
    float4 gCvDepthHeightFactor;  // depth start, its factor, height start, its factor
    float4 gCvScreenCenter;       // texture coordinates
    float4 gCvScaleColor;
    float4 gCvPosition;
    float gCvNoiseBias;
    float gCvFocus;  // linear depth from the near (0) to the far plane (1)
    float gCvNoiseScale;
    float gCvBlurStart;
    float gCvBlurWidth;
    float gCvAlpha;
    float gCvBrightPassThreshold;
    float gCvBrightPassOffset;
    float gCvMinLuminance;
    float gCvMaxLuminance;
    float gCvElapsedTime;
    float gCvMiddleGray;
    float4 gCvSampleOffsets[16];
    float4 gCvSampleWeights[16];
    float4 gCvSampleScales[16];
    float gCvNear;  // device depths of the depth of field
    float gCvFar;
    float gCvFarBlurLimit;
    float gCvNearBlurLimit;
    float gCvCoCScale;
    float gCvCoCBias;
    float4 gCvGradateColor;
    float4 gCvPixelSizeLow;
    float4 gCvRadiusScale;
};

Texture2D PointSampler0_tex : register(t0);
SamplerState PointSampler0 : register(s0);
Texture2D LinearSampler0_tex : register(t1);
SamplerState LinearSampler0 : register(s1);
Texture2D PointSampler1_tex : register(t2);
SamplerState PointSampler1 : register(s2);
Texture2D LinearSampler1_tex : register(t3);
SamplerState LinearSampler1 : register(s3);

// The 32-byte screen vertex (declaration 4): the source coordinates and a second pair.
struct FilterVertex {
    float3 position : POSITION;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
    float2 st : TEXCOORD1;
};

struct FilterOutput {
    float4 position : SV_Position;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
    float2 st : TEXCOORD1;
    float2 clip : TEXCOORD2;  // the corner's clip position: the pixel's place in the viewport
};

FilterOutput filterVertex(FilterVertex input) {
    FilterOutput output;
    output.position = float4(input.position, 1.0);
    output.colour = input.colour;
    output.uv = input.uv;
    output.st = input.st;
    output.clip = input.position.xy;
    return output;
}

float4 pointTexel0(float2 uv) { return PointSampler0_tex.SampleLevel(PointSampler0, uv, 0); }
float4 linearTexel0(float2 uv) { return LinearSampler0_tex.SampleLevel(LinearSampler0, uv, 0); }
float4 pointTexel1(float2 uv) { return PointSampler1_tex.SampleLevel(PointSampler1, uv, 0); }
float4 linearTexel1(float2 uv) { return LinearSampler1_tex.SampleLevel(LinearSampler1, uv, 0); }

/// The view-space position of the pixel at `clip` whose stored depth is the screen depth texture's.
float3 viewPosition(float2 uv, float2 clip) {
    float depth = PointSampler1_tex.SampleLevel(PointSampler1, uv, 0).r;
    float4 view = mul(float4(clip, depth, 1.0), gCvProjI);
    return view.xyz / view.w;
}

/// The distance in front of the camera of a view-space position (the view looks down -z).
float viewDepth(float3 view) { return -view.z; }

/// The world-space position of a view-space one.
float3 worldPosition(float3 view) { return mul(float4(view, 1.0), gCvViewI).xyz; }

/// The view depth's place between the near (0) and the far plane (1) at `clip`.
float linearDepth(float3 view, float2 clip) {
    float4 nearPlane = mul(float4(clip, 0.0, 1.0), gCvProjI);
    float4 farPlane = mul(float4(clip, 1.0, 1.0), gCvProjI);
    float zn = -nearPlane.z / nearPlane.w, zf = -farPlane.z / farPlane.w;
    return saturate((viewDepth(view) - zn) / max(zf - zn, 1e-6));
}

/// (x - start) x factor, clamped to 0..1; a factor of 0 gives 0.
float rangeFactor(float x, float start, float factor) { return saturate((x - start) * factor); }

float luma(float3 c) { return dot(c, float3(0.299, 0.587, 0.114)); }

float3 rgbToHsv(float3 c) {
    float top = max(c.r, max(c.g, c.b));
    float bottom = min(c.r, min(c.g, c.b));
    float range = top - bottom;
    float hue = 0.0;
    if (range > 0.0) {
        if (top == c.r)
            hue = (c.g - c.b) / range;
        else if (top == c.g)
            hue = 2.0 + (c.b - c.r) / range;
        else
            hue = 4.0 + (c.r - c.g) / range;
    }
    return float3(frac(hue / 6.0), top > 0.0 ? range / top : 0.0, top);
}

float3 hsvToRgb(float3 hsv) {
    float3 k = abs(frac(hsv.x + float3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0;
    return hsv.z * lerp(float3(1.0, 1.0, 1.0), saturate(k), hsv.y);
}

/// Hue turned by `shift`.x turns, saturation and value moved by .y and .z and kept within 0..1.
float3 shiftHsv(float3 c, float3 shift) {
    float3 hsv = rgbToHsv(c);
    hsv.x = frac(hsv.x + shift.x);
    hsv.yz = saturate(hsv.yz + shift.yz);
    return hsvToRgb(hsv);
}

#endif
