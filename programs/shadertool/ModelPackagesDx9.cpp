// The model techniques of the Direct3D 9 program's package and its sky package, in shader model 3. Every
// pipeline number has the form 7 x k + skin digit: the skinned kinds (0, 1, 4, 5) take assembled vertex
// programs, which address the joint palette and read the shape map in the vertex stage; the rigid kinds (2,
// 3) take compiled ones; digit 6, the other program's stream-out cache, takes kind 0's. The material's pixel
// program is assembled too.
#include "ShaderPackageBuilderDx9.h"

#include "sShader.h"

namespace {

using Pick = TechniqueSpec::Pick;

constexpr u32 kSkinNum = 7;
constexpr u32 kKindNum = 6;  // the vertex kinds that have programs

bool isSkinned(u32 skin) { return skin == 0 || skin == 1 || skin == 4 || skin == 5; }

/// The vertex program of a pipeline's skin digit.
u32 kindOf(u32 pipeline) { return pipeline % kSkinNum == 6 ? 0 : pipeline % kSkinNum; }

/// One vertex program per vertex kind: the assembly source for the skinned kinds, the HLSL entry for the
/// rigid ones, each with SKIN defined.
std::vector<ShaderBuild> skinVertex(const char* assembly, const char* source, const char* entry,
                                    const std::vector<std::string>& defines = {}) {
    std::vector<ShaderBuild> builds;
    for (u32 skin = 0; skin < kKindNum; ++skin) {
        std::vector<std::string> all = defines;
        all.push_back(define("SKIN", skin));
        if (isSkinned(skin))
            builds.push_back({assembly, "main", "vs_3_0", all});
        else
            builds.push_back({source, entry, "vs_3_0", all});
    }
    return builds;
}

/// The standard material over the model files' pipeline numbers: the vertex program by the skin digit, one
/// pixel program for every other fragment.
TechniqueSpec materialStandard() {
    TechniqueSpec spec;
    spec.mName = "tCvMaterialStandard";
    spec.mOptions = modelMaterialOptions();
    spec.mVertex = skinVertex("ModelMaterial.asm", "Material.hlsl", "vs_material");
    spec.mPixel = {{"MaterialPixel.asm", "main", "ps_3_0", {}}};
    spec.mPick = [](u32, u32 pipeline) { return Pick{kindOf(pipeline), 0}; };
    return spec;
}

/// The hit-flash layer over the standard material's vertex programs; one pixel program.
TechniqueSpec flash() {
    TechniqueSpec spec;
    spec.mName = "tCvMaterialFlash";
    spec.mOptions = modelMaterialOptions();
    spec.mVertex = skinVertex("ModelMaterial.asm", "Material.hlsl", "vs_material");
    spec.mPixel = {pixelDx9("Material.hlsl", "ps_flash")};
    spec.mPick = [](u32, u32 pipeline) { return Pick{kindOf(pipeline), 0}; };
    return spec;
}

/// The depth pre-pass: pass 0 opaque, pass 1 alpha-tested by gCvBlendFactor.
TechniqueSpec zPass() {
    TechniqueSpec spec;
    spec.mName = "tCvMaterialZPass";
    spec.mPassNum = 2;
    spec.mOptions = {modelSkinOption()};
    spec.mVertex = skinVertex("ModelDepth.asm", "ModelPasses.hlsl", "vs_depth");
    spec.mPixel = {pixelDx9("ModelPasses.hlsl", "ps_depth", {"ALPHA_TEST=0"}),
                   pixelDx9("ModelPasses.hlsl", "ps_depth", {"ALPHA_TEST=1"})};
    spec.mPick = [](u32 pass, u32 pipeline) { return Pick{kindOf(pipeline), pass}; };
    return spec;
}

/// The shadow caster: pipelines 0-6 opaque, 7-13 alpha-tested by CvShadowThreshold.
TechniqueSpec shadowCaster() {
    TechniqueSpec spec;
    spec.mName = "tCvMaterialShadowCaster";
    spec.mOptions = {modelSkinOption(), {"Alpha", 0, {"OFF", "ON"}}};
    spec.mVertex = skinVertex("ModelDepth.asm", "ModelPasses.hlsl", "vs_depth");
    for (u32 alpha = 0; alpha < 2; ++alpha)
        spec.mPixel.push_back(
            pixelDx9("ModelPasses.hlsl", "ps_depth", {"SHADOW_CASTER=1", define("ALPHA_TEST", alpha)}));
    spec.mPick = [](u32, u32 pipeline) { return Pick{kindOf(pipeline), pipeline / kSkinNum}; };
    return spec;
}

/// The shadow receiver: passes by map layout; pipeline 7 x (12 x (p + 4b) + 4m + 2c + a) + skin with a the
/// alpha test, c whether the model casts too (its colour is chosen before the draw), m the baked shadow
/// map's mode (rigid models: 1 and 2 read it alike), p the PCF level and b the blocker maps.
TechniqueSpec shadowReceiver() {
    constexpr u32 kMethodNum = 4, kPCFNum = 4, kPCFProgramNum = 3;
    TechniqueSpec spec;
    spec.mName = "tCvMaterialShadowReceiver";
    spec.mPassNum = kMethodNum;
    spec.mOptions = {modelSkinOption(),
                     {"ReceiverAlpha", 0, {"RECEIVER_OPAQUE", "RECEIVER_ALPHA"}},
                     {"Caster", 0, {"NOCASTER", "CASTER"}},
                     {"ReceiverMode", 0, {"NOSHADOWMAP", "SHADOWMAP", "SHADOWMAP_BUMP"}},
                     {"PCF", 0, {"PCF0", "PCF1", "PCF2", "PCF3"}},
                     {"Blocker", 0, {"NOBLOCKER", "BLOCKER"}}};
    spec.mVertex = skinVertex("ModelReceiver.asm", "ShadowReceiver.hlsl", "vs_receiver");
    // Pixel program ((((method x 3 + PCF) x 2 + blocker) x 2 + baked) x 2 + alpha); level 3 (no quality
    // level of this program gives it) takes level 2's.
    for (u32 method = 0; method < kMethodNum; ++method) {
        for (u32 pcf = 0; pcf < kPCFProgramNum; ++pcf) {
            for (u32 blocker = 0; blocker < 2; ++blocker) {
                for (u32 baked = 0; baked < 2; ++baked) {
                    for (u32 alpha = 0; alpha < 2; ++alpha)
                        spec.mPixel.push_back(pixelDx9("ShadowReceiver.hlsl", "ps_receiver",
                                                       {define("METHOD", method), define("PCF", pcf),
                                                        define("BLOCKER", blocker), define("MODE", baked),
                                                        define("ALPHA_TEST", alpha)}));
                }
            }
        }
    }
    spec.mPick = [](u32 pass, u32 pipeline) {
        const u32 alpha = pipeline / kSkinNum % 2, baked = pipeline / (kSkinNum * 4) % 3 != 0,
                  level = pipeline / (kSkinNum * 12) % kPCFNum, pcf = level < kPCFProgramNum ? level : 2,
                  blocker = pipeline / (kSkinNum * 12 * kPCFNum);
        return Pick{kindOf(pipeline),
                    (((pass * kPCFProgramNum + pcf) * 2 + blocker) * 2 + baked) * 2 + alpha};
    };
    return spec;
}

/// The velocity image; the model draws it with pass 1.
TechniqueSpec velocity() {
    TechniqueSpec spec;
    spec.mName = "tCvMaterialVelocity";
    spec.mPassNum = 2;
    spec.mOptions = {modelSkinOption()};
    spec.mVertex = skinVertex("ModelVelocity.asm", "ModelPasses.hlsl", "vs_velocity");
    spec.mPixel = {pixelDx9("ModelPasses.hlsl", "ps_velocity")};
    spec.mPick = [](u32, u32 pipeline) { return Pick{kindOf(pipeline), 0}; };
    return spec;
}

/// The outline of the edge models: passes 0 and 1 (edge types 1 and 2, whose widths the unit scales).
TechniqueSpec edge() {
    TechniqueSpec spec;
    spec.mName = "tCvMaterialEdge";
    spec.mPassNum = 2;
    spec.mOptions = {modelSkinOption()};
    spec.mVertex = skinVertex("ModelEdge.asm", "ModelPasses.hlsl", "vs_edge");
    spec.mPixel = {pixelDx9("ModelPasses.hlsl", "ps_edge")};
    spec.mPick = [](u32, u32 pipeline) { return Pick{kindOf(pipeline), 0}; };
    return spec;
}

}  // namespace

std::vector<TechniqueSpec> modelTechniquesDx9() {
    return {materialStandard(), flash(),    zPass(), shadowCaster(),
            shadowReceiver(),   velocity(), edge(),  shapeBlendTechnique("vs_3_0", "ps_3_0")};
}

std::vector<PackageSpec::Parameter> shadowParametersDx9() {
    std::vector<PackageSpec::Parameter> list;
    for (const PackageSpec::Parameter& parameter : shadowParameters()) {
        if (parameter.mName.rfind("CvSamplerPointShadow", 0) != 0)
            list.push_back(parameter);
    }
    for (const char* name : {"CvSamplerShadowNear", "CvSamplerShadowMiddle", "CvSamplerShadowFar"})
        list.push_back({name, sShader::TypeSampler, 1});
    return list;
}

PackageSpec skyPackageDx9() {
    return {"system\\cvshader\\CvMaterialSky", {skyTechnique("vs_3_0", "ps_3_0")}, {}};
}
