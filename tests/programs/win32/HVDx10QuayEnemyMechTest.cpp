// The enemy's light mech on the quay in the program over the generated data: a save moved to the second
// mission's step is continued on the quay and the soldier boards the empty mech beside the street; the left
// button fires its vulcans and brings the view up behind its cockpit, where the enemy's mech shows straight
// up the street, found on the screen by its plates' olive.
#include "CampaignWalk.h"
#include "QuayMech.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The mechs' olive plates (0x6B7042) as the sun and the shade leave them: green about red, both well over
/// blue; the paving, the bricks, the wood, the beacon's paint and the flier are not.
bool isMechPlate(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return g >= 0x30 && g + 12 >= r && r >= b + 24 && g >= b + 28;
}

/// Where the enemy's mech shows: the middle of its plates' samples up the street, above the boarded mech's
/// own cockpit and pilot and between the houses (1280 x 720 units), and how many there are.
struct MechOnScreen {
    int mX = 0, mY = 0, mCount = 0;
};

MechOnScreen enemyMechOnScreen(HWND window) {
    constexpr int kStep = 4, kLeft = 340, kTop = 240, kWidth = 600, kHeight = 300;
    const std::vector<uint32_t> picture = sampleClient(window, kLeft, kTop, kWidth, kHeight, kStep);
    MechOnScreen seen;
    long sumX = 0, sumY = 0;
    const int columns = kWidth / kStep;
    for (size_t i = 0; i < picture.size(); ++i) {
        if (!isMechPlate(picture[i]))
            continue;
        sumX += kLeft + int(i % size_t(columns)) * kStep, sumY += kTop + int(i / size_t(columns)) * kStep;
        ++seen.mCount;
    }
    if (seen.mCount > 0)
        seen.mX = int(sumX / seen.mCount), seen.mY = int(sumY / seen.mCount);
    return seen;
}

/// Enough plates to tell the mech from a stray sample.
constexpr int kMechSeen = 20;

/// Whether the view has settled behind the boarded mech's cockpit: its pilot's head below the reticle, where
/// the view from further back shows the mech's own back.
bool showsPilotsHead(HWND window) { return isNear(clientPixel(window, 640, 580), 0xBF906D, 24); }

}  // namespace

class HVDx10CampaignEnemyMech : public WindowedStart<Dx10Program> {};

TEST_F(HVDx10CampaignEnemyMech, fromTheBoardedMechAimingItsVulcansTheEnemysMechShowsStraightUpTheStreet) {
    std::unique_ptr<TestProgram> again;
    HWND window = nullptr;
    continueOnTheQuay(*mpStart, HV_DATA_FOLDER_DX10, again, window);
    ASSERT_FALSE(HasFatalFailure());
    boardTheQuaysMech(window);
    ASSERT_FALSE(HasFatalFailure()) << again->output();
    // The left button held fires the vulcans, and the view comes up behind the cockpit to aim; the enemy's
    // mech shows up the street.
    placeCursor(window, 640, 360);
    setLeftButton(window, true);
    MechOnScreen enemy;
    const bool isSeen = waitForFrames(
        window,
        [&] {
            enemy = enemyMechOnScreen(window);
            return showsPilotsHead(window) && enemy.mCount >= kMechSeen;
        },
        600, 60000);
    int width = 0, height = 0;
    const std::vector<uint32_t> seen = grabClient(window, width, height);
    EXPECT_TRUE(writePng("HVDx10-quay-enemy-mech.png", seen, width, height));
    EXPECT_TRUE(isSeen) << "the enemy's mech, " << enemy.mCount << " samples\n" << again->output();
    setLeftButton(window, false);
    EXPECT_LE(std::abs(enemy.mX - 640), 60) << "straight up the street at " << enemy.mX;
    EXPECT_EQ(closeAndConfirm(*again, window), 0u);
}
