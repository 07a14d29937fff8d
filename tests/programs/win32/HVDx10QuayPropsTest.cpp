// The quay's props in the program over the generated data: a save moved to the second mission's step is
// continued on the quay, and from the soldier's first frame there the props stand on the paving between the
// start and the first houses, each found on the screen by its colours: the sand-coloured concrete wall and
// the orange ball on the left, the glass sheet and the teal container on the right. Aimed at by the mouse,
// the machine gun breaks the wall into its blocks and shatters the glass, and the container shot throws its
// energy, which the soldier walks over and takes.
#include "CampaignWalk.h"
#include "SoldierAim.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quay_props {

// The props right of the street are outside the 4:3 view of the walks' smaller window.
class HVDx10CampaignQuayProps : public WindowedStart<Dx10Program, kWideDisplay> {};

int red(uint32_t p) { return int(p >> 16 & 0xFF); }
int green(uint32_t p) { return int(p >> 8 & 0xFF); }
int blue(uint32_t p) { return int(p & 0xFF); }

// The props' colours as they show lit: the glass pale blue, greener than the sky by the horizon; the wall
// sand-coloured, yellower than the paving, less red than the crates and less yellow than the beacon's post;
// the container teal; the ball orange.
bool isGlass(uint32_t p) {
    return green(p) - red(p) >= 0x18 && blue(p) >= green(p) && blue(p) - green(p) <= 0x18 && red(p) >= 0x70;
}
bool isSandConcrete(uint32_t p) {
    const int rg = red(p) - green(p), gb = green(p) - blue(p);
    return red(p) >= 0x60 && gb >= 0x20 && gb <= 0x50 && rg >= 0x08 && rg <= 0x24;
}
bool isContainer(uint32_t p) { return green(p) - red(p) >= 0x40 && blue(p) - red(p) >= 0x30; }
bool isBall(uint32_t p) {
    return red(p) >= 0xA0 && red(p) - green(p) >= 0x40 && green(p) - blue(p) >= 0x30 &&
           green(p) - blue(p) < 0x60;
}

/// How many of every second pixel of the screen's box from (x0, y0) to (x1, y1), in 1280 x 720 units, `is`
/// picks.
int countIn(const std::vector<uint32_t>& picture, int width, int height, int x0, int y0, int x1, int y1,
            bool (*is)(uint32_t)) {
    int count = 0;
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2)
            count += is(layoutPixel(picture, width, height, x, y));
    }
    return count;
}

TEST_F(HVDx10CampaignQuayProps, aSaveContinuedOnTheQuayShowsItsPropsStandingOnThePaving) {
    std::unique_ptr<TestProgram> again;
    HWND window = nullptr;
    continueOnTheQuay(*mpStart, HV_DATA_FOLDER_DX10, again, window);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    int width = 0, height = 0;
    const std::vector<uint32_t> quay = grabClient(window, width, height);
    EXPECT_TRUE(writePng("HVDx10-quay-props.png", quay, width, height));
    // Facing up the street (+z), the props' +x side shows on the left of the screen; each shows where it
    // stands and nowhere else of its half, below the horizon.
    const struct {
        const char* mpName;
        bool (*mpIs)(uint32_t);
        int mX0, mY0, mX1, mY1;  // where it shows
        int mHalfX0, mHalfX1;    // the half of the screen it stands on
    } props[] = {{"the concrete wall", isSandConcrete, 280, 360, 450, 490, 0, 560},
                 {"the ball", isBall, 360, 510, 420, 560, 0, 560},
                 {"the glass sheet", isGlass, 1000, 340, 1130, 480, 730, 1280},
                 {"the container", isContainer, 1130, 450, 1220, 520, 730, 1280}};
    for (const auto& prop : props) {
        const int shown = countIn(quay, width, height, prop.mX0, prop.mY0, prop.mX1, prop.mY1, prop.mpIs);
        const int half = countIn(quay, width, height, prop.mHalfX0, 300, prop.mHalfX1, 600, prop.mpIs);
        EXPECT_GE(shown, 20) << prop.mpName;
        EXPECT_GE(shown * 10, half * 9) << prop.mpName << " alone in its colours on its side";
    }
    EXPECT_EQ(closeAndConfirm(*again, window), 0u);
}

