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
class HVDx10Campaign : public testing::Test {
protected:
    void SetUp() override {
        mpStart = std::make_unique<SharedStart>(L"HVDx10", HV_DATA_FOLDER_DX10,
                                                "[DISPLAY]\r\nFullScreen=OFF\r\nResolution=1280x720\r\n");
    }
    void TearDown() override { mpStart.reset(); }

    std::unique_ptr<SharedStart> mpStart;
};

/// A box on the screen in 1280 x 720 units, its edges included.
struct ScreenBox {
    int mLeft = 0, mTop = 0, mRight = -1, mBottom = -1;
    int width() const { return mRight - mLeft + 1; }
    int height() const { return mBottom - mTop + 1; }
    int centreX() const { return (mLeft + mRight) / 2; }
    bool isFound() const { return mRight >= mLeft; }
    /// Whether it comes within `margin` of `other`.
    bool touches(const ScreenBox& other, int margin) const {
        return mRight + margin >= other.mLeft && mLeft - margin <= other.mRight &&
               mBottom + margin >= other.mTop && mTop - margin <= other.mBottom;
    }
};

/// The reticle at the screen's middle, the sight's square centred on it (white over what lies behind, red
/// at times while an enemy is in the line), the local player's own figure below it, the cockpit's gauges
/// and panels along the bottom and its map at the top right: where the screen hides or tints what lies
/// behind.
constexpr int kReticleX = 640, kReticleY = 360;
constexpr ScreenBox kSight = {626, 346, 654, 374}, kPlayerFigure = {560, 384, 730, 720},
                    kCockpitBottom = {0, 620, 1279, 719}, kCockpitMap = {1100, 130, 1250, 270};

bool isSoldierArmour(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return std::max({r, g, b}) <= 0x60 && b >= r + 2 && b <= r + 18 && g + 2 >= r && g <= b;
}

bool isSoldierHead(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r >= 0x50 && r >= 2 * g && r >= 2 * b;
}

/// The colour behind the sight's square, which shows it at half strength over white or, while an enemy is in
/// the line, over red: a channel below the half is no white's, green and blue below it no red's.
uint32_t behindSight(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    const int tint = std::min({r, g, b}) >= 0x7F ? 0xFFFFFF : r >= 0x7F ? 0xFF0000 : -1;
    if (tint < 0)
        return p;
    uint32_t behind = 0;
    for (uint32_t shift : {0u, 8u, 16u})
        behind |= uint32_t(std::max(0, 2 * int(p >> shift & 0xFF) - int(uint32_t(tint) >> shift & 0xFF)))
                  << shift;
    return behind;
}

/// The enemy soldiers' figures in a picture of the client area (`width` x `height`, from `grabClient`), in
/// 1280 x 720 units, seen where the cockpit and the local player's figure hide none and through the sight's
/// square: each the box of a joined patch of the colours of its lit armour, dark grey a little blue (the
/// data's 0x4C5058, 0x34373D and 0x1E1E22), and of its red head (0xA02828), with some of both, more armour
/// than head (an effect's red is no head).
std::vector<ScreenBox> soldierFigures(const std::vector<uint32_t>& picture, int width, int height) {
    std::vector<uint8_t> kind(picture.size(), 0);  // 1 armour, 2 head, 5 and 6 those queued, 3 taken
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const ScreenBox at = {x * 1280 / width, y * 720 / height, x * 1280 / width, y * 720 / height};
            if (at.touches(kPlayerFigure, 0) || at.touches(kCockpitBottom, 0) || at.touches(kCockpitMap, 0))
                continue;
            uint32_t p = picture[size_t(y) * size_t(width) + size_t(x)];
            if (at.touches(kSight, 0))
                p = behindSight(p);
            kind[size_t(y) * size_t(width) + size_t(x)] = isSoldierArmour(p) ? 1 : isSoldierHead(p) ? 2 : 0;
        }
    }
    std::vector<ScreenBox> figures;
    std::vector<size_t> open;
    for (size_t start = 0; start < kind.size(); ++start) {
        if (kind[start] != 1 && kind[start] != 2)
            continue;
        ScreenBox figure = {width, height, -1, -1};
        int armour = 0, head = 0;
        open.assign(1, start);
        kind[start] += 4;
        while (!open.empty()) {
            const size_t at = open.back();
            open.pop_back();
            (kind[at] == 5 ? armour : head) += 1;
            kind[at] = 3;
            const int x = int(at % size_t(width)), y = int(at / size_t(width));
            figure = {std::min(figure.mLeft, x), std::min(figure.mTop, y), std::max(figure.mRight, x),
                      std::max(figure.mBottom, y)};
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    uint8_t& next = kind[size_t(ny) * size_t(width) + size_t(nx)];
                    if (next == 1 || next == 2) {
                        next += 4;
                        open.push_back(size_t(ny) * size_t(width) + size_t(nx));
                    }
                }
            }
        }
        figure = {figure.mLeft * 1280 / width, figure.mTop * 720 / height, figure.mRight * 1280 / width,
                  figure.mBottom * 720 / height};
        if (head >= 2 && armour >= 3 * head && armour >= 6)
            figures.push_back(figure);
    }
    return figures;
}

