// The screen filters that read noise or depth: the television look, the volume noise and its haze and
// fog, the fish-eye and the colour fog.
#include "Filter.hlsli"

Texture2D TVNoiseSampler_tex : register(t4);
SamplerState TVNoiseSampler : register(s4);
Texture2D TVMaskSampler_tex : register(t5);
SamplerState TVMaskSampler : register(s5);
Texture3D VolumeSampler_tex : register(t6);
SamplerState VolumeSampler : register(s6);

FilterOutput vs_filter(FilterVertex input) { return filterVertex(input); }

float2 chroma(float3 c) { return float2(dot(c, float3(-0.168736, -0.331264, 0.5)), dot(c, float3(0.5, -0.418688, -0.081312))); }

float3 fromYCbCr(float y, float2 cbcr) {
    return float3(y + 1.402 * cbcr.y, y - 0.344136 * cbcr.x - 0.714136 * cbcr.y, y + 1.772 * cbcr.x);
}

/// TV noise: the picture shifted by the sync burst (with blanking stripes where it wrapped), softened by
/// the burst's detail reduction, noise added to luma and chroma (the lookups one noise texel per pixel
/// times their scales), and the scanline mask laid over by its alpha.
float4 ps_tv(FilterOutput input) : SV_Target {
    float2 pixels = gCvViewportSizeInv.zw;
    float jitter = TVNoiseSampler_tex.SampleLevel(TVNoiseSampler, float2(gCvTVNoiseUVOffset.x, input.uv.y), 0).r;
    float2 shifted = input.uv + float2(gCvTVNoiseHVSync.x * (0.5 + jitter), gCvTVNoiseHVSync.y);
    float2 over = max(shifted - 1.0, -shifted);
    bool blank = any(over > 0.0 && over < gCvTVNoiseBlankWidth.xy - 1.0);
    float2 source = frac(shifted);
    float2 soften = float2(gCvTVNoiseHVSync.z * gCvViewportSizeInv.x, 0.0);
    float4 c = (linearTexel0(source - soften) + linearTexel0(source) + linearTexel0(source + soften)) / 3.0;
    float2 noiseAt = input.uv * pixels / 256.0;
    float noiseY = TVNoiseSampler_tex.SampleLevel(TVNoiseSampler, noiseAt * gCvTVNoisePower.z + gCvTVNoiseUVOffset.xy, 0).r - 0.5;
    float2 noiseC = TVNoiseSampler_tex.SampleLevel(TVNoiseSampler, noiseAt * gCvTVNoisePower.w + gCvTVNoiseUVOffset.yx, 0).gb - 0.5;
    float y = luma(c.rgb) + noiseY * gCvTVNoisePower.x;
    float3 rgb = fromYCbCr(y, chroma(c.rgb) + noiseC * gCvTVNoisePower.y);
    float4 mask = TVMaskSampler_tex.SampleLevel(TVMaskSampler, float2(input.st.x, input.st.y / max(gCvTVNoiseScanline.x, 1.0)), 0);
    rgb *= lerp(1.0, mask.r, gCvTVNoiseScanline.y * mask.a);
    return blank ? gCvTVNoiseBlankColor : float4(saturate(rgb), c.a);
}

float4 ps_vertex_colour(FilterOutput input) : SV_Target { return input.colour; }

/// The volume noise at the pixel: the view's box of noise (x across the screen at its aspect, y down it,
/// z the view depth over 1280 units), scaled and scrolled.
float4 volumeNoise(FilterOutput input, float depth) {
    float aspect = gCvPixelSizeHigh.x / max(gCvPixelSizeHigh.y, 1.0);
    float3 place = float3(input.uv.x * aspect, input.uv.y, depth / 1280.0);
    return VolumeSampler_tex.SampleLevel(VolumeSampler, place * gCvNoiseUVWOffset.w + gCvNoiseUVWOffset.xyz, 0);
}

/// Depth (view distance) and height (world y) factors of the pixel.
float depthHeight(float3 view) {
    float depth = rangeFactor(viewDepth(view), gCvDepthHeightFactor.x, gCvDepthHeightFactor.y);
    float height = rangeFactor(worldPosition(view).y, gCvDepthHeightFactor.z, gCvDepthHeightFactor.w);
    return depth * height;
}

