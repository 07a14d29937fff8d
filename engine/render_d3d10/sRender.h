#pragma once
// The renderer system: the Direct3D 10 device, the swap chain, display modes, screen changes, gamma and
// the result checker of every Direct3D and DXGI call.
#include "ZeCubic.h"
#include "cAppRenderer.h"
#include "cDisplayModeList.h"
#include "cSystem.h"

struct ID3D10Device;
struct ID3D10RenderTargetView;
struct IDXGIFactory;
struct IDXGISwapChain;

class sRender : public cSystem, public cAppRenderer {
    ZE_CLASS(sRender, cSystem)
public:
    using Size = cDisplayModeList::Size;
    using Choice = cDisplayModeList::Choice;

    /// Pending changes that the next device reset applies.
    enum ChangeFlag : u32 {
        ChangeFullScreen = 0x1,
        ChangeRefreshRate = 0x2,
        ChangeSize = 0x4,
        ChangeWentWindowed = 0x8,
        ChangeCreated = 0x10,
        ChangeTargets = 0x40,
        ChangeMSAA = 0x80,
        ChangeSLI = 0x100,
        ChangeForcedWindowed = 0x200,
    };

    /// Adapter capabilities, filled at device creation.
    struct Caps {
        char mAdapterName[256] = {};  // UTF-8
        u32 mVideoMemory = 0;         // dedicated video memory in bytes
        u16 mVSVersion = 0, mPSVersion = 0;
        bool mPureDevice = false, mGammaCorrent = false, mHDRBlending = false, mHDRFiltering = false;
        bool mTexturePow2 = false;
        u16 mHDRMSAA = 0, mLDRMSAA = 0,
            mMDRMSAA = 0;                // bit i: 1 << i samples (R16G16B16A16F, R8G8B8A8, R10G10B10A2)
        u16 mHDRCSAA = 0, mLDRCSAA = 0;  // coverage-sample masks of the same formats
        u32 mMDRCSAA = 0;
        u32 mVTFetch = 0;
        u32 mRTFormat = 0;  // which HDR levels may be chosen
    };

    /// The engine's factory arguments.
    sRender();
    /// Resolution preset 1 = 640 x 480, 2 and 4 = 1280 x 720, 3 = 1920 x 1080 as the first buffer size.
    /// `unusedSize` is accepted and ignored; the buffer sizes belong to the frame protocol.
    sRender(u32 presentInterval, u32 resolutionPreset, u32 frameCommandBytes, u32 unusedSize,
            u32 dynamicVertexBytes, u32 dynamicIndexNum);
    ~sRender() override;

    /// The presentation, display, gamma and capability groups.
    void registerProperties(ZePropertyList& list) override;

    /// Out of memory and unsupported calls end the program with their numbered texts; the named failure
    /// codes end it with "code name : call text"; every other result is returned unchanged.
    static s32 checkResult(s32 result, const char* call);
    /// The text a result ends the program with, written into `buffer`; its length, 0 for results that
    /// `checkResult` returns.
    static u32 formatResult(s32 result, const char* call, char* buffer, u32 size);

    ID3D10Device* getDevice() const { return mpD3DDevice; }
    IDXGISwapChain* getSwapChain() const { return mpSwapChain; }
    ID3D10RenderTargetView* getBackBufferView() const { return mpBackBufferSurface; }
    const Caps& getCaps() const { return mCaps; }
    const cDisplayModeList& getDisplayModes() const { return mModes; }
    const Size& getBackBufferSize() const { return mBackBufferSize; }
    Size getBackBufferSizeValue() const { return mBackBufferSize; }
    /// The largest display mode of the last scan.
    Size getLargestDisplaySize() const { return mModes.getLargest(); }
    u32 getPresentThreshold() const { return mPresentThreshold; }
    const Size& getDisplayModeSize() const { return mDisplayModeSize; }
    const Size& getBaseDisplaySize() const { return mBaseDisplaySize; }
    const cPresentRect& getPresentRect() const { return mPresentRect; }
    s32 getModeIndex() const { return mModeIndex; }
    u32 getChangeFlags() const { return mChangeFlags; }

    bool isVSync() const override { return mPresentInterval != 0; }
    void setVSync(bool on);
    u32 getPresentInterval() const { return mPresentInterval; }
    /// Intervals of 4 and above become 0.
    void setPresentInterval(u32 interval);
    u32 getHDRLevel() const { return mHDRLevel; }
    /// Levels 0 to 3 need their render-target format bit; higher values are stored unchecked.
    void setHDRLevel(u32 level);
    u32 getHDRChoices() const;
    u32 getMSAA() const { return isMSAASupported(mMSAA) ? mMSAA : 0; }
    void setMSAA(u32 value);
    u32 getMSAAChoices() const;
    bool isMSAASupported(u32 value) const;
    bool isSLI() const { return mSLI != 0; }
    void setSLI(bool on);
    u32 getEffectDetail() const { return mEffectDetail; }
    void setEffectDetail(u32 detail);
    void setGammaCurves(const ZeEaseCurve& red, const ZeEaseCurve& green, const ZeEaseCurve& blue);
    const ZeEaseCurve& getGammaCurve(u32 channel) const { return mGammaCurve[channel]; }
    /// One channel's curve (0 red, 1 green, 2 blue); setting it makes the gamma dirty.
    template <u32 Channel>
    const ZeEaseCurve& getCurve() const {
        return mGammaCurve[Channel];
    }
    template <u32 Channel>
    void setCurve(const ZeEaseCurve& curve) {
        mGammaCurve[Channel] = curve;
        mGammaDirty = 1;
    }
    bool isGammaDirty() const { return mGammaDirty != 0; }

