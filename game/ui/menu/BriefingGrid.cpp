/*
 * Moves a briefing screen's grid lines and sweep lines into place, one increment per call, and
 * handles its closing fade. copyGrid has to fill the line arrays before placeGrid shifts them to
 * their starts; buildUp then brings them in and drawGrid draws them, since the arrays are not
 * among the screen's own items. buildUp and fadeOutDone count in the same step byte, so it must be
 * back at 0 before the closing begins.
 */
#include "BriefingGrid.h"

#include "MenuScreen.h"
#include "ZeText.h"
#include "sVelderMain.h"

#include <algorithm>

namespace briefing {

namespace {

constexpr s32 kLineMove = 160, kSweepMove = 128;
constexpr const char* kSweepLines[2] = {"015_line1", "016_line2"};

}  // namespace

void copyItem(const uSprLayout& screen, const char* name, uSprMap* items, u32 count) {
    if (const uSprMap* source = screen.findItem(ZeText(name))) {
        for (u32 i = 0; i < count; ++i)
            items[i].copyFrom(*source);
    }
}

void copyGrid(const uSprLayout& screen, uSprMap* vertical, u32 verticalNum, uSprMap* horizontal,
              u32 horizontalNum) {
    copyItem(screen, "013_koushi-tate", vertical, verticalNum);
    copyItem(screen, "014_koushi-yoko", horizontal, horizontalNum);
}

void placeGrid(uSprLayout& screen, uSprMap* vertical, u32 verticalNum, uSprMap* horizontal, u32 horizontalNum,
               bool wideVertical) {
    for (u32 i = 0; i < verticalNum; ++i) {
        uSprMap& line = vertical[i];
        line.mPosHDTV = {s32(16 * i), -720 - s32(32 * i)};
        if (wideVertical)
            line.mScaleHDTV.mW *= 2;
        line.mIsDisp = 1;
        // Added to the copied value, so placing the grid again without a fresh copyGrid pushes the
        // lines back further.
        line.mPrio += 128;
    }
    for (u32 j = 0; j < horizontalNum; ++j) {
        uSprMap& line = horizontal[j];
        line.mPosHDTV = {-1280 - s32(32 * j), s32(16 * j)};
        line.mIsDisp = 1;
        line.mPrio += 128;
    }
    for (const char* name : kSweepLines) {
        if (uSprMap* line = screen.findItem(ZeText(name))) {
            // These are the screen's own items, moved relative to their present place; a second
            // call would shift them again.
            line->mPosHDTV.mX += 1280;
            line->mIsDisp = 1;
        }
    }
}

bool slideVertical(uSprMap* lines, u32 count) {
    for (u32 i = 0; i < count; ++i)
        lines[i].mPosHDTV.mY = std::min(lines[i].mPosHDTV.mY + kLineMove, 0);
    // The last line starts furthest away, so its arrival means all have arrived. With 10 lines it
    // starts at -1008 and needs 7 moves. An empty grid is done at once.
    return count == 0 || lines[count - 1].mPosHDTV.mY >= 0;
}

bool slideHorizontal(uSprMap* lines, u32 count) {
    for (u32 i = 0; i < count; ++i)
        lines[i].mPosHDTV.mX = std::min(lines[i].mPosHDTV.mX + kLineMove, 0);
    // The same test along x: the last of 10 lines starts at -1568 and takes 10 moves.
    return count == 0 || lines[count - 1].mPosHDTV.mX >= 0;
}

bool sweepLines(uSprLayout& screen) {
    bool arrived = false;
    for (const char* name : kSweepLines) {
        if (uSprMap* line = screen.findItem(ZeText(name))) {
            line->mPosHDTV.mX = std::max(line->mPosHDTV.mX - kSweepMove, 0);
            arrived = arrived || line->mPosHDTV.mX == 0;
        } else {
            // A missing line counts as arrived, so a layout without it cannot hold up the
            // build-up.
            arrived = true;
        }
    }
    return arrived;
}

bool buildUp(uSprLayout& screen, uFade*& fade, uSprMap* vertical, u32 verticalNum, uSprMap* horizontal,
             u32 horizontalNum) {
    // At most one step is handled per call; a new step set here takes effect on the next one. True
    // means the build-up is still in charge of this move.
    switch (step(screen)) {
    case 0:
        if (!fade || fade->mIsEnd) {
            menu::killFade(fade);
            setStep(screen, 1, 0);
        }
        return true;
    case 1:
        if (slideVertical(vertical, verticalNum))
            setStep(screen, 2, 0);
        return true;
    case 2:
        if (slideHorizontal(horizontal, horizontalNum))
            setStep(screen, 3, 0);
        return true;
    case 3:
        if (sweepLines(screen))
            setStep(screen, 4, 0);
        return true;
    default:
        return false;
    }
}

bool fadeOutDone(uSprLayout& screen, uFade*& fade, f32 frames, u32 line) {
    switch (step(screen)) {
    case 0:
        setStep(screen, 1, 0);
        return false;
    case 1:
        menu::startFade(fade, uFade::TypeOut, frames, line);
        setStep(screen, 2, 0);
        return false;
    default:
        // A null fade counts as ended, so the closing cannot wait on a fade that is gone.
        return !fade || fade->mIsEnd;
    }
}

bool timerDone(f32& timer) {
    // An expired timer is not lowered further, so later calls keep returning true. From 4.0 with a
    // frame step of 1, the fourth call is the first to do so.
    if (timer > 0.0f)
        timer -= frameStep();
    return timer <= 0.0f;
}

void drawGrid(uSprLayout& screen, cTrans* context, u8 mode, uSprMap* vertical, u32 verticalNum,
              uSprMap* horizontal, u32 horizontalNum) {
    // Vertical lines go first, then horizontal ones. In mode 0 each shown line also receives its
    // screen rectangle in its NTSC fields.
    for (u32 i = 0; i < verticalNum; ++i)
        drawSprMap(context, &screen, screen.getSprAnm(), &vertical[i], mode, nullptr, 0.0f);
    for (u32 j = 0; j < horizontalNum; ++j)
        drawSprMap(context, &screen, screen.getSprAnm(), &horizontal[j], mode, nullptr, 0.0f);
}

}  // namespace briefing
