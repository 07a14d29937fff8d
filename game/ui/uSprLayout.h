#pragma once
// Sprite layouts: positions authored for a 1280 x 720 screen, scaled to the local player's viewport.
#include "cRenderCamera.h"

class uSprLayout {
public:
    static constexpr f32 kLayoutWidth = 1280.0f;
    static constexpr f32 kLayoutHeight = 720.0f;

    /// The local player's viewport region (viewport 0 without a local player); empty without a camera
    /// system.
    static cRenderViewport::Rect viewport();
    /// Viewport width / 1280 and height / 720; 0 without a viewport.
    static f32 scaleX();
    static f32 scaleY();
    /// The viewport's size in pixels; 0 without one.
    static s32 viewportWidth();
    static s32 viewportHeight();
};
