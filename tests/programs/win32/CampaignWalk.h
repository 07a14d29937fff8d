#pragma once
// The campaign walked in a program over the generated data, its first stage and, from a moved save, the
// second mission's quay: what the screens of the walks show and the walks that both programs play.
#include "SavedStory.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// Colours of the generated data (0x00RRGGBB): the menus' ring at the chosen entry, and the continue
/// prompt's red line across the screen at y 296-303 and its cursor square in the ring's orange.
constexpr uint32_t kRing = 0xFFA500, kRedLine = 0xC02010, kCursor = kRing;
/// The start-up menu's ground at its top-left corner and the panel of its start confirmation.
constexpr uint32_t kMenuGround = 0x101418, kConfirmPanel = 0x0C1116;

/// Whether most of the line's row reads back in the line's colour.
inline bool showsRedLine(HWND window) {
    const std::vector<uint32_t> row = sampleClient(window, 16, 299, 1248, 2, 16);
    return !row.empty() && std::count(row.begin(), row.end(), kRedLine) * 4 >= std::ptrdiff_t(row.size()) * 3;
}

/// Whether the briefing shows: its title's mark at the top left in the ring's colour and its upper red rule
/// across the screen at y 196-197.
inline bool showsBriefing(HWND window) {
    const std::vector<uint32_t> rule = sampleClient(window, 16, 196, 1248, 2, 16);
    return showsNear(window, 66, 64, kRing) && !rule.empty() &&
           std::count(rule.begin(), rule.end(), kRedLine) * 4 >= std::ptrdiff_t(rule.size()) * 3;
}

/// The machine gun's bullet count in the cockpit's weapon panel.
inline std::vector<uint32_t> bulletDigits(HWND window) { return sampleClient(window, 1180, 670, 50, 16, 1); }

/// The band of the far walls' tops across the screen, above the soldier's head (1280 x 720 units).
constexpr int kHorizonTop = 280, kHorizonHeight = 96;
inline std::vector<uint32_t> horizonBand(HWND window) {
    return sampleClient(window, 0, kHorizonTop, 1280, kHorizonHeight, 8);
}
/// The same band of a picture of the client area (from `grabClient`).
inline std::vector<uint32_t> horizonBand(const std::vector<uint32_t>& picture, int width, int height) {
    return samplePicture(picture, width, height, 0, kHorizonTop, 1280, kHorizonHeight, 8);
}

/// The colour the sky shows below the horizon where no stage is drawn.
constexpr uint32_t kSkyBelow = 0x91A8D4;

/// Whether the stage shows under the soldier: most of the band at the bottom left of it, right of the
/// life gauge, is not the sky's colour.
inline bool showsStageUnderSoldier(HWND window) {
    const std::vector<uint32_t> band = sampleClient(window, 250, 692, 300, 24, 8);
    const auto sky =
        std::count_if(band.begin(), band.end(), [](uint32_t p) { return isNear(p, kSkyBelow, 16); });
    return !band.empty() && sky * 4 < std::ptrdiff_t(band.size());
}

/// The share of the samples that differ by more than a little in a channel.
inline double differingShare(const std::vector<uint32_t>& now, const std::vector<uint32_t>& before) {
    if (now.empty() || now.size() != before.size())
        return 0.0;
    size_t differing = 0;
    for (size_t i = 0; i < now.size(); ++i)
        differing += !isNear(now[i], before[i], 24);
    return double(differing) / double(now.size());
}

/// Whether the pause menu shows: its title's orange rule under "PAUSE" and the right half of its cursor
/// beside the first entry, back to the game.
inline bool showsPauseMenu(HWND window) {
    return showsNear(window, 640, 253, kRing) && showsNear(window, 824, 344, kRing);
}

/// Whether the PDA shows: its red rule across the top and the blue one under its tabs.
inline bool showsPda(HWND window) {
    return showsNear(window, 640, 42, kRedLine) && showsNear(window, 640, 102, 0x2060C0);
}

