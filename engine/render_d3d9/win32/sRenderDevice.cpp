// The Direct3D 9 object and device, the adapter's capabilities and display modes.
#include "sRender.h"

#include "FwLive.h"
#include "ZeError.h"
#include "ZeRegistry.h"
#include "sApp.h"
#include "sMain.h"

#include <windows.h>

#include "sRenderCom.h"

#include <d3d9.h>

#include <cstdio>
#include <vector>

namespace {

// Direct3DCreate9 checks this number and returns null if the runtime does not support it.
constexpr UINT kSdkVersion = 32;
// Display modes are listed in this format, and it is also the adapter format for the format checks
// in readAdapterCaps.
constexpr D3DFORMAT kModeFormat = D3DFMT_X8R8G8B8;

/// Presentation intervals by VSYNC value.
constexpr UINT kPresentIntervals[] = {D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_ONE,
                                      D3DPRESENT_INTERVAL_ONE, D3DPRESENT_INTERVAL_ONE};

}  // namespace

// The order matters: settings choose the size, the size chooses a display mode, and the mode gives
// the back buffer. The capabilities then decide how the device is made, and everything after that
// needs the device.
void sRender::createDevice() {
    loadShaderLog();
    mpD3D = nullptr;
    mpD3DDevice = nullptr;
    mResetRequest = 0;
    mSLI = gZeRegistry.readBool("SLI", "GRAPHICS", false) ? 1 : 0;
    mModeIndex = -1;
    mFullScreenAllowed = 1;
    mBaseDisplaySize = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};

    mFullScreen = gZeRegistry.readBool("FullScreen", "DISPLAY", true) ? 1 : 0;
    mAspectAdjust = gZeRegistry.readBool("AspectAdjust", "DISPLAY", false) ? 1 : 0;
    // The present value serves as the default, so a missing setting keeps VSYNC as it was. The
    // result is 0 or 1.
    mPresentInterval = gZeRegistry.readBool("VSYNC", "DISPLAY", mPresentInterval != 0) ? 1 : 0;
    mParallelRendering = (sMain::spInstance && sMain::spInstance->getCPULogicalProcessorNum() > 1) ? 1 : 0;
    const bool fullScreen = mFullScreen != 0;
    // Full screen takes its size from the Resolution setting, with the current, client and desktop
    // sizes passed along; a window just uses its client area.
    if (fullScreen) {
        ZeText resolution;
        gZeRegistry.readString("Resolution", resolution, "DISPLAY", "");
        mScreenSize =
            resolveFullScreenSize(resolution.c_str(), mScreenSize, getClientSize(), mBaseDisplaySize);
    } else {
        mScreenSize = getClientSize();
    }

    mpD3D = Direct3DCreate9(kSdkVersion);
    if (!mpD3D)
        fatalError("ERR05 : Failed to initialize DirectX9.");
    D3DDISPLAYMODE desktop = {};
    checkResult(mpD3D->GetAdapterDisplayMode(mD3DAdapter, &desktop),
                "mpD3D->GetAdapterDisplayMode(mD3DAdapter, &d3ddm)");

    if (mPresentInterval >= 4)
        mPresentInterval = 0;
    D3DPRESENT_PARAMETERS present = {};
    // The back buffer size is not settled yet, so the width and height filled in here are
    // overwritten once the mode is known.
    fillPresentParameters(present, fullScreen ? desktop.RefreshRate : 0);

    mRefreshRate = gZeRegistry.readRefreshRate();
    // The list has to be filled before findNearestMode can search it.
    enumDisplayModes();
    const s32 nearest = findNearestMode(mScreenSize.w, mScreenSize.h);
    if (nearest < 0)
        fatalError("ERR04 : Invalid display mode. %dx%d", mScreenSize.w, mScreenSize.h);
    const cDisplayModeList::Mode& mode = mModes.getMode(u32(nearest));
    // From here on the size is that of the mode found, which may differ from the one asked for.
    mScreenSize = {s32(mode.mBufferWidth), s32(mode.mBufferHeight)};
    // Windowed, the picture is presented 1:1: the back buffer keeps the nominal size.
    mBackBufferSize = fullScreen ? Size{s32(mode.mDisplayWidth), s32(mode.mDisplayHeight)} : mScreenSize;
    present.BackBufferWidth = UINT(mBackBufferSize.w);
    present.BackBufferHeight = UINT(mBackBufferSize.h);
    mPresentRect = {0, 0, mScreenSize.w, mScreenSize.h};

    setAdjustAspect(mAspectAdjust != 0);
    // Must come before the shader version check and CreateDevice, which read the versions and
    // mPureDevice from mCaps.
    readAdapterCaps();

    char text[kZeMessageMax];
    bool software = false;
    if (!checkShaderVersions(mCaps.mVSVersion, mCaps.mPSVersion, software, text, sizeof(text)))
        fatalError("%s", text);
    const HWND window = HWND(sApp::spMainWindow);
    const DWORD pure = mCaps.mPureDevice ? D3DCREATE_PUREDEVICE : 0;
    // The flag comes from checkShaderVersions and picks processing of vertices on the CPU instead
    // of the graphics hardware. Both branches ask for a multithreaded device, which makes Direct3D
    // serialize calls from several threads.
    if (software) {
        checkResult(mpD3D->CreateDevice(mD3DAdapter, D3DDEVTYPE(mD3DDeviceType), window,
                                        D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | pure,
                                        &present, &mpD3DDevice),
                    "mpD3D->CreateDevice(mD3DAdapter, mD3DDeviceType,IMain->mhWnd, "
                    "D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | "
                    "(getCaps().puredevice? D3DCREATE_PUREDEVICE : 0), &d3dpp, &mpD3DDevice)");
    } else {
        checkResult(mpD3D->CreateDevice(mD3DAdapter, D3DDEVTYPE(mD3DDeviceType), window,
                                        D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | pure,
                                        &present, &mpD3DDevice),
                    "mpD3D->CreateDevice(mD3DAdapter, mD3DDeviceType,IMain->mhWnd, "
                    "D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | "
                    "(getCaps().puredevice? D3DCREATE_PUREDEVICE : 0), &d3dpp, &mpD3DDevice)");
    }
    if (!mpD3DDevice)
        fatalError("ERR05 : Failed to initialize DirectX9.");

    // This needs a live device, so it cannot be read in readAdapterCaps, which also resets mCaps
    // and would wipe it if run later.
    mCaps.mVideoMemory = mpD3DDevice->GetAvailableTextureMem();
    // GetBackBuffer adds a reference, which mpBackBufferSurface holds until it is released; a
    // device reset cannot succeed while it is held.
    checkResult(mpD3DDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &mpBackBufferSurface),
                "mpD3DDevice->GetBackBuffer(0,0, D3DBACKBUFFER_TYPE_MONO, &mpBackBufferSurface)");
    checkResult(mpD3DDevice->SetRenderTarget(0, mpBackBufferSurface),
                "mpD3DDevice->SetRenderTarget(0,mpBackBufferSurface)");
    checkResult(mpD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0),
                "mpD3DDevice->Clear(0,NULL,CVCLEAR_TARGET,0,1.0f,0)");

    // The level derived from the capabilities stands unless the HDR setting is non-empty, and it
    // is also the fallback given to parseHDRLevel.
    mHDRLevel = defaultHDRLevel(mCaps);
    ZeText hdr;
    gZeRegistry.readString("HDR", hdr, "GRAPHICS", "");
    if (hdr.length() != 0) {
        setHDRLevel(parseHDRLevel(hdr.c_str(), mHDRLevel));
        // Drops any request left by applying the setting; the bits wanted at startup are added
        // further down.
        mResetRequest = 0;
    }

    if (fullScreen) {
        // Cleared first so that setFullScreen(true) starts from the windowed state and sees a
        // change.
        mFullScreen = 0;
        setFullScreen(true);
    }
    mResetRequest |= ResetSize | ResetDevice;

    // Stays zeroed if the swap chain cannot be fetched. Otherwise it holds the parameters in
    // force, which can differ from those requested, for example where D3DFMT_UNKNOWN was passed.
    D3DPRESENT_PARAMETERS actual = {};
    IDirect3DSwapChain9* swapChain = nullptr;
    if (SUCCEEDED(mpD3DDevice->GetSwapChain(0, &swapChain))) {
        swapChain->GetPresentParameters(&actual);
        swapChain->Release();
    }
    FwLiveInitRecord xii;
    xii.mpDevice = mpD3DDevice;
    // Points at a local, so the address is valid only until this method returns.
    xii.mpSwapChainDesc = &actual;
    xii.mLanguage = GetUserDefaultLangID();
    checkResult(fwLiveInitialize(xii), "XLiveInitialize(&xii)");
}

