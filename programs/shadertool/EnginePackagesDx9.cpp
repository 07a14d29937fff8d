// The Direct3D 9 program's own packages, in shader model 3: "system\shader" with the screen passes, the
// occlusion probe, the primitive vertex, the GPU particles and the model techniques, the stage sky's, the
// movie decoder's, the mirror's blur, the environment map's, the water surfaces' and the light shaft's.
#include "ShaderPackageBuilderDx9.h"
#include "sShader.h"

namespace {

using Pick = TechniqueSpec::Pick;

ShaderBuild vertex(const char* source, const char* entry, std::vector<std::string> defines = {}) {
    return {source, entry, "vs_3_0", std::move(defines)};
}

ShaderBuild pixel(const char* source, const char* entry, std::vector<std::string> defines = {}) {
    return {source, entry, "ps_3_0", std::move(defines)};
}

std::string define(const char* name, u32 value) { return std::string(name) + "=" + std::to_string(value); }

const ShaderBuild kQuad = vertex("Screen.hlsl", "vs_quad");
const ShaderBuild kTexelQuad = vertex("Screen.hlsl", "vs_quad_texel");

/// Passes over the screen quad: `pick(pass)` is the pixel build of a pass.
TechniqueSpec quadPasses(
    const char* name, u32 passNum, std::vector<ShaderBuild> pixels,
    std::function<u32(u32 pass)> pick = [](u32) { return 0u; }) {
    TechniqueSpec spec;
    spec.mName = name;
    spec.mPassNum = passNum;
    spec.mVertex = {kQuad};
    spec.mPixel = std::move(pixels);
    spec.mPick = [pick](u32 pass, u32) { return Pick{0, pick(pass)}; };
    return spec;
}

/// Passes over a quad without the half texel in its coordinates.
TechniqueSpec texelPasses(
    const char* name, u32 passNum, std::vector<ShaderBuild> pixels,
    std::function<u32(u32 pass)> pick = [](u32) { return 0u; }) {
    TechniqueSpec spec = quadPasses(name, passNum, std::move(pixels), std::move(pick));
    spec.mVertex = {kTexelQuad};
    return spec;
}

/// Pipelines 0, 2, 4: point, linear and hand-filtered copies through the software gamma; the odd ones the
/// same without it.
TechniqueSpec backBufferCopy() {
    TechniqueSpec spec;
    spec.mName = "tCvBackBufferCopy";
    spec.mOptions = {{"Gamma", 0, {"ON", "OFF"}}, {"Filter", 0, {"COPY", "LINEAR", "MANUAL"}}};
    spec.mVertex = {kQuad};
    for (u32 filter = 0; filter < 3; ++filter) {
        for (u32 gamma = 0; gamma < 2; ++gamma)
            spec.mPixel.push_back(pixel("Screen.hlsl", "ps_backbuffer",
                                        {define("FILTER", filter), define("GAMMA", 1 - gamma)}));
    }
    spec.mPick = [](u32, u32 pipeline) { return Pick{0, pipeline}; };
    return spec;
}

TechniqueSpec occlusion() {
    TechniqueSpec spec;
    spec.mName = "tCvOcclusion";
    spec.mVertex = {vertex("Occlusion.hlsl", "vs_occlusion")};
    spec.mPixel = {pixel("Occlusion.hlsl", "ps_occlusion")};
    spec.mPick = [](u32, u32) { return Pick{0, 0}; };
    return spec;
}

/// The primitive vertex's 1,152 pipelines, digits from the lowest: screen position, base texture (none,
/// plain, scaled), normal texture, mask texture, NOT bit 10, shading variant and fog mode. The normal and
/// mask digits and bit 10 keep the shaders of the other digits; shading variants 1 and 7 fade by the
/// occlusion probe (read in the pixel stage, since there is no vertex texture fetch), 2 by the volume
/// depth, the others draw plain; screen primitives have no fog and no volume blend.
TechniqueSpec primStandard() {
    TechniqueSpec spec;
    spec.mName = "tCvPrimStandard";
    spec.mOptions = primStandardOptions();
    spec.mVertex = {vertex("Primitive.hlsl", "vs_prim", {"SCREEN=0"}),
                    vertex("Primitive.hlsl", "vs_prim", {"SCREEN=1"})};
    for (u32 texture = 0; texture < 3; ++texture) {
        for (u32 shade = 0; shade < 2; ++shade)
            spec.mPixel.push_back(
                pixel("Primitive.hlsl", "ps_prim",
                      {"SCREEN=1", define("TEXTURE", texture), "FOG=0", define("SHADE", shade)}));
    }
    for (u32 texture = 0; texture < 3; ++texture) {
        for (u32 fog = 0; fog < 3; ++fog) {
            for (u32 shade = 0; shade < 3; ++shade)
                spec.mPixel.push_back(pixel(
                    "Primitive.hlsl", "ps_prim",
                    {"SCREEN=0", define("TEXTURE", texture), define("FOG", fog), define("SHADE", shade)}));
        }
    }
    spec.mPick = [](u32, u32 pipeline) {
        const u32 screen = pipeline % 2, texture = pipeline / 2 % 3, blend = pipeline / 48 % 8,
                  fog = pipeline / 384;
        const u32 shade = blend == 1 || blend == 7 ? 1 : blend == 2 ? 2 : 0;
        if (screen)
            return Pick{1, texture * 2 + (shade == 1 ? 1 : 0)};
        return Pick{0, 6 + (texture * 3 + fog) * 3 + shade};
    };
    return spec;
}

/// GPU particles: pipeline 1 textured, 0 not.
TechniqueSpec gpuParticleBatch() {
    TechniqueSpec spec;
    spec.mName = "tCvPrimGpuParticleBatch";
    spec.mOptions = {{"Texture", 0, {"OFF", "ON"}}};
    for (u32 textured = 0; textured < 2; ++textured) {
        spec.mVertex.push_back(vertex("GpuParticle.hlsl", "vs_particle", {define("TEXTURED", textured)}));
        spec.mPixel.push_back(pixel("GpuParticle.hlsl", "ps_particle", {define("TEXTURED", textured)}));
    }
    spec.mPick = [](u32, u32 pipeline) { return Pick{pipeline, pipeline}; };
    return spec;
}

/// The environment-map unit's passes over a cube face: one pass, one pipeline each.
TechniqueSpec envmap(const char* name, ShaderBuild pixelBuild) {
    TechniqueSpec spec;
    spec.mName = name;
    spec.mVertex = {vertex("Envmap.hlsl", "vs_face")};
    spec.mPixel = {std::move(pixelBuild)};
    spec.mPick = [](u32, u32) { return Pick{0, 0}; };
    return spec;
}

/// One technique over one vertex and one pixel build.
TechniqueSpec single(const char* name, ShaderBuild vertexBuild, ShaderBuild pixelBuild) {
    TechniqueSpec spec;
    spec.mName = name;
    spec.mVertex = {std::move(vertexBuild)};
    spec.mPixel = {std::move(pixelBuild)};
    spec.mPick = [](u32, u32) { return Pick{0, 0}; };
    return spec;
}

/// 0 the surface from above, 1 the underside, 2 the underwater filter (the 32-byte screen vertex), 3 depth.
TechniqueSpec flatWater() {
    const char* source = "FlatWater.hlsl";
    TechniqueSpec spec;
    spec.mName = "CvFlatWater";
    spec.mPassNum = 4;
    spec.mVertex = {vertex(source, "vs_surface"), vertex(source, "vs_filter")};
    for (const char* entry : {"ps_top", "ps_underside", "ps_filter", "ps_depth"})
        spec.mPixel.push_back(pixel(source, entry));
    spec.mPick = [](u32 pass, u32) { return Pick{pass == 2 ? 1u : 0u, pass}; };
    return spec;
}

/// 0-3 the surface and underside, without and with refraction; 4 the surface mask; 5-7 the screen passes
/// (filter, alpha clear, stencil mark) over the 32-byte screen vertex.
TechniqueSpec oceanWater() {
    const char* source = "Water.hlsl";
    TechniqueSpec spec;
    spec.mName = "CvOceanWater";
    spec.mPassNum = 8;
    spec.mVertex = {vertex(source, "vs_surface"), vertex(source, "vs_screen")};
    for (const char* entry : {"ps_top", "ps_top_refract", "ps_under", "ps_under_refract", "ps_mask",
                              "ps_filter", "ps_clear_alpha", "ps_stencil"})
        spec.mPixel.push_back(pixel(source, entry));
    spec.mPick = [](u32 pass, u32) { return Pick{pass >= 5 ? 1u : 0u, pass}; };
    return spec;
}

/// The interactive water's simulation passes over the 20-byte quad vertex, and its surface.
std::vector<TechniqueSpec> interactiveWater() {
    const char* source = "InteractiveWater.hlsl";
    const ShaderBuild sim = vertex(source, "vs_sim");
    std::vector<TechniqueSpec> out;
    for (const auto& [name, entry] : {std::pair{"tCvInteractiveWaterUpdateHMap", "ps_height"},
                                      std::pair{"tCvInteractiveWaterUpdateVMap", "ps_velocity"},
                                      std::pair{"tCvInteractiveWaterUpdateNormalMap", "ps_normal"},
                                      std::pair{"tCvInteractiveWaterModifyHVMap", "ps_copy"},
                                      std::pair{"tCvInteractiveWaterModifyEFMap", "ps_force"},
                                      std::pair{"tCvInteractiveWaterClearMap", "ps_clear"}})
        out.push_back(single(name, sim, pixel(source, entry)));
    // The surface's vertex program reads the height map, which only the assembly's texldl does.
    out.push_back(single("tCvInteractiveWaterGeometory", vertex("InteractiveWaterSurface.asm", "main"),
                         pixel(source, "ps_surface")));
    return out;
}

}  // namespace

