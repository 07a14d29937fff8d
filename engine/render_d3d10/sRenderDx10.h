#pragma once
// The renderer system: the Direct3D 10 device, the swap chain, display modes, screen changes, gamma and
// the result checker of every Direct3D and DXGI call.
#include "ZeCubic.h"
#include "ZeEvent.h"
#include "ZeThread.h"
#include "cAppRenderer.h"
#include "cDisplayModeList.h"
#include "cRenderCaps.h"
#include "cRenderPass.h"
#include "cRenderTable.h"
#include "cRenderTempTexture.h"
#include "cShaderLog.h"
#include "cSystem.h"
#include "cTrans.h"

#include <atomic>

struct ID3D10BlendState;
struct ID3D10DepthStencilState;
struct ID3D10DepthStencilView;
struct ID3D10Device;
struct ID3D10RasterizerState;
struct ID3D10RenderTargetView;
struct ID3D10ShaderResourceView;
struct IDXGIFactory;
struct IDXGISwapChain;
struct D3D10_BLEND_DESC;
struct D3D10_DEPTH_STENCIL_DESC;
struct D3D10_RASTERIZER_DESC;
struct D3D10_SAMPLER_DESC;

class sRender : public cSystem, public cAppRenderer {
    ZE_CLASS(sRender, cSystem)
public:
    static constexpr u32 kPassNum = 12;
    static constexpr u32 kTransNum = 8;  // recording contexts
    /// Nominal sizes of the tables; each grows from the "System" heap when full.
    static constexpr u32 kElementMax = 4096;
    static constexpr u32 kTableMax = 256;
    static constexpr u32 kSweepRun = 128;  // elements per sweep job
    /// Blend code of "no blending": one, add, zero for colour and alpha.
    static constexpr u32 kDefaultBlend = 0x01220122;
    /// The cache frame texture's fill: YUY2 black.
    static constexpr u32 kCacheFrameFill = 0x80008000;

    /// The profile record of one render phase.
    using Pass = cRenderPass;

    /// A pooled temporary render texture.
    using TempTexture = cRenderTempTexture;
    using Size = cDisplayModeList::Size;
    using Choice = cDisplayModeList::Choice;

    static constexpr u32 kSortItemMax = 65536;  // items of one merged list
    /// One item of a frame's merged command list: the record and its sort key.
    struct SortItem {
        const void* mpRecord = nullptr;
        u32 mKey = 0;
    };
    /// What one submission did, for tests and benchmarks.
    struct SubmitStats {
        u32 mDraws = 0;         // device draw calls
        u32 mSkippedDraws = 0;  // by the skip mask, or without a vertex shader
        u32 mViewports = 0;     // RSSetViewports of draws
        u32 mStates = 0;        // applyStates of draws
        u32 mShaderSets = 0;    // new shader sets bound
        u32 mLayouts = 0;       // input layouts bound
        u32 mUploads = 0;       // constant buffers uploaded
        u32 mTargets = 0;       // render targets set
        u32 mDirectClears = 0;  // ClearRenderTargetView and ClearDepthStencilView calls
        u32 mQuadClears = 0;
        u32 mResolves = 0;         // device resolves and copies
        u32 mResolveDraws = 0;     // copies by drawing
        u32 mSkippedResolves = 0;  // identical to the last with nothing drawn between
    };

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
    using Caps = cRenderCaps;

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
    /// The running renderer's device.
    static ID3D10Device* device() { return spInstance->getDevice(); }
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
    /// The back buffer's format index: the HDR level (0 ARGB8, 1 A2RGB10, 2 RG11B10F, 3 ARGB16F, 4 ARGB32F).
    u32 getBackBufferFormatIndex() const { return mHDRLevel; }
    /// The graphics device's description.
    const char* getDescription() const { return mCaps.mDeviceName; }
    /// Levels 0 to 3 need their render-target format bit; higher values are stored unchecked.
    void setHDRLevel(u32 level);
    u32 getHDRChoices() const;
    u32 getMSAA() const { return isMSAASupported(mMSAA) ? mMSAA : 0; }
    void setMSAA(u32 value);
    u32 getMSAAChoices() const { return mCaps.getMSAAChoices(mHDRLevel); }
    bool isMSAASupported(u32 value) const { return mCaps.isMSAASupported(mHDRLevel, value); }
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
    /// False without a monitor output: every full-screen request is then windowed.
    bool isFullScreenAllowed() const { return mModesFromOutput != 0; }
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

