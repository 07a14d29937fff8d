// Device, swap chain, display modes, reset and gamma over Direct3D 10 and DXGI, loaded on demand.
#include "sRender.h"

#include "FwLive.h"
#include "ZeError.h"
#include "ZeMemory.h"
#include "ZeRegistry.h"
#include "cRenderCamera.h"
#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "sApp.h"
#include "sMain.h"

#include <windows.h>

#include "sRenderCom.h"

#include <d3d10.h>
#include <dxgi.h>

#include <cstdlib>
#include <cstring>

namespace {

using D3D10CreateDeviceFunc = HRESULT(WINAPI*)(IDXGIAdapter*, D3D10_DRIVER_TYPE, HMODULE, UINT, UINT,
                                               ID3D10Device**);
using CreateDXGIFactoryFunc = HRESULT(WINAPI*)(REFIID, void**);

constexpr DXGI_FORMAT kBackBufferFormat = DXGI_FORMAT_R8G8B8A8_UNORM;
constexpr UINT kSdkVersion = 29;
// Keeps DXGI from watching the window and from switching on Alt+Enter, so that full-screen changes
// go through resetDevice, which releases the back buffer references first.
constexpr UINT kNoWindowChanges = DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER;

/// An export of a loaded module as the function type it has; null when missing.
template <class Func>
Func findExport(void* module, const char* name) {
    if (!module)
        return nullptr;
    // GetProcAddress hands out a generic function pointer; the real type goes through void*.
    return reinterpret_cast<Func>(reinterpret_cast<void*>(GetProcAddress(HMODULE(module), name)));
}

}  // namespace

// Takes the renderer down in dependency order: device objects first, then the device, the swap
// chain, the factory its output belongs to, and after them the two libraries, whose code the COM
// calls above still run in.
sRender::~sRender() {
    if (mpD3DDevice)
        mpD3DDevice->Flush();
    releaseFrame();
    releaseDeviceObjects();
    fwLiveShutdown();
    comRelease(mpD3DDevice);
    if (mpSwapChain) {
        // DXGI doesn't allow a swap chain to be released while it is full screen, so it is
        // switched to windowed first.
        BOOL fullScreen = FALSE;
        mpSwapChain->GetFullscreenState(&fullScreen, nullptr);
        if (fullScreen) {
            ShowWindow(HWND(sApp::spMainWindow), SW_HIDE);
            mpSwapChain->SetFullscreenState(FALSE, nullptr);
        }
    }
    comRelease(mpSwapChain);
    comRelease(mpFactory);
    if (mhD3D10)
        FreeLibrary(HMODULE(mhD3D10));
    if (mhDXGI)
        FreeLibrary(HMODULE(mhDXGI));
    for (SortItem*& list : mpSortList) {
        zeFreeAndClear(list);
    }
    // Cleared last, because code reached from the releases above may still look the renderer up
    // here, as sShader::releaseElement does. The test leaves another instance's pointer alone.
    if (spInstance == this)
        spInstance = nullptr;
    if (cAppRenderer::spInstance == this)
        cAppRenderer::spInstance = nullptr;
}

