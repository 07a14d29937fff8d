#pragma once
// What the menu screens keep: a fade, started on a unit line and killed or forgotten once it has gone, and
// their textures, drawn over the whole viewport as a backdrop.
#include "GameShared.h"
#include "OnlineShared.h"
#include "cTrans.h"
#include "rTexture.h"
#include "sPrim.h"
#include "sUnit.h"
#include "uFade.h"

namespace menu {

/// Forgets `fade` once it is neither created nor alive.
inline void forgetEndedFade(uFade*& fade) { online::forgetGone(fade); }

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

/// `texture` whole over the viewport `v`, tinted by `colour`, at the back (depth 4095); the texture stays
/// set.
inline void drawBackdrop(sPrim::Batch& batch, const cTrans::Rect& v, rTexture& texture, u32 colour) {
    batch.setTextures(&texture, nullptr, nullptr);
    const sPrim::Batch::TexelRect texels = {0, 0, u16(texture.getWidth()), u16(texture.getHeight())};
    batch.addQuadRect({f32(v.x0), f32(v.y0), f32(v.x1 - v.x0), f32(v.y1 - v.y0)}, colour, 0, texels, 0,
                      sPrim::sDefaultQuadHeader, 4095, 0);
}

/// The backdrop in a simple batch of its own for `owner`, the texture unset after it.
inline void drawBackdrop(sPrim& prim, cTrans& context, const void* owner, rTexture& texture, u32 colour) {
    if (sPrim::Batch* batch = prim.beginSimple(&context, 2, owner)) {
        drawBackdrop(*batch, context.getBlock().mViewportRect, texture, colour);
        batch->setTextures(nullptr, nullptr, nullptr);
    }
}

}  // namespace menu
