// The model techniques of the engine's package: the materials and the model passes over the shared model
// vertex. Every pipeline number has the form 7 x k + skin digit (options 0-5 the vertex kinds, 6 the
// stream-out cache), so the skin digit alone picks the vertex shader.
#include "ShaderPackageBuilder.h"
#include "sShader.h"

namespace {

using Pick = TechniqueSpec::Pick;

constexpr u32 kSkinNum = 7;

/// One vertex shader per skin digit.
std::vector<ShaderBuild> skinShaders(const char* source, const char* entry,
                                     std::vector<std::string> defines) {
    std::vector<ShaderBuild> shaders;
    for (u32 skin = 0; skin < kSkinNum; ++skin) {
        std::vector<std::string> all = defines;
        all.push_back(define("SKIN", skin));
        shaders.push_back(shaderBuild(source, entry, "vs_4_0", all));
    }
    return shaders;
}

/// The material fragments: skin, bump, detail map, detail coordinates (2: screen), light map and mode
/// (6: screen map), with the strides 1, 7, 35, 140, 700 and 5600 of the model files' pipeline numbers.
/// Option names are unique over the fragments, so a pipeline written by its names reads back the same.
TechniqueSpec material(const char* name, u32 freeze) {
    TechniqueSpec spec;
    spec.mName = name;
    spec.mOptions = modelMaterialOptions();
    spec.mVertex = skinShaders("Material.hlsl", "vs_material", {});
    const std::string frozen = define("FREEZE", freeze);
    // Pixel shaders: parallax, screen detail and light map (none, one, blend), then the screen maps.
    for (u32 parallax = 0; parallax < 2; ++parallax) {
        for (u32 detail = 0; detail < 2; ++detail) {
            for (u32 light = 0; light < 3; ++light)
                spec.mPixel.push_back(
                    shaderBuild("Material.hlsl", "ps_material", "ps_4_0",
                                {frozen, define("PARALLAX", parallax), define("SCREEN_DETAIL", detail),
                                 define("LIGHTMAP", light)}));
        }
    }
    for (u32 parallax = 0; parallax < 2; ++parallax)
        spec.mPixel.push_back(
            shaderBuild("Material.hlsl", "ps_material", "ps_4_0",
                        {frozen, define("PARALLAX", parallax), "SCREEN_DETAIL=1", "SCREENMAP=1"}));
    spec.mPick = [](u32, u32 pipeline) {
        const u32 skin = pipeline % 7, bump = pipeline / 7 % 5, detailUV = pipeline / 140 % 5,
                  lightMap = pipeline / 700 % 8, mode = pipeline / 5600;
        const u32 parallax = bump == 2 || bump == 4;
        if (mode == 6)
            return Pick{skin, 12 + parallax};
        const u32 light = lightMap == 1 || lightMap == 2 ? 1 : lightMap == 3 || lightMap == 4 ? 2 : 0;
        return Pick{skin, (parallax * 2 + (detailUV == 2)) * 3 + light};
    };
    return spec;
}

/// The hit-flash layer over the material's vertex shaders and pipeline numbers; one pixel shader.
TechniqueSpec flash() {
    TechniqueSpec spec;
    spec.mName = "tCvMaterialFlash";
    spec.mOptions = modelMaterialOptions();
    spec.mVertex = skinShaders("Material.hlsl", "vs_material", {});
    spec.mPixel = {shaderBuild("Material.hlsl", "ps_flash", "ps_4_0", {})};
    spec.mPick = [](u32, u32 pipeline) { return Pick{pipeline % kSkinNum, 0}; };
    return spec;
}

/// The depth pre-pass: passes 0 opaque, 1 alpha-tested, 2 and 3 the same with the clip plane.
TechniqueSpec zPass() {
    TechniqueSpec spec;
    spec.mName = "tCvMaterialZPass";
    spec.mPassNum = 4;
    spec.mOptions = {modelSkinOption()};
    spec.mVertex = skinShaders("ModelPasses.hlsl", "vs_depth", {"CLIP=0"});
    for (const ShaderBuild& build : skinShaders("ModelPasses.hlsl", "vs_depth", {"CLIP=1"}))
        spec.mVertex.push_back(build);
    for (u32 clip = 0; clip < 2; ++clip) {
        for (u32 alpha = 0; alpha < 2; ++alpha)
            spec.mPixel.push_back(shaderBuild("ModelPasses.hlsl", "ps_depth", "ps_4_0",
                                              {define("CLIP", clip), define("ALPHA_TEST", alpha)}));
    }
    spec.mPick = [](u32 pass, u32 pipeline) { return Pick{pass / 2 * kSkinNum + pipeline, pass}; };
    return spec;
}

/// The shadow caster: pipelines 0-6 opaque, 7-13 alpha-tested.
TechniqueSpec shadowCaster() {
    TechniqueSpec spec;
    spec.mName = "tCvMaterialShadowCaster";
    spec.mOptions = {modelSkinOption(), {"Alpha", 0, {"OFF", "ON"}}};
    spec.mVertex = skinShaders("ModelPasses.hlsl", "vs_depth", {"CLIP=0"});
    for (u32 alpha = 0; alpha < 2; ++alpha)
        spec.mPixel.push_back(shaderBuild("ModelPasses.hlsl", "ps_depth", "ps_4_0",
                                          {"CLIP=0", "SHADOW_CASTER=1", define("ALPHA_TEST", alpha)}));
    spec.mPick = [](u32, u32 pipeline) { return Pick{pipeline % kSkinNum, pipeline / kSkinNum}; };
    return spec;
}

/// The shadow receiver: passes by map-building method; pipeline 7 x (12 x (p + 4b) + 2c + a) + skin with a
/// the alpha test, c whether the model casts too (its colour is chosen before the draw), p the PCF level
/// and b the blocker maps. The factor 12 leaves a digit of three values after a and c that no draw sets.
TechniqueSpec shadowReceiver() {
    constexpr u32 kMethodNum = 4, kPCFNum = 4;
    TechniqueSpec spec;
    spec.mName = "tCvMaterialShadowReceiver";
    spec.mPassNum = kMethodNum;
    spec.mOptions = {modelSkinOption(),
                     {"ReceiverAlpha", 0, {"RECEIVER_OPAQUE", "RECEIVER_ALPHA"}},
                     {"Caster", 0, {"NOCASTER", "CASTER"}},
                     {"ReceiverSpare", 0, {"SPARE0", "SPARE1", "SPARE2"}},
                     {"PCF", 0, {"PCF0", "PCF1", "PCF2", "PCF3"}},
                     {"Blocker", 0, {"NOBLOCKER", "BLOCKER"}}};
    spec.mVertex = skinShaders("ShadowReceiver.hlsl", "vs_receiver", {});
    // Pixel shader (((method x 4 + PCF) x 2 + blocker) x 2 + alpha).
    for (u32 method = 0; method < kMethodNum; ++method) {
        for (u32 pcf = 0; pcf < kPCFNum; ++pcf) {
            for (u32 blocker = 0; blocker < 2; ++blocker) {
                for (u32 alpha = 0; alpha < 2; ++alpha)
                    spec.mPixel.push_back(
                        shaderBuild("ShadowReceiver.hlsl", "ps_receiver", "ps_4_0",
                                    {define("METHOD", method), define("PCF", pcf), define("BLOCKER", blocker),
                                     define("ALPHA_TEST", alpha)}));
            }
        }
    }
    spec.mPick = [](u32 pass, u32 pipeline) {
        const u32 alpha = pipeline / kSkinNum % 2, pcf = pipeline / (kSkinNum * 12) % kPCFNum,
                  blocker = pipeline / (kSkinNum * 12 * kPCFNum);
        return Pick{pipeline % kSkinNum, ((pass * kPCFNum + pcf) * 2 + blocker) * 2 + alpha};
    };
    return spec;
}

/// The velocity image; the model draws it with pass 1.
TechniqueSpec velocity() {
    TechniqueSpec spec;
    spec.mName = "tCvMaterialVelocity";
    spec.mPassNum = 2;
    spec.mOptions = {modelSkinOption()};
    spec.mVertex = skinShaders("ModelPasses.hlsl", "vs_velocity", {"VELOCITY"});
    spec.mPixel = {shaderBuild("ModelPasses.hlsl", "ps_velocity", "ps_4_0", {"VELOCITY"})};
    spec.mPick = [](u32, u32 pipeline) { return Pick{pipeline, 0}; };
    return spec;
}

/// The stream-out skinning: vertex shaders only, their output streamed out. The cache's own digit has
/// nothing to stream and takes the first kind's shader.
TechniqueSpec streamOut() {
    TechniqueSpec spec;
    spec.mName = "tCvMaterialStreamOut";
    spec.mOptions = {modelSkinOption()};
    spec.mVertex = skinShaders("ModelPasses.hlsl", "vs_stream_out", {});
    spec.mVertex.pop_back();
    spec.mPick = [](u32, u32 pipeline) { return Pick{pipeline == 6 ? 0 : pipeline, ~0u}; };
    return spec;
}

/// The fur parts' passes: 0 the fur texture, 1 their depth pushed out along the normals; drawn with the
/// drawing declarations.
TechniqueSpec fur() {
    TechniqueSpec spec;
    spec.mName = "tCvMaterialFur";
    spec.mPassNum = 2;
    spec.mOptions = {modelSkinOption()};
    spec.mVertex = skinShaders("Fur.hlsl", "vs_fur", {});
    for (const ShaderBuild& build : skinShaders("Fur.hlsl", "vs_fur", {"FUR_DEPTH"}))
        spec.mVertex.push_back(build);
    spec.mPixel = {shaderBuild("Fur.hlsl", "ps_fur_texture", "ps_4_0", {}),
                   shaderBuild("Fur.hlsl", "ps_fur_depth", "ps_4_0", {"FUR_DEPTH"})};
    spec.mPick = [](u32 pass, u32 pipeline) { return Pick{pass * kSkinNum + pipeline % kSkinNum, pass}; };
    return spec;
}

/// The strands over the fur texture: pass 1 walks the rows upward, pass 0 downward.
TechniqueSpec furStrands() {
    TechniqueSpec spec;
    spec.mName = "tCvFilterI2GFur";
    spec.mPassNum = 2;
    spec.mVertex = {shaderBuild("Fur.hlsl", "vs_strand", "vs_4_0", {}),
                    shaderBuild("Fur.hlsl", "vs_strand", "vs_4_0", {"STRAND_UP"})};
    spec.mPixel = {shaderBuild("Fur.hlsl", "ps_strand", "ps_4_0", {})};
    spec.mPick = [](u32 pass, u32) { return Pick{pass, 0}; };
    return spec;
}

}  // namespace

