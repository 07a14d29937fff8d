#pragma once
// The renderer system over Direct3D 9: the Direct3D object and device, the adapter's capabilities, the
// per-frame buffers and the rendering thread, and the result checker of every Direct3D 9 call.
#include "ZeCubic.h"
#include "ZeEvent.h"
#include "ZeThread.h"
#include "cAppRenderer.h"
#include "cRenderDisplay.h"
#include "cRenderPass.h"
#include "cRenderTable.h"
#include "cRenderTempTexture.h"
#include "cTransElement.h"

#include <atomic>

struct IDirect3D9;
struct IDirect3DDevice9;
struct IDirect3DSurface9;
struct _D3DPRESENT_PARAMETERS_;

class sRender : public cRenderDisplay, public cAppRenderer {
    ZE_CLASS(sRender, cSystem)
public:
    static constexpr u32 kFrameBufferBytes = 0x80000;  // the second buffer of each frame half
    static constexpr u32 kPassNum = 12;
    /// Nominal size of the temporary-texture and declaration tables; each grows when full.
    static constexpr u32 kTableMax = 256;
    /// The per-frame dynamic buffers: write-only and dynamic, in the default pool.
    static constexpr u32 kDynamicFlags = cTrans::Element::FlagWriteOnly | cTrans::Element::FlagDynamic;
    /// Nominal size of the element table; it grows from the "System" heap when full.
    static constexpr u32 kElementMax = 4096;
    static constexpr u32 kSweepRun = 128;  // elements per sweep job
    static constexpr u32 kTransNum = 8;    // recording contexts
    static constexpr s32 kSharedDepthSide = 2048;
    static constexpr u32 kSortItemMax = 65536;  // items of one merged list
    static constexpr u32 kDefaultBlend = cTrans::kDefaultBlend;

    /// An item of a merged sort list: the record and its key.
    struct SortItem {
        const void* mpRecord = nullptr;
        u32 mKey = 0;
    };
    /// What one execution called on the device, for tests and benchmarks.
    struct ExecuteStats {
        u32 mDraws = 0;          // draw calls and draw routines
        u32 mSkippedDraws = 0;   // masked, without a target or without a vertex shader
        u32 mRenderStates = 0;   // SetRenderState calls of draws
        u32 mShaders = 0;        // SetVertexShader and SetPixelShader calls
        u32 mConstants = 0;      // SetShaderConstantF/I/B calls
        u32 mTextures = 0;       // SetTexture calls of draws
        u32 mTargets = 0;        // SetRenderTarget calls of target commands
        u32 mCopies = 0;         // StretchRect copies
        u32 mSkippedCopies = 0;  // copies equal to the last with nothing cleared or retargeted between
    };

    /// The engine's factory arguments.
    sRender();
    /// Resolution preset 1 = 640 x 480, 2 and 4 = 1280 x 720, 3 = 1920 x 1080 as the first render size.
    /// `unusedSize` is accepted and ignored.
    sRender(u32 presentInterval, u32 resolutionPreset, u32 frameCommandBytes, u32 unusedSize,
            u32 dynamicVertexBytes, u32 dynamicIndexNum);
    ~sRender() override;

    /// The quality, presentation, display, gamma, profile, mode, table, frame, shader and capability groups.
    void registerProperties(ZePropertyList& list) override;

    /// Out of memory, unsupported calls and the named codes end the program; every other result returns.
    static void checkResult(s32 result, const char* call);
    /// The text `checkResult` ends the program with, written into `buffer`; its length, 0 for results
    /// that return.
    static u32 formatResult(s32 result, const char* call, char* buffer, u32 size);

