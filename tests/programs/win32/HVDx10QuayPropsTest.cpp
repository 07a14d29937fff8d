// The quay's props in the program over the generated data: a save moved to the second mission's step is
// continued on the quay, where the props stand on the paving between the start and the first houses. The
// mouse aims at each, found on the screen by its colours, and the machine gun fires at it: the glass sheet
// shatters, the concrete wall breaks into pieces that fly apart and fade, and the glowing container vanishes,
// scattering thermal energy. The mouse turns the soldier toward the energy and W runs it over it: it is
// taken, and the cockpit's energy count changes.
#include "CampaignWalk.h"
#include "TestProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quay_props {

class HVDx10CampaignQuayProps : public testing::Test {
protected:
    void SetUp() override {
        mpStart = std::make_unique<SharedStart>(L"HVDx10", HV_DATA_FOLDER_DX10,
                                                "[DISPLAY]\r\nFullScreen=OFF\r\nResolution=1280x720\r\n");
    }
    void TearDown() override { mpStart.reset(); }

    std::unique_ptr<SharedStart> mpStart;
};

constexpr int kReticleX = 640, kReticleY = 360;

/// Where the pixels of one kind show, in 1280 x 720 units: their box and how many of the looked-at ones.
struct Spot {
    int mLeft = 1280, mTop = 720, mRight = -1, mBottom = -1, mCount = 0;
    bool isFound() const { return mCount > 0; }
    int centreX() const { return (mLeft + mRight) / 2; }
    int centreY() const { return (mTop + mBottom) / 2; }
    int width() const { return mRight - mLeft + 1; }
};

int red(uint32_t p) { return int(p >> 16 & 0xFF); }
int green(uint32_t p) { return int(p >> 8 & 0xFF); }
int blue(uint32_t p) { return int(p & 0xFF); }

// The props' colours as they show lit: the glass pale blue, greener than the sky by the horizon; the wall
// sand-coloured, yellower than the paving, less red than the crates and less yellow than the beacon's post;
// the container teal; the energy amber, far yellower than the ball's orange.
bool isGlass(uint32_t p) {
    return green(p) - red(p) >= 0x18 && blue(p) >= green(p) && blue(p) - green(p) <= 0x18 && red(p) >= 0x70;
}
bool isSandConcrete(uint32_t p) {
    const int rg = red(p) - green(p), gb = green(p) - blue(p);
    return red(p) >= 0x60 && gb >= 0x20 && gb <= 0x50 && rg >= 0x08 && rg <= 0x24;
}
bool isContainer(uint32_t p) { return green(p) - red(p) >= 0x40 && blue(p) - red(p) >= 0x30; }
bool isEnergy(uint32_t p) {
    return red(p) >= 0xB0 && green(p) - blue(p) >= 0x60 && red(p) - green(p) >= 0x30;
}

/// Whether (x, y) is on the cockpit (its gauges, panels and map) or on the local player's figure.
bool isCovered(int x, int y) {
    return (x < 260 && y > 600) || (x > 930 && y > 570) || (x > 1100 && x < 1250 && y > 125 && y < 275) ||
           (x > 560 && x < 730 && y > 384);
}

/// The spot of the pixels that `is` picks on the picture, every second one looked at.
Spot spotOf(const std::vector<uint32_t>& picture, int width, int height, bool (*is)(uint32_t)) {
    Spot spot;
    for (int y = 0; y < 720; y += 2) {
        for (int x = 0; x < 1280; x += 2) {
            if (isCovered(x, y) || !is(picture[size_t(y * height / 720) * width + x * width / 1280]))
                continue;
            spot.mLeft = std::min(spot.mLeft, x), spot.mRight = std::max(spot.mRight, x);
            spot.mTop = std::min(spot.mTop, y), spot.mBottom = std::max(spot.mBottom, y);
            ++spot.mCount;
        }
    }
    return spot;
}