// Brings the renderer up from the stored settings. The order matters: the size is chosen before
// the swap chain uses it, the adapter and mode list need the factory and swap chain, and the views
// and buffers need the device.
void sRender::createDevice() {
    mpSwapChain = nullptr;
    mpD3DDevice = nullptr;
    mChangeFlags = 0;
    mSLI = gZeRegistry.readBool("SLI", "GRAPHICS", false) ? 1 : 0;
    mModeIndex = -1;
    mModesFromOutput = 1;
    mBaseDisplaySize = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // A log present at start leaves the warm-up pending: it runs once while warming is enabled.
    mShaderWarming = 0;
    loadShaderLog();

    mFullScreenMode = gZeRegistry.readBool("FullScreen", "DISPLAY", true) ? 1 : 0;
    mAdjustAspect = gZeRegistry.readBool("AspectAdjust", "DISPLAY", false) ? 1 : 0;
    mPresentInterval = gZeRegistry.readBool("VSYNC", "DISPLAY", mPresentInterval != 0) ? 1 : 0;
    mParallelRendering = (sMain::spInstance && sMain::spInstance->getCPULogicalProcessorNum() > 1) ? 1 : 0;

    chooseBackBufferSize();
    createSwapChain();

    mRefreshRate = gZeRegistry.readRefreshRate();
    enumAdapter();
    buildDisplayModes();

    // The chosen size gives way to the nearest listed mode, so mBackBufferSize and
    // mDisplayModeSize can differ from what the swap chain was made with. ChangeSize, raised
    // below, lets the first reset bring the chain in line.
    mModeIndex = findNearestMode(mBackBufferSize.w, mBackBufferSize.h);
    if (mModeIndex < 0)
        fatalError("ERR04 : Invalid display mode. %dx%d", mBackBufferSize.w, mBackBufferSize.h);
    const cDisplayModeList::Mode& mode = mModes.getMode(u32(mModeIndex));
    mDisplayModeSize = {s32(mode.mDisplayWidth), s32(mode.mDisplayHeight)};
    mBackBufferSize = {s32(mode.mBufferWidth), s32(mode.mBufferHeight)};
    setAdjustAspect(mAdjustAspect != 0);
    createBackBufferView();
    mpQuadVertexBuffer = new cTrans::VertexBuffer();
    mpQuadVertexBuffer->create(96, cTrans::Element::FlagDynamic);

    // Picked from the caps enumAdapter has filled. That function sets RTFormat10Bit, so the first
    // test holds and the level starts at 1; readHDRSetting may then replace it.
    mHDRLevel = (mCaps.mRTFormat & cRenderCaps::RTFormat10Bit) ? 1
                : (mCaps.mHDRBlending && mCaps.mHDRMSAA != 0)  ? 3
                                                               : 0;
    readHDRSetting();

    // The swap chain was created windowed, so the flag is put back to 0 to match it before
    // setFullScreen is asked for the change.
    if (mFullScreenMode) {
        mFullScreenMode = 0;
        setFullScreen(true);
    }
    // Raised after readHDRSetting, which can clear mChangeFlags; set earlier, the flags would be
    // lost.
    mChangeFlags |= ChangeSize | ChangeCreated;

    DXGI_SWAP_CHAIN_DESC current = {};
    mpSwapChain->GetDesc(&current);
    FwLiveInitRecord xii;
    xii.mpDevice = mpD3DDevice;
    xii.mpSwapChainDesc = &current;
    xii.mLanguage = GetUserDefaultLangID();
    checkResult(fwLiveInitialize(xii), "XLiveInitialize(&xii)");
}

// Settles the first buffer size. Windowed it is the client area; full screen it is the Resolution
// setting, limited to the base display. An empty setting keeps the size the renderer already has.
void sRender::chooseBackBufferSize() {
    if (mFullScreenMode) {
        ZeText resolution;
        gZeRegistry.readString("Resolution", resolution, "DISPLAY", "");
        if (_stricmp(resolution.c_str(), "Unknown") == 0) {
            mBackBufferSize = getClientSize();
        } else if (resolution.length() != 0) {
            // For 1280x720, atoi stops at the x and gives 1280, and the text after the x gives
            // 720. Without an x only the width changes.
            const char* text = resolution.c_str();
            mBackBufferSize.w = std::atoi(text);
            if (const char* x = std::strchr(text, 'x'))
                mBackBufferSize.h = std::atoi(x + 1);
        }
        // A width above the display's is replaced and the height derived from it as 16:9, whatever
        // height was asked. The division comes first and is whole: 1368 / 16 is 85, times 9 is
        // 765, which then goes through roundUp8.
        if (mBackBufferSize.w > mBaseDisplaySize.w) {
            mBackBufferSize.w = sApp::roundUp8(mBaseDisplaySize.w);
            mBackBufferSize.h = sApp::roundUp8(mBackBufferSize.w / 16 * 9);
        }
        if (mBackBufferSize.h > mBaseDisplaySize.h)
            mBackBufferSize.h = sApp::roundUp8(mBaseDisplaySize.h);
    } else {
        mBackBufferSize = getClientSize();
    }
}