    IDirect3D9* getD3D() const { return mpD3D; }
    IDirect3DDevice9* getDevice() const { return mpD3DDevice; }
    /// The running renderer's device.
    static IDirect3DDevice9* device() { return spInstance->getDevice(); }
    IDirect3DSurface9* getBackBufferSurface() const { return mpBackBufferSurface; }
    /// The size every render target follows.
    const Size& getBackBufferSize() const { return mScreenSize; }
    /// The device back buffer's size.
    const Size& getDisplayModeSize() const { return mBackBufferSize; }
    const char* getDeviceName() const { return mCaps.mDeviceName; }
    /// The graphics device's description.
    const char* getDescription() const { return mCaps.mDeviceName; }
    /// The back buffer's format index: always ARGB8 here.
    u32 getBackBufferFormatIndex() const { return 0; }
    bool isRenderingThread() const { return mParallelRendering != 0; }
    void setRenderingThread(bool on) { mParallelRendering = on ? 1 : 0; }
    const u8* getCommandBuffer(u32 half) const { return mpCommandBuffer[half]; }
    u32 getCommandBufferSize() const { return mCommandBufferSize; }
    /// The merged command list of a frame half and its length.
    const SortItem* getSortList(u32 half) const { return mpSortList[half]; }
    u32 getSortCount(u32 half) const { return mSortCount[half]; }
    cTrans::VertexBuffer* getDynamicVertexBuffer(u32 half) const { return mpDynamicVB[half]; }
    cTrans::IndexBuffer* getDynamicIndexBuffer(u32 half) const { return mpDynamicIB[half]; }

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
    /// "PresentThreshold" is published writable but not used here.
    void setPresentThreshold(u32) {}
    /// Empty in the engine; the game's renderer refreshes its settings here.
    virtual void refreshSettings() {}

    /// The multisample type and quality of an "MSAA" choice; (0, 0) for none.
    struct Multisample {
        u32 mType = 0;
        u32 mQuality = 0;
    };
    static Multisample multisampleOf(u32 choice);
    /// The depth surface every target shares: the render size, at least 2048 on each side.
    static Size sharedDepthSize(Size screen);
    /// Entry i of each channel = its curve at i / 256 × 65535.
    static void computeGammaRamp(const ZeEaseCurve (&curves)[3], u16 (&ramp)[3][256]);

    /// Merges the contexts' sorted lists into the list of `parity`: the smallest key first, equal keys from
    /// the lower context first; at most kSortItemMax items.
    void mergeSortList(u32 parity, cTrans* const* contexts, u32 num);
    /// The recording index of the frame being recorded; `render` plays the other half.
    u32 getFrameParity() const { return mFrameParity; }
    bool isRenderingDisabled() const { return mDisableRendering != 0; }
    void setRenderingDisabled(bool on) { mDisableRendering = on ? 1 : 0; }
    /// The device's default render states at the start of a frame's execution.
    void beginDeviceFrame();
    /// Executes the merged list of the half not being recorded on the device, every state set only when it
    /// changes; nothing while rendering is disabled or a reset is pending.
    void render();
    const ExecuteStats& getExecuteStats() const { return mExecuteStats; }
    /// Sampler descriptor `index` of the shader system on a sampler (vertex samplers: 257 + n).
    void applySampler(u32 index, IDirect3DDevice9* device, u32 sampler, bool pixel);

    // Quad passes recorded into a context.
    /// A full-screen quad of the colour over the stored frame, under the blend word.
    void fillScreen(cTrans& trans, u32 colour, u32 blend);
    /// The screen texture packed into the stored frame (half width).
    void storeFrame(cTrans& trans);
    /// The reduced-resolution targets: the viewport copied into the screen texture, colour and depth
    /// reduced, and the reduced target bound with the half-size flag.
    void beginReducedScene(cTrans& trans);
    /// The reduced target drawn back over the screen texture.
    void composeReducedScene(cTrans& trans);
    /// One quad into `viewport` with the texture coordinates of `source` over a source of `width` x
    /// `height` (half-texel centred), the colour and the depth-raster word.
    void drawTexturedRect(const cTrans::Rect& source, const cTrans::Rect& viewport, cTrans& trans, f32 width,
                          f32 height, u32 colour, u32 drawState);
    /// Half-float filtering as the adapter reported it; tests force it.
    void setHDRFiltering(bool on) { mCaps.mHDRFiltering = on; }