/// The last two digits of the cockpit's energy count, read by the glyphs its cells have shown. On the quay
/// the count starts at 1000 and the soldier's energy drains one at a time, so each new glyph of the units
/// cell stands for one less than the one before it, and each new glyph of the tens cell, which changes as
/// the units pass from 0 to 9, likewise; once a cell has shown all ten it learns no more.
class EnergyCount {
public:
    /// One look at the count, learning the glyphs it shows.
    void look(HWND window) {
        learn(mUnits, mLastUnits, cell(window, 84));
        learn(mTens, mLastTens, cell(window, 71));
    }
    /// The two digits the count shows now; -1 while a glyph is not known.
    int lastTwo(HWND window) {
        look(window);
        const auto units = mUnits.find(mLastUnits), tens = mTens.find(mLastTens);
        return units == mUnits.end() || tens == mTens.end() ? -1 : tens->second * 10 + units->second;
    }
    /// How many glyphs of each cell are known, the fewer of the two.
    size_t knownGlyphs() const { return std::min(mUnits.size(), mTens.size()); }

private:
    /// The white pixels of the cell at `x`; empty when none shows.
    static std::string cell(HWND window, int x) {
        std::string glyph;
        for (uint32_t p : sampleClient(window, x, 633, 13, 15, 1))
            glyph += std::min({red(p), green(p), blue(p)}) > 200 ? '#' : '.';
        return glyph.find('#') == std::string::npos ? std::string() : glyph;
    }
    static void learn(std::map<std::string, int>& glyphs, std::string& last, const std::string& now) {
        if (now.empty() || now == last)
            return;
        if (!glyphs.count(now) && glyphs.size() < 10)
            glyphs[now] = last.empty() ? 0 : (glyphs[last] + 9) % 10;
        last = now;
    }

    std::map<std::string, int> mUnits, mTens;
    std::string mLastUnits, mLastTens;
};

/// The mouse turns the view by one of two lengths toward (dx, dy): the shorter near the aim.
void turn(HWND window, int dx, int dy) {
    const auto step = [](int d) { return d == 0 ? 0 : (d < 0 ? -1 : 1) * (std::abs(d) > 20 ? 10 : 7); };
    moveMouse(window, step(dx), step(dy));
}

/// What firing at a prop saw: whether it broke, its pixels when first aimed at, the most seen after and
/// its widest box then, the picture of its break and the looks.
struct PropShot {
    bool mIsBroken = false;
    int mAimedPixels = 0, mMostPixels = 0, mWidest = 0;
    std::vector<uint32_t> mPicture;
    int mWidth = 0, mHeight = 0;
    std::string mTrace;
};

/// The mouse turns the view toward the prop that `is` picks (turning by `searchX`, `searchY` while none
/// shows), and once the reticle is over it the left button fires the machine gun, the mouse keeping the aim,
/// until fewer than a quarter of the pixels it showed when first aimed at are left: broken, it has
/// shattered, flown apart and faded, or vanished. Every look reads the energy count too.
PropShot shootTheProp(HWND window, EnergyCount& count, bool (*is)(uint32_t), int searchX, int searchY) {
    PropShot result;
    bool isHeld = false;
    const auto hold = [&](bool isDown) {
        if (isDown != isHeld)
            setLeftButton(window, isDown);
        isHeld = isDown;
    };
    int looks = 0;
    result.mIsBroken = waitForFrames(
        window,
        [&] {
            count.look(window);
            result.mPicture = grabClient(window, result.mWidth, result.mHeight);
            const Spot spot = spotOf(result.mPicture, result.mWidth, result.mHeight, is);
            char line[80];
            std::snprintf(line, sizeof(line), "%d,%d %dx%d %d%s\n", spot.mLeft, spot.mTop, spot.width(),
                          spot.mBottom - spot.mTop + 1, spot.mCount, isHeld ? " firing" : "");
            if (++looks % 4 == 0)
                result.mTrace += line;
            if (result.mAimedPixels > 0) {
                if (spot.mCount * 4 < result.mAimedPixels)
                    return true;
                result.mMostPixels = std::max(result.mMostPixels, spot.mCount);
                result.mWidest = std::max(result.mWidest, spot.width());
            }
            if (!spot.isFound()) {
                hold(false);
                turn(window, searchX, searchY);
                return false;
            }
            const int ex = spot.mLeft > kReticleX - 4    ? spot.mLeft - kReticleX + 4
                           : spot.mRight < kReticleX + 4 ? spot.mRight - kReticleX - 4
                                                         : 0;
            const int ey = spot.mTop > kReticleY - 4      ? spot.mTop - kReticleY + 4
                           : spot.mBottom < kReticleY + 4 ? spot.mBottom - kReticleY - 4
                                                          : 0;
            if (ex != 0 || ey != 0)
                turn(window, ex, ey);
            else if (result.mAimedPixels == 0)
                result.mAimedPixels = spot.mCount;
            // Over the prop, or still near it once firing, the gun fires.
            hold((ex == 0 && ey == 0) || (isHeld && std::abs(ex) < 30 && std::abs(ey) < 30));
            return false;
        },
        3000, 120000);
    hold(false);
    return result;
}