// Creates the device first, since the swap chain is built on it, then the factory and the swap
// chain. Both libraries are loaded at run time, so a system without them reaches fatalError
// instead of failing to start the program.
void sRender::createSwapChain() {
    const HWND window = HWND(sApp::spMainWindow);
    DXGI_SWAP_CHAIN_DESC desc = {};
    desc.BufferDesc.Width = UINT(mBackBufferSize.w);
    desc.BufferDesc.Height = UINT(mBackBufferSize.h);
    desc.BufferDesc.RefreshRate = {60, 1};
    desc.BufferDesc.Format = kBackBufferFormat;
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 1;
    desc.OutputWindow = window;
    // Always windowed: the asked size need not be a mode of the monitor. Full screen is entered by the
    // first reset, in the offered mode nearest to it.
    desc.Windowed = TRUE;
    desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    desc.Flags = mFullScreenMode ? DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH : 0;
    mDisplayModeSize = mBackBufferSize;

    mhD3D10 = LoadLibraryA("d3d10.dll");
    const auto createDeviceFunc = findExport<D3D10CreateDeviceFunc>(mhD3D10, "D3D10CreateDevice");
    if (!createDeviceFunc ||
        FAILED(createDeviceFunc(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, kSdkVersion, &mpD3DDevice)))
        fatalError("ERR03 : Failed to initialize DirectX10.");

    mhDXGI = LoadLibraryA("dxgi.dll");
    const auto createFactory = findExport<CreateDXGIFactoryFunc>(mhDXGI, "CreateDXGIFactory");
    if (!createFactory)
        fatalError("ERR03 : Failed to initialize DirectX10.");
    IDXGIFactory* pFactory = nullptr;
    checkResult(createFactory(__uuidof(IDXGIFactory), (void**)(&pFactory)),
                "CreateDXGIFactory(__uuidof(IDXGIFactory), (void**)(&pFactory) )");
    if (!pFactory)
        fatalError("ERR03 : Failed to initialize DirectX10.");
    checkResult(pFactory->CreateSwapChain(mpD3DDevice, &desc, &mpSwapChain),
                "pFactory->CreateSwapChain(mpD3DDevice, &sd, &mpSwapChain)");
    if (!mpSwapChain)
        fatalError("ERR03 : Failed to initialize DirectX10.");
    pFactory->MakeWindowAssociation(window, kNoWindowChanges);
    // The swap chain's output lives in the factory: it is released only after the swap chain.
    mpFactory = pFactory;
}

void sRender::readHDRSetting() {
    ZeText hdr;
    gZeRegistry.readString("HDR", hdr, "GRAPHICS", "");
    if (hdr.length() != 0) {
        u32 level = mHDRLevel;
        if (_stricmp(hdr.c_str(), "high") == 0)
            level = 3;
        else if (_stricmp(hdr.c_str(), "medium") == 0)
            level = 1;
        else if (_stricmp(hdr.c_str(), "low") == 0)
            level = 0;
        setHDRLevel(level);
        mChangeFlags = 0;
    }
}

