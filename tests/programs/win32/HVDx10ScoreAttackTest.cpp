// The missions played again from the start-up menu over the generated data. Score Attack opens the mission
// select in its score mode with every mission open; its first mission's briefing leads to the quay with the
// score panel of the cockpit: the enemy soldier in the street shot dead raises the score, the beacon ends the
// mission with its result, and the mission select then shows the score as the mission's high score. A save
// holding a score of the quay shows it on the records' Score Attack page. A save that has cleared the first
// two missions opens the mission select of the campaign on the cleared one, which plays from its briefing.
#include "CampaignWalk.h"
#include "SavedStory.h"
#include "SoldierAim.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
// At the layout's 16:9 size: in the smaller window's 4:3 view the walk up the street found no enemy soldier
// to shoot.
class HVDx10ScoreAttack : public WindowedStart<Dx10Program, kWideDisplay> {};
/// A save's records and its mission select, whose chosen mission plays without a look for enemies: the
/// walks' smaller window.
class HVDx10ScoreAttackSave : public WindowedStart<Dx10Program, kPlayDisplay> {};

/// The orange of the mission select's bars across the top and the bottom.
constexpr uint32_t kSelectBar = 0xA04B00;

/// Whether the mission select shows: its bars and the selected mission's frame in the bars' orange.
bool showsMissionSelect(HWND window) {
    return clientPixel(window, 640, 20) == kSelectBar && clientPixel(window, 640, 700) == kSelectBar &&
           showsNear(window, 90, 122, kSelectBar);
}

/// Whether the pixel is a grey of at least `least`, as the screens' text is over their dark panels.
bool isLetter(uint32_t p, int least = 150) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r >= least && std::abs(r - g) <= 8 && std::abs(r - b) <= 8;
}

/// The width of the text in the box from (x, y), w by h, in greys of at least `least`: from its first
/// column with letter pixels to its last; 0 without any.
int textWidth(HWND window, int x, int y, int w, int h, int least = 150) {
    const std::vector<uint32_t> box = sampleClient(window, x, y, w, h, 1);
    int first = w, last = -1;
    for (size_t i = 0; i < box.size(); ++i) {
        if (isLetter(box[i], least)) {
            first = std::min(first, int(i % size_t(w)));
            last = std::max(last, int(i % size_t(w)));
        }
    }
    return last >= first ? last - first + 1 : 0;
}

/// The mission select's high score of the selected mission, right-aligned under its label in silver under
/// the panel's light shade: one digit of the text's 24 units for a score of 0, more for a kill's.
int highScoreWidth(HWND window) { return textWidth(window, 860, 168, 140, 28, 120); }

/// Whether the result of the score shows: its bars across the top and the bottom and the rule under its
/// title, which stands higher than in the campaign's.
bool showsScoreResult(HWND window) {
    return clientPixel(window, 640, 100) == kHighlightA && clientPixel(window, 640, 660) == kHighlightA &&
           showsNear(window, 640, 136, kRing);
}

/// The cockpit's score: where its ten digits at the top right show their white, apart from the orange marks
/// around them.
std::vector<bool> scoreDigits(HWND window) {
    const std::vector<uint32_t> box = sampleClient(window, 896, 24, 184, 16, 1);
    std::vector<bool> digits(box.size());
    std::transform(box.begin(), box.end(), digits.begin(), [](uint32_t p) { return isLetter(p); });
    return digits;
}

/// The middle of the beacon's mast in its yellow paint across the upper half of the screen, in 1280 units;
/// -1 when it does not show.
int mastX(HWND window) {
    constexpr int kStep = 4;
    const std::vector<uint32_t> band = sampleClient(window, 0, 0, 1280, 360, kStep);
    const size_t columns = 1280 / kStep;
    long sum = 0, count = 0;
    for (size_t i = 0; i < band.size(); ++i) {
        const int r = int(band[i] >> 16 & 0xFF), g = int(band[i] >> 8 & 0xFF), b = int(band[i] & 0xFF);
        if (r >= 0x90 && g >= 0x78 && b < 0x48 && r > g && g > b + 0x30) {
            sum += long(i % columns) * kStep;
            ++count;
        }
    }
    return count > 0 ? int(sum / count) : -1;
}

/// From the score's result: Enter goes on, the saved game's alerts answered, until the mission select shows;
/// whether it did.
bool goOnToTheMissionSelect(HWND window) {
    return answerAlertsUntil(window, [&] {
               if (showsMissionSelect(window))
                   return true;
               if (showsScoreResult(window))
                   pressEnter(window);
               return false;
           }) >= 0;
}

/// From the start-up menu: the campaign's list with the ring on its new game, Down to its Score Attack,
/// Enter through the offline note to the mission select.
void scoreAttackStart(HWND window) {
    ASSERT_TRUE(pressAndWait(window, VK_RETURN, [&] { return showsNear(window, 516, 134, kRing); }))
        << std::hex << clientPixel(window, 516, 134);
    ASSERT_TRUE(stepTheRingTo(window, VK_DOWN, 516, 262, 6)) << std::hex << clientPixel(window, 516, 262);
    ASSERT_TRUE(
        pressAndWait(window, VK_RETURN, [&] { return clientPixel(window, 640, 400) == kConfirmPanel; }))
        << std::hex << clientPixel(window, 640, 400);
    ASSERT_TRUE(pressAndWait(
        window, VK_RETURN, [&] { return showsMissionSelect(window); }, 3000, 120000))
        << std::hex << clientPixel(window, 640, 20);
}

