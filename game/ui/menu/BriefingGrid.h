#pragma once
// The build-up the briefing screens share: a grid of lines that slides in from above and from the left,
// then two lines that sweep in from the right, and the timed reveal of their text lines. The screens keep
// their presentation step in bits 8-15 of the routine number and its sub-step in bits 16-23.
#include "uSprLayout.h"

class uFade;

namespace briefing {

inline u32 step(const uSprLayout& screen) { return screen.getRnoByte(1); }
inline u32 subStep(const uSprLayout& screen) { return screen.getRnoByte(2); }
/// Sets the step and its sub-step; the sub-step alone.
inline void setStep(uSprLayout& screen, u32 step, u32 sub) { screen.setRnoPhase(step, sub); }
inline void setSubStep(uSprLayout& screen, u32 sub) { screen.setRnoByte(2, sub); }

/// Clears every line of the grid; lets go of the lines' copied names.
template <u32 V, u32 H>
void clearGrid(uSprMap (&vertical)[V], uSprMap (&horizontal)[H]) {
    for (uSprMap& line : vertical)
        line.clear();
    for (uSprMap& line : horizontal)
        line.clear();
}
template <u32 V, u32 H>
void releaseGrid(uSprMap (&vertical)[V], uSprMap (&horizontal)[H]) {
    releaseItemTexts(vertical, horizontal);
}
/// Copies the screen's item `name` into each of `items`; nothing when it has none.
void copyItem(const uSprLayout& screen, const char* name, uSprMap* items, u32 count);
/// Copies item "013_koushi-tate" into each vertical line and "014_koushi-yoko" into each horizontal one.
void copyGrid(const uSprLayout& screen, uSprMap* vertical, u32 verticalNum, uSprMap* horizontal,
              u32 horizontalNum);
/// The grid's start: vertical line i at (16 i, -720 - 32 i), horizontal line j at (-1280 - 32 j, 16 j),
/// all shown 128 priority steps further back than their items; vertical lines twice as wide with
/// `wideVertical`. The two sweeping lines move 1280 to the right and show.
void placeGrid(uSprLayout& screen, uSprMap* vertical, u32 verticalNum, uSprMap* horizontal, u32 horizontalNum,
               bool wideVertical);
/// One move of the lines down (or right) by 160, stopping at 0; true once the last line has arrived.
bool slideVertical(uSprMap* lines, u32 count);
bool slideHorizontal(uSprMap* lines, u32 count);
/// One move of the two sweeping lines left by 128, stopping at 0; true once one has arrived (or a line is
/// missing).
bool sweepLines(uSprLayout& screen);
/// One move of steps 0-3: the fade-in's end (a fade dropped by move3 counts as finished; it is killed),
/// the grid sliding down, then right, then the sweep; moves on to the next step as each ends. False past
/// step 3, doing nothing.
bool buildUp(uSprLayout& screen, uFade*& fade, uSprMap* vertical, u32 verticalNum, uSprMap* horizontal,
             u32 horizontalNum);
/// `buildUp`, playing sound 25 through `playSound` at the sweep's first move.
template <u32 V, u32 H, class Sound>
bool presentBuildUp(uSprLayout& screen, uFade*& fade, uSprMap (&vertical)[V], uSprMap (&horizontal)[H],
                    Sound&& playSound) {
    if (step(screen) == 3 && subStep(screen) == 0) {
        playSound(25);
        setSubStep(screen, 1);
    }
    return buildUp(screen, fade, vertical, V, horizontal, H);
}
/// One move of the closing steps: a frame's wait, then a fade-out of `frames` started on unit line `line`;
/// true from then on once the fade has ended (or is gone).
bool fadeOutDone(uSprLayout& screen, uFade*& fade, f32 frames, u32 line);
/// Counts `timer` down by this frame's step; true once it has run out.
bool timerDone(f32& timer);
/// The reveal of a text block's lines up to `last` on a briefing screen (its shown lines `mIsDrawMess`,
/// next line `mDrawMessIdx`, timer `mFTimer` and `playSound`): with `decide` all of them at once, else the
/// next one once the timer has run out, 4 frames before the one after; sound 27 with each, but with a
/// timed one when `silent`. True once `last` is shown.
template <class Screen>
bool revealLines(Screen& screen, u32 last, bool decide, bool silent = false) {
    if (decide) {
        while (screen.mDrawMessIdx <= last)
            screen.mIsDrawMess[screen.mDrawMessIdx++] = true;
        screen.playSound(27);
        return true;
    }
    if (!timerDone(screen.mFTimer))
        return false;
    if (!silent)
        screen.playSound(27);
    screen.mIsDrawMess[screen.mDrawMessIdx++] = true;
    if (screen.mDrawMessIdx <= last) {
        screen.mFTimer = 4.0f;
        return false;
    }
    return true;
}
/// Draws every line of the grid in display mode `mode`.
void drawGrid(uSprLayout& screen, cTrans* context, u8 mode, uSprMap* vertical, u32 verticalNum,
              uSprMap* horizontal, u32 horizontalNum);

}  // namespace briefing
