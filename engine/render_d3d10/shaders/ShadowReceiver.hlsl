// "tCvMaterialShadowReceiver": the shadow a shadow unit's maps cast on a receiving model, blended over the
// scene (source alpha over the scene's colour). Passes are the map-building methods:
//   METHOD 0  three cascades, picked by view distance against CvShadowMapRange (near, middle, far), faded
//             out between 0.8 x and 1 x the last range by CvShadowMapRangeGrad (5 / far, -4)
//   METHOD 1  one map, the same distance fade
//   METHOD 2  one orthographic map, no distance fade
//   METHOD 3  one spot map: faded between the cosines CvShadowSpotLightParam.x (inner) and .y (outer) of the
//             angle to CvShadowLightDir seen from CvShadowLightPos, and between .z and .w of the distance
// A map texel holds the caster's device depth plus its bias (1 where nothing was cast); a point is in
// shadow where its own depth less CvShadowDepthBias lies beyond it. The comparisons are made here on point
// reads (CvSamplerPointShadow...), the same on every device:
//   PCF 0  one read
//   PCF 1  the four texels around the point weighted bilinearly
//   PCF 2  a 3 x 3 grid of reads one texel apart
//   PCF 3  the 32 points of CvShadowRandomTable's 16 entries, scaled along the light by
//          CvShadowRandomFactor.xy, turned by the noise texture (CvSamplerShadowRandom at the pixel x
//          CvShadowPCFRadius.w) and spread over CvShadowPCFRadius.z texels (METHOD 3: .z map units)
// BLOCKER: a blocker-map texel nearer the light than the point shadows it as well.
// The shadow fades to nothing over the outer CvShadowBorderGradation-th of the map's half width. With
// CvShadowMask the amount is raised to CvShadowMaskPow. ALPHA_TEST: base-map alpha below 0.5 receives none.
// Output: CvShadowColor at half scale (the scene surface's), alpha = amount x CvShadowColor.w.
#define PASS_INPUT 1
#include "Model.hlsli"

#ifndef METHOD
#define METHOD 0
#endif
#ifndef PCF
#define PCF 1
#endif
#ifndef BLOCKER
#define BLOCKER 0
#endif
#ifndef ALPHA_TEST
#define ALPHA_TEST 0
#endif

Texture2D CvSamplerAlbedoMap_tex : register(t0);
SamplerState CvSamplerAlbedoMap : register(s0);
Texture2D CvSamplerPointShadowNear_tex : register(t1);
SamplerState CvSamplerPointShadowNear : register(s1);
Texture2D CvSamplerPointShadowMiddle_tex : register(t2);
SamplerState CvSamplerPointShadowMiddle : register(s2);
Texture2D CvSamplerPointShadowFar_tex : register(t3);
SamplerState CvSamplerPointShadowFar : register(s3);
Texture2D CvSamplerShadowBlockerNear_tex : register(t4);
SamplerState CvSamplerShadowBlockerNear : register(s4);
Texture2D CvSamplerShadowBlockerMiddle_tex : register(t5);
SamplerState CvSamplerShadowBlockerMiddle : register(s5);
Texture2D CvSamplerShadowBlockerFar_tex : register(t6);
SamplerState CvSamplerShadowBlockerFar : register(s6);
Texture2D CvSamplerShadowRandom_tex : register(t7);
SamplerState CvSamplerShadowRandom : register(s7);

struct ReceiverOutput {
    float4 position : SV_Position;
    float3 world : TEXCOORD0;
    float2 uv : TEXCOORD1;
    float depth : TEXCOORD2;  // view distance
};

ReceiverOutput vs_receiver(ModelVertex input) {
    WorldVertex v = worldVertex(input);
    ReceiverOutput output;
    output.position = mul(float4(v.position, 1.0), gCvViewProj);
    output.world = v.position;
    output.uv = v.uv0 + gCvUVScroll.xy;
    output.depth = viewDepth(output.position);
    return output;
}

/// 1 where the texel at `uv` lies nearer the light than `depth`.
float shadowTap(Texture2D map, SamplerState state, float2 uv, float depth) {
    float stored = map.SampleLevel(state, uv, 0).r;
    return depth - CvShadowDepthBias > stored ? 1.0 : 0.0;
}

/// The filtered shadow amount of one map at map coordinates `uv`.
float filtered(Texture2D map, SamplerState state, float2 uv, float depth, float2 screen) {
    float texel = CvShadowPCFRadius.x;
#if PCF == 0
    return shadowTap(map, state, uv, depth);
#elif PCF == 1
    float2 corner = uv * CvShadowPCFRadius.y - 0.5;
    float2 base = floor(corner);
    float2 share = corner - base;
    float2 at = (base + 0.5) * texel;
    float a = shadowTap(map, state, at, depth), b = shadowTap(map, state, at + float2(texel, 0.0), depth);
    float c = shadowTap(map, state, at + float2(0.0, texel), depth);
    float d = shadowTap(map, state, at + float2(texel, texel), depth);
    return lerp(lerp(a, b, share.x), lerp(c, d, share.x), share.y);
#elif PCF == 2
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x)
            sum += shadowTap(map, state, uv + float2(x, y) * texel, depth);
    }
    return sum / 9.0;
