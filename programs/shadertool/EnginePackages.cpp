// The engine's own shader packages: "system\shader10", the techniques the engine's passes draw with, and
// the movie unit's decoder.
#include "ShaderPackageBuilder.h"
#include "sShader.h"

namespace {

using Pick = TechniqueSpec::Pick;

// Shared by the techniques that draw a full quad, so a change to its outputs has to suit the pixel
// shaders of all of them.
const ShaderBuild kQuad = shaderBuild("Screen.hlsl", "vs_quad", "vs_4_0");

/// One pass and one pipeline: the quad vertex shader and one pixel shader.
TechniqueSpec single(const char* name, const ShaderBuild& pixel) {
    return singleTechnique(name, kQuad, pixel);
}

// Five passes over one vertex shader, each with a pixel shader of its own. The pass number is the
// index into the pixel list, so the count and the order of that list must stay in step with the
// passes.
TechniqueSpec resolve() {
    TechniqueSpec spec;
    spec.mName = "tCvResolve";
    spec.mPassNum = 5;
    spec.mVertex = {shaderBuild("Resolve.hlsl", "vs_resolve", "vs_4_0")};
    // Rows: one sample, 2, 4 and 8 samples, depth.
    spec.mPixel = {shaderBuild("Resolve.hlsl", "ps_resolve", "ps_4_0"),
                   shaderBuild("Resolve.hlsl", "ps_resolve", "ps_4_0", {"SAMPLES=2"}),
                   shaderBuild("Resolve.hlsl", "ps_resolve", "ps_4_0", {"SAMPLES=4"}),
                   shaderBuild("Resolve.hlsl", "ps_resolve", "ps_4_0", {"SAMPLES=8"}),
                   shaderBuild("Resolve.hlsl", "ps_resolve_depth", "ps_4_0")};
    // A pick is the index of the vertex shader, then that of the pixel shader, for a given pass
    // and pipeline.
    spec.mPick = [](u32 pass, u32) { return Pick{0, pass}; };
    return spec;
}

// Two gamma states times three filters make six pipelines of one pass. The pipeline number is used
// directly as the pixel shader's index, so the shaders must be listed in the order in which the
// options count.
TechniqueSpec backBufferCopy() {
    TechniqueSpec spec;
    spec.mName = "tCvBackBufferCopy";
    spec.mOptions = {{"Gamma", 0, {"OFF", "ON"}}, {"Filter", 0, {"COPY", "LINEAR", "MANUAL"}}};
    spec.mVertex = {kQuad};
    // Gamma is the first option and so changes fastest, which makes it the inner loop. Pipeline 3
    // is gamma ON with LINEAR, and entry 3 of the list is built with FILTER=1 and GAMMA=1.
    for (u32 filter = 0; filter < 3; ++filter) {
        for (u32 gamma = 0; gamma < 2; ++gamma)
            spec.mPixel.push_back(
                shaderBuild("Screen.hlsl", "ps_backbuffer", "ps_4_0",
                            {"FILTER=" + std::to_string(filter), "GAMMA=" + std::to_string(gamma)}));
    }
    spec.mPick = [](u32, u32 pipeline) { return Pick{0, pipeline}; };
    return spec;
}

// Pass 0 packs and pass 1 unpacks, both over the same quad, with the pass number as the pixel
// shader's index.
TechniqueSpec yuy2Copy() {
    TechniqueSpec spec;
    spec.mName = "tCvYUY2Copy";
    spec.mPassNum = 2;
    spec.mVertex = {kQuad};
    spec.mPixel = {shaderBuild("Screen.hlsl", "ps_yuy2_pack", "ps_4_0"),
                   shaderBuild("Screen.hlsl", "ps_yuy2_unpack", "ps_4_0")};
    spec.mPick = [](u32 pass, u32) { return Pick{0, pass}; };
    return spec;
}

// Thirteen passes share three pixel shaders, so unlike the techniques above the pass number cannot
// serve as the index.
TechniqueSpec screenCopy() {
    TechniqueSpec spec;
    spec.mName = "tCvScreenCopy";
    spec.mPassNum = 13;
    spec.mVertex = {kQuad};
    spec.mPixel = {shaderBuild("Screen.hlsl", "ps_copy", "ps_4_0"),
                   shaderBuild("Screen.hlsl", "ps_mip", "ps_4_0"),
                   shaderBuild("Screen.hlsl", "ps_restore", "ps_4_0")};
    // Pass 6 takes ps_mip and pass 12 ps_restore; the other eleven take ps_copy.
    spec.mPick = [](u32 pass, u32) { return Pick{0, pass == 6 ? 1u : pass == 12 ? 2u : 0u}; };
    return spec;
}

TechniqueSpec occlusion() {
    return singleTechnique("tCvOcclusion", shaderBuild("Occlusion.hlsl", "vs_occlusion", "vs_4_0"),
                           shaderBuild("Occlusion.hlsl", "ps_occlusion", "ps_4_0"));
}

/// The primitive vertex's 1,152 pipelines: screen or world position, the base texture (none, plain,
/// scaled) and for world primitives the fog mode. The normal and mask textures, the shader switch and the
/// blend variant keep the shaders of their pipeline's other digits.
TechniqueSpec primStandard() {
    // Only twelve pixel and two vertex shaders are built for all the pipelines. The pick reads the
    // three option digits that matter from the pipeline number and ignores the rest, so many
    // pipelines share a shader.
    TechniqueSpec spec;
    spec.mName = "tCvPrimStandard";
    spec.mOptions = primStandardOptions();
    // The screen variant comes first here although its option digit is 1, so the pick turns the
    // digit round: ON gives vertex shader 0, OFF gives 1.
    spec.mVertex = {shaderBuild("Primitive.hlsl", "vs_prim", "vs_4_0", {"SCREEN=1"}),
                    shaderBuild("Primitive.hlsl", "vs_prim", "vs_4_0", {"SCREEN=0"})};
    // Entries 0 to 2 are the screen shaders. They are built without fog because the pick does not
    // look at the fog digit for them.
    for (u32 texture = 0; texture < 3; ++texture)
        spec.mPixel.push_back(shaderBuild("Primitive.hlsl", "ps_prim", "ps_4_0",
                                          {"SCREEN=1", "TEXTURE=" + std::to_string(texture), "FOG=0"}));
    // Entries 3 to 11 are the world shaders, with fog as the fastest index; the pick's 3 + texture
    // * 3 + fog depends on this nesting.
    for (u32 texture = 0; texture < 3; ++texture) {
        for (u32 fog = 0; fog < 3; ++fog)
            spec.mPixel.push_back(shaderBuild(
                "Primitive.hlsl", "ps_prim", "ps_4_0",
                {"SCREEN=0", "TEXTURE=" + std::to_string(texture), "FOG=" + std::to_string(fog)}));
    }
    spec.mPick = [](u32, u32 pipeline) {
        // The options count like the digits of a number, the first one fastest. The six before Fog
        // have 2 * 3 * 2 * 2 * 2 * 8 = 384 combinations, hence the divisor. Pipeline 772 has
        // screen 0, texture 386 % 3 = 2 and fog 2, so it takes vertex shader 1 and pixel shader 3
        // + 6 + 2 = 11, the last one.
        const u32 screen = pipeline % 2, texture = pipeline / 2 % 3, fog = pipeline / 384;
        return screen ? Pick{0, texture} : Pick{1, 3 + texture * 3 + fog};
    };
    return spec;
}

/// GPU particles: pipeline 1 textured, 0 not.
TechniqueSpec gpuParticleBatch() {
    TechniqueSpec spec;
    spec.mName = "tCvPrimGpuParticleBatch";
    spec.mOptions = {{"Texture", 0, {"OFF", "ON"}}};
    // Both stages are built with the same define and added in step, so that index 0 is the plain
    // pair and index 1 the textured one.
    for (u32 textured = 0; textured < 2; ++textured) {
        const std::string define = "TEXTURED=" + std::to_string(textured);
        spec.mVertex.push_back(shaderBuild("GpuParticle.hlsl", "vs_particle", "vs_4_0", {define}));
        spec.mPixel.push_back(shaderBuild("GpuParticle.hlsl", "ps_particle", "ps_4_0", {define}));
    }
    // The two indices must stay equal: a vertex shader is meant to run with the pixel shader built
    // from the same define.
    spec.mPick = [](u32, u32 pipeline) { return Pick{pipeline, pipeline}; };
    return spec;
}

/// The movie unit's decoder: its quad and the planes turned into colour.
TechniqueSpec yuvDecoder() {
    return singleTechnique("CvYUVDecoder", shaderBuild("YUVDecoder.hlsl", "vs_yuv", "vs_4_0"),
                           shaderBuild("YUVDecoder.hlsl", "ps_yuv", "ps_4_0"));
}

}  // namespace

