// The engine's own shader model 3 packages as the build installs them: their techniques load into the shader
// system with the tables the renderer indexes, every reference is a known parameter of a fitting type, every
// shader makes its device shader, and each package saves back byte for byte.
#include "RenderTestDevice.h"
#include "ZeMemoryStream.h"
#include "cTransTechnique.h"
#include "rShader.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

using T = cTrans::Technique;

// Reads the whole file as raw bytes; text mode could alter line endings and spoil the comparison
// at the end. A missing file gives an empty vector, which the caller checks.
std::vector<u8> installedPackage(const char* path) {
    std::ifstream file(std::filesystem::path(HV_DATA_FOLDER) / "nativePC/system" / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// The parameter names a reference may name, with their types.
std::map<u32, u8> knownParameters() {
    // Keyed by the hash of the name, as a parameter description is matched by its mID. A later
    // entry with the same name replaces the type of an earlier one.
    std::map<u32, u8> known;
    for (const ZeShaderParameterName& name : gZeShaderParameters) {
        // The shader system does not register this parameter, so a shader that refers to it must
        // fail the test.
        if (std::string(name.mpName) != "gCvClipPlane")
            known[sShader::hashName(name.mpName)] = name.mType;
    }
    for (const ZeShaderParameterName& name : gZePrimParameters)
        known[sShader::hashName(name.mpName)] = name.mType;
    known[sShader::hashName("PatternSize")] = sShader::TypeFloat4;
    known[sShader::hashName("PatternRowNum")] = sShader::TypeInt;
    known[sShader::hashName("PatternTotalNum")] = sShader::TypeInt;
    known[sShader::hashName("gCvAlphaRef")] = sShader::TypeFloat;  // the materials register it by name
    // The shadow units' own.
    for (const char* name :
         {"CvShadowProjectionMatrixNear", "CvShadowProjectionMatrixMiddle", "CvShadowProjectionMatrixFar",
          "CvShadowPCFRadius", "CvShadowLightDir", "CvShadowLightPos", "CvShadowMapRange",
          "CvShadowMapRangeGrad", "CvShadowSpotLightParam"})
        known[sShader::hashName(name)] = sShader::TypeFloat4;
    for (const char* name :
         {"CvShadowDepthBias", "CvShadowThreshold", "CvShadowBorderGradation", "CvShadowMaskPow"})
        known[sShader::hashName(name)] = sShader::TypeFloat;
    for (const char* name :
         {"CvSamplerShadowNear", "CvSamplerShadowMiddle", "CvSamplerShadowFar", "CvSamplerShadowBlockerNear",
          "CvSamplerShadowBlockerMiddle", "CvSamplerShadowBlockerFar"})
        known[sShader::hashName(name)] = sShader::TypeSampler;
    // The environment map's.
    known[sShader::hashName("gCvEnvmapUpVector")] = sShader::TypeFloat4;
    for (const char* name : {"gCvEnvmapDelta", "gCvEnvmapPow", "gCvEnvmapMipLevel", "gCvEnvmapBlendFactor"})
        known[sShader::hashName(name)] = sShader::TypeFloat;
    for (const char* name :
         {"CvSamplerEnvmapCubeMap", "CvSamplerEnvmapCubeMapSource0", "CvSamplerEnvmapCubeMapSource1"})
        known[sShader::hashName(name)] = sShader::TypeSampler;
    // The water surfaces' and the light shaft's, by prefix.
    using S = sShader;
    // Registers prefix and name joined together, so "CvWater" with "Time" becomes "CvWaterTime".
    // It writes into the map by reference, and all names of one call share one type.
    const auto add = [&known](const char* prefix, std::initializer_list<const char*> names, u8 type) {
        for (const char* name : names)
            known[S::hashName((std::string(prefix) + name).c_str())] = type;
    };
    // The flat water and the other water have similar names but not always the same types:
    // RefractionAmp and RefractionScale are vectors here and plain floats under CvWater. Keep the
    // lists apart when adding names.
    add("CvFlatWater",
        {"TextureScale", "BumpSpeed", "DeepColor", "ShallowColor", "FogColor", "FogStartEnd",
         "ReflectionColor", "CausticsColor", "RefractionAmp", "RefractionScale", "Flexibility", "FilterRange",
         "CausticsParameter"},
        S::TypeFloat4);
    add("CvFlatWater",
        {"Time", "BumpHeight", "HdrMultiplier", "ReflectionAmount", "Amount", "Amp", "Freq", "CubeMapLod",
         "NearPlane", "FarPlane", "Height"},
        S::TypeFloat);
    add("CvFlatWater", {"BackfaceCubeMapEnable", "FilterEnable"}, S::TypeBool);
    add("CvFlatWater",
        {"NormalMapSampler", "CubeMapSampler", "SceneBufferSampler", "ZBufferSampler", "CausticsSampler"},
        S::TypeSampler);
    add("CvWater",
        {"TextureScale", "BumpSpeed", "DeepColor", "ShallowColor", "ReflectionColor", "CausticsColor",
         "Transparency", "Scattering", "FilterRange"},
        S::TypeFloat4);
    add("CvWater",
        {"Time", "BumpHeight", "HdrMultiplier", "ReflectionAmount", "Amount", "Amp", "Freq", "CubeMapLod",
         "RefractionAmp", "RefractionScale", "FilterHeightOffset", "CausticsScale", "CausticsFluctuation"},
        S::TypeFloat);
    add("CvWater", {"DepthEnable", "BackfaceCubeMapEnable", "FilterEnable", "CausticsEnable"}, S::TypeBool);
    add("CvWater",
        {"NormalMapSampler", "CubeMapSampler", "SceneBufferSampler", "ZBufferSampler", "CausticsSampler"},
        S::TypeSampler);
    add("CvInteractiveWater", {"MeshSize", "Color"}, S::TypeFloat4);
    add("CvInteractiveWater",
        {"SpringConstant", "Damping", "MaxAmplitude", "MaxVelocity", "MeshMapSize", "ReflectScale",
         "RefractScale", "Near", "Far", "FogFar", "Bias"},
        S::TypeFloat);
    // Here the type word comes first, as in SamplerHMap, so it serves as the prefix.
    add("Sampler",
        {"HMap", "HMapFilter", "VMap", "ModifyMap", "MaskMap", "NormalMapFilter", "ReflectionMap",
         "RefractionMap"},
        S::TypeSampler);
    // These names have no common prefix and are registered as they stand. The matrices count as
    // four-component vectors, like the shadow projection matrices above.
    add("", {"matIView", "matProj", "matShaftProj", "ShaftPos"}, S::TypeFloat4);
    add("", {"DeltaAlpha", "DecayAlpha", "NoiseIntensity", "NoisePhase"}, S::TypeFloat);
    add("", {"CookieSampler", "NoiseSampler"}, S::TypeSampler);
    return known;
}

// Fixture that adds a shader system to the device set up by RenderTest. The shader system is
// created after the device setup and deleted before its teardown, so it never outlives what
// RenderTest provides.
class EngineShaderPackage : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share();
        mpShader = new sShader();
    }
    void TearDown() override {
        delete mpShader;
        RenderTest::TearDown();
    }
    // Finds a technique by name in the shader system and returns null when the name is unknown.
    // The signed index must be tested before the cast, since -1 would turn into a huge index.
    T* handle(const char* name) const {
        const s32 index = mpShader->lookupTechnique(sShader::hashName(name));
        return index >= 0 ? mpShader->getTechniqueHandle(u32(index)) : nullptr;
    }

    sShader* mpShader = nullptr;
};

