#pragma once
// What the menu screens keep: a fade, started on a unit line and killed or forgotten once it has gone, and
// their textures.
#include "GameShared.h"
#include "OnlineShared.h"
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

/// Releases `texture` and loads the texture file `name` in its place; null when that is missing.
inline void reloadTexture(rTexture*& texture, const char* name) {
    online::releaseTexture(texture);
    texture = online::loadTextureFile(name);
}

}  // namespace menu