    /// The shader log (`cShaderLog`): "SLG" + 0, version 1, the entry count, a reserved word, then 8-byte
    /// entries whose combination holds the row in its low byte and the column in the next.
    using ShaderLogHeader = cShaderLog::Header;
    using ShaderLogEntry = cShaderLog::Entry;
    static constexpr u32 kShaderLogMagic = cShaderLog::kMagic;
    static constexpr u32 kShaderLogColumnMax = 256;  // the column is one byte

    // The frame, on the main thread: start, build, end.
    /// Opens a frame: the parity flips and the frame recorded last is submitted meanwhile (by the rendering
    /// thread, or at the wait without it).
    void beginFrame();
    /// The frame build: the viewports and units recorded into the frame's contexts, the screen passes,
    /// the sort and merge.
    void move() override;
    /// Waits for the submission, shows the LIVE overlay and presents; applies pending device changes.
    void endFrame();
    /// Waits until the frame in flight has been submitted, or submits it here without the thread.
    void waitRender();
    /// One context per job thread (at most `kTransNum`), each given its share of the command memory of
    /// `parity` and of the current half's dynamic buffers, which are locked; returns their number.
    u32 beginRecording(u32 parity, cTrans** contexts);
    /// Every drawn viewport's scene and units recorded into the contexts, with the frame-rate line and the
    /// tool's hooks.
    void drawViewports(cTrans* const* contexts, u32 n);
    /// The contexts' lists sorted on the job threads, the half's dynamic buffers unlocked and flipped, the
    /// lists merged into the list of `parity` and the unused temporary textures released.
    void endRecording(u32 parity, cTrans* const* contexts, u32 n);
    /// Records the units of viewport `viewportNo` into the contexts (one per job thread).
    void drawUnits(cTrans* const* contexts, u32 viewportNo);
    /// The final pass from the screen texture into the back buffer, with black bands around it.
    void drawScreen(cTrans& trans);
    /// The frame build: the contexts' shares, the viewports and units, the screen level into the back buffer,
    /// the sort and merge.
    void buildFrame();
    /// Clears of the back-buffer bands outside the present rectangle.
    void clearPresentBorders(cTrans& trans);
    /// Packs the screen texture into the cache frame texture as YUY2.
    void storeFrame(cTrans& trans);
    /// The LIVE overlay drawn into the back buffer.
    void renderLive();
    void requestStoreFrame() { mStoreFrameRequest = 1; }
    /// After a frame build: the quality level by the render time against the frame budget.
    void controlQuality();
    /// The quality control with a given render time and counter frequency.
    void controlQuality(s64 renderTime, s64 frequency);
    /// Submissions per second the last render time allows; 0 before the first.
    f32 getRenderFps() const;
    s64 getRenderTime() const { return mRenderTime; }
    u32 getFrameCounter() const { return mFrameCounter; }
    bool isFrameInFlight() const { return mFrameInFlight != 0; }
    bool isRenderingThread() const { return mParallelRendering != 0; }
    void setRenderingThread(bool on) { mParallelRendering = on ? 1 : 0; }
    u32 getQuality() const { return mQuality; }
    void setQualityRange(u32 minimum, u32 maximum) {
        mMinQuality = minimum;
        mMaxQuality = maximum;
    }
    void setQualityControl(u32 control) { mQualityControl = control; }
    s64 getQualityMargin() const { return mQualityMargin; }
    u32 getQualityWait() const { return mQualityWait; }

    // The shader log and warm-up.
    /// Reads "shaderlog.slg" from the native folder; kept when its magic and version match, and then
    /// warmed up once.
    void loadShaderLog();
    /// Writes every combination whose vertex and pixel shaders exist on the device; false when the file
    /// cannot be written.
    bool saveShaderLog();
    /// Creates every logged shader once, behind a black frame, while warming is enabled; always true.
    bool warmUpShaders() override;
    bool isWarmUpPending() const override { return mpShaderLog && mShaderWarming && !mWarmUpDone; }
    void setWarmUpEnable(bool on) { mShaderWarming = on ? 1 : 0; }
    /// The log kept at device creation, and its size in bytes.
    const u8* getShaderLog() const { return mpShaderLog; }
    u32 getShaderLogSize() const { return mShaderLogSize; }

