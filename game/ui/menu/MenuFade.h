#pragma once
// The fade a menu screen keeps: started on a unit line, killed or forgotten once it has gone.
#include "GameShared.h"
#include "sUnit.h"
#include "uFade.h"

namespace menu {

/// Forgets `fade` once it is neither created nor alive.
inline void forgetEndedFade(uFade*& fade) {
    if (fade && !isLive(fade))
        fade = nullptr;
}

/// Kills `fade` and forgets it.
inline void killFade(uFade*& fade) {
    if (fade)
        fade->kill();
    fade = nullptr;
}

/// Kills `fade`, then starts one of `type` over `frames` on unit line `line`.
inline void startFade(uFade*& fade, u8 type, f32 frames, u32 line) {
    killFade(fade);
    fade = new uFade(type, frames);
    if (fade && sUnit::spInstance)
        sUnit::spInstance->addUnit(line, fade);
}

}  // namespace menu