/// The figure nearest to `previous`'s foot within a reach of its height and more, or the tallest when
/// `previous` is none; none when there is no such figure.
ScreenBox chosenFigure(const std::vector<ScreenBox>& figures, const ScreenBox& previous) {
    ScreenBox best;
    long bestScore = 0;
    const long reach = previous.height() + previous.width() + 40;
    for (const ScreenBox& f : figures) {
        const long dx = f.centreX() - previous.centreX(), dy = f.mBottom - previous.mBottom;
        if (previous.isFound() && dx * dx + dy * dy > reach * reach)
            continue;
        const long score = previous.isFound() ? -(dx * dx + dy * dy) : f.height();
        if (!best.isFound() || score > bestScore) {
            best = f;
            bestScore = score;
        }
    }
    return best;
}

/// What the mouse aiming at the enemy soldier ahead and the machine gun firing at it saw: whether it went
/// down under fire, its standing height, where it last showed under fire, the picture of it lying (or of the
/// last look at it under fire) and what the looks saw.
struct SoldierShot {
    bool mIsDown = false;
    int mStanding = 0;
    ScreenBox mShot;
    std::vector<uint32_t> mPicture;
    int mWidth = 0, mHeight = 0;
    std::string mTrace;
};

/// With the soldier's cockpit showing, the mouse aims at the enemy soldier straight ahead, found on the
/// screen by its colours, and the left button fires the machine gun at it until it goes down; it stops, no
/// soldier down, once `isOver` holds (the stage gone from the screen).
SoldierShot shootTheSoldierAhead(
    HWND window, const std::function<bool()>& isOver = [] { return false; }) {
    SoldierShot result;
    int& width = result.mWidth;
    int& height = result.mHeight;
    std::vector<uint32_t> picture;
    std::string& trace = result.mTrace;  // what the looks saw
    ScreenBox target, last;              // the figure of the last look, and the last one found
    const auto look = [&] {
        picture = grabClient(window, width, height);
        target = chosenFigure(soldierFigures(picture, width, height), last);
        if (target.isFound())
            last = target;
        char line[64];
        std::snprintf(line, sizeof(line), "%lu: %d,%d %dx%d\n", GetTickCount(), target.mLeft, target.mTop,
                      target.width(), target.height());
        trace += line;
    };
    // The mouse moved once toward `dx` and `dy`: a short move turns the view by too little to tell, a long
    // one (the pointer's speed-up doubles it) too far, so it moves by one of two lengths, the shorter near
    // the aim. The cursor moves with it from the middle of the client area, where it is put once at the
    // start: a cursor put anywhere later would turn the view as far.
    const auto turn = [&](int dx, int dy) {
        const auto step = [](int d) { return d == 0 ? 0 : (d < 0 ? -1 : 1) * (std::abs(d) > 20 ? 10 : 7); };
        moveMouse(window, step(dx), step(dy));
    };
    // The view turned so that the figure covers the point (x, y) by a margin; whether it does.
    const auto aimAt = [&](int x, int y) {
        const int ex = target.mLeft > x - 2    ? target.mLeft - x + 2
                       : target.mRight < x + 2 ? target.mRight - x - 2
                                               : 0;
        const int ey = target.mTop > y - 4      ? target.mTop - y + 4
                       : target.mBottom < y + 4 ? target.mBottom - y - 4
                                                : 0;
        if (ex != 0 || ey != 0)
            turn(ex, ey);
        return ex == 0 && ey == 0;
    };
    // The soldier ahead stands behind the local player's head: the mouse pitches the view down until its
    // figure shows above it. When none shows so, the search widens: the view pitched back up half way turns
    // left, then right past where it began, until a figure comes near the reticle.
    placeCursor(window, 640, 360);
    constexpr int kPitchLooks = 30, kPitchBackLooks = 15, kSweepLooks = 30;
    for (int step = 0;
         step < kPitchLooks + kPitchBackLooks + 3 * kSweepLooks && testTimeLeft() > 0 && !isOver(); ++step) {
        const int sweep = step - kPitchLooks - kPitchBackLooks;
        if (sweep < 0)
            turn(0, step < kPitchLooks ? 10 : -10);
        else
            turn(sweep < kSweepLooks ? -30 : 30, 0);
        look();
        if (target.isFound() && std::abs(target.centreX() - kReticleX) < 200 && target.height() >= 16)
            break;
        target = last = {};
    }
    if (!target.isFound())
        return result;
    // A figure lost below the reticle, behind the local player's head, shows again as the view pitches down,
    // which raises it on the screen.
    int lost = 0;
    bool isLostBelow = false;  // lost below the reticle, where the local player's head hides
    constexpr int kLostLooks = 8;
    const auto follow = [&] {
        look();
        lost = target.isFound() ? 0 : lost + 1;
        if (lost == 1)
            isLostBelow = last.mBottom >= kReticleY;
        if (!target.isFound() && lost <= kLostLooks && isLostBelow) {
            turn(0, 10);
            last = {last.mLeft, last.mTop - 6, last.mRight, last.mBottom - 6};
        }
        return target.isFound();
    };
    // With the figure over the reticle the left button is held down, the machine gun firing, while the mouse
    // keeps aiming. The figure is standing while it is taller than wide; one that shows lower than half that
    // may be partly hidden, so the view turns until it shows clear of the local player's figure, above the
    // reticle. Hit to death the soldier falls on its back and shows lying, lower than half its standing
    // height and wider than tall, then fades out; fading, it may be gone from the screen between two looks.
    int standing = 0;
    ScreenBox lying, shot;  // the figure lying, and where it last showed under fire
    std::vector<uint32_t> shotPicture;
    bool isHeld = false;
    const auto hold = [&](bool isDown) {
        if (isDown != isHeld)
            setLeftButton(window, isDown);
        isHeld = isDown;
    };
    bool isStopped = false;
    const bool isDown = waitForFrames(
        window,
        [&] {
            isStopped = isOver();
            if (isStopped)
                return true;
            if (!follow()) {
                hold(false);
                return shot.isFound() && lost > kLostLooks;
            }
            if (target.height() >= target.width())
                standing = std::max(standing, target.height());
            if (!target.touches(kPlayerFigure, 2) && standing >= 16 && target.height() * 2 <= standing &&
                target.width() >= target.height()) {
                lying = target;
                return true;
            }
            if (target.height() * 2 <= standing) {
                hold(false);
                aimAt(kReticleX, kReticleY - 40);
                return false;
            }
            hold(aimAt(kReticleX - 2, kReticleY) || isHeld);
            if (isHeld) {
                shot = target;
                shotPicture = picture;
            }
            return false;
        },
        3000, 240000);
    hold(false);
    result.mIsDown = isDown && !isStopped && shot.isFound();
    result.mStanding = standing;
    result.mShot = shot;
    result.mPicture = lying.isFound() ? picture : shotPicture;
    return result;
}

}  // namespace

