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

}  // namespace

std::vector<TechniqueSpec> filterTechniquesDx9() { return {standard(), colorCorrect(), imagePlane()}; }
