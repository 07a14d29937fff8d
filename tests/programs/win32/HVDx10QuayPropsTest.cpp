// The quay's props in the program over the generated data: a save moved to the second mission's step is
// continued on the quay, and from the soldier's first frame there the props stand on the paving between the
// start and the first houses, each found on the screen by its colours: the sand-coloured concrete wall and
// the orange ball on the left, the glass sheet and the teal container on the right.
#include "CampaignWalk.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace quay_props {

// The props right of the street are outside the 4:3 view of the walks' smaller window.
class HVDx10CampaignQuayProps : public WindowedStart<Dx10Program, kWideDisplay> {};

int red(uint32_t p) { return int(p >> 16 & 0xFF); }
int green(uint32_t p) { return int(p >> 8 & 0xFF); }
int blue(uint32_t p) { return int(p & 0xFF); }

// The props' colours as they show lit: the glass pale blue, greener than the sky by the horizon; the wall
// sand-coloured, yellower than the paving, less red than the crates and less yellow than the beacon's post;
// the container teal; the ball orange.
bool isGlass(uint32_t p) {
    return green(p) - red(p) >= 0x18 && blue(p) >= green(p) && blue(p) - green(p) <= 0x18 && red(p) >= 0x70;
}
bool isSandConcrete(uint32_t p) {
    const int rg = red(p) - green(p), gb = green(p) - blue(p);
    return red(p) >= 0x60 && gb >= 0x20 && gb <= 0x50 && rg >= 0x08 && rg <= 0x24;
}
bool isContainer(uint32_t p) { return green(p) - red(p) >= 0x40 && blue(p) - red(p) >= 0x30; }
bool isBall(uint32_t p) {
    return red(p) >= 0xA0 && red(p) - green(p) >= 0x40 && green(p) - blue(p) >= 0x30 &&
           green(p) - blue(p) < 0x60;
}

/// How many of every second pixel of the screen's box from (x0, y0) to (x1, y1), in 1280 x 720 units, `is`
/// picks.
int countIn(const std::vector<uint32_t>& picture, int width, int height, int x0, int y0, int x1, int y1,
            bool (*is)(uint32_t)) {
    int count = 0;
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2)
            count += is(picture[size_t(y * height / 720) * width + x * width / 1280]);
    }
    return count;
}

TEST_F(HVDx10CampaignQuayProps, aSaveContinuedOnTheQuayShowsItsPropsStandingOnThePaving) {
    std::unique_ptr<TestProgram> again;
    HWND window = nullptr;
    continueOnTheQuay(*mpStart, HV_DATA_FOLDER_DX10, again, window);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    int width = 0, height = 0;
    const std::vector<uint32_t> quay = grabClient(window, width, height);
    EXPECT_TRUE(writePng("HVDx10-quay-props.png", quay, width, height));
    // Facing up the street (+z), the props' +x side shows on the left of the screen; each shows where it
    // stands and nowhere else of its half, below the horizon.
    const struct {
        const char* mpName;
        bool (*mpIs)(uint32_t);
        int mX0, mY0, mX1, mY1;  // where it shows
        int mHalfX0, mHalfX1;    // the half of the screen it stands on
    } props[] = {{"the concrete wall", isSandConcrete, 280, 360, 450, 490, 0, 560},
                 {"the ball", isBall, 360, 510, 420, 560, 0, 560},
                 {"the glass sheet", isGlass, 1000, 340, 1130, 480, 730, 1280},
                 {"the container", isContainer, 1130, 450, 1220, 520, 730, 1280}};
    for (const auto& prop : props) {
        const int shown = countIn(quay, width, height, prop.mX0, prop.mY0, prop.mX1, prop.mY1, prop.mpIs);
        const int half = countIn(quay, width, height, prop.mHalfX0, 300, prop.mHalfX1, 600, prop.mpIs);
        EXPECT_GE(shown, 20) << prop.mpName;
        EXPECT_GE(shown * 10, half * 9) << prop.mpName << " alone in its colours on its side";
    }
    EXPECT_EQ(closeAndConfirm(*again, window), 0u);
}

}  // namespace quay_props
