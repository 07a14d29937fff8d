/*
 * Renders whole frames, reads the pixels back and compares them with the clear colours of the
 * viewports that drew them. The fixture makes the device first, then the resource, shader and
 * camera systems, and gives the camera the back buffer's rectangle. The tests put no units into
 * the scenes, so a viewport's clear colour is the whole picture expected of it. One test repeats a
 * frame with and without the rendering thread and at two effect details; the other splits the
 * screen and sends a third viewport to a texture.
 */
#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sResource.h"
#include "sShader.h"

#include <utility>

namespace {

/// The renderer's frames over the program's data with the camera system's main viewport on the screen.
class CameraFrame : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        set("GRAPHICS", "HDR", "LOW");
        create(320, 240);
        reset();
        mpResource = new sResource();
        mpResource->setRootDirectory(dataFolder().c_str());
        mpShader = new sShader();
        mpCamera = new sCamera();
        const sRender::Size size = mpRender->getBackBufferSize();
        // The size comes from the renderer, so the rectangle holds even if the back buffer is not
        // the 320 x 240 asked for. move() has to follow, since it sets the viewport regions.
        mpCamera->setScreenRect({0, 0, size.w, size.h});
        mpCamera->move();
    }
    void TearDown() override {
        // A frame may still be under way on the rendering thread, so the wait comes before the
        // systems it uses are deleted.
        mpRender->waitRender();
        delete mpCamera;
        delete mpShader;
        delete mpResource;
        RenderTest::TearDown();
    }
    sResource* mpResource = nullptr;
    sShader* mpShader = nullptr;
    sCamera* mpCamera = nullptr;
};

TEST_F(CameraFrame, theMainViewportsClearColourReachesTheBackBuffer) {
    ASSERT_EQ(mpCamera->getViewport(0).mClearColor, 0xFF404040u);
    // Effect detail 0 adds the half-size effect layer, which draws the reduced picture back.
    for (auto [thread, detail] : {std::pair{false, 1u}, std::pair{true, 1u}, std::pair{false, 0u}}) {
        SCOPED_TRACE(testing::Message() << "thread " << thread << ", effect detail " << detail);
        mpRender->setRenderingThread(thread);
        mpRender->setEffectDetail(detail);
        reset();
        frame();
        const std::vector<u8> picture = shownFrame();
        ASSERT_FALSE(picture.empty());
        // Four bytes a pixel, of which the fourth is not compared; 64 is the 0x40 of the clear
        // colour.
        for (size_t i = 0; i < picture.size(); i += 4) {
            for (u32 c = 0; c < 3; ++c)
                ASSERT_NEAR(picture[i + c], 64, 1) << "pixel " << i / 4 << " channel " << c;
        }
    }
}

TEST_F(CameraFrame, twoViewportsShareTheScreenAndATargetViewportDrawsItsOwnPicture) {
    sCamera::Viewport& left = static_cast<sCamera::Viewport&>(mpCamera->getViewport(0));
    sCamera::Viewport& right = static_cast<sCamera::Viewport&>(mpCamera->getViewport(1));
    sCamera::Viewport& target = static_cast<sCamera::Viewport&>(mpCamera->getViewport(2));
    left.mMode = sCamera::ModeLeft;
    right.mAttr = sCamera::AttrFullScreen | sCamera::AttrClearColor | sCamera::AttrClearDepth;
    right.mMode = sCamera::ModeRight;
    right.mSceneNo = 1;
    right.mClearColor = 0xFF808080;
    auto* texture = new rRenderTargetTexture;
    ASSERT_TRUE(texture->createTarget(1, rTexture::Kind2D, 28, 64, 32, false));
    target.setRenderTarget(texture);
    target.mAttr = sCamera::AttrClearColor | sCamera::AttrClearDepth;
    target.mSceneNo = 2;
    target.mClearColor = 0xFF20A060;
    mpCamera->move();

    frame();
    const std::vector<u8> picture = shownFrame();
    ASSERT_FALSE(picture.empty());
    const sRender::Size size = mpRender->getBackBufferSize();
    const u32 row = u32(size.h) / 2;
    // The outer columns and the two beside the seam: 0, 159, 160 and 319 for a width of 320, so a
    // split that is one pixel off fails.
    for (u32 column : {0u, u32(size.w) / 2 - 1, u32(size.w) / 2, u32(size.w) - 1}) {
        const u8 expected = column < u32(size.w) / 2 ? 64 : 128;
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(picture[(row * u32(size.w) + column) * 4 + c], expected, 1) << "column " << column;
    }
    const std::vector<u8> texels = readBack(texture->getTexture()->getTexture(0), 0, 64 * 4, 32);
    ASSERT_EQ(texels.size(), 64u * 4 * 32);
    const u8 colour[3] = {0x20, 0xA0, 0x60};
    // The first texel and the last, 31 x 64 + 63 = 2047, so the clear has to reach both ends of
    // the target.
    for (u32 texel : {0u, 31u * 64 + 63}) {
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(texels[texel * 4 + c], colour[c], 1) << "texel " << texel;
    }
    // The viewport gives up its reference first; the release after it drops the test's own.
    target.setRenderTarget(nullptr);
    texture->release();
}

}  // namespace
