// Device reset on Direct3D 9: every default-pool object gives up its device object around Reset, the frame
// surfaces and textures are made again; the window's present, the GPU flush and the gamma ramp.
#include "sRender.h"

#include "FwLive.h"
#include "cRenderCamera.h"
#include "cTransTexture.h"
#include "sApp.h"
#include "sPad.h"

#include <windows.h>

#include "sRenderCom.h"

#include <d3d9.h>

namespace {

constexpr D3DFORMAT kDepthFormat = D3DFMT_D24S8;
constexpr u32 kScreenRelative = 0x4000 | cTrans::Element::FlagRenderTarget;
// Used both when the cache frame texture is made and when resetDevice fills it again, so the two
// fills stay alike.
constexpr u32 kCacheFrameColour = 0x80008000;

/// Colour formats of the off-screen target by HDR mode (0, 1, 3) with their check texts.
struct TargetFormat {
    D3DFORMAT mFormat;
    // Spells out the format for checkResult, so it has to change together with the format.
    const char* mpCall;
};
TargetFormat offScreenFormat(u32 hdr) {
    switch (hdr) {
    case 1:
        return {D3DFMT_A2B10G10R10,
                "pd->CreateRenderTarget(mScreenSize.w,mScreenSize.h,D3DFMT_A2B10G10R10,msaa,"
                "q,FALSE,&mpOffScreenTarget,NULL)"};
    case 3:
        return {D3DFMT_A16B16G16R16F,
                "pd->CreateRenderTarget(mScreenSize.w,mScreenSize.h,D3DFMT_A16B16G16R16F,"
                "msaa,q,FALSE,&mpOffScreenTarget,NULL)"};
    default:
        return {D3DFMT_A8R8G8B8, "pd->CreateRenderTarget(mScreenSize.w,mScreenSize.h,D3DFMT_A8R8G8B8,msaa,q,"
                                 "FALSE,&mpOffScreenTarget,NULL)"};
    }
}

/// The screen texture's format by HDR mode 0 to 4; 0 (none) for mode 2.
u32 screenFormat(u32 hdr) {
    // Index 2 holds no format; frameTexture answers that with null, so HDR mode 2 has no screen
    // texture.
    static constexpr D3DFORMAT kFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_A2B10G10R10, D3DFORMAT(0),
                                             D3DFMT_A16B16G16R16F, D3DFMT_A32B32G32R32F};
    return hdr < 5 ? u32(kFormats[hdr]) : u32(D3DFMT_A8R8G8B8);
}

cTrans::Texture* frameTexture(s32 w, s32 h, u32 format, u32 clearColour = 0) {
    // A halved size can reach zero: a screen 1 pixel wide gives w / 2 = 0 and no texture, so users
    // of the frame textures must allow for null.
    if (format == 0 || w <= 0 || h <= 0)
        return nullptr;
    return new cTrans::Texture(u32(w), u32(h), 1, format, kScreenRelative, clearColour);
}

}  // namespace

// Overwrites the surface and texture pointers without looking at their old values, so
// releaseFrameSurfaces has to run first once they are set. The back buffer is not fetched here;
// resetDevice does that at its end.
void sRender::createFrameSurfaces() {
    IDirect3DDevice9* pd = mpD3DDevice;
    const Multisample sample = isMSAASupported(mMSAA) ? multisampleOf(mMSAA) : Multisample();
    const auto msaa = D3DMULTISAMPLE_TYPE(sample.mType);
    const DWORD q = sample.mQuality;
    if (mHDRLevel == 0 || mHDRLevel == 1 || mHDRLevel == 3) {
        const TargetFormat target = offScreenFormat(mHDRLevel);
        checkResult(pd->CreateRenderTarget(UINT(mScreenSize.w), UINT(mScreenSize.h), target.mFormat, msaa, q,
                                           FALSE, &mpOffScreenTarget, nullptr),
                    target.mpCall);
    }
    // Direct3D 9 wants depth and colour surfaces of the same multisample type, so a multisampled
    // target cannot use the shared depth surface below. Discard is TRUE here: the contents are
    // undefined once another depth surface is set.
    if (sample.mType != 0) {
        checkResult(
            pd->CreateDepthStencilSurface(UINT(mScreenSize.w), UINT(mScreenSize.h), kDepthFormat, msaa, q,
                                          TRUE, &mpOffScreenDepth, nullptr),
            "pd->CreateDepthStencilSurface(mScreenSize.w,mScreenSize.h,(D3DFORMAT)SHARED_DEPTHSURFACE_"
            "FMT,msaa,q,TRUE,&mpOffScreenDepth,NULL)");
    }
    const Size shared = sharedDepthSize(mScreenSize);
    checkResult(
        pd->CreateDepthStencilSurface(UINT(shared.w), UINT(shared.h), kDepthFormat, D3DMULTISAMPLE_NONE, 0,
                                      FALSE, &mpDepthStencilSurface, nullptr),
        "pd->CreateDepthStencilSurface(max(SHARED_DEPTHSURFACE_W,mScreenSize.w),max(SHARED_DEPTHSURFACE_"
        "H,mScreenSize.h),(D3DFORMAT)SHARED_DEPTHSURFACE_FMT,D3DMULTISAMPLE_NONE,0,FALSE,&"
        "mpDepthStencilSurface,NULL)");
    // Has the size and the single sample of the shared depth surface, so the two can be bound
    // together.
    if (mSLI) {
        checkResult(
            pd->CreateRenderTarget(UINT(shared.w), UINT(shared.h), D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0,
                                   FALSE, &mpRenderTargetSurface, nullptr),
            "pd->CreateRenderTarget(max(SHARED_DEPTHSURFACE_W,mScreenSize.w),max(SHARED_DEPTHSURFACE_H,"
            "mScreenSize.h),D3DFMT_A8R8G8B8,D3DMULTISAMPLE_NONE,0,FALSE,&mpRenderTargetSurface,NULL)");
    }
    const s32 w = mScreenSize.w, h = mScreenSize.h;
    mpScreenTexture = frameTexture(w, h, screenFormat(mHDRLevel));
    mpScreenZTexture = frameTexture(w, h, D3DFMT_A8R8G8B8);
    // With effect detail 1 the two reduction pointers stay as releaseFrameSurfaces left them,
    // null.
    if (mEffectDetail != 1) {
        mpReductionScreenTexture =
            frameTexture(w / 2, h / 2, mHDRLevel == 0 ? D3DFMT_A8R8G8B8 : D3DFMT_A16B16G16R16F);
        mpScreenReductionZTexture = frameTexture(w / 2, h / 2, D3DFMT_A8R8G8B8);
    }
    // Only the width is halved: a 1280x720 screen gives 640x720 here, against 640x360 for the
    // reduction textures.
    mpCacheFrameTexture = frameTexture(w / 2, h, D3DFMT_A8R8G8B8, kCacheFrameColour);
}

