#pragma once
// The camera system: owns the screen rectangle from which the viewports take their regions.
#include "cSystem.h"

class sCamera : public cSystem {
    ZE_CLASS(sCamera, cSystem)
public:
    /// A rectangle in pixels.
    struct Rect {
        s32 left = 0, top = 0, right = 0, bottom = 0;
    };

    sCamera();
    ~sCamera() override;

    const Rect& getScreenRect() const { return mScreenRect; }
    /// Written by the renderer after every device reset: (0, 0, back-buffer width, back-buffer height).
    void setScreenRect(const Rect& rect) { mScreenRect = rect; }

    /// The camera system; set by its constructor, cleared by its destructor.
    static sCamera* spInstance;

private:
    Rect mScreenRect;
};
