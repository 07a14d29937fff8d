// The screen filters that read noise or depth: the television look, the volume noise and its haze and
// fog, the fish-eye and the colour fog.
#include "Filter.hlsli"

sampler2D TVNoiseSampler;
sampler2D TVMaskSampler;
sampler3D VolumeSampler;

FilterOutput vs_filter(FilterVertex input) { return filterVertex(input); }

float2 chroma(float3 c) { return float2(dot(c, float3(-0.168736, -0.331264, 0.5)), dot(c, float3(0.5, -0.418688, -0.081312))); }

float3 fromYCbCr(float y, float2 cbcr) {
    return float3(y + 1.402 * cbcr.y, y - 0.344136 * cbcr.x - 0.714136 * cbcr.y, y + 1.772 * cbcr.x);
}

/// TV noise: the picture shifted by the sync burst (with blanking stripes where it wrapped), softened by
/// the burst's detail reduction, noise added to luma and chroma (the lookups one noise texel per pixel
/// times their scales), and the scanline mask laid over by its alpha.
float4 ps_tv(FilterInput input) : COLOR {
    float2 pixels = gCvViewportSizeInv.zw;
    float jitter = tex2D(TVNoiseSampler, float2(gCvTVNoiseUVOffset.x, input.uv.y)).r;
    float2 shifted = input.uv.xy + float2(gCvTVNoiseHVSync.x * (0.5 + jitter), gCvTVNoiseHVSync.y);
    float2 over = max(shifted - 1.0, -shifted);
    bool blank = any(over > 0.0 && over < gCvTVNoiseBlankWidth.xy - 1.0);
    float2 source = frac(shifted);
    float2 soften = float2(gCvTVNoiseHVSync.z * gCvViewportSizeInv.x, 0.0);
    float4 c = (linearTexel0(source - soften) + linearTexel0(source) + linearTexel0(source + soften)) / 3.0;
    float2 noiseAt = input.uv.xy * pixels / 256.0;
    float noiseY = tex2D(TVNoiseSampler, noiseAt * gCvTVNoisePower.z + gCvTVNoiseUVOffset.xy).r - 0.5;
    float2 noiseC = tex2D(TVNoiseSampler, noiseAt * gCvTVNoisePower.w + gCvTVNoiseUVOffset.yx).gb - 0.5;
    float y = luma(c.rgb) + noiseY * gCvTVNoisePower.x;
    float3 rgb = fromYCbCr(y, chroma(c.rgb) + noiseC * gCvTVNoisePower.y);
    float4 mask = tex2D(TVMaskSampler, float2(input.uv.z, input.uv.w / max(gCvTVNoiseScanline.x, 1.0)));
    rgb *= lerp(1.0, mask.r, gCvTVNoiseScanline.y * mask.a);
    return blank ? gCvTVNoiseBlankColor : float4(saturate(rgb), c.a);
}

float4 ps_vertex_colour(FilterInput input) : COLOR { return input.colour; }

/// The volume noise at the pixel: the view's box of noise (x across the screen at its aspect, y down it,
/// z the view depth over 1280 units), scaled and scrolled.
float4 volumeNoise(FilterInput input, float depth) {
    float aspect = gCvPixelSizeHigh.x / max(gCvPixelSizeHigh.y, 1.0);
    float3 place = float3(input.uv.xy.x * aspect, input.uv.y, depth / 1280.0);
    return tex3D(VolumeSampler, place * gCvNoiseUVWOffset.w + gCvNoiseUVWOffset.xyz);
}

/// Depth (view distance) and height (world y) factors of the pixel.
float depthHeight(float3 view) {
    float depth = rangeFactor(viewDistance(view), gCvDepthHeightFactor.x, gCvDepthHeightFactor.y);
    float height = rangeFactor(worldPosition(view).y, gCvDepthHeightFactor.z, gCvDepthHeightFactor.w);
    return depth * height;
}

// NOISE 0: the noise's colour mixed into the picture by its strength; 1: the colour with its strength in
// alpha, for the blend. The strength is the biased noise eased by the closeness of the pixel's linear depth
// to gCvFocus.
float4 ps_noise(FilterInput input) : COLOR {
    float3 view = viewPosition(input.uv.xy, input.clip.xy);
    float closeness = saturate(1.0 - abs(linearDepth(view, input.clip.xy) - gCvFocus) * 2.0);
    float noise = saturate(volumeNoise(input, viewDistance(view)).r + gCvNoiseBias);
    float strength = noise * easeCurve(closeness, gCvEase.xy) * gCvNoiseColor.a;
#if NOISE == 0
    float4 scene = pointTexel0(input.uv.xy);
    return float4(lerp(scene.rgb, gCvNoiseColor.rgb, strength), scene.a);
#else
    return float4(gCvNoiseColor.rgb, strength);
#endif
}

// HAZE 0: limited by the mask on sampler pair 1; 1: by its inverse; 2: by depth and height. The copy of
// the picture is read displaced by the noise's red and green about 0.5, times gCvNoiseScale.
float4 ps_haze(FilterInput input) : COLOR {
#if HAZE == 2
    float3 view = viewPosition(input.uv.xy, input.clip.xy);
    float limit = depthHeight(view);
    float depth = viewDistance(view);
#else
    float limit = tex2D(LinearSampler1, input.uv.xy).r;
#if HAZE == 1
    limit = 1.0 - limit;
#endif
    float depth = 0.0;
#endif
    float2 offset = (volumeNoise(input, depth).rg - 0.5) * 2.0 * gCvNoiseScale;
    return linearTexel0(input.uv.xy + offset * limit);
}

/// The noise fog: its colour with the biased noise times the depth and height factors in alpha.
float4 ps_noise_fog(FilterInput input) : COLOR {
    float3 view = viewPosition(input.uv.xy, input.clip.xy);
    float noise = saturate(volumeNoise(input, viewDistance(view)).r + gCvNoiseBias);
    return float4(gCvNoiseColor.rgb, noise * depthHeight(view) * gCvNoiseColor.a);
}

/// The fish-eye: the viewport's point at radius r' (in viewport heights from its centre) shows the picture
/// at the radius r where r' = r (1 + k r^2), k = gCvNoiseScale, so the picture bulges outward.
float4 ps_fish_eye(FilterInput input) : COLOR {
    float2 aspect = float2(gCvViewportSizeInv.z * gCvViewportSizeInv.y, 1.0);
    float2 q = (input.uv.zw - 0.5) * aspect;
    float shown = length(q);
    float r = shown;
    for (int i = 0; i < 8; ++i)
        r = shown / (1.0 + gCvNoiseScale * r * r);
    float2 st = shown > 0.0 ? 0.5 + q * (r / shown) / aspect : input.uv.zw;
    float2 uvPerSt = gCvViewportSizeInv.zw * gCvScreen.zw;
    return linearTexel0(input.uv.xy + (st - input.uv.zw) * uvPerSt);
}

// FOG 0: linear by view depth; 1: the linear factor eased; 2: exponential; 3: squared exponential by the
// density in gCvDepthHeightFactor.y. HEIGHT: times the height factor. The fog's colour with the factor in
// alpha, for the blend.
float4 ps_fog(FilterInput input) : COLOR {
    float3 view = viewPosition(input.uv.xy, input.clip.xy);
    float depth = viewDistance(view);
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
