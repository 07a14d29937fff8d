// The shader log and warm-up of the Direct3D 9 renderer on the Wine device: a logged package's shaders are
// made and drawn once each before the game frame runs, and "Save Log" writes the combinations in use.
#include "../ShaderPackageDx9Fixture.h"
#include "RenderTestDevice.h"
#include "ZeFile.h"
#include "cShaderLog.h"
#include "cTransTechnique.h"
#include "rShader.h"
#include "sResource.h"
#include "sShader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using T = cTrans::Technique;

std::vector<u8> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// The renderer with a shader system, a resource manager rooted in the test's folder, and a package of
/// the compiled test shaders: "tCvWarmTest", one pass of two pipelines over one vertex shader and two pixel
/// shaders.
class ShaderWarmUp9 : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        create();
        mpShader = new sShader();  // before the resource manager: it asks for no package of its own
        mpResource = new sResource();
        mpResource->setRootDirectory(mFolder.path().string().c_str());
        ZeFile::createDirectory((std::string(mpResource->getNativePath()) + "\\").c_str());
        shader9test::W writer;
        shader9test::W::Technique& technique = writer.mTechniques.emplace_back();
        technique.mHash = sShader::hashName("tCvWarmTest");
        technique.mPipelineNum = 2;
        technique.mCombinations = {shader9test::W::combination(0, 0), shader9test::W::combination(0, 1)};
        technique.mVertexShaders.emplace_back().mCode =
            readFile(std::string(HV_TEST_SHADERS) + "/quad_vs.d3dbc");
        technique.mPixelShaders.emplace_back().mCode =
            readFile(std::string(HV_TEST_SHADERS) + "/quad_ps.d3dbc");
        technique.mPixelShaders.emplace_back().mCode =
            readFile(std::string(HV_TEST_SHADERS) + "/uniforms_ps.d3dbc");
        mPackageBytes = shader9test::bytes(writer);
        ZeMemoryStream stream(mPackageBytes.data(), u32(mPackageBytes.size()), ZeMemoryStream::AccessRead);
        ASSERT_TRUE(mPackage.load(stream));
    }
    void TearDown() override {
        mPackage.unload();
        delete mpShader;
        delete mpResource;
        RenderTest::TearDown();
    }
    T* technique() const { return mPackage.getTechniqueHandle(0); }
    std::string logPath() const { return std::string(mpResource->getNativePath()) + "\\shaderlog.slg"; }
    void writeLog(const std::vector<cShaderLog::Entry>& entries) {
        ASSERT_TRUE(cShaderLog::save(logPath().c_str(), [&](const cShaderLog::Emit& emit) {
            for (const cShaderLog::Entry& entry : entries)
                emit(entry.mTechnique, entry.mCombination);
        }));
    }
    /// Passes of the warm-up until it lets the frame run; their count.
    u32 warmUp() {
        u32 passes = 1;
        while (!mpRender->warmUpShaders() && passes < 100)
            ++passes;
        return passes;
    }

    sResource* mpResource = nullptr;
    sShader* mpShader = nullptr;
    std::vector<u8> mPackageBytes;
    rShader mPackage;
};

TEST_F(ShaderWarmUp9, withoutALogTheFrameRunsAtOnce) {
    mpRender->loadShaderLog();
    EXPECT_EQ(mpRender->getShaderLog(), nullptr);
    EXPECT_FALSE(mpRender->isWarmUpPending());
    EXPECT_TRUE(mpRender->warmUpShaders());
}

TEST_F(ShaderWarmUp9, everyLoggedCombinationIsDrawnOnceAndWarmsUpAgainWhenAsked) {
    const u32 hash = sShader::hashName("tCvWarmTest");
    writeLog({{hash, 0 << 8}, {sShader::hashName("tCvNoSuchTechnique"), 0}, {hash, 1 << 8}, {hash, 2 << 8}});
    mpRender->loadShaderLog();
    ASSERT_NE(mpRender->getShaderLog(), nullptr);
    EXPECT_TRUE(mpRender->isWarmUpPending());
    EXPECT_EQ(warmUp(), 2u) << "one pass per usable entry";
    EXPECT_EQ(mpRender->getWarmUpTotal(), 2u)
        << "the unknown technique and the column past the table count nothing";
    EXPECT_EQ(mpRender->getWarmUpDrawn(), 2u);
    for (u32 i = 0; i < 2; ++i)
        EXPECT_NE(technique()->getShaderAt(T::StagePixel, i)->mpDevice, nullptr) << "pixel shader " << i;
    EXPECT_NE(technique()->getShaderAt(T::StageVertex, 0)->mpDevice, nullptr);
    EXPECT_TRUE(mpRender->warmUpShaders());

    mpShader->setLighting(1);
    EXPECT_TRUE(mpRender->isWarmUpPending()) << "a lighting change warms the shaders up again";
    EXPECT_EQ(warmUp(), 2u);
    mpRender->setWarmUpEnable(false);
    mpRender->setWarmUpDone(false);
    EXPECT_TRUE(mpRender->warmUpShaders()) << "while disabled the frame runs";
}

TEST_F(ShaderWarmUp9, saveLogWritesTheCombinationsWhoseShadersExist) {
    ASSERT_NE(technique()->getDeviceShader(T::StageVertex, 0), nullptr);
    ASSERT_NE(technique()->getDeviceShader(T::StagePixel, 1), nullptr);
    ASSERT_TRUE(mpRender->saveShaderLog());
    const std::vector<u8> file = readFile(logPath());
    ASSERT_EQ(cShaderLog::entryNum(file.data(), u32(file.size())), 1u) << "pixel shader 0 was never made";
    const cShaderLog::Entry entry = cShaderLog::entry(file.data(), 0);
    EXPECT_EQ(entry.mTechnique, sShader::hashName("tCvWarmTest"));
    EXPECT_EQ(entry.mCombination, 1u << 8);
    mpRender->loadShaderLog();
    ASSERT_NE(mpRender->getShaderLog(), nullptr);
    EXPECT_EQ(mpRender->getShaderLogSize(), u32(file.size())) << "the saved log loads back";
}

}  // namespace
