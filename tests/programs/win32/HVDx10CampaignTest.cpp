// A new campaign in the program over the generated data: the first stage starts with the local player's
// soldier and its cockpit; the enemy soldiers' bullets hurt it, the mouse fires its machine gun and W runs it
// across the yard to the goal, which clears the mission: the next one's briefing comes. A soldier run back
// over the edge of the trench behind the start falls into the abyss and is lost: the continue prompt comes,
// and Retry plays the stage again. A soldier run aside along the rail beside the trench into the creature's
// lair is killed by its claws, the gauge falling in steps to empty, and retries. In a fourth, Escape opens
// and closes the pause menu, the PDA's key its screen, and the mouse turns the view. In a fifth, the mouse
// aims at the enemy soldier ahead, found on the screen by its colours, and the machine gun fires at it until
// it goes down and stays down. In a sixth, Trial Battle from the menu plays its first battle: once its
// get-ready count has gone, the leader of the enemy soldiers, shot dead the same way, clears it, and the
// screen between the battles comes. In a seventh, a save moved to the second mission's step is continued on
// the quay, the soldier standing on its paving from the first frame: W runs the soldier up its street, where
// the mission's messages show, to the beacon, which clears it; the result counts its rows and the story goes
// on to the third mission's briefing. In an eighth, a save moved to the third mission's step, whose stage
// the generated data does not have, is continued: the failed-load alert comes, and its answer brings the
// start-up menu back. The first four, the seventh and the eighth are CampaignWalk.h's, which the Direct3D 9
// program plays too.
#include "CampaignWalk.h"
#include "SoldierAim.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
class HVDx10Campaign : public WindowedStart<Dx10Program, kPlayDisplay> {};
/// Trial Battle at the layout's 16:9 size: in the smaller window's 4:3 view the aim at its leader did not
/// end the battle.
class HVDx10CampaignTrial : public WindowedStart<Dx10Program, kWideDisplay> {};
}  // namespace

TEST_F(HVDx10Campaign, aNewGamesSoldierIsHurtByTheEnemiesFiresByMouseAndRunsByKeyToTheGoal) {
    expectANewGamesSoldierRunToTheGoal(*mpStart, {"HVDx10"});
}

TEST_F(HVDx10Campaign, aNewGamesSoldierRunIntoTheAbyssIsLostAndRetryPlaysTheStageAgain) {
    expectANewGamesSoldierLostInTheAbyssAndRetried(*mpStart);
}

TEST_F(HVDx10Campaign, aNewGamesSoldierRunIntoTheCreaturesLairIsKilledByItsClawsAndRetryPlaysTheStageAgain) {
    expectANewGamesSoldierKilledInTheCreaturesLairAndRetried(*mpStart);
}

TEST_F(HVDx10Campaign, aNewGamesSoldierPausesOpensItsPdaAndTurnsByMouse) {
    expectANewGamesSoldierPausedWithItsPdaAndTurnedByMouse(*mpStart);
}

TEST_F(HVDx10Campaign, aNewGamesSoldierAimsByMouseAtAnEnemySoldierAndShootsItDead) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    campaignStartNewGame(window);
    ASSERT_FALSE(HasFatalFailure()) << mpStart->program().output();
    const SoldierShot down = shootTheSoldierAhead(window);
    const std::string& trace = down.mTrace;
    // The capture of the kill: the soldier lying, or the last look at it under fire; the last look of all
    // when it did not go down.
    int width = down.mWidth, height = down.mHeight;
    EXPECT_TRUE(writePng("HVDx10-kill.png", down.mPicture, width, height));
    ASSERT_TRUE(down.mIsDown) << "the soldier down under fire\n" << trace;
    // Dead, it stands nowhere near where it was shot for ten seconds, while the other soldiers still show.
    // The hits the local player takes meanwhile may turn its view away from them.
    bool isOthersShown = false;
    const bool isStanding = waitForFrames(
        window,
        [&] {
            const std::vector<uint32_t> picture = grabClient(window, width, height);
            const std::vector<ScreenBox> figures = soldierFigures(picture, width, height);
            isOthersShown = isOthersShown || !figures.empty();
            const ScreenBox there = chosenFigure(figures, down.mShot);
            return there.isFound() && there.height() * 2 > down.mStanding;
        },
        100, 10000);
    EXPECT_FALSE(isStanding) << "the soldier standing again\n" << trace;
    EXPECT_TRUE(isOthersShown) << "the other soldiers";
    EXPECT_EQ(closeAndConfirm(mpStart->program(), window), 0u);
}

