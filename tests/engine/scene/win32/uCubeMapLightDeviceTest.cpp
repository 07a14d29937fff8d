// Cube-map lights over cube textures loaded on the device: the coefficients the texture brings, and the
// ambient term the light system packs from them.
#include "RenderTestDevice.h"
#include "ZeMemoryStream.h"
#include "cTextureWriter.h"
#include "rTexture.h"
#include "sLight.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "uCubeMapLight.h"

#include <vector>

namespace {

class CubeMapLightDevice : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        create(320, 240);
        reset();
        mpShader = new sShader();
        mMemory.assign(0x10000, 0);
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        // Scene 2 is opened by hand, as these tests record no viewport; the coefficients are read
        // back from this context's slots.
        mTrans.resetScene(2, 0);
    }
    void TearDown() override {
        delete mpShader;
        RenderTest::TearDown();
    }
    /// A cube texture whose lighting block is 1, 2, ... 27.
    rTexture* loadCube() {
        // The returned texture carries one reference that belongs to the caller.
        cTextureWriter writer(3, 21, 4, 4, 1, 1);
        f32 lighting[27];
        for (u32 i = 0; i < 27; ++i)
            lighting[i] = f32(i + 1);
        writer.setLighting(lighting);
        // One block of 64 equal bytes serves for all six faces; the lighting comes from the block
        // written above, not from these texels.
        const std::vector<u8> texels(64, 0x40);
        for (u32 face = 0; face < 6; ++face)
            writer.setLevel(face, 0, texels.data(), 64);
        std::vector<u8> bytes = writer.bytes();
        // The stream reads from `bytes`, so the vector has to live until the load is done.
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        auto* texture = new rTexture();
        EXPECT_TRUE(texture->load(stream));
        return texture;
    }
    std::vector<ZeVector4> packed() const {
        // The slot holds the address of an array descriptor, or 0 when nothing was uploaded, which
        // gives an empty list. The result is a copy, so a later upload cannot change it.
        const auto* a = reinterpret_cast<const sShader::RefArray*>(mTrans.getSlot(gCvSHc));
        return a ? std::vector<ZeVector4>(a->mpData, a->mpData + a->mCount) : std::vector<ZeVector4>();
    }

    sShader* mpShader = nullptr;
    cTrans mTrans;
    std::vector<u8> mMemory;
};

TEST_F(CubeMapLightDevice, theTexturesCoefficientsReachTheAmbientTerm) {
    rTexture* cube = loadCube();
    sLight lights;
    uPointCubeMapLight light;
    light.setState(cUnit::StateAlive);
    // A value the cube does not contain, so that the loop below can tell whether assigning
    // replaced it.
    light.mFactor.v[0] = 99.0f;
    light.setCubeMap(cube);
    light.setCubeMap(cube);
    EXPECT_EQ(cube->getRefCount(), 2) << "one reference however often it is assigned";
    for (u32 c = 0; c < 3; ++c) {
        for (u32 k = 0; k < 9; ++k)
            EXPECT_EQ(light.mFactor.v[12 * c + k], f32(9 * c + k + 1)) << "assigning overwrites the factors";
    }

    light.setColor(ZeVector4(0.5f, 1.0f, 2.0f, 1.0f));
    // Red is halved, green kept and blue doubled by the light's colour. The light is not passed
    // in; applySH() has to find it.
    lights.applySH(&mTrans, ZeVector3(0.0f, 50.0f, 0.0f), 0xFFFFFFFF);
    const std::vector<ZeVector4> got = packed();
    uLight::SHCoef tinted;
    ASSERT_TRUE(light.getInfluence(ZeVector3(0.0f, 50.0f, 0.0f), tinted));
    EXPECT_EQ(tinted.v[1], 1.0f) << "red 2 x 0.5, inside mStart";
    EXPECT_EQ(tinted.v[24], 38.0f) << "blue 19 x 2";
    // Packs the same coefficients by a direct call into the same slot, which is why the first
    // result was copied out beforehand.
    sLight::uploadSH(&tinted.v[0], &tinted.v[12], &tinted.v[24], &mTrans);
    const std::vector<ZeVector4> expected = packed();
    ASSERT_EQ(got.size(), 7u);
    ASSERT_EQ(expected.size(), 7u);
    for (u32 i = 0; i < 7; ++i) {
        EXPECT_EQ(got[i].x, expected[i].x) << i;
        EXPECT_EQ(got[i].w, expected[i].w) << i;
    }
    // Without this, two results that are both zero would pass the comparison above.
    EXPECT_NE(got[0].x, 0.0f);
    // Drops the reference from loadCube(); the light still holds its own.
    cube->release();
}

}  // namespace