/// From the start-up menu: the campaign's list with the ring on its new game, the difficulties with the ring
/// on normal, the confirmation, then the start, each key once the screen shows what the one before did;
/// then the first stage with the soldier's full life gauge.
inline void campaignStartNewGame(HWND window) {
    const auto at = [&](int x, int y) { return clientPixel(window, x, y); };
    ASSERT_TRUE(pressUntil(
        window, VK_RETURN, [&] { return showsNear(window, 516, 134, kRing); }, 3))
        << std::hex << at(516, 134);
    ASSERT_TRUE(pressAndWait(window, VK_RETURN, [&] { return showsNear(window, 870, 174, kRing); }))
        << std::hex << at(870, 174);
    ASSERT_TRUE(pressAndWait(window, VK_RETURN, [&] { return at(640, 400) == kConfirmPanel; }))
        << std::hex << at(640, 400);
    ASSERT_TRUE(pressAndWait(window, VK_RETURN,
                             [&] { return at(640, 400) != kConfirmPanel && at(8, 8) != kMenuGround; }))
        << std::hex << at(640, 400);
    ASSERT_TRUE(waitForFrames(
        window, [&] { return showsFullLifeGauge(window); }, 3000, 240000))
        << "the soldier's cockpit";
}

/// The life the cockpit's gauge shows, in thousandths of the full life: the length of its bar from x 40,
/// 192 pixels when full, along y 669. The bar is green (flashing yellow below three tenths) over the loss
/// in red; it runs unbroken from the left, so its end is found by halving.
inline int shownLife(HWND window) {
    const auto isBar = [&](int x) {
        const uint32_t p = clientPixel(window, 40 + x, 669);
        return (p >> 8 & 0xFF) >= 0xA0 && (p & 0xFF) < 0x80;
    };
    if (isBar(191))
        return 1000;
    int bar = 0, past = 191;  // the bar covers pixels below `bar` and not `past`
    while (past - bar > 1) {
        const int mid = (bar + past) / 2;
        (isBar(mid) ? bar : past) = mid;
    }
    return isBar(bar) ? (bar + 1) * 1000 / 192 : 0;
}

/// An enemy soldier's bullet takes 47 or 48 of the 1000 from 1900 away; a little less allows for the gauge's
/// steps of about 5.
constexpr int kBulletLoss = 40;

/// Whether the gauge shows at least `lost` of the full life gone: a hit read before the arm device heals it
/// from the energy (after 10 frames, 7 a frame).
inline bool showsLifeLost(HWND window, int lost) { return shownLife(window) <= 1000 - lost; }

/// The cockpit's energy count, above the life gauge.
inline std::vector<uint32_t> energyDigits(HWND window) { return sampleClient(window, 44, 634, 56, 12, 1); }

/// Whether, with the cockpit shown, an enemy bullet has landed since the energy count read `energy`: its
/// loss shows on the life gauge, or the energy count has changed, as the arm device's heal spends energy. A
/// hit healed between two looks at a slow frame leaves the count changed.
inline bool showsBulletLanded(HWND window, const std::vector<uint32_t>& energy) {
    const int life = shownLife(window);
    return life > 0 && (life <= 1000 - kBulletLoss || energyDigits(window) != energy);
}

/// From the continue prompt: its menu opens after its wait with the cursor on Retry; there the A key
/// decides it: the stage fades out and is played again from the start (no checkpoint was passed), with the
/// soldier's life full.
inline void retryFromTheContinuePrompt(HWND window) {
    const auto at = [&](int x, int y) { return clientPixel(window, x, y); };
    ASSERT_TRUE(waitForFrames(
        window, [&] { return showsNear(window, 454, 374, kCursor); }, 600, 120000))
        << std::hex << at(454, 374);
    EXPECT_TRUE(pressUntil(
        window, 'A', [&] { return !showsRedLine(window); }, 3, 600, 40000))
        << "the prompt gone";
    EXPECT_TRUE(waitForFrames(
        window, [&] { return showsFullLifeGauge(window) && !showsRedLine(window); }, 600, 120000))
        << "the stage again";
}

