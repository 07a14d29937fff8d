/*
 * Runs a banner as a chain of numbered steps on a sprite layout. The first frame hides the layout
 * and looks up the few items that the kind and result need. After that each update, once the
 * resource is there, passes the frame delta to `step`, which fades those items, counts `mTimer`
 * down and picks the next `mWinLoseRno`. `mStatus` turns 1 just before the last fade and 2 at its
 * end, so a waiting flow can overlap that fade.
 */
#include "uIdWinLose00.h"

#include "ZeProperty.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <algorithm>

ZE_CLASS_DEFINE(uIdWinLose00, uSprLayout, Unit)

namespace {

constexpr f32 kHoldTime = 29.9699f;
constexpr f32 kNextHoldTime = 59.9398f;

u32 winLoseAlphaOf(const uSprMap* item) { return item ? item->mColor >> 24 : 0; }
// A null item has alpha 0 and maximum 0, so a fade on it counts as finished at once and a layout
// without that item can't stall the steps.
u32 maxAlpha(const uSprMap* item) { return item ? item->mBaseColor >> 24 : 0; }

void winLoseSetAlpha(uSprMap* item, u32 alpha) {
    if (item)
        item->mColor = (item->mColor & 0x00FFFFFF) | (alpha & 0xFF) << 24;
}

void showAt(uSprMap* item, u32 alpha) {
    if (!item)
        return;
    item->mIsDisp = 1;
    winLoseSetAlpha(item, alpha);
    // Step 5 stretches the line's width, so showing an item also puts its scale back to the base.
    item->mScaleHDTV = item->mBaseScaleHDTV;
}

/// The alpha raised by `step` up to the item's maximum.
u32 raised(const uSprMap* item, s32 step) {
    return u32(std::min<s32>(s32(winLoseAlphaOf(item)) + step, s32(maxAlpha(item))));
}

u32 winLoseLowered(const uSprMap* item, s32 step) {
    return u32(std::max<s32>(s32(winLoseAlphaOf(item)) - step, 0));
}

}  // namespace

uIdWinLose00::uIdWinLose00(bool win, s32 kind) : mIsWin(win), mKind(kind) { setup(); }

void uIdWinLose00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "uIdWinLose00", 0);
    list.add(P("mStatus", P::TypeS32, 0, this, &mStatus));
    list.add(P("mWinLoseRno", P::TypeS32, 0, this, &mWinLoseRno));
    list.addGroupEnd(this);
}

bool uIdWinLose00::setup() { return setupLayout(kLayoutNumber); }

// The first-round kind leaves `mpLine` null; it takes steps 9-12, which don't touch the line.
void uIdWinLose00::onFirstFrame() {
    setItemsDisp(false);
    const auto find = [this](const char* name) { return findItem(ZeText(name)); };
    if (mKind == KindFirstRound) {
        mpTitle[0] = find("019_1st_over0");
        mpTitle[1] = find("018_1st_over1");
        mpResult[0] = find("023_next_battle0");
        mpResult[1] = find("022_next_battle1");
    } else {
        mpTitle[0] = find(mKind == KindSecondRound ? "021_2nd_over0" : "015_battleover0");
        mpTitle[1] = find(mKind == KindSecondRound ? "020_2nd_over1" : "016_battleover1");
        mpLine = find(mIsWin ? "009_line" : "010_line2");
        mpResult[0] = find(mIsWin ? "011_youwin0" : "013_youlose0");
        mpResult[1] = find(mIsWin ? "012_youwin1" : "014_youlose1");
    }
    mWinLoseRno = 0;
}

void uIdWinLose00::playJingle(s32 number) {
    // The stop comes before the start, so it can't cut the new jingle; without a sound manager
    // nothing plays.
    if (sVelderSound* sound = sVelderSound::spInstance) {
        sound->stopFlaggedSe();
        sound->playSeByName(kSound, number, this, nullptr, 0);
    }
}

void uIdWinLose00::update() {
    uSprLayout::update();
    if (mpResource)
        step(sVelderMain::getStepDelta());
}