    bool isFullScreen() const override { return mFullScreenMode != 0; }
    void clearFullScreenMode() override { mFullScreenMode = 0; }
    void setFullScreen(bool on);
    /// Index of the mode entry whose buffer size is the back-buffer size; -1 when none.
    s32 findCurrentMode() const { return mModes.find(mBackBufferSize.w, mBackBufferSize.h); }
    void setResolution(s32 index);
    s32 getRefreshRate() const { return mRefreshRate; }
    void setRefreshRate(s32 rate);
    /// The window procedure's entry: with `forced` the test present is skipped and a windowed request
    /// restores the window's style and rectangle after the reset.
    void changeDisplayMode(bool fullScreen, s32 width, s32 height, bool forced) override;
    s32 findNearestMode(s32 w, s32 h) const { return mModes.findNearest(w, h); }
    void setAdjustAspect(bool on);
    bool isAdjustAspect() const { return mAdjustAspect != 0; }
    bool getModesFromOutput() const { return mModesFromOutput != 0; }
    /// Rebuilds the mode and refresh lists from the swap chain's output, or the fixed list without one.
    void buildDisplayModes();

    /// Applies the pending changes between two frames; postponed while the window is occluded.
    void resetDevice();
    /// Sends the gamma curves to the monitor when full screen; called at frame start while dirty.
    void applyGamma();
    /// Empty in the engine; the game's renderer refreshes its settings here.
    virtual void refreshSettings() {}

    /// The renderer; set by its constructor, cleared by its destructor.
    static sRender* spInstance;

    /// No shader log exists yet: nothing is warmed up and the frame may always follow.
    bool warmUpShaders() override { return true; }
    bool isWarmUpPending() const override { return false; }
    s32 getBufferWidth() const override { return mBackBufferSize.w; }
    s32 getBufferHeight() const override { return mBackBufferSize.h; }
    s32 getDisplayWidth() const override { return mDisplayModeSize.w; }
    s32 getDisplayHeight() const override { return mDisplayModeSize.h; }
    void presentOnce() override;

protected:
    /// The screen-setting rule shared by every screen change.
    void applyScreenSetting(bool fullScreen, Size size, bool forced);

private:
    void createDevice();
    void enumAdapter();
    void createBackBufferView();
    /// Present(0, DXGI_PRESENT_TEST): true when the window can show a frame now.
    bool testPresent() const;
    /// The size windowed changes fall back to when none is given: the application's window size.
    Size getWindowSize() const;
    /// The main window's client size.
    Size getClientSize() const;
    /// Registers the graphics and display settings items with the application.
    void registerItems();
    /// After a reset that left full screen: the window's style and rectangle follow.
    void restoreWindow();

    void* mhD3D10 = nullptr;  // d3d10.dll and dxgi.dll stay loaded while their objects live
    void* mhDXGI = nullptr;

    u8 mFullScreenMode = 1;
    u8 mParallelRendering = 0;  // "RenderingThread"
    u8 mFPS = 0;                // "FPS": show the frame rate
    u32 mEffectDetail = 1;
    ID3D10Device* mpD3DDevice = nullptr;
    IDXGISwapChain* mpSwapChain = nullptr;
    IDXGIFactory* mpFactory = nullptr;  // kept while the swap chain lives
    cPresentRect mPresentRect;
    Size mBackBufferSize;
    ZeEaseCurve mGammaCurve[3] = {{0.33333f, 0.66666f}, {0.33333f, 0.66666f}, {0.33333f, 0.66666f}};
    u8 mGammaDirty = 1;
    Size mDisplayModeSize;  // the display mode; the back-buffer size when windowed
    Size mBaseDisplaySize;  // desktop size at device creation
    u32 mPresentInterval = 0;
    u32 mPresentThreshold = 0;
    u32 mMSAA = 0;
    u8 mSLI = 0;
    Caps mCaps;
    const char* mpAdapterName = mCaps.mAdapterName;  // the "DeviceName" property
    u32 mChangeFlags = 0;
    u32 mHDRLevel = 0;
    ID3D10RenderTargetView* mpBackBufferSurface = nullptr;
    s32 mModeIndex = -1;  // the entry whose mode the swap chain uses; -1 when windowed
    u8 mModesFromOutput = 1;
    s32 mRefreshRate = 0;  // wanted rate in Hz
    u8 mAdjustAspect = 0;
    cDisplayModeList mModes;
};