    // The frame, on the main thread: hand-over, build, present.
    /// Hands the recorded frame over: the parity flips and the frame executes on the rendering thread, or
    /// at the next wait without it. Nothing while a frame is in flight.
    void beginFrame();
    /// The frame build: the contexts' shares of the half, the viewports and units recorded, the screen
    /// level on the back buffer, the sort and merge, the quality control. Nothing while a reset is pending.
    void move() override;
    /// Waits for the frame in flight, draws the LIVE overlay and presents (a lost device asks for a reset);
    /// ends the object frame, sweeps the elements and applies a requested reset.
    void endFrame();
    /// Waits until the frame in flight was executed, or executes it here when it was not handed over.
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
    /// Records the units drawn in viewport `viewportNo` into the contexts (one per job thread).
    void drawUnits(cTrans* const* contexts, u32 viewportNo);
    /// The screen texture into the present rectangle of the back buffer.
    void drawScreen(cTrans& trans);
    /// Clears of the back-buffer bands outside the present rectangle.
    void clearPresentBorders(cTrans& trans);
    /// The frame build: the contexts' shares, the viewports and units, the screen level into the back buffer,
    /// the sort and merge.
    void buildFrame();
    /// The LIVE overlay into the back buffer.
    void renderLiveOverlay();
    /// The frame's execution time since `beginDeviceFrame`.
    void endRenderTiming();
    /// After a frame build: the quality level by the render time against the frame budget.
    void controlQuality();
    /// The quality control with a given render time and counter frequency.
    void controlQuality(s64 renderTime, s64 frequency);
    /// Executions per second the last render time allows; 0 before the first.
    f32 getRenderFps() const;
    s64 getRenderTime() const { return mRenderTime; }
    u32 getFrameCounter() const { return mFrameCounter; }
    bool isFrameInFlight() const { return mFrameInFlight != 0; }
    u32 getQuality() const { return mQuality; }
    void setQualityRange(u32 minimum, u32 maximum) {
        mMinQuality = minimum;
        mMaxQuality = maximum;
    }
    void setQualityControl(u32 control) { mQualityControl = control; }
    s64 getQualityMargin() const { return mQualityMargin; }
    u32 getQualityWait() const { return mQualityWait; }
    /// Asks the next frame to keep its picture in the cache frame texture.
    void requestStoreFrame() { mStoreFrameRequest = 1; }
    bool isStoreFrameRequested() const { return mStoreFrameRequest != 0; }
    /// Applies the reset-request word: every device object gives up its default-pool objects, the device
    /// is reset with the new present parameters and the frame surfaces are made again. Nothing while the
    /// word is 0 or the device is lost.
    void resetDevice();
    /// The three gamma curves on the device.
    void applyGamma();
    bool isGammaDirty() const { return mGammaDirty != 0; }
    /// Waits for the GPU to finish what it was given.
    void flushGpu();
    /// The frame cleanup: the frame finished, the recorders emptied and both frames' use marks swept.
    void cleanup() override;
    /// Device resets done (a refresh-rate change resets twice).
    u32 getResetCount() const { return mResetCount; }

    // The frame surfaces and textures, made by every reset.
    IDirect3DSurface9* getOffScreenTarget() const { return mpOffScreenTarget; }
    IDirect3DSurface9* getOffScreenDepth() const { return mpOffScreenDepth; }
    IDirect3DSurface9* getDepthStencilSurface() const { return mpDepthStencilSurface; }
    IDirect3DSurface9* getRenderTargetSurface() const { return mpRenderTargetSurface; }
    cTrans::Texture* getScreenTexture() const { return mpScreenTexture; }
    cTrans::Texture* getScreenZTexture() const { return mpScreenZTexture; }
    cTrans::Texture* getReductionScreenTexture() const { return mpReductionScreenTexture; }
    cTrans::Texture* getScreenReductionZTexture() const { return mpScreenReductionZTexture; }
    cTrans::Texture* getCacheFrameTexture() const { return mpCacheFrameTexture; }

