// The Direct3D 9 program's screen map through a device reset: the copy is made again at the screen's size
// and holds the scene as before.
#include "FilterFrame.h"
#include "ResizeAndBack.h"
#include "cTransTexture.h"
#include "uScreenMap.h"

// Renders a full-screen quad, reads the screen map's copy back from the device and compares two
// pixels on the middle row, once before and once after a device reset.
class ScreenMap9Frame : public FilterFrame {};

TEST_F(ScreenMap9Frame, aDeviceResetLeavesTheCopyHoldingTheScene) {
    uScreenMap* map = place(new uScreenMap);
    ASSERT_NE(map->getScreenMap(), nullptr);
    const auto expectCopy = [&](const char* phase, u32 colour, s32 red, s32 green) {
        SCOPED_TRACE(phase);
        mpScene->mQuads = {{{0, 0, kWidth, kHeight}, colour, 1000.0f}};
        show();
        const cTrans::TextureBase* copy = map->getScreenMap()->getTexture();
        ASSERT_EQ(copy->getWidth(), u32(kWidth));
        const std::vector<u8> bytes = readBack(copy->getTexture(0), 0, u32(kWidth) * 4, u32(kHeight));
        ASSERT_EQ(bytes.size(), size_t(kWidth) * kHeight * 4);
        for (s32 x : {kWidth / 4, kWidth * 3 / 4}) {
            const u8* p = &bytes[(size_t(kHeight / 2) * kWidth + size_t(x)) * 4];
            EXPECT_NEAR(p[0], red, 2) << "at " << x;
            EXPECT_NEAR(p[1], green, 2) << "at " << x;
        }
    };
    // Full red arrives as 128 because the copy holds the scene at half scale. The second phase
    // uses green, so a copy left over from before the reset would fail on both channels.
    expectCopy("before the reset", 0xFFFF0000, 128, 0);
    ASSERT_TRUE(resizeAndBack(*mpRender, kWidth, kHeight, [this] {
        reset();
        step();
    }));
    expectCopy("after the reset", 0xFF00FF00, 0, 128);
}
