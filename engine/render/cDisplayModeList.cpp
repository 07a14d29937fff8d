/*
 * Turns the monitor's reported modes into a sorted menu of back-buffer sizes and refresh rates,
 * and places a buffer on the display. A scan walks the modes once per aspect ratio, collecting
 * rates and the largest size and adding or tightening entries for the wanted rate. The choice
 * tables are built last, because they point at names inside the entries and carry entry indices.
 * The entries themselves stay in the order found, so those indices hold until the lists are next
 * cleared or rebuilt.
 */
#include "cDisplayModeList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Rounds up, so 60000/1001 (59.94 Hz) becomes 61000 / 1001 = 60 and shares an entry with exact 60
// Hz. A zero denominator gives rate 0.
u32 roundedRate(const cDisplayModeList::OutputMode& mode) {
    if (mode.mRefreshDenominator == 0)
        return 0;
    return (mode.mRefreshNumerator + mode.mRefreshDenominator - 1) / mode.mRefreshDenominator;
}

/// Buffer height of pass 0 (16:9), 1 (16:10), 2 (4:3) and 3 (the mode's own height), made even.
u32 bufferHeight(u32 pass, const cDisplayModeList::OutputMode& mode) {
    u32 height = mode.mHeight;
    switch (pass) {
    case 0:
        height = mode.mWidth * 9 / 16;
        break;
    case 1:
        height = mode.mWidth * 10 / 16;
        break;
    case 2:
        height = mode.mWidth * 3 / 4;
        break;
    default:
        break;
    }
    // The division can leave an odd height: width 1360 in pass 0 gives 765, which becomes 766.
    return (height + 1) & ~1u;
}

}  // namespace

cDisplayModeList::Size cDisplayModeList::presetSize(u32 preset) {
    switch (preset) {
    case 1:
        return {640, 480};
    case 2:
    case 4:
        return {1280, 720};
    case 3:
        return {1920, 1080};
    default:
        return {};
    }
}

void cDisplayModeList::clear() {
    mDisplaySize = Size();
    mModeNum = 0;
    mRateNum = 0;
    for (Mode& mode : mMode)
        mode.mName[0] = '\0';
    for (Rate& rate : mRate)
        rate.mName[0] = '\0';
    // A null name in the first slot makes each table end at once.
    mResolutionChoice[0] = {nullptr, 0};
    mRefreshRateChoice[0] = {nullptr, 0};
}

void cDisplayModeList::setFixed() {
    static constexpr Size kFixed[] = {{800, 600}, {1024, 768}, {1152, 720}, {1280, 720}};
    clear();
    for (const Size& size : kFixed) {
        OutputMode mode;
        mode.mWidth = u32(size.w);
        mode.mHeight = u32(size.h);
        mode.mRefreshNumerator = 60;
        mode.mRefreshDenominator = 1;
        addMode(mode.mWidth, mode.mHeight, mode);
    }
    addRate(60, 0);
    buildChoices();
    // Must follow buildChoices(), which stores 60 here; the rate entry itself keeps 60.
    mRefreshRateChoice[0].mValue = 0;
}

void cDisplayModeList::scan(const OutputMode* modes, u32 modeNum, s32& refreshRate) {
    scanOnce(modes, modeNum, refreshRate);
    if (mModeNum != 0 || mRateNum == 0)
        return;
    // On equal counts the rate seen first stays.
    const Rate* common = &mRate[0];
    for (u32 i = 1; i < mRateNum; ++i) {
        if (mRate[i].mCount > common->mCount)
            common = &mRate[i];
    }
    // A second scan at the same rate would find nothing again.
    if (s32(common->mRate) == refreshRate)
        return;
    // Copied out before the rescan, which resets the table `common` points into. The caller's rate
    // stays changed even if the second scan adds nothing.
    refreshRate = s32(common->mRate);
    scanOnce(modes, modeNum, refreshRate);
}

void cDisplayModeList::scanOnce(const OutputMode* modes, u32 modeNum, s32 refreshRate) {
    clear();
    // Each pass offers another height for the same width: a 1280x1024 mode yields 720, 800, 960
    // and 1024. Rates are counted in all four passes, which scales the counts alike and keeps
    // their ranking.
    for (u32 pass = 0; pass < 4; ++pass) {
        for (u32 i = 0; i < modeNum; ++i) {
            const OutputMode& mode = modes[i];
            if (mode.mWidth < 640 || mode.mHeight < 480 || (mode.mWidth & 7) != 0)
                continue;
            const u32 rate = roundedRate(mode);
            Rate* known =
                std::find_if(mRate, mRate + mRateNum, [rate](const Rate& r) { return r.mRate == rate; });
            if (known != mRate + mRateNum) {
                ++known->mCount;
            } else if (mRateNum < kRateMax) {
                addRate(rate, 1);
            } else {
                // With the rate table full, a mode of a further rate is dropped entirely, even for
                // the largest size.
                continue;
            }
            // Taken before the rate filter, so the largest size may belong to a rate other than
            // the wanted one.
            if (u64(mode.mWidth) * mode.mHeight > u64(mDisplaySize.w) * u64(mDisplaySize.h))
                mDisplaySize = {s32(mode.mWidth), s32(mode.mHeight)};
            if (s32(rate) != refreshRate)
                continue;
            const u32 height = bufferHeight(pass, mode);
            // The buffer has to fit into its display mode: 1280x720 is skipped in the 16:10 pass,
            // which asks for 800 lines.
            if (height > mode.mHeight || mode.mWidth < 800 || height < 600)
                continue;
            const s32 existing = find(s32(mode.mWidth), s32(height));
            if (existing >= 0) {
                // The tightest display mode that holds the buffer wins; on equal height the later one.
                Mode& entry = mMode[existing];
                if (entry.mDisplayHeight >= mode.mHeight) {
                    entry.mDisplayHeight = mode.mHeight;
                    entry.mRefreshNumerator = mode.mRefreshNumerator;
                    entry.mRefreshDenominator = mode.mRefreshDenominator;
                    entry.mScanlineOrdering = mode.mScanlineOrdering;
                }
            } else if (mModeNum < kModeMax) {
                addMode(mode.mWidth, height, mode);
            }
        }
    }
    buildChoices();
}