/// Whether the clawed creature shows beside the soldier: a share of the picture, left of the radar and above
/// the cockpit, in its shell's purple (red and blue over green, darker than the sky).
inline bool showsCreature(HWND window) {
    const std::vector<uint32_t> picture = sampleClient(window, 0, 0, 1100, 560, 16);
    const auto purple = std::count_if(picture.begin(), picture.end(), [](uint32_t p) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        return r > g + 12 && b > g + 24 && r < 0xB0;
    });
    return !picture.empty() && purple * 50 >= std::ptrdiff_t(picture.size());
}

/// A claw's swing takes 400 of the 1000, the close sweep 500 and a slam 700; no enemy bullet comes near, nor
/// the heal of a frame.
constexpr int kClawLoss = 400;

/// The claws' strikes the life gauge shows between its reads, each a fall of a claw's loss or more from the
/// read before or a fall to empty (a strike takes off no more than the life left), and the life of its last
/// read; for a failure to tell, `mTrace` holds what the reads saw: each fall of a bullet's loss or more,
/// every ten seconds the life and, when `isCreatureWatched` (the lair's walk), the creature come into sight
/// or gone from it (looked at every two seconds); at most 80 lines.
class ClawStrikes {
public:
    explicit ClawStrikes(bool isCreatureWatched = false) : mIsCreatureWatched(isCreatureWatched) {}

    int mLast = 1000, mCount = 0;
    std::string mTrace;

    bool isCreatureShown() const { return mIsCreatureShown; }

    void read(HWND window) {
        const int life = shownLife(window);
        const bool isFall = life <= mLast - kBulletLoss;
        mCount += life <= mLast - kClawLoss || (life == 0 && mLast > 0);
        mLast = life;
        const DWORD now = GetTickCount();
        const bool wasCreatureShown = mIsCreatureShown;
        if (mIsCreatureWatched && now - mCreatureLooked >= 2000) {
            mCreatureLooked = now;
            mIsCreatureShown = showsCreature(window);
        }
        const char* what = nullptr;
        if (isFall)
            what = "fell to";
        else if (mIsCreatureShown != wasCreatureShown)
            what = mIsCreatureShown ? "the creature in sight, life" : "the creature gone, life";
        else if (now - mTraced >= 10000)
            what = "life";
        if (!what || mLines >= 80)
            return;
        mTraced = now;
        ++mLines;
        char line[80];
        std::snprintf(line, sizeof(line), "%lu: %s %d\n", now, what, life);
        mTrace += line;
    }

private:
    DWORD mCreatureLooked = 0, mTraced = 0;
    int mLines = 0;
    bool mIsCreatureWatched, mIsCreatureShown = false;
};

/// Whether the soldier's head shows in its skin's colour (the data's 0xD6A27C, red over green over blue)
/// behind the sight, where the camera behind the soldier holds it: a share of the samples there.
inline bool showsSoldiersHead(HWND window) {
    const std::vector<uint32_t> head = sampleClient(window, 600, 370, 80, 80, 4);
    const auto skin = std::count_if(head.begin(), head.end(), [](uint32_t p) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        return r >= 0xA0 && r > g + 20 && g > b + 10;
    });
    return !head.empty() && skin * 20 >= std::ptrdiff_t(head.size());
}

/// What differs between the programs' walks: the program's name, the captures' prefix.
struct CampaignProgram {
    const char* mpName;
};