cShaderPackageWriter::Option modelSkinOption() {
    return {"Skin", 0, {"SKIN0", "SKIN1", "SKIN2", "SKIN3", "SKIN4", "SKIN5", "STREAMOUT"}};
}

std::vector<cShaderPackageWriter::Option> modelMaterialOptions() {
    return {modelSkinOption(),
            {"Bump", 0, {"VERTEXNORMAL", "NORMALMAP", "PARALLAX", "NORMALMAP_DETAIL", "PARALLAX_DETAIL"}},
            {"Detail", 0, {"NODETAIL", "ADDITIONAL", "DETAIL", "DETAIL_ADDITIONAL"}},
            {"DetailUV", 0, {"TEXCOORD", "TEXCOORD_B", "SCREEN", "TEXCOORD_C", "TEXCOORD_D"}},
            {"LightMap",
             0,
             {"NOLIGHTMAP", "LIGHTMAP", "LIGHTMAP_SHADOW", "LIGHTMAP_BLEND", "LIGHTMAP_BLEND_SHADOW",
              "NOLIGHTMAP_5", "NOLIGHTMAP_6", "NOLIGHTMAP_7"}},
            {"Mode", 0, {"STANDARD", "UV2", "MODE_2", "MODE_3", "PRIMITIVE", "MODE_5", "SCREENMAP"}}};
}