// Works from the members alone, so mFullScreen, mBackBufferSize and mPresentInterval must be set
// before the call. `rate` counts only in full screen, as Direct3D requires 0 for a window.
void sRender::fillPresentParameters(D3DPRESENT_PARAMETERS& present, u32 rate) const {
    const bool fullScreen = mFullScreen != 0;
    present = {};
    present.BackBufferWidth = UINT(mBackBufferSize.w);
    present.BackBufferHeight = UINT(mBackBufferSize.h);
    // D3DFMT_UNKNOWN makes a windowed back buffer take the format of the current display mode.
    present.BackBufferFormat = fullScreen ? D3DFMT_A8R8G8B8 : D3DFMT_UNKNOWN;
    present.BackBufferCount = 1;
    present.MultiSampleType = D3DMULTISAMPLE_NONE;
    present.SwapEffect = D3DSWAPEFFECT_DISCARD;
    present.hDeviceWindow = HWND(sApp::spMainWindow);
    present.Windowed = fullScreen ? FALSE : TRUE;
    // With the automatic depth buffer off, Direct3D ignores the depth format on the next line.
    present.EnableAutoDepthStencil = FALSE;
    present.AutoDepthStencilFormat = D3DFMT_D24S8;
    present.FullScreen_RefreshRateInHz = fullScreen ? rate : 0;
    // Values 1 to 3 all wait for one refresh, 0 presents at once, and anything larger falls back
    // to entry 0 so the table is never overrun.
    present.PresentationInterval = kPresentIntervals[mPresentInterval < 4 ? mPresentInterval : 0];
}

