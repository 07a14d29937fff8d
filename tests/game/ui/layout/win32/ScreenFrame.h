#pragma once
// The Direct3D 10 renderer's frame the screens' drawing tests draw through: a display of the test's size
// whose viewport 0 covers it over the grey scene.
#include "RenderFrameTest.h"
#include "sCamera.h"
#include "sPrim.h"

/// `mWidth` x `mHeight`, set before SetUp.
class ScreenFrame : public frametest::Frame {
protected:
    void SetUp() override {
        copyFurTable(mRoot);
        Frame::SetUp();
        mpRender->changeDisplayMode(false, mWidth, mHeight, true);
        reset();
        mpCamera->getViewport(0).mRegion = {0, 0, mWidth, mHeight};
        mpCamera->mViewports[0].mpScene = &frametest::greyScene;
    }
};

/// The screen frame with a camera system over the whole screen, which gives the layouts their viewport
/// while the test camera draws, and the primitive system they draw with.
class LayoutFrame : public ScreenFrame {
protected:
    void SetUp() override {
        ScreenFrame::SetUp();
        mpSystemCamera = new sCamera();
        mpSystemCamera->setScreenRect({0, 0, mWidth, mHeight});
        mpSystemCamera->move();
        cRenderCamera::spInstance = mpCamera.get();
        mpPrim = new sPrim();
    }
    void TearDown() override {
        mpRender->waitRender();
        delete mpPrim;
        delete mpSystemCamera;
        Frame::TearDown();
    }
    /// One frame; the picture it recorded, as 0xAABBGGRR words.
    std::vector<u32> draw() {
        mpPrim->resetFrame();
        frame();
        mpPrim->resetFrame();
        return shown();
    }
    /// The pixel at (x, y) of `picture`, opaque.
    u32 at(const std::vector<u32>& picture, s32 x, s32 y) const {
        return picture[u32(y * mWidth + x)] | 0xFF000000;
    }

    sCamera* mpSystemCamera = nullptr;
    sPrim* mpPrim = nullptr;
};
