// The Direct3D 9 program's own packages, in shader model 3: "system\shader" with the screen passes, the
// occlusion probe, the primitive vertex, the GPU particles and the model techniques, the stage sky's, the
// movie decoder's, the mirror's blur, the environment map's, the water surfaces' and the light shaft's.
#include "ShaderPackageBuilderDx9.h"
#include "sShader.h"

namespace {

using Pick = TechniqueSpec::Pick;

const ShaderBuild kQuad = vertexDx9("Screen.hlsl", "vs_quad");
const ShaderBuild kTexelQuad = vertexDx9("Screen.hlsl", "vs_quad_texel");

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
            spec.mPixel.push_back(pixelDx9("Screen.hlsl", "ps_backbuffer",
                                           {define("FILTER", filter), define("GAMMA", 1 - gamma)}));
    }
    spec.mPick = [](u32, u32 pipeline) { return Pick{0, pipeline}; };
    return spec;
}

TechniqueSpec occlusion() {
    return singleTechnique("tCvOcclusion", vertexDx9("Occlusion.hlsl", "vs_occlusion"),
                           pixelDx9("Occlusion.hlsl", "ps_occlusion"));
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
    spec.mVertex = {vertexDx9("Primitive.hlsl", "vs_prim", {"SCREEN=0"}),
                    vertexDx9("Primitive.hlsl", "vs_prim", {"SCREEN=1"})};
    for (u32 texture = 0; texture < 3; ++texture) {
        for (u32 shade = 0; shade < 2; ++shade)
            spec.mPixel.push_back(
                pixelDx9("Primitive.hlsl", "ps_prim",
                         {"SCREEN=1", define("TEXTURE", texture), "FOG=0", define("SHADE", shade)}));
    }
    for (u32 texture = 0; texture < 3; ++texture) {
        for (u32 fog = 0; fog < 3; ++fog) {
            for (u32 shade = 0; shade < 3; ++shade)
                spec.mPixel.push_back(pixelDx9(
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
        spec.mVertex.push_back(vertexDx9("GpuParticle.hlsl", "vs_particle", {define("TEXTURED", textured)}));
        spec.mPixel.push_back(pixelDx9("GpuParticle.hlsl", "ps_particle", {define("TEXTURED", textured)}));
    }
    spec.mPick = [](u32, u32 pipeline) { return Pick{pipeline, pipeline}; };
    return spec;
}

}  // namespace

std::vector<PackageSpec> engineDx9Packages() {
    PackageSpec base;
    base.mPath = "system\\shader";
    base.mTechniques = {
        quadPasses("tCvScreenClear", 1, {pixelDx9("Screen.hlsl", "ps_colour")}), backBufferCopy(),
        quadPasses("tCvYUY2Copy", 2,
                   {pixelDx9("Screen.hlsl", "ps_yuy2_pack"), pixelDx9("Screen.hlsl", "ps_yuy2_unpack")},
                   [](u32 pass) { return pass; }),
        // Pass 12 copies linearly, pass 14 filters by hand; the others copy texel for texel.
        quadPasses("tCvScreenCopy", 15,
                   {pixelDx9("Screen.hlsl", "ps_copy"), pixelDx9("Screen.hlsl", "ps_linear"),
                    pixelDx9("Screen.hlsl", "ps_manual")},
                   [](u32 pass) { return pass == 12   ? 1u
                                         : pass == 14 ? 2u
                                                      : 0u; }),
        quadPasses("tCvReductionZCopy", 1, {pixelDx9("Screen.hlsl", "ps_reduction_z")}),
        quadPasses("tCvLDR2Copy", 1, {pixelDx9("Screen.hlsl", "ps_ldr2")}),
        // The mirror's image into its texture, at display range like the LDR2 copy.
        texelPasses("tCvRGBICopy", 1, {pixelDx9("Screen.hlsl", "ps_ldr2")}), occlusion(), primStandard(),
        gpuParticleBatch()};
    for (TechniqueSpec& technique : modelTechniquesDx9())
        base.mTechniques.push_back(std::move(technique));
    for (TechniqueSpec& technique : filterTechniquesDx9())
        base.mTechniques.push_back(std::move(technique));
    // The shadow units and the GPU particle system register their parameters by name.
    base.mParameters = shadowParametersDx9();
    const std::vector<PackageSpec::Parameter> patterns = particlePatternParameters();
    base.mParameters.insert(base.mParameters.end(), patterns.begin(), patterns.end());
    PackageSpec filter;
    filter.mPath = "system\\cvshader\\CvFilter";
    filter.mTechniques = {texelPasses("tCvFilterGaussianBlur", 2,
                                      {pixelDx9("FilterGaussian.hlsl", "ps_gaussian", {"VERTICAL=0"}),
                                       pixelDx9("FilterGaussian.hlsl", "ps_gaussian", {"VERTICAL=1"})},
                                      [](u32 pass) { return pass; })};
    // The blur reads a level of its own choosing, which only the assembly's texldl does; so does the
    // interactive water surface's vertex program, which reads the height map.
    return {base,
            skyPackageDx9(),
            moviePackage(quadPasses("CvYUVDecoder", 1, {pixelDx9("YUVDecoder.hlsl", "ps_yuv")})),
            filter,
            envmapPackage("vs_3_0", "ps_3_0", pixelDx9("EnvmapBlur.asm", "main")),
            flatWaterPackage("vs_3_0", "ps_3_0"),
            oceanWaterPackage("vs_3_0", "ps_3_0"),
            interactiveWaterPackage("vs_3_0", "ps_3_0", vertexDx9("InteractiveWaterSurface.asm", "main")),
            lightShaftPackage("vs_3_0", "ps_3_0")};
}