/// From the title: a new game's soldier shows in its colours with its cockpit; the left button fires the
/// machine gun and W runs it across the yard, hurt by the enemy soldiers' bullets, to the goal, which clears
/// the mission: the next mission's briefing comes.
inline void expectANewGamesSoldierRunToTheGoal(SharedStart& start, const CampaignProgram& program) {
    HWND window = start.window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, start.folder());
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    campaignStartNewGame(window);
    ASSERT_FALSE(testing::Test::HasFatalFailure()) << start.program().output();
    // Over the cockpit the soldier shows in its own colours.
    EXPECT_TRUE(waitForFrames(
        window, [&] { return showsSoldiersHead(window); }, 60, 5000))
        << "the soldier's head";
    // The left button fires the machine gun: its bullet count falls.
    const std::vector<uint32_t> bullets = bulletDigits(window);
    setLeftButton(window, true);
    EXPECT_TRUE(waitForFrames(
        window, [&] { return bulletDigits(window) != bullets; }, 600, 60000))
        << "the machine gun's bullets";
    setLeftButton(window, false);
    // W runs the soldier ahead: the walls on the horizon move.
    const std::vector<uint32_t> horizon = horizonBand(window);
    setKey(window, 'W', true);
    EXPECT_TRUE(waitForFrames(
        window, [&] { return differingShare(horizonBand(window), horizon) >= 0.25; }, 600, 60000))
        << "the view moving as the soldier runs";
    int width = 0, height = 0;
    const std::vector<uint32_t> picture = grabClient(window, width, height);
    // The capture the README shows.
    EXPECT_TRUE(writePng(std::string(program.mpName) + "-mission00.png", picture, width, height));
    // Held on, W runs it up the ramp onto the goal's platform: the mission is cleared and the flow goes on to
    // the next mission's briefing. All the way, past the world's origin too, the stage shows under the
    // soldier while the cockpit does. On the way the enemy soldiers' bullets hit it: a bullet's loss shows
    // on the life gauge until the arm device heals it.
    bool isStageLost = false, isHit = false;
    EXPECT_TRUE(waitForFrames(
        window,
        [&] {
            if (showsBriefing(window))
                return true;
            isStageLost |= showsFullLifeGauge(window) && !showsStageUnderSoldier(window);
            isHit |= showsLifeLost(window, kBulletLoss);
            return false;
        },
        3000, 120000))
        << "the next mission's briefing";
    setKey(window, 'W', false);
    EXPECT_FALSE(isStageLost) << "the stage under the running soldier";
    EXPECT_TRUE(isHit) << "an enemy bullet's loss on the life gauge";
    EXPECT_FALSE(showsRedLine(window)) << "the continue prompt";
    const std::string& output = start.program().output();
    EXPECT_EQ(output.find("cResMan: rModel"), std::string::npos) << output;
    EXPECT_EQ(closeAndConfirm(start.program(), window), 0u);
}

/// From the title: a new game's soldier run back over the edge of the trench behind the start falls into
/// the abyss and is lost; the continue prompt comes and Retry plays the stage again.
inline void expectANewGamesSoldierLostInTheAbyssAndRetried(SharedStart& start) {
    HWND window = start.window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, start.folder());
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    campaignStartNewGame(window);
    ASSERT_FALSE(testing::Test::HasFatalFailure()) << start.program().output();
    // W runs the soldier ahead into the enemy soldiers' fire until a bullet lands; run on, it would reach the
    // goal and clear the mission.
    const DWORD runStart = GetTickCount();
    const long runTurns = TestProgram::turnsOf(window);
    const std::vector<uint32_t> energy = energyDigits(window);
    bool isGoal = false;
    setKey(window, 'W', true);
    EXPECT_TRUE(waitForFrames(
        window,
        [&] {
            isGoal = showsBriefing(window);
            return isGoal || showsBulletLanded(window, energy);
        },
        3000, 120000))
        << "an enemy bullet landing";
    setKey(window, 'W', false);
    ASSERT_FALSE(isGoal) << "the goal reached before an enemy bullet landed";
    // S takes the soldier back over the edge of the trench behind the start: it falls into the abyss and is
    // lost, and the continue prompt comes. The way back may take longer than the run ahead, so the wait is
    // three and a half times that run, and at least 180 s.
    const DWORD runMs = GetTickCount() - runStart;
    const long runFrames = TestProgram::turnsOf(window) - runTurns;
    // For a failure to tell, the life gauge's reads on the way back.
    setKey(window, 'S', true);
    ClawStrikes back;
    const bool prompt = waitForFrames(
        window,
        [&] {
            back.read(window);
            return showsRedLine(window);
        },
        std::max(3000, int(runFrames * 7 / 2)), std::max(DWORD(180000), runMs * 7 / 2));
    setKey(window, 'S', false);
    ASSERT_TRUE(prompt) << "the continue prompt after a run ahead of " << runMs << " ms and " << runFrames
                        << " frames\n"
                        << back.mTrace << start.program().output();
    retryFromTheContinuePrompt(window);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(closeAndConfirm(start.program(), window), 0u);
}

