// "tCvMaterialShadowReceiver": the shadow a shadow unit's maps cast on a receiving model, blended over the
// scene (source alpha over the scene's colour); the rigid kinds' vertex program here, the skinned ones in
// ModelReceiver.asm. Passes are the map layouts:
//   METHOD 0  three cascades, picked by view distance against CvShadowMapRange (near, middle, far), faded
//             out between 0.8 x and 1 x the last range by CvShadowMapRangeGrad (5 / far, -4)
//   METHOD 1  one map, the same distance fade
//   METHOD 2  one orthographic map, no distance fade
//   METHOD 3  one spot map: faded between the cosines CvShadowSpotLightParam.x (inner) and .y (outer) of the
//             angle to CvShadowLightDir seen from CvShadowLightPos, and between .z and .w of the distance
// A map texel holds the caster's device depth plus its bias (1 where nothing was cast); a point is in
// shadow where its own depth less CvShadowDepthBias lies beyond it. The maps (one level each) are read
// point-filtered and the comparisons made here:
//   PCF 0  one read
//   PCF 1  the four texels around the point weighted bilinearly
//   PCF 2  a 3 x 3 grid of reads one texel apart (also the level 3 pipelines, which no quality level of this
//          program selects)
// BLOCKER: a blocker-map texel nearer the light than the point shadows it as well.
// MODE 1, 2: a rigid model's baked shadow map (CvSamplerShadowMap, second coordinates) scales the shadow,
// so what it already darkens is not darkened twice.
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
#ifndef MODE
#define MODE 0
#endif
#ifndef ALPHA_TEST
#define ALPHA_TEST 0
#endif

sampler2D CvSamplerAlbedoMap;
sampler2D CvSamplerShadowNear;
sampler2D CvSamplerShadowMiddle;
sampler2D CvSamplerShadowFar;
sampler2D CvSamplerShadowBlockerNear;
sampler2D CvSamplerShadowBlockerMiddle;
sampler2D CvSamplerShadowBlockerFar;
sampler2D CvSamplerShadowMap;

struct ReceiverOutput {
    float4 position : POSITION;
    float4 world : TEXCOORD0;  // world position, view depth
    float4 uv : TEXCOORD1;     // base coordinates, second coordinates
};

ReceiverOutput vs_receiver(ModelVertex input) {
    WorldVertex v = worldVertex(input);
    ReceiverOutput output;
    output.position = mul(float4(v.position, 1.0), gCvViewProj);
    output.world = float4(v.position, output.position.w);
    output.uv = v.uv + gCvUVScroll.xyxy;
    return output;
}

/// 1 where the texel at `uv` lies nearer the light than `depth`.
float shadowTap(sampler2D map, float2 uv, float depth) {
    float stored = tex2D(map, uv).r;
    return depth - CvShadowDepthBias > stored ? 1.0 : 0.0;
}

/// The filtered shadow amount of one map at map coordinates `uv`.
float filtered(sampler2D map, float2 uv, float depth) {
    float texel = CvShadowPCFRadius.x;
#if PCF == 0
    return shadowTap(map, uv, depth);
#elif PCF == 1
    float2 corner = uv * CvShadowPCFRadius.y - 0.5;
    float2 base = floor(corner);
    float2 share = corner - base;
    float2 at = (base + 0.5) * texel;
    float a = shadowTap(map, at, depth), b = shadowTap(map, at + float2(texel, 0.0), depth);
    float c = shadowTap(map, at + float2(0.0, texel), depth);
    float d = shadowTap(map, at + float2(texel, texel), depth);
    return lerp(lerp(a, b, share.x), lerp(c, d, share.x), share.y);
#else
    // PCF 2, and the random disc's level 3, which this program never selects (no quality level gives it):
    // the nine reads compared four at a time, since the compiler gives every comparison constants of its own
    // and the cascades' three copies would otherwise run out of constant registers.
    float x0 = uv.x - texel, x2 = uv.x + texel, y0 = uv.y - texel, y2 = uv.y + texel;
    float4 first = float4(tex2D(map, float2(x0, y0)).r, tex2D(map, float2(uv.x, y0)).r,
                          tex2D(map, float2(x2, y0)).r, tex2D(map, float2(x0, uv.y)).r);
    float4 second = float4(tex2D(map, uv).r, tex2D(map, float2(x2, uv.y)).r, tex2D(map, float2(x0, y2)).r,
                           tex2D(map, float2(uv.x, y2)).r);
    float last = tex2D(map, float2(x2, y2)).r;
    float reach = depth - CvShadowDepthBias;
    float4 shadowed = (reach > first ? 1.0 : 0.0) + (reach > second ? 1.0 : 0.0);
    return (dot(shadowed, 1.0) + (reach > last ? 1.0 : 0.0)) / 9.0;
#endif
}

