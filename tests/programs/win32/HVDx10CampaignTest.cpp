// A new campaign in the program over the generated data: the first stage starts with the local player's
// soldier and its cockpit; the enemy soldiers' bullets hurt it, the mouse fires its machine gun and W runs it
// across the yard to the goal, which clears the mission: the next one's briefing comes. A soldier run back
// over the edge of the trench behind the start falls into the abyss and is lost: the continue prompt comes,
// and Retry plays the stage again. A soldier run aside along the rail beside the trench into the creature's
// lair is killed by its claws, the gauge falling in steps to empty, and retries. In a fourth, Escape opens
// and closes the pause menu, the PDA's key its screen, and the mouse turns the view. In a fifth, the mouse
// aims at the enemy soldier ahead, found on the screen by its colours, and the machine gun fires at it until
// it goes down and stays down. In a sixth, a save moved to the second mission's step is continued on the
// quay: W runs the soldier up its street to the beacon, which clears it; the result counts its rows and the
// story goes on to the third mission's briefing.
#include "SavedStory.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

/// Colours of the generated data (0x00RRGGBB): the menus' ring at the chosen entry, and the continue
/// prompt's red line across the screen at y 296-303 and its cursor square in the ring's orange.
constexpr uint32_t kRing = 0xFFA500, kRedLine = 0xC02010, kCursor = kRing;
/// The start-up menu's ground at its top-left corner and the panel of its start confirmation.
constexpr uint32_t kMenuGround = 0x101418, kConfirmPanel = 0x0C1116;

class HVDx10Campaign : public testing::Test {
protected:
    void SetUp() override {
        mpStart = std::make_unique<SharedStart>(L"HVDx10", HV_DATA_FOLDER_DX10,
                                                "[DISPLAY]\r\nFullScreen=OFF\r\nResolution=1280x720\r\n");
    }
    void TearDown() override { mpStart.reset(); }

    std::unique_ptr<SharedStart> mpStart;
};

/// Whether most of the line's row reads back in the line's colour.
bool showsRedLine(HWND window) {
    const std::vector<uint32_t> row = sampleClient(window, 16, 299, 1248, 2, 16);
    return !row.empty() && std::count(row.begin(), row.end(), kRedLine) * 4 >= std::ptrdiff_t(row.size()) * 3;
}

/// Whether the cockpit's life gauge (x 40 to 232 at y 664 to 676) is green from end to end: a full life.
/// Its green runs to x 231, so one enemy bullet (47 of the 1000) takes the samples from x 224 on.
bool showsFullLifeGauge(HWND window) {
    const std::vector<uint32_t> row = sampleClient(window, 44, 669, 188, 2, 4);
    const auto green = [](uint32_t p) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        return g > r + 60 && g > b + 60;
    };
    return !row.empty() && std::all_of(row.begin(), row.end(), green);
}

/// Whether the briefing shows: its title's mark at the top left in the ring's colour and its upper red rule
/// across the screen at y 196-197.
bool showsBriefing(HWND window) {
    const std::vector<uint32_t> rule = sampleClient(window, 16, 196, 1248, 2, 16);
    return clientPixel(window, 66, 64) == kRing && !rule.empty() &&
           std::count(rule.begin(), rule.end(), kRedLine) * 4 >= std::ptrdiff_t(rule.size()) * 3;
}

/// The machine gun's bullet count in the cockpit's weapon panel.
std::vector<uint32_t> bulletDigits(HWND window) { return sampleClient(window, 1180, 670, 50, 16, 1); }

/// The band of the far walls' tops across the screen, above the soldier's head.
std::vector<uint32_t> horizonBand(HWND window) { return sampleClient(window, 0, 280, 1280, 96, 8); }

/// The colour the sky shows below the horizon where no stage is drawn.
constexpr uint32_t kSkyBelow = 0x91A8D4;

/// Whether the stage shows under the soldier: most of the band at the bottom left of it, right of the
/// life gauge, is not the sky's colour.
bool showsStageUnderSoldier(HWND window) {
    const std::vector<uint32_t> band = sampleClient(window, 250, 692, 300, 24, 8);
    const auto sky =
        std::count_if(band.begin(), band.end(), [](uint32_t p) { return isNear(p, kSkyBelow, 16); });
    return !band.empty() && sky * 4 < std::ptrdiff_t(band.size());
}

/// The share of the samples that differ by more than a little in a channel.
double differingShare(const std::vector<uint32_t>& now, const std::vector<uint32_t>& before) {
    if (now.empty() || now.size() != before.size())
        return 0.0;
    size_t differing = 0;
    for (size_t i = 0; i < now.size(); ++i)
        differing += !isNear(now[i], before[i], 24);
    return double(differing) / double(now.size());
}