/// From the title: in a new game's first stage Escape opens and closes the pause menu, the PDA's key its
/// screen, and the mouse turns the view both ways.
inline void expectANewGamesSoldierPausedWithItsPdaAndTurnedByMouse(SharedStart& start) {
    HWND window = start.window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, start.folder());
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    campaignStartNewGame(window);
    ASSERT_FALSE(testing::Test::HasFatalFailure()) << start.program().output();
    // Escape opens the pause menu once the stage's start has run (pausing is blocked until then, so the key
    // is pressed again until the menu shows); Escape again closes it after its closing frames.
    ASSERT_TRUE(pressUntil(
        window, VK_ESCAPE, [&] { return showsPauseMenu(window); }, 40, 60, 3000))
        << "the pause menu";
    EXPECT_TRUE(pressUntil(
        window, VK_ESCAPE, [&] { return !showsPauseMenu(window); }, 3, 120, 10000))
        << "the pause menu closed";
    // The mission goes on: the PDA opens by its key from the soldier's own input, and closes by it again.
    ASSERT_TRUE(pressAndWait(window, '5', [&] { return showsPda(window); })) << "the PDA";
    EXPECT_TRUE(pressUntil(
        window, '5', [&] { return !showsPda(window); }, 3, 120, 10000))
        << "the PDA closed";
    // The mouse turns the view: moved right, the walls on the horizon move; moved left, they move again. The
    // game reads the placing of the cursor as a move too, and a move turns the view over the frames that
    // follow, so each turn is judged on bands read once the view has come to rest.
    placeCursor(window, 640, 360);
    const auto restingBand = [&] {
        std::vector<uint32_t> band = horizonBand(window);
        waitForFrames(
            window,
            [&] {
                std::vector<uint32_t> next = horizonBand(window);
                const bool isStill = differingShare(next, band) < 0.02;
                band = std::move(next);
                return isStill;
            },
            30, 10000);
        return band;
    };
    const auto turnedShare = [&](int dx) {
        const std::vector<uint32_t> before = restingBand();
        double share = 0.0;
        for (int step = 0; step < 20 && share < 0.25; ++step) {
            moveMouse(window, dx, 0);
            share = differingShare(restingBand(), before);
        }
        return share;
    };
    EXPECT_GE(turnedShare(20), 0.25) << "the view turned right by the mouse";
    EXPECT_GE(turnedShare(-20), 0.25) << "the view turned left by the mouse";
    EXPECT_EQ(closeAndConfirm(start.program(), window), 0u);
}

