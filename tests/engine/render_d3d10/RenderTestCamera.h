#pragma once
// A camera system standing in for the real one above the renderer: eight viewports that draw nothing.
#include "cRenderCamera.h"

class TestCamera : public cRenderCamera {
public:
    struct Viewport : cRenderViewport {
        void drawScene(cTrans*, s32) override {}
    };
    TestCamera() { spInstance = this; }
    ~TestCamera() override { spInstance = nullptr; }
    cRenderViewport& getViewport(u32 index) override { return mViewports[index]; }
    Viewport mViewports[kViewportNum];
};
