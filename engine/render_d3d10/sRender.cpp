/*
 * Brings up the Direct3D 10 renderer, exposes its settings as properties and turns requests for
 * another screen or quality into pending changes. The setters for HDR level, MSAA, SLI and effect
 * detail store a new value and raise a bit in mChangeFlags. Full screen, resolution and refresh
 * rate requests all pass through applyScreenSetting, which picks a mode from mModes, records sizes
 * and flags, and then has setAdjustAspect recompute the present rectangle. Device result codes are
 * turned into text by formatResult, and checkResult makes that text fatal.
 */
#include "sRender.h"

#include "ZeMemory.h"

#include "ZeError.h"
#include "ZeProperty.h"
#include "cRenderResult.h"
#include "sAppItem.h"
#include "sKeyboard.h"
#include "sMain.h"

#include <cstring>
#include <iterator>

ZE_CLASS_DEFINE(sRender, cSystem, System)

sRender* sRender::spInstance = nullptr;

namespace {

// Names for the message text, looked up by code. The codes formatResult compares by number are not
// in this table.
constexpr cRenderResultName kNamedResults[] = {
    {0x80004005, "E_FAIL"},
    {0x80070057, "E_INVALIDARG"},
    {0x8876021C, "D3DERR_WASSTILLDRAWING"},
    {0x88790001, "D3D10_ERROR_TOO_MANY_UNIQUE_STATE_OBJECTS"},
    {0x88790002, "D3D10_ERROR_FILE_NOT_FOUND"},
    {0x887A0002, "DXGI_ERROR_NOT_FOUND"},
    {0x887A0003, "DXGI_ERROR_MORE_DATA"},
    {0x887A0005, "DXGI_ERROR_DEVICE_REMOVED"},
    {0x887A0006, "DXGI_ERROR_DEVICE_HUNG"},
    {0x887A0007, "DXGI_ERROR_DEVICE_RESET"},
    {0x887A000A, "DXGI_ERROR_WAS_STILL_DRAWING"},
    {0x887A0020, "DXGI_ERROR_DRIVER_INTERNAL_ERROR"},
    {0x887A0021, "DXGI_ERROR_NONEXCLUSIVE"},
};

}  // namespace

// Defaults: 0x800000 bytes is 8 MiB of frame commands, 0x200000 bytes is 2 MiB of dynamic
// vertices, and 0x80000 is 524,288 dynamic indices, a count and not a byte size.
sRender::sRender() : sRender(0, 0, 0x800000, 0x400000, 0x200000, 0x80000) {}

sRender::sRender(u32 presentInterval, u32 resolutionPreset, u32 frameCommandBytes, u32,
                 u32 dynamicVertexBytes, u32 dynamicIndexNum) {
    initPasses();
    for (u32 i = 0; i < kTransNum; ++i)
        mTrans[i].setIndex(i);
    for (SortItem*& list : mpSortList)
        list = static_cast<SortItem*>(zeAlloc(ZeHeapSlot::System, kSortItemMax * sizeof(SortItem), 16));
    mBackBufferSize = cDisplayModeList::presetSize(resolutionPreset);
    mIsMultiThread = 1;
    // Both instance pointers are set before createDevice, so code reached from there on can
    // already find the renderer, though it is only partly built.
    spInstance = this;
    cAppRenderer::spInstance = this;
    mPresentInterval = presentInterval;
    createDevice();
    createFrame(frameCommandBytes, dynamicVertexBytes, dynamicIndexNum);
    // Comes after createDevice because the section variant is named after the device in mCaps.
    // Without an application object the section and the items are left out.
    if (sApp::spInstance) {
        sApp::spInstance->setSectionVariant(mCaps.mDeviceName, sApp::SectionGraphics | sApp::SectionDisplay);
        registerItems();
    }
    // Resumed last, so the render thread starts with the sort lists, the device and the frame
    // buffers in place.
    mRenderThread.resume();
}

