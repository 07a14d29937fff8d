// The enemy's light mech on the quay in the program over the generated data: a save moved to the second
// mission's step is continued on the quay and the soldier boards the empty mech beside the street. The left
// button fires the vulcans, and S backs the mech from its place toward the sea wall, into the area right of
// the start that brings the enemy's mech up the street ahead, found on the screen by its plates' olive. The
// mouse keeps the enemy's on the reticle, where it fires back, until the vulcans destroy it: it stands there
// with the reticle's marks no longer red, then its plates go from the screen at once while the view stays
// open and still, and do not come back.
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

/// The mechs' olive plates (0x6B7042) as the sun and the shade leave them: green at most a tenth over red,
/// blue over two fifths of red, both well over blue and neither bright. The pilots' fatigues are greener,
/// the guns' yellow flashes and casings hold too little blue, and the paving, the bricks, the wood, the
/// beacon's paint and the flier are other hues.
bool isMechPlate(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return g >= 0x30 && g + 4 >= r && g * 10 <= r * 11 && b * 10 >= r * 4 && r >= b + 24 && g >= b + 28 &&
           r <= 0xB0 && g <= 0xB4;
}

/// One look at the screen, copied whole from the client area at once: every check of the look reads the one
/// copy, so that the aim keeps up with the mechs.
struct Look {
    explicit Look(HWND window) : mPixels(grabClient(window, mWidth, mHeight)) {}
    /// The pixel under (x, y) of the 1280 x 720 layout.
    uint32_t at(int x, int y) const { return layoutPixel(mPixels, mWidth, mHeight, x, y); }
    /// The band of the far walls' tops across the screen.
    std::vector<uint32_t> horizon() const { return horizonBand(mPixels, mWidth, mHeight); }
    int mWidth = 0, mHeight = 0;  // before the pixels, which the copy fills with them
    std::vector<uint32_t> mPixels;
};

/// Where a mech's plates show between y `top` and `bottom` across the screen (1280 x 720 units).
PixelsSeen platesOnScreen(const Look& look, int top, int bottom) {
    return pixelsSeen(look.mPixels, look.mWidth, look.mHeight, top, bottom, 4, isMechPlate,
                      [](int, int) { return false; });
}

/// The band the enemy's mech is looked for in: from y 160 down to above the boarded mech's pilot in the view
/// from behind its cockpit while the vulcans fire.
constexpr int kBandTop = 160, kAbovePilot = 520;

PixelsSeen enemyMechOnScreen(const Look& look) { return platesOnScreen(look, kBandTop, kAbovePilot); }

/// The plates below that band: the boarded mech's own, and an enemy's come too close.
PixelsSeen platesBelowTheBand(const Look& look) { return platesOnScreen(look, kAbovePilot, 720); }

/// Whether the view is open: a third of the band across the top, left of the radar, shows the sky's blue,
/// where a camera pressed into a wall shows the wall.
bool showsSky(const Look& look) {
    int sky = 0, all = 0;
    for (int y = 20; y < 140; y += 16) {
        for (int x = 0; x < 1080; x += 16, ++all) {
            const uint32_t p = look.at(x, y);
            sky += int(p & 0xFF) >= int(p >> 16 & 0xFF) + 30;
        }
    }
    return sky * 3 >= all;
}

/// The colour of the marks either side of the reticle's centre, beside its white hands' marks: red on a live
/// enemy under the sight, white (their own) on a dead one or on none.
enum class SightMark { kEnemy, kNone, kOther };

SightMark sightMarks(const Look& look) {
    const uint32_t left = look.at(629, 359), right = look.at(653, 359);
    if (isNear(left, 0xFF0000, 48) && isNear(right, 0xFF0000, 48))
        return SightMark::kEnemy;
    if (isNear(left, 0xFFFFFF, 8) && isNear(right, 0xFFFFFF, 8))
        return SightMark::kNone;
    return SightMark::kOther;
}

/// Enough plates to tell the mech from stray samples; at most this many where it has gone.
constexpr int kMechSeen = 60, kMechGone = 4;

/// Looks in a row that show a dead mech on the reticle before it goes.
constexpr int kDeadLooks = 3;

/// Looks in a row with a mech's plates centred below the reticle's reach before the boarded mech backs off
/// from it: come that close, the cockpit's aim at its lowest keeps the sight on the enemy's pilot.
constexpr int kLowLooks = 30;

/// The boarded mech's life as the cockpit counts it in four digits at the bottom left, above its bar.
std::vector<uint32_t> mechLifeDigits(const Look& look) {
    return samplePicture(look.mPixels, look.mWidth, look.mHeight, 40, 632, 60, 16, 1);
}

}  // namespace

class HVDx10CampaignQuayEnemyMech : public WindowedStart<Dx10Program, kPlayDisplay> {};

