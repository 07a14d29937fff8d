#pragma once
// What the renderer asks of the camera system, which lives above it and implements this.
#include "ZeTypes.h"

class cRenderCamera {
public:
    /// A rectangle in pixels.
    struct Rect {
        s32 left = 0, top = 0, right = 0, bottom = 0;
    };

    cRenderCamera() = default;
    virtual ~cRenderCamera() = default;
    cRenderCamera(const cRenderCamera&) = delete;
    cRenderCamera& operator=(const cRenderCamera&) = delete;

    /// Written by the renderer after every device reset: (0, 0, back-buffer width, back-buffer height).
    virtual void setScreenRect(const Rect& rect) = 0;

    /// The camera system; its constructor sets this and its destructor clears it.
    static cRenderCamera* spInstance;
};