// NOISE 0: the noise's colour mixed into the picture by its strength; 1: the colour with its strength in
// alpha, for the blend. The strength is the biased noise eased by the closeness of the pixel's linear depth
// to gCvFocus.
float4 ps_noise(FilterOutput input) : SV_Target {
    float3 view = viewPosition(input.uv, input.clip);
    float closeness = saturate(1.0 - abs(linearDepth(view, input.clip) - gCvFocus) * 2.0);
    float noise = saturate(volumeNoise(input, viewDepth(view)).r + gCvNoiseBias);
    float strength = noise * easeCurve(closeness, gCvEase.xy) * gCvNoiseColor.a;
#if NOISE == 0
    float4 scene = pointTexel0(input.uv);
    return float4(lerp(scene.rgb, gCvNoiseColor.rgb, strength), scene.a);
#else
    return float4(gCvNoiseColor.rgb, strength);
#endif
}

// HAZE 0: limited by the mask on sampler pair 1; 1: by its inverse; 2: by depth and height. The copy of
// the picture is read displaced by the noise's red and green about 0.5, times gCvNoiseScale.
float4 ps_haze(FilterOutput input) : SV_Target {
#if HAZE == 2
    float3 view = viewPosition(input.uv, input.clip);
    float limit = depthHeight(view);
    float depth = viewDepth(view);
#else
    float limit = LinearSampler1_tex.SampleLevel(LinearSampler1, input.uv, 0).r;
#if HAZE == 1
    limit = 1.0 - limit;
#endif
    float depth = 0.0;
#endif
    float2 offset = (volumeNoise(input, depth).rg - 0.5) * 2.0 * gCvNoiseScale;
    return linearTexel0(input.uv + offset * limit);
}

/// The noise fog: its colour with the biased noise times the depth and height factors in alpha.
float4 ps_noise_fog(FilterOutput input) : SV_Target {
    float3 view = viewPosition(input.uv, input.clip);
    float noise = saturate(volumeNoise(input, viewDepth(view)).r + gCvNoiseBias);
    return float4(gCvNoiseColor.rgb, noise * depthHeight(view) * gCvNoiseColor.a);
}

/// The fish-eye: the viewport's point at radius r' (in viewport heights from its centre) shows the picture
/// at the radius r where r' = r (1 + k r^2), k = gCvNoiseScale, so the picture bulges outward.
float4 ps_fish_eye(FilterOutput input) : SV_Target {
    float2 aspect = float2(gCvViewportSizeInv.z * gCvViewportSizeInv.y, 1.0);
    float2 q = (input.st - 0.5) * aspect;
    float shown = length(q);
    float r = shown;
    for (int i = 0; i < 8; ++i)
        r = shown / (1.0 + gCvNoiseScale * r * r);
    float2 st = shown > 0.0 ? 0.5 + q * (r / shown) / aspect : input.st;
    float2 uvPerSt = gCvViewportSizeInv.zw * gCvScreen.zw;
    return linearTexel0(input.uv + (st - input.st) * uvPerSt);
}

// FOG 0: linear by view depth; 1: the linear factor eased; 2: exponential; 3: squared exponential by the
// density in gCvDepthHeightFactor.y. HEIGHT: times the height factor. The fog's colour with the factor in
// alpha, for the blend.
float4 ps_fog(FilterOutput input) : SV_Target {
    float3 view = viewPosition(input.uv, input.clip);
    float depth = viewDepth(view);
#if FOG == 0
    float fog = rangeFactor(depth, gCvDepthHeightFactor.x, gCvDepthHeightFactor.y);
#elif FOG == 1
    float fog = easeCurve(rangeFactor(depth, gCvDepthHeightFactor.x, gCvDepthHeightFactor.y), gCvEase.xy);
#elif FOG == 2
    float fog = 1.0 - exp(-gCvDepthHeightFactor.y * depth);
#else
    float density = gCvDepthHeightFactor.y * depth;
    float fog = 1.0 - exp(-density * density);
#endif
#if HEIGHT
    fog *= rangeFactor(worldPosition(view).y, gCvDepthHeightFactor.z, gCvDepthHeightFactor.w);
#endif
    return float4(gCvNoiseColor.rgb, gCvNoiseColor.a * saturate(fog));
}
