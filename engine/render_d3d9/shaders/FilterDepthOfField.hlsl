// The depth of field at half resolution, the blur filter's final pass, and the motion blur's full-scene
// blur and finish. Texture coordinates arrive on texel centres.
#include "Filter.hlsli"

sampler2D PointSampler2;
sampler2D LinearSampler2;

FilterOutput vs_filter(FilterVertex input) { return filterVertex(input); }

/// The device depth of the scene's depth texture.
float depthAt(float2 uv) { return decodeDepth(tex2D(PointSampler1, uv)); }

/// The blur factor of a device depth: 0 at the focus, 1 at the near and far depths, within their limits.
float blurOf(float depth) {
    if (depth < gCvFocus)
        return saturate((gCvFocus - depth) / max(gCvFocus - gCvNear, 1e-6)) * gCvNearBlurLimit;
    return saturate((depth - gCvFocus) / max(gCvFar - gCvFocus, 1e-6)) * gCvFarBlurLimit;
}

/// DOF 0: the picture at half size with its blur factor in alpha.
float4 ps_dof_down(FilterInput input) : COLOR {
    return float4(linearTexel0(input.uv.xy).rgb, blurOf(depthAt(input.uv.xy)));
}

/// The 13 taps of gCvSampleWeights (offsets in xy, weights in w).
float4 gaussian(float2 uv) {
    float4 sum = 0;
    for (int i = 0; i < 13; ++i)
        sum += linearTexel0(uv + gCvSampleWeights[i].xy) * gCvSampleWeights[i].w;
    return sum;
}

// DOF 1: the Gaussian; 2: the same weighted by the mask on sampler pair 1 (masked texels keep their value).
float4 ps_dof_blur(FilterInput input) : COLOR {
#if MASKED
    float mask = tex2D(LinearSampler1, input.uv.xy).r;
    return lerp(linearTexel0(input.uv.xy), gaussian(input.uv.xy), mask);
#else
    return gaussian(input.uv.xy);
#endif
}

// DOF 3 and 4: the sharp picture mixed with the blurred one (pair 2, tinted by gCvGradateColor) by the blur
// factor; 3 by the circle of confusion |depth x gCvCoCScale + gCvCoCBias|, its eight Poisson taps spread over
// gCvRadiusScale low-resolution texels.
float4 ps_dof_composite(FilterInput input) : COLOR {
    float depth = depthAt(input.uv.xy);
    float4 sharp = pointTexel0(input.uv.xy);
#if COC
    float coc = saturate(abs(depth * gCvCoCScale + gCvCoCBias));
    float3 blurred = 0;
    for (int i = 0; i < 8; ++i) {
        float2 at = input.uv.xy + gCvSampleOffsets[i].xy * coc * gCvRadiusScale.x;
        blurred += tex2D(LinearSampler2, at).rgb;
    }
    blurred /= 8.0;
    float amount = coc;
#else
    float3 blurred = tex2D(LinearSampler2, input.uv.xy).rgb;
    float amount = blurOf(depth);
#endif
    return float4(lerp(sharp.rgb, blurred * gCvGradateColor.rgb, amount), sharp.a);
}

// BLUR 0: the reduced picture; 1: its 13 taps; 2: the taps weighted by the mask as in DOF 2; tinted by
// gCvNoiseColor, its alpha for the blend.
float4 ps_blur_final(FilterInput input) : COLOR {
#if TAPS && MASKED
    float mask = tex2D(LinearSampler1, input.uv.xy).r;
    float4 c = lerp(linearTexel0(input.uv.xy), gaussian(input.uv.xy), mask);
#elif TAPS
    float4 c = gaussian(input.uv.xy);
#else
    float4 c = linearTexel0(input.uv.xy);
#endif
    return float4(c.rgb * gCvNoiseColor.rgb, gCvNoiseColor.a);
}

/// The view-space velocity of the pixel in viewport texture units, from its depth and the previous camera,
/// scaled by gCvVelocityFactor.z and limited to .y; with the pixel's view depth.
float2 cameraVelocity(float2 uv, float2 clip, out float depth) {
    float d = depthAt(uv);
    float4 world = mul(float4(clip, d, 1.0), gCvViewProjI);
    world /= world.w;
    float4 previous = mul(float4(world.xyz, 1.0), gCvPrevViewProj);
    // sign() gives an integer, which shader model 3 cannot make from its comparison.
    float side = previous.w > 0.0 ? 1.0 : previous.w < 0.0 ? -1.0 : 0.0;
    float2 previousClip = previous.xy / max(abs(previous.w), 1e-6) * side;
    float4 view = mul(float4(clip, d, 1.0), gCvProjI);
    depth = -view.z / view.w;
    float2 velocity = (clip - previousClip) * float2(0.5, -0.5) * gCvVelocityFactor.z;
    float length2 = dot(velocity, velocity);
    if (length2 > gCvVelocityFactor.y * gCvVelocityFactor.y)
        velocity *= gCvVelocityFactor.y / sqrt(length2);
    return velocity;
}

/// MOTION 0: the picture blurred along the camera's motion of each pixel, 16 taps, faded in over the depth
/// bias (gCvVelocityFactor.w of the depth range .x).
float4 ps_motion_scene(FilterInput input) : COLOR {
    float depth;
    float2 velocity = cameraVelocity(input.uv.xy, input.clip.xy, depth) * saturate(depth * gCvVelocityFactor.x - gCvVelocityFactor.w);
    float2 toSource = velocity * gCvViewportSizeInv.zw * gCvScreen.zw;
    float4 sum = 0;
    for (int i = 0; i < 16; ++i)
        sum += pointTexel0(input.uv.xy - toSource * (i / 15.0));
    return float4(sum.rgb / 16.0, 1.0);
}

/// MOTION 2: the background: the full-scene blur (pair 0) where no moving model drew.
float4 ps_motion_background(FilterInput input) : COLOR { return float4(pointTexel0(input.uv.xy).rgb, 1.0); }

/// MOTION 4, 5, 6: the picture finished with SAMPLES taps on its diagonals within gCvBlurStart texels.
float4 ps_motion_final(FilterInput input) : COLOR {
#ifdef SAMPLES
    float4 sum = 0;
    float2 texel = gCvViewportSizeInv.xy * gCvBlurStart;
    for (int i = 0; i < SAMPLES; ++i) {
        // Along the two diagonals in turn.
        float t = i / (SAMPLES - 1.0) - 0.5;
        sum += pointTexel0(input.uv.xy + float2(t, (i % 2) == 0 ? t : -t) * texel);
    }
    return sum / SAMPLES;
#else
    return pointTexel0(input.uv.xy);
#endif
}

