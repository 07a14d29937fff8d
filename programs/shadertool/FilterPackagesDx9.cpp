// The screen filters' techniques of the Direct3D 9 program's package, in shader model 3: one pixel build per
// pass, over the filters' screen vertex.
#include "ShaderPackageBuilderDx9.h"
#include "sShader.h"

namespace {

using Pick = TechniqueSpec::Pick;

ShaderBuild shader(const char* source, const char* entry, std::vector<std::string> defines = {}) {
    return {source, entry, "ps_3_0", std::move(defines)};
}

std::string define(const char* name, u32 value) { return std::string(name) + "=" + std::to_string(value); }

/// `passNum` passes of the source's vertex shader, pass p drawn with pixel build `pixel(p)`.
TechniqueSpec filter(const char* name, const char* source, u32 passNum, std::vector<ShaderBuild> pixels,
                     std::function<u32(u32 pass)> pixel) {
    TechniqueSpec spec;
    spec.mName = name;
    spec.mPassNum = passNum;
    spec.mVertex = {{source, "vs_filter", "vs_3_0", {}}};
    spec.mPixel = std::move(pixels);
    spec.mPick = [pixel = std::move(pixel)](u32 pass, u32) { return Pick{0, pixel(pass)}; };
    return spec;
}

/// One build per pass, in pass order.
constexpr auto byPass = [](u32 pass) { return pass; };

TechniqueSpec standard() {
    return filter("tCvFilterStandard", "FilterColor.hlsl", 2, {shader("FilterColor.hlsl", "ps_copy")},
                  [](u32) { return 0u; });
}

TechniqueSpec colorCorrect() {
    std::vector<ShaderBuild> pixels;
    for (u32 kind = 0; kind < 5; ++kind)
        pixels.push_back(shader("FilterColor.hlsl", "ps_correct", {define("CORRECT", kind)}));
    return filter("tCvFilterColorCorrect", "FilterColor.hlsl", 5, std::move(pixels), byPass);
}

/// Passes 2e + c: encoding e (plain, intensity in alpha, scaled), c for cube maps.
TechniqueSpec imagePlane() {
    std::vector<ShaderBuild> pixels;
    for (u32 encode = 0; encode < 3; ++encode) {
        for (u32 cube = 0; cube < 2; ++cube)
            pixels.push_back(
                shader("FilterColor.hlsl", "ps_plane", {define("ENCODE", encode), define("CUBE", cube)}));
    }
    return filter("tCvFilterImagePlane", "FilterColor.hlsl", 6, std::move(pixels), byPass);
}

TechniqueSpec tvNoise() {
    return filter("tCvFilterTVNoise", "FilterNoise.hlsl", 2,
                  {shader("FilterNoise.hlsl", "ps_tv"), shader("FilterNoise.hlsl", "ps_vertex_colour")},
                  byPass);
}

/// 0-1 the volume noise, 2-4 the haze, 5 the noise fog, 6 the fish-eye, 7-14 the colour fog (kind
/// (p - 7) mod 4, the height factor from pass 11 on).
TechniqueSpec volumeNoise() {
    const char* source = "FilterNoise.hlsl";
    std::vector<ShaderBuild> pixels = {shader(source, "ps_noise", {"NOISE=0"}),
                                       shader(source, "ps_noise", {"NOISE=1"}),
                                       shader(source, "ps_haze", {"HAZE=0"}),
                                       shader(source, "ps_haze", {"HAZE=1"}),
                                       shader(source, "ps_haze", {"HAZE=2"}),
                                       shader(source, "ps_noise_fog"),
                                       shader(source, "ps_fish_eye")};
    for (u32 pass = 7; pass < 15; ++pass)
        pixels.push_back(
            shader(source, "ps_fog", {define("FOG", (pass - 7) % 4), define("HEIGHT", pass >= 11)}));
    return filter("tCvFilterVolumeNoise", source, 15, std::move(pixels), byPass);
}

/// Builds of 2 to 16 samples, then the glow: pass 0 sixteen samples, 1 the glow, 2-15 as many samples as
/// the pass number, 16-30 the pass number - 14.
TechniqueSpec radialBlur() {
    std::vector<ShaderBuild> pixels;
    for (u32 samples = 2; samples <= 16; ++samples)
        pixels.push_back(shader("FilterBlur.hlsl", "ps_radial", {define("SAMPLES", samples)}));
    pixels.push_back(shader("FilterBlur.hlsl", "ps_glow"));
    return filter("tCvFilterRadialBlur", "FilterBlur.hlsl", 31, std::move(pixels), [](u32 pass) {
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
TechniqueSpec toneMap() {
    const char* source = "FilterToneMap.hlsl";
    std::vector<ShaderBuild> pixels = {shader(source, "ps_lum_first"),
                                       shader(source, "ps_lum_nine", {"LOG=0"}),
                                       shader(source, "ps_lum_nine", {"LOG=1"}),
                                       shader(source, "ps_lum_reduce"),
                                       shader(source, "ps_lum_last", {"LOG=1"}),
                                       shader(source, "ps_lum_last", {"LOG=0"}),
                                       shader(source, "ps_adapt")};
    for (u32 pass = 7; pass <= 16; ++pass) {
        const u32 k = pass - 7, mode = k < 2 ? 0 : k < 6 ? 2 : 1, maxLum = (k >= 4 && k < 6) || k >= 8;
        pixels.push_back(shader(source, "ps_bright",
                                {define("HSV", k % 2), define("MODE", mode), define("MAXLUM", maxLum)}));
    }
    pixels.push_back(shader(source, "ps_reduce"));
    pixels.push_back(shader(source, "ps_after_image"));
    pixels.push_back(shader(source, "ps_taps", {"TAPS=13"}));
    pixels.push_back(shader(source, "ps_taps", {"TAPS=13"}));
    pixels.push_back(shader(source, "ps_taps", {"TAPS=15"}));
    pixels.push_back(shader(source, "ps_bloom_after"));
    pixels.push_back(shader(source, "ps_streak"));
    pixels.push_back(shader(source, "ps_ghost_source"));
    pixels.push_back(shader(source, "ps_ghosts"));
    for (u32 pass = 26; pass <= 97; ++pass) {
        const u32 group = (pass - 26) / 8, glare = (pass - 26) % 8;
        const u32 mode = group < 4 ? 1 : group < 8 ? 2 : 0;
        pixels.push_back(
            shader(source, "ps_composite",
                   {define("MODE", mode), define("MAXLUM", group < 8 && group % 2),
                    define("BLUE", group < 8 && (group / 2) % 2), define("BLOOM", glare >> 2 & 1),
                    define("GHOST", glare >> 1 & 1), define("STAR", glare & 1)}));
    }
    return toneMapVariants(filter("tCvFilterToneMap", source, 98, std::move(pixels), byPass));
}

/// Pass n merges n inputs; pass 0 draws nothing of its own (one input).
TechniqueSpec merge() {
    std::vector<ShaderBuild> pixels;
    for (u32 inputs = 1; inputs <= 8; ++inputs)
        pixels.push_back(shader("FilterToneMap.hlsl", "ps_merge", {define("INPUTS", inputs)}));
    return toneMapVariants(filter("tCvFilterMerge", "FilterToneMap.hlsl", 9, std::move(pixels),
                                  [](u32 pass) { return pass == 0 ? 0u : pass - 1; }));
}

/// 0 the downsample with the blur factor, 1 and 2 the Gaussian (plain, masked), 3 and 4 the composites (by
/// circle of confusion, by blur factor).
TechniqueSpec depthOfField() {
    const char* source = "FilterDepthOfField.hlsl";
    return filter("tCvFilterDOF", source, 5,
                  {shader(source, "ps_dof_down"), shader(source, "ps_dof_blur", {"MASKED=0"}),
                   shader(source, "ps_dof_blur", {"MASKED=1"}), shader(source, "ps_dof_composite", {"COC=1"}),
                   shader(source, "ps_dof_composite", {"COC=0"})},
                  byPass);
}

/// The blur filter's final draw: 0 the reduced picture, 1 and 2 its 13 taps.
TechniqueSpec blur() {
    const char* source = "FilterDepthOfField.hlsl";
    return filter("tCvFilterBlur", source, 3,
                  {shader(source, "ps_blur_final", {"TAPS=0"}), shader(source, "ps_blur_final", {"TAPS=1"}),
                   shader(source, "ps_blur_final", {"TAPS=1", "MASKED=1"})},
                  [](u32 pass) { return pass; });
}

/// 0 (and 1) the full-scene blur, 2 (and 3) the background, 4, 5, 6 the finish with 4, 8, 16 taps.
TechniqueSpec motionBlur() {
    const char* source = "FilterDepthOfField.hlsl";
    return filter("tCvFilterMotionBlur", source, 7,
                  {shader(source, "ps_motion_scene"), shader(source, "ps_motion_background"),
                   shader(source, "ps_motion_final", {"SAMPLES=4"}),
                   shader(source, "ps_motion_final", {"SAMPLES=8"}),
                   shader(source, "ps_motion_final", {"SAMPLES=16"})},
                  [](u32 pass) { return pass < 2   ? 0u
                                        : pass < 4 ? 1u
                                                   : pass - 2; });
}

TechniqueSpec feedbackBlur() {
    return filter("tCvFilterFeedbackBlur", "FilterBlur.hlsl", 1, {shader("FilterBlur.hlsl", "ps_feedback")},
                  byPass);
}

}  // namespace

std::vector<TechniqueSpec> filterTechniquesDx9() {
    return {standard(),     colorCorrect(), imagePlane(), tvNoise(),      volumeNoise(), radialBlur(),
            feedbackBlur(), toneMap(),      merge(),      depthOfField(), blur(),        motionBlur()};
}
