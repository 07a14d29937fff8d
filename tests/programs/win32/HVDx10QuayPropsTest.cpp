// The quay's props in the program over the generated data: a save moved to the second mission's step is
// continued on the quay, and from the soldier's first frame there the props stand on the paving between the
// start and the first houses, each found on the screen by its colours: the sand-coloured concrete wall and
// the orange ball on the left, the glass sheet and the teal container on the right. The mouse then aims the
// soldier's machine gun at the wall, and its fire breaks the wall into its blocks.
#include "CampaignWalk.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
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

/// Where the samples `is` picks show in the box from (x0, y0) to (x1, y1), in 1280 x 720 units, every
/// eighth pixel: the middle of them and how many there are.
struct Seen {
    int mX = 0, mY = 0, mCount = 0;
};

Seen seenIn(HWND window, int x0, int y0, int x1, int y1, bool (*is)(uint32_t)) {
    constexpr int kStep = 8;
    const std::vector<uint32_t> picture = sampleClient(window, x0, y0, x1 - x0, y1 - y0, kStep);
    const int columns = (x1 - x0 + kStep - 1) / kStep;
    Seen seen;
    long sumX = 0, sumY = 0;
    for (size_t i = 0; i < picture.size(); ++i) {
        if (!is(picture[i]))
            continue;
        sumX += x0 + int(i % size_t(columns)) * kStep, sumY += y0 + int(i / size_t(columns)) * kStep;
        ++seen.mCount;
    }
    if (seen.mCount > 0)
        seen.mX = int(sumX / seen.mCount), seen.mY = int(sumY / seen.mCount);
    return seen;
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

TEST_F(HVDx10CampaignQuayProps, onTheQuayThePropsStandAndTheMachineGunsFireBreaksTheWallIntoItsBlocks) {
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
    // Whether the wall lies on the reticle or has its middle by it (the soldier's head may hide it there),
    // else one mouse step that brings its middle toward the reticle. The cursor, which the turns carry
    // along, is put back in the middle before it leaves the window, where a click would take the window's
    // focus and pause the game.
    Seen wall;
    const auto aim = [&] {
        wall = seenIn(window, 0, 200, 1280, 600, isSandConcrete);
        if (seenIn(window, 608, 328, 672, 392, isSandConcrete).mCount >= 3)
            return true;
        if (wall.mCount < 4)
            return false;
        const int dx = wall.mX - 640, dy = wall.mY - 360;
        if (std::abs(dx) <= 24 && std::abs(dy) <= 24)
            return true;
        const auto step = [](int d) {
            const int size = std::abs(d) > 160 ? 30 : std::abs(d) > 60 ? 12 : 5;
            return std::abs(d) <= 8 ? 0 : (d < 0 ? -1 : 1) * size;
        };
        POINT cursor = {};
        GetCursorPos(&cursor);
        ScreenToClient(window, &cursor);
        RECT client = {};
        GetClientRect(window, &client);
        if (std::abs(cursor.x - client.right / 2) > client.right / 4 ||
            std::abs(cursor.y - client.bottom / 2) > client.bottom / 4)
            placeCursor(window, 640, 360);
        moveMouse(window, step(dx), step(dy));
        return false;
    };
    placeCursor(window, 640, 360);
    ASSERT_TRUE(waitForFrames(window, aim, 200, 45000))
        << "the wall on the reticle at " << wall.mX << "," << wall.mY << ", " << wall.mCount << " samples";
    const std::vector<uint32_t> bullets = bulletDigits(window);
    setLeftButton(window, true);
    // The machine gun fires the rounds the save gave it, and the wall breaks into its blocks, which fly
    // apart and fade: the reticle's box no longer holds most of the wall.
    const auto reticleBox = [&] { return seenIn(window, 560, 300, 720, 420, isSandConcrete).mCount; };
    const int standing = reticleBox();
    bool isFired = false;
    EXPECT_TRUE(waitForFrames(
        window,
        [&] {
            if (showsPauseMenu(window))
                return false;
            isFired = isFired || bulletDigits(window) != bullets;
            return isFired && reticleBox() * 3 < standing;
        },
        200, 60000))
        << "the wall broken, " << reticleBox() << " of " << standing << " samples at the reticle";
    setLeftButton(window, false);
    EXPECT_TRUE(isFired) << "the bullet count down";
    ASSERT_FALSE(showsPauseMenu(window)) << "the game playing";
    const std::vector<uint32_t> broken = grabClient(window, width, height);
    EXPECT_TRUE(writePng("HVDx10-quay-wall-broken.png", broken, width, height));
    EXPECT_EQ(closeAndConfirm(*again, window), 0u);
}

}  // namespace quay_props
