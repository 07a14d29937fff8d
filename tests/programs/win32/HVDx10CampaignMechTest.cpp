// The second mission's quay in the program over the generated data, continued from a save moved to its
// step: W runs the soldier up to the empty light mech beside the street, whose boarding prompt shows, and
// the action key boards it; the cockpit shows the mech's reticle of two hands, the mouse fires its vulcans,
// W walks it up the street and the action key again sets the soldier down beside it.
#include "CampaignWalk.h"
#include "QuayMech.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HVDx10CampaignMech : public WindowedStart<Dx10Program, kPlayDisplay> {};

TEST_F(HVDx10CampaignMech, theSoldierBoardsTheQuaysLightMechFiresItsVulcansWalksItAndAlights) {
    std::unique_ptr<TestProgram> again;
    HWND window = nullptr;
    continueOnTheQuay(*mpStart, HV_DATA_FOLDER_DX10, again, window);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    // W runs the soldier up the street to the mech beside it, and the action key boards it.
    boardTheQuaysMech(window);
    ASSERT_FALSE(testing::Test::HasFatalFailure()) << again->output();
    int width = 0, height = 0;
    const std::vector<uint32_t> boarded = grabClient(window, width, height);
    EXPECT_TRUE(writePng("HVDx10-quay-mech.png", boarded, width, height));
    // The left button fires the vulcans: the right hand's bullet count falls.
    const std::vector<uint32_t> bullets = bulletDigits(window);
    setLeftButton(window, true);
    EXPECT_TRUE(waitForFrames(
        window, [&] { return bulletDigits(window) != bullets; }, 600, 60000))
        << "the vulcan's bullets";
    setLeftButton(window, false);
    // W walks the mech up the street: the walls on the horizon move.
    const std::vector<uint32_t> horizon = horizonBand(window);
    setKey(window, 'W', true);
    EXPECT_TRUE(waitForFrames(
        window, [&] { return differingShare(horizonBand(window), horizon) >= 0.25; }, 600, 60000))
        << "the view moving as the mech walks";
    setKey(window, 'W', false);
    // The action key sets the soldier down: the cockpit shows the soldier's reticle again.
    EXPECT_TRUE(pressUntil(
        window, 'E', [&] { return showsSoldierReticle(window) && !showsMechReticle(window); }, 3, 600, 20000))
        << "the soldier's reticle\n"
        << again->output();
    EXPECT_EQ(closeAndConfirm(*again, window), 0u);
}