TEST_F(HVDx10Campaign, aNewGamesSoldierIsHurtByTheEnemiesFiresByMouseAndRunsByKeyToTheGoal) {
    expectANewGamesSoldierRunToTheGoal(*mpStart, {"HVDx10", false});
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
    ASSERT_TRUE(down.mIsDown) << "the soldier down under fire\n" << trace;
    // The capture of the kill: the soldier lying, or the last look at it under fire.
    int width = down.mWidth, height = down.mHeight;
    EXPECT_TRUE(writePng("HVDx10-kill.png", down.mPicture, width, height));
    // Dead, it stands nowhere near where it was shot for ten seconds, while the other soldiers still show.
    std::vector<ScreenBox> figures;
    const bool isStanding = waitForFrames(
        window,
        [&] {
            const std::vector<uint32_t> picture = grabClient(window, width, height);
            figures = soldierFigures(picture, width, height);
            const ScreenBox there = chosenFigure(figures, down.mShot);
            return there.isFound() && there.height() * 2 > down.mStanding;
        },
        100, 10000);
    EXPECT_FALSE(isStanding) << "the soldier standing again\n" << trace;
    EXPECT_FALSE(figures.empty()) << "the other soldiers";
    EXPECT_EQ(closeAndConfirm(mpStart->program(), window), 0u);
}

