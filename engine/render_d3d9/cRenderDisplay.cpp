/*
 * Works out display modes and graphics settings from plain values and records what the next device
 * reset has to apply. The static functions judge sample answers, texts and shader versions passed
 * in by the caller. Resolution, full-screen and refresh-rate changes all run through
 * changeDisplayMode, which picks from mModes, so scanDisplayModes must have filled that list
 * before a full-screen change can take effect. Setters add bits to mResetRequest, so several
 * changes can wait together for one reset.
 */
#include "cRenderDisplay.h"

#include "sApp.h"
#include "sKeyboard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

/// Case-insensitive equality of two texts.
bool sameText(const char* a, const char* b) {
    // The loop stops at the end of the shorter text, and the final comparison then holds only if
    // both ended: "high" against "highest" compares the terminator with 'e' and fails. Only the
    // letters A to Z are folded.
    for (; *a && *b; ++a, ++b) {
        const char ca = (*a >= 'A' && *a <= 'Z') ? char(*a - 'A' + 'a') : *a;
        const char cb = (*b >= 'A' && *b <= 'Z') ? char(*b - 'A' + 'a') : *b;
        if (ca != cb)
            return false;
    }
    return *a == *b;
}

/// A positive decimal at `text` into `value`; anything else keeps it.
void parseSize(const char* text, s32& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    // Digits may be followed by other text, so "1280x720" gives 1280. A text without leading
    // digits leaves end at text, and zero, negative or larger numbers than 32767 are refused,
    // which also covers strtol's overflow result.
    if (end != text && parsed > 0 && parsed <= 0x7FFF)
        value = s32(parsed);
}

/// Coverage modes: samples and the quality level the depth format must exceed.
struct CoverageMode {
    u32 mSampleIndex;  // into kSampleCounts
    u32 mQuality;
};
constexpr CoverageMode kCoverageModes[] = {{1, 2}, {2, 0}, {1, 4}, {2, 2}};

}  // namespace

// Builds one bit mask per target format and kind, first for each windowed value separately, then
// keeps only the bits present in both, so a choice stays valid when the screen switches between
// windowed and full screen.
void cRenderDisplay::computeSampleMasks(const SampleAnswers& answers, Caps& caps) {
    constexpr u32 kTargets[] = {SampleLDR, SampleHDR, SampleMDR};
    u32 multisample[2][3] = {};
    u32 coverage[2][3] = {};
    for (u32 windowed = 0; windowed < 2; ++windowed) {
        const auto& pass = answers.mAnswer[windowed];
        for (u32 i = 0; i < 4; ++i) {
            if (!pass[i][SampleDepth].mSupported)
                continue;
            for (u32 t = 0; t < 3; ++t) {
                // The bit's value equals the sample count: i = 0 gives 2 for 2 samples and i = 3
                // gives 16 for 16 samples.
                if (pass[i][kTargets[t]].mSupported)
                    multisample[windowed][t] |= 1u << (i + 1);
            }
        }
        for (u32 mode = 0; mode < 4; ++mode) {
            const CoverageMode& cover = kCoverageModes[mode];
            const SampleAnswer& depth = pass[cover.mSampleIndex][SampleDepth];
            // Quality levels count from 0, so quality 2 needs at least 3 reported levels. Mode 0
            // therefore asks for 4 samples with more than 2 levels, from the depth format here and
            // from the target format below.
            if (!depth.mSupported || depth.mQualityLevels <= cover.mQuality)
                continue;
            for (u32 t = 0; t < 3; ++t) {
                const SampleAnswer& target = pass[cover.mSampleIndex][kTargets[t]];
                if (target.mSupported && target.mQualityLevels > cover.mQuality)
                    coverage[windowed][t] |= 1u << mode;
            }
        }
    }
    caps.mLDRMSAA = u16(multisample[0][0] & multisample[1][0]);
    caps.mHDRMSAA = u16(multisample[0][1] & multisample[1][1]);
    caps.mMDRMSAA = u16(multisample[0][2] & multisample[1][2]);
    caps.mLDRCSAA = u16(coverage[0][0] & coverage[1][0]);
    caps.mHDRCSAA = u16(coverage[0][1] & coverage[1][1]);
    caps.mMDRCSAA = coverage[0][2] & coverage[1][2];
}

cRenderDisplay::Size cRenderDisplay::resolveFullScreenSize(const char* resolution, Size size, Size client,
                                                           Size desktop) {
    if (resolution && resolution[0] != '\0') {
        if (sameText(resolution, "Unknown")) {
            size = client;
        } else {
            // Parsing the whole text yields the width because the number ends at the 'x'. "x720"
            // has no leading digits, so it keeps the width and changes only the height to 720.
            parseSize(resolution, size.w);
            if (const char* x = std::strchr(resolution, 'x'))
                parseSize(x + 1, size.h);
        }
    }
    // The height is rebuilt from the clamped width, dividing before multiplying. For 1920x1080 on
    // a 1366x768 desktop the width becomes 1368, then 1368 / 16 = 85, times 9 is 765, rounded up
    // to 768. Rounding up can leave a size slightly beyond the desktop.
    if (size.w > desktop.w) {
        size.w = sApp::roundUp8(desktop.w);
        size.h = sApp::roundUp8(size.w / 16 * 9);
    }
    if (size.h > desktop.h)
        size.h = sApp::roundUp8(desktop.h);
    return size;
}

