// The hand-over of a frame between the main thread and the rendering thread, shared by both renderers.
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
    // Direct3D 10 also counts the single steps of a paused game; Direct3D 9 counts running frames only.
    const bool isCounted = !main || (ZE_DX10 ? !main->isPause() || main->getStepFrame() != 0
                                             : !main->isPause() && main->getStepFrame() == 0);
    if (isCounted)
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
