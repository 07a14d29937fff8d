/*
 * Loads the installed shader package through the real resource and shader systems and tries its
 * contents on a Direct3D 10 device. The fixture sets up the device, the data folder and the shader
 * system in that order; the tests then reach techniques by global index or by name and go through
 * their combinations, shaders and bindings. Shader objects and input layouts are created just to
 * see whether the device accepts them, and are released at once. Bindings are compared with the
 * name tables, since the package refers to parameters by hash.
 */
#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "ZeMemoryStream.h"
#include "cRenderDecls.h"
#include "cTransTechnique.h"
#include "rShader.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <d3d10.h>

#include <fstream>
#include <iterator>
#include <map>

namespace {

using T = cTrans::Technique;

/// The shader system over the program's data folder, where the build installed the engine's package.
class EnginePackage : public RenderTest {
protected:
    // The order matters: the device comes first, then the resource system with its root folder,
    // and the shader system last. The tests find technique handles filled without asking for a
    // load, so the folder has to be known by the time the shader system is made.
    void SetUp() override {
        RenderTest::SetUp();
        share(640, 480);
        mpResource = new sResource();
        mpResource->setRootDirectory(dataFolder().c_str());
        mpShader = new sShader();
    }
    // Undoes SetUp in reverse, so the shader system goes while the resource system and the device
    // still exist.
    void TearDown() override {
        delete mpShader;
        delete mpResource;
        RenderTest::TearDown();
    }
    /// The type and count of a parameter of the shader system's names or the primitive system's, or of the
    /// switches and shadow values registered by name at run time.
    static bool known(u32 hash, u8& type, u8& count) {
        using S = sShader;
        // These names have no global index variable, hence the null last field; the table serves
        // only to look up type and count here.
        const ZeShaderParameterName runTime[] = {
            {"gCvAlphaRef", S::TypeFloat, 1, nullptr},
            {"gCvThermographEnable", S::TypeBool, 1, nullptr},
            {"CvShadowProjectionMatrixNear", S::TypeFloat4, 4, nullptr},
            {"CvShadowProjectionMatrixMiddle", S::TypeFloat4, 4, nullptr},
            {"CvShadowProjectionMatrixFar", S::TypeFloat4, 4, nullptr},
            {"CvShadowPCFRadius", S::TypeFloat4, 1, nullptr},
            {"CvShadowMapRange", S::TypeFloat4, 1, nullptr},
            {"CvShadowMapRangeGrad", S::TypeFloat4, 1, nullptr},
            {"CvShadowLightPos", S::TypeFloat4, 1, nullptr},
            {"CvShadowLightDir", S::TypeFloat4, 1, nullptr},
            {"CvShadowSpotLightParam", S::TypeFloat4, 1, nullptr},
            {"CvShadowRandomFactor", S::TypeFloat4, 1, nullptr},
            {"CvShadowRandomTable", S::TypeFloat4Ref, 16, nullptr},
            {"CvShadowDepthBias", S::TypeFloat, 1, nullptr},
            {"CvShadowThreshold", S::TypeFloat, 1, nullptr},
            {"CvShadowBorderGradation", S::TypeFloat, 1, nullptr},
            {"CvShadowMaskPow", S::TypeFloat, 1, nullptr},
            {"CvSamplerPointShadowNear", S::TypeSampler, 1, nullptr},
            {"CvSamplerPointShadowMiddle", S::TypeSampler, 1, nullptr},
            {"CvSamplerPointShadowFar", S::TypeSampler, 1, nullptr},
            {"CvSamplerShadowBlockerNear", S::TypeSampler, 1, nullptr},
            {"CvSamplerShadowBlockerMiddle", S::TypeSampler, 1, nullptr},
            {"CvSamplerShadowBlockerFar", S::TypeSampler, 1, nullptr},
            {"CvSamplerShadowRandom", S::TypeSampler, 1, nullptr}};
        // Hashes each name and compares, as a parameter created by a package load may have no name
        // to compare. The first match wins, and this table is searched before the two global ones.
        // On a miss, type and count are left untouched.
        for (const ZeShaderParameterName& name : runTime) {
            if (sShader::hashName(name.mpName) == hash) {
                type = name.mType;
                count = name.mCount;
                return true;
            }
        }
        for (const ZeShaderParameterName* table : {gZeShaderParameters, gZePrimParameters}) {
            // The two tables have different lengths, so the bound is chosen by which table is
            // being searched.
            const u32 num = table == gZeShaderParameters ? kZeShaderParameterNum : kZePrimParameterNum;
            for (u32 i = 0; i < num; ++i) {
                if (sShader::hashName(table[i].mpName) == hash) {
                    type = table[i].mType;
                    count = table[i].mCount;
                    return true;
                }
            }
        }
        return false;
    }