    /// Submits the list of the other parity to the device; nothing while rendering is disabled or a
    /// device change is pending.
    void render();
    /// Command 2's stencil-word update: field 0 enable, 1 reference, 2 function, 3 pass operation, 4 write
    /// mask, 5 fail operation, 6 read mask, 7 depth-fail operation.
    void setStencilField(u32 field, u32 value);
    /// Merges the sorted item lists of the contexts into the list of `parity`: smallest key first, equal
    /// keys by context order.
    void mergeSortList(u32 parity, cTrans* const* contexts, u32 num);
    u32 getSortCount(u32 parity) const { return mSortCount[parity]; }
    const SortItem* getSortList(u32 parity) const { return mpSortList[parity]; }
    u32 getFrameParity() const { return mFrameParity; }
    bool isRenderingDisabled() const { return mDisableRendering != 0; }
    void setRenderingDisabled(bool on) { mDisableRendering = on ? 1 : 0; }
    const SubmitStats& getSubmitStats() const { return mSubmitStats; }

    // Recording helpers of full-screen quads.
    /// The stored frame over the whole back buffer, tinted by `colour` (0xAARRGGBB) and blended.
    void fillScreen(cTrans& trans, u32 colour, u32 blend);
    /// A quad over `dest` showing `source` (x0, y0, x1, y1 in texels of a `w` × `h` texture), shifted by
    /// the texel offset (a, b), with the context's technique and textures.
    void drawQuad(cTrans& trans, const cTrans::Rect& dest, const f32 (&source)[4], f32 w, f32 h, u32 colour,
                  f32 a, f32 b, u32 drawState);
    /// The half-size copy of the screen and its depth that later passes read, then its target.
    void reduceScreen(cTrans& trans);
    /// Back to the screen texture, with the reduction result drawn over it.
    void restoreScreenTarget(cTrans& trans);
    /// Fills levels 1 and on of a render-target texture from the level above each.
    void generateMipMaps(cTrans& trans, cTrans::TextureBase* texture);

    /// Recording context `index` (0 to 7).
    cTrans& getTrans(u32 index) { return mTrans[index]; }
    /// "mPersRate": the block depth scale is 1 / (it × projection[1][1]).
    f32 getPersRate() const { return mPersRate; }

    /// Drops everything recorded: both use marks of every element are swept.
    void cleanup() override;

    /// Appends a new element to the element table; called by the element's constructor.
    void addElement(cTrans::Element* element);
    /// Drops one reference; at 0 with both marks clear the element leaves the table and is deleted.
    void releaseElement(cTrans::Element* element);
    /// Clears the finished buffer's marks (recording index ^ 1) on the job threads in runs of 128 from the
    /// end and deletes what nobody holds, then compacts the table keeping the order.
    void sweepElements();
    u32 getElementNum() const { return mElement.num(); }
    cTrans::Element* getElement(u32 index) const {
        return index < mElement.num() ? mElement[index] : nullptr;
    }
    /// Guards the element table, reference counts and use marks.
    ZeCriticalSection& getElementLock() { return mElementLock; }
    /// Calls `visit` with every element, under the element lock.
    template <class Visit>
    void forEachElement(Visit visit) {
        ZeScopedLock lock(mElementLock);
        for (cTrans::Element* element : mElement)
            visit(*element);
    }

    /// A single-mip render target of pool `pool` and name `name`, with one reference for the caller.
    cTrans::Texture* getTempTexture(const char* pool, const char* name, u32 width, u32 height, u32 format,
                                    u32 flags);
    /// The frame-end compaction: textures that only the table holds are released and their entries go.
    void compactTempTextures();
    u32 getTempTextureNum() const { return mTempTexture.num(); }
    const TempTexture* getTempTextureRecord(u32 index) const {
        return index < mTempTexture.num() ? &mTempTexture[index] : nullptr;
    }