void sRender::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    constexpr u16 kReadOnly = P::FlagReadOnly;
    registerQualityProperties(list);
    addPropertyGroup(list, "Presentation");
    // Writes go through setPresentInterval, so an edited value of 4 or more ends up as 0.
    list.add(P("PresentInterval", P::TypeU32, 0, this, zePropertyGetter<&sRender::getPresentInterval>,
               zePropertySetter<&sRender::setPresentInterval>));
    list.add(P("PresentThreshold", P::TypeU32, kReadOnly, this,
               zePropertyGetter<&sRender::getPresentThreshold>, nullptr));
    // Bound directly to the member and editable, but setAdjustAspect overwrites it, so an edit
    // lasts only until the next accepted screen setting or aspect change.
    list.add(P("mPresentRect", P::TypeRect, 0, this, &mPresentRect));

    addPropertyGroup(list, "Display");
    list.add(P("mDisplaySize", P::TypeSize, kReadOnly, this,
               zePropertyGetter<&sRender::getLargestDisplaySize>, nullptr));
    list.add(P("mScreenSize", P::TypeSize, kReadOnly, this, &mBackBufferSize));
    list.add(P("mBaseDisplaySize", P::TypeSize, kReadOnly, this, &mBaseDisplaySize));
    list.add(P("BackBufferSize", P::TypeSize, kReadOnly, this,
               zePropertyGetter<&sRender::getBackBufferSizeValue>, nullptr));

    registerGammaProperties(list);

    registerFrameProperties(list);

    addPropertyGroup(list, "Caps");
    list.add(P("DeviceName", P::TypeCString, kReadOnly, this, &mpAdapterName));
    list.add(P("VideoMemory", P::TypeU32, kReadOnly, this, &mCaps.mVideoMemory));
    list.add(P("VSVersion", P::TypeU16, kReadOnly, this, &mCaps.mVSVersion));
    list.add(P("PSVersion", P::TypeU16, kReadOnly, this, &mCaps.mPSVersion));
    list.add(P("PureDevice", P::TypeBool, kReadOnly, this, &mCaps.mPureDevice));
    list.add(P("GammaCorrent", P::TypeBool, kReadOnly, this, &mCaps.mGammaCorrent));
    list.add(P("HDRBlending", P::TypeBool, kReadOnly, this, &mCaps.mHDRBlending));
    list.add(P("HDRFiltering", P::TypeBool, kReadOnly, this, &mCaps.mHDRFiltering));
    list.add(P("TexturePow2", P::TypeBool, kReadOnly, this, &mCaps.mTexturePow2));
    list.add(P("HDRMSAA", P::TypeU16, kReadOnly, this, &mCaps.mHDRMSAA));
    list.add(P("LDRMSAA", P::TypeU16, kReadOnly, this, &mCaps.mLDRMSAA));
    list.add(P("MDRMSAA", P::TypeU16, kReadOnly, this, &mCaps.mMDRMSAA));
    list.add(P("HDRCSAA", P::TypeU16, kReadOnly, this, &mCaps.mHDRCSAA));
    list.add(P("LDRCSAA", P::TypeU16, kReadOnly, this, &mCaps.mLDRCSAA));
    list.add(P("MDRCSAA", P::TypeU32, kReadOnly, this, &mCaps.mMDRCSAA));
    list.add(P("VTFetch", P::TypeU32, kReadOnly, this, &mCaps.mVTFetch));
    list.add(P("RTFormat", P::TypeU32, kReadOnly, this, &mCaps.mRTFormat));
}

// Fatal only when formatResult reports a non-zero value; otherwise the result comes back unchanged
// for the caller to test. The text is passed as an argument to "%s", so a percent sign in it is
// not read as a format.
s32 sRender::checkResult(s32 result, const char* call) {
    char text[kZeMessageMax];
    if (formatResult(result, call, text, sizeof(text)) != 0)
        fatalError("%s", text);
    return result;
}

u32 sRender::formatResult(s32 result, const char* call, char* buffer, u32 size) {
    // The unsigned copy lets the code be compared with constants above 0x7FFFFFFF: the signed
    // result -2147024882 is 0x8007000E.
    const u32 code = u32(result);
    return renderResultText(code, code == 0x8007000E,
                            code == 0x887A0004 || code == 0x887A0001 || code == 0x8876086C, kNamedResults,
                            u32(std::size(kNamedResults)), call, buffer, size);
}

// Writes only when the on/off state differs, so an interval that already counts as vertical sync
// is not reset to 1.
void sRender::setVSync(bool on) {
    if (isVSync() != on)
        mPresentInterval = on ? 1 : 0;
}

