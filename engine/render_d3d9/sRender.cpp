/*
 * Builds and tears down the Direct3D 9 renderer, and turns device results into fatal messages.
 * Construction publishes the instance, makes the device and then everything that depends on it,
 * while the render thread stays suspended until the end. Destruction runs the other way: the
 * thread stops first, the elements go next, then the device, and the raw memory last.
 * `checkResult` is independent of any instance and relies on `formatResult` to decide whether a
 * result is fatal.
 */
#include "sRender.h"

#include "ZeError.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "cRenderResult.h"
#include "cTransBuffer.h"
#include "cTransVertexDecl.h"
#include "sAppItem.h"

#include <iterator>

ZE_CLASS_DEFINE(sRender, cSystem, System)

sRender* sRender::spInstance = nullptr;

namespace {

// These three stay out of the name table because `formatResult` passes them to `renderResultText`
// as flags; both memory codes share one flag.
constexpr u32 kOutOfMemory = 0x8007000E;
constexpr u32 kOutOfVideoMemory = 0x8876017C;
constexpr u32 kInvalidCall = 0x8876086C;

constexpr cRenderResultName kNamedResults[] = {
    {0x80004001, "E_NOTIMPL"},
    {0x80004002, "E_NOINTERFACE"},
    {0x80004005, "E_FAIL"},
    {0x80070057, "E_INVALIDARG"},
    {0x8876021C, "D3DERR_WASSTILLDRAWING"},
    {0x88760818, "D3DERR_WRONGTEXTUREFORMAT"},
    {0x88760819, "D3DERR_UNSUPPORTEDCOLOROPERATION"},
    {0x8876081A, "D3DERR_UNSUPPORTEDCOLORARG"},
    {0x8876081B, "D3DERR_UNSUPPORTEDALPHAOPERATION"},
    {0x8876081C, "D3DERR_UNSUPPORTEDALPHAARG"},
    {0x8876081D, "D3DERR_TOOMANYOPERATIONS"},
    {0x8876081E, "D3DERR_CONFLICTINGTEXTUREFILTER"},
    {0x8876081F, "D3DERR_UNSUPPORTEDFACTORVALUE"},
    {0x88760821, "D3DERR_CONFLICTINGRENDERSTATE"},
    {0x88760822, "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
    {0x88760826, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
    {0x88760827, "D3DERR_DRIVERINTERNALERROR"},
    {0x88760866, "D3DERR_NOTFOUND"},
    {0x88760867, "D3DERR_MOREDATA"},
    {0x88760868, "D3DERR_DEVICELOST"},
    {0x88760869, "D3DERR_DEVICENOTRESET"},
    {0x8876086A, "D3DERR_NOTAVAILABLE"},
    {0x8876086B, "D3DERR_INVALIDDEVICE"},
    {0x8876086D, "D3DERR_DRIVERINVALIDCALL"},
    {0x0876086F, "D3DOK_NOAUTOGEN"},
};

}  // namespace

sRender::sRender() : sRender(0, 0, 0x800000, 0x400000, 0x200000, 0x80000) {}

// Makes the device, the two frames' command buffers (each half of `frameCommandBytes` less
// `kFrameBufferBytes`) and sort lists, the render thread and two dynamic vertex and index buffers. The
// thread is resumed last, once the settings items exist. The fourth size is not used here.
sRender::sRender(u32 presentInterval, u32 resolutionPreset, u32 frameCommandBytes, u32,
                 u32 dynamicVertexBytes, u32 dynamicIndexNum) {
    initPasses();
    for (u32 i = 0; i < kTransNum; ++i)
        mTrans[i].setIndex(i);
    mScreenSize = cDisplayModeList::presetSize(resolutionPreset);
    mIsMultiThread = 1;
    // Set before the device and buffers are made, since `device()` reads through `spInstance`.
    spInstance = this;
    cAppRenderer::spInstance = this;
    mPresentInterval = presentInterval;
    createDevice();

    const u32 half = frameCommandBytes / 2;
    // The comparison keeps the unsigned subtraction from wrapping. With the default 0x800000, half
    // is 0x400000 and each frame gets 0x380000 bytes; a half of 0x80000 or less gives 0.
    mCommandBufferSize = half > kFrameBufferBytes ? half - kFrameBufferBytes : 0;
    for (u32 i = 0; i < 2; ++i) {
        // A size of 0 still allocates 32 bytes, while `mCommandBufferSize` stays 0.
        mpCommandBuffer[i] =
            static_cast<u8*>(zeAlloc(ZeHeapSlot::System, mCommandBufferSize ? mCommandBufferSize : 32, 32));
        mpSortList[i] =
            static_cast<SortItem*>(zeAlloc(ZeHeapSlot::System, kSortItemMax * sizeof(SortItem), 32));
    }
    mRenderThread.createSuspended(&sRender::renderThreadMain, this, 0);
    for (u32 i = 0; i < 2; ++i) {
        mpDynamicVB[i] = new cTrans::VertexBuffer();
        mpDynamicVB[i]->create(dynamicVertexBytes, kDynamicFlags);
        mpDynamicIB[i] = new cTrans::IndexBuffer();
        // Two bytes per index: the default 0x80000 indices take 0x100000 bytes.
        mpDynamicIB[i]->create(dynamicIndexNum * 2, kDynamicFlags);
    }

    if (sApp::spInstance) {
        sApp::spInstance->setSectionVariant(mCaps.mDeviceName, sApp::SectionGraphics | sApp::SectionDisplay);
        registerItems();
    }
    mRenderThread.resume();
}

// The render thread is stopped before anything is released. Every element's use marks are cleared so that
// the sweep deletes those without references, and only then does the device go.
sRender::~sRender() {
    if (mRenderThread.isRunning()) {
        // The quit byte is set before the event, so the thread sees it when it wakes; in the other
        // order it could miss it and wait again, and the wait below would not end.
        mRenderThreadQuit = 1;
        mStartEvent.set();
        mRenderThread.wait(ZeEvent::kInfinite);
    }
    mRenderThread.close();
    releaseTempTextures();
    releaseFrameSurfaces();
    for (cTrans::VertexDecl* decl : mVertexDecl)
        releaseElement(decl);
    mVertexDecl.clear();
    for (u32 i = 0; i < 2; ++i) {
        releaseElement(mpDynamicVB[i]);
        releaseElement(mpDynamicIB[i]);
        mpDynamicVB[i] = nullptr;
        mpDynamicIB[i] = nullptr;
    }
    {
        // The inner block gives the lock back before `sweepElements` hands its runs to the job
        // threads.
        ZeScopedLock lock(mElementLock);
        for (cTrans::Element* element : mElement) {
            // Both marks are cleared here because a sweep clears only those of recording index ^
            // 1; an element marked for the other frame would survive it.
            element->setUseMark(0, 0);
            element->setUseMark(1, 0);
        }
    }
    sweepElements();
    releaseDevice();
    for (u32 i = 0; i < 2; ++i) {
        zeFreeAndClear(mpCommandBuffer[i]);
        zeFreeAndClear(mpSortList[i]);
    }
    zeFreeAndClear(mpShaderLog);
    // The constructor overwrites these pointers unconditionally, so they are cleared only while
    // they still name this object.
    if (spInstance == this)
        spInstance = nullptr;
    if (cAppRenderer::spInstance == this)
        cAppRenderer::spInstance = nullptr;
}

void sRender::checkResult(s32 result, const char* call) {
    char text[kZeMessageMax];
    // Length 0 means the result is harmless to the caller and `text` is not read. The text goes
    // through "%s" so that a percent sign in it is not taken as a format.
    if (formatResult(result, call, text, sizeof(text)) != 0)
        fatalError("%s", text);
}

u32 sRender::formatResult(s32 result, const char* call, char* buffer, u32 size) {
    // The table's keys are unsigned: E_FAIL arrives as -2147467259 and becomes 0x80004005.
    const u32 code = u32(result);
    return renderResultText(code, code == kOutOfMemory || code == kOutOfVideoMemory, code == kInvalidCall,
                            kNamedResults, u32(std::size(kNamedResults)), call, buffer, size);
}
