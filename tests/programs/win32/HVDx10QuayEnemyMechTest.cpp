// The enemy's light mech on the quay in the program over the generated data: a save moved to the second
// mission's step is continued on the quay and the soldier boards the empty mech beside the street. The left
// button fires the vulcans, and S backs the mech from its place toward the sea wall, into the area right of
// the start that brings the enemy's mech up the street ahead, found on the screen by its plates' olive. The
// mouse keeps the enemy's on the reticle until the cockpit's life count falls in the fight.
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
/// blue and neither bright; the paving, the bricks, the wood, the beacon's paint, the flier, the guns'
/// yellow flashes and casings are not.
bool isMechPlate(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return g >= 0x30 && g + 12 >= r && g <= r + 30 && r >= b + 24 && g >= b + 28 && r <= 0xB0 && g <= 0xB4;
}

/// Where the enemy's mech shows: the middle of its plates' samples across the screen from y 160 down to
/// `bottom` (1280 x 720 units), and how many there are.
struct MechOnScreen {
    int mX = 0, mY = 0, mCount = 0;
};

MechOnScreen enemyMechOnScreen(HWND window, int bottom) {
    constexpr int kStep = 4, kTop = 160;
    const std::vector<uint32_t> picture = sampleClient(window, 0, kTop, 1280, bottom - kTop, kStep);
    MechOnScreen seen;
    long sumX = 0, sumY = 0;
    constexpr int kColumns = 1280 / kStep;
    for (size_t i = 0; i < picture.size(); ++i) {
        if (!isMechPlate(picture[i]))
            continue;
        sumX += int(i % size_t(kColumns)) * kStep, sumY += kTop + int(i / size_t(kColumns)) * kStep;
        ++seen.mCount;
    }
    if (seen.mCount > 0)
        seen.mX = int(sumX / seen.mCount), seen.mY = int(sumY / seen.mCount);
    return seen;
}

/// How far down the enemy's mech is looked for: above the boarded mech's pilot in the view from behind its
/// cockpit while the vulcans fire.
constexpr int kAbovePilot = 520;

/// Enough plates to tell the mech from stray samples.
constexpr int kMechSeen = 60;

/// The boarded mech's life as the cockpit counts it in four digits at the bottom left, above its bar.
std::vector<uint32_t> mechLifeDigits(HWND window) { return sampleClient(window, 40, 632, 60, 16, 1); }

}  // namespace

class HVDx10CampaignEnemyMech : public WindowedStart<Dx10Program> {};

TEST_F(HVDx10CampaignEnemyMech, backedFromItsPlaceTheBoardedMechMeetsTheEnemysWhichFiresAtItUnderItsVulcans) {
    std::unique_ptr<TestProgram> again;
    HWND window = nullptr;
    continueOnTheQuay(*mpStart, HV_DATA_FOLDER_DX10, again, window);
    ASSERT_FALSE(HasFatalFailure());
    boardTheQuaysMech(window);
    ASSERT_FALSE(HasFatalFailure()) << again->output();
    // The left button held fires the vulcans and brings the view up behind the cockpit, over the mech's
    // own plates; S backs the mech from its place until the enemy's shows ahead.
    placeCursor(window, 640, 360);
    setLeftButton(window, true);
    setKey(window, 'S', true);
    MechOnScreen enemy;
    const bool isCome = waitForFrames(
        window,
        [&] {
            enemy = enemyMechOnScreen(window, kAbovePilot);
            return enemy.mCount >= kMechSeen;
        },
        600, 60000);
    setKey(window, 'S', false);
    int width = 0, height = 0;
    const std::vector<uint32_t> come = grabClient(window, width, height);
    EXPECT_TRUE(writePng("HVDx10-quay-enemy-mech.png", come, width, height));
    if (!isCome)
        setLeftButton(window, false);
    ASSERT_TRUE(isCome) << "the enemy's mech ahead, " << enemy.mCount << " samples\n" << again->output();
    // The mouse keeps the enemy's plates on the reticle until the boarded mech's life count falls.
    const std::vector<uint32_t> life = mechLifeDigits(window);
    int looks = 0;
    std::string trace;
    const bool isShot = waitForFrames(
        window,
        [&] {
            if (mechLifeDigits(window) != life)
                return true;
            enemy = enemyMechOnScreen(window, kAbovePilot);
            if (looks++ % 10 == 0)
                trace += std::to_string(enemy.mCount) + "@" + std::to_string(enemy.mX) + "," +
                         std::to_string(enemy.mY) + "\n";
            const auto step = [](int d) {
                return std::abs(d) <= 12 ? 0 : (d < 0 ? -1 : 1) * (std::abs(d) > 60 ? 10 : 4);
            };
            if (const int dx = enemy.mCount < kMechSeen ? 0 : step(enemy.mX - 640); dx != 0)
                moveMouse(window, dx, 0);
            return false;
        },
        300, 90000);
    setLeftButton(window, false);
    const std::vector<uint32_t> shot = grabClient(window, width, height);
    EXPECT_TRUE(writePng("HVDx10-quay-enemy-mech-shot.png", shot, width, height));
    EXPECT_TRUE(isShot) << "the boarded mech's life lost in the fight\n" << trace << again->output();
    EXPECT_EQ(closeAndConfirm(*again, window), 0u);
}