// IDirect3DDevice9::Reset fails while a default-pool resource or a back buffer reference is still
// held, so the back buffer goes too, although createFrameSurfaces does not make it.
void sRender::releaseFrameSurfaces() {
    comRelease(mpDepthStencilSurface);
    comRelease(mpRenderTargetSurface);
    comRelease(mpBackBufferSurface);
    comRelease(mpOffScreenTarget);
    comRelease(mpOffScreenDepth);
    for (cTrans::Texture** texture : {&mpScreenTexture, &mpScreenZTexture, &mpReductionScreenTexture,
                                      &mpScreenReductionZTexture, &mpCacheFrameTexture}) {
        if (*texture)
            releaseElement(*texture);
        *texture = nullptr;
    }
}

// A lost device is only noted here; the reset itself waits for resetDevice. The bit is added to
// the requests already pending.
void sRender::presentOnce() {
    if (mpD3DDevice && presentBackBuffer() == D3DERR_DEVICELOST)
        mResetRequest |= ResetDevice;
}

long sRender::presentBackBuffer() { return mpD3DDevice->Present(nullptr, nullptr, nullptr, nullptr); }

// Blocks until the GPU has finished all commands issued so far, by waiting on an event query
// placed at their end. Without a query object it returns without waiting.
void sRender::flushGpu() {
    IDirect3DDevice9* pd = mpD3DDevice;
    IDirect3DQuery9* pq = nullptr;
    checkResult(pd->CreateQuery(D3DQUERYTYPE_EVENT, &pq), "pd->CreateQuery(D3DQUERYTYPE_EVENT, &pq)");
    if (!pq)
        return;
    pq->Issue(D3DISSUE_END);
    // D3DGETDATA_FLUSH sends the queued commands to the driver; without it the event might never
    // be reached and the loop would not end. Only S_FALSE means still pending, so an error such as
    // a lost device ends the wait as well.
    while (pq->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE)
        Sleep(0);
    pq->Release();
}

void sRender::applyGammaRamp(const ZeEaseCurve (&curves)[3]) {
    u16 ramp[3][256];
    computeGammaRamp(curves, ramp);
    D3DGAMMARAMP gamma = {};
    for (u32 i = 0; i < 256; ++i) {
        gamma.red[i] = ramp[0][i];
        gamma.green[i] = ramp[1][i];
        gamma.blue[i] = ramp[2][i];
    }
    mpD3DDevice->SetGammaRamp(0, D3DSGR_NO_CALIBRATION, &gamma);
}

void sRender::applyGamma() {
    if (!mpD3DDevice)
        return;
    applyGammaRamp(mGammaCurve);
    mGammaDirty = 0;
}