/// Whether the pause menu shows: its title's orange rule under "PAUSE" and the right half of its cursor
/// beside the first entry, back to the game.
bool showsPauseMenu(HWND window) {
    return clientPixel(window, 640, 253) == kRing && clientPixel(window, 824, 344) == kRing;
}

/// Whether the PDA shows: its red rule across the top and the blue one under its tabs.
bool showsPda(HWND window) {
    return clientPixel(window, 640, 42) == kRedLine && clientPixel(window, 640, 102) == 0x2060C0;
}

/// From the start-up menu: the campaign's list with the ring on its new game, the difficulties with the ring
/// on normal, the confirmation, then the start, each key once the screen shows what the one before did;
/// then the first stage with the soldier's full life gauge.
void campaignStartNewGame(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    const int cw = client.right, ch = client.bottom;
    const auto at = [&](int x, int y) { return clientPixel(window, x * cw / 1280, y * ch / 720); };
    ASSERT_TRUE(pressAndWait(window, VK_RETURN, [&] { return at(516, 134) == kRing; }))
        << std::hex << at(516, 134);
    ASSERT_TRUE(pressAndWait(window, VK_RETURN, [&] { return at(870, 174) == kRing; }))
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
int shownLife(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    const auto isBar = [&](int x) {
        const uint32_t p = clientPixel(window, (40 + x) * client.right / 1280, 669 * client.bottom / 720);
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
bool showsLifeLost(HWND window, int lost) { return shownLife(window) <= 1000 - lost; }

/// From the continue prompt: its menu opens after its wait with the cursor on Retry; there the A key
/// decides it: the stage fades out and is played again from the start (no checkpoint was passed), with the
/// soldier's life full.
void retryFromTheContinuePrompt(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    const auto at = [&](int x, int y) {
        return clientPixel(window, x * client.right / 1280, y * client.bottom / 720);
    };
    ASSERT_TRUE(waitForFrames(
        window, [&] { return at(454, 374) == kCursor; }, 600, 120000))
        << std::hex << at(454, 374);
    EXPECT_TRUE(pressUntil(
        window, 'A', [&] { return !showsRedLine(window); }, 3, 600, 40000))
        << "the prompt gone";
    EXPECT_TRUE(waitForFrames(
        window, [&] { return showsFullLifeGauge(window) && !showsRedLine(window); }, 600, 120000))
        << "the stage again";
}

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

/// A claw's swing takes 400 of the 1000, the close sweep 500 and a slam 700; no enemy bullet comes near, nor
/// the heal of a frame.
constexpr int kClawLoss = 400;

/// The claws' strikes the life gauge shows between its reads, each a fall of a claw's loss or more from the
/// read before, and the life of its last read.
struct ClawStrikes {
    int mLast = 1000, mCount = 0;

    void read(HWND window) {
        const int life = shownLife(window);
        mCount += life <= mLast - kClawLoss;
        mLast = life;
    }
};

/// Whether the clawed creature shows beside the soldier: a share of the picture, left of the radar and above
/// the cockpit, in its shell's purple (red and blue over green, darker than the sky).
bool showsCreature(HWND window) {
    const std::vector<uint32_t> picture = sampleClient(window, 0, 0, 1100, 560, 16);
    const auto purple = std::count_if(picture.begin(), picture.end(), [](uint32_t p) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        return r > g + 12 && b > g + 24 && r < 0xB0;
    });
    return !picture.empty() && purple * 50 >= std::ptrdiff_t(picture.size());
}

}  // namespace

TEST_F(HVDx10Campaign, aNewGamesSoldierIsHurtByTheEnemiesFiresByMouseAndRunsByKeyToTheGoal) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    campaignStartNewGame(window);
    ASSERT_FALSE(HasFatalFailure()) << mpStart->program().output();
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
    EXPECT_TRUE(writePng("HVDx10-mission00.png", picture, width, height));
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
    const std::string& output = mpStart->program().output();
    EXPECT_EQ(output.find("cResMan: rModel"), std::string::npos) << output;
    EXPECT_EQ(closeAndConfirm(mpStart->program(), window), 0u);
}

