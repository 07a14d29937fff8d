// The depth of field at half resolution and with aperture sprites, the blur filter's final pass, and the
// motion blur's full-scene blur, velocity points and composites.
#include "Filter.hlsli"

Texture2D PointSampler2_tex : register(t4);
SamplerState PointSampler2 : register(s4);
Texture2D LinearSampler2_tex : register(t5);
SamplerState LinearSampler2 : register(s5);
Texture2D PointSampler0TEXTURE_tex : register(t6);
SamplerState PointSampler0TEXTURE : register(s6);
Texture2D PointSampler1TEXTURE_tex : register(t7);
SamplerState PointSampler1TEXTURE : register(s7);
Texture2D PointSampler2TEXTURE_tex : register(t8);
SamplerState PointSampler2TEXTURE : register(s8);
Texture2D BorderSampler_tex : register(t9);
SamplerState BorderSampler : register(s9);

FilterOutput vs_filter(FilterVertex input) { return filterVertex(input); }

float depthAt(float2 uv) { return PointSampler1_tex.SampleLevel(PointSampler1, uv, 0).r; }

/// The blur factor of a device depth: 0 at the focus, 1 at the near and far depths, within their limits.
float blurOf(float depth) {
    if (depth < gCvFocus)
        return saturate((gCvFocus - depth) / max(gCvFocus - gCvNear, 1e-6)) * gCvNearBlurLimit;
    return saturate((depth - gCvFocus) / max(gCvFar - gCvFocus, 1e-6)) * gCvFarBlurLimit;
}

/// DOF 0: the picture at half size with its blur factor in alpha.
float4 ps_dof_down(FilterOutput input) : SV_Target {
    return float4(linearTexel0(input.uv).rgb, blurOf(depthAt(input.uv)));
}

/// The 13 taps of gCvSampleWeights (offsets in xy, weights in w).
float4 gaussian(float2 uv) {
    float4 sum = 0;
    for (int i = 0; i < 13; ++i)
        sum += linearTexel0(uv + gCvSampleWeights[i].xy) * gCvSampleWeights[i].w;
    return sum;
}

// DOF 1: the Gaussian; 2: the same weighted by the mask on sampler pair 1 (masked texels keep their value).
float4 ps_dof_blur(FilterOutput input) : SV_Target {
#if MASKED
    float mask = LinearSampler1_tex.SampleLevel(LinearSampler1, input.uv, 0).r;
    return lerp(linearTexel0(input.uv), gaussian(input.uv), mask);
#else
    return gaussian(input.uv);
#endif
}

// DOF 3 and 4: the sharp picture mixed with the blurred one (pair 2, tinted by gCvGradateColor) by the blur
// factor; 3 by the circle of confusion |depth x gCvCoCScale + gCvCoCBias|, its eight Poisson taps spread over
// gCvRadiusScale low-resolution texels.
float4 ps_dof_composite(FilterOutput input) : SV_Target {
    float depth = depthAt(input.uv);
    float4 sharp = pointTexel0(input.uv);
#if COC
    float coc = saturate(abs(depth * gCvCoCScale + gCvCoCBias));
    float3 blurred = 0;
    for (int i = 0; i < 8; ++i) {
        float2 at = input.uv + gCvSampleOffsets[i].xy * coc * gCvRadiusScale.x;
        blurred += LinearSampler2_tex.SampleLevel(LinearSampler2, at, 0).rgb;
    }
    blurred /= 8.0;
    float amount = coc;
#else
    float3 blurred = LinearSampler2_tex.SampleLevel(LinearSampler2, input.uv, 0).rgb;
    float amount = blurOf(depth);
#endif
    return float4(lerp(sharp.rgb, blurred * gCvGradateColor.rgb, amount), sharp.a);
}

// BLUR 0: the reduced picture; 1: its 13 taps; 2: the taps weighted by the mask as in DOF 2; tinted by
// gCvNoiseColor, its alpha for the blend.
float4 ps_blur_final(FilterOutput input) : SV_Target {
#if TAPS && MASKED
    float mask = LinearSampler1_tex.SampleLevel(LinearSampler1, input.uv, 0).r;
    float4 c = lerp(linearTexel0(input.uv), gaussian(input.uv), mask);
#elif TAPS
    float4 c = gaussian(input.uv);
#else
    float4 c = linearTexel0(input.uv);
#endif
    return float4(c.rgb * gCvNoiseColor.rgb, gCvNoiseColor.a);
}

