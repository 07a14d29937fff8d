// What the screen filters share: their parameters at fixed registers from c64 to c170, the sampler pairs 0
// and 1, the screen vertex with its two coordinate pairs, the depth reconstruction and the HSV conversion.
// Only the filters' pixel shaders read c64 onwards here, and they read none of the models' globals that lie
// there, so the two sets share the registers (the renderer forgets a register's value when the shader that
// read it changes). Every filter shader includes this one header; new parameters take c171 onwards.
#ifndef FILTER_HLSLI
#define FILTER_HLSLI
#include "Common.hlsli"

float4 gCvShiftHSV : register(c64);  // hue in turns, saturation, value
float4 gCvInBlack : register(c65);
float4 gCvInGamma : register(c66);  // 1 / gamma
float4 gCvInWhite : register(c67);  // 1 / (white - black)
float4 gCvOutBlack : register(c68);
float4 gCvOutWhite : register(c69);  // white - black
float4x4 gCvConversionMatrix : register(c70);  // c70-c73
float4 gCvTextureColor : register(c74);
float4 gCvTVNoiseUVOffset : register(c75);
float4 gCvTVNoiseScanline : register(c76);    // size in pixels, opacity
float4 gCvTVNoisePower : register(c77);       // luma, chroma, luma lookup scale, chroma lookup scale
float4 gCvTVNoiseHVSync : register(c78);      // horizontal and vertical shift, detail reduction
float4 gCvTVNoiseBlankWidth : register(c79);  // 1 + width of the blanking stripes
float4 gCvTVNoiseBlankColor : register(c80);
float4x4 gCvViewI : register(c81);      // c81-c84
float4x4 gCvProjI : register(c85);      // c85-c88
float4x4 gCvViewProjI : register(c89);  // c89-c92
float4 gCvDirection : register(c93);
float4 gCvPixelSizeHigh : register(c94);   // the screen texture's width and height
float4 gCvNoiseUVWOffset : register(c95);  // xyz the volume lookup's offset, w its scale
float4 gCvNoiseColor : register(c96);
float4 gCvEase : register(c97);
float4 gCvDepthHeightFactor : register(c98);  // depth start, its factor, height start, its factor
float4 gCvScreenCenter : register(c99);       // texture coordinates
float4 gCvScaleColor : register(c100);
float4 gCvPosition : register(c101);
float gCvNoiseBias : register(c102);
float gCvFocus : register(c103);  // linear depth from the near (0) to the far plane (1)
float gCvNoiseScale : register(c104);
float gCvBlurStart : register(c105);
float gCvBlurWidth : register(c106);
float gCvAlpha : register(c107);
float gCvBrightPassThreshold : register(c108);
float gCvBrightPassOffset : register(c109);
float gCvMinLuminance : register(c110);
float gCvMaxLuminance : register(c111);
float gCvElapsedTime : register(c112);
float gCvMiddleGray : register(c113);
float4 gCvSampleOffsets[16] : register(c114);  // c114-c129
float4 gCvSampleWeights[16] : register(c130);  // c130-c145
float4 gCvSampleScales[16] : register(c146);   // c146-c161
float gCvNear : register(c162);  // device depths of the depth of field
float gCvFar : register(c163);
float gCvFarBlurLimit : register(c164);
float gCvNearBlurLimit : register(c165);
float gCvCoCScale : register(c166);
float gCvCoCBias : register(c167);
float4 gCvGradateColor : register(c168);
float4 gCvPixelSizeLow : register(c169);
float4 gCvRadiusScale : register(c170);

sampler2D PointSampler0;
sampler2D LinearSampler0;
sampler2D PointSampler1;
sampler2D LinearSampler1;

// The 32-byte screen vertex (declaration 4): the source coordinates and a second pair.
struct FilterVertex {
    float3 position : POSITION;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
    float2 st : TEXCOORD1;
};

// Between the stages every value is a float4: uv.xy the source coordinates, uv.zw the second pair, clip.xy
// the corner's clip position (the pixel's place in the viewport).
struct FilterOutput {
    float4 position : POSITION;
    float4 colour : COLOR0;
    float4 uv : TEXCOORD0;
    float4 clip : TEXCOORD1;
};

struct FilterInput {
    float4 colour : COLOR0;
    float4 uv : TEXCOORD0;
    float4 clip : TEXCOORD1;
};

FilterOutput filterVertex(FilterVertex input) {
    FilterOutput output;
    output.position = float4(input.position, 1.0);
    output.colour = input.colour;
    output.uv = float4(input.uv, input.st);
    output.clip = float4(input.position.xy, 0.0, 1.0);
    return output;
}

float4 pointTexel0(float2 uv) { return tex2D(PointSampler0, uv); }
float4 linearTexel0(float2 uv) { return tex2D(LinearSampler0, uv); }
float4 pointTexel1(float2 uv) { return tex2D(PointSampler1, uv); }
float4 linearTexel1(float2 uv) { return tex2D(LinearSampler1, uv); }

/// The view-space position of the pixel at `clip` whose stored depth is the screen depth texture's.
float3 viewPosition(float2 uv, float2 clip) {
    float depth = decodeDepth(tex2D(PointSampler1, uv));
    float4 view = mul(float4(clip, depth, 1.0), gCvProjI);
    return view.xyz / view.w;
}

/// The distance in front of the camera of a view-space position (the view looks down -z).
float viewDistance(float3 view) { return -view.z; }

/// The world-space position of a view-space one.
float3 worldPosition(float3 view) { return mul(float4(view, 1.0), gCvViewI).xyz; }

/// The view depth's place between the near (0) and the far plane (1) at `clip`.
float linearDepth(float3 view, float2 clip) {
    float4 nearPlane = mul(float4(clip, 0.0, 1.0), gCvProjI);
    float4 farPlane = mul(float4(clip, 1.0, 1.0), gCvProjI);
    float zn = -nearPlane.z / nearPlane.w, zf = -farPlane.z / farPlane.w;
    return saturate((viewDistance(view) - zn) / max(zf - zn, 1e-6));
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