TEST_F(HVDx10Campaign, aNewGamesSoldierRunIntoTheAbyssIsLostAndRetryPlaysTheStageAgain) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    campaignStartNewGame(window);
    ASSERT_FALSE(HasFatalFailure()) << mpStart->program().output();
    // W runs the soldier ahead toward the enemy soldiers' fire, which does not reach it at the start: a
    // bullet that lands shows on the gauge before it is healed.
    setKey(window, 'W', true);
    EXPECT_TRUE(waitForFrames(
        window, [&] { return showsLifeLost(window, kBulletLoss); }, 3000, 120000))
        << "an enemy bullet's loss";
    setKey(window, 'W', false);
    // S runs the soldier back over the edge of the trench behind the start: it falls into the abyss and is
    // lost, and the continue prompt comes.
    setKey(window, 'S', true);
    const bool prompt = waitForFrames(
        window, [&] { return showsRedLine(window); }, 3000, 180000);
    setKey(window, 'S', false);
    ASSERT_TRUE(prompt) << "the continue prompt\n" << mpStart->program().output();
    retryFromTheContinuePrompt(window);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(closeAndConfirm(mpStart->program(), window), 0u);
}

TEST_F(HVDx10Campaign, aNewGamesSoldierRunIntoTheCreaturesLairIsKilledByItsClawsAndRetryPlaysTheStageAgain) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    campaignStartNewGame(window);
    ASSERT_FALSE(HasFatalFailure()) << mpStart->program().output();
    // A runs the soldier aside along the rail at the trench's edge into the lair: the buried creature rises.
    // Held on, it keeps the soldier pressed to the rail in the creature's reach.
    ClawStrikes strikes;
    setKey(window, 'A', true);
    const bool struck = waitForFrames(
        window,
        [&] {
            strikes.read(window);
            return strikes.mCount > 0 || showsCreature(window);
        },
        600, 120000);
    ASSERT_TRUE(struck) << "the creature\n" << mpStart->program().output();
    // Standing in its reach, the soldier is struck again until its life is gone, the heal between the strikes
    // spending its energy; then the continue prompt comes.
    const bool prompt = waitForFrames(
        window,
        [&] {
            if (showsRedLine(window))
                return true;
            strikes.read(window);
            return false;
        },
        1500, 300000);
    setKey(window, 'A', false);
    ASSERT_TRUE(prompt) << "the continue prompt after " << strikes.mCount << " strikes\n"
                        << mpStart->program().output();
    EXPECT_GE(strikes.mCount, 2) << "the claws' strikes in steps";
    EXPECT_EQ(strikes.mLast, 0) << "the life gauge empty before the prompt";
    retryFromTheContinuePrompt(window);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(showsCreature(window)) << "the soldier back at the start, the creature out of sight";
    EXPECT_EQ(closeAndConfirm(mpStart->program(), window), 0u);
}

TEST_F(HVDx10Campaign, aNewGamesSoldierPausesOpensItsPdaAndTurnsByMouse) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    campaignStartNewGame(window);
    ASSERT_FALSE(HasFatalFailure()) << mpStart->program().output();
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
    EXPECT_EQ(closeAndConfirm(mpStart->program(), window), 0u);
}