// Each frame: steps 0-3 the round-over or battle-over title fades in, holds a second and fades out; then
// either steps 4-8, the result with its jingle and a line that widens (up to 20 times) as it fades in, then
// fades, or after a first round steps 9-12, the next-battle title held two seconds.
void uIdWinLose00::step(f32 s) {
    // At least 1 a call: a short frame would truncate to 0 (4 at `s` 0.2 gives 0.8) and the fade
    // would never end.
    const auto perFrame = [s](f32 k) { return std::max(1, s32(k * s)); };
    switch (mWinLoseRno) {
    case 0:
        showAt(mpTitle[0], 0);
        showAt(mpTitle[1], 0);
        mWinLoseRno = 1;
        break;
    case 1: {
        // One item's alpha drives both titles, which keeps them level. From 0 to 255 at 32 a frame
        // takes 8 frames, the last one cut to 255.
        const u32 alpha = raised(mpTitle[1], perFrame(32.0f));
        winLoseSetAlpha(mpTitle[1], alpha);
        winLoseSetAlpha(mpTitle[0], alpha);
        if (alpha >= maxAlpha(mpTitle[1])) {
            mWinLoseRno = 2;
            mTimer = kHoldTime;
        }
        break;
    }
    case 2:
        mTimer -= s;
        if (mTimer <= 0.0f)
            mWinLoseRno = 3;
        break;
    case 3: {
        const u32 alpha = winLoseLowered(mpTitle[1], perFrame(8.0f));
        winLoseSetAlpha(mpTitle[0], alpha);
        winLoseSetAlpha(mpTitle[1], alpha);
        if (alpha == 0)
            mWinLoseRno = mKind != KindFirstRound ? 4 : 9;
        break;
    }
    // The result, its line and the jingle.
    case 4:
        showAt(mpLine, 0);
        showAt(mpResult[0], 0);
        showAt(mpResult[1], 0);
        mZoom = 1.0f;
        mTimer = kHoldTime;
        playJingle(mIsWin ? kWinJingle : kLoseJingle);
        mWinLoseRno = 5;
        break;
    case 5: {
        const u32 alpha = raised(mpLine, perFrame(16.0f));
        winLoseSetAlpha(mpLine, alpha);
        winLoseSetAlpha(mpResult[0], alpha);
        winLoseSetAlpha(mpResult[1], alpha);
        // The zoom gains a fifth of itself per unit of `s`: 1, 1.2, 1.44 and so on. At `s` 1 a
        // fade to 255 ends after 16 frames near 18.5, below the cap of 20.
        mZoom = std::min(kZoomMax, mZoom + (mZoom * 1.2f - mZoom) * s);
        if (mpLine)
            mpLine->mScaleHDTV.mW = s32(f32(mpLine->mBaseScaleHDTV.mW) * mZoom);
        if (alpha >= maxAlpha(mpLine))
            mWinLoseRno = 6;
        break;
    }
    case 6: {
        const u32 alpha = winLoseLowered(mpLine, perFrame(8.0f));
        winLoseSetAlpha(mpLine, alpha);
        if (alpha == 0) {
            mWinLoseRno = 7;
            mTimer = kHoldTime;
        }
        break;
    }
    // The flow may go on while the result fades.
    case 7:
        mTimer -= s;
        if (mTimer <= 0.0f) {
            mWinLoseRno = 8;
            mStatus = 1;
        }
        break;
    case 8: {
        const u32 alpha = winLoseLowered(mpResult[0], perFrame(4.0f));
        winLoseSetAlpha(mpResult[0], alpha);
        winLoseSetAlpha(mpResult[1], alpha);
        // The step number stays at 8, so further calls find alpha 0 and set 2 again.
        if (alpha == 0)
            mStatus = 2;
        break;
    }
    // After a first round: the next-battle title.
    case 9:
        showAt(mpResult[0], 0);
        showAt(mpResult[1], 0);
        mZoom = 1.0f;
        mTimer = kHoldTime;
        mWinLoseRno = 10;
        break;
    case 10: {
        const u32 alpha = raised(mpResult[0], 16);
        winLoseSetAlpha(mpResult[0], alpha);
        winLoseSetAlpha(mpResult[1], alpha);
        if (alpha >= maxAlpha(mpResult[0])) {
            mWinLoseRno = 11;
            mTimer = kNextHoldTime;
        }
        break;
    }
    case 11:
        mTimer -= s;
        if (mTimer < 0.0f) {
            mWinLoseRno = 12;
            mStatus = 1;
        }
        break;
    case 12: {
        u32 alpha = winLoseLowered(mpResult[0], 4);
        // Anything at 4 or below snaps to 0: from 255 the 63rd call reaches 3 and ends the banner.
        if (alpha <= 4) {
            alpha = 0;
            mStatus = 2;
        }
        winLoseSetAlpha(mpResult[0], alpha);
        winLoseSetAlpha(mpResult[1], alpha);
        break;
    }
    default:
        break;
    }
}
