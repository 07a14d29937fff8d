#pragma once
// A pattern cell of the draw tests.
#include "rEffectAnimation.h"

inline rEffectAnimation::Pattern effectTestCell(u16 x, u16 y, u16 w, u16 h) {
    rEffectAnimation::Pattern p{};
    p.mX = x;
    p.mY = y;
    p.mW = w;
    p.mH = h;
    return p;
}