/// The map coordinates of `world` through `transform` (x and y from 0 to 1 across the map, z the depth);
/// false outside the map.
bool toMap(float3 world, float4x4 transform, out float3 p) {
    float4 projected = mul(float4(world, 1.0), transform);
    p = projected.xyz / projected.w;
    return projected.w > 0.0 && all(p.xy >= 0.0) && all(p.xy <= 1.0);
}

/// The shadow amount of one map and its blocker map at map coordinates `p`.
float mapShadow(sampler2D map, sampler2D blocker, float3 p) {
    float amount = filtered(map, p.xy, p.z);
#if BLOCKER
    float blocked = tex2D(blocker, p.xy).r;
    amount = max(amount, p.z - CvShadowDepthBias > blocked ? 1.0 : 0.0);
#endif
    return amount;
}

float4 ps_receiver(ReceiverOutput input) : COLOR {
#if ALPHA_TEST
    clip(tex2D(CvSamplerAlbedoMap, input.uv.xy).a - 0.5);
#endif
    float3 world = input.world.xyz;
    float depth = input.world.w;
    // The cascade's matrix is picked first, so that the reads of all three maps (which the compiler makes
    // whatever the branch) share one projection, border test and fade.
    float4x4 transform = CvShadowProjectionMatrixNear;
#if METHOD == 0
    if (depth >= CvShadowMapRange.x)
        transform = depth < CvShadowMapRange.y ? CvShadowProjectionMatrixMiddle : CvShadowProjectionMatrixFar;
#endif
    float3 p;
    float amount = 0.0;
    if (toMap(world, transform, p)) {
#if METHOD == 0
        if (depth < CvShadowMapRange.x)
            amount = mapShadow(CvSamplerShadowNear, CvSamplerShadowBlockerNear, p);
        else if (depth < CvShadowMapRange.y)
            amount = mapShadow(CvSamplerShadowMiddle, CvSamplerShadowBlockerMiddle, p);
        else
            amount = mapShadow(CvSamplerShadowFar, CvSamplerShadowBlockerFar, p);
#else
        amount = mapShadow(CvSamplerShadowNear, CvSamplerShadowBlockerNear, p);
#endif
        float edge = 2.0 * min(min(p.x, 1.0 - p.x), min(p.y, 1.0 - p.y));
        amount *= saturate(edge * CvShadowBorderGradation);
    }
#if METHOD <= 1
    amount *= 1.0 - saturate(depth * CvShadowMapRangeGrad.x + CvShadowMapRangeGrad.y);
#elif METHOD == 3
    float3 toPoint = world - CvShadowLightPos.xyz;
    float range = length(toPoint);
    float cosine = dot(toPoint / max(range, 1e-6), CvShadowLightDir.xyz);
    amount *= saturate((cosine - CvShadowSpotLightParam.y) /
                       max(CvShadowSpotLightParam.x - CvShadowSpotLightParam.y, 1e-6));
    amount *= 1.0 - saturate((range - CvShadowSpotLightParam.z) /
                             max(CvShadowSpotLightParam.w - CvShadowSpotLightParam.z, 1e-6));
#endif
#if MODE
    amount *= tex2D(CvSamplerShadowMap, input.uv.zw).r;
#endif
    if (CvShadowMask > 0.5)
        amount = pow(amount, CvShadowMaskPow);
    return float4(CvShadowColor.rgb * 0.5, amount * CvShadowColor.w);
}