    // The shader log and warm-up.
    static constexpr u32 kShaderLogColumnMax = 0x1000000;  // the column of a log entry: bits 8-31
    /// Reads "shaderlog.slg" from the native folder; kept when its magic and version match.
    void loadShaderLog();
    /// Writes every in-range combination whose vertex and pixel shaders exist on the device; false when
    /// the file cannot be written.
    bool saveShaderLog();
    /// One logged entry per call: its shaders made and drawn once per permitted boolean combination
    /// behind a progress bar; true (the frame may run) without a log, while disabled or once finished.
    bool warmUpShaders() override;
    bool isWarmUpPending() const override { return mpShaderLog && mShaderWarming && !mIsWarmUpDone; }
    void setWarmUpEnable(bool on) { mShaderWarming = on ? 1 : 0; }
    /// Cleared when a setting changes what the shaders compute, so that the next idle frame warms them up
    /// again from the start.
    void setWarmUpDone(bool done) {
        mIsWarmUpDone = done ? 1 : 0;
        if (!done)
            mWarmUpDrawn = 0;
    }
    bool isWarmUpDone() const { return mIsWarmUpDone != 0; }
    const u8* getShaderLog() const { return mpShaderLog; }
    u32 getShaderLogSize() const { return mShaderLogSize; }
    u32 getWarmUpTotal() const { return mWarmUpTotal; }
    u32 getWarmUpDrawn() const { return mWarmUpDrawn; }
    bool isVSync() const override { return isVSyncOn(); }
    bool isFullScreen() const override { return isFullScreenMode(); }
    void clearFullScreenMode() override { mFullScreen = 0; }
    void changeDisplayMode(bool fullScreen, s32 width, s32 height, bool restore) override {
        cRenderDisplay::changeDisplayMode(fullScreen, {width, height}, restore);
    }
    s32 getBufferWidth() const override { return mScreenSize.w; }
    s32 getBufferHeight() const override { return mScreenSize.h; }
    s32 getDisplayWidth() const override { return mBackBufferSize.w; }
    s32 getDisplayHeight() const override { return mBackBufferSize.h; }
    void getPresentArea(s32& left, s32& top, s32& right, s32& bottom) const override {
        const cPresentRect& rect = getPresentRect();
        left = rect.left;
        top = rect.top;
        right = rect.right;
        bottom = rect.bottom;
    }
    /// Presents the back buffer once (the window's paint); a lost device asks for a reset.
    void presentOnce() override;

    void enumDisplayModes() override;

    /// Recording context `index` (0 to 7).
    cTrans& getTrans(u32 index) { return mTrans[index]; }
    /// "mPersRate": the block depth scale is 1 / (it × projection[1][1]).
    f32 getPersRate() const { return mPersRate; }

    /// The profile record of one render phase.
    using Pass = cRenderPass;
    Pass& getPass(u32 index) { return mPass[index]; }
    /// A pooled temporary render texture.
    using TempTexture = cRenderTempTexture;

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
    u32 getVertexDeclNum() const { return mVertexDecl.num(); }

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

    /// The renderer; set by its constructor, cleared by its destructor.
    static sRender* spInstance;

protected:
    DeviceState getDeviceState() const override;
    Size getClientSize() const override;
    /// Present of the whole back buffer to the window; the device's result.
    virtual long presentBackBuffer();

private:
    /// One execution's filter of device calls.
    class Execution;
    friend class Execution;

    /// Creates the Direct3D object and the device, or ends the program.
    void createDevice();
    /// The device name and every capability field.
    void readAdapterCaps();
    /// Registers the graphics and display settings items with the application.
    void registerItems();
    /// Names the twelve pass records and sets their register budgets.
    void initPasses();
    /// A new temporary texture holding one reference for the table and one for the caller.
    static cTrans::Texture* newTempTexture(u32 width, u32 height, u32 format, u32 flags);
    /// True when an entry other than `except` names the texture (under `pool` when it is given).
    bool isTempTextureNamed(const cTrans::Texture* texture, u32 except, const char* pool) const;
    /// Releases every temporary texture once and empties the table.
    void releaseTempTextures();
    /// The rendering thread's loop: one frame per start event until the quit byte is set.
    static u32 renderThreadMain(void* renderer);
    /// The frame's execution with its default states and render time.
    void renderTimed();
    /// The frame's start past the device's part: the counters, the object frame, and the rendering thread
    /// woken when it renders in parallel.
    void launchFrame();
    void releaseDevice();
    /// The present parameters of the current mode with `rate` as the full-screen refresh rate.
    void fillPresentParameters(_D3DPRESENT_PARAMETERS_& present, u32 rate) const;
    /// The surfaces and textures of the frame for the current settings, and their release.
    void createFrameSurfaces();
    void releaseFrameSurfaces();
    void applyGammaRamp(const ZeEaseCurve (&curves)[3]);