TEST_F(HVDx10CampaignQuayEnemyMech, backedFromItsPlaceTheBoardedMechMeetsTheEnemysAndDestroysIt) {
    std::unique_ptr<TestProgram> again;
    HWND window = nullptr;
    continueOnTheQuay(*mpStart, HV_DATA_FOLDER_DX10, again, window);
    ASSERT_FALSE(HasFatalFailure());
    boardTheQuaysMech(window);
    ASSERT_FALSE(HasFatalFailure()) << again->output();
    // The left button held fires the vulcans and brings the view up behind the cockpit, over the mech's own
    // plates; once they have left the screen's band, S backs the mech from its place until the enemy's shows
    // ahead.
    placeCursor(window, 640, 360);
    setLeftButton(window, true);
    PixelsSeen enemy;
    int calm = 0;
    const bool isUp = waitForFrames(
        window,
        [&] {
            enemy = enemyMechOnScreen(Look(window));
            calm = enemy.mCount < kMechGone ? calm + 1 : 0;
            return calm >= 30;
        },
        600, 60000);
    if (!isUp)
        setLeftButton(window, false);
    ASSERT_TRUE(isUp) << "the view over the boarded mech's plates, " << enemy.mCount << " samples";
    setKey(window, 'S', true);
    const bool isCome = waitForFrames(
        window,
        [&] {
            enemy = enemyMechOnScreen(Look(window));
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
    // The mouse keeps the enemy's plates on the reticle under the vulcans' fire, where it fires back; the
    // reticle's marks turn red on it. Pushed back against the parapet, where the view behind the cockpit
    // shows the wall alone, the mech walks forward until the sky shows again. Come so close that the aim at
    // its lowest keeps the sight on the enemy's pilot, above its plates, the enemy's is backed away from with
    // S until their centre comes within the aim's reach. Destroyed, the enemy's mech stands on the reticle
    // with its marks white, as on no live enemy, then leaves the game: its plates are gone from the screen at
    // once while the far walls stay as they were, the sky shows, no more plates show below the band than
    // before and the cockpit shows the mech's reticle, and they stay gone for a second of frames; a look that
    // breaks that starts the count again. A mech walking off, hidden behind another or under the view, or a
    // camera pressed into a wall, does not do that.
    const std::vector<uint32_t> life = mechLifeDigits(Look(window));
    bool isShot = false, isLiveSeen = false, isDeadSeen = false, isForward = false, isBacking = false;
    PixelsSeen before;
    std::vector<uint32_t> still;
    int dead = 0, gone = -1, looks = 0, low = 0;
    std::string trace;
    const bool isDestroyed = waitForFrames(
        window,
        [&] {
            const Look look(window);
            isShot = isShot || mechLifeDigits(look) != life;
            const std::vector<uint32_t> horizon = look.horizon();
            const PixelsSeen seen = enemyMechOnScreen(look), below = platesBelowTheBand(look);
            const SightMark mark = sightMarks(look);
            if (looks++ % 10 == 0)
                trace += std::to_string(seen.mCount) + "@" + std::to_string(seen.mX) + "," +
                         std::to_string(seen.mY) + (mark == SightMark::kEnemy ? " on" : "") +
                         (isForward ? " forward" : "") + (isBacking ? " back" : "") + "\n";
            const bool isVanished = seen.mCount <= kMechGone && showsSky(look) && !still.empty() &&
                                    differingShare(horizon, still) < 0.25 &&
                                    below.mCount <= before.mCount + kMechGone && showsMechReticle(window);
            if (gone >= 0 && !isVanished) {
                trace += "back after " + std::to_string(gone) + " looks: " + std::to_string(seen.mCount) +
                         " plates, " + std::to_string(below.mCount) + " below\n";
                gone = -1;
            }
            if (gone < 0 && isVanished && isDeadSeen) {
                gone = 0;
                trace += "gone after " + std::to_string(dead) + " dead looks\n";
            }
            if (gone >= 0 && isForward)
                setKey(window, 'W', isForward = false);
            if (gone >= 0 && isBacking)
                setKey(window, 'S', isBacking = false);
            if (gone >= 0)
                return ++gone >= 60;
            const bool isAimed =
                seen.mCount >= kMechSeen && std::abs(seen.mX - 640) <= 100 && std::abs(seen.mY - 360) <= 100;
            isLiveSeen = isLiveSeen || (isAimed && mark == SightMark::kEnemy);
            dead = isAimed && isLiveSeen && mark == SightMark::kNone ? dead + 1 : 0;
            isDeadSeen = isDeadSeen || dead >= kDeadLooks;
            before = below;
            still = horizon;
            const auto step = [](int d) {
                return std::abs(d) <= 12 ? 0 : (d < 0 ? -1 : 1) * (std::abs(d) > 60 ? 10 : 4);
            };
            if (seen.mCount >= kMechSeen && (step(seen.mX - 640) != 0 || step(seen.mY - 360) != 0))
                moveMouse(window, step(seen.mX - 640), step(seen.mY - 360));
            if (const bool isWalled = seen.mCount < kMechSeen && !showsSky(look); isWalled != isForward)
                setKey(window, 'W', isForward = isWalled);
            low = seen.mCount >= kMechSeen && step(seen.mY - 360) > 0 ? low + 1 : 0;
            if (const bool isBack = !isForward && !isDeadSeen && low >= (isBacking ? 1 : kLowLooks);
                isBack != isBacking)
                setKey(window, 'S', isBacking = isBack);
            return false;
        },
        300, 90000);
    setLeftButton(window, false);
    if (isForward)
        setKey(window, 'W', false);
    if (isBacking)
        setKey(window, 'S', false);
    const std::vector<uint32_t> shot = grabClient(window, width, height);
    EXPECT_TRUE(writePng("HVDx10-quay-enemy-mech-destroyed.png", shot, width, height));
    EXPECT_TRUE(isShot) << "the boarded mech's life lost in the fight";
    EXPECT_TRUE(isDestroyed) << "the enemy's mech destroyed\n" << trace << again->output();
    EXPECT_EQ(closeAndConfirm(*again, window), 0u);
}