    /// Every binding names a known parameter with its type and count; textures come first.
    void expectKnownBindings(const T::Shader& shader) const {
        // The low ten bits of a binding are the parameter's index; the mask drops the bits above
        // them, which would otherwise lead outside the table.
        for (u32 b = 0; b < shader.getBindingNum(); ++b) {
            const sShader::ParameterDesc& parameter =
                mpShader->getParameterDesc(shader.mpBindings[b] & 0x3FF);
            u8 type = 0, count = 0;
            // A failed ASSERT leaves just this helper, so the calling test carries on with its
            // next shader.
            ASSERT_TRUE(known(parameter.mID, type, count)) << "binding " << b;
            EXPECT_EQ(parameter.mType, type);
            EXPECT_EQ(parameter.mCount, count);
            // Holds in both directions: with two textures, bindings 0 and 1 must be samplers and
            // those from 2 on must not be.
            EXPECT_EQ(b < shader.getTextureNum(), type == sShader::TypeSampler) << "binding " << b;
        }
    }

    // Owned by the fixture: created in SetUp and deleted in TearDown.
    sResource* mpResource = nullptr;
    sShader* mpShader = nullptr;
};

// For each listed technique, checks the pass and pipeline counts, then has the device create its
// shaders and match each vertex shader with the vertex declaration the technique is drawn with. At
// the end it saves the package again and compares the bytes with the installed file.
TEST_F(EnginePackage, loadsWithEveryTechniqueTheEngineDrawsWith) {
    rShader* base = mpShader->getBasePackage();
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(base->isLoaded());
    struct Expected {
        u32 mTechnique;
        u32 mPasses, mPipelines;
        const u32* mpDecl;
    };
    // Columns are technique, passes, pipelines per pass and vertex declaration. The last technique
    // is asked for by name. A name the package lacks would still get an index, but with a null
    // handle, which the ASSERT in the loop catches.
    const Expected techniques[] = {{tCvScreenClear, 1, 1, kZeDeclQuad},
                                   {tCvResolve, 5, 1, kZeDeclQuad},
                                   {tCvBackBufferCopy, 1, 6, kZeDeclQuad},
                                   {tCvYUY2Copy, 2, 1, kZeDeclQuad},
                                   {tCvScreenCopy, 13, 1, kZeDeclQuad},
                                   {tCvReductionZCopy, 1, 1, kZeDeclQuad},
                                   {tCvLDR2Copy, 1, 1, kZeDeclQuad},
                                   {tCvOcclusion, 1, 1, kZeDeclQuad},
                                   {tCvTextureConvertHeightMapToNormalMap, 1, 1, kZeDeclQuad},
                                   {mpShader->getTechnique("tCvPrimStandard"), 1, 1152, kZeDeclPrim}};
    for (const Expected& expected : techniques) {
        const char* name = mpShader->getTechniqueDesc(expected.mTechnique).mpName;
        SCOPED_TRACE(name);
        const T* technique = mpShader->getTechniqueHandle(expected.mTechnique);
        ASSERT_NE(technique, nullptr);
        EXPECT_EQ(technique->getPassNum(), expected.mPasses);
        EXPECT_EQ(technique->getPipelineNum(), expected.mPipelines);
        // Combinations may share shaders, so this checks that each one leads to a vertex shader;
        // the shaders themselves are visited once each further down.
        for (u32 entry = 0; entry < technique->getCombinationNum(); ++entry)
            ASSERT_NE(technique->getShader(T::StageVertex, technique->getCombination(entry)), nullptr)
                << entry;

        // One declaration serves all vertex shaders of the technique and is released after the
        // stage loop.
        cTrans::VertexDecl* decl = mpRender->getVertexDecl(expected.mpDecl);
        for (u32 stage = 0; stage < T::StageNum; ++stage) {
            for (u32 i = 0; i < technique->getShaderNum(T::Stage(stage)); ++i) {
                const T::Shader& shader = *technique->getShaderAt(T::Stage(stage), i);
                expectKnownBindings(shader);
                HRESULT result = E_FAIL;
                if (stage == T::StageVertex) {
                    ID3D10VertexShader* object = nullptr;
                    result = device()->CreateVertexShader(shader.mpCode, shader.mCodeSize, &object);
                    if (object)
                        object->Release();
                    ID3D10InputLayout* layout = nullptr;
                    // Direct3D checks the declaration against the input signature inside the
                    // shader code, so a vertex input that the declaration does not supply fails
                    // here rather than at the first draw.
                    EXPECT_EQ(device()->CreateInputLayout(
                                  reinterpret_cast<const D3D10_INPUT_ELEMENT_DESC*>(decl->getHandle()),
                                  decl->getElementNum(), shader.mpCode, shader.mCodeSize, &layout),
                              S_OK)
                        << "vertex shader " << i;
                    if (layout)
                        layout->Release();
                } else {
                    // Any stage other than the vertex stage is taken to be the pixel stage.
                    ID3D10PixelShader* object = nullptr;
                    result = device()->CreatePixelShader(shader.mpCode, shader.mCodeSize, &object);
                    if (object)
                        object->Release();
                }
                EXPECT_EQ(result, S_OK) << "stage " << stage << " shader " << i;
            }
        }
        mpRender->releaseElement(decl);
    }

    ZeMemoryStream saved;
    // Saving what was loaded must give the same bytes, which shows that loading dropped and
    // reordered nothing the file holds.
    ASSERT_TRUE(base->save(saved));
    // Binary mode and stream buffer iterators keep the bytes as they are, without newline
    // translation or skipped whitespace. A file that cannot be opened reads as empty and fails the
    // comparison.
    std::ifstream installed(dataFolder() + "\\nativePC\\system\\shader10.bfx", std::ios::binary);
    const std::vector<u8> file{std::istreambuf_iterator<char>(installed), std::istreambuf_iterator<char>()};
    EXPECT_EQ(std::vector<u8>(saved.getBuffer(), saved.getBuffer() + saved.tell()), file);
}

// Checks the six options that make up a model pipeline's number, their value counts and some of
// their value names, for one technique with a global index and one asked for by name.
TEST_F(EnginePackage, modelTechniquesNameTheMaterialFragmentsOfTheModelFiles) {
    const T* standard = mpShader->getTechniqueHandle(tCvMaterialStandard);
    const T* freeze = mpShader->getTechniqueHandle(mpShader->getTechnique("tCvMaterialFreeze"));
    for (const T* technique : {standard, freeze}) {
        ASSERT_NE(technique, nullptr);
        ASSERT_EQ(technique->getOptionNum(), 6u);
        // A stride is the product of the value counts before it: 7, 7 * 5 = 35, 35 * 4 = 140, 140
        // * 5 = 700, 700 * 8 = 5600. The last stride times its 7 values gives 39200, the pipeline
        // count the next test expects. Changing one count therefore shifts the later strides and
        // the number of pipelines.
        const u32 strides[6] = {1, 7, 35, 140, 700, 5600}, values[6] = {7, 5, 4, 5, 8, 7};
        for (u32 option = 0; option < 6; ++option) {
            EXPECT_EQ(technique->getOptionStride(option), strides[option]) << option;
            EXPECT_EQ(technique->getOptionValueNum(option), values[option]) << option;
        }
        EXPECT_STREQ(technique->getOptionValueName(0, 6), "STREAMOUT");
        EXPECT_STREQ(technique->getOptionValueName(3, 2), "SCREEN");
        EXPECT_STREQ(technique->getOptionValueName(5, 6), "SCREENMAP");
        EXPECT_EQ(technique->getPassNum(), 1u);
        // Pipelines are saved by their option names: no name may stand for two fragments.
        std::map<std::string, u32> owners;
        for (u32 option = 0; option < 6; ++option) {
            for (u32 value = 0; value < values[option]; ++value) {
                // emplace does not replace an existing entry: on a repeated name isNew is false
                // and place still points at the first owner, which the message names. A name
                // repeated within one option is caught as well.
                const auto [place, isNew] =
                    owners.emplace(technique->getOptionValueName(option, value), option);
                EXPECT_TRUE(isNew) << place->first << " in fragments " << place->second << " and " << option;
            }
        }
    }
}

// Finds out which skin digits use each vertex shader, then checks that shader against the
// declaration of each of those digits. The pixel shaders and bindings of the same techniques are
// checked afterwards.
TEST_F(EnginePackage, modelShadersTakeTheVertexLayoutsOfTheirSkinDigits) {
    // Colour pipelines read the drawing declarations, the other passes the stream-out input declarations;
    // skin digit 6 reads the stream-out cache through declaration 14.
    const u32 drawing[7] = {0, 2, 1, 8, 11, 12, 14}, input[7] = {5, 7, 6, 6, 10, 5, 14};
    struct Expected {
        const char* mpName;
        u32 mPasses, mPipelines;
        const u32* mpDecls;
    };
    const Expected techniques[] = {
        {"tCvMaterialStandard", 1, 39200, drawing}, {"tCvMaterialFreeze", 1, 39200, drawing},
        {"tCvMaterialFlash", 1, 39200, drawing},    {"tCvMaterialZPass", 4, 7, input},
        {"tCvMaterialShadowCaster", 1, 14, input},  {"tCvMaterialShadowReceiver", 4, 672, input},
        {"tCvMaterialVelocity", 2, 7, input},       {"tCvMaterialStreamOut", 1, 7, input}};
    for (const Expected& expected : techniques) {
        SCOPED_TRACE(expected.mpName);
        const T* technique = mpShader->getTechniqueHandle(mpShader->getTechnique(expected.mpName));
        ASSERT_NE(technique, nullptr);
        EXPECT_EQ(technique->getPassNum(), expected.mPasses);
        // Fatal on a mismatch, because the skin digit below is worked out by dividing by this
        // count.
        ASSERT_EQ(technique->getPipelineNum(), expected.mPipelines);
        // Each vertex shader with the skin digits that use it; pixel shaders and bindings as found.
        std::map<u32, u32> skins;
        for (u32 entry = 0; entry < technique->getCombinationNum(); ++entry) {
            const u32 combination = technique->getCombination(entry);
            ASSERT_NE(technique->getShader(T::StageVertex, combination), nullptr) << entry;
            // Combinations run pass by pass, so the first remainder gives the pipeline within its
            // pass, and the second gives the skin digit, the option with stride 1 and 7 values.
            // With 672 pipelines, entry 700 is pipeline 28 of the second pass and has digit 0.
            const u32 skin = entry % expected.mPipelines % 7;
            // One bit for each digit: a shader used with digits 0 and 3 ends up with 1 | 8 = 9.
            // Thousands of pipelines thus shrink to a few layout checks per shader.
            skins[T::vertexIndex(combination)] |= 1u << skin;
        }
        for (const auto& [index, mask] : skins) {
            const T::Shader& shader = *technique->getShaderAt(T::StageVertex, index);
            for (u32 skin = 0; skin < 7; ++skin) {
                // Digits that never select this shader are skipped, as its inputs need not fit
                // their declarations.
                if (!(mask & (1u << skin)))
                    continue;
                cTrans::VertexDecl* decl = mpShader->getDecl(expected.mpDecls[skin]);
                ID3D10InputLayout* layout = nullptr;
                EXPECT_EQ(device()->CreateInputLayout(
                              reinterpret_cast<const D3D10_INPUT_ELEMENT_DESC*>(decl->getHandle()),
                              decl->getElementNum(), shader.mpCode, shader.mCodeSize, &layout),
                          S_OK)
                    << "vertex shader " << index << " skin " << skin;
                if (layout)
                    layout->Release();
            }
        }
        // Goes by shader index rather than by combination, so a pixel shader shared by many
        // pipelines is created once.
        for (u32 i = 0; i < technique->getShaderNum(T::StagePixel); ++i) {
            const T::Shader& shader = *technique->getShaderAt(T::StagePixel, i);
            ID3D10PixelShader* object = nullptr;
            EXPECT_EQ(device()->CreatePixelShader(shader.mpCode, shader.mCodeSize, &object), S_OK) << i;
            if (object)
                object->Release();
        }
        for (u32 stage = 0; stage < T::StageNum; ++stage) {
            for (u32 i = 0; i < technique->getShaderNum(T::Stage(stage)); ++i)
                expectKnownBindings(*technique->getShaderAt(T::Stage(stage), i));
        }
    }
}

// Uses the vertex shaders of the stream-out technique as the source of geometry shaders that do
// nothing but stream, which Direct3D 10 allows when it is given vertex shader code.
TEST_F(EnginePackage, theStreamOutShadersStreamTheirPackedElementOnThisDevice) {
    const T* technique = mpShader->getTechniqueHandle(tCvMaterialStreamOut);
    ASSERT_NE(technique, nullptr);
    // Semantic PACKED with index 0, starting at component 0, four components, into output slot 0.
    const D3D10_SO_DECLARATION_ENTRY packed = {"PACKED", 0, 0, 4, 0};
    for (u32 i = 0; i < technique->getShaderNum(T::StageVertex); ++i) {
        const T::Shader& shader = *technique->getShaderAt(T::StageVertex, i);
        ID3D10GeometryShader* object = nullptr;
        // The single entry holds four 32-bit components, which gives the 16-byte stride. The call
        // fails if the shader has no output matching the entry.
        EXPECT_EQ(device()->CreateGeometryShaderWithStreamOutput(shader.mpCode, shader.mCodeSize, &packed, 1,
                                                                 16, &object),
                  S_OK)
            << i;
        if (object)
            object->Release();
    }
}

}  // namespace