    /// One sweep job's run of the element table.
    struct SweepRun {
        sRender* mpRender = nullptr;
        u32 mBegin = 0, mEnd = 0;
        u32 mDeleted = 0;
    };
    static void sweepRun(void* object, uintptr_t argument, uintptr_t clearIndex);
    /// Deletes the element when nobody holds it; true when it was deleted.
    static bool deleteIfFree(cTrans::Element* element);
    /// The warm-up's progress bar on the back buffer, presented.
    void drawWarmUpBar(u32 progress);
    // The property groups, in the list's order.
    void addPropertyGroup(ZePropertyList& list, const char* name);
    void registerQualityProperties(ZePropertyList& list);
    void registerGammaProperties(ZePropertyList& list);
    void registerProfileProperties(ZePropertyList& list);
    void registerModeProperties(ZePropertyList& list);
    void registerFrameTextureProperties(ZePropertyList& list);
    void registerCapsProperties(ZePropertyList& list);

    IDirect3D9* mpD3D = nullptr;
    IDirect3DDevice9* mpD3DDevice = nullptr;
    u32 mD3DAdapter = 0;
    u32 mD3DDeviceType = 1;  // hardware
    IDirect3DSurface9* mpBackBufferSurface = nullptr;
    u8 mParallelRendering = 0;  // "RenderingThread"
    u8 mFPS = 0;                // "FPS": show the frame rate
    ZeEaseCurve mGammaCurve[3] = {{0.33333f, 0.66666f}, {0.33333f, 0.66666f}, {0.33333f, 0.66666f}};
    u8* mpCommandBuffer[2] = {};   // per frame half, from the "System" heap
    SortItem* mpSortList[2] = {};  // kSortItemMax items each, from the "System" heap
    u32 mSortCount[2] = {};
    u32 mFrameParity = 0;
    u8 mDisableRendering = 0;
    // The frame.
    u8 mFrameInFlight = 0;
    u8 mThreadRendering = 0;  // "RenderingThread" as the frame in flight started
    u8 mParallelTrans = 1;    // units record on the job threads
    u8 mDynamicTrans = 1;     // with dynamic scheduling
    u32 mFrameCounter = 0;
    u32 mDynamicIndex = 0;
    s64 mRenderStart = 0;
    s64 mRenderTime = 0;  // counter ticks of the last execution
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
    ExecuteStats mExecuteStats;
    u32 mCommandBufferSize = 0;
    cTrans::VertexBuffer* mpDynamicVB[2] = {};
    cTrans::IndexBuffer* mpDynamicIB[2] = {};
    std::atomic<u8> mRenderThreadQuit = 0;
    ZeOsThread mRenderThread;
    ZeEvent mStartEvent;  // auto-reset, unsignalled
    ZeEvent mDoneEvent;
    Pass mPass[kPassNum];
    cTrans mTrans[kTransNum];
    f32 mPersRate = 0.5f;
    u32 mPSGPRCount = 80;
    const char* mpAdapterName = mCaps.mDeviceName;  // the "DeviceName" property
    cRenderTable<TempTexture> mTempTexture{kTableMax};
    cRenderTable<cTrans::VertexDecl*> mVertexDecl{kTableMax};
    cRenderTable<cTrans::Element*> mElement{kElementMax};
    ZeCriticalSection mElementLock;
    cRenderTable<SweepRun> mSweepRun{kElementMax / kSweepRun};
    u8 mIsWarmUpDone = 0;
    // The shader log and the warm-up's place in it.
    u8* mpShaderLog = nullptr;  // from the "System" heap
    u32 mShaderLogSize = 0;
    u8 mShaderWarming = 0;  // the game enables the warm-up
    u32 mWarmUpTotal = 0;
    u32 mWarmUpDrawn = 0;
    u32 mWarmUpEntry = 0;
    u32 mWarmUpCombination = 0;
    s32 mWarmUpProgress = -1;
    u8 mGammaDirty = 0;
    u8 mStoreFrameRequest = 0;
    u32 mResetCount = 0;
    IDirect3DSurface9* mpOffScreenTarget = nullptr;
    IDirect3DSurface9* mpOffScreenDepth = nullptr;
    IDirect3DSurface9* mpDepthStencilSurface = nullptr;
    IDirect3DSurface9* mpRenderTargetSurface = nullptr;
    cTrans::Texture* mpScreenTexture = nullptr;
    cTrans::Texture* mpScreenZTexture = nullptr;
    cTrans::Texture* mpReductionScreenTexture = nullptr;
    cTrans::Texture* mpScreenReductionZTexture = nullptr;
    cTrans::Texture* mpCacheFrameTexture = nullptr;
};