TEST_F(HVDx10CampaignQuayProps, aSoldierShootsTheQuaysPropsToPiecesAndTakesTheEnergyScattered) {
    std::unique_ptr<TestProgram> again;
    HWND window = nullptr;
    continueASaveMovedTo(*mpStart, HV_DATA_FOLDER_DX10, kSecondMissionWord, again, window);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EnergyCount count;
    ASSERT_TRUE(waitForFrames(
        window,
        [&] {
            count.look(window);
            return showsFullLifeGauge(window) && showsQuayUnderSoldier(window);
        },
        3000, 240000))
        << "the quay under the soldier with its cockpit\n"
        << again->output();
    int width = 0, height = 0;
    const std::vector<uint32_t> quay = grabClient(window, width, height);
    EXPECT_TRUE(writePng("HVDx10-quay-props.png", quay, width, height));
    // Every prop shows from the start.
    for (bool (*is)(uint32_t) : {isGlass, isSandConcrete, isContainer})
        EXPECT_GE(spotOf(quay, width, height, is).mCount, 20);
    placeCursor(window, 640, 360);

    // The glass sheet on the right shatters; the wall on the left breaks into pieces that fly apart from
    // the hit and fade; the container on the right, at the soldier's feet, vanishes.
    const struct {
        const char* mpName;
        bool (*mpIs)(uint32_t);
        int mSearchX, mSearchY;
        const char* mpPicture;
    } props[] = {{"the glass sheet", isGlass, 30, 0, "HVDx10-quay-glass.png"},
                 {"the concrete wall", isSandConcrete, -30, 0, "HVDx10-quay-wall.png"},
                 {"the container", isContainer, 30, 10, "HVDx10-quay-container.png"}};
    for (const auto& prop : props) {
        const PropShot shot = shootTheProp(window, count, prop.mpIs, prop.mSearchX, prop.mSearchY);
        EXPECT_TRUE(shot.mIsBroken) << prop.mpName << " broken by the machine gun\n" << shot.mTrace;
        EXPECT_TRUE(writePng(prop.mpPicture, shot.mPicture, shot.mWidth, shot.mHeight));
        std::printf("%s: %d pixels aimed at, %d at most after, %d wide at most\n%s", prop.mpName,
                    shot.mAimedPixels, shot.mMostPixels, shot.mWidest, shot.mTrace.c_str());
        if (!shot.mIsBroken)
            break;
    }
    ASSERT_FALSE(testing::Test::HasFailure()) << again->output();

    // The energy the container scattered shows; the mouse turns the soldier toward it and W runs it over
    // it until the count, which only fell as the energy drained, rises.
    EXPECT_EQ(count.knownGlyphs(), 10u) << "the count's glyphs learnt as it fell";
    const int scattered = count.lastTwo(window);
    ASSERT_GE(scattered, 0);
    bool isRunning = false;
    std::string trace;
    const bool isTaken = waitForFrames(
        window,
        [&] {
            const int now = count.lastTwo(window);
            const int rise = (now - scattered + 100) % 100;
            if (now >= 0 && rise > 0 && rise <= 60)
                return true;
            int w = 0, h = 0;
            const Spot energy = spotOf(grabClient(window, w, h), w, h, isEnergy);
            char line[64];
            std::snprintf(line, sizeof(line), "%d: %d,%d %d\n", now, energy.centreX(), energy.centreY(),
                          energy.mCount);
            trace += line;
            turn(window, energy.isFound() ? energy.centreX() - kReticleX : 30, 0);
            if (isRunning != energy.isFound())
                setKey(window, 'W', energy.isFound());
            isRunning = energy.isFound();
            return false;
        },
        3000, 120000);
    if (isRunning)
        setKey(window, 'W', false);
    EXPECT_TRUE(isTaken) << "the energy taken, the count risen from " << scattered << "\n" << trace;
    const std::vector<uint32_t> taken = grabClient(window, width, height);
    EXPECT_TRUE(writePng("HVDx10-quay-energy.png", taken, width, height));
    EXPECT_EQ(closeAndConfirm(*again, window), 0u);
}

}  // namespace quay_props