bool cRenderDisplay::checkShaderVersions(u16 vsVersion, u16 psVersion, bool& software, char* text, u32 size) {
    software = false;
    // The major version sits in the high byte and the minor in the low one, so 0x0201 prints as
    // 2.1. Pixel shaders are tested first, so when both versions are too low the text names the
    // pixel shader.
    if (psVersion < 0x0300) {
        std::snprintf(text, size, "ERR06 : Unsupported pixel shader version detected. %x.%x", psVersion >> 8,
                      psVersion & 0xFF);
        return false;
    }
    if (vsVersion == 0) {
        software = true;
        return true;
    }
    if (vsVersion < 0x0300) {
        std::snprintf(text, size, "ERR07 : Unsupported vertex shader version detected. %x.%x", vsVersion >> 8,
                      vsVersion & 0xFF);
        return false;
    }
    return true;
}

u32 cRenderDisplay::defaultHDRLevel(const Caps& caps) {
    if (caps.mRTFormat & cRenderCaps::RTFormat10Bit)
        return 1;
    if (caps.mHDRBlending && caps.mHDRMSAA != 0)
        return 3;
    return 0;
}

u32 cRenderDisplay::parseHDRLevel(const char* text, u32 level) {
    if (sameText(text, "high"))
        return 3;
    if (sameText(text, "medium"))
        return 1;
    if (sameText(text, "low"))
        return 0;
    return level;
}

void cRenderDisplay::scanDisplayModes(const OutputMode* modes, u32 num) {
    mModes.scan(modes, num, mRefreshRate);
}

cRenderDisplay::Size cRenderDisplay::nearestNominalSize(Size size) const {
    const s32 nearest = mModes.findNearest(size.w, size.h);
    if (nearest < 0)
        return size;
    const cDisplayModeList::Mode& mode = mModes.getMode(u32(nearest));
    return {s32(mode.mBufferWidth), s32(mode.mBufferHeight)};
}

// Records a wanted screen in `mResetRequest` for the next reset; refused while the device is lost unless
// restoring. A size of 0 keeps the screen full screen, or takes the nominal size nearest the client area
// windowed. Going full screen sets the window's style now; the Windows keys are locked full screen only.
void cRenderDisplay::changeDisplayMode(bool fullScreen, Size size, bool restore) {
    if (!mFullScreenAllowed)
        fullScreen = false;
    // A lost device stops the change before any member is altered, so the stored sizes and request
    // bits stay as they were. Only a restore request gets past this point.
    if (getDeviceState() == DeviceState::Lost && !restore)
        return;
    if (size.w == 0 || size.h == 0) {
        if (fullScreen)
            size = mScreenSize;
        else
            size = nearestNominalSize(getClientSize());
    }
    Size screen = size;
    Size backBuffer = size;
    // In full screen the back buffer takes the mode's display size while rendering takes its
    // nominal size, and the two may differ. In a window both are the requested size. With an empty
    // mode list the full-screen request ends here with nothing stored.
    if (fullScreen) {
        const s32 nearest = mModes.findNearest(size.w, size.h);
        if (nearest < 0)
            return;
        const cDisplayModeList::Mode& mode = mModes.getMode(u32(nearest));
        backBuffer = {s32(mode.mDisplayWidth), s32(mode.mDisplayHeight)};
        screen = {s32(mode.mBufferWidth), s32(mode.mBufferHeight)};
        mModeIndex = nearest;
    } else {
        mModeIndex = -1;
        if (restore)
            mResetRequest |= ResetRestoreWindow;
    }
    if (screen.w != mScreenSize.w || screen.h != mScreenSize.h || backBuffer.w != mBackBufferSize.w ||
        backBuffer.h != mBackBufferSize.h) {
        mScreenSize = screen;
        mBackBufferSize = backBuffer;
        mResetRequest |= ResetSize;
    }
    if (isFullScreenMode() != fullScreen) {
        mResetRequest |= ResetFullScreen;
        mFullScreen = fullScreen ? 1 : 0;
        if (fullScreen) {
            if (sApp::spInstance)
                sApp::spInstance->applyWindowStyle();
        } else {
            // A pending refresh-rate request is dropped on leaving full screen, as setRefreshRate
            // raises that bit for full screen only.
            mResetRequest = (mResetRequest & ~u32(ResetRefreshRate)) | ResetWentWindowed;
        }
        if (sKeyboard::spInstance)
            sKeyboard::spInstance->setWindowsKeyLock(fullScreen);
    }
    // Passing the stored setting back in leaves it unchanged but recomputes the present rectangle,
    // which depends on the sizes and the full-screen flag and so has to come after both are
    // updated.
    setAdjustAspect(mAspectAdjust != 0);
}