struct SpriteOutput {
    float4 position : SV_Position;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;  // within the sprite: the aperture's coordinates
};

static const float2 kCorners[6] = {float2(-1, -1), float2(-1, 1), float2(1, -1), float2(1, -1), float2(-1, 1),
                                   float2(1, 1)};

#ifdef ROUTE
/// The aperture sprites: point p of instance row r stands for the 2 x 2 block (p, r) of the picture. Its
/// circle of confusion sizes the sprite and routes it: ROUTE 0 the far field into the first quarter, 1 the
/// near field into the second, 2 and 3 the wide ones of each into the smaller rectangles. A sprite of
/// another route, or in focus, collapses to nothing.
SpriteOutput vs_sprite(uint vertex : SV_VertexID, uint row : SV_InstanceID) {
    float width, height;
    PointSampler0TEXTURE_tex.GetDimensions(width, height);
    uint point = vertex / 6;
    float2 uv = (float2(point, row) * 2.0 + 1.0) / float2(width, height);
    float3 colour = PointSampler0TEXTURE_tex.SampleLevel(PointSampler0TEXTURE, uv, 0).rgb;
    float depth = PointSampler1TEXTURE_tex.SampleLevel(PointSampler1TEXTURE, uv, 0).r;
    bool near = depth < gCvFocus;
    float coc = near ? saturate((depth - gCvFocus) * gCvNear) * gCvNearBlurLimit
                     : saturate((depth - gCvFocus) * gCvFar) * gCvFarBlurLimit;
    float radius = coc * gCvRadiusScale.x;  // in blocks
    uint route = (near ? 1u : 0u) + (radius > 4.0 ? 2u : 0u);
    SpriteOutput output;
    float2 corner = kCorners[vertex % 6];
    float2 size = max(radius, 0.5) * 2.0 / float2(width, height) * (route >= 2 ? 0.5 : 1.0);
    float2 centre = float2(uv.x * 2.0 - 1.0, 1.0 - uv.y * 2.0);
    bool kept = route == ROUTE && coc > 0.0;
    output.position = float4(kept ? centre + corner * size : float2(-2.0, -2.0), 0.5, 1.0);
    float area = max(radius * radius, 0.25);
    output.colour = float4(colour * gCvGradateColor.rgb, 1.0) / area;
    output.uv = corner * 0.5 + 0.5;
    return output;
}
#endif

/// A sprite texel: the colour through the aperture's alpha, its weight in alpha.
float4 ps_sprite(SpriteOutput input) : SV_Target {
    float aperture = BorderSampler_tex.SampleLevel(BorderSampler, input.uv, 0).a;
    return input.colour * aperture;
}