/// Where the pixels `is` picks show in a picture of the client area, every fourth of the 1280 x 720 layout's
/// from above the horizon to the cockpit's panels, apart from the local player's figure.
PixelsSeen seenIn(const std::vector<uint32_t>& picture, int width, int height, bool (*is)(uint32_t)) {
    return pixelsSeen(picture, width, height, 240, 620, 4, is, [](int x, int y) {
        const ScreenBox at = {x, y, x, y};
        return at.touches(kPlayerFigure, 0) || at.touches(kCockpitMap, 0);
    });
}

/// The number a row of `count` digits at (x, y) shows, each the system font's 8 x 8 glyph drawn `size`
/// pixels square, `pitch` apart, lit (white or red) on a dark panel: each read as the digit whose glyph its
/// texels' middles match, give or take a pixel; -1 when one matches none well.
int shownNumber(HWND window, int x, int y, int count, int pitch, int size) {
    const int width = (count - 1) * pitch + size + 4, height = size + 4;
    const std::vector<uint32_t> box = sampleClient(window, x - 2, y - 2, width, height, 1);
    const auto isLit = [&](int px, int py) {
        const uint32_t p = box[size_t(py * width + px)];
        return std::max({red(p), green(p), blue(p)}) >= 0x80;
    };
    int number = 0;
    for (int i = 0; i < count; ++i) {
        int best = -1, bestMisses = 64;
        for (int digit = 0; digit < 10; ++digit) {
            const u8* glyph = debugGlyph(u32('0' + digit));
            for (int oy = 0; oy <= 3; ++oy) {
                for (int ox = 0; ox <= 3; ++ox) {
                    int misses = 0;
                    for (int row = 0; row < 8; ++row) {
                        for (int column = 0; column < 8; ++column) {
                            const bool isSet = (glyph[row] & (0x80u >> column)) != 0;
                            misses += isSet != isLit(i * pitch + ox + size * (2 * column + 1) / 16,
                                                     oy + size * (2 * row + 1) / 16);
                        }
                    }
                    if (misses < bestMisses)
                        best = digit, bestMisses = misses;
                }
            }
        }
        if (bestMisses > 4)
            return -1;
        number = number * 10 + best;
    }
    return number;
}

/// The energy the cockpit counts in four digits at the bottom left, above the life gauge.
int shownEnergy(HWND window) { return shownNumber(window, 44, 634, 4, 14, 12); }

/// The mouse turns the view until the middle of what `is` picks lies within `reach` of the reticle, or, while
/// none shows, toward `side` (-1 left, 1 right). A sideways turn shows a look late, so the look after one
/// turns only up or down.
class PropAim {
public:
    PropAim(HWND window, bool (*is)(uint32_t), int side, int reach)
        : mWindow(window), mpIs(is), mSide(side), mReach(reach) {}

    /// One look and a turn toward the prop; whether it lies where it is aimed at.
    bool step() {
        look();
        return turn();
    }

    /// A turn toward the prop from the last look, none after `hold`; whether it lies where it is aimed at.
    bool turn() {
        if (std::exchange(mIsHeld, false))
            return false;
        if (mSeen.mCount < 3) {
            turnViewToward(mWindow, 30 * mSide, 0);
            mIsSettling = false;
            return false;
        }
        const int dx = mSeen.mX - kReticleX, dy = mSeen.mY - kReticleY;
        const int yaw = std::abs(dx) <= mReach || mIsSettling ? 0 : dx;
        const int pitch = std::abs(dy) <= mReach ? 0 : dy;
        mIsSettling = yaw != 0;
        if (yaw != 0 || pitch != 0) {
            turnViewToward(mWindow, yaw, pitch);
            mIsAimTurned = true;
        }
        return std::abs(dx) <= mReach && std::abs(dy) <= mReach;
    }