void cRenderDisplay::setResolution(s32 index) {
    if (index < 0 || u32(index) >= mModes.getModeNum() || getDeviceState() == DeviceState::Lost)
        return;
    const cDisplayModeList::Mode& mode = mModes.getMode(u32(index));
    const Size size = {s32(mode.mBufferWidth), s32(mode.mBufferHeight)};
    if (isFullScreenMode()) {
        changeDisplayMode(true, size, false);
        return;
    }
    // The mode change comes first, so the new render size is already stored when the application
    // resizes its window.
    changeDisplayMode(false, size, false);
    if (sApp::spInstance)
        sApp::spInstance->setWindowSize({size.w, size.h});
}

void cRenderDisplay::setFullScreen(bool on) {
    if (!mFullScreenAllowed)
        on = false;
    if (on == isFullScreenMode() || getDeviceState() == DeviceState::Lost)
        return;
    changeDisplayMode(on, on ? mScreenSize : Size(), false);
}

void cRenderDisplay::setRefreshRate(s32 rate) {
    // A rate change is also refused while a full-screen switch still waits for its reset.
    if (!mFullScreenAllowed || getDeviceState() == DeviceState::Lost || rate == mRefreshRate ||
        (mResetRequest & ResetFullScreen))
        return;
    // The rate must be stored before the enumeration, because scanDisplayModes filters by
    // mRefreshRate. Rebuilding the list can shift its entries, so changeDisplayMode then looks the
    // current size up again and renews mModeIndex.
    mRefreshRate = rate;
    enumDisplayModes();
    if (isFullScreenMode()) {
        mResetRequest |= ResetRefreshRate;
        changeDisplayMode(true, mScreenSize, false);
        return;
    }
    const Size size = nearestNominalSize(mScreenSize);
    changeDisplayMode(false, size, false);
    if (sApp::spInstance)
        sApp::spInstance->setWindowSize({size.w, size.h});
}

void cRenderDisplay::setVSync(bool on) {
    // Turning vertical sync on while the interval is already 2 or 3 keeps that interval, since any
    // nonzero value counts as on.
    if (isVSyncOn() != on) {
        mPresentInterval = on ? 1 : 0;
        mResetRequest |= ResetInterval;
    }
}

void cRenderDisplay::setPresentInterval(u32 interval) {
    if (interval > 3)
        interval = 0;
    if (interval != mPresentInterval) {
        mPresentInterval = interval;
        mResetRequest |= ResetInterval;
    }
}

void cRenderDisplay::setHDRLevel(u32 level) {
    if (level == mHDRLevel)
        return;
    static constexpr u32 kFormatBit[] = {cRenderCaps::RTFormat8Bit, cRenderCaps::RTFormat10Bit, 0,
                                         cRenderCaps::RTFormatHalfFloat};
    // The range test comes first, so a level above 3 never indexes the table. The zero entry lets
    // level 2 through without a format check.
    if (level <= 3 && kFormatBit[level] != 0 && (mCaps.mRTFormat & kFormatBit[level]) == 0)
        return;
    mHDRLevel = level;
    mResetRequest |= ResetTargets;
}

u32 cRenderDisplay::getHDRChoices() const {
    // Bit n stands for level n, so an adapter with both extra formats gives 0x1 | 0x2 | 0x8 = 0xB.
    return 0x1 | ((mCaps.mRTFormat & cRenderCaps::RTFormat10Bit) ? 0x2 : 0) |
           ((mCaps.mRTFormat & cRenderCaps::RTFormatHalfFloat) ? 0x8 : 0);
}

void cRenderDisplay::setMSAA(u32 choice) {
    // Support is judged at the current HDR level. If that level changes later, mMSAA keeps its
    // value and getMSAA reports 0 for as long as the choice is unsupported.
    if (isMSAASupported(choice) && choice != mMSAA) {
        mMSAA = choice;
        mResetRequest |= ResetMSAA;
    }
}

void cRenderDisplay::setSLI(bool on) {
    if (isSLI() != on) {
        mSLI = on ? 1 : 0;
        mResetRequest |= ResetSLI;
    }
}

void cRenderDisplay::setEffectDetail(u32 detail) {
    if (detail != mEffectDetail) {
        mEffectDetail = detail;
        mResetRequest |= ResetTargets;
    }
}

void cRenderDisplay::setAdjustAspect(bool on) {
    mAspectAdjust = on ? 1 : 0;
    mPresentRect =
        computePresentRect(isFullScreenMode(), on, mScreenSize, mBackBufferSize, mModes.getLargest());
}