// Accepts 0 to 3 and turns anything larger into 0. No change flag is raised.
void sRender::setPresentInterval(u32 interval) {
    if (interval >= 4)
        interval = 0;
    mPresentInterval = interval;
}

void sRender::setHDRLevel(u32 level) {
    if (level == mHDRLevel)
        return;
    static constexpr u32 kFormatBit[] = {cRenderCaps::RTFormat8Bit, cRenderCaps::RTFormat10Bit,
                                         cRenderCaps::RTFormat11Bit, cRenderCaps::RTFormatHalfFloat};
    // The level indexes kFormatBit, and a level whose format the device lacks is ignored. Levels
    // above 3 have no entry; the range test comes first, so they are stored without a capability
    // check.
    if (level <= 3 && (mCaps.mRTFormat & kFormatBit[level]) == 0)
        return;
    mHDRLevel = level;
    mChangeFlags |= ChangeTargets;
}

// Bit n stands for HDR level n. Level 0 is offered on every device, 10-bit adds 0x2 and half float
// adds 0x8, so a device with both returns 0xB. The 11-bit level is not reported here.
u32 sRender::getHDRChoices() const {
    return 0x1 | ((mCaps.mRTFormat & cRenderCaps::RTFormatHalfFloat) ? 0x8 : 0) |
           ((mCaps.mRTFormat & cRenderCaps::RTFormat10Bit) ? 0x2 : 0);
}

// An unsupported value is dropped silently and the old setting stays.
void sRender::setMSAA(u32 value) {
    if (isMSAASupported(value) && value != mMSAA) {
        mMSAA = value;
        mChangeFlags |= ChangeMSAA;
    }
}

void sRender::setSLI(bool on) {
    if (isSLI() != on) {
        mSLI = on ? 1 : 0;
        mChangeFlags |= ChangeSLI;
    }
}

void sRender::setEffectDetail(u32 detail) {
    if (detail != mEffectDetail) {
        mEffectDetail = detail;
        // The same bit setHDRLevel raises, so changing both before the flags are handled leaves
        // one pending target change.
        mChangeFlags |= ChangeTargets;
    }
}

void sRender::setGammaCurves(const ZeEaseCurve& red, const ZeEaseCurve& green, const ZeEaseCurve& blue) {
    mGammaCurve[0] = red;
    mGammaCurve[1] = green;
    mGammaCurve[2] = blue;
    // Set without comparing the curves, so passing the same ones again also marks them dirty.
    mGammaDirty = 1;
}

// Records a wanted screen as pending changes for the next `resetDevice`; nothing moves now. A size of 0
// means the current back buffer full screen, or the mode nearest the window windowed. Full screen then takes
// the nearest mode; without modes from a monitor output the screen stays windowed.
void sRender::applyScreenSetting(bool fullScreen, Size size, bool forced) {
    // forced skips the present test but not the need for a swap chain.
    if (!mpSwapChain || (!forced && !testPresent()))
        return;
    if (!mModesFromOutput)
        fullScreen = false;
    if (size.w == 0 || size.h == 0) {
        if (fullScreen) {
            size = mBackBufferSize;
        } else {
            size = getWindowSize();
            const s32 nearest = mModes.findNearest(size.w, size.h);
            // If no mode is found the plain window size is kept.
            if (nearest >= 0)
                size = {s32(mModes.getMode(nearest).mBufferWidth),
                        s32(mModes.getMode(nearest).mBufferHeight)};
        }
    }
    Size display = size;
    Size buffer = size;
    if (fullScreen) {
        const s32 entry = mModes.findNearest(size.w, size.h);
        // Leaves before any member is written, so a failed lookup keeps the old screen and raises
        // no flag.
        if (entry < 0)
            return;
        const cDisplayModeList::Mode& mode = mModes.getMode(entry);
        mModeIndex = entry;
        // A mode carries separate display and buffer sizes, so the back buffer may differ from the
        // size sent to the monitor. Windowed, both are the requested size.
        display = {s32(mode.mDisplayWidth), s32(mode.mDisplayHeight)};
        buffer = {s32(mode.mBufferWidth), s32(mode.mBufferHeight)};
    } else {
        // -1 marks that no list mode is in use. A forced request raises its flag even if the
        // screen was windowed already.
        mModeIndex = -1;
        if (forced)
            mChangeFlags |= ChangeForcedWindowed;
    }
    if (display.w != mDisplayModeSize.w || display.h != mDisplayModeSize.h || buffer.w != mBackBufferSize.w ||
        buffer.h != mBackBufferSize.h) {
        mDisplayModeSize = display;
        mBackBufferSize = buffer;
        mChangeFlags |= ChangeSize;
    }
    if (isFullScreen() != fullScreen) {
        mChangeFlags |= ChangeFullScreen;
        mFullScreenMode = fullScreen ? 1 : 0;
        if (!fullScreen) {
            // A refresh rate change still waiting has no use once the screen goes windowed, so its
            // bit is withdrawn.
            mChangeFlags &= ~u32(ChangeRefreshRate);
            mChangeFlags |= ChangeWentWindowed;
        }
        if (sKeyboard::spInstance)
            sKeyboard::spInstance->setWindowsKeyLock(fullScreen);
    }
    // Passes the current setting back in just to recompute mPresentRect, which has to wait until
    // the new sizes are stored.
    setAdjustAspect(mAdjustAspect != 0);
}