    /// The next turn leaves the view as it is.
    void hold() { mIsHeld = true; }

    /// Whether a turn toward the prop where it showed, not a search for it, came between the last look and
    /// the one before.
    bool isAimTurnedBefore() const { return mIsAimTurnedBefore; }

    /// One look without a turn.
    const PixelsSeen& look() {
        mIsAimTurnedBefore = std::exchange(mIsAimTurned, false);
        mPicture = grabClient(mWindow, mWidth, mHeight);
        mSeen = seenIn(mPicture, mWidth, mHeight, mpIs);
        if (mSeen.mCount == mTraced.mCount && mSeen.mX == mTraced.mX && mSeen.mY == mTraced.mY)
            return mSeen;
        mTraced = mSeen;
        mTrace += std::to_string(GetTickCount()) + ": " + std::to_string(mSeen.mX) + "," +
                  std::to_string(mSeen.mY) + " " + std::to_string(mSeen.mCount) + "\n";
        return mSeen;
    }

    const PixelsSeen& seen() const { return mSeen; }
    const std::string& trace() const { return mTrace; }
    void note(const std::string& line) { mTrace += line; }
    bool writePicture(const char* path) const { return writePng(path, mPicture, mWidth, mHeight); }

private:
    HWND mWindow;
    bool (*mpIs)(uint32_t);
    int mSide, mReach;
    bool mIsSettling = false, mIsHeld = false, mIsAimTurned = false, mIsAimTurnedBefore = false;
    PixelsSeen mSeen, mTraced;
    std::vector<uint32_t> mPicture;
    int mWidth = 0, mHeight = 0;
    std::string mTrace;
};

/// `aim` brings its prop where it aims, then the left button holds the machine gun firing, the view still,
/// until fewer than a third of the samples that showed at the first shot are left, the soldier standing and
/// most of the band across the horizon as it was at the last look that showed the prop standing: the prop
/// broken, its pieces flown off or faded, or gone, and not only turned out of sight. A strike of the flier
/// knocks the soldier down and turns the view: once it stands again, it aims and fires anew, and a prop
/// that broke as the strike came is seen gone while it aims. A prop that drops under a third right after a
/// turn toward it, with no strike since it last stood, was not turned out of sight, but that turn moved the
/// horizon: the view is then held, up to three looks, each judged against the one before it, until it stays.
/// Whether the prop broke.
bool breakProp(HWND window, PropAim& aim, ClawStrikes& strikes) {
    int standing = 0, struckStanding = 0, holds = 0;
    std::vector<uint32_t> lastStanding;
    bool isGone = false, isHead = false, isHolding = false;
    double moved = 0.0;
    const auto gone = [&] {
        const int left = aim.look().mCount;
        const std::vector<uint32_t> band = horizonBand(window);
        isHead = showsSoldiersHead(window);
        if (left * 3 >= standing) {
            lastStanding = band;
            struckStanding = strikes.mCount;
            holds = 3;
            isHolding = false;
            return false;
        }
        const bool mayHold =
            holds > 0 && strikes.mCount == struckStanding && (isHolding || aim.isAimTurnedBefore());
        moved = differingShare(band, lastStanding);
        isHolding = mayHold && moved >= 0.3;
        if (isHolding) {
            // Held still, the view may show the turn a look late: the next look is judged against this one.
            --holds;
            lastStanding = band;
            aim.hold();
            return false;
        }
        holds = 0;
        isGone = isHead && moved < 0.3;
        return isGone;
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!waitForFrames(
                window,
                [&] {
                    strikes.read(window);
                    // Once it has been fired at, the look that judges it gone also aims.
                    return standing > 0 ? gone() || aim.turn() : aim.step();
                },
                600, 40000))
            return false;
        if (isGone)
            return true;
        const int struck = strikes.mCount;
        standing = aim.seen().mCount;
        lastStanding = horizonBand(window);
        setLeftButton(window, true);
        // A prop gone in a look counts even when a strike comes in the same fire.
        waitForFrames(
            window,
            [&] {
                gone();
                strikes.read(window);
                return isGone || strikes.mCount > struck;
            },
            1200, 60000);
        setLeftButton(window, false);
        if (isGone)
            return true;
        aim.note("fired at " + std::to_string(standing) + ": head " + std::to_string(isHead) +
                 ", horizon moved " + std::to_string(moved) + ", strikes " +
                 std::to_string(strikes.mCount - struck) + "\n");
        waitForFrames(
            window, [&] { return showsSoldiersHead(window); }, 600, 30000);
    }
    return false;
}

