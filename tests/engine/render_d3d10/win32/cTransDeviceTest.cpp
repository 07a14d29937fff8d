/*
 * Records render targets, resolves and textures into a cTrans context and checks the records and
 * parameter slots it leaves, without submitting them. The fixture gives the context a plain block
 * of memory and resets its scene, so a test can look a record up through getItems() and
 * getRecord() straight after the call that made it. Vector parameters are read through their slot,
 * which resetScene and setRenderTarget fill.
 */
#include "RenderTestDevice.h"
#include "cTrans.h"
#include "cTransTexture.h"
#include "sShader.h"
#include "sShaderNames.h"

namespace {

/// A context over plain memory, with textures and a shader system on the device.
class TransDevice : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share(640, 480);
        mpShader = new sShader();
        mMemory.assign(0x10000, 0);
        // The context gets the raw address of mMemory, so the vector must not be resized after
        // this call.
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        mTrans.resetScene(1, 0);
    }
    // The shader system goes first, while the renderer it was made over is still published; the
    // base TearDown hides it.
    void TearDown() override {
        delete mpShader;
        RenderTest::TearDown();
    }
    // The slot of a vector parameter holds the vector's address, while the slot of a texture
    // parameter holds the view pointer itself.
    ZeVector4 vector(u32 parameter) const {
        return *reinterpret_cast<const ZeVector4*>(mTrans.getSlot(parameter));
    }

    sShader* mpShader = nullptr;
    std::vector<u8> mMemory;
    cTrans mTrans;
};

TEST_F(TransDevice, targetsAndResolvesRecordTheirSizesAndPlaces) {
    using E = cTrans::Element;
    auto* colour = new cTrans::Texture(1024, 512, 3, DXGI_FORMAT_R8G8B8A8_UNORM, E::FlagRenderTarget, 0);
    // Level 2 of 1024 x 512 is 1024 >> 2 = 256 by 512 >> 2 = 128. Record, view and gCvScreen must
    // all follow that level, not the whole texture.
    const u32 key = mTrans.setRenderTarget(colour, nullptr, 0, 2, 0, -1, -1);
    EXPECT_EQ(key, mTrans.getKey());
    ASSERT_EQ(mTrans.getTagNum(), 1u);
    const auto& target = *static_cast<const cTrans::TargetRecord*>(mTrans.getRecord(mTrans.getItems()[0]));
    EXPECT_EQ(target.mType, u32(cTrans::CommandRenderTarget));
    EXPECT_EQ(target.mWidth, 256u);
    EXPECT_EQ(target.mHeight, 128u);
    EXPECT_EQ(target.mViewNum, 1u);
    EXPECT_EQ(target.mpView[0], colour->getTargetView(0, 2));
    EXPECT_EQ(target.mSampleCount, 1u);
    EXPECT_EQ(target.mColourFormat, s32(DXGI_FORMAT_R8G8B8A8_UNORM));
    EXPECT_EQ(target.mDepthFormat, -1);
    const ZeVector4 screen = vector(gCvScreen);
    EXPECT_EQ(screen.x, 256.0f);
    EXPECT_EQ(screen.y, 128.0f);
    EXPECT_EQ(screen.z, 1.0f / 256.0f);
    EXPECT_EQ(screen.w, 1.0f / 128.0f);
    EXPECT_EQ(colour->getUseMark(cTrans::getRecordIndex()), 1u);

    // The renderer's own colour target with 4 samples and a depth texture.
    auto* depth = new cTrans::Texture(64, 32, 1, DXGI_FORMAT_R8G8B8A8_UNORM, E::FlagRenderTarget, 0);
    // share() sets MSAA to 0, so the 4 samples can come from the flag alone.
    mTrans.setRenderTarget(nullptr, depth, cTrans::TargetSamples4 | cTrans::TargetHalfSize, 0, 0, -1, -1);
    const auto& main = *static_cast<const cTrans::TargetRecord*>(mTrans.getRecord(mTrans.getItems()[1]));
    EXPECT_EQ(main.mViewNum, 0u);
    EXPECT_EQ(main.mSampleCount, 4u);
    EXPECT_EQ(main.mColourFormat, -1);
    EXPECT_EQ(main.mDepthFormat, 45);
    EXPECT_EQ(main.mHalfSize, 1u);
    EXPECT_EQ(mTrans.setRenderTarget(nullptr, nullptr, 0, 0, 0, -1, -1), 0u) << "nothing to target";

    const s32 point[2] = {13, 21};
    // The point is rounded down to multiples of 8: 13 becomes 8 and 21 becomes 16. With no source
    // rectangle given, the whole 1024 x 512 is taken.
    const cTrans::ResolveRecord* resolve = mTrans.resolve(colour, cTrans::ResolveDepth, nullptr, point, 1);
    ASSERT_NE(resolve, nullptr);
    EXPECT_EQ(resolve->mX, 8);
    EXPECT_EQ(resolve->mY, 16);
    EXPECT_EQ(resolve->mSource, (cTrans::Rect{0, 0, 1024, 512}));
    EXPECT_EQ(resolve->mMip, 1u);
    EXPECT_EQ(resolve->mFlags, u32(cTrans::ResolveDepth));
    EXPECT_EQ(resolve->mDrawState, cTrans::kDefaultDrawState);

    mTrans.setTexture(CvBaseSampler, colour);
    EXPECT_EQ(mTrans.getSlot(CvBaseSampler), reinterpret_cast<uintptr_t>(colour->getView()));
    mTrans.setTexture(CvBaseSampler, nullptr);
    EXPECT_EQ(mTrans.getSlot(CvBaseSampler), 0u);
    mpRender->releaseElement(colour);
    mpRender->releaseElement(depth);
}

TEST_F(TransDevice, theLDR2MappingFollowsTheHDRLevel) {
    for (const u32 level : {0u, 1u, 2u, 3u}) {
        mpRender->setHDRLevel(level);
        ASSERT_EQ(mpRender->getHDRLevel(), level);
        // The mapping is read after a new resetScene, which writes it for the current level. Level
        // 3 stays set at the end; share() puts the default back for the next test.
        mTrans.resetScene(1, 0);
        const ZeVector4 mapping = vector(gCvLDR2Mapping);
        EXPECT_FLOAT_EQ(mapping.x, 0.01f) << level;
        EXPECT_NEAR(mapping.y, 198.0f, 1e-3) << level;
        EXPECT_FLOAT_EQ(mapping.z, 2.0f) << level;
        EXPECT_FLOAT_EQ(mapping.w, level >= 2 ? 1.0f : 0.5f) << level;
    }
}

}  // namespace