#else
    float2 turn = CvSamplerShadowRandom_tex.SampleLevel(CvSamplerShadowRandom, screen * CvShadowPCFRadius.w, 0).rg *
                      2.0 -
                  1.0;
    turn /= max(length(turn), 1e-4);
#if METHOD == 3
    float radius = CvShadowPCFRadius.z;
#else
    float radius = CvShadowPCFRadius.z * texel;
#endif
    float sum = 0.0;
    for (int i = 0; i < 16; ++i) {
        float4 pair = CvShadowRandomTable[i];
        float2 p = pair.xy * CvShadowRandomFactor.xy, q = pair.zw * CvShadowRandomFactor.xy;
        sum += shadowTap(map, state, uv + float2(p.x * turn.x - p.y * turn.y, p.x * turn.y + p.y * turn.x) * radius,
                         depth);
        sum += shadowTap(map, state, uv + float2(q.x * turn.x - q.y * turn.y, q.x * turn.y + q.y * turn.x) * radius,
                         depth);
    }
    return sum / 32.0;
#endif
}

/// The shadow amount of one map through its texture matrix, faded at the map's border.
float mapShadow(float3 world, float4x4 toMap, Texture2D map, SamplerState state, Texture2D blocker,
                SamplerState blockerState, float2 screen) {
    float4 projected = mul(float4(world, 1.0), toMap);
    float3 p = projected.xyz / projected.w;
    if (projected.w <= 0.0 || any(p.xy < 0.0) || any(p.xy > 1.0))
        return 0.0;
    float amount = filtered(map, state, p.xy, p.z, screen);
#if BLOCKER
    float blocked = blocker.SampleLevel(blockerState, p.xy, 0).r;
    amount = max(amount, p.z - CvShadowDepthBias > blocked ? 1.0 : 0.0);
#endif
    float edge = 2.0 * min(min(p.x, 1.0 - p.x), min(p.y, 1.0 - p.y));
    return amount * saturate(edge * CvShadowBorderGradation);
}

float4 ps_receiver(ReceiverOutput input) : SV_Target {
    clip(clipPlaneDistance(input.world));
#if ALPHA_TEST
    clip(CvSamplerAlbedoMap_tex.Sample(CvSamplerAlbedoMap, input.uv).a - 0.5);
#endif
    float2 screen = input.position.xy;
    float amount;
#if METHOD == 0
    if (input.depth < CvShadowMapRange.x)
        amount = mapShadow(input.world, CvShadowProjectionMatrixNear, CvSamplerPointShadowNear_tex,
                           CvSamplerPointShadowNear, CvSamplerShadowBlockerNear_tex, CvSamplerShadowBlockerNear,
                           screen);
    else if (input.depth < CvShadowMapRange.y)
        amount = mapShadow(input.world, CvShadowProjectionMatrixMiddle, CvSamplerPointShadowMiddle_tex,
                           CvSamplerPointShadowMiddle, CvSamplerShadowBlockerMiddle_tex,
                           CvSamplerShadowBlockerMiddle, screen);
    else
        amount = mapShadow(input.world, CvShadowProjectionMatrixFar, CvSamplerPointShadowFar_tex,
                           CvSamplerPointShadowFar, CvSamplerShadowBlockerFar_tex, CvSamplerShadowBlockerFar,
                           screen);
#else
    amount = mapShadow(input.world, CvShadowProjectionMatrixNear, CvSamplerPointShadowNear_tex,
                       CvSamplerPointShadowNear, CvSamplerShadowBlockerNear_tex, CvSamplerShadowBlockerNear,
                       screen);
#endif
#if METHOD <= 1
    amount *= 1.0 - saturate(input.depth * CvShadowMapRangeGrad.x + CvShadowMapRangeGrad.y);
#elif METHOD == 3
    float3 toPoint = input.world - CvShadowLightPos.xyz;
    float range = length(toPoint);
    float cosine = dot(toPoint / max(range, 1e-6), CvShadowLightDir.xyz);
    amount *= saturate((cosine - CvShadowSpotLightParam.y) /
                       max(CvShadowSpotLightParam.x - CvShadowSpotLightParam.y, 1e-6));
    amount *= 1.0 - saturate((range - CvShadowSpotLightParam.z) /
                             max(CvShadowSpotLightParam.w - CvShadowSpotLightParam.z, 1e-6));
#endif
    if (CvShadowMask)
        amount = pow(amount, CvShadowMaskPow);
    return float4(CvShadowColor.rgb * 0.5, amount * CvShadowColor.w);
}