// Runs a pending reset in a fixed order: drain the GPU, release everything in the default pool,
// Reset, then make it all again. The request bits are read until near the end and cleared there.
void sRender::resetDevice() {
    if (mResetRequest == 0 || !mpD3DDevice)
        return;
    waitRender();
    // The request stays set, so a later call tries again once the device can be reset.
    if (getDeviceState() == DeviceState::Lost)
        return;
    IDirect3DDevice9* pd = mpD3DDevice;
    static const ZeEaseCurve kDefaultCurves[3] = {
        {0.33333f, 0.66666f}, {0.33333f, 0.66666f}, {0.33333f, 0.66666f}};
    // The default curves replace the ramp during the reset. The dirty mark records that
    // mGammaCurve is no longer in force, until applyGamma sets it and clears the mark.
    applyGammaRamp(kDefaultCurves);
    mGammaDirty = 1;
    // Puts a black frame on screen while the back buffer surface is still held;
    // releaseFrameSurfaces drops it below.
    if (mpBackBufferSurface) {
        pd->SetRenderTarget(0, mpBackBufferSurface);
        pd->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        pd->Present(nullptr, nullptr, nullptr, nullptr);
    }
    // Each cleanup follows a flush, so it runs when the GPU is done with all commands issued
    // before it.
    flushGpu();
    cleanup();
    releaseFrameSurfaces();
    flushGpu();
    cleanup();
    {
        // The lock keeps mElement unchanged during the walk. Every element has to let go of its
        // device object before Reset.
        ZeScopedLock lock(mElementLock);
        for (cTrans::Element* element : mElement)
            element->releaseDevice();
    }
    flushGpu();
    cleanup();
    pd->Present(nullptr, nullptr, nullptr, nullptr);
    pd->Present(nullptr, nullptr, nullptr, nullptr);

    // A change from full screen to a window is recorded as an extra bit, because the window style
    // is applied here before Reset and once more after it.
    if ((mResetRequest & ResetFullScreen) && !mFullScreen) {
        mResetRequest |= ResetWentWindowed;
        if (sApp::spInstance)
            sApp::spInstance->applyWindowStyle();
    }
    D3DPRESENT_PARAMETERS present = {};
    // Direct3D 9 requires a refresh rate of 0 in windowed mode.
    fillPresentParameters(present, mFullScreen ? u32(mRefreshRate) : 0);
    // A new refresh rate takes two resets, first at the adapter's default rate 0 and then at the
    // wanted one, so mResetCount rises by 2. Reset may write into its parameters, hence the copy.
    if (mResetRequest & ResetRefreshRate) {
        D3DPRESENT_PARAMETERS first = present;
        first.FullScreen_RefreshRateInHz = 0;
        checkResult(pd->Reset(&first), "getDevice()->Reset(&d3dppm)");
        ++mResetCount;
    }
    checkResult(pd->Reset(&present), "getDevice()->Reset(&d3dppm)");
    ++mResetCount;

    D3DPRESENT_PARAMETERS actual = {};
    IDirect3DSwapChain9* swapChain = nullptr;
    // GetSwapChain adds a reference, which would block the next Reset if it were not released. On
    // failure the parameters stay zero.
    if (SUCCEEDED(pd->GetSwapChain(0, &swapChain))) {
        swapChain->GetPresentParameters(&actual);
        swapChain->Release();
    }
    checkResult(fwLiveOnResetDevice(&actual), "XLiveOnResetDevice(&param)");

    createFrameSurfaces();
    {
        ZeScopedLock lock(mElementLock);
        for (cTrans::Element* element : mElement)
            element->restoreDevice();
    }
    if (mpCacheFrameTexture)
        mpCacheFrameTexture->clear(kCacheFrameColour);
    // The reference gained here is the one releaseFrameSurfaces gives up before the next Reset.
    checkResult(pd->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &mpBackBufferSurface),
                "getDevice()->GetBackBuffer(0,0, D3DBACKBUFFER_TYPE_MONO, &mpBackBufferSurface )");
    checkResult(pd->SetRenderTarget(0, mpBackBufferSurface),
                "getDevice()->SetRenderTarget(0,mpBackBufferSurface)");
    checkResult(pd->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0),
                "getDevice()->Clear(0,NULL,CVCLEAR_TARGET,0,1.0f,0)");

    sApp* app = sApp::spInstance;
    // Windowed only: the frame style and the saved rectangle return. SetWindowPos takes a size, so
    // edges 100 and 1380 give a width of 1280; SWP_FRAMECHANGED makes the new style take effect on
    // the frame.
    if (mResetRequest & ResetRestoreWindow) {
        if (app && sApp::spMainWindow && !mFullScreen) {
            const HWND window = HWND(sApp::spMainWindow);
            const sApp::Rect& rect = app->getWindowRect();
            SetWindowLongW(window, GWL_STYLE, LONG(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
            SetWindowPos(window, HWND_NOTOPMOST, rect.mLeft, rect.mTop, rect.mRight - rect.mLeft,
                         rect.mBottom - rect.mTop, SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOACTIVATE);
        }
    } else if (app &&
               ((mResetRequest & ResetWentWindowed) || (mFullScreen && (mResetRequest & ResetFullScreen)))) {
        // A full-screen Reset may restyle and resize the device window itself: the window takes its
        // full-screen style and place again.
        app->applyWindowStyle();
    }
    enumDisplayModes();
    // Cleared only after the last test of the bits above, ResetWentWindowed included.
    mResetRequest = 0;
    if (cRenderCamera* camera = cRenderCamera::spInstance)
        camera->setScreenRect({0, 0, mScreenSize.w, mScreenSize.h});
    if (sPad::spInstance)
        sPad::spInstance->stopAllVibration();
    setWarmUpDone(false);
}
