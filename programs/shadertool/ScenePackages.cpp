// The scene units' own packages: the mirror's blur "system\cvshader\CvFilter", the flat water's
// "system\cvshader\CvFlatWater", the ocean's "system\cvshader\CvWater", the interactive water's
// "system\cvshader\CvInteractiveWater", the flowing water's "system\cvshader\CvFlowingWater" and the
// adhesion decals' "system\cvshader\CvAdhesion".
#include "ShaderPackageBuilder.h"
#include "sShader.h"

namespace {

using Pick = TechniqueSpec::Pick;

/// The parameters a package's units register by name, each of one register.
std::vector<PackageSpec::Parameter>
named(std::initializer_list<std::pair<const char*, sShader::ParamType>> names) {
    // The list only borrows its pairs for the duration of the call, so each one is copied into the
    // returned vector, in the order written.
    std::vector<PackageSpec::Parameter> out;
    // The count is fixed at 1 here. A parameter that spans several registers can't go through this
    // helper and has to be appended by hand, as scenePackages does for gCvAdhesionProj.
    for (const auto& [name, type] : names)
        out.push_back({name, type, 1});
    return out;
}

/// Pass 0 blurs along x, pass 1 along y, over the 24-byte screen quad.
TechniqueSpec gaussianBlur() {
    const char* source = "FilterGaussian.hlsl";
    TechniqueSpec spec;
    spec.mName = "tCvFilterGaussianBlur";
    spec.mPassNum = 2;
    // Both passes share this single vertex shader. Only the pixel shader knows the blur direction,
    // through its VERTICAL define.
    spec.mVertex = {{source, "vs_gaussian", "vs_4_0", {}}};
    // The order matters: the pass number is used directly as the index into this list, so the
    // VERTICAL=0 build must stay first to remain pass 0.
    spec.mPixel = {{source, "ps_gaussian", "ps_4_0", {"VERTICAL=0"}},
                   {source, "ps_gaussian", "ps_4_0", {"VERTICAL=1"}}};
    // The pipeline number is ignored because the technique has no options. Pass 1 gives Pick{0,
    // 1}, the shared vertex shader with the VERTICAL=1 build.
    spec.mPick = [](u32 pass, u32) { return Pick{0, pass}; };
    return spec;
}

/// Pass 0 the rigid vertex kind 2, pass 1 kind 3 (with a vertex colour).
TechniqueSpec flowingWater() {
    const char* source = "FlowingWater.hlsl";
    TechniqueSpec spec;
    spec.mName = "tCvFlowingWater";
    spec.mPassNum = 2;
    // The list position is the pass number while SKIN is the vertex kind, so the two differ by 2:
    // pass 0 takes index 0, built with SKIN=2, and pass 1 takes index 1, built with SKIN=3.
    spec.mVertex = {{source, "vs_flow", "vs_4_0", {"SKIN=2"}}, {source, "vs_flow", "vs_4_0", {"SKIN=3"}}};
    // One pixel shader, built with SKIN=2, serves both passes. Whatever it reads must therefore
    // also be output by the vertex shader built with SKIN=3.
    spec.mPixel = {{source, "ps_flow", "ps_4_0", {"SKIN=2"}}};
    // The pass selects the vertex shader and the pixel index stays 0, the reverse of the blur
    // above.
    spec.mPick = [](u32 pass, u32) { return Pick{pass, 0}; };
    return spec;
}

/// Pipeline skin + 7 x alpha type + 14 x mask: the vertex shader by the skin digit, the pixel shader by the
/// alpha type and the mask.
TechniqueSpec adhesion() {
    const char* source = "Adhesion.hlsl";
    TechniqueSpec spec;
    spec.mName = "tCvAdhesionPart";
    // The options run from the fastest digit to the slowest: skin has weight 1, AlphaType weight 7
    // and Mask weight 14. Reordering them, or adding a value to one, changes the meaning of the
    // pipeline numbers and must be matched in the shader lists and in mPick.
    spec.mOptions = {modelSkinOption(), {"AlphaType", 0, {"BLEND", "CUT"}}, {"Mask", 0, {"OFF", "ON"}}};
    const cShaderPackageWriter::Option skins = modelSkinOption();
    // The loop runs over every value of the skin option, its last one STREAMOUT included, so each
    // skin digit has a vertex shader at its own index and mPick needs no special case for digit 6.
    for (u32 skin = 0; skin < skins.mValues.size(); ++skin)
        spec.mVertex.push_back({source, "vs_adhesion", "vs_4_0", {"SKIN=" + std::to_string(skin)}});
    // Mask is the outer loop and alpha the inner one, which puts each pixel shader at index mask x
    // 2 + alpha. That is exactly what remains of the pipeline number once the skin digit is
    // divided out, so swapping the loops would exchange the CUT and the masked shaders.
    for (u32 mask = 0; mask < 2; ++mask) {
        for (u32 alpha = 0; alpha < 2; ++alpha)
            spec.mPixel.push_back({source,
                                   "ps_adhesion",
                                   "ps_4_0",
                                   {"ALPHA=" + std::to_string(alpha), "MASK=" + std::to_string(mask)}});
    }
    // The size is taken from the option itself, so the vertex list and the divisor in mPick can't
    // drift apart.
    const u32 skinNum = u32(skins.mValues.size());
    // skinNum is captured by value because the lambda is stored in the returned spec and outlives
    // this function. Example: pipeline 17 gives vertex shader 17 % 7 = 3 and pixel shader 17 / 7 =
    // 2, which is mask 1 with alpha 0, the masked BLEND shader for SKIN3.
    spec.mPick = [skinNum](u32, u32 pipeline) { return Pick{pipeline % skinNum, pipeline / skinNum}; };
    return spec;
}

}  // namespace

