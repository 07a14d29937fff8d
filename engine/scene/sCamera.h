#pragma once
// The camera system: owns the screen rectangle from which the viewports take their regions.
#include "cRenderCamera.h"
#include "cSystem.h"

class sCamera : public cSystem, public cRenderCamera {
    ZE_CLASS(sCamera, cSystem)
public:
    sCamera();
    ~sCamera() override;

    const Rect& getScreenRect() const { return mScreenRect; }
    void setScreenRect(const Rect& rect) override { mScreenRect = rect; }

    /// The camera system; set by its constructor, cleared by its destructor.
    static sCamera* spInstance;

private:
    Rect mScreenRect;
};
