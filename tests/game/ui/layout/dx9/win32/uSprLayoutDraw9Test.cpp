// Sprite layouts drawn through the Direct3D 9 renderer into a target of the screen's size: items in their
// colours at their scaled rectangles, the larger priority behind, a mirrored piece mirrored.
#include "uSprLayout.h"

#include "LayoutDrawScene.h"
#include "RenderExecuteTest.h"
#include "cSprAnm.h"
#include "sCamera.h"
#include "sPrim.h"

#include <memory>

using namespace exectest;
using namespace layoutdraw;

namespace {

constexpr u32 kClear = 0xFF808080;

}  // namespace

/// A layout unit over the test layout, its resources from a scratch folder, viewport 0 covering the screen.
class LayoutDraw9 : public Execute, public testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        Execute::SetUp();
        // A target larger than the device's depth buffer takes no draws: the back buffer has the screen's
        // size.
        share(GetParam().w, GetParam().h);
        // The package is loaded: the layout's files come from a scratch folder.
        const std::string root = mRoot.path().string();
        mpResource->setRootDirectory(root.c_str());
        writeLayoutFiles(root);
        mpCamera = std::make_unique<sCamera>();
        mpCamera->setScreenRect({0, 0, GetParam().w, GetParam().h});
        mpCamera->move();
        mpPrim = std::make_unique<sPrim>();
        mpLayout = std::make_unique<LayoutUnit>();
        ASSERT_TRUE(mpLayout->loadLayout(kLayoutNumber));
        ASSERT_TRUE(mpLayout->setup());
        ASSERT_NE(mpLayout->getSprAnm()->getTexture(), nullptr) << "the texture loads on the device";
    }
    void TearDown() override {
        mpLayout.reset();
        mpPrim.reset();
        mpCamera.reset();
        releaseTargets();
        Execute::TearDown();
    }
    /// The layout drawn into a cleared target of the screen's size in pixel units; the picture.
    Picture draw() {
        const s32 w = GetParam().w, h = GetParam().h;
        cTrans& trans = begin();
        cTrans::Texture* screen = target(u32(w), u32(h));
        trans.setKeyPass(0);
        trans.setKeyOrder(0);
        trans.setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
        trans.addClear(nullptr, cTrans::ClearColour, kClear, 1.0f, 0);
        trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, w, h});
        trans.getBlock().mTargetWidth = u32(w);
        trans.getBlock().mTargetHeight = u32(h);
        trans.getBlock().mDepthScale = 1.0f;
        mpPrim->resetFrame();
        mpLayout->draw(&trans);
        mpPrim->flush(&trans);
        execute();
        return read(*screen);
    }

    class LayoutUnit : public uSprLayout {};

    ZeTestFolder mRoot;
    std::unique_ptr<sCamera> mpCamera;
    std::unique_ptr<sPrim> mpPrim;
    std::unique_ptr<LayoutUnit> mpLayout;
};

TEST_P(LayoutDraw9, itemsShowInTheirColoursAtTheirScaledRectanglesTheLargerPriorityBehind) {
    const Picture picture = draw();
    ASSERT_EQ(picture.mWidth, u32(GetParam().w));
    for (const Point& p : kPoints) {
        const u32 x = u32(p.x * GetParam().w / 1280), y = u32(p.y * GetParam().h / 720);
        const u32 colour = p.colour == kBackground ? kClear : p.colour;
        EXPECT_EQ(picture.at(x, y) | 0xFF000000, colour) << p.what << " " << p.x << "," << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutDraw9, testing::Values(Screen{1280, 720}, Screen{1920, 1080}),
                         screenName);