/// The view-space velocity of the pixel in viewport texture units, from its depth and the previous camera,
/// scaled by gCvVelocityFactor.z and limited to .y; with the pixel's view depth.
float2 cameraVelocity(float2 uv, float2 clip, out float depth) {
    float d = depthAt(uv);
    float4 world = mul(float4(clip, d, 1.0), gCvViewProjI);
    world /= world.w;
    float4 previous = mul(float4(world.xyz, 1.0), gCvPrevViewProj);
    float2 previousClip = previous.xy / max(abs(previous.w), 1e-6) * sign(previous.w);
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
float4 ps_motion_scene(FilterOutput input) : SV_Target {
    float depth;
    float2 velocity = cameraVelocity(input.uv, input.clip, depth) * saturate(depth * gCvVelocityFactor.x - gCvVelocityFactor.w);
    float2 toSource = velocity * gCvViewportSizeInv.zw * gCvScreen.zw;
    float4 sum = 0;
    for (int i = 0; i < 16; ++i)
        sum += pointTexel0(input.uv - toSource * (i / 15.0));
    return float4(sum.rgb / 16.0, 1.0);
}

/// MOTION 2: the background: the full-scene blur (pair 0) where no moving model drew.
float4 ps_motion_background(FilterOutput input) : SV_Target { return float4(pointTexel0(input.uv).rgb, 1.0); }

/// MOTION 4, 5, 6: the picture finished with SAMPLES taps on its diagonals within gCvBlurStart texels.
float4 ps_motion_final(FilterOutput input) : SV_Target {
#ifdef SAMPLES
    float4 sum = 0;
    float2 texel = gCvViewportSizeInv.xy * gCvBlurStart;
    for (int i = 0; i < SAMPLES; ++i) {
        // Along the two diagonals in turn.
        float t = i / (SAMPLES - 1.0) - 0.5;
        sum += pointTexel0(input.uv + float2(t, (i % 2) == 0 ? t : -t) * texel);
    }
    return sum / SAMPLES;
#else
    return pointTexel0(input.uv);
#endif
}

/// The velocity points: pixel p of row r becomes a quad stretched from its place back along its velocity
/// (the velocity map: rg = 0.5 + pixels / 256, alpha set where a moving model drew); pixels no model drew
/// emit nothing.
SpriteOutput vs_motion_point(uint vertex : SV_VertexID, uint row : SV_InstanceID) {
    float width, height;
    PointSampler0TEXTURE_tex.GetDimensions(width, height);
    uint point = vertex / 6;
    float2 uv = (float2(point, row) + 0.5) / float2(width, height);
    float4 colour = PointSampler0TEXTURE_tex.SampleLevel(PointSampler0TEXTURE, uv, 0);
    float4 velocity = PointSampler1TEXTURE_tex.SampleLevel(PointSampler1TEXTURE, uv, 0);
    float depth = PointSampler2TEXTURE_tex.SampleLevel(PointSampler2TEXTURE, uv, 0).r;
    float2 pixels = clamp((velocity.rg - 0.5) * 256.0, -gCvVelocityFactor.x, gCvVelocityFactor.x);
    // A quad from the pixel back along its velocity, one pixel across. The side vector turns the corner
    // table's triangles counter-clockwise whatever the direction: the raster word culls the clockwise ones.
    float2 corner = kCorners[vertex % 6];
    float2 place = float2(uv.x * 2.0 - 1.0, 1.0 - uv.y * 2.0);
    float2 back = pixels * float2(2.0, -2.0) / float2(width, height);
    float2 pixel = 2.0 / float2(width, height);
    float2 along = dot(back, back) > 0.0 ? -back : float2(pixel.x, 0.0);
    float2 across = normalize(float2(along.y, -along.x)) * pixel;
    float2 at = place + along * (corner.x * 0.5 + 0.5) + across * (corner.y * 0.5);
    SpriteOutput output;
    bool moving = velocity.a > 0.5;
    output.position = float4(moving ? at : float2(-2.0, -2.0), depth, 1.0);
    output.colour = float4(colour.rgb, 1.0) / max(length(pixels), 1.0);
    output.uv = corner * 0.5 + 0.5;
    return output;
}

float4 ps_motion_point(SpriteOutput input) : SV_Target { return input.colour; }

/// COPY 0: the accumulated moving smears (pair 0: the sum of colours and weights) over the full-scene blur
/// (pair 1).
float4 ps_motion_composite(FilterOutput input) : SV_Target {
    float4 acc = linearTexel0(input.uv);
    float3 background = pointTexel1(input.uv).rgb;
    float cover = saturate(acc.a);
    return float4(lerp(background, acc.rgb / max(acc.a, 1e-4), cover), 1.0);
}

/// COPY 1: the half-size depth for the points' test.
struct DepthOutput {
    float4 colour : SV_Target;
    float depth : SV_Depth;
};
DepthOutput ps_motion_depth(FilterOutput input) {
    DepthOutput output;
    output.colour = float4(0, 0, 0, 0);
    output.depth = pointTexel0(input.uv).r;
    return output;
}

/// COPY 6: the aperture sprites' four rectangles of the accumulation (pair 0: colour sums and weights)
/// resolved over the picture, by their coverage in alpha.
float4 ps_dof_gather(FilterOutput input) : SV_Target {
    float2 uv = input.uv;
    float4 sum = linearTexel0(uv * 0.5) + linearTexel0(float2(0.5 + uv.x * 0.5, uv.y * 0.5)) +
                 linearTexel0(float2(uv.x * 0.25, 0.75 + uv.y * 0.25)) +
                 linearTexel0(float2(0.5 + uv.x * 0.25, 0.75 + uv.y * 0.25));
    return float4(sum.rgb / max(sum.a, 1e-4), saturate(sum.a));
}