    /// The cached declaration of exactly this zero-terminated element list, with one reference for the
    /// caller.
    cTrans::VertexDecl* getVertexDecl(const u32* words);

    /// Binds the state objects of (draw-state code, blend code, stencil words), made once per combination.
    void applyStates(u32 code, u32 blend);
    /// The descriptions the state objects of a combination are made from.
    static void describeStates(u32 code, u32 blend, u32 stencilA, u32 stencilB, D3D10_BLEND_DESC& blendDesc,
                               D3D10_RASTERIZER_DESC& rasterizerDesc, D3D10_DEPTH_STENCIL_DESC& depthDesc);
    /// The cached object of the description (compared byte for byte), with a reference for the caller.
    ID3D10BlendState* getBlendState(const D3D10_BLEND_DESC& desc);
    ID3D10RasterizerState* getRasterizerState(const D3D10_RASTERIZER_DESC& desc);
    ID3D10DepthStencilState* getDepthStencilState(const D3D10_DEPTH_STENCIL_DESC& desc);
    /// Binds the sampler state of descriptor `index` to `slot` of stage 0 (vertex), 1 (pixel) or 2
    /// (geometry), made again when a word of the descriptor changed since it was made.
    void bindSampler(u32 index, u32 stage, u32 slot);
    /// The device description of a descriptor's words.
    static void describeSampler(const u32 (&words)[5], D3D10_SAMPLER_DESC& desc);
    /// Forgets what the submission set on the device.
    void forgetAppliedStates();
    void setStencilWords(u32 a, u32 b) {
        mStencilA = a;
        mStencilB = b;
    }
    void setReductionTarget(bool on) { mReductionTarget = on ? 1 : 0; }
    u32 getStateObjectNum() const { return mStateCombination.num(); }
    u32 getVertexDeclNum() const { return mVertexDecl.num(); }
    u32 getBDStateNum() const { return mBDState.num(); }
    u32 getRSStateNum() const { return mRSState.num(); }
    u32 getDSStateNum() const { return mDSState.num(); }

    /// The multisampled colour target, the depth surfaces and the frame textures at the back-buffer size.
    void createOffScreenTargets();
    ID3D10RenderTargetView* getOffScreenTarget() const { return mpOffScreenTarget; }
    ID3D10DepthStencilView* getOffScreenDepth() const { return mpOffScreenDepth; }
    ID3D10DepthStencilView* getDepthStencilSurface() const { return mpDepthStencilSurface; }
    u32 getOffScreenSampleCount() const { return mOffScreenSampleCount; }
    cTrans::Texture* getScreenTexture() const { return mpScreenTexture; }
    /// While a capture runs, a staging copy of the frame last presented, taken before the present, which
    /// leaves the back buffer's contents undefined; null otherwise.
    cTrans::Texture* getCapturedFrame() const { return mpCapturedFrame; }
    cTrans::Texture* getScreenZTexture() const { return mpScreenZTexture; }
    cTrans::Texture* getReductionScreenTexture() const { return mpReductionScreenTexture; }
    cTrans::Texture* getScreenReductionZTexture() const { return mpScreenReductionZTexture; }
    cTrans::Texture* getCacheFrameTexture() const { return mpCacheFrameTexture; }
    Pass& getPass(u32 index) { return mPass[index]; }
    /// The off-screen colour format of an HDR level (28, 24, 26, 10, 2).
    static u32 getHDRFormat(u32 level);
    /// Sample count and quality of an "MSAA" choice.
    static void getMSAASamples(u32 choice, u32& count, u32& quality);

    s32 getBufferWidth() const override { return mBackBufferSize.w; }
    s32 getBufferHeight() const override { return mBackBufferSize.h; }
    s32 getDisplayWidth() const override { return mDisplayModeSize.w; }
    s32 getDisplayHeight() const override { return mDisplayModeSize.h; }
    void getPresentArea(s32& left, s32& top, s32& right, s32& bottom) const override {
        const cPresentRect& rect = getPresentRect();
        left = rect.left;
        top = rect.top;
        right = rect.right;
        bottom = rect.bottom;
    }
    void presentOnce() override;

protected:
    /// The screen-setting rule shared by every screen change.
    void applyScreenSetting(bool fullScreen, Size size, bool forced);

private:
    class Submission;