// The order and the number of values here fix the pipeline numbers. primStandard takes those
// numbers apart with constants of its own, so an option added, moved or given another value needs
// its divisors changed too.
std::vector<cShaderPackageWriter::Option> primStandardOptions() {
    return {{"Screen", 0, {"OFF", "ON"}},
            {"Texture", 0, {"NONE", "BASE", "SCALED"}},
            {"Normal", 0, {"OFF", "ON"}},
            {"Mask", 0, {"OFF", "ON"}},
            {"Plain", 0, {"OFF", "ON"}},
            {"Blend", 0, {"NONE", "OCCLUSION", "VOLUME", "HALF_DEPTH", "4", "5", "PARALLAX", "OCCLUSION_VS"}},
            {"Fog", 0, {"NONE", "COLOR", "BLACK"}}};
}

// The last number is the count of elements, so a matrix is declared as four TypeFloat4 and a
// sampler as one.
std::vector<PackageSpec::Parameter> lightShaftParameters() {
    return {{"matIView", sShader::TypeFloat4, 4},       {"matProj", sShader::TypeFloat4, 4},
            {"matShaftProj", sShader::TypeFloat4, 4},   {"ShaftPos", sShader::TypeFloat4, 1},
            {"DeltaAlpha", sShader::TypeFloat, 1},      {"DecayAlpha", sShader::TypeFloat, 1},
            {"NoiseIntensity", sShader::TypeFloat, 1},  {"NoisePhase", sShader::TypeFloat, 1},
            {"CookieSampler", sShader::TypeSampler, 1}, {"NoiseSampler", sShader::TypeSampler, 1}};
}