std::vector<TechniqueSpec> modelTechniques() {
    return {material("tCvMaterialStandard", 0),
            material("tCvMaterialFreeze", 1),
            flash(),
            zPass(),
            shadowCaster(),
            shadowReceiver(),
            velocity(),
            streamOut(),
            fur(),
            furStrands()};
}

TechniqueSpec skyTechnique(const char* vertexProfile, const char* pixelProfile) {
    TechniqueSpec spec;
    spec.mName = "tCvMaterialSky";
    spec.mPassNum = 4;
    spec.mVertex = {shaderBuild("Sky.hlsl", "vs_sky", vertexProfile, {})};
    for (u32 pass = 0; pass < 4; ++pass)
        spec.mPixel.push_back(shaderBuild("Sky.hlsl", "ps_sky", pixelProfile,
                                          {define("SCALE0", pass & 1), define("SCALE1", pass >> 1)}));
    spec.mPick = [](u32 pass, u32) { return Pick{0, pass}; };
    return spec;
}

TechniqueSpec shapeBlendTechnique(const char* vertexProfile, const char* pixelProfile) {
    TechniqueSpec spec;
    spec.mName = "tCvShapeBlend";
    spec.mOptions = {{"Keys", 0, {}}};
    for (u32 keys = 1; keys <= 15; ++keys) {
        spec.mOptions[0].mValues.push_back(std::to_string(keys));
        spec.mPixel.push_back(
            shaderBuild("ShapeBlend.hlsl", "ps_shape", pixelProfile, {define("KEYS", keys)}));
    }
    spec.mVertex = {shaderBuild("ShapeBlend.hlsl", "vs_shape", vertexProfile, {})};
    spec.mPick = [](u32, u32 pipeline) { return Pick{0, pipeline}; };
    return spec;
}

