#pragma once
// The build-up the briefing screens share: a grid of lines that slides in from above and from the left,
// then two lines that sweep in from the right.
#include "uSprLayout.h"

namespace briefing {

/// The grid's start: vertical line i at (16 i, -720 - 32 i), horizontal line j at (-1280 - 32 j, 16 j),
/// all shown above the layout (priority + 128); vertical lines twice as wide with `wideVertical`. The two
/// sweeping lines move 1280 to the right and show.
void placeGrid(uSprLayout& screen, uSprMap* vertical, u32 verticalNum, uSprMap* horizontal, u32 horizontalNum,
               bool wideVertical);
/// One move of the lines down (or right) by 160, stopping at 0; true once the last line has arrived.
bool slideVertical(uSprMap* lines, u32 count);
bool slideHorizontal(uSprMap* lines, u32 count);
/// One move of the two sweeping lines left by 128, stopping at 0; true once one has arrived (or a line is
/// missing).
bool sweepLines(uSprLayout& screen);

}  // namespace briefing