    /// The rendering thread's loop.
    static u32 renderThreadMain(void* renderer);
    /// Frame buffers, dynamic geometry, events and the suspended rendering thread; and their end.
    void createFrame(u32 frameCommandBytes, u32 dynamicVertexBytes, u32 dynamicIndexNum);
    void releaseFrame();
    /// Submits with the render time measured.
    void renderTimed();
    /// The frame's start past the device's part: the counters, the object frame, and the rendering thread
    /// woken when it renders in parallel.
    void launchFrame();
    /// The device's part of the frame end: the capture's copy of the frame, then Present.
    void present();
    /// Replaces the capture's copy of the frame with one of the back buffer as it stands while a capture
    /// runs; releases it otherwise.
    void keepCapturedFrame();
    /// The black frame shown while the warm-up creates shaders.
    void showBlackFrame();
    /// Creates a logged shader record's device shader of stage 0 (vertex), 1 (pixel) or 2 (geometry).
    void createLoggedShader(void*& device, const u8* code, u32 size, u32 stage);
    // The property groups, in the list's order.
    void addPropertyGroup(ZePropertyList& list, const char* name);
    void registerQualityProperties(ZePropertyList& list);
    void registerGammaProperties(ZePropertyList& list);
    void registerProfileProperties(ZePropertyList& list);
    void registerModeProperties(ZePropertyList& list);
    void registerFrameTextureProperties(ZePropertyList& list);

    /// A state combination: its four keys and the objects made for them.
    struct StateCombination {
        u32 mStencilA = 0, mStencilB = 0, mCode = 0, mBlend = 0;
        ID3D10RasterizerState* mpRasterizer = nullptr;
        ID3D10BlendState* mpBlend = nullptr;
        ID3D10DepthStencilState* mpDepthStencil = nullptr;
    };
    /// What the submission last set on the device.
    struct AppliedStates {
        ID3D10BlendState* mpBlend = nullptr;
        ID3D10RasterizerState* mpRasterizer = nullptr;
        ID3D10DepthStencilState* mpDepthStencil = nullptr;
        u32 mStencilRef = 0;
    };
    /// One sweep job's run of the element table.
    struct SweepRun {
        sRender* mpRender = nullptr;
        u32 mBegin = 0, mEnd = 0;
        u32 mDeleted = 0;
    };
    static void sweepRun(void* object, uintptr_t argument, uintptr_t clearIndex);
    /// Deletes the element when nobody holds it; true when it was deleted.
    static bool deleteIfFree(cTrans::Element* element);
    /// Releases the off-screen views and the frame textures.
    void releaseOffScreenTargets();
    /// Shutdown steps 3 to 5: frame textures, temporary textures, the quad buffer, state objects,
    /// declarations and views; then the element table is swept with every mark cleared.
    void releaseDeviceObjects();
    void registerFrameProperties(ZePropertyList& list);
    /// Names the twelve pass records and sets their register budgets.
    void initPasses();
    /// A new temporary texture holding one reference for the table and one for the caller.
    static cTrans::Texture* newTempTexture(u32 width, u32 height, u32 format, u32 flags);
    /// True when an entry other than `except` names the texture (under `pool` when it is given).
    bool isTempTextureNamed(const cTrans::Texture* texture, u32 except, const char* pool) const;
    /// Releases every temporary texture once and empties the table.
    void releaseTempTextures();

