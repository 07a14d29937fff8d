#pragma once
// A camera system standing in for the real one above the renderer: eight viewports that draw nothing
// unless a test gives them a scene routine.
#include "cRenderCamera.h"

class TestCamera : public cRenderCamera {
public:
    struct Viewport : cRenderViewport {
        void drawScene(cTrans* trans, s32 context) override {
            if (mpScene)
                mpScene(trans, context);
        }
        void (*mpScene)(cTrans* trans, s32 context) = nullptr;
    };
    TestCamera() { spInstance = this; }
    ~TestCamera() override { spInstance = nullptr; }
    cRenderViewport& getViewport(u32 index) override { return mViewports[index]; }
    Viewport mViewports[kViewportNum];
};
