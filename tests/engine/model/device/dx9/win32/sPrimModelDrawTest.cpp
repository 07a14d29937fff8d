// A model primitive recorded through a primitive batch and executed on the Direct3D 9 device.
#include "ModelBuilder.h"
#include "ModelTestSupport.h"
#include "RenderExecuteTest.h"
#include "ShaderPackageDx9Fixture.h"
#include "rModel.h"
#include "rShader.h"
#include "sPrim.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace exectest;

namespace {

constexpr u32 kWidth = 128, kHeight = 64;
constexpr u32 kRed = 0xFFFF0000;

std::vector<u8> compiled(const char* name) {
    std::ifstream file(std::filesystem::path(HV_TEST_SHADERS) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// Twelve vertices of normalised 16-bit positions, bottom row first (the opaque depth word culls the other
/// winding): 4-7 the left half of the target, the others its right half. The primitive's 14 indices from
/// index 4 reach 4-7 from base vertex 2; indices 0-3 reach the right. Its material's light-map factors are
/// the colour the test technique draws.
ModelDesc halfModel() {
    ModelDesc d;
    d.mMaterials.push_back(modelMaterial(sShader::hashName("tCvTestMaterial"), 0, 0));
    d.mMaterials[0].mLightMapFactor[0] = 0.25f;
    d.mMaterials[0].mLightMapFactor[1] = 0.5f;
    d.mMaterials[0].mLightMapFactor[2] = 0.75f;
    d.mPrimitives.push_back(modelPrimitive(0, 0, 4, 14, 2, 5));
    d.mPrimitives[0].mBaseVertex = 2;
    d.mVertex[0].assign(12 * 32, 0);
    for (u32 v = 0; v < 12; ++v) {
        const bool left = v >= 4 && v < 8;
        const s16 x0 = left ? -32767 : 0, x1 = left ? 0 : 32767;
        const s16 corner[4] = {(v & 1) ? x1 : x0, (v & 2) ? s16(32767) : s16(-32767), 0, 32767};
        std::memcpy(&d.mVertex[0][v * 32], corner, sizeof(corner));
    }
    d.mIndices = {0, 1, 2, 3, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    return d;
}

/// "tCvTestMaterial": positions as given, and a pixel shader returning "gCvLightMapScale" from c0.
class PrimModel9 : public Execute {
protected:
    void SetUp() override {
        Execute::SetUp();
        using W = cShaderPackageWriterDx9;
        W writer;
        W::Technique& technique = writer.mTechniques.emplace_back();
        technique.mHash = sShader::hashName("tCvTestMaterial");
        technique.mCombinations.push_back(W::combination(0, 0));
        technique.mVertexShaders.emplace_back().mCode = compiled("material_vs.d3dbc");
        W::Shader& pixel = technique.mPixelShaders.emplace_back();
        pixel.mCode = compiled("material_ps.d3dbc");
        pixel.mReferences = {
            shader9test::reference("gCvLightMapScale", sShader::TypeFloat4, 1, 0, W::ClassFloat)};
        std::vector<u8> bytes = shader9test::bytes(writer);
        ASSERT_FALSE(bytes.empty());
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        ASSERT_TRUE(mPackage.load(stream));
        mpPrim = new sPrim(1024);
    }
    void TearDown() override {
        releaseTargets();
        delete mpPrim;
        Execute::TearDown();
    }
    rShader mPackage;
    sPrim* mpPrim = nullptr;
};

TEST_F(PrimModel9, aModelPrimitiveDrawsItsOwnVerticesInItsMaterialsColour) {
    auto* model = new rModel();
    model->setPath("test\\model");
    ASSERT_TRUE(loadBytes(*model, buildModel(halfModel())));
    cTrans& trans = begin();
    cTrans::Texture* texture = target(kWidth, kHeight);
    trans.setKeyPass(0);
    trans.setKeyOrder(0);
    trans.setRenderTarget(texture, nullptr, 0, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour, kRed, 1.0f, 0);
    trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, s32(kWidth), s32(kHeight)});
    trans.getBlock().mDepthScale = 1.0f;
    sPrim::Batch& batch = *mpPrim->begin(&trans, 6, this);
    mpPrim->prepareLit({}, &batch, model, 1);
    const f32 scroll[2] = {};
    mpPrim->drawModel(ZeMatrix::identity(), &batch, 0, 0xFFFFFFFF, 255, 4u << 24 | 5u << 28, 0, scroll);
    execute();
    EXPECT_EQ(mpRender->getExecuteStats().mDraws, 1u);
    const Picture picture = read(*texture);
    ASSERT_EQ(picture.mWidth, kWidth);
    for (u32 y = 0; y < kHeight; y += 7) {
        for (u32 x = 0; x < kWidth; x += 5) {
            const u32 expected = x < kWidth / 2 ? 0xFF4080BF : kRed;
            ASSERT_TRUE(closeTo(picture.at(x, y), expected, 1))
                << x << ", " << y << ": " << std::hex << picture.at(x, y);
        }
    }
    model->release();
}

}  // namespace