TEST_F(HVDx10Campaign, aNewGamesSoldierAimsByMouseAtAnEnemySoldierAndShootsItDead) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    campaignStartNewGame(window);
    ASSERT_FALSE(HasFatalFailure()) << mpStart->program().output();
    int width = 0, height = 0;
    std::vector<uint32_t> picture;
    std::string trace;       // what the looks saw
    ScreenBox target, last;  // the figure of the last look, and the last one found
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
    // figure shows above it.
    placeCursor(window, 640, 360);
    for (int step = 0; step < 30; ++step) {
        turn(0, 10);
        look();
        if (target.isFound() && std::abs(target.centreX() - kReticleX) < 200 && target.height() >= 16)
            break;
        target = last = {};
    }
    ASSERT_TRUE(target.isFound()) << trace;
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
    const bool isDown = waitForFrames(
        window,
        [&] {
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
    ASSERT_TRUE(isDown && shot.isFound()) << "the soldier down under fire\n" << trace;
    // The capture of the kill: the soldier lying, or the last look at it under fire.
    EXPECT_TRUE(writePng("HVDx10-kill.png", lying.isFound() ? picture : shotPicture, width, height));
    // Dead, it stands nowhere near where it was shot for ten seconds, while the other soldiers still show.
    std::vector<ScreenBox> figures;
    const bool isStanding = waitForFrames(
        window,
        [&] {
            picture = grabClient(window, width, height);
            figures = soldierFigures(picture, width, height);
            const ScreenBox there = chosenFigure(figures, shot);
            return there.isFound() && there.height() * 2 > standing;
        },
        100, 10000);
    EXPECT_FALSE(isStanding) << "the soldier standing again\n" << trace;
    EXPECT_FALSE(figures.empty()) << "the other soldiers";
    EXPECT_EQ(closeAndConfirm(mpStart->program(), window), 0u);
}

/// The mission-stage word of the story's second mission: step 6, chapter 1, stage 0x104, sub-area 3.
constexpr u32 kSecondMissionWord = 0x06110403;

/// Whether the quay's paving shows under the soldier: most of the band at the bottom left of it, right of
/// the life gauge, is its grey or beige, where the sky and the void before the stage is drawn are blue.
bool showsQuayUnderSoldier(HWND window) {
    const std::vector<uint32_t> band = sampleClient(window, 250, 692, 300, 24, 8);
    const auto ground = std::count_if(band.begin(), band.end(),
                                      [](uint32_t p) { return int(p & 0xFF) <= int(p >> 16 & 0xFF) + 8; });
    return !band.empty() && ground * 4 >= std::ptrdiff_t(band.size()) * 3;
}

/// Whether the result shows: its bars across the top and the bottom and the rule under its title in the
/// ring's colour.
bool showsResult(HWND window) {
    return clientPixel(window, 640, 100) == kHighlightA && clientPixel(window, 640, 660) == kHighlightA &&
           clientPixel(window, 640, 177) == kRing;
}

/// Whether every row of the result has been counted in: each label, from the energy's at y 232 to the
/// bonus's at y 484, shows white letters at x 380 to 508.
bool showsResultRows(HWND window) {
    for (const int y : {232, 280, 328, 376, 424, 484}) {
        const std::vector<uint32_t> label = sampleClient(window, 380, y, 128, 24, 2);
        if (std::none_of(label.begin(), label.end(), [](uint32_t p) { return isNear(p, 0xFFFFFF, 40); }))
            return false;
    }
    return true;
}

TEST_F(HVDx10Campaign, aSaveAtTheSecondMissionContinuesOnTheQuayWhoseBeaconClearsItToTheCountedResult) {
    // The program writes its save and quits; the save is moved to the second mission's step.
    ASSERT_NE(mpStart->window(), nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(mpStart->window(), mpStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(closeAndConfirm(mpStart->program(), mpStart->window()), 0u);
    ASSERT_TRUE(moveSaveToStoryWord(savePath(mpStart->folder()), kSecondMissionWord));
    TestProgram program(L"HVDx10", HV_DATA_FOLDER_DX10, mpStart->arguments());
    ASSERT_TRUE(program.isStarted());
    HWND window = program.findWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitFor([&] { return clientPixel(window, 8, 8) == kTitleBackdrop; }, 120000));
    // The save loads (its alert answered); Enter opens the campaign with the ring on its continue entry and
    // Enter decides it: the quay with the soldier's cockpit.
    ASSERT_GE(answerAlertsUntil(window, [&] { return clientPixel(window, 200, 200) == kHighlightA; }), 1);
    ASSERT_TRUE(pressAndWait(window, VK_RETURN, [&] { return clientPixel(window, 516, 166) == kListRing; }));
    ASSERT_TRUE(pressAndWait(window, VK_RETURN, [&] { return clientPixel(window, 516, 166) != kListRing; }));
    ASSERT_TRUE(waitForFrames(
        window, [&] { return showsFullLifeGauge(window) && showsQuayUnderSoldier(window); }, 3000, 240000))
        << "the quay under the soldier with its cockpit\n"
        << program.output();
    int width = 0, height = 0;
    const std::vector<uint32_t> quay = grabClient(window, width, height);
    EXPECT_TRUE(writePng("HVDx10-mission01.png", quay, width, height));
    // Held on, W runs the soldier up the street between the houses and the ramp onto the beacon's platform:
    // the mission is cleared and its result comes.
    setKey(window, 'W', true);
    EXPECT_TRUE(waitForFrames(
        window, [&] { return showsResult(window); }, 3000, 150000))
        << "the result " << std::hex << clientPixel(window, 640, 100) << " " << clientPixel(window, 640, 660)
        << " " << clientPixel(window, 640, 177);
    setKey(window, 'W', false);
    // Its rows are counted in one after another.
    EXPECT_TRUE(waitForFrames(
        window, [&] { return showsResultRows(window); }, 1200, 60000))
        << "the result's rows";
    EXPECT_FALSE(showsRedLine(window)) << "the continue prompt";
    const std::vector<uint32_t> result = grabClient(window, width, height);
    EXPECT_TRUE(writePng("HVDx10-mission01-result.png", result, width, height));
    // Enter goes on: the game is saved and the story's next step comes, the third mission's briefing.
    EXPECT_TRUE(pressUntil(
        window, VK_RETURN, [&] { return showsBriefing(window); }, 20, 300, 20000))
        << "the third mission's briefing";
    EXPECT_EQ(closeAndConfirm(program, window), 0u);
    EXPECT_GT(savedStoryWord(savePath(mpStart->folder())) >> 24 & 0x3F, kSecondMissionWord >> 24)
        << "the save past the second mission's step";
}
