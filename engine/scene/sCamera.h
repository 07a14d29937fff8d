#pragma once
// The camera system: owns the screen rectangle and the eight viewports from which the frame is drawn.
#include "ZeMatrix.h"
#include "cRenderCamera.h"
#include "cSystem.h"

class sCamera : public cSystem, public cRenderCamera {
    ZE_CLASS(sCamera, cSystem)
public:
    /// One of the eight viewports: its region, target, clear values, fog and camera matrices.
    class Viewport : public cRenderViewport {
        ZE_CLASS(Viewport, cRenderViewport)
    public:
        Viewport() = default;
        /// Nothing is drawn by the camera system yet.
        void drawScene(cTrans*, s32) override {}

        u8 mNo = 0;
        f32 mClearZ = 1.0f;
        u32 mClearStencil = 0;
        ZeMatrix mView = ZeMatrix::identity();
        ZeMatrix mProj = ZeMatrix::identity();
        ZeMatrix mPrevView = ZeMatrix::identity();
        ZeMatrix mPrevProj = ZeMatrix::identity();
    };

    sCamera();
    ~sCamera() override;

    Viewport& getViewport(u32 index) override { return mViewport[index]; }

    /// The camera system; set by its constructor, cleared by its destructor.
    static sCamera* spInstance;

private:
    Viewport mViewport[kViewportNum];
};