// Run once the device exists: the fixed caps of this renderer, the sample counts (1 to 16) each target
// format can multisample, the coverage modes it holds, and the first adapter's name and video memory.
void sRender::enumAdapter() {
    mCaps = Caps();
    mCaps.mVSVersion = 0x0400;
    mCaps.mPSVersion = 0x0400;
    mCaps.mGammaCorrent = true;
    mCaps.mHDRBlending = true;
    mCaps.mHDRFiltering = true;
    mCaps.mVTFetch = cRenderCaps::VTFetchTextures;
    mCaps.mRTFormat = cRenderCaps::RTFormat8Bit | cRenderCaps::RTFormatHalfFloat |
                      cRenderCaps::RTFormat10Bit | cRenderCaps::RTFormat11Bit;

    struct FormatMasks {
        DXGI_FORMAT mFormat;
        u16* mpMultisample;
        u32 mCoverage;
    } formats[] = {{DXGI_FORMAT_R8G8B8A8_UNORM, &mCaps.mLDRMSAA, 0},
                   {DXGI_FORMAT_R10G10B10A2_UNORM, &mCaps.mMDRMSAA, 0},
                   {DXGI_FORMAT_R16G16B16A16_FLOAT, &mCaps.mHDRMSAA, 0}};
    // A coverage mode counts as held only when the format offers more quality levels than the
    // threshold. Levels are numbered from 0, so quality 8 at 4 samples needs at least 9 levels.
    struct CoverageTest {
        UINT mSamples;
        UINT mThreshold;
    } static constexpr kCoverage[] = {{4, 8}, {8, 8}, {4, 16}, {8, 16}};
    for (FormatMasks& format : formats) {
        // Bit i stands for 1 << i samples, so the mask equals the sum of the counts: support for
        // 1, 2, 4 and 8 samples gives 15.
        for (u32 i = 0; i < 5; ++i) {
            UINT levels = 0;
            if (SUCCEEDED(mpD3DDevice->CheckMultisampleQualityLevels(format.mFormat, 1u << i, &levels)) &&
                levels >= 1)
                *format.mpMultisample |= u16(1u << i);
        }
        // Bit i here is the entry's position in kCoverage, not a sample count: bit 2 is 4 samples
        // with threshold 16.
        for (u32 i = 0; i < 4; ++i) {
            UINT levels = 0;
            if (SUCCEEDED(mpD3DDevice->CheckMultisampleQualityLevels(format.mFormat, kCoverage[i].mSamples,
                                                                     &levels)) &&
                levels > kCoverage[i].mThreshold)
                format.mCoverage |= 1u << i;
        }
    }
    mCaps.mLDRCSAA = u16(formats[0].mCoverage);
    mCaps.mMDRCSAA = formats[1].mCoverage;
    mCaps.mHDRCSAA = u16(formats[2].mCoverage);

    // The name is cut to fit `mCaps.mDeviceName`, in UTF-8.
    IDXGIAdapter* adapter = nullptr;
    if (SUCCEEDED(mpFactory->EnumAdapters(0, &adapter))) {
        DXGI_ADAPTER_DESC adapterDesc = {};
        if (SUCCEEDED(adapter->GetDesc(&adapterDesc))) {
            // The length is bounded by the 128 characters of the description. With a length given,
            // WideCharToMultiByte adds no terminator of its own, so one byte is kept free and the
            // end is set by hand; a result of 0 gives an empty name.
            const int length = int(wcsnlen(adapterDesc.Description, 128));
            const int bytes =
                WideCharToMultiByte(CP_UTF8, 0, adapterDesc.Description, length, mCaps.mDeviceName,
                                    int(sizeof(mCaps.mDeviceName)) - 1, nullptr, nullptr);
            mCaps.mDeviceName[bytes > 0 ? bytes : 0] = '\0';
            mCaps.mVideoMemory = u32(adapterDesc.DedicatedVideoMemory);
        }
        adapter->Release();
    }
}

// GetBuffer adds a reference to the back buffer and the view takes its own, so the local one is
// released. Releasing mpBackBufferSurface is then enough to let go of what this method took, as
// ResizeBuffers requires.
void sRender::createBackBufferView() {
    ID3D10Texture2D* pbackbuffer = nullptr;
    checkResult(mpSwapChain->GetBuffer(0, __uuidof(ID3D10Texture2D), (void**)&pbackbuffer),
                "mpSwapChain->GetBuffer(0, __uuidof(ID3D10Texture2D), (LPVOID*)&pbackbuffer)");
    if (!pbackbuffer)
        return;
    D3D10_RENDER_TARGET_VIEW_DESC rtvdesc = {};
    rtvdesc.Format = kBackBufferFormat;
    rtvdesc.ViewDimension = D3D10_RTV_DIMENSION_TEXTURE2D;
    rtvdesc.Texture2D.MipSlice = 0;
    checkResult(mpD3DDevice->CreateRenderTargetView(pbackbuffer, &rtvdesc, &mpBackBufferSurface),
                "mpD3DDevice->CreateRenderTargetView( pbackbuffer,&rtvdesc, &mpBackBufferSurface )");
    pbackbuffer->Release();
}