// Fills `mCaps` from the adapter and its device type: shader versions, HDR blending and filtering, the
// multisample answers for each sample count and format, windowed and full screen, the formats vertex
// shaders can fetch, and the target formats that can be blended.
void sRender::readAdapterCaps() {
    // Starts from defaults because mVTFetch and mRTFormat are built up with |= below; old bits
    // would otherwise survive.
    mCaps = Caps();
    D3DADAPTER_IDENTIFIER9 id = {};
    checkResult(mpD3D->GetAdapterIdentifier(mD3DAdapter, 0, &id),
                "mpD3D->GetAdapterIdentifier(mD3DAdapter,0,&id)");
    std::snprintf(mCaps.mDeviceName, cRenderCaps::kDeviceNameMax, "%s", id.Description);

    const D3DDEVTYPE type = D3DDEVTYPE(mD3DDeviceType);
    D3DCAPS9 caps = {};
    checkResult(mpD3D->GetDeviceCaps(mD3DAdapter, type, &caps),
                "mpD3D->GetDeviceCaps(adapter,devicetype,&caps)");
    // The cast drops the upper 16 bits, which mark the shader type: version 3.0 is reported as
    // 0xFFFE0300 and kept as 0x0300.
    mCaps.mVSVersion = u16(caps.VertexShaderVersion);
    mCaps.mPSVersion = u16(caps.PixelShaderVersion);
    mCaps.mPureDevice = (caps.DevCaps & D3DDEVCAPS_PUREDEVICE) ? 1 : 0;
    mCaps.mGammaCorrent = (caps.Caps2 & D3DCAPS2_FULLSCREENGAMMA) ? 1 : 0;
    // A device that reports no texture capabilities at all is treated as needing powers of two.
    mCaps.mTexturePow2 = (caps.TextureCaps == 0 || (caps.TextureCaps & D3DPTEXTURECAPS_POW2)) ? 1 : 0;

    auto formatOk = [&](DWORD usage, D3DRESOURCETYPE resource, D3DFORMAT format) {
        return mpD3D->CheckDeviceFormat(mD3DAdapter, type, kModeFormat, usage, resource, format) == D3D_OK;
    };
    mCaps.mHDRBlending =
        formatOk(D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING, D3DRTYPE_TEXTURE, D3DFMT_A16B16G16R16F) ? 1 : 0;
    mCaps.mHDRFiltering = formatOk(D3DUSAGE_QUERY_FILTER, D3DRTYPE_TEXTURE, D3DFMT_A16B16G16R16F) ? 1 : 0;

    static constexpr D3DFORMAT kSampleFormats[kSampleFormatNum] = {D3DFMT_D24S8, D3DFMT_A8R8G8B8,
                                                                   D3DFMT_A16B16G16R16F, D3DFMT_A2B10G10R10};
    SampleAnswers answers;
    // `windowed` is both the index into the answers and the BOOL passed to Direct3D, so row 0 is
    // full screen and row 1 windowed. computeSampleMasks gets the answers by index only, so the
    // order of kSampleFormats matters.
    for (u32 windowed = 0; windowed < 2; ++windowed) {
        for (u32 i = 0; i < 4; ++i) {
            for (u32 f = 0; f < kSampleFormatNum; ++f) {
                DWORD levels = 0;
                SampleAnswer& answer = answers.mAnswer[windowed][i][f];
                answer.mSupported = mpD3D->CheckDeviceMultiSampleType(
                                        mD3DAdapter, type, kSampleFormats[f], BOOL(windowed),
                                        D3DMULTISAMPLE_TYPE(kSampleCounts[i]), &levels) == D3D_OK;
                // `levels` is a count, so usable quality values run from 0 to one less; an
                // unsupported combination records 0.
                answer.mQualityLevels = answer.mSupported ? u32(levels) : 0;
            }
        }
    }
    computeSampleMasks(answers, mCaps);

    if (formatOk(D3DUSAGE_QUERY_VERTEXTEXTURE, D3DRTYPE_TEXTURE, D3DFMT_A16B16G16R16F))
        mCaps.mVTFetch |= cRenderCaps::VTFetchA16B16G16R16F;
    if (formatOk(D3DUSAGE_QUERY_VERTEXTEXTURE, D3DRTYPE_TEXTURE, D3DFMT_R32F))
        mCaps.mVTFetch |= cRenderCaps::VTFetchR32F;
    if (formatOk(D3DUSAGE_QUERY_VERTEXTEXTURE, D3DRTYPE_TEXTURE, D3DFMT_A32B32G32R32F))
        mCaps.mVTFetch |= cRenderCaps::VTFetchA32B32G32R32F;
    // This format is a four-character code, not a member of the D3DFORMAT enumeration, and is
    // asked about as a plain surface with no usage.
    if (formatOk(0, D3DRTYPE_SURFACE, D3DFORMAT(MAKEFOURCC('R', '2', 'V', 'B'))))
        mCaps.mVTFetch |= cRenderCaps::VTFetchR2VB;
    static constexpr D3DFORMAT kTargetFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_A16B16G16R16F, D3DFMT_A2B10G10R10};
    // A format counts only if it can be both rendered to and blended. Bit i follows the order of
    // kTargetFormats: the first and third alone give 1 | 4 = 5.
    for (u32 i = 0; i < 3; ++i) {
        if (formatOk(D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, kTargetFormats[i]) &&
            formatOk(D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING, D3DRTYPE_TEXTURE, kTargetFormats[i]))
            mCaps.mRTFormat |= 1u << i;
    }
}