// Going full screen keeps the back buffer size as the wish; going windowed starts from the
// window's size and snaps it to the nearest mode, if there is one.
void sRender::setFullScreen(bool on) {
    if (!mModesFromOutput)
        on = false;
    if (on == isFullScreen())
        return;
    if (on) {
        applyScreenSetting(true, mBackBufferSize, false);
        return;
    }
    Size size = getWindowSize();
    const s32 nearest = mModes.findNearest(size.w, size.h);
    if (nearest >= 0)
        size = {s32(mModes.getMode(nearest).mBufferWidth), s32(mModes.getMode(nearest).mBufferHeight)};
    applyScreenSetting(false, size, false);
}

void sRender::setResolution(s32 index) {
    if (index < 0 || u32(index) >= mModes.getModeNum())
        return;
    const cDisplayModeList::Mode& mode = mModes.getMode(u32(index));
    const Size size = {s32(mode.mBufferWidth), s32(mode.mBufferHeight)};
    applyScreenSetting(isFullScreen(), size, false);
    // Only a windowed screen resizes the application window to match the chosen mode.
    if (!isFullScreen() && sApp::spInstance)
        sApp::spInstance->setWindowSize({size.w, size.h});
}

// A width or height of 0 selects the default size in applyScreenSetting.
void sRender::changeDisplayMode(bool fullScreen, s32 width, s32 height, bool forced) {
    applyScreenSetting(fullScreen, {width, height}, forced);
}

void sRender::setRefreshRate(s32 rate) {
    // Refused while a full screen switch is still pending, and without modes from a monitor
    // output.
    if (!mModesFromOutput || rate == mRefreshRate || (mChangeFlags & ChangeFullScreen) || !testPresent())
        return;
    mRefreshRate = rate;
    // The list is rebuilt for the new rate before any lookup. Mode indices from the old list may
    // no longer fit, so applyScreenSetting searches again.
    buildDisplayModes();
    if (isFullScreen()) {
        // The nearest mode may have the same size as before, in which case ChangeSize stays clear;
        // this bit alone then carries the change.
        mChangeFlags |= ChangeRefreshRate;
        applyScreenSetting(true, mBackBufferSize, false);
        return;
    }
    // Windowed, the back buffer size is matched against the rebuilt list, and the window then
    // follows the result.
    Size size = mBackBufferSize;
    const s32 nearest = mModes.findNearest(size.w, size.h);
    if (nearest >= 0)
        size = {s32(mModes.getMode(nearest).mBufferWidth), s32(mModes.getMode(nearest).mBufferHeight)};
    applyScreenSetting(false, size, false);
    if (sApp::spInstance)
        sApp::spInstance->setWindowSize({size.w, size.h});
}

void sRender::setAdjustAspect(bool on) {
    mAdjustAspect = on ? 1 : 0;
    mPresentRect =
        computePresentRect(isFullScreen(), on, mBackBufferSize, mDisplayModeSize, mModes.getLargest());
}