PackageSpec skyPackage() {
    return {"system\\cvshader\\CvMaterialSky", {skyTechnique("vs_4_0", "ps_4_0")}, {}};
}

std::vector<PackageSpec::Parameter> shadowParameters() {
    std::vector<PackageSpec::Parameter> list;
    for (const char* name :
         {"CvShadowProjectionMatrixNear", "CvShadowProjectionMatrixMiddle", "CvShadowProjectionMatrixFar"})
        list.push_back({name, sShader::TypeFloat4, 4});
    for (const char* name :
         {"CvShadowPCFRadius", "CvShadowMapRange", "CvShadowMapRangeGrad", "CvShadowLightPos",
          "CvShadowSpotLightParam", "CvShadowRandomFactor", "CvShadowLightDir"})
        list.push_back({name, sShader::TypeFloat4, 1});
    list.push_back({"CvShadowRandomTable", sShader::TypeFloat4Ref, 16});
    for (const char* name :
         {"CvShadowDepthBias", "CvShadowThreshold", "CvShadowBorderGradation", "CvShadowMaskPow"})
        list.push_back({name, sShader::TypeFloat, 1});
    for (const char* name :
         {"CvSamplerPointShadowNear", "CvSamplerPointShadowMiddle", "CvSamplerPointShadowFar",
          "CvSamplerShadowBlockerNear", "CvSamplerShadowBlockerMiddle", "CvSamplerShadowBlockerFar",
          "CvSamplerShadowRandom"})
        list.push_back({name, sShader::TypeSampler, 1});
    return list;
}
