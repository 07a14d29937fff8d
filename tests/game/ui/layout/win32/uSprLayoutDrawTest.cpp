// Sprite layouts drawn through the Direct3D 10 renderer's frame: items in their colours at their scaled
// rectangles, the larger priority behind, a mirrored piece mirrored.
#include "uSprLayout.h"

#include "LayoutDrawScene.h"
#include "RenderFrameTest.h"
#include "cSprAnm.h"
#include "sCamera.h"
#include "sPrim.h"

using namespace frametest;
using namespace layoutdraw;

/// A layout unit over the test layout.
class LayoutDraw : public Frame, public testing::WithParamInterface<Screen> {
protected:
    LayoutDraw() {
        mWidth = GetParam().w;
        mHeight = GetParam().h;
    }
    void SetUp() override {
        copyFurTable(mRoot);
        Frame::SetUp();
        mpRender->changeDisplayMode(false, mWidth, mHeight, true);
        reset();
        mpCamera->getViewport(0).mRegion = {0, 0, mWidth, mHeight};
        mpCamera->mViewports[0].mpScene = &greyScene;
        mpSystemCamera = new sCamera();
        mpSystemCamera->setScreenRect({0, 0, mWidth, mHeight});
        mpSystemCamera->move();
        cRenderCamera::spInstance = mpCamera.get();
        mpPrim = new sPrim();
        writeLayoutFiles(mRoot);
        mpLayout = place(new LayoutUnit);
        ASSERT_TRUE(mpLayout->loadLayout(kLayoutNumber));
        ASSERT_TRUE(mpLayout->setup());
        ASSERT_NE(mpLayout->getSprAnm()->getTexture(), nullptr) << "the texture loads on the device";
    }
    void TearDown() override {
        mpRender->waitRender();
        delete mpPrim;
        delete mpSystemCamera;
        Frame::TearDown();
    }
    std::vector<u32> draw() {
        mpPrim->resetFrame();
        frame();
        mpPrim->resetFrame();
        return shown();
    }
    u32 at(const std::vector<u32>& picture, s32 x, s32 y) const {
        return picture[u32(y * mWidth + x)] | 0xFF000000;
    }
    /// A point of the 1280 x 720 layout on this screen.
    s32 sx(s32 v) const { return v * mWidth / 1280; }
    s32 sy(s32 v) const { return v * mHeight / 720; }

    class LayoutUnit : public uSprLayout {};

    sCamera* mpSystemCamera = nullptr;
    sPrim* mpPrim = nullptr;
    LayoutUnit* mpLayout = nullptr;
};

TEST_P(LayoutDraw, itemsShowInTheirColoursAtTheirScaledRectanglesTheLargerPriorityBehind) {
    const std::vector<u32> picture = draw();
    for (const Point& p : kPoints) {
        const u32 colour = p.colour == kBackground ? kSceneClear : p.colour;
        EXPECT_EQ(at(picture, sx(p.x), sy(p.y)), texel(colour)) << p.what << " " << p.x << "," << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutDraw, testing::Values(Screen{1280, 720}, Screen{1920, 1080}),
                         screenName);