void cDisplayModeList::addRate(u32 rate, u32 count) {
    Rate& entry = mRate[mRateNum++];
    std::snprintf(entry.mName, sizeof(entry.mName), "%dHz", int(rate));
    entry.mRate = rate;
    entry.mCount = count;
}

void cDisplayModeList::addMode(u32 bufferWidth, u32 bufferHeight, const OutputMode& mode) {
    // Does not check for room; the caller must keep mModeNum below kModeMax.
    Mode& entry = mMode[mModeNum++];
    std::snprintf(entry.mName, sizeof(entry.mName), "%dx%d", int(bufferWidth), int(bufferHeight));
    entry.mDisplayWidth = mode.mWidth;
    entry.mDisplayHeight = mode.mHeight;
    entry.mBufferWidth = bufferWidth;
    entry.mBufferHeight = bufferHeight;
    entry.mFormat = kFormat;
    entry.mRefreshNumerator = mode.mRefreshNumerator;
    entry.mRefreshDenominator = mode.mRefreshDenominator;
    entry.mScanlineOrdering = mode.mScanlineOrdering;
    entry.mScaling = mode.mScaling;
}

void cDisplayModeList::buildChoices() {
    for (u32 i = 0; i < mRateNum; ++i)
        mRefreshRateChoice[i] = {mRate[i].mName, mRate[i].mRate};
    std::stable_sort(mRefreshRateChoice, mRefreshRateChoice + mRateNum,
                     [](const Choice& a, const Choice& b) { return a.mValue < b.mValue; });
    mRefreshRateChoice[mRateNum] = {nullptr, 0};

    for (u32 i = 0; i < mModeNum; ++i)
        mResolutionChoice[i] = {mMode[i].mName, i};
    auto key = [this](const Choice& c) {
        const Mode& mode = mMode[c.mValue];
        // Width decides and height breaks ties, as long as heights stay below 65536: 1280x720
        // comes before 1280x800.
        return u64(mode.mBufferWidth) * 65536 + mode.mBufferHeight;
    };
    std::stable_sort(mResolutionChoice, mResolutionChoice + mModeNum,
                     [&key](const Choice& a, const Choice& b) { return key(a) < key(b); });
    mResolutionChoice[mModeNum] = {nullptr, 0};
}

s32 cDisplayModeList::findNearest(s32 w, s32 h) const {
    s32 best = -1;
    s64 bestDistance = 0;
    for (u32 i = 0; i < mModeNum; ++i) {
        // Widened to signed 64 bits so that a buffer smaller than the request gives a negative
        // difference instead of wrapping.
        const s64 distance =
            std::llabs(s64(mMode[i].mBufferWidth) - w) + std::llabs(s64(mMode[i].mBufferHeight) - h);
        if (best < 0 || distance < bestDistance) {
            best = s32(i);
            bestDistance = distance;
        }
    }
    return best;
}

s32 cDisplayModeList::find(s32 w, s32 h) const {
    for (u32 i = 0; i < mModeNum; ++i) {
        if (s32(mMode[i].mBufferWidth) == w && s32(mMode[i].mBufferHeight) == h)
            return s32(i);
    }
    return -1;
}

cPresentRect computePresentRect(bool fullScreen, bool adjustAspect, cDisplayModeList::Size buffer,
                                cDisplayModeList::Size display, cDisplayModeList::Size largest) {
    if (!fullScreen)
        return {0, 0, buffer.w, buffer.h};
    s32 w = buffer.w;
    s32 h = buffer.h;
    if (adjustAspect) {
        // The largest mode's aspect divided by the current one's: 1920x1080 against 1024x768 gives
        // 1.875 / 1.40625 = 1.33.
        const f32 x = (f32(largest.w) / f32(display.w)) / (f32(largest.h) / f32(display.h));
        // Also rejects the NaN that a 0 x 0 largest size and display produce, leaving the buffer
        // unscaled.
        if (x >= 0.5f && x <= 2.0f) {
            // With that 1.33, a 1024x576 buffer grows to 768 lines and fills the display. A
            // 1024x768 buffer would need 1024 lines, so its width shrinks to 768 instead, leaving
            // 128 pixels on either side.
            if (s32(f32(h) * x) > display.h)
                w = std::min(s32(f32(w) * (1.0f / x)), display.w);
            else
                h = s32(f32(h) * x);
        }
    }
    const s32 left = (display.w - w) / 2;
    const s32 top = (display.h - h) / 2;
    return {left, top, left + w, top + h};
}
