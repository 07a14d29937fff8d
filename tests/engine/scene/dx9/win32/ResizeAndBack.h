// The windowed size change that the Direct3D 9 frame tests make in the middle of a run.
#pragma once

#include "sRender.h"

#include <utility>

/// The window resized to 800 x 600 and back to `width` x `height`, `frame` run after each change; true
/// when the device was reset.
template <class Frame>
bool resizeAndBack(sRender& render, s32 width, s32 height, Frame&& frame) {
    const u32 resets = render.getResetCount();
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{width, height}}) {
        render.waitRender();
        render.changeDisplayMode(false, w, h, true);
        frame();
    }
    return render.getResetCount() > resets;
}