// Present with the test flag shows nothing and reports whether a frame could be shown. An occluded
// window gives a success code other than S_OK, so the exact comparison counts it as not ready.
bool sRender::testPresent() const {
    return mpSwapChain && mpSwapChain->Present(0, DXGI_PRESENT_TEST) == S_OK;
}

sRender::Size sRender::getWindowSize() const {
    if (!sApp::spInstance)
        return getClientSize();
    const sApp::Size& size = sApp::spInstance->getWindowSize();
    return {size.mWidth, size.mHeight};
}

sRender::Size sRender::getClientSize() const {
    RECT client = {};
    GetClientRect(HWND(sApp::spMainWindow), &client);
    return {client.right - client.left, client.bottom - client.top};
}

void sRender::presentOnce() {
    if (mpSwapChain)
        mpSwapChain->Present(0, 0);
}

void sRender::restoreWindow() {
    sApp* app = sApp::spInstance;
    if (!app)
        return;
    const HWND window = HWND(sApp::spMainWindow);
    // After a forced change to windowed, the style and place are put back by hand; a reset that
    // merely ended windowed lets the application set its style. With neither flag the window is
    // left alone.
    if ((mChangeFlags & ChangeForcedWindowed) && app->getMain() && window && !isFullScreen()) {
        constexpr LONG kWindowedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        SetWindowLongA(window, GWL_STYLE, kWindowedStyle);
        const sApp::Rect& rect = app->getWindowRect();
        SetWindowPos(window, HWND_NOTOPMOST, rect.mLeft, rect.mTop, rect.mRight - rect.mLeft,
                     rect.mBottom - rect.mTop, SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    } else if (mChangeFlags & ChangeWentWindowed) {
        app->applyWindowStyle();
    }
}

// Without an output the fixed list is used and full screen is not allowed. The output's modes in the back
// buffer format go to `mModes.scan`, which may change `mRefreshRate`.
void sRender::buildDisplayModes() {
    mModes.clear();
    IDXGIOutput* poutput = nullptr;
    if (!mpSwapChain || FAILED(mpSwapChain->GetContainingOutput(&poutput)) || !poutput) {
        mModesFromOutput = 0;
        mModes.setFixed();
        return;
    }
    mModesFromOutput = 1;
    const DXGI_FORMAT format = kBackBufferFormat;
    const UINT flags = 0;
    UINT modenum = 0;
    // The first call, without a buffer, only yields the count; the second fills the entries. With
    // no modes both arrays stay null and the scan gets a count of 0.
    checkResult(poutput->GetDisplayModeList(format, flags, &modenum, NULL),
                "poutput->GetDisplayModeList( format , flags , &modenum, NULL)");
    DXGI_MODE_DESC* pmode = nullptr;
    cDisplayModeList::OutputMode* modes = nullptr;
    if (modenum != 0) {
        pmode = static_cast<DXGI_MODE_DESC*>(zeAlloc(ZeHeapSlot::Temp, modenum * sizeof(DXGI_MODE_DESC), 16));
        checkResult(poutput->GetDisplayModeList(format, flags, &modenum, pmode),
                    "poutput->GetDisplayModeList( format, flags, &modenum, pmode)");
        modes = static_cast<cDisplayModeList::OutputMode*>(
            zeAlloc(ZeHeapSlot::Temp, modenum * sizeof(cDisplayModeList::OutputMode), 16));
        for (UINT i = 0; i < modenum; ++i) {
            modes[i] = {pmode[i].Width,
                        pmode[i].Height,
                        pmode[i].RefreshRate.Numerator,
                        pmode[i].RefreshRate.Denominator,
                        u32(pmode[i].ScanlineOrdering),
                        u32(pmode[i].Scaling)};
        }
    }
    mModes.scan(modes, modenum, mRefreshRate);
    zeFree(modes);
    zeFree(pmode);
    poutput->Release();
}

// Run at the end of a frame while `mChangeFlags` holds a change: every device object is released, the swap
// chain is resized and switched, then the targets and every element are made again.
void sRender::resetDevice() {
    waitRender();
    // A swap chain that can't present now postpones the reset: mChangeFlags keeps its bits, so the
    // change is still pending at the next frame end.
    if (!mpSwapChain || !testPresent())
        return;
    // Bound objects hold references, so the state is cleared first. Direct3D 10 may put off
    // destruction, and each Flush makes it carry out what the releases before it left waiting;
    // without that, old references could still block ResizeBuffers.
    mpD3DDevice->ClearState();
    mGammaDirty = 1;
    mpD3DDevice->Flush();
    cleanup();
    comRelease(mpBackBufferSurface);
    releaseOffScreenTargets();
    mpD3DDevice->Flush();
    cleanup();
    // What is released is up to each element; textures give up their objects only when they are
    // screen-sized targets.
    forEachElement([](cTrans::Element& element) { element.releaseDevice(); });
    mpD3DDevice->Flush();
    cleanup();
    mpSwapChain->Present(0, 0);
    mpSwapChain->Present(0, 0);

    // Windowed (`mModeIndex` < 0) the buffers follow `mDisplayModeSize` and the full-screen state is
    // switched first; full screen they take the chosen mode and the state is switched after the target is
    // resized.
    if (mChangeFlags & (ChangeFullScreen | ChangeRefreshRate | ChangeSize)) {
        // ResizeBuffers replaces the swap chain's flags, so the mode switch flag has to be passed
        // again whenever full screen is wanted.
        const UINT flags = mFullScreenMode ? DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH : 0;
        auto noteWindowed = [this]() {
            if (!mFullScreenMode)
                mChangeFlags |= ChangeWentWindowed;
        };
        auto setFullScreenState = [this, &noteWindowed]() {
            BOOL current = FALSE;
            mpSwapChain->GetFullscreenState(&current, nullptr);
            // The real state is read from the chain, as DXGI can leave full screen by itself, for
            // example when the window loses focus.
            if ((current != FALSE) != (mFullScreenMode != 0)) {
                checkResult(mpSwapChain->SetFullscreenState(mFullScreenMode, NULL),
                            "mpSwapChain->SetFullscreenState(mFullScreenMode,NULL)");
                noteWindowed();
            }
        };
        DXGI_SWAP_CHAIN_DESC current = {};
        if (mModeIndex < 0) {
            if (mChangeFlags & ChangeFullScreen)
                setFullScreenState();
            mpSwapChain->GetDesc(&current);
            // A full-screen change forces the resize even at an equal size, so the new flags reach
            // the chain too.
            if ((mChangeFlags & ChangeFullScreen) || s32(current.BufferDesc.Width) != mDisplayModeSize.w ||
                s32(current.BufferDesc.Height) != mDisplayModeSize.h) {
                checkResult(
                    mpSwapChain->ResizeBuffers(1, UINT(mDisplayModeSize.w), UINT(mDisplayModeSize.h),
                                               kBackBufferFormat, flags),
                    "mpSwapChain->ResizeBuffers(1,mBackBufferSize.w,mBackBufferSize.h,CVFMT_A8R8G8B8,flags)");
                noteWindowed();
            }
            DXGI_MODE_DESC mdesc = {};
            mdesc.Width = UINT(mDisplayModeSize.w);
            mdesc.Height = UINT(mDisplayModeSize.h);
            mdesc.Format = kBackBufferFormat;
            checkResult(mpSwapChain->ResizeTarget(&mdesc), "mpSwapChain->ResizeTarget(&mdesc)");
            noteWindowed();
        } else {
            const cDisplayModeList::Mode& pdi = mModes.getMode(u32(mModeIndex));
            mpSwapChain->GetDesc(&current);
            if ((mChangeFlags & ChangeFullScreen) || current.BufferDesc.Width != pdi.mDisplayWidth ||
                current.BufferDesc.Height != pdi.mDisplayHeight) {
                checkResult(mpSwapChain->ResizeBuffers(1, pdi.mDisplayWidth, pdi.mDisplayHeight,
                                                       kBackBufferFormat, flags),
                            "mpSwapChain->ResizeBuffers(1,pdi->w,pdi->h,CVFMT_A8R8G8B8, flags)");
                noteWindowed();
            }
            DXGI_MODE_DESC mdesc = {};
            mdesc.Width = pdi.mDisplayWidth;
            mdesc.Height = pdi.mDisplayHeight;
            // The rate is passed as the exact fraction from the mode list, for example 60000 /
            // 1001, because a rounded value might match no mode of the output.
            mdesc.RefreshRate = {pdi.mRefreshNumerator, pdi.mRefreshDenominator};
            mdesc.Format = DXGI_FORMAT(pdi.mFormat);
            checkResult(mpSwapChain->ResizeTarget(&mdesc), "mpSwapChain->ResizeTarget(&mdesc)");
            noteWindowed();
            if (mChangeFlags & ChangeFullScreen)
                setFullScreenState();
        }
        DXGI_SWAP_CHAIN_DESC scdesc = {};
        mpSwapChain->GetDesc(&scdesc);
        checkResult(fwLiveOnResetDevice(&scdesc), "XLiveOnResetDevice(&scdesc)");
    }

    // The targets and every element are made again, then the back buffer's view, cleared to black.
    createOffScreenTargets();
    forEachElement([](cTrans::Element& element) { element.restoreDevice(); });
    mpCacheFrameTexture->clear(kCacheFrameFill);
    createBackBufferView();
    static constexpr FLOAT kBlack[4] = {0, 0, 0, 0};
    if (mpBackBufferSurface)
        mpD3DDevice->ClearRenderTargetView(mpBackBufferSurface, kBlack);
    // restoreWindow reads mChangeFlags, including the bit noteWindowed raised, so it has to run
    // before they are cleared.
    restoreWindow();
    buildDisplayModes();
    mChangeFlags = 0;
    if (cRenderCamera::spInstance)
        cRenderCamera::spInstance->setScreenRect({0, 0, mBackBufferSize.w, mBackBufferSize.h});
}

// Full screen only: samples the three ease curves evenly, once for each of the output's control points,
// and scales them into its converted range.
void sRender::applyGamma() {
    // Cleared up front, so a windowed renderer is left with no request pending; resetDevice raises
    // it again.
    mGammaDirty = 0;
    BOOL fullScreen = FALSE;
    if (!mpSwapChain || FAILED(mpSwapChain->GetFullscreenState(&fullScreen, nullptr)) || !fullScreen)
        return;
    IDXGIOutput* poutput = nullptr;
    if (FAILED(mpSwapChain->GetContainingOutput(&poutput)) || !poutput)
        return;
    DXGI_GAMMA_CONTROL_CAPABILITIES caps = {};
    checkResult(poutput->GetGammaControlCapabilities(&caps), "poutput->GetGammaControlCapabilities(&caps)");
    const u32 pointNum = caps.NumGammaControlPoints;
    // The count is checked against DXGI's fixed arrays, as GammaCurve is written up to pointNum.
    // Any other count sets no gamma, and the output is still released.
    if (pointNum > 0 && pointNum <= ARRAYSIZE(caps.ControlPointPositions)) {
        DXGI_GAMMA_CONTROL gamma = {};
        gamma.Scale = {1.0f, 1.0f, 1.0f};
        const f32 range = caps.MaxConvertedValue - caps.MinConvertedValue;
        for (u32 i = 0; i < pointNum; ++i) {
            // x runs from 0 to just below 1: with 4 points it takes 0, 0.25, 0.5 and 0.75.
            const f32 x = f32(i) / f32(pointNum);
            // A curve value is stretched over the output's range: with a minimum of 0 and a
            // maximum of 2, a value of 0.5 becomes 1.0.
            gamma.GammaCurve[i].Red = evalEaseCurve(mGammaCurve[0], x) * range + caps.MinConvertedValue;
            gamma.GammaCurve[i].Green = evalEaseCurve(mGammaCurve[1], x) * range + caps.MinConvertedValue;
            gamma.GammaCurve[i].Blue = evalEaseCurve(mGammaCurve[2], x) * range + caps.MinConvertedValue;
        }
        checkResult(poutput->SetGammaControl(&gamma), "poutput->SetGammaControl(&gamma)");
    }
    poutput->Release();
}
