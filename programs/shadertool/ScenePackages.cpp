// The scene units' own packages: the mirror's blur "system\cvshader\CvFilter".
#include "ShaderPackageBuilder.h"
#include "sShader.h"

namespace {

using Pick = TechniqueSpec::Pick;

/// Pass 0 blurs along x, pass 1 along y, over the 24-byte screen quad.
TechniqueSpec gaussianBlur() {
    const char* source = "FilterGaussian.hlsl";
    TechniqueSpec spec;
    spec.mName = "tCvFilterGaussianBlur";
    spec.mPassNum = 2;
    spec.mVertex = {{source, "vs_gaussian", "vs_4_0", {}}};
    spec.mPixel = {{source, "ps_gaussian", "ps_4_0", {"VERTICAL=0"}},
                   {source, "ps_gaussian", "ps_4_0", {"VERTICAL=1"}}};
    spec.mPick = [](u32 pass, u32) { return Pick{0, pass}; };
    return spec;
}

/// 0 the surface from above, 1 the underside, 2 the underwater filter (the 32-byte screen vertex), 3 depth.
TechniqueSpec flatWater() {
    const char* source = "FlatWater.hlsl";
    TechniqueSpec spec;
    spec.mName = "CvFlatWater";
    spec.mPassNum = 4;
    spec.mVertex = {{source, "vs_surface", "vs_4_0", {}}, {source, "vs_filter", "vs_4_0", {}}};
    spec.mPixel = {{source, "ps_top", "ps_4_0", {}},
                   {source, "ps_underside", "ps_4_0", {}},
                   {source, "ps_filter", "ps_4_0", {}},
                   {source, "ps_depth", "ps_4_0", {}}};
    spec.mPick = [](u32 pass, u32) { return Pick{pass == 2 ? 1u : 0u, pass}; };
    return spec;
}

/// The parameters a package's units register by name, each of one register.
std::vector<PackageSpec::Parameter>
named(std::initializer_list<std::pair<const char*, sShader::ParamType>> names) {
    std::vector<PackageSpec::Parameter> out;
    for (const auto& [name, type] : names)
        out.push_back({name, type, 1});
    return out;
}

}  // namespace

std::vector<PackageSpec> scenePackages() {
    PackageSpec filter;
    filter.mPath = "system\\cvshader\\CvFilter";
    filter.mTechniques = {gaussianBlur()};
    PackageSpec flat;
    flat.mPath = "system\\cvshader\\CvFlatWater";
    flat.mTechniques = {flatWater()};
    using S = sShader;
    flat.mParameters = named({{"CvFlatWaterTime", S::TypeFloat},
                              {"CvFlatWaterNormalMapSampler", S::TypeSampler},
                              {"CvFlatWaterCubeMapSampler", S::TypeSampler},
                              {"CvFlatWaterSceneBufferSampler", S::TypeSampler},
                              {"CvFlatWaterZBufferSampler", S::TypeSampler},
                              {"CvFlatWaterCausticsSampler", S::TypeSampler},
                              {"CvFlatWaterBumpHeight", S::TypeFloat},
                              {"CvFlatWaterTextureScale", S::TypeFloat4},
                              {"CvFlatWaterBumpSpeed", S::TypeFloat4},
                              {"CvFlatWaterHdrMultiplier", S::TypeFloat},
                              {"CvFlatWaterDeepColor", S::TypeFloat4},
                              {"CvFlatWaterShallowColor", S::TypeFloat4},
                              {"CvFlatWaterFogColor", S::TypeFloat4},
                              {"CvFlatWaterFogStartEnd", S::TypeFloat4},
                              {"CvFlatWaterReflectionColor", S::TypeFloat4},
                              {"CvFlatWaterCausticsColor", S::TypeFloat4},
                              {"CvFlatWaterReflectionAmount", S::TypeFloat},
                              {"CvFlatWaterAmount", S::TypeFloat},
                              {"CvFlatWaterAmp", S::TypeFloat},
                              {"CvFlatWaterFreq", S::TypeFloat},
                              {"CvFlatWaterBackfaceCubeMapEnable", S::TypeBool},
                              {"CvFlatWaterCubeMapLod", S::TypeFloat},
                              {"CvFlatWaterRefractionAmp", S::TypeFloat4},
                              {"CvFlatWaterRefractionScale", S::TypeFloat4},
                              {"CvFlatWaterNearPlane", S::TypeFloat},
                              {"CvFlatWaterFarPlane", S::TypeFloat},
                              {"CvFlatWaterFlexibility", S::TypeFloat4},
                              {"CvFlatWaterFilterEnable", S::TypeBool},
                              {"CvFlatWaterHeight", S::TypeFloat},
                              {"CvFlatWaterFilterRange", S::TypeFloat4},
                              {"CvFlatWaterCausticsParameter", S::TypeFloat4}});
    return {filter, flat};
}