// Each package is loaded, compared with its expected shape, followed from combinations to shaders
// to parameter references, and saved again. The shader system is shared by all packages, while
// each rShader lives for one turn of the loop, so technique handles must not be kept beyond it.
TEST_F(EngineShaderPackage, loadsEveryTechniqueWithTheTablesTheRendererIndexes) {
    // Expected pass and pipeline counts of one technique. Code that picks a pipeline by a computed
    // index relies on these counts, so a changed number here means that the index computation has
    // to be checked too.
    struct Shape {
        const char* mpName;
        u32 mPassNum, mPipelineNum;
    };
    struct Package {
        const char* mpPath;
        std::vector<Shape> mShapes;
    };
    // The list for a package must be complete, because its length is compared with the number of
    // techniques loaded. A technique added to a package needs a row here, but the rows may be in
    // any order, as they are looked up by name.
    const Package packages[] = {
        {"shader.bfx",
         {{"tCvScreenClear", 1, 1},
          {"tCvBackBufferCopy", 1, 6},
          {"tCvYUY2Copy", 2, 1},
          {"tCvScreenCopy", 15, 1},
          {"tCvReductionZCopy", 1, 1},
          {"tCvLDR2Copy", 1, 1},
          {"tCvRGBICopy", 1, 1},
          {"tCvOcclusion", 1, 1},
          {"tCvPrimStandard", 1, 1152},
          {"tCvPrimGpuParticleBatch", 1, 2},
          {"tCvMaterialStandard", 1, 39200},
          {"tCvMaterialFlash", 1, 39200},
          {"tCvMaterialZPass", 2, 7},
          {"tCvMaterialShadowCaster", 1, 14},
          {"tCvMaterialShadowReceiver", 4, 672},
          {"tCvMaterialVelocity", 2, 7},
          {"tCvMaterialEdge", 2, 7},
          {"tCvShapeBlend", 1, 15},
          {"tCvFilterStandard", 2, 1},
          {"tCvFilterColorCorrect", 5, 1},
          {"tCvFilterImagePlane", 6, 1},
          {"tCvFilterTVNoise", 2, 1},
          {"tCvFilterVolumeNoise", 15, 1},
          {"tCvFilterRadialBlur", 31, 1},
          {"tCvFilterFeedbackBlur", 1, 1},
          {"tCvFilterToneMap", 98, 2},
          {"tCvFilterMerge", 9, 2},
          {"tCvFilterDOF", 5, 1},
          {"tCvFilterBlur", 3, 1},
          {"tCvFilterMotionBlur", 7, 1}}},
        {"cvshader/CvFilter.bfx", {{"tCvFilterGaussianBlur", 2, 1}}},
        {"cvshader/CvEnvmap.bfx", {{"tCvEnvmapCubicBlur", 1, 1}, {"tCvEnvmapBlend", 1, 1}}},
        {"cvshader/CvFlatWater.bfx", {{"CvFlatWater", 4, 1}}},
        {"cvshader/CvWater.bfx", {{"CvOceanWater", 8, 1}}},
        {"cvshader/CvInteractiveWater.bfx",
         {{"tCvInteractiveWaterUpdateHMap", 1, 1},
          {"tCvInteractiveWaterUpdateVMap", 1, 1},
          {"tCvInteractiveWaterUpdateNormalMap", 1, 1},
          {"tCvInteractiveWaterModifyHVMap", 1, 1},
          {"tCvInteractiveWaterModifyEFMap", 1, 1},
          {"tCvInteractiveWaterClearMap", 1, 1},
          {"tCvInteractiveWaterGeometory", 1, 1}}},
        {"cvshader/CvLightShaft.bfx", {{"LightShaft", 1, 1}}}};
    const std::map<u32, u8> known = knownParameters();
    for (const Package& package : packages) {
        SCOPED_TRACE(package.mpPath);
        const std::vector<u8> file = installedPackage(package.mpPath);
        // Stops at once on an absent package, which would otherwise appear as a confusing load
        // failure.
        ASSERT_FALSE(file.empty()) << "the build installs it";
        // The stream takes a writable pointer, so it works on a copy and the original bytes stay
        // untouched for the final comparison.
        std::vector<u8> copy = file;
        ZeMemoryStream stream(copy.data(), u32(copy.size()), ZeMemoryStream::AccessRead);
        rShader loaded;
        ASSERT_TRUE(loaded.load(stream));
        ASSERT_EQ(loaded.getTechniqueNum(), package.mShapes.size());
        for (const Shape& shape : package.mShapes) {
            T* technique = handle(shape.mpName);
            ASSERT_NE(technique, nullptr) << shape.mpName;
            EXPECT_EQ(technique->getPassNum(), shape.mPassNum) << shape.mpName;
            EXPECT_EQ(technique->getPipelineNum(), shape.mPipelineNum) << shape.mpName;
            // Every combination word must lead to both a vertex and a pixel shader. These checks
            // are fatal, so the first broken entry ends the test instead of flooding the output
            // with thousands of failures.
            for (u32 entry = 0; entry < technique->getCombinationNum(); ++entry) {
                const u32 word = technique->getCombination(entry);
                ASSERT_NE(technique->getShader(T::StageVertex, word), nullptr)
                    << shape.mpName << " entry " << entry;
                ASSERT_NE(technique->getShader(T::StagePixel, word), nullptr)
                    << shape.mpName << " entry " << entry;
            }
            for (const T::Stage stage : {T::StageVertex, T::StagePixel}) {
                // This goes through the shaders themselves and not through the combinations, so a
                // shader shared by many combinations is checked once and one that no combination
                // uses is still covered.
                for (u32 i = 0; i < technique->getShaderNum(stage); ++i) {
                    const T::Shader& shader = *technique->getShaderAt(stage, i);
                    for (u32 r = 0; r < shader.getReferenceNum(); ++r) {
                        // The low 16 bits of a reference are the index of the parameter in the
                        // shader system; the upper bits are masked off because they are not part
                        // of that index.
                        const sShader::ParameterDesc& parameter =
                            mpShader->getParameterDesc(shader.mpReferences[r] & 0xFFFF);
                        const auto name = known.find(parameter.mID);
                        // Fatal because the type comparison below reads through the iterator,
                        // which must not be the end of the map.
                        ASSERT_NE(name, known.end()) << shape.mpName << " shader " << i << " reference " << r
                                                     << " " << (parameter.mpName ? parameter.mpName : "");
                        EXPECT_EQ(parameter.mType, name->second) << shape.mpName << " reference " << r;
                        // Samplers come first among the references: with a sampler count of 2,
                        // references 0 and 1 must be samplers and every later one must not be. The
                        // comparison of two truth values checks both directions.
                        EXPECT_EQ(r < shader.getSamplerNum(), parameter.mType == sShader::TypeSampler)
                            << shape.mpName << " reference " << r;
                    }
                    // A missing device shader is not fatal here, so one run lists all shaders that
                    // could not be made, with stage and number.
                    EXPECT_NE(technique->getDeviceShader(stage, i), nullptr)
                        << shape.mpName << (stage == T::StageVertex ? " vertex " : " pixel ") << i;
                }
            }
        }
        ZeMemoryStream saved;
        ASSERT_TRUE(loaded.save(saved));
        // Only the bytes up to the write position belong to the saved package, so the buffer is
        // cut at tell before it is compared. Equality also covers the length, so trailing or lost
        // data fails as well.
        EXPECT_EQ(std::vector<u8>(saved.getBuffer(), saved.getBuffer() + saved.tell()), file)
            << "saving gives the installed bytes";
    }
}

}  // namespace