void sRender::enumDisplayModes() {
    std::vector<OutputMode> modes;
    // Without a Direct3D object the count is 0, and scanDisplayModes still runs, on an empty list.
    const UINT num = mpD3D ? mpD3D->GetAdapterModeCount(mD3DAdapter, kModeFormat) : 0;
    for (UINT i = 0; i < num; ++i) {
        D3DDISPLAYMODE mode = {};
        checkResult(mpD3D->EnumAdapterModes(mD3DAdapter, kModeFormat, i, &mode),
                    "mpD3D->EnumAdapterModes(adapter,D3DFMT_X8R8G8B8,i,&mode)");
        modes.push_back({mode.Width, mode.Height, mode.RefreshRate, 1, 0, 0});
    }
    scanDisplayModes(modes.data(), u32(modes.size()));
}

// No device counts as Ready. Lost means a reset cannot succeed yet, while NotReset means the
// device can now be reset; other results go through checkResult.
cRenderDisplay::DeviceState sRender::getDeviceState() const {
    if (!mpD3DDevice)
        return DeviceState::Ready;
    const HRESULT res = mpD3DDevice->TestCooperativeLevel();
    if (res == D3DERR_DEVICELOST)
        return DeviceState::Lost;
    if (res == D3DERR_DEVICENOTRESET)
        return DeviceState::NotReset;
    checkResult(res, "res");
    return DeviceState::Ready;
}

cRenderDisplay::Size sRender::getClientSize() const {
    RECT rect = {};
    // A failed query gives a zero size.
    if (!GetClientRect(HWND(sApp::spMainWindow), &rect))
        return {};
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// Goes from dependent to owner: the live layer was given the device pointer, so it shuts down
// first, then the surface, the device and the Direct3D object are released.
void sRender::releaseDevice() {
    fwLiveShutdown();
    comRelease(mpBackBufferSurface);
    comRelease(mpD3DDevice);
    comRelease(mpD3D);
}