// Kept apart from the other lists; enginePackages appends it to the parameters of the base
// package.
std::vector<PackageSpec::Parameter> particlePatternParameters() {
    return {{"PatternSize", sShader::TypeFloat4, 1},
            {"PatternRowNum", sShader::TypeInt, 1},
            {"PatternTotalNum", sShader::TypeInt, 1}};
}

// The profiles come from the caller, so one description with the same sources, entry points and
// parameters can be built for more than one shader model.
PackageSpec lightShaftPackage(const char* vertexProfile, const char* pixelProfile) {
    return {"system\\cvshader\\CvLightShaft",
            {singleTechnique("LightShaft", {"LightShaft.hlsl", "vs_shaft", vertexProfile, {}},
                             {"LightShaft.hlsl", "ps_shaft", pixelProfile, {}})},
            lightShaftParameters()};
}

/// The environment-map unit's passes over a cube face: one pass, one pipeline each.
PackageSpec envmapPackage(const char* vertexProfile, const char* pixelProfile, ShaderBuild blurPixel) {
    // One face vertex shader serves both techniques. The blur's pixel shader is passed in whole
    // while the blend's needs only a profile, so a caller can choose the blur's entry point and
    // defines as well.
    const ShaderBuild face{"Envmap.hlsl", "vs_face", vertexProfile, {}};
    PackageSpec package;
    package.mPath = "system\\cvshader\\CvEnvmap";
    package.mTechniques = {
        singleTechnique("tCvEnvmapCubicBlur", face, std::move(blurPixel)),
        singleTechnique("tCvEnvmapBlend", face, {"Envmap.hlsl", "ps_blend", pixelProfile, {}})};
    package.mParameters = {{"gCvEnvmapUpVector", sShader::TypeFloat4, 1},
                           {"gCvEnvmapDelta", sShader::TypeFloat, 1},
                           {"gCvEnvmapPow", sShader::TypeFloat, 1},
                           {"gCvEnvmapMipLevel", sShader::TypeFloat, 1},
                           {"gCvEnvmapBlendFactor", sShader::TypeFloat, 1}};
    // The samplers follow the numeric parameters, each declared as a single element.
    for (const char* sampler :
         {"CvSamplerEnvmapCubeMap", "CvSamplerEnvmapCubeMapSource0", "CvSamplerEnvmapCubeMapSource1"})
        package.mParameters.push_back({sampler, sShader::TypeSampler, 1});
    return package;
}