namespace {

/// Whether the trial battle's screen shows: its title's ring at the top left and its red rules across the
/// screen at y 150 and 596.
bool showsTrialScreen(HWND window) {
    return clientPixel(window, 68, 64) == kRing && clientPixel(window, 640, 150) == kRedLine &&
           clientPixel(window, 640, 596) == kRedLine;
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
    RECT client = {};
    GetClientRect(window, &client);
    const int cw = client.right, ch = client.bottom;
    const auto at = [&](int x, int y) { return clientPixel(window, x * cw / 1280, y * ch / 720); };
    ASSERT_TRUE(pressUntil(
        window, VK_RETURN, [&] { return at(516, 134) == kRing; }, 3))
        << std::hex << at(516, 134);
    ASSERT_TRUE(pressUntil(
        window, VK_DOWN, [&] { return at(516, 230) == kRing; }, 4))
        << std::hex << at(516, 230);
    ASSERT_TRUE(pressUntil(
        window, VK_RETURN, [&] { return at(870, 174) == kRing; }, 4))
        << std::hex << at(870, 174);
    ASSERT_TRUE(pressAndWait(window, VK_RETURN, [&] { return at(640, 400) == kConfirmPanel; }))
        << std::hex << at(640, 400);
    ASSERT_TRUE(pressAndWait(
        window, VK_RETURN, [&] { return showsTrialScreen(window); }, 3000, 240000))
        << std::hex << at(68, 64) << " " << at(640, 150);
}

}  // namespace

TEST_F(HVDx10Campaign, aTrialBattlesFirstBattleIsWonByShootingTheLeaderAndTheScreenBetweenBattlesComes) {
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
    // screen between the battles comes. A soldier that went down without ending it was the other one, or
    // one only lost from sight: the next soldier ahead is shot.
    std::string trace;
    bool isEnded = false;
    for (int shot = 0; shot < 3 && !isEnded; ++shot) {
        const SoldierShot down = shootTheSoldierAhead(window, [&] { return showsTrialScreen(window); });
        trace += down.mTrace + (down.mIsDown ? "down\n" : "none down\n");
        isEnded = waitForFrames(
            window, [&] { return showsTrialScreen(window); }, 600, 30000);
        if (!down.mIsDown)
            break;
    }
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
    expectASaveAtTheSecondMissionContinuedOnTheQuayToTheCountedResult(*mpStart, {"HVDx10", false},
                                                                      HV_DATA_FOLDER_DX10);
}

TEST_F(HVDx10Campaign, aSaveAtTheThirdMissionWhoseStageHasNoDataShowsTheFailedLoadAlertAndTheMenuComesBack) {
    expectASaveAtTheThirdMissionBroughtBackToTheMenuByTheFailedLoad(*mpStart, HV_DATA_FOLDER_DX10);
}
