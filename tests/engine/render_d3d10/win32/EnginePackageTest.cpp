#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "ZeMemoryStream.h"
#include "cRenderDecls.h"
#include "cTransTechnique.h"
#include "rShader.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <fstream>
#include <iterator>

namespace {

using T = cTrans::Technique;

/// The shader system over the program's data folder, where the build installed the engine's package.
class EnginePackage : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        create(640, 480);
        reset();
        mpResource = new sResource();
        mpResource->setRootDirectory(dataFolder().c_str());
        mpShader = new sShader();
    }
    void TearDown() override {
        delete mpShader;
        delete mpResource;
        RenderTest::TearDown();
    }
    /// The type and count of a parameter of the shader system's names or the primitive system's.
    static bool known(u32 hash, u8& type, u8& count) {
        for (const ZeShaderParameterName* table : {gZeShaderParameters, gZePrimParameters}) {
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

    sResource* mpResource = nullptr;
    sShader* mpShader = nullptr;
};

}  // namespace

TEST_F(EnginePackage, loadsWithEveryTechniqueTheEngineDrawsWith) {
    rShader* base = mpShader->getBasePackage();
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(base->isLoaded());
    struct Expected {
        u32 mTechnique;
        u32 mPasses, mPipelines;
        const u32* mpDecl;
    };
    const Expected techniques[] = {{tCvScreenClear, 1, 1, kZeDeclQuad},
                                   {tCvResolve, 5, 1, kZeDeclQuad},
                                   {tCvBackBufferCopy, 1, 6, kZeDeclQuad},
                                   {tCvYUY2Copy, 2, 1, kZeDeclQuad},
                                   {tCvScreenCopy, 13, 1, kZeDeclQuad},
                                   {tCvReductionZCopy, 1, 1, kZeDeclQuad},
                                   {tCvLDR2Copy, 1, 1, kZeDeclQuad},
                                   {tCvOcclusion, 1, 1, kZeDeclQuad},
                                   {mpShader->getTechnique("tCvPrimStandard"), 1, 1152, kZeDeclPrim}};
    for (const Expected& expected : techniques) {
        const char* name = mpShader->getTechniqueDesc(expected.mTechnique).mpName;
        SCOPED_TRACE(name);
        const T* technique = mpShader->getTechniqueHandle(expected.mTechnique);
        ASSERT_NE(technique, nullptr);
        EXPECT_EQ(technique->getPassNum(), expected.mPasses);
        EXPECT_EQ(technique->getPipelineNum(), expected.mPipelines);
        for (u32 entry = 0; entry < technique->getCombinationNum(); ++entry)
            ASSERT_NE(technique->getShader(T::StageVertex, technique->getCombination(entry)), nullptr)
                << entry;

        cTrans::VertexDecl* decl = mpRender->getVertexDecl(expected.mpDecl);
        for (u32 stage = 0; stage < T::StageNum; ++stage) {
            for (u32 i = 0; i < technique->getShaderNum(T::Stage(stage)); ++i) {
                const T::Shader& shader = *technique->getShaderAt(T::Stage(stage), i);
                for (u32 b = 0; b < shader.getBindingNum(); ++b) {
                    const sShader::ParameterDesc& parameter =
                        mpShader->getParameterDesc(shader.mpBindings[b] & 0x3FF);
                    u8 type = 0, count = 0;
                    ASSERT_TRUE(known(parameter.mID, type, count)) << "binding " << b;
                    EXPECT_EQ(parameter.mType, type);
                    EXPECT_EQ(parameter.mCount, count);
                    if (b < shader.getTextureNum()) {
                        EXPECT_EQ(type, sShader::TypeSampler);
                    }
                }
                HRESULT result = E_FAIL;
                if (stage == T::StageVertex) {
                    ID3D10VertexShader* object = nullptr;
                    result = device()->CreateVertexShader(shader.mpCode, shader.mCodeSize, &object);
                    if (object)
                        object->Release();
                    ID3D10InputLayout* layout = nullptr;
                    EXPECT_EQ(device()->CreateInputLayout(
                                  reinterpret_cast<const D3D10_INPUT_ELEMENT_DESC*>(decl->getHandle()),
                                  decl->getElementNum(), shader.mpCode, shader.mCodeSize, &layout),
                              S_OK)
                        << "vertex shader " << i;
                    if (layout)
                        layout->Release();
                } else {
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
    ASSERT_TRUE(base->save(saved));
    std::ifstream installed(dataFolder() + "\\nativePC\\system\\shader10.bfx", std::ios::binary);
    const std::vector<u8> file{std::istreambuf_iterator<char>(installed), std::istreambuf_iterator<char>()};
    EXPECT_EQ(std::vector<u8>(saved.getBuffer(), saved.getBuffer() + saved.tell()), file);
}
