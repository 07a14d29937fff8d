#pragma once
// The Direct3D 9 renderer's display modes, graphics settings and adapter capabilities. No setter touches
// the device: each stores its value and sets bits of the reset-request word that the next reset applies.
#include "cDisplayModeList.h"
#include "cRenderCaps.h"
#include "cSystem.h"

class cRenderDisplay : public cSystem {
public:
    using Size = cDisplayModeList::Size;
    using Choice = cDisplayModeList::Choice;
    using OutputMode = cDisplayModeList::OutputMode;

    /// Bits of the reset-request word.
    enum ResetFlag : u32 {
        ResetFullScreen = 0x1,      // full screen switched
        ResetRefreshRate = 0x2,     // refresh rate changed
        ResetSize = 0x4,            // sizes changed
        ResetWentWindowed = 0x8,    // re-lay-out the window after the reset
        ResetDevice = 0x10,         // reset the device
        ResetInterval = 0x20,       // presentation interval changed
        ResetTargets = 0x40,        // HDR mode or effect detail changed
        ResetMSAA = 0x80,           // multisampling changed
        ResetSLI = 0x100,           // multi-GPU mode changed
        ResetRestoreWindow = 0x200  // restore the window's style and rectangle after the reset
    };

    /// What TestCooperativeLevel says of the device.
    enum class DeviceState { Ready, Lost, NotReset };

    using Caps = cRenderCaps;

    /// The formats whose multisampling the adapter is asked about.
    enum SampleFormat : u32 { SampleDepth, SampleLDR, SampleHDR, SampleMDR, kSampleFormatNum };
    static constexpr u32 kSampleCounts[] = {2, 4, 8, 16};
    /// One answer of CheckDeviceMultiSampleType.
    struct SampleAnswer {
        bool mSupported = false;
        u32 mQualityLevels = 0;
    };
    /// Every answer: [full screen 0, windowed 1][2, 4, 8, 16 samples][format].
    struct SampleAnswers {
        SampleAnswer mAnswer[2][4][kSampleFormatNum] = {};
    };
    /// The multisample and coverage masks of the three target formats: each kind ANDed over both windowed
    /// values, and only where the depth format supports the same count.
    static void computeSampleMasks(const SampleAnswers& answers, Caps& caps);

    /// The full-screen render size before the device exists: "Resolution" is "Unknown" (the client size)
    /// or "<w>x<h>" (a missing part keeps `size`'s); empty keeps `size`. Then a width beyond the desktop is
    /// clamped and the height recomputed as 16:9, a height beyond it clamped, both rounded up to 8.
    static Size resolveFullScreenSize(const char* resolution, Size size, Size client, Size desktop);
    /// The shader-version rule: false with the fatal text for pixel shaders below 3.0 or nonzero vertex
    /// shaders below 3.0; `software` is set for vertex shaders 0.0.
    static bool checkShaderVersions(u16 vsVersion, u16 psVersion, bool& software, char* text, u32 size);
    /// The HDR mode the capabilities suggest: 1 with RTFormat bit 2, else 3 with HDR blending and HDR
    /// multisampling, else 0.
    static u32 defaultHDRLevel(const Caps& caps);
    /// "high" 3, "medium" 1, "low" 0 without regard to case; any other text gives `level`.
    static u32 parseHDRLevel(const char* text, u32 level);

    cRenderDisplay() = default;

    /// Rebuilds the mode, rate and choice lists from the adapter's modes.
    virtual void enumDisplayModes() = 0;
    /// The lists from these adapter modes at the stored refresh rate, falling back once to the most
    /// common rate when that one yields no resolution.
    void scanDisplayModes(const OutputMode* modes, u32 num);
    /// The mode whose nominal size is nearest to (w, h); -1 without modes.
    s32 findNearestMode(s32 w, s32 h) const { return mModes.findNearest(w, h); }
    /// The mode whose nominal size is the render size, else -1.
    s32 findCurrentMode() const { return mModes.find(mScreenSize.w, mScreenSize.h); }
    void setResolution(s32 index);

    /// The common mode change. `restore` marks a request of the window's activation: it goes ahead on a
    /// lost device and restores the window's style after a windowed reset.
    void changeDisplayMode(bool fullScreen, Size size, bool restore);
    bool isFullScreenMode() const { return mFullScreen != 0; }
    void setFullScreen(bool on);
    bool isFullScreenAllowed() const { return mFullScreenAllowed != 0; }
    s32 getRefreshRate() const { return mRefreshRate; }
    void setRefreshRate(s32 rate);
    bool isVSyncOn() const { return mPresentInterval != 0; }
    void setVSync(bool on);
    u32 getPresentInterval() const { return mPresentInterval; }
    /// Intervals above 3 become 0.
    void setPresentInterval(u32 interval);
    u32 getPresentThreshold() const { return mPresentThreshold; }
    u32 getHDRLevel() const { return mHDRLevel; }
    /// 0 needs RTFormat bit 0, 1 bit 2, 3 bit 1; other levels are stored unchecked.
    void setHDRLevel(u32 level);
    u32 getHDRChoices() const;
    bool isMSAASupported(u32 choice) const { return mCaps.isMSAASupported(mHDRLevel, choice); }
    u32 getMSAA() const { return isMSAASupported(mMSAA) ? mMSAA : 0; }
    void setMSAA(u32 choice);
    u32 getMSAAChoices() const { return mCaps.getMSAAChoices(mHDRLevel); }
    bool isSLI() const { return mSLI != 0; }
    void setSLI(bool on);
    u32 getEffectDetail() const { return mEffectDetail; }
    void setEffectDetail(u32 detail);
    bool isAdjustAspect() const { return mAspectAdjust != 0; }
    /// Stores the setting and recomputes the present rectangle.
    void setAdjustAspect(bool on);

    const Caps& getCaps() const { return mCaps; }
    const cDisplayModeList& getDisplayModes() const { return mModes; }
    u32 getResetRequest() const { return mResetRequest; }
    /// The render size every render target follows.
    const Size& getScreenSize() const { return mScreenSize; }
    /// The device back buffer's size.
    const Size& getBackBufferSize() const { return mBackBufferSize; }
    const Size& getBaseDisplaySize() const { return mBaseDisplaySize; }
    /// The largest display mode of the last enumeration.
    const Size& getLargestDisplaySize() const { return mModes.getLargest(); }
    const cPresentRect& getPresentRect() const { return mPresentRect; }
    s32 getModeIndex() const { return mModeIndex; }

protected:
    /// The device's cooperative level; the device layer ends the program on other failures.
    virtual DeviceState getDeviceState() const = 0;
    /// The main window's client size.
    virtual Size getClientSize() const = 0;

    Caps mCaps;
    cDisplayModeList mModes;
    u8 mFullScreen = 1;         // "FullScreen"
    u8 mFullScreenAllowed = 1;  // without it every full-screen request is windowed
    u8 mAspectAdjust = 0;
    u8 mSLI = 0;
    Size mScreenSize;
    Size mBackBufferSize;
    Size mBaseDisplaySize;  // the primary screen at device creation
    cPresentRect mPresentRect;
    s32 mModeIndex = -1;  // the mode in use in full screen
    u32 mPresentInterval = 0;
    u32 mPresentThreshold = 0;
    s32 mRefreshRate = 0;  // Hz
    u32 mHDRLevel = 0;
    u32 mMSAA = 0;
    u32 mEffectDetail = 1;
    u32 mResetRequest = 0;

private:
    /// The nominal size of the mode nearest to `size`, or `size` without modes.
    Size nearestNominalSize(Size size) const;
};