std::vector<PackageSpec> engineDx9Packages() {
    PackageSpec base;
    base.mPath = "system\\shader";
    base.mTechniques = {
        quadPasses("tCvScreenClear", 1, {pixel("Screen.hlsl", "ps_colour")}), backBufferCopy(),
        quadPasses("tCvYUY2Copy", 2,
                   {pixel("Screen.hlsl", "ps_yuy2_pack"), pixel("Screen.hlsl", "ps_yuy2_unpack")},
                   [](u32 pass) { return pass; }),
        // Pass 12 copies linearly, pass 14 filters by hand; the others copy texel for texel.
        quadPasses("tCvScreenCopy", 15,
                   {pixel("Screen.hlsl", "ps_copy"), pixel("Screen.hlsl", "ps_linear"),
                    pixel("Screen.hlsl", "ps_manual")},
                   [](u32 pass) { return pass == 12   ? 1u
                                         : pass == 14 ? 2u
                                                      : 0u; }),
        quadPasses("tCvReductionZCopy", 1, {pixel("Screen.hlsl", "ps_reduction_z")}),
        quadPasses("tCvLDR2Copy", 1, {pixel("Screen.hlsl", "ps_ldr2")}),
        // The mirror's image into its texture, at display range like the LDR2 copy.
        texelPasses("tCvRGBICopy", 1, {pixel("Screen.hlsl", "ps_ldr2")}), occlusion(), primStandard(),
        gpuParticleBatch()};
    for (TechniqueSpec& technique : modelTechniquesDx9())
        base.mTechniques.push_back(std::move(technique));
    for (TechniqueSpec& technique : filterTechniquesDx9())
        base.mTechniques.push_back(std::move(technique));
    // The shadow units and the GPU particle system register their parameters by name.
    base.mParameters = shadowParametersDx9();
    base.mParameters.insert(base.mParameters.end(), {{"PatternSize", sShader::TypeFloat4, 1},
                                                     {"PatternRowNum", sShader::TypeInt, 1},
                                                     {"PatternTotalNum", sShader::TypeInt, 1}});
    PackageSpec movie;
    movie.mPath = "system\\cvshader\\CvYUVDecoder";
    movie.mTechniques = {quadPasses("CvYUVDecoder", 1, {pixel("YUVDecoder.hlsl", "ps_yuv")})};
    for (const char* sampler : {"CvYUVDecoderYSampler", "CvYUVDecoderUSampler", "CvYUVDecoderVSampler"})
        movie.mParameters.push_back({sampler, sShader::TypeSampler, 1});
    PackageSpec filter;
    filter.mPath = "system\\cvshader\\CvFilter";
    filter.mTechniques = {texelPasses("tCvFilterGaussianBlur", 2,
                                      {pixel("FilterGaussian.hlsl", "ps_gaussian", {"VERTICAL=0"}),
                                       pixel("FilterGaussian.hlsl", "ps_gaussian", {"VERTICAL=1"})},
                                      [](u32 pass) { return pass; })};
    PackageSpec envmapPackage;
    envmapPackage.mPath = "system\\cvshader\\CvEnvmap";
    // The blur reads a level of its own choosing, which only the assembly's texldl does.
    envmapPackage.mTechniques = {envmap("tCvEnvmapCubicBlur", pixel("EnvmapBlur.asm", "main")),
                                 envmap("tCvEnvmapBlend", pixel("Envmap.hlsl", "ps_blend"))};
    envmapPackage.mParameters = {{"gCvEnvmapUpVector", sShader::TypeFloat4, 1},
                                 {"gCvEnvmapDelta", sShader::TypeFloat, 1},
                                 {"gCvEnvmapPow", sShader::TypeFloat, 1},
                                 {"gCvEnvmapMipLevel", sShader::TypeFloat, 1},
                                 {"gCvEnvmapBlendFactor", sShader::TypeFloat, 1}};
    for (const char* sampler :
         {"CvSamplerEnvmapCubeMap", "CvSamplerEnvmapCubeMapSource0", "CvSamplerEnvmapCubeMapSource1"})
        envmapPackage.mParameters.push_back({sampler, sShader::TypeSampler, 1});
    PackageSpec flat;
    flat.mPath = "system\\cvshader\\CvFlatWater";
    flat.mTechniques = {flatWater()};
    flat.mParameters = flatWaterParameters();
    PackageSpec ocean;
    ocean.mPath = "system\\cvshader\\CvWater";
    ocean.mTechniques = {oceanWater()};
    ocean.mParameters = oceanWaterParameters();
    PackageSpec simulation;
    simulation.mPath = "system\\cvshader\\CvInteractiveWater";
    simulation.mTechniques = interactiveWater();
    simulation.mParameters = interactiveWaterParameters();
    PackageSpec shaft;
    shaft.mPath = "system\\cvshader\\CvLightShaft";
    shaft.mTechniques = {
        single("LightShaft", vertex("LightShaft.hlsl", "vs_shaft"), pixel("LightShaft.hlsl", "ps_shaft"))};
    shaft.mParameters = lightShaftParameters();
    return {base, skyPackageDx9(), movie, filter, envmapPackage, flat, ocean, simulation, shaft};
}
