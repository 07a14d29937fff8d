// The hand-over of a frame between the main thread and the rendering thread, the same in both renderers.
#include "cTrans.h"
#include "sMain.h"
#include "sRender.h"
#include "sShader.h"

u32 sRender::renderThreadMain(void* renderer) {
    sRender& render = *static_cast<sRender*>(renderer);
    for (;;) {
        if (!render.mStartEvent.wait())
            continue;
        render.mStartEvent.reset();
        if (render.mRenderThreadQuit)
            return 0;
        render.renderTimed();
        render.mDoneEvent.set();
    }
}

void sRender::launchFrame() {
    const sMain* main = sMain::spInstance;
    if (!main || !main->isPause() || main->getStepFrame() != 0)
        ++mFrameCounter;
    mFrameParity ^= 1;
    cTrans::setFrameIndices(mFrameParity, mSLI ? mFrameParity : 0);
    if (sShader::spInstance)
        sShader::spInstance->beginObjectFrame();
    mFrameInFlight = 1;
    mThreadRendering = mParallelRendering;
    if (mThreadRendering) {
        mDoneEvent.reset();
        mStartEvent.set();
    }
}

void sRender::waitRender() {
    if (!mFrameInFlight)
        return;
    if (mThreadRendering)
        mDoneEvent.wait();
    else
        renderTimed();
    mFrameInFlight = 0;
}