/// From the title: a new game's soldier run aside along the rail beside the trench into the creature's lair
/// is struck by its claws until its life is gone, the gauge falling in steps to empty; Retry plays the stage
/// again from the start, the creature out of sight.
inline void expectANewGamesSoldierKilledInTheCreaturesLairAndRetried(SharedStart& start) {
    HWND window = start.window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, start.folder());
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    campaignStartNewGame(window);
    ASSERT_FALSE(testing::Test::HasFatalFailure()) << start.program().output();
    // A runs the soldier aside along the rail at the trench's edge into the lair: the buried creature rises.
    // Held on, it keeps the soldier pressed to the rail in the creature's reach.
    ClawStrikes strikes(true);
    setKey(window, 'A', true);
    const bool struck = waitForFrames(
        window,
        [&] {
            strikes.read(window);
            return strikes.mCount > 0 || showsCreature(window);
        },
        600, 120000);
    ASSERT_TRUE(struck) << "the creature\n" << start.program().output();
    // Standing in its reach, the soldier is struck again until its life is gone, the heal between the strikes
    // spending its energy; then the continue prompt comes. A strike may throw the soldier past the creature,
    // which then stays out of sight behind it: when the creature has been out of sight with the life full for
    // 15 s and 150 frames, the soldier runs the other way along the rail, as a player would.
    WORD key = 'A';
    DWORD calmSince = GetTickCount();
    long calmTurns = TestProgram::turnsOf(window);
    const bool prompt = waitForFrames(
        window,
        [&] {
            if (showsRedLine(window))
                return true;
            strikes.read(window);
            const DWORD now = GetTickCount();
            const long turns = TestProgram::turnsOf(window);
            if (strikes.isCreatureShown() || strikes.mLast < 1000) {
                calmSince = now;
                calmTurns = turns;
            } else if (now - calmSince >= 15000 && turns - calmTurns >= 150) {
                setKey(window, key, false);
                key = key == 'A' ? 'D' : 'A';
                setKey(window, key, true);
                strikes.mTrace += std::to_string(now) + ": the other way, " + char(key) + "\n";
                calmSince = now;
                calmTurns = turns;
            }
            return false;
        },
        1500, 300000);
    setKey(window, key, false);
    ASSERT_TRUE(prompt) << "the continue prompt after " << strikes.mCount << " strikes\n"
                        << strikes.mTrace << start.program().output();
    EXPECT_GE(strikes.mCount, 2) << "the claws' strikes in steps\n" << strikes.mTrace;
    EXPECT_EQ(strikes.mLast, 0) << "the life gauge empty before the prompt";
    retryFromTheContinuePrompt(window);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_FALSE(showsCreature(window)) << "the soldier back at the start, the creature out of sight";
    EXPECT_EQ(closeAndConfirm(start.program(), window), 0u);
}

/// The mission-stage word of the story's second mission: step 6, chapter 1, stage 0x104, sub-area 3.
constexpr u32 kSecondMissionWord = 0x06110403;

/// Whether most of the band from (x, y), w by h, is the quay's grey or beige paving, where the sky, the sea
/// and the void before the stage is drawn are blue.
inline bool showsPaving(HWND window, int x, int y, int w, int h) {
    const std::vector<uint32_t> band = sampleClient(window, x, y, w, h, 8);
    const auto ground = std::count_if(band.begin(), band.end(),
                                      [](uint32_t p) { return int(p & 0xFF) <= int(p >> 16 & 0xFF) + 8; });
    return !band.empty() && ground * 4 >= std::ptrdiff_t(band.size()) * 3;
}

/// Whether the quay's paving shows under the soldier: the band at the bottom left of it, right of the life
/// gauge.
inline bool showsQuayUnderSoldier(HWND window) { return showsPaving(window, 250, 692, 300, 24); }

/// Whether the paving reaches across the screen on both sides of the soldier, above the cockpit's panels,
/// as it does with the soldier standing on it; from high above the quay the sea shows around it.
inline bool showsPavingAround(HWND window) {
    return showsPaving(window, 40, 552, 480, 16) && showsPaving(window, 760, 552, 480, 16);
}

/// Whether the message window shows text: its letters are light greys, which neither the paving's warmer
/// greys nor the window's dark panel are, in the line its text stands on.
inline bool showsMessageText(HWND window) {
    const std::vector<uint32_t> line = sampleClient(window, 474, 590, 340, 20, 2);
    const auto letters = std::count_if(line.begin(), line.end(), [](uint32_t p) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        return r >= 150 && std::abs(r - g) <= 2 && std::abs(r - b) <= 2;
    });
    return letters >= 40;
}

/// Whether the result shows: its bars across the top and the bottom and the rule under its title in the
/// ring's colour.
inline bool showsResult(HWND window) {
    return clientPixel(window, 640, 100) == kHighlightA && clientPixel(window, 640, 660) == kHighlightA &&
           showsNear(window, 640, 177, kRing);
}

