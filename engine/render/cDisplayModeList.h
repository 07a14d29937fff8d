#pragma once
// The monitor's display modes as back-buffer sizes for four aspect ratios, with the refresh rates seen.
#include "sAppItem.h"

class cDisplayModeList {
public:
    static constexpr u32 kModeMax = 64;
    static constexpr u32 kRateMax = 8;
#if ZE_DX10
    static constexpr u32 kFormat = 28;  // R8G8B8A8_UNORM
#else
    static constexpr u32 kFormat = 22;  // X8R8G8B8
#endif

    struct Size {
        s32 w = 0, h = 0;
    };
    /// One offered back-buffer size and the display mode that shows it.
    struct Mode {
        char mName[64] = {};  // "%dx%d" of the buffer size
        u32 mDisplayWidth = 0, mDisplayHeight = 0;
        u32 mBufferWidth = 0, mBufferHeight = 0;
        u32 mFormat = kFormat;
        u32 mRefreshNumerator = 0, mRefreshDenominator = 0;
        u32 mScanlineOrdering = 0, mScaling = 0;
    };
    struct Rate {
        char mName[8] = {};  // "%dHz"
        u32 mRate = 0;       // Hz, rounded up
        u32 mCount = 0;      // how often the rate was seen while scanning
    };
    /// A choice of a settings item: a name and its value; tables end with a null name.
    using Choice = sApp::Item::Choice;
    /// A mode as the monitor reports it.
    struct OutputMode {
        u32 mWidth = 0, mHeight = 0;
        u32 mRefreshNumerator = 0, mRefreshDenominator = 0;
        u32 mScanlineOrdering = 0, mScaling = 0;
    };

    /// The first render size of a renderer's size preset: 1 gives 640 x 480, 2 and 4 1280 x 720, 3 1920 x
    /// 1080, any other 0 x 0.
    static Size presetSize(u32 preset);
    /// Empties both lists and both choice tables and sets the largest size to 0 x 0.
    void clear();
    /// The list used without a monitor output: four sizes and one 60 Hz rate.
    void setFixed();
    /// Builds both lists from the monitor's modes for the wanted rate. When no entry results but rates
    /// were seen, `refreshRate` becomes the most frequent rate and the scan runs again.
    void scan(const OutputMode* modes, u32 modeNum, s32& refreshRate);
    /// Index of the entry whose buffer size is nearest to (w, h) (sum of both distances, first on ties);
    /// -1 for an empty list.
    s32 findNearest(s32 w, s32 h) const;
    /// Index of the entry whose buffer size is exactly (w, h), -1 when none.
    s32 find(s32 w, s32 h) const;

    const Mode& getMode(u32 index) const { return mMode[index]; }
    u32 getModeNum() const { return mModeNum; }
    const Rate& getRate(u32 index) const { return mRate[index]; }
    u32 getRateNum() const { return mRateNum; }
    const Size& getLargest() const { return mDisplaySize; }
    const Choice* getResolutionChoices() const { return mResolutionChoice; }
    const Choice* getRefreshRateChoices() const { return mRefreshRateChoice; }

private:
    void scanOnce(const OutputMode* modes, u32 modeNum, s32 refreshRate);
    void addRate(u32 rate, u32 count);
    void addMode(u32 bufferWidth, u32 bufferHeight, const OutputMode& mode);
    void buildChoices();

    Mode mMode[kModeMax];
    Rate mRate[kRateMax];
    u32 mModeNum = 0;
    u32 mRateNum = 0;
    Size mDisplaySize;  // the largest mode by area found in the last scan
    Choice mResolutionChoice[kModeMax + 1] = {};
    Choice mRefreshRateChoice[kRateMax + 1] = {};
};

/// Where the back buffer is shown on the display. Windowed: the whole buffer. Full screen: centred; with
/// `adjustAspect` the height (or width) is stretched by the ratio between the largest mode's aspect and
/// the current display mode's.
struct cPresentRect {
    s32 left = 0, top = 0, right = 0, bottom = 0;
};
cPresentRect computePresentRect(bool fullScreen, bool adjustAspect, cDisplayModeList::Size buffer,
                                cDisplayModeList::Size display, cDisplayModeList::Size largest);