/// From the mission select: Enter decides the selected mission, whose briefing comes; Enter goes on from it
/// to the quay, where the soldier's cockpit shows. The select takes Enter only some time after it shows, and
/// leaves at once when it does: pressed again while it stays, a press it did not take waits for no briefing
/// (one waited over two minutes on a loaded machine). The briefing's first Enter, while its lines still come
/// in, shows them all and it stays; the next leaves, once its start shows, so Enter is pressed again a few
/// seconds on while it stays.
void playTheSelectedMission(HWND window, const std::string& output) {
    ASSERT_TRUE(pressUntil(
        window, VK_RETURN, [&] { return !showsMissionSelect(window); }, 12, 120, 10000))
        << "the mission select left";
    ASSERT_TRUE(waitForFrames(
        window, [&] { return showsBriefing(window); }, 3000, 120000))
        << "the briefing";
    ASSERT_TRUE(pressUntil(
        window, VK_RETURN, [&] { return !showsBriefing(window); }, 20, 120, 4000))
        << "the briefing left";
    ASSERT_TRUE(waitForFrames(
        window, [&] { return showsFullLifeGauge(window) && showsQuayUnderSoldier(window); }, 3000, 240000))
        << "the quay under the soldier with its cockpit\n"
        << output;
}

/// The window's picture beside the walk, named after what it shows.
void capture(HWND window, const char* name) {
    int width = 0, height = 0;
    const std::vector<uint32_t> picture = grabClient(window, width, height);
    writePng(std::string("HVDx10-") + name + ".png", picture, width, height);
}

TEST_F(HVDx10ScoreAttack, aKillOnTheQuayRaisesTheScoreWhichTheResultEndsAndTheMissionSelectShowsAsItsBest) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    scoreAttackStart(window);
    ASSERT_FALSE(HasFatalFailure()) << mpStart->program().output();
    // Nothing scored yet: the high score shows its one digit.
    const int noScore = highScoreWidth(window);
    EXPECT_GT(noScore, 0) << "the high score";
    // The street's enemy soldier stands ahead within the machine gun's reach, behind the local player's own
    // figure: the mouse pitches the view down until it shows above it, aims at it and the machine gun fires
    // until it goes down, W running the soldier nearer while it shows far, or up the street until one shows
    // when none does: shot dead, it raises the score. Killed first by the enemies' fire, the soldier's play
    // ends in a result without a score, Enter goes on from it to the mission select, and the mission is
    // played again, as a player would, while the test has the time for it.
    std::string trace;
    bool isScored = false;
    for (int play = 0; play < 3 && !isScored && testTimeLeft() > 300000; ++play) {
        playTheSelectedMission(window, mpStart->program().output());
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<bool> score = scoreDigits(window);
        EXPECT_TRUE(std::count(score.begin(), score.end(), true) > 0) << "the score's digits";
        // A new score stays in two looks running: a hit's tint over the cockpit changes the digits for a
        // moment.
        std::vector<bool> last = score;
        const auto isNewScore = [&] {
            const std::vector<bool> now = scoreDigits(window);
            const bool isNew = now != score && now == last && std::count(now.begin(), now.end(), true) > 0;
            last = now;
            return isNew;
        };
        const bool isEnded = shootSoldiersUntil(
            window, [&] { return showsScoreResult(window) || isNewScore(); }, trace, true);
        const bool isLost = showsScoreResult(window);
        isScored = isEnded && !isLost;
        if (!isLost)
            break;
        trace += "the result without a kill: the mission played again\n";
        capture(window, "score-attack-lost");
        EXPECT_TRUE(goOnToTheMissionSelect(window)) << "the mission select after the result without a kill";
    }
    capture(window, "score-attack-kill");
    ASSERT_TRUE(isScored) << "the score raised by a soldier shot dead\n" << trace;
    // W runs the soldier up the street to the beacon, the mouse turning the view back toward its mast while
    // it shows: the beacon ends the mission and its result comes.
    setKey(window, 'W', true);
    const bool isResult = waitForFrames(
        window,
        [&] {
            if (showsScoreResult(window))
                return true;
            const int dx = mastX(window) - kReticleX;
            if (dx > -kReticleX && std::abs(dx) > 8)
                turnViewToward(window, dx, 0);
            return false;
        },
        3000, 150000);
    setKey(window, 'W', false);
    ASSERT_TRUE(isResult) << "the result\n" << mpStart->program().output();
    // Its rows are counted in under their labels, the score's first: more than the one digit of a 0.
    EXPECT_TRUE(waitForFrames(
        window,
        [&] {
            return textWidth(window, 360, 160, 160, 24) > 40 && textWidth(window, 700, 160, 180, 24) > 20;
        },
        600, 30000))
        << "the score's label and the kill's score on the result";
    capture(window, "score-attack-result");
    // Enter goes on: the score is saved, and the mission select comes back with it as the high score.
    EXPECT_TRUE(goOnToTheMissionSelect(window)) << "the mission select again";
    EXPECT_TRUE(waitForFrames(
        window, [&] { return highScoreWidth(window) > noScore; }, 300, 10000))
        << "the kill's score as the high score";
    capture(window, "score-attack-high-score");
    // Backspace leaves for the start-up menu, back in the campaign's list on its Score Attack; Backspace
    // again to its categories.
    ASSERT_TRUE(pressAndWait(window, VK_BACK, [&] { return showsNear(window, 516, 262, kRing); }))
        << "the start-up menu";
    EXPECT_TRUE(pressAndWait(window, VK_BACK, [&] { return !showsNear(window, 516, 262, kRing); }))
        << "the categories";
    EXPECT_EQ(closeAndConfirm(mpStart->program(), window), 0u);
}