// The decoder technique comes from the caller and is moved into the package; the path and the
// three plane samplers are the same whichever shaders it uses.
PackageSpec moviePackage(TechniqueSpec decoder) {
    PackageSpec package;
    package.mPath = "system\\cvshader\\CvYUVDecoder";
    package.mTechniques = {std::move(decoder)};
    for (const char* sampler : {"CvYUVDecoderYSampler", "CvYUVDecoderUSampler", "CvYUVDecoderVSampler"})
        package.mParameters.push_back({sampler, sShader::TypeSampler, 1});
    return package;
}

// Gathers the base package from the techniques above and from those of the model and filter lists,
// then adds the smaller packages behind it. The tool builds them in the order of this list and
// stops at the first that fails.
std::vector<PackageSpec> enginePackages() {
    PackageSpec base;
    base.mPath = "system\\shader10";
    base.mTechniques = {single("tCvScreenClear", shaderBuild("Screen.hlsl", "ps_colour", "ps_4_0")),
                        resolve(), backBufferCopy(), yuy2Copy(), screenCopy(),
                        single("tCvReductionZCopy", shaderBuild("Screen.hlsl", "ps_reduction_z", "ps_4_0")),
                        single("tCvLDR2Copy", shaderBuild("Screen.hlsl", "ps_ldr2", "ps_4_0")),
                        // The environment map's faces into their cube, at display range like the LDR2 copy.
                        single("tCvRGBICopy", shaderBuild("Screen.hlsl", "ps_ldr2", "ps_4_0")), occlusion(),
                        primStandard(), shapeBlendTechnique("vs_4_0", "ps_4_0"), gpuParticleBatch(),
                        single("tCvTextureConvertHeightMapToNormalMap",
                               shaderBuild("Screen.hlsl", "ps_height_normal", "ps_4_0"))};
    // The model techniques follow the ones listed above, and the filter techniques come last.
    for (TechniqueSpec& technique : modelTechniques())
        base.mTechniques.push_back(std::move(technique));
    for (TechniqueSpec& technique : filterTechniques())
        base.mTechniques.push_back(std::move(technique));
    // This assignment replaces the whole list, so it has to stand before the filter and pattern
    // parameters are appended; placed after them it would drop both.
    base.mParameters = shadowParameters();
    for (PackageSpec::Parameter& parameter : filterParameters())
        base.mParameters.push_back(std::move(parameter));
    // The GPU particle system registers its pattern parameters by name.
    const std::vector<PackageSpec::Parameter> patterns = particlePatternParameters();
    base.mParameters.insert(base.mParameters.end(), patterns.begin(), patterns.end());
    // An initializer list copies its elements, so the base package must be complete by now: a
    // technique or parameter added to it later would not reach the result.
    std::vector<PackageSpec> packages = {
        base, skyPackage(), moviePackage(yuvDecoder()), lightShaftPackage("vs_4_0", "ps_4_0"),
        envmapPackage("vs_4_0", "ps_4_0", shaderBuild("Envmap.hlsl", "ps_cubic_blur", "ps_4_0"))};
    // The scene packages are appended after the five fixed ones, each moved out of the list it
    // comes in.
    for (PackageSpec& package : scenePackages())
        packages.push_back(std::move(package));
    return packages;
}
