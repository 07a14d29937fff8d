// The frame's device start, its execution with the render time measured, the LIVE overlay, present and the
// frame cleanup.
#include "FwLive.h"
#include "FwOs.h"
#include "sApp.h"
#include "sRender.h"
#include "sShader.h"

#include <d3d9.h>

// The order matters: beginDeviceFrame stores the start time that endRenderTiming subtracts. render
// may return early; the time is still updated.
void sRender::renderTimed() {
    beginDeviceFrame();
    render();
    endRenderTiming();
}

void sRender::endRenderTiming() { mRenderTime = s64(fwOsCounter()) - mRenderStart; }

void sRender::beginFrame() {
    // A second call while a frame is in flight does nothing.
    if (mFrameInFlight)
        return;
    if (mGammaDirty)
        applyGamma();
    launchFrame();
}

void sRender::endFrame() {
    // The device is used directly from here on, so rendering has to be finished first.
    waitRender();
    if (mpD3DDevice) {
        if (!sApp::spInstance || !sApp::spInstance->isMinimized())
            renderLiveOverlay();
        const long result = presentBackBuffer();
        // A lost device is not an error here: the request makes render skip its work until the
        // reset is done.
        if (result == D3DERR_DEVICELOST)
            mResetRequest |= ResetDevice;
        else
            checkResult(s32(result), "present_result");
    }
    if (sShader::spInstance)
        sShader::spInstance->endObjectFrame();
    sweepElements();
    resetDevice();
}

void sRender::renderLiveOverlay() {
    IDirect3DDevice9* device = mpD3DDevice;
    if (!mpBackBufferSurface)
        return;
    // Draws straight to the back buffer in a scene of its own, after the frame's commands and
    // before present.
    device->SetRenderTarget(0, mpBackBufferSurface);
    device->BeginScene();
    const D3DVIEWPORT9 viewport = {0, 0, DWORD(mBackBufferSize.w), DWORD(mBackBufferSize.h), 0.0f, 1.0f};
    device->SetViewport(&viewport);
    checkResult(fwLiveRender(), "XLiveRender()");
    device->EndScene();
}

void sRender::cleanup() {
    waitRender();
    for (cTrans& trans : mTrans)
        trans.clearCommands();
    mSortCount[0] = mSortCount[1] = 0;
    // Sweeping works on the current frame index, so both parities are selected in turn and the
    // recording index is put back afterwards.
    const u32 record = cTrans::getRecordIndex(), sli = cTrans::getSLIIndex();
    for (u32 parity = 0; parity < 2; ++parity) {
        cTrans::setFrameIndices(parity, sli);
        sweepElements();
    }
    cTrans::setFrameIndices(record, sli);
    mFrameCounter = 0;
}
