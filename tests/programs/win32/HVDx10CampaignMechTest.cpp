// The second mission's quay in the program over the generated data, continued from a save moved to its
// step: W runs the soldier up to the empty light mech beside the street, whose boarding prompt shows, and
// the action key boards it; the cockpit shows the mech's reticle of two hands, the mouse fires its vulcans,
// W walks it up the street and the action key again sets the soldier down beside it.
#include "CampaignWalk.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class HVDx10CampaignMech : public WindowedStart<Dx10Program> {};

/// Whether the action prompt shows: its white panel below the screen's centre, or 96 higher over the
/// message window.
bool showsActionPrompt(HWND window) {
    for (const int y : {604, 508}) {
        const std::vector<uint32_t> panel = sampleClient(window, 604, y, 72, 16, 4);
        if (!panel.empty() &&
            std::all_of(panel.begin(), panel.end(), [](uint32_t p) { return isNear(p, 0xFFFFFF, 8); }))
            return true;
    }
    return false;
}

/// Whether the cockpit shows the mech's reticle: the white centres of its left and right hands' marks either
/// side of the screen's centre, where the soldier's one mark sits between them.
bool showsMechReticle(HWND window) {
    return isNear(clientPixel(window, 612, 360), 0xFFFFFF, 8) &&
           isNear(clientPixel(window, 668, 360), 0xFFFFFF, 8);
}

/// Whether the cockpit shows the soldier's reticle: its white centre at the screen's centre.
bool showsSoldierReticle(HWND window) { return isNear(clientPixel(window, 640, 360), 0xFFFFFF, 8); }

}  // namespace

TEST_F(HVDx10CampaignMech, theSoldierBoardsTheQuaysLightMechFiresItsVulcansWalksItAndAlights) {
    std::unique_ptr<TestProgram> again;
    HWND window = nullptr;
    continueASaveMovedTo(*mpStart, HV_DATA_FOLDER_DX10, kSecondMissionWord, again, window);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(waitForFrames(
        window, [&] { return showsFullLifeGauge(window) && showsQuayUnderSoldier(window); }, 3000, 240000))
        << "the quay under the soldier with its cockpit\n"
        << again->output();
    // W runs the soldier up the street until the mech beside it is in reach: its boarding prompt shows.
    setKey(window, 'W', true);
    const bool prompt = waitForFrames(
        window, [&] { return showsActionPrompt(window); }, 600, 0);
    setKey(window, 'W', false);
    ASSERT_TRUE(prompt) << "the boarding prompt";
    // The action key boards it: the cockpit shows the mech's reticle.
    ASSERT_TRUE(pressUntil(
        window, 'E', [&] { return !showsActionPrompt(window); }, 3, 60, 0))
        << "the boarding begun";
    ASSERT_TRUE(waitForFrames(
        window, [&] { return showsMechReticle(window); }, 600, 60000))
        << "the mech's reticle\n"
        << again->output();
    int width = 0, height = 0;
    const std::vector<uint32_t> boarded = capturedClient(window, {"HVDx10", false}, width, height);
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