/// A score of the quay's mission on normal as a kill there leaves it in the save's records of the score:
/// the mission's time in frames and the score.
constexpr f32 kSavedTime = 3600.0f;
constexpr s32 kSavedScore = 300;

TEST_F(HVDx10ScoreAttackSave, aSaveWithAScoreOnTheQuayShowsItInTheRecordsOfTheScore) {
    std::unique_ptr<TestProgram> again;
    HWND window = nullptr;
    startAgainOverTheMovedSave(
        *mpStart, HV_DATA_FOLDER_DX10,
        [](const std::filesystem::path& path) {
            return editSave(path, [](u8* game) {
                u8* block = game + cInfoGame::kScoreAttackOffset +
                            cInfoGame::kScoreAttackSize * (1 * cInfoGame::kDifficultyNum + 1);
                std::memcpy(block, &kSavedTime, sizeof(kSavedTime));
                std::memcpy(block + 20, &kSavedScore, sizeof(kSavedScore));
            });
        },
        again, window);
    ASSERT_FALSE(HasFatalFailure());
    // From the categories, Down to the records and Enter on its Score Attack opens the records of the score.
    // The highlight's place: which of four points down the categories it covers.
    const auto highlight = [&] {
        int covered = 0;
        for (int row = 0; row < 4; ++row)
            covered |= int(clientPixel(window, 200, 200 + 100 * row) == kHighlightA) << row;
        return covered;
    };
    ASSERT_TRUE(stepUntil(
        window, VK_DOWN, highlight, [&] { return clientPixel(window, 200, 500) == kHighlightA; }, 4))
        << "the records";
    ASSERT_TRUE(pressAndWait(window, VK_RETURN, [&] { return showsNear(window, 516, 396, kRing); }))
        << "the records' list";
    ASSERT_TRUE(stepTheRingTo(window, VK_DOWN, 516, 492, 4)) << "the records' Score Attack";
    EXPECT_TRUE(pressUntil(
        window, VK_RETURN, [&] { return clientPixel(window, 8, 8) != kMenuGround; }, 4, 300, 10000))
        << "the records of the score";
    // They open on the easy records, none played yet: Right picks the normal ones, with the saved score.
    EXPECT_TRUE(pressUntil(
        window, VK_RIGHT, [&] { return textWidth(window, 900, 144, 190, 28) > 30; }, 4, 120, 10000))
        << "the saved score in the records";
    capture(window, "score-attack-records");
    EXPECT_EQ(closeAndConfirm(*again, window), 0u);
}

TEST_F(HVDx10ScoreAttackSave, aSaveWithTheFirstMissionsClearedOpensTheMissionSelectWhichPlaysTheChosenOne) {
    std::unique_ptr<TestProgram> again;
    HWND window = nullptr;
    startAgainOverTheMovedSave(
        *mpStart, HV_DATA_FOLDER_DX10,
        [](const std::filesystem::path& path) {
            return moveSaveToClearedMissions(path, 1, 1, kThirdMissionWord);
        },
        again, window);
    ASSERT_FALSE(HasFatalFailure());
    // The campaign's list, Down to its missions, open now, and Enter: the mission select of the campaign,
    // its first mission selected.
    ASSERT_TRUE(pressAndWait(window, VK_RETURN, [&] { return showsNear(window, 516, 166, kRing); }));
    ASSERT_TRUE(stepTheRingTo(window, VK_DOWN, 516, 198, 4));
    ASSERT_TRUE(pressAndWait(
        window, VK_RETURN, [&] { return showsMissionSelect(window); }, 3000, 120000))
        << std::hex << clientPixel(window, 640, 20);
    capture(window, "mission-select");
    // Enter decides it: the question of the play's kind comes over the list; Enter answers it and the
    // mission plays.
    const uint32_t list = clientPixel(window, 640, 300);
    ASSERT_TRUE(pressAndWait(window, VK_RETURN, [&] { return clientPixel(window, 640, 300) != list; }))
        << std::hex << clientPixel(window, 640, 300);
    pressKey(window, VK_RETURN);
    playTheSelectedMission(window, again->output());
    EXPECT_EQ(closeAndConfirm(*again, window), 0u);
}
}  // namespace
