// The flier over the quay in the program over the generated data: a save moved to the second mission's step
// is continued on the quay, where the flier hovers over the street ahead; the mouse aims the soldier's
// machine gun at it, found on the screen by its wings' colours, and fires, and its shot takes a share of the
// soldier's life that no enemy soldier's bullet does.
#include "CampaignWalk.h"
#include "SavedStory.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The flier's wing membrane in the data's rust reds (0x8A4A32 and 0x6E3A2A): red well over green, green
/// over blue, as the sun and the shade leave them; the bricks, the wood and the enemies' red heads are not.
bool isMembrane(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r >= 0x30 && r * 10 >= g * 16 && r * 10 <= g * 30 && b <= g + 4;
}

/// Where the flier's wings show: the middle of their samples on the screen above the cockpit's panels and
/// left of its map (1280 x 720 units), and how many there are.
struct FlierOnScreen {
    int mX = 0, mY = 0, mCount = 0;
};

FlierOnScreen flierOnScreen(HWND window) {
    constexpr int kStep = 8;
    const std::vector<uint32_t> picture = sampleClient(window, 0, 0, 1280, 600, kStep);
    FlierOnScreen seen;
    long sumX = 0, sumY = 0;
    const int columns = 1280 / kStep;
    for (size_t i = 0; i < picture.size(); ++i) {
        const int x = int(i % size_t(columns)) * kStep, y = int(i / size_t(columns)) * kStep;
        if ((x >= 1100 && y >= 130 && y <= 270) || !isMembrane(picture[i]))
            continue;
        sumX += x, sumY += y, ++seen.mCount;
    }
    if (seen.mCount > 0)
        seen.mX = int(sumX / seen.mCount), seen.mY = int(sumY / seen.mCount);
    return seen;
}

/// Enough of the wings to tell them from a stray sample: the flier some 5000 away spans a fifth of the
/// screen.
constexpr int kFlierSeen = 40;

}  // namespace

class HVDx10CampaignFlier : public WindowedStart<Dx10Program, kPlayDisplay> {};

TEST_F(HVDx10CampaignFlier, onTheQuayTheMouseAimsTheMachineGunAtTheFlierAheadWhichShootsTheSoldier) {
    std::unique_ptr<TestProgram> again;
    HWND window = nullptr;
    continueOnTheQuay(*mpStart, HV_DATA_FOLDER_DX10, again, window);
    ASSERT_FALSE(HasFatalFailure());
    // The view pitched up until the flier shows over the street ahead.
    placeCursor(window, 640, 360);
    FlierOnScreen flier;
    const bool isSeen = waitForFrames(
        window,
        [&] {
            flier = flierOnScreen(window);
            if (flier.mCount >= kFlierSeen && flier.mY < 360)
                return true;
            moveMouse(window, 0, -7);
            return false;
        },
        600, 60000);
    ASSERT_TRUE(isSeen) << "the flier over the street, " << flier.mCount << " samples\n" << again->output();
    int width = 0, height = 0;
    const std::vector<uint32_t> seen = grabClient(window, width, height);
    EXPECT_TRUE(writePng("HVDx10-quay-flier.png", seen, width, height));
    // One mouse step toward the wings' middle; whether it lies on the reticle.
    const auto aim = [&] {
        flier = flierOnScreen(window);
        if (flier.mCount < kFlierSeen / 4)
            return false;
        const int dx = flier.mX - 640, dy = flier.mY - 360;
        const auto step = [](int d) {
            return std::abs(d) <= 12 ? 0 : (d < 0 ? -1 : 1) * (std::abs(d) > 60 ? 10 : 7);
        };
        moveMouse(window, step(dx), step(dy));
        return std::abs(dx) <= 40 && std::abs(dy) <= 40;
    };
    // The mouse brings the wings' middle onto the reticle, then the left button is held, the machine gun
    // firing at the flier while the mouse keeps aiming. Every look reads the life gauge: the flier's straight
    // shot takes half the soldier's life at once, a fall the claws' strikes are counted by too, where an
    // enemy soldier's bullet takes under a twentieth.
    ClawStrikes shots;
    bool isAimed = false, isLost = false;
    waitForFrames(
        window,
        [&] {
            shots.read(window);
            isLost = showsRedLine(window) || shots.mLast == 0;
            isAimed = !isLost && aim();
            return isLost || isAimed;
        },
        3000, 120000);
    EXPECT_FALSE(isLost) << "the soldier alive while it aims";
    ASSERT_TRUE(isAimed) << "the wings on the reticle at " << flier.mX << "," << flier.mY;
    setLeftButton(window, true);
    const std::vector<uint32_t> firing = grabClient(window, width, height);
    EXPECT_TRUE(writePng("HVDx10-quay-flier-shot.png", firing, width, height));
    // It fights back where it hovers, the gun still firing at it.
    const bool isShot = waitForFrames(
        window,
        [&] {
            shots.read(window);
            if (shots.mCount > 0 || showsRedLine(window))
                return true;
            aim();
            return false;
        },
        3000, 180000);
    setLeftButton(window, false);
    EXPECT_TRUE(isShot && shots.mCount > 0)
        << "the flier's shot, life " << shots.mLast << ", the wings " << flier.mCount << " samples at "
        << flier.mX << "," << flier.mY << "\n"
        << again->output();
    EXPECT_EQ(closeAndConfirm(*again, window), 0u);
}