namespace {

/// Whether the trial battle's screen shows: its title's ring at the top left and its red rules across the
/// screen at y 150 and 596.
bool showsTrialScreen(HWND window) {
    return showsNear(window, 68, 64, kRing) && showsNear(window, 640, 150, kRedLine) &&
           showsNear(window, 640, 596, kRedLine);
}

/// Whether the trial's screen shows a battle after the first as the next: the route map's node of the second
/// battle in the nodes' amber, blinking over the frame's ground (its alpha at least a quarter).
bool showsSecondBattleNext(HWND window) {
    const uint32_t p = clientPixel(window, 978, 358);
    return int(p >> 16 & 0xFF) > int(p & 0xFF) + 24;
}

/// Whether the get-ready count's line shows across the far wall ahead at a battle's start, along y 358 to 361
/// from x 560 to 764 under its letters: over half of its length blue above red by `margin` or more, where
/// the wall's blue is below its red; the soldier straight ahead covers less.
bool showsGetReadyLine(HWND window, int margin) {
    const std::vector<uint32_t> line = sampleClient(window, 562, 358, 200, 4, 2);
    const auto blue = std::count_if(
        line.begin(), line.end(), [&](uint32_t p) { return int(p & 0xFF) >= int(p >> 16 & 0xFF) + margin; });
    return !line.empty() && blue * 2 > std::ptrdiff_t(line.size());
}

/// At a battle's start the get-ready count shows, its input blanked, and ends with its line and "GO" fading
/// over the soldiers ahead, the line in their armour's colours: the soldiers are looked for once the line
/// has shown and gone to the last trace.
void waitForTheGetReadyCount(HWND window) {
    ASSERT_TRUE(waitForFrames(
        window, [&] { return showsGetReadyLine(window, 24); }, 600, 60000))
        << "the get-ready count";
    ASSERT_TRUE(waitForFrames(
        window, [&] { return !showsGetReadyLine(window, 1); }, 600, 60000))
        << "the get-ready count gone";
}

/// From the start-up menu: the campaign's list with the ring on its new game, Down to its trial battle,
/// Enter through the offline note to the difficulties with the ring on normal, the confirmation, then the
/// trial's first screen, each key once the screen shows what the one before did.
void trialStart(HWND window) {
    const auto at = [&](int x, int y) { return clientPixel(window, x, y); };
    ASSERT_TRUE(pressUntil(
        window, VK_RETURN, [&] { return showsNear(window, 516, 134, kRing); }, 3))
        << std::hex << at(516, 134);
    ASSERT_TRUE(stepTheRingTo(window, VK_DOWN, 516, 230, 4)) << std::hex << at(516, 230);
    ASSERT_TRUE(pressUntil(
        window, VK_RETURN, [&] { return showsNear(window, 870, 174, kRing); }, 4))
        << std::hex << at(870, 174);
    ASSERT_TRUE(pressAndWait(window, VK_RETURN, [&] { return at(640, 400) == kConfirmPanel; }))
        << std::hex << at(640, 400);
    ASSERT_TRUE(pressAndWait(
        window, VK_RETURN, [&] { return showsTrialScreen(window); }, 3000, 240000))
        << std::hex << at(68, 64) << " " << at(640, 150);
}

}  // namespace

TEST_F(HVDx10CampaignTrial, aTrialBattlesFirstBattleIsWonByShootingTheLeaderAndTheScreenBetweenBattlesComes) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    const DWORD begun = GetTickCount();
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    trialStart(window);
    ASSERT_FALSE(HasFatalFailure()) << mpStart->program().output();
    const DWORD briefed = GetTickCount();
    // Enter goes on from the trial's screen to the first battle: the get-ready count, then the cockpit.
    ASSERT_TRUE(pressUntil(
        window, VK_RETURN, [&] { return !showsTrialScreen(window); }, 8))
        << "the first battle";
    ASSERT_TRUE(waitForFrames(
        window, [&] { return showsFullLifeGauge(window); }, 3000, 240000))
        << "the soldier's cockpit\n"
        << mpStart->program().output();
    waitForTheGetReadyCount(window);
    ASSERT_FALSE(HasFatalFailure()) << mpStart->program().output();
    const DWORD started = GetTickCount();
    // The leader of the enemy soldiers stands ahead: shot dead, it clears the battle, which ends, and the
    // screen between the battles comes.
    std::string trace;
    const bool isEnded = shootSoldiersUntil(
        window, [&] { return showsTrialScreen(window); }, trace);
    ASSERT_TRUE(isEnded) << "the battle ended by a soldier down under fire\n"
                         << trace << mpStart->program().output();
    const DWORD cleared = GetTickCount();
    EXPECT_TRUE(waitForFrames(
        window, [&] { return showsTrialScreen(window) && showsSecondBattleNext(window); }, 3000, 120000))
        << "the screen between the battles\n"
        << mpStart->program().output();
    std::printf(
        "trial walk: menu to the trial's screen %lu ms, to the battle %lu ms, battle %lu ms, to the second "
        "battle's node %lu ms\n",
        briefed - begun, started - briefed, cleared - started, GetTickCount() - cleared);
    int width = 0, height = 0;
    const std::vector<uint32_t> picture = grabClient(window, width, height);
    EXPECT_TRUE(writePng("HVDx10-trial.png", picture, width, height));
    const std::string& output = mpStart->program().output();
    EXPECT_EQ(output.find("cResMan: rModel"), std::string::npos) << output;
    EXPECT_EQ(closeAndConfirm(mpStart->program(), window), 0u);
}

TEST_F(HVDx10Campaign, aSaveAtTheSecondMissionContinuesOnTheQuayWhoseBeaconClearsItToTheCountedResult) {
    expectASaveAtTheSecondMissionContinuedOnTheQuayToTheCountedResult(*mpStart, {"HVDx10"},
                                                                      HV_DATA_FOLDER_DX10);
}

TEST_F(HVDx10Campaign, aSaveAtTheThirdMissionWhoseStageHasNoDataShowsTheFailedLoadAlertAndTheMenuComesBack) {
    expectASaveAtTheThirdMissionBroughtBackToTheMenuByTheFailedLoad(*mpStart, HV_DATA_FOLDER_DX10);
}
