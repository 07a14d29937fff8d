// Sprite layouts drawn through the Direct3D 10 renderer's frame: items in their colours at their scaled
// rectangles, the larger priority behind, a mirrored piece mirrored.
#include "uSprLayout.h"

#include "LayoutDrawScene.h"
#include "ScreenFrame.h"
#include "cSprAnm.h"

using namespace frametest;
using namespace layoutdraw;

/// A layout unit over the test layout.
class LayoutDraw : public LayoutFrame, public testing::WithParamInterface<Screen> {
protected:
    LayoutDraw() {
        mWidth = GetParam().w;
        mHeight = GetParam().h;
    }
    void SetUp() override {
        LayoutFrame::SetUp();
        writeLayoutFiles(mRoot);
        mpLayout = place(new LayoutUnit);
        ASSERT_TRUE(mpLayout->loadLayout(kLayoutNumber));
        ASSERT_TRUE(mpLayout->setup());
        ASSERT_NE(mpLayout->getSprAnm()->getTexture(), nullptr) << "the texture loads on the device";
    }
    /// A point of the 1280 x 720 layout on this screen.
    s32 sx(s32 v) const { return v * mWidth / 1280; }
    s32 sy(s32 v) const { return v * mHeight / 720; }

    class LayoutUnit : public uSprLayout {};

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