TEST_F(HVDx10CampaignQuayProps, theContainerShotThrowsItsEnergyWhichTheSoldierWalksOverAndTakes) {
    std::unique_ptr<TestProgram> again;
    HWND window = nullptr;
    continueOnTheQuay(*mpStart, HV_DATA_FOLDER_DX10, again, window);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    placeCursor(window, kReticleX, kReticleY);
    ClawStrikes strikes;
    // The container, right of the street, shot: it vanishes and throws its energy toward the soldier, who
    // walks on over it: the energy counter climbs, which only a pick-up makes it do.
    PropAim container(window, isContainer, 1, 10);
    ASSERT_TRUE(breakProp(window, container, strikes)) << container.trace();
    container.writePicture("HVDx10-quay-container.png");
    int lowest = shownEnergy(window), energy = lowest;
    setKey(window, 'W', true);
    const bool isTaken = waitForFrames(
        window,
        [&] {
            energy = shownEnergy(window);
            if (energy >= 0 && (lowest < 0 || energy < lowest))
                lowest = energy;
            return energy > lowest;
        },
        600, 20000);
    setKey(window, 'W', false);
    EXPECT_TRUE(isTaken) << "the energy counter up from " << lowest << ", " << energy;
    int width = 0, height = 0;
    const std::vector<uint32_t> taken = grabClient(window, width, height);
    EXPECT_TRUE(writePng("HVDx10-quay-energy-taken.png", taken, width, height));
    EXPECT_EQ(closeAndConfirm(*again, window), 0u);
}

/// From the soldier's first frame on the quay, the prop that `is` picks, standing to `side` (left -1, right
/// 1), aimed at within `reach` and broken by the machine gun; `picture` the last look at where it stood.
void expectBrokenFromTheStart(SharedStart& start, bool (*is)(uint32_t), int side, int reach,
                              const char* picture) {
    std::unique_ptr<TestProgram> again;
    HWND window = nullptr;
    continueOnTheQuay(start, HV_DATA_FOLDER_DX10, again, window);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    placeCursor(window, kReticleX, kReticleY);
    ClawStrikes strikes;
    PropAim aim(window, is, side, reach);
    EXPECT_TRUE(breakProp(window, aim, strikes)) << aim.trace();
    aim.writePicture(picture);
    EXPECT_EQ(closeAndConfirm(*again, window), 0u);
}

// The concrete wall, left of the street, breaks into its blocks, which fly off and fade.
TEST_F(HVDx10CampaignQuayProps, theMachineGunBreaksTheWallIntoItsBlocks) {
    expectBrokenFromTheStart(*mpStart, isSandConcrete, -1, 10, "HVDx10-quay-wall-broken.png");
}

// The glass sheet, right of the street, shatters.
TEST_F(HVDx10CampaignQuayProps, theMachineGunShattersTheGlass) {
    expectBrokenFromTheStart(*mpStart, isGlass, 1, 12, "HVDx10-quay-glass-shattered.png");
}

}  // namespace quay_props