/// Whether every row of the result has been counted in: each label, from the energy's at y 232 to the
/// bonus's at y 484, shows white letters at x 380 to 508.
inline bool showsResultRows(HWND window) {
    for (const int y : {232, 280, 328, 376, 424, 484}) {
        const std::vector<uint32_t> label = sampleClient(window, 380, y, 128, 24, 2);
        if (std::none_of(label.begin(), label.end(), [](uint32_t p) { return isNear(p, 0xFFFFFF, 40); }))
            return false;
    }
    return true;
}

/// Whether the result's prompt to go on shows at the lower right: its light grey letters, which blink down
/// to a quarter, at a bright turn.
inline bool showsNextMissionPrompt(HWND window) {
    const std::vector<uint32_t> line = sampleClient(window, 848, 606, 210, 22, 2);
    const auto letters = std::count_if(line.begin(), line.end(), [](uint32_t p) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        return r >= 150 && std::abs(r - g) <= 4 && b <= r && b + 24 >= r;
    });
    return letters >= 40;
}

/// From the title: the program writes its save and quits; the save is rewritten by `move` (given its path),
/// and the program, started again over it (`again`, its window `window`), comes to the start-up menu, the
/// loaded save's alert answered. `dataFolder` is the program's data.
template <class Move>
void startAgainOverTheMovedSave(SharedStart& start, const char* dataFolder, Move move,
                                std::unique_ptr<TestProgram>& again, HWND& window) {
    ASSERT_NE(start.window(), nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(start.window(), start.folder());
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_EQ(closeAndConfirm(start.program(), start.window()), 0u);
    ASSERT_TRUE(move(savePath(start.folder())));
    again = std::make_unique<TestProgram>(start.program().name(), dataFolder, start.arguments());
    ASSERT_TRUE(again->isStarted());
    window = again->findWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(skipTheLogosToTheTitle(window));
    ASSERT_GE(answerAlertsUntil(window, [&] { return clientPixel(window, 200, 200) == kHighlightA; }), 1);
}

/// `startAgainOverTheMovedSave` with the save moved to the story's step `word`; Enter opens the campaign with
/// the ring on its continue entry and Enter decides it.
inline void continueASaveMovedTo(SharedStart& start, const char* dataFolder, u32 word,
                                 std::unique_ptr<TestProgram>& again, HWND& window) {
    startAgainOverTheMovedSave(
        start, dataFolder,
        [word](const std::filesystem::path& path) { return moveSaveToStoryWord(path, word); }, again, window);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(pressUntil(
        window, VK_RETURN, [&] { return showsNear(window, 516, 166, kListRing); }, 3));
    ASSERT_TRUE(pressAndWait(window, VK_RETURN, [&] { return !showsNear(window, 516, 166, kListRing); }));
}

/// `continueASaveMovedTo` the second mission's step: the quay under the soldier with its cockpit, waited for.
inline void continueOnTheQuay(SharedStart& start, const char* dataFolder, std::unique_ptr<TestProgram>& again,
                              HWND& window) {
    continueASaveMovedTo(start, dataFolder, kSecondMissionWord, again, window);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(waitForFrames(
        window, [&] { return showsFullLifeGauge(window) && showsQuayUnderSoldier(window); }, 3000, 240000))
        << "the quay under the soldier with its cockpit\n"
        << again->output();
}

/// From the title: the program writes its save and quits; the save moved to the second mission's step is
/// continued on the quay, the soldier standing on its paving from the first frame. W runs the soldier up its
/// street, where the mission's messages show, to the beacon, which clears it; the result counts its rows, the
/// game is saved and the story goes on to the third mission's briefing. `dataFolder` is the program's data.
inline void expectASaveAtTheSecondMissionContinuedOnTheQuayToTheCountedResult(SharedStart& start,
                                                                              const CampaignProgram& program,
                                                                              const char* dataFolder) {
    std::unique_ptr<TestProgram> again;
    HWND window = nullptr;
    continueOnTheQuay(start, dataFolder, again, window);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const std::string name = program.mpName;
    EXPECT_TRUE(showsPavingAround(window)) << "the soldier standing on the paving from the first frame";
    int width = 0, height = 0;
    const std::vector<uint32_t> quay = grabClient(window, width, height);
    EXPECT_TRUE(writePng(name + "-mission01.png", quay, width, height));
    // Held on, W runs the soldier up the street between the houses and the ramp onto the beacon's platform:
    // the mission is cleared and its result comes. Killed on the way by the enemies' fire, as a loaded
    // machine's slow looks may let happen, the soldier plays the stage again by the continue prompt's Retry,
    // as a player would, twice at most.
    setKey(window, 'W', true);
    bool isMessageSeen = false;
    for (int retry = 0;; ++retry) {
        const bool isEnded = waitForFrames(
            window,
            [&] {
                isMessageSeen = isMessageSeen || showsMessageText(window);
                return showsResult(window) || showsRedLine(window);
            },
            3000, 150000);
        if (!isEnded || !showsRedLine(window) || retry == 2)
            break;
        setKey(window, 'W', false);
        retryFromTheContinuePrompt(window);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        setKey(window, 'W', true);
    }
    setKey(window, 'W', false);
    EXPECT_TRUE(showsResult(window)) << "the result " << std::hex << clientPixel(window, 640, 100) << " "
                                     << clientPixel(window, 640, 660) << " " << clientPixel(window, 640, 177);
    EXPECT_TRUE(isMessageSeen) << "the areas up the street cue the mission's messages";
    // Its rows are counted in one after another.
    EXPECT_TRUE(waitForFrames(
        window, [&] { return showsResultRows(window); }, 1200, 60000))
        << "the result's rows";
    EXPECT_FALSE(showsRedLine(window)) << "the continue prompt";
    const std::vector<uint32_t> result = grabClient(window, width, height);
    EXPECT_TRUE(writePng(name + "-mission01-result.png", result, width, height));
    // Once its bonus is revealed it asks to go on, and Enter goes on: the game is saved, its alert answered,
    // and the story's next step comes, the third mission's briefing.
    ASSERT_TRUE(waitForFrames(
        window, [&] { return showsNextMissionPrompt(window); }, 600, 30000))
        << "the prompt to go on";
    pressEnter(window);
    EXPECT_GE(answerAlertsUntil(window, [&] { return showsBriefing(window); }), 1)
        << "the third mission's briefing after the saved game's alert";
    EXPECT_EQ(closeAndConfirm(*again, window), 0u);
    EXPECT_GT(savedStoryWord(savePath(start.folder())) >> 24 & 0x3F, kSecondMissionWord >> 24)
        << "the save past the second mission's step";
}

/// The mission-stage word of the story's third mission: step 9, chapter 2, stage 0x102, sub-area 3; the
/// generated data has no such stage.
constexpr u32 kThirdMissionWord = 0x09210203;

/// From the title: the program writes its save and quits; the save moved to the third mission's step, whose
/// stage the generated data does not have, is continued: the failed-load alert comes, and its answer brings
/// the start-up menu back. `dataFolder` is the program's data.
inline void expectASaveAtTheThirdMissionBroughtBackToTheMenuByTheFailedLoad(SharedStart& start,
                                                                            const char* dataFolder) {
    std::unique_ptr<TestProgram> again;
    HWND window = nullptr;
    continueASaveMovedTo(start, dataFolder, kThirdMissionWord, again, window);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const auto menuShown = [&] { return clientPixel(window, 200, 200) == kHighlightA; };
    ASSERT_TRUE(waitFor([&] { return !menuShown(); }, 60000)) << "the menu left";
    // The mission finds no stage data: its alert is answered and the start-up menu is back.
    EXPECT_GE(answerAlertsUntil(window, menuShown), 1) << "the failed-load alert";
    EXPECT_NE(again->output().find("stage 0x102: \"tool\\mission20\\s102\" missing"), std::string::npos)
        << again->output();
    EXPECT_EQ(closeAndConfirm(*again, window), 0u);
}
