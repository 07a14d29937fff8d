#pragma once
// The thermal filter's frame as both programs' tests draw it: a character and a unit of the stage, each a
// quad of the device's own, over the main colour target; only the character may show the ramp's hot end.
#include "cTrans.h"
#include "cTransTexture.h"
#include "sRender.h"
#include "sVelderUnit.h"
#include "uThermographFilter.h"

#include <gtest/gtest.h>

namespace thermotest {

constexpr cTrans::Rect kCharacterRect = {40, 60, 200, 300};
constexpr cTrans::Rect kStageRect = {400, 100, 600, 400};

/// The character on line 12 reading the filter's switch, the stage's unit on line 13, both at their
/// rectangles and moved once.
template <class Character, class Stage>
void addQuads(sVelderUnit& units, const uThermographFilter& filter, Character* character, Stage* stage) {
    character->mRect = kCharacterRect;
    character->mSwitchSlot = filter.getEnableSlot();
    character->setTransMode(1);
    stage->mRect = kStageRect;
    stage->setTransMode(1);
    units.addUnit(12, character);
    units.addUnit(13, stage);
    units.move();
}

/// The scene over the main colour target, cleared grey, with a camera over the whole screen.
inline void targetScreen(cTrans& trans, sRender& render) {
    const sRender::Size size = render.getBackBufferSize();
    cTrans::Block& block = trans.getBlock();
    block.mpSceneTexture = render.getScreenTexture();
    block.mTargetWidth = size.w;
    block.mTargetHeight = size.h;
    trans.setRenderTarget(block.mpSceneTexture, nullptr, cTrans::TargetMainColour, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour, 0xFF808080, 1.0f, 0);
    trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, size.w, size.h});
}

/// The pixels of a screen of `size` that `pixelAt(x, y)` does not see `white` inside the character's
/// rectangle and `black` elsewhere; the first five are reported.
template <class PixelAt>
u32 rampMismatches(const sRender::Size& size, u32 white, u32 black, PixelAt pixelAt) {
    const cTrans::Rect& r = kCharacterRect;
    u32 wrong = 0;
    for (s32 y = 0; y < size.h; ++y) {
        for (s32 x = 0; x < size.w; ++x) {
            const bool inside = x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
            const u32 seen = pixelAt(x, y);
            if (seen != (inside ? white : black) && wrong++ < 5)
                ADD_FAILURE() << x << "," << y << ": " << std::hex << seen;
        }
    }
    return wrong;
}

}  // namespace thermotest
