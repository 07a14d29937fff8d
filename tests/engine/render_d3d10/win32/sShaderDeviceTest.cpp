/*
 * Runs the shader system on a Direct3D 10 device and checks the package it loads, its constant
 * upload and the sampler states it makes. The fixture builds a shader package from compiled byte
 * code, writes it to disk and then constructs the resource manager and the shader system over it,
 * so a test body starts with the package already loaded. The device tests compare what comes back
 * from Direct3D or from saving with what went in. The filter test uses no fixture, because a
 * sampler description is worked out from five words alone.
 */
#include "../ShaderTestPackage.h"
#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "ZeFile.h"
#include "ZeFileStream.h"
#include "cTransTechnique.h"
#include "rShader.h"
#include "sResource.h"
#include "sShaderNames.h"

#include <cfloat>
#include <fstream>
#include <iterator>

using namespace shadertest;

namespace {

/// The byte code the build compiled from the test sources.
std::vector<u8> compiled(const char* name) {
    // A file that can't be opened records a failure and gives an empty vector, so the caller
    // carries on and writes a package with empty code.
    std::string path = std::string("Z:") + HV_TEST_SHADERS + "/" + name;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    return std::vector<u8>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// A renderer, a resource manager over a data folder whose base package the package writer wrote, and
/// the shader system that loads it.
class ShaderDevice : public RenderTest {
protected:
    void SetUp() override {
        // The order matters: the package must be on disk and the root directory set before the
        // shader system is constructed, because the tests find the base package loaded without
        // asking for it.
        RenderTest::SetUp();
        share(640, 480);
        const std::string root = mFolder.file("data");
        ZeFile::createDirectory((root + "\\nativePC\\system\\").c_str());
        W writer;
        writer.mTechniques.push_back(technique("tCvScreenCopy", 2, compiled("test_vs.dxbc"),
                                               compiled("test_ps_textured.dxbc"),
                                               compiled("test_ps_flat.dxbc")));
        mPackage = bytes(writer);
        std::ofstream out(root + "\\nativePC\\system\\shader10.bfx", std::ios::binary);
        out.write(reinterpret_cast<const char*>(mPackage.data()), std::streamsize(mPackage.size()));
        // Closing flushes the stream, so the whole package is on disk before the shader system
        // reads it.
        out.close();
        copySystemTextures(root);
        mpResource = new sResource();
        mpResource->setRootDirectory(root.c_str());
        mpShader = new sShader();
    }
    void TearDown() override {
        // The shader system goes first, while the resource manager and the renderer it was built
        // over still exist.
        delete mpShader;
        delete mpResource;
        RenderTest::TearDown();
    }
    // Binds the sampler of a parameter and asks the device what is set, so the values returned are
    // the device's own. Slot 2 is used both for binding and for reading back. With nothing bound,
    // a failure is recorded and the description stays zero.
    D3D10_SAMPLER_DESC boundSampler(u32 parameter) {
        const u32 index = mpShader->getParameterDesc(parameter).mSamplerIndex;
        mpRender->bindSampler(index, 1, 2);
        ID3D10SamplerState* state = nullptr;
        device()->PSGetSamplers(2, 1, &state);
        D3D10_SAMPLER_DESC desc = {};
        EXPECT_NE(state, nullptr);
        if (state) {
            EXPECT_EQ(state, mpShader->getSamplerDesc(index).mpState);
            state->GetDesc(&desc);
            // PSGetSamplers adds a reference to the state it returns, which is given back here.
            state->Release();
        }
        return desc;
    }

    std::vector<u8> mPackage;
    sResource* mpResource = nullptr;
    sShader* mpShader = nullptr;
};

TEST_F(ShaderDevice, loadsTheBasePackageFromTheDataFolderAndItsShadersRunOnTheDevice) {
    rShader* base = mpShader->getBasePackage();
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->isLoaded());
    cTrans::Technique* technique = mpShader->getTechniqueHandle(tCvScreenCopy);
    ASSERT_NE(technique, nullptr);
    EXPECT_EQ(technique->getPassNum(), 2u);
    for (u32 i = 0; i < technique->getShaderNum(cTrans::Technique::StageVertex); ++i) {
        const cTrans::Technique::Shader& shader = *technique->getShaderAt(cTrans::Technique::StageVertex, i);
        ID3D10VertexShader* object = nullptr;
        // The device checks the byte code when it creates the object, so S_OK shows that both the
        // code pointer and the size came through loading intact.
        EXPECT_EQ(device()->CreateVertexShader(shader.mpCode, shader.mCodeSize, &object), S_OK);
        if (object)
            object->Release();
    }
    for (u32 i = 0; i < technique->getShaderNum(cTrans::Technique::StagePixel); ++i) {
        const cTrans::Technique::Shader& shader = *technique->getShaderAt(cTrans::Technique::StagePixel, i);
        ID3D10PixelShader* object = nullptr;
        EXPECT_EQ(device()->CreatePixelShader(shader.mpCode, shader.mCodeSize, &object), S_OK) << i;
        if (object)
            object->Release();
    }
    // Saving what was loaded must give the written file byte for byte, so nothing that the package
    // holds may be dropped or reordered on the way.
    ZeMemoryStream saved;
    ASSERT_TRUE(base->save(saved));
    EXPECT_EQ(std::vector<u8>(saved.getBuffer(), saved.getBuffer() + saved.tell()), mPackage);
}

TEST_F(ShaderDevice, anUploadedConstantBufferReadsBack) {
    sShader::ConstantDesc& globals = mpShader->getConstantDesc(0);
    ASSERT_NE(globals.mpConstantBuf, nullptr);
    // The pattern steps by 7 and wraps at 256: 3, 10, 17 and so on, with byte 37 holding 262 - 256
    // = 6. Neighbouring bytes differ, so a shifted upload is noticed.
    for (u32 i = 0; i < globals.mBufSize; ++i)
        globals.mpData[i] = u8(i * 7 + 3);
    mpShader->uploadConstant(globals);
    // Reading on the CPU needs a staging buffer. It has the same size as the source because
    // CopyResource requires that, and Map waits until the copy is finished.
    D3D10_BUFFER_DESC desc = {};
    desc.ByteWidth = globals.mBufSize;
    desc.Usage = D3D10_USAGE_STAGING;
    desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
    ID3D10Buffer* staging = nullptr;
    ASSERT_EQ(device()->CreateBuffer(&desc, nullptr, &staging), S_OK);
    device()->CopyResource(staging, globals.mpConstantBuf);
    void* data = nullptr;
    ASSERT_EQ(staging->Map(D3D10_MAP_READ, 0, &data), S_OK);
    EXPECT_EQ(std::memcmp(data, globals.mpData, globals.mBufSize), 0);
    staging->Unmap();
    staging->Release();
}

TEST_F(ShaderDevice, samplerDescriptorsBecomeDeviceStates) {
    // The device keeps what the filter and addressing use; the description carries every field.
    const u32 fresh = mpShader->newSamplerDesc();
    D3D10_SAMPLER_DESC desc;
    sRender::describeSampler(mpShader->getSamplerDesc(fresh).mWord, desc);
    EXPECT_EQ(desc.MaxAnisotropy, 1u);
    EXPECT_EQ(desc.ComparisonFunc, D3D10_COMPARISON_ALWAYS);
    for (const FLOAT channel : desc.BorderColor)
        EXPECT_EQ(channel, 0.0f);
    desc = boundSampler(CvDepthSampler);
    EXPECT_EQ(desc.Filter, D3D10_FILTER_MIN_MAG_MIP_POINT);
    EXPECT_EQ(desc.AddressU, D3D10_TEXTURE_ADDRESS_WRAP);
    EXPECT_EQ(desc.AddressV, D3D10_TEXTURE_ADDRESS_WRAP);
    EXPECT_EQ(desc.AddressW, D3D10_TEXTURE_ADDRESS_WRAP);
    EXPECT_EQ(desc.MipLODBias, 0.0f);
    EXPECT_EQ(desc.MinLOD, 0.0f);
    EXPECT_EQ(desc.MaxLOD, FLT_MAX);

    sShader::ParameterDesc& depth = mpShader->getParameterDesc(CvDepthSampler);
    // Taken after the first bind, when the descriptor already holds a state, so the later
    // inequality proves that changed words replace the cached state.
    const ID3D10SamplerState* before = mpShader->getSamplerDesc(depth.mSamplerIndex).mpState;
    depth.setMipLodBias(-1.5f);
    // The colour is packed with alpha in the top byte and red below it: 0xFF reads back as 1.0 in
    // BorderColor[0] and 0x80 as 128 / 255 in BorderColor[3].
    depth.setBorderColor(0x80FF0000);
    depth.setAddressU(sShader::AddressBorder);
    depth.setMinFilter(sShader::FilterAnisotropic);
    depth.setMaxAnisotropy(16);
    // Word 4 holds the comparison function. With LESS there instead of ALWAYS, the anisotropic
    // filter becomes its comparison form.
    mpShader->getSamplerDesc(depth.mSamplerIndex).mWord[4] = D3D10_COMPARISON_LESS;
    desc = boundSampler(CvDepthSampler);
    EXPECT_NE(mpShader->getSamplerDesc(depth.mSamplerIndex).mpState, before) << "made again";
    EXPECT_EQ(desc.Filter, D3D10_FILTER_COMPARISON_ANISOTROPIC);
    EXPECT_EQ(desc.MaxAnisotropy, 16u);
    EXPECT_EQ(desc.MipLODBias, -1.5f);
    EXPECT_EQ(desc.ComparisonFunc, D3D10_COMPARISON_LESS);
    EXPECT_EQ(desc.AddressU, D3D10_TEXTURE_ADDRESS_BORDER);
    EXPECT_EQ(desc.BorderColor[0], 1.0f);
    EXPECT_NEAR(desc.BorderColor[3], 128.0f / 255.0f, 1e-6);

    desc = boundSampler(CvSamplerAlbedoMap);
    EXPECT_EQ(desc.Filter, D3D10_FILTER_ANISOTROPIC);
    EXPECT_EQ(desc.MaxAnisotropy, 4u);
    desc = boundSampler(CvBaseMipSampler);
    EXPECT_EQ(desc.Filter, D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT);
    EXPECT_EQ(desc.AddressU, D3D10_TEXTURE_ADDRESS_CLAMP);
}

TEST(RenderSamplerDescription, filtersFollowTheTable) {
    struct Case {
        u32 mMin, mMag, mMip, mFilter;
    };
    // The results add up from 16 for linear min, 4 for linear mag and 1 for linear mip, so {2, 1,
    // 2} gives 16 + 1 = 17. A min of 3 gives 85 whatever the others are, while a mag or mip of 3
    // without it, or a min of 0, gives 0 in these rows.
    const Case cases[] = {{1, 1, 0, 0},  {1, 1, 1, 0},  {1, 1, 2, 1},  {1, 2, 0, 4},  {1, 2, 2, 5},
                          {2, 1, 1, 16}, {2, 1, 2, 17}, {2, 2, 1, 20}, {2, 2, 2, 21}, {3, 1, 0, 85},
                          {3, 3, 3, 85}, {1, 3, 1, 0},  {0, 1, 1, 0},  {2, 2, 3, 0}};
    for (const Case& c : cases) {
        // Word 0 packs mag from bit 24 and min from bit 27, and word 1 holds mip. For {2, 1, 2}
        // that is 0x11000000 and 2. The 8 is D3D10_COMPARISON_ALWAYS, which keeps the comparison
        // filters out of the results.
        const u32 words[5] = {c.mMag << 24 | c.mMin << 27, c.mMip, 0, 0, 8};
        D3D10_SAMPLER_DESC desc;
        sRender::describeSampler(words, desc);
        EXPECT_EQ(u32(desc.Filter), c.mFilter) << c.mMin << " " << c.mMag << " " << c.mMip;
    }
}

}  // namespace
