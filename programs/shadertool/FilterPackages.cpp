// The screen filters' techniques of both programs' engine packages: one pixel build per pass, over the
// filters' screen vertex, in shader model 4 for Direct3D 10 and 3 for Direct3D 9.
#include "ShaderPackageBuilder.h"
#include "ShaderPackageBuilderDx9.h"
#include "sShader.h"

namespace {

using Pick = TechniqueSpec::Pick;

/// The shader model the techniques are compiled for.
struct Profile {
    const char* mVertex;
    const char* mPixel;
};

ShaderBuild shader(const Profile& p, const char* source, const char* entry,
                   std::vector<std::string> defines = {}) {
    return {source, entry, p.mPixel, std::move(defines)};
}

/// `passNum` passes of the source's vertex shader, pass p drawn with pixel build `pixel(p)`.
TechniqueSpec filter(const Profile& p, const char* name, const char* source, u32 passNum,
                     std::vector<ShaderBuild> pixels, std::function<u32(u32 pass)> pixel) {
    TechniqueSpec spec;
    spec.mName = name;
    spec.mPassNum = passNum;
    spec.mVertex = {{source, "vs_filter", p.mVertex, {}}};
    spec.mPixel = std::move(pixels);
    spec.mPick = [pixel = std::move(pixel)](u32 pass, u32) { return Pick{0, pixel(pass)}; };
    return spec;
}

/// One build per pass, in pass order.
constexpr auto byPass = [](u32 pass) { return pass; };

TechniqueSpec standard(const Profile& p) {
    return filter(p, "tCvFilterStandard", "FilterColor.hlsl", 2, {shader(p, "FilterColor.hlsl", "ps_copy")},
                  [](u32) { return 0u; });
}

TechniqueSpec colorCorrect(const Profile& p) {
    std::vector<ShaderBuild> pixels;
    for (u32 kind = 0; kind < 5; ++kind)
        pixels.push_back(shader(p, "FilterColor.hlsl", "ps_correct", {define("CORRECT", kind)}));
    return filter(p, "tCvFilterColorCorrect", "FilterColor.hlsl", 5, std::move(pixels), byPass);
}

/// Passes 2e + c: encoding e (plain, intensity in alpha, scaled), c for cube maps.
TechniqueSpec imagePlane(const Profile& p) {
    std::vector<ShaderBuild> pixels;
    for (u32 encode = 0; encode < 3; ++encode) {
        for (u32 cube = 0; cube < 2; ++cube)
            pixels.push_back(
                shader(p, "FilterColor.hlsl", "ps_plane", {define("ENCODE", encode), define("CUBE", cube)}));
    }
    return filter(p, "tCvFilterImagePlane", "FilterColor.hlsl", 6, std::move(pixels), byPass);
}

TechniqueSpec tvNoise(const Profile& p) {
    return filter(p, "tCvFilterTVNoise", "FilterNoise.hlsl", 2,
                  {shader(p, "FilterNoise.hlsl", "ps_tv"), shader(p, "FilterNoise.hlsl", "ps_vertex_colour")},
                  byPass);
}

/// 0-1 the volume noise, 2-4 the haze, 5 the noise fog, 6 the fish-eye, 7-14 the colour fog (kind
/// (p - 7) mod 4, the height factor from pass 11 on).
TechniqueSpec volumeNoise(const Profile& p) {
    const char* source = "FilterNoise.hlsl";
    std::vector<ShaderBuild> pixels = {shader(p, source, "ps_noise", {"NOISE=0"}),
                                       shader(p, source, "ps_noise", {"NOISE=1"}),
                                       shader(p, source, "ps_haze", {"HAZE=0"}),
                                       shader(p, source, "ps_haze", {"HAZE=1"}),
                                       shader(p, source, "ps_haze", {"HAZE=2"}),
                                       shader(p, source, "ps_noise_fog"),
                                       shader(p, source, "ps_fish_eye")};
    for (u32 pass = 7; pass < 15; ++pass)
        pixels.push_back(
            shader(p, source, "ps_fog", {define("FOG", (pass - 7) % 4), define("HEIGHT", pass >= 11)}));
    return filter(p, "tCvFilterVolumeNoise", source, 15, std::move(pixels), byPass);
}

/// Builds of 2 to 16 samples, then the glow: pass 0 sixteen samples, 1 the glow, 2-15 as many samples as
/// the pass number, 16-30 the pass number - 14.
TechniqueSpec radialBlur(const Profile& p) {
    std::vector<ShaderBuild> pixels;
    for (u32 samples = 2; samples <= 16; ++samples)
        pixels.push_back(shader(p, "FilterBlur.hlsl", "ps_radial", {define("SAMPLES", samples)}));
    pixels.push_back(shader(p, "FilterBlur.hlsl", "ps_glow"));
    return filter(p, "tCvFilterRadialBlur", "FilterBlur.hlsl", 31, std::move(pixels), [](u32 pass) {
        const u32 samples = pass == 0 ? 16 : pass < 16 ? pass : pass - 14;
        return pass == 1 ? 15u : samples - 2;
    });
}

/// The tone map's two pipelines (the variant by the view's HDR mode) draw with the same programs.
TechniqueSpec toneMapVariants(TechniqueSpec spec) {
    spec.mOptions = {{"Range", 0, {"MEDIUM", "FULL"}}};
    return spec;
}

/// 0 first reduction; 1, 2 the nine-tap reduction, linear or logarithmic; 3 the 16-tap reduction; 4, 5 the
/// last, logarithmic or linear; 6 adaptation; 7-16 bright passes (HSV on the even ones; 9-12 automatic,
/// 13-16 manual, the second pair of each with the maximum luminance); 17 2 x 2 reduction; 18 after-image;
/// 19, 20 13 taps; 21 15 taps; 22 bloom with the after-image; 23 streak; 24 ghost source; 25 ghosts; 26-97
/// the composite: (pass - 26) / 8 the mode (manual, with maximum luminance, with blue shift, both;
/// automatic likewise; none), (pass - 26) mod 8 the glare bits (bloom 4, ghost 2, star 1).
TechniqueSpec toneMap(const Profile& p) {
    const char* source = "FilterToneMap.hlsl";
    std::vector<ShaderBuild> pixels = {shader(p, source, "ps_lum_first"),
                                       shader(p, source, "ps_lum_nine", {"LOG=0"}),
                                       shader(p, source, "ps_lum_nine", {"LOG=1"}),
                                       shader(p, source, "ps_lum_reduce"),
                                       shader(p, source, "ps_lum_last", {"LOG=1"}),
                                       shader(p, source, "ps_lum_last", {"LOG=0"}),
                                       shader(p, source, "ps_adapt")};
    for (u32 pass = 7; pass <= 16; ++pass) {
        const u32 k = pass - 7, mode = k < 2 ? 0 : k < 6 ? 2 : 1, maxLum = (k >= 4 && k < 6) || k >= 8;
        pixels.push_back(shader(p, source, "ps_bright",
                                {define("HSV", k % 2), define("MODE", mode), define("MAXLUM", maxLum)}));
    }
    pixels.push_back(shader(p, source, "ps_reduce"));
    pixels.push_back(shader(p, source, "ps_after_image"));
    pixels.push_back(shader(p, source, "ps_taps", {"TAPS=13"}));
    pixels.push_back(shader(p, source, "ps_taps", {"TAPS=13"}));
    pixels.push_back(shader(p, source, "ps_taps", {"TAPS=15"}));
    pixels.push_back(shader(p, source, "ps_bloom_after"));
    pixels.push_back(shader(p, source, "ps_streak"));
    pixels.push_back(shader(p, source, "ps_ghost_source"));
    pixels.push_back(shader(p, source, "ps_ghosts"));
    for (u32 pass = 26; pass <= 97; ++pass) {
        const u32 group = (pass - 26) / 8, glare = (pass - 26) % 8;
        const u32 mode = group < 4 ? 1 : group < 8 ? 2 : 0;
        pixels.push_back(
            shader(p, source, "ps_composite",
                   {define("MODE", mode), define("MAXLUM", group < 8 && group % 2),
                    define("BLUE", group < 8 && (group / 2) % 2), define("BLOOM", glare >> 2 & 1),
                    define("GHOST", glare >> 1 & 1), define("STAR", glare & 1)}));
    }
    return toneMapVariants(filter(p, "tCvFilterToneMap", source, 98, std::move(pixels), byPass));
}

/// Pass n merges n inputs; pass 0 draws nothing of its own (one input).
TechniqueSpec merge(const Profile& p) {
    std::vector<ShaderBuild> pixels;
    for (u32 inputs = 1; inputs <= 8; ++inputs)
        pixels.push_back(shader(p, "FilterToneMap.hlsl", "ps_merge", {define("INPUTS", inputs)}));
    return toneMapVariants(filter(p, "tCvFilterMerge", "FilterToneMap.hlsl", 9, std::move(pixels),
                                  [](u32 pass) { return pass == 0 ? 0u : pass - 1; }));
}

/// 0 the downsample with the blur factor, 1 and 2 the Gaussian (plain, masked), 3 and 4 the composites (by
/// circle of confusion, by blur factor).
TechniqueSpec depthOfField(const Profile& p) {
    const char* source = "FilterDepthOfField.hlsl";
    return filter(p, "tCvFilterDOF", source, 5,
                  {shader(p, source, "ps_dof_down"), shader(p, source, "ps_dof_blur", {"MASKED=0"}),
                   shader(p, source, "ps_dof_blur", {"MASKED=1"}),
                   shader(p, source, "ps_dof_composite", {"COC=1"}),
                   shader(p, source, "ps_dof_composite", {"COC=0"})},
                  byPass);
}

/// The blur filter's final draw: 0 the reduced picture, 1 and 2 its 13 taps.
TechniqueSpec blur(const Profile& p) {
    const char* source = "FilterDepthOfField.hlsl";
    return filter(p, "tCvFilterBlur", source, 3,
                  {shader(p, source, "ps_blur_final", {"TAPS=0"}),
                   shader(p, source, "ps_blur_final", {"TAPS=1"}),
                   shader(p, source, "ps_blur_final", {"TAPS=1", "MASKED=1"})},
                  [](u32 pass) { return pass; });
}

/// The aperture sprites expanded in the vertex stage: pass r keeps the sprites of route r.
TechniqueSpec apertureSprites(const Profile& p) {
    const char* source = "FilterDepthOfField.hlsl";
    TechniqueSpec spec;
    spec.mName = "tCvFilterI2GDOF";
    spec.mPassNum = 4;
    for (u32 route = 0; route < 4; ++route)
        spec.mVertex.push_back({source, "vs_sprite", p.mVertex, {define("ROUTE", route)}});
    spec.mPixel = {shader(p, source, "ps_sprite")};
    spec.mPick = [](u32 pass, u32) { return Pick{pass, 0}; };
    return spec;
}

/// 0 (and 1) the full-scene blur, 2 (and 3) the background, 4, 5, 6 the finish with 4, 8, 16 taps.
TechniqueSpec motionBlur(const Profile& p) {
    const char* source = "FilterDepthOfField.hlsl";
    return filter(p, "tCvFilterMotionBlur", source, 7,
                  {shader(p, source, "ps_motion_scene"), shader(p, source, "ps_motion_background"),
                   shader(p, source, "ps_motion_final", {"SAMPLES=4"}),
                   shader(p, source, "ps_motion_final", {"SAMPLES=8"}),
                   shader(p, source, "ps_motion_final", {"SAMPLES=16"})},
                  [](u32 pass) { return pass < 2   ? 0u
                                        : pass < 4 ? 1u
                                                   : pass - 2; });
}

TechniqueSpec motionPoints(const Profile& p) {
    const char* source = "FilterDepthOfField.hlsl";
    TechniqueSpec spec;
    spec.mName = "tCvFilterMotionBlurI2G";
    spec.mVertex = {{source, "vs_motion_point", p.mVertex, {}}};
    spec.mPixel = {shader(p, source, "ps_motion_point")};
    spec.mPick = [](u32, u32) { return Pick{0, 0}; };
    return spec;
}

/// 0 (and 2 to 5) the moving smears over the full-scene blur, 1 the half-size depth, 6 the aperture sprites'
/// gather.
TechniqueSpec motionCopy(const Profile& p) {
    const char* source = "FilterDepthOfField.hlsl";
    return filter(p, "tCvFilterMotionBlurCopyI2G", source, 7,
                  {shader(p, source, "ps_motion_composite"), shader(p, source, "ps_motion_depth"),
                   shader(p, source, "ps_dof_gather")},
                  [](u32 pass) { return pass == 1   ? 1u
                                        : pass == 6 ? 2u
                                                    : 0u; });
}

TechniqueSpec feedbackBlur(const Profile& p) {
    return filter(p, "tCvFilterFeedbackBlur", "FilterBlur.hlsl", 1,
                  {shader(p, "FilterBlur.hlsl", "ps_feedback")}, byPass);
}

}  // namespace

std::vector<TechniqueSpec> filterTechniques() {
    const Profile p{"vs_4_0", "ps_4_0"};
    return {standard(p),   colorCorrect(p),    imagePlane(p), tvNoise(p),      volumeNoise(p),
            radialBlur(p), feedbackBlur(p),    toneMap(p),    merge(p),        depthOfField(p),
            blur(p),       apertureSprites(p), motionBlur(p), motionPoints(p), motionCopy(p)};
}

// Direct3D 9 has no sprite or point paths of the depth of field and the motion blur.
std::vector<TechniqueSpec> filterTechniquesDx9() {
    const Profile p{"vs_3_0", "ps_3_0"};
    return {standard(p),     colorCorrect(p), imagePlane(p), tvNoise(p),      volumeNoise(p), radialBlur(p),
            feedbackBlur(p), toneMap(p),      merge(p),      depthOfField(p), blur(p),        motionBlur(p)};
}

std::vector<PackageSpec::Parameter> filterParameters() {
    // The point passes find their textures by these names.
    return {{"PointSampler0TEXTURE", sShader::TypeSampler, 1},
            {"PointSampler1TEXTURE", sShader::TypeSampler, 1},
            {"PointSampler2TEXTURE", sShader::TypeSampler, 1}};
}