// The names and types are those of the flat water alone. Several look like the ocean's with
// another prefix but differ in type: the refraction amplitude and scale are TypeFloat4 here and
// TypeFloat there, so one list can't be derived from the other by renaming.
std::vector<PackageSpec::Parameter> flatWaterParameters() {
    using S = sShader;
    return named({{"CvFlatWaterTime", S::TypeFloat},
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
}

// Unlike the flat water, this list has no fog or near and far plane entries, and it passes the
// caustics settings as a switch and two separate floats instead of one TypeFloat4.
std::vector<PackageSpec::Parameter> oceanWaterParameters() {
    using S = sShader;
    return named({{"CvWaterTime", S::TypeFloat},
                  {"CvWaterNormalMapSampler", S::TypeSampler},
                  {"CvWaterCubeMapSampler", S::TypeSampler},
                  {"CvWaterSceneBufferSampler", S::TypeSampler},
                  {"CvWaterZBufferSampler", S::TypeSampler},
                  {"CvWaterCausticsSampler", S::TypeSampler},
                  {"CvWaterBumpHeight", S::TypeFloat},
                  {"CvWaterTextureScale", S::TypeFloat4},
                  {"CvWaterBumpSpeed", S::TypeFloat4},
                  {"CvWaterHdrMultiplier", S::TypeFloat},
                  {"CvWaterDeepColor", S::TypeFloat4},
                  {"CvWaterShallowColor", S::TypeFloat4},
                  {"CvWaterReflectionColor", S::TypeFloat4},
                  {"CvWaterCausticsColor", S::TypeFloat4},
                  {"CvWaterReflectionAmount", S::TypeFloat},
                  {"CvWaterAmount", S::TypeFloat},
                  {"CvWaterAmp", S::TypeFloat},
                  {"CvWaterFreq", S::TypeFloat},
                  {"CvWaterTransparency", S::TypeFloat4},
                  {"CvWaterScattering", S::TypeFloat4},
                  {"CvWaterDepthEnable", S::TypeBool},
                  {"CvWaterBackfaceCubeMapEnable", S::TypeBool},
                  {"CvWaterCubeMapLod", S::TypeFloat},
                  {"CvWaterRefractionAmp", S::TypeFloat},
                  {"CvWaterRefractionScale", S::TypeFloat},
                  {"CvWaterFilterEnable", S::TypeBool},
                  {"CvWaterFilterHeightOffset", S::TypeFloat},
                  {"CvWaterFilterRange", S::TypeFloat4},
                  {"CvWaterCausticsEnable", S::TypeBool},
                  {"CvWaterCausticsScale", S::TypeFloat},
                  {"CvWaterCausticsFluctuation", S::TypeFloat}});
}

// One list serves the whole package, so the simulation techniques and the surface technique draw
// on the same names. The samplers carry no package prefix, unlike the other entries.
std::vector<PackageSpec::Parameter> interactiveWaterParameters() {
    using S = sShader;
    return named({{"SamplerHMap", S::TypeSampler},
                  {"SamplerHMapFilter", S::TypeSampler},
                  {"SamplerVMap", S::TypeSampler},
                  {"SamplerNormalMap", S::TypeSampler},
                  {"SamplerNormalMapFilter", S::TypeSampler},
                  {"SamplerModifyMap", S::TypeSampler},
                  {"SamplerMaskMap", S::TypeSampler},
                  {"SamplerReflectionMap", S::TypeSampler},
                  {"SamplerRefractionMap", S::TypeSampler},
                  {"SamplerDepthMap", S::TypeSampler},
                  {"CvInteractiveWaterSpringConstant", S::TypeFloat},
                  {"CvInteractiveWaterDamping", S::TypeFloat},
                  {"CvInteractiveWaterMaxAmplitude", S::TypeFloat},
                  {"CvInteractiveWaterMaxVelocity", S::TypeFloat},
                  {"CvInteractiveWaterMeshMapSize", S::TypeFloat},
                  {"CvInteractiveWaterReflectScale", S::TypeFloat},
                  {"CvInteractiveWaterRefractScale", S::TypeFloat},
                  {"CvInteractiveWaterNear", S::TypeFloat},
                  {"CvInteractiveWaterFar", S::TypeFloat},
                  {"CvInteractiveWaterFogFar", S::TypeFloat},
                  {"CvInteractiveWaterBias", S::TypeFloat},
                  {"CvInteractiveWaterMeshSize", S::TypeFloat4},
                  {"CvInteractiveWaterColor", S::TypeFloat4}});
}

/// 0 the surface from above, 1 the underside, 2 the underwater filter (the 32-byte screen vertex), 3 depth.
PackageSpec flatWaterPackage(const char* vertexProfile, const char* pixelProfile) {
    // The profiles come from the caller, so the same pass layout can be built for more than one
    // shader model. Only the profile strings change, not the entries or the defines.
    const char* source = "FlatWater.hlsl";
    TechniqueSpec spec;
    spec.mName = "CvFlatWater";
    spec.mPassNum = 4;
    spec.mVertex = {{source, "vs_surface", vertexProfile, {}}, {source, "vs_filter", vertexProfile, {}}};
    // The entries are listed in pass order, since mPick uses the pass as the pixel shader index. A
    // new entry in the middle would renumber the passes after it.
    for (const char* entry : {"ps_top", "ps_underside", "ps_filter", "ps_depth"})
        spec.mPixel.push_back({source, entry, pixelProfile, {}});
    // Only the filter pass takes vs_filter: pass 2 gives Pick{1, 2}, while pass 3 returns to
    // vs_surface with Pick{0, 3}. The u suffixes keep the chosen index unsigned, as brace
    // initialisation rejects a narrowing conversion from a run-time int.
    spec.mPick = [](u32 pass, u32) { return Pick{pass == 2 ? 1u : 0u, pass}; };
    return {"system\\cvshader\\CvFlatWater", {spec}, flatWaterParameters()};
}

/// 0-3 the surface and underside, without and with refraction; 4 the surface mask; 5-7 the screen passes
/// (filter, alpha clear, stencil mark) over the 32-byte screen vertex.
PackageSpec oceanWaterPackage(const char* vertexProfile, const char* pixelProfile) {
    const char* source = "Water.hlsl";
    TechniqueSpec spec;
    spec.mName = "CvOceanWater";
    spec.mPassNum = 8;
    spec.mVertex = {{source, "vs_surface", vertexProfile, {}}, {source, "vs_screen", vertexProfile, {}}};
    // There are eight entries for the eight passes of mPassNum, again in pass order. The surface
    // entries come first and the screen entries last, which lets mPick separate them with one
    // comparison.
    for (const char* entry : {"ps_top", "ps_top_refract", "ps_under", "ps_under_refract", "ps_mask",
                              "ps_filter", "ps_clear_alpha", "ps_stencil"})
        spec.mPixel.push_back({source, entry, pixelProfile, {}});
    // The border lies between the mask and the filter: pass 4 gives Pick{0, 4}, ps_mask over
    // vs_surface, and pass 5 gives Pick{1, 5}, ps_filter over vs_screen. A surface pass added
    // before the filter would have to move the 5 as well as mPassNum.
    spec.mPick = [](u32 pass, u32) { return Pick{pass >= 5 ? 1u : 0u, pass}; };
    return {"system\\cvshader\\CvWater", {spec}, oceanWaterParameters()};
}

/// The simulation passes over the 20-byte quad vertex, then the surface.
PackageSpec interactiveWaterPackage(const char* vertexProfile, const char* pixelProfile,
                                    ShaderBuild surfaceVertex) {
    // The surface's vertex shader arrives as a complete build, because it may need another source
    // or profile than the simulation. Its pixel shader still comes from this source with the
    // common profile.
    const char* source = "InteractiveWater.hlsl";
    // This build is reused by each simulation technique in the loop, so it is kept const and
    // passed on without being moved, unlike surfaceVertex, which is used once.
    const ShaderBuild sim{source, "vs_sim", vertexProfile, {}};
    PackageSpec package;
    package.mPath = "system\\cvshader\\CvInteractiveWater";
    // Each simulation step is a technique of its own, selected by name and not by pass number.
    // std::pair deduces const char* for both members, so literals of different lengths still form
    // one list type.
    for (const auto& [name, entry] : {std::pair{"tCvInteractiveWaterUpdateHMap", "ps_height"},
                                      std::pair{"tCvInteractiveWaterUpdateVMap", "ps_velocity"},
                                      std::pair{"tCvInteractiveWaterUpdateNormalMap", "ps_normal"},
                                      std::pair{"tCvInteractiveWaterModifyHVMap", "ps_copy"},
                                      std::pair{"tCvInteractiveWaterModifyEFMap", "ps_force"},
                                      std::pair{"tCvInteractiveWaterClearMap", "ps_clear"}})
        package.mTechniques.push_back(singleTechnique(name, sim, {source, entry, pixelProfile, {}}));
    package.mTechniques.push_back(singleTechnique("tCvInteractiveWaterGeometory", std::move(surfaceVertex),
                                                  {source, "ps_surface", pixelProfile, {}}));
    package.mParameters = interactiveWaterParameters();
    return package;
}

std::vector<PackageSpec> scenePackages() {
    // The blur package sets no mParameters, so its list stays empty.
    PackageSpec filter;
    filter.mPath = "system\\cvshader\\CvFilter";
    filter.mTechniques = {gaussianBlur()};
    const PackageSpec flat = flatWaterPackage("vs_4_0", "ps_4_0");
    const PackageSpec ocean = oceanWaterPackage("vs_4_0", "ps_4_0");
    // The last argument is the surface's vertex build, given here in the same source and profile
    // as the rest of the package.
    const PackageSpec simulation =
        interactiveWaterPackage("vs_4_0", "ps_4_0", {"InteractiveWater.hlsl", "vs_surface", "vs_4_0", {}});
    using S = sShader;
    PackageSpec flowing;
    flowing.mPath = "system\\cvshader\\CvFlowingWater";
    flowing.mTechniques = {flowingWater()};
    flowing.mParameters = named({{"gCvFlowingWaterSampler", S::TypeSampler},
                                 {"gCvFlowingWaterColor", S::TypeFloat4},
                                 {"gCvFlowingWaterReflectColor", S::TypeFloat4},
                                 {"gCvFlowingWaterHeight", S::TypeFloat4},
                                 {"gCvFlowingWaterCycle", S::TypeFloat4},
                                 {"gCvFlowingWaterTime", S::TypeFloat},
                                 {"gCvFlowingWaterMipLevel", S::TypeFloat}});
    PackageSpec adhesionPackage;
    adhesionPackage.mPath = "system\\cvshader\\CvAdhesion";
    adhesionPackage.mTechniques = {adhesion()};
    adhesionPackage.mParameters = named({{"AdhesionSampler", S::TypeSampler},
                                         {"gCvAdhesionDir", S::TypeFloat4},
                                         {"gCvAdhesionColor", S::TypeFloat4}});
    // Appended separately because it takes four registers and named() would declare it with one,
    // leaving the other three out of the declaration.
    adhesionPackage.mParameters.push_back({"gCvAdhesionProj", S::TypeFloat4, 4});
    return {filter, flat, ocean, simulation, flowing, adhesionPackage};
}