    void createDevice();
    /// The back buffer's size: the window's client area, or full screen the registry's resolution within
    /// the display.
    void chooseBackBufferSize();
    /// The device, the factory and the window's swap chain at the back buffer's size; a failure is fatal.
    void createSwapChain();
    /// The registry's HDR level over the one the caps give.
    void readHDRSetting();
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
    const char* mpAdapterName = mCaps.mDeviceName;  // the "DeviceName" property
    u32 mChangeFlags = 0;
    u32 mHDRLevel = 0;
    ID3D10RenderTargetView* mpBackBufferSurface = nullptr;
    s32 mModeIndex = -1;      // the entry whose mode the swap chain uses; -1 when windowed
    u8 mReductionTarget = 0;  // the bound target is half-size
    f32 mPersRate = 0.5f;
    cTrans mTrans[kTransNum];
    cRenderTable<StateCombination> mStateCombination{kTableMax};
    Pass mPass[kPassNum];
    cRenderTable<TempTexture> mTempTexture{kTableMax};
    cRenderTable<cTrans::Element*> mElement{kElementMax};
    ZeCriticalSection mElementLock;
    cRenderTable<SweepRun> mSweepRun{kElementMax / kSweepRun};
    ID3D10RenderTargetView* mpOffScreenTarget = nullptr;
    ID3D10DepthStencilView* mpOffScreenDepth = nullptr;       // multisampled depth
    ID3D10DepthStencilView* mpDepthStencilSurface = nullptr;  // single-sample depth, at least 2048 x 2048
    ID3D10ShaderResourceView* mpOffScreenTargetResource = nullptr;
    ID3D10ShaderResourceView* mpOffScreenDepthResource = nullptr;
    u32 mOffScreenSampleCount = 1;
    u32 mOffScreenSampleQuality = 0;
    cRenderTable<cTrans::VertexDecl*> mVertexDecl{kTableMax};
    cTrans::VertexBuffer* mpQuadVertexBuffer = nullptr;  // four 24-byte vertices for full-screen quads
    cRenderTable<ID3D10BlendState*> mBDState{kTableMax};
    cRenderTable<ID3D10RasterizerState*> mRSState{kTableMax};
    cRenderTable<ID3D10DepthStencilState*> mDSState{kTableMax};
    AppliedStates mApplied;
    u32 mStencilA = 0;           // bit 0 enable, bits 1-8 reference
    u32 mStencilB = 0x00001110;  // function, operations and masks
    cTrans::Texture* mpScreenTexture = nullptr;
    cTrans::Texture* mpScreenZTexture = nullptr;
    cTrans::Texture* mpReductionScreenTexture = nullptr;
    cTrans::Texture* mpScreenReductionZTexture = nullptr;
    cTrans::Texture* mpCacheFrameTexture = nullptr;
    cTrans::Texture* mpCapturedFrame = nullptr;  // the capture's staging copy of the last presented frame
    u8 mModesFromOutput = 1;
    s32 mRefreshRate = 0;  // wanted rate in Hz
    u8 mAdjustAspect = 0;
    cDisplayModeList mModes;
    u8 mDisableRendering = 0;
    u32 mFrameParity = 0;          // the recording-buffer index of the frame being recorded
    SortItem* mpSortList[2] = {};  // kSortItemMax items each, from the "System" heap
    u32 mSortCount[2] = {};
    SubmitStats mSubmitStats;

    // The frame.
    u8 mFrameInFlight = 0;
    u8 mParallelTrans = 1;    // units record on the job threads
    u8 mDynamicTrans = 1;     // with dynamic scheduling
    u8 mThreadRendering = 0;  // "RenderingThread" as the frame in flight started
    u8 mStoreFrameRequest = 0;
    std::atomic<u8> mRenderThreadQuit = 0;
    ZeOsThread mRenderThread;
    ZeEvent mStartEvent;  // auto-reset, unsignalled
    ZeEvent mDoneEvent;
    u8* mpCommandBuffer[2] = {};  // per parity, from the "System" heap
    u32 mCommandBufferSize = 0;
    u32 mFrameCounter = 0;
    cTrans::VertexBuffer* mpDynamicVB[2] = {};
    cTrans::IndexBuffer* mpDynamicIB[2] = {};
    u32 mDynamicIndex = 0;
    u32 mPSGPRCount = 80;
    s64 mRenderStart = 0;
    s64 mRenderTime = 0;  // counter ticks of the last submission
    // Quality control.
    u32 mQualityControl = 0;
    u32 mQuality = 2;
    u32 mMaxQuality = 4;
    u32 mMinQuality = 0;
    s64 mQualityRefTime = 0;
    s64 mQualityMargin = 0;
    u32 mQualityWait = 0;
    s64 mRenderTimeSample[3] = {};
    u32 mRenderTimeSampleNum = 0;
    // The shader log.
    u8 mWarmUpDone = 0;
    u8 mShaderWarming = 0;
    u8* mpShaderLog = nullptr;  // from the "System" heap
    u32 mShaderLogSize = 0;
};
