#pragma once
// The game's main object: its heaps, its systems in their fixed order, the game frame with its fixed
// steps, the network thread, the game's flag banks and the game's random numbers.
#include "ZeRandom.h"
#include "ZeThread.h"
#include "ZeWaitableTimer.h"
#include "cGameSystems.h"
#include "sMain.h"

#include <atomic>

class ZeHeapAllocator;
class ZePadDriver;
class cEffectModelSource;
class cEffectRenderer;
class cResource;
class rTexture;
class cUnit;
class sBattle;
class sCamera;
class sCapture;
class sDvdQueue;
class sGpuParticle;
class sInfoManager;
class sLight;
class sMessage;
class sPad;
class sPrim;
class sResource;
class sSceneBox;
class sScrEditData;
class sVelderEffect;
class sVelderCollision;
class sVelderHavok;
class sVelderKeyboard;
class sVelderMouse;
class sVelderRender;
class sVelderShader;
class sVelderSound;
class sVelderStorage;
class sVelderTool;
class sVelderUnit;
class sVibMgr;

class sVelderMain : public sMain {
    ZE_CLASS(sVelderMain, sMain)
public:
    enum Heap : u32 { Resource, System, Unit, Geom, Area, Effect, Temp, Array, Material, HeapNum };

    /// Bits of `mSystemFlag`.
    enum SystemFlag : u32 {
        SystemStorySkip = 0x4,  // the development story skip
        SystemNoSave = 0x8,     // the session keeps no save and allows no restart
        SystemWarmUp = 0x10,
        SystemBenchmark = 0x20,           // fixed random values, uncapped frame rate, tick measurement
        SystemDemoFadeIn = 0x100,         // a puppet demo fades back into play
        SystemFreeAmmo = 0x200,           // the player's weapons use no ammunition (offline, easy)
        SystemPlayerInvincible = 0x400,   // the player loses no life (offline, easy; or by user work 11)
        SystemExpositionOpen = 0x80000,   // an explanation window is open
        SystemPadOff = 0x100000,          // the player pads read no input
        SystemKeepLifeEnergy = 0x200000,  // the player keeps life and energy in trial battle
        SystemOutOfPlay = 0x2000000,      // the mission is not in play: no pause, hints or explanations
        SystemPauseScreen = 0x4000000,    // the pause screen is open
        SystemPuppetDemo = 0x8000000,     // an event puppet demo runs
        SystemNoEnergyUse = 0x10000000,   // no energy drain, and no life lost without energy
        SystemStartPosSkip = 0x40000000,  // the next start-position call is skipped
    };
    /// Bits of `mStatusFlag`: parts of the display hidden or held.
    enum StatusFlag : u32 {
        StatusNoMessage = 0x200000,  // the message windows stay inactive
        StatusNoCockpit = 0x400000,
        StatusNoTeamPanel = 0x800000,
        StatusNoActionPrompt = 0x1000000,
        StatusNoGauges = 0x2000000,
        StatusNoWeaponPanel = 0x4000000,
        StatusNoReticle = 0x8000000,
        StatusNoRadar = 0x10000000,
        StatusNoPda = 0x80000000,  // the PDA closes and does not open
        // five bits, set together when the player dies
        StatusPlayerDead =
            StatusNoActionPrompt | StatusNoGauges | StatusNoWeaponPanel | StatusNoReticle | StatusNoRadar,
        StatusPlayerDeadLast = 0x10000000,
    };
    /// Bits of `mDebugFlag[0]`.
    enum DebugFlag : u32 { DebugNoAbyss = 0x20 };

    static constexpr u32 kStopBankNum = 5;  // element 0 is the OR of elements 1-4
    static constexpr u32 kEventWordNum = 8;
    static constexpr u32 kMissionEventNum = 16;
    static constexpr u32 kMissionEventPageNum = 11;
    static constexpr u32 kMissionEndWord = 7;   // the `mMissionEventFlag` word that holds `kMissionEndBit`
    static constexpr u32 kMissionEndBit = 0x1;  // the mission has ended
    static constexpr u32 kSetBankNum = 8;
    static constexpr u32 kDebugNum = 5;
    static constexpr u32 kDebugDispNum = 2;
    static constexpr u32 kNetPeriodMs = 21;
    static constexpr u32 kResourceRingSize = 0x200000;
    static constexpr u32 kSeedStart = 35325;
    static constexpr u32 kSeedFirstFrame = 5619760;

    /// Creates the heaps, then the systems, then starts the network thread.
    sVelderMain();
    /// Stops the network thread, deletes the systems, then releases the heaps.
    ~sVelderMain() override;

    void registerProperties(ZePropertyList& list) override;
    /// The game frame: one step, or one to three whole steps with turbo.
    void move() override;
    void cleanup() override;
    /// The systems' tool-menu entries around the main system's own.
    void registerSystemMenu(ZePropertyList& list) override;
    /// Raises the quit request; the window never closes by itself, the game's quit takes over.
    bool onCloseRequest() override;

    /// Creates the nine heaps from the static "Default" allocator and points the slots at them.
    static void createHeaps();
    /// Destroys the heaps in shut-down order; the slots are emptied first.
    static void releaseHeaps();
    static ZeHeapAllocator* getHeap(Heap heap);
    /// Bytes a heap had in use right after its creation and right before its release.
    struct HeapUse {
        u32 mCreated = 0;
        u32 mReleased = 0;
    };
    static HeapUse getHeapUse(Heap heap);
    /// A block of the "Resource" heap (kind 0, the caller's alignment), the "Temp" heap (1, the caller's
    /// alignment) or the "System" heap (2, always 32-byte); null for another kind or a full heap. Only the
    /// low byte of the kind counts.
    static void* heapAlloc(u32 kind, u32 size, u32 alignment);
    static void heapFree(u32 kind, void* block);
    /// 16-byte aligned memory of the "Area" heap; null when it is full.
    static void* areaAlloc(u32 size);

    // Flag banks: every writer takes the lock; the element index is taken as a byte.
    void setSystemFlag(u32 mask);
    void clearSystemFlag(u32 mask);
    void toggleSystemFlag(u32 mask);
    void setStatusFlag(u32 mask);
    void clearStatusFlag(u32 mask);
    void toggleStatusFlag(u32 mask);
    void setStopMoveFlag(u32 mask, u32 index);
    void clearStopMoveFlag(u32 mask, u32 index);
    void toggleStopMoveFlag(u32 mask, u32 index);
    void writeStopMoveFlag(u32 value, u32 index);
    void setStopTransFlag(u32 mask, u32 index);
    void clearStopTransFlag(u32 mask, u32 index);
    void toggleStopTransFlag(u32 mask, u32 index);
    void writeStopTransFlag(u32 value, u32 index);
    /// Clears element 4 of both stop banks.
    void clearStopFlags4();
    /// `word` is the global event word 0-7; a word past them is left alone.
    void setGlobalEventFlag(u32 mask, u32 word);
    void clearGlobalEventFlag(u32 mask, u32 word);
    void toggleGlobalEventFlag(u32 mask, u32 word);
    /// One operation per global event word.
    void setGlobalEvent0Flag(u32 mask) { setGlobalEventFlag(mask, 0); }
    void setGlobalEvent1Flag(u32 mask) { setGlobalEventFlag(mask, 1); }
    void setGlobalEvent2Flag(u32 mask) { setGlobalEventFlag(mask, 2); }
    void setGlobalEvent3Flag(u32 mask) { setGlobalEventFlag(mask, 3); }
    void setGlobalEvent4Flag(u32 mask) { setGlobalEventFlag(mask, 4); }
    void setGlobalEvent5Flag(u32 mask) { setGlobalEventFlag(mask, 5); }
    void setGlobalEvent6Flag(u32 mask) { setGlobalEventFlag(mask, 6); }
    void setGlobalEvent7Flag(u32 mask) { setGlobalEventFlag(mask, 7); }
    void clearGlobalEvent0Flag(u32 mask) { clearGlobalEventFlag(mask, 0); }
    void clearGlobalEvent1Flag(u32 mask) { clearGlobalEventFlag(mask, 1); }
    void clearGlobalEvent2Flag(u32 mask) { clearGlobalEventFlag(mask, 2); }
    void clearGlobalEvent3Flag(u32 mask) { clearGlobalEventFlag(mask, 3); }
    void clearGlobalEvent4Flag(u32 mask) { clearGlobalEventFlag(mask, 4); }
    void clearGlobalEvent5Flag(u32 mask) { clearGlobalEventFlag(mask, 5); }
    void clearGlobalEvent6Flag(u32 mask) { clearGlobalEventFlag(mask, 6); }
    void clearGlobalEvent7Flag(u32 mask) { clearGlobalEventFlag(mask, 7); }
    void toggleGlobalEvent0Flag(u32 mask) { toggleGlobalEventFlag(mask, 0); }
    void toggleGlobalEvent1Flag(u32 mask) { toggleGlobalEventFlag(mask, 1); }
    void toggleGlobalEvent2Flag(u32 mask) { toggleGlobalEventFlag(mask, 2); }
    void toggleGlobalEvent3Flag(u32 mask) { toggleGlobalEventFlag(mask, 3); }
    void toggleGlobalEvent4Flag(u32 mask) { toggleGlobalEventFlag(mask, 4); }
    void toggleGlobalEvent5Flag(u32 mask) { toggleGlobalEventFlag(mask, 5); }
    void toggleGlobalEvent6Flag(u32 mask) { toggleGlobalEventFlag(mask, 6); }
    void toggleGlobalEvent7Flag(u32 mask) { toggleGlobalEventFlag(mask, 7); }
    void setMissionEventFlag(u32 mask, u32 index);
    void clearMissionEventFlag(u32 mask, u32 index);
    void toggleMissionEventFlag(u32 mask, u32 index);
    void setEnemySetFlag(u32 mask, u32 index);
    void clearEnemySetFlag(u32 mask, u32 index);
    void setAreaHitFlag(u32 mask, u32 index);
    void setBulletSetFlag(u32 mask, u32 index);
    void setDataBoxFlag(u32 mask);
    void clearDataBoxFlag(u32 mask);
    void toggleDataBoxFlag(u32 mask);
    /// Every bank but the debug words to 0.
    void resetFlags();
    /// The mission banks and event word 0 to 0; no lock.
    void clearMissionFlags();

    /// 10 in benchmark mode, else the game generator's next value; no lock.
    u32 rand();
    /// The next output scaled into [0, 1); 1.0 while the random values are fixed.
    f32 randomUnit();
    void reseed(u32 seed);
    void setSystemPause();
    void clearSystemPause();
    /// 0 ESRB, 1 CERO, 2 other.
    s32 getRatingSystem() const { return mRatingSystem; }
    void setRatingSystem(s32 rating) { mRatingSystem = rating; }
    bool hasAnyMissionClear() const;
    u32 getSystemTimerVF() const { return u32(mSystemTimerVF); }
    /// Whether `unit` is the special character of mode 1, 2 or 3.
    bool isSpChar0(const cUnit* unit) const { return isSpChar(unit, 1); }
    bool isSpChar1(const cUnit* unit) const { return isSpChar(unit, 2); }
    bool isSpChar2(const cUnit* unit) const { return isSpChar(unit, 3); }

    /// Combines the client elements of both stop banks and switches the move and draw flags of the units
    /// on every line whose bit changed.
    void propagateStopFlags();
    /// Tick start = now, count and rate 0; under the lock.
    void restartTickMeasure();
    void measureTickRate();
    /// `clear`: all results 0; else the tick rate becomes result `run` with its 100.0 mark. Then the rate
    /// is 0 and the generator is reseeded with 35325.
    void recordBenchmarkRun(bool clear, u32 run);
    /// The quit confirmation's answer: the next frame takes the exit path.
    void setQuit();

    /// The network thread: every period, the user-data task, the pump and the moves of the network
    /// system and the rule mediator, until the stop flag or a missing system ends it. Returns 0.
    static u32 networkThreadMain(void* main);
    /// The 64-bit frame clock of the last frame, milliseconds.
    u64 getFrameClock() const { return mFrameClock; }

    /// The game's main object, or null while the main system is another one.
    static sVelderMain* getInstance() { return zeCast<sVelderMain>(sMain::spInstance); }
    /// `rand` of the game's main object; 0 without one.
    static u32 drawRandom() {
        sVelderMain* main = getInstance();
        return main ? main->rand() : 0;
    }
    /// `randomUnit` of the game's main object; 0 without one.
    static f32 drawRandomUnit() {
        sVelderMain* main = getInstance();
        return main ? main->randomUnit() : 0.0f;
    }
    /// The step delta of the game systems: 1.0 with turbo, else the frame's delta; 1.0 without a main object.
    static f32 getStepDelta() {
        const sVelderMain* main = getInstance();
        return !main || main->mIsUseTurbo ? 1.0f : main->getDeltaTime();
    }

    bool isInputBlocked() const override { return mInputBlock != 0; }

    ZeRandom& getRandom() { return mRandom; }
    sResource* getResource() const { return mpResource; }
    sInfoManager* getInfoManager() const { return mpInfoManager; }
    sBattle* getBattle() const { return mpBattle; }
    sVelderUnit* getUnit() const { return mpUnit; }
    sVelderRender* getRender() const { return mpRender; }
    sVelderCollision* getCollision() const { return mpCollision; }
    sSceneBox* getSceneBox() const { return mpSceneBox; }
    f32 getBaseFps() const { return mBaseFps; }
    f32 getUnclampedDelta() const { return mUnclampedDelta; }
    f32 getSlowRate() const { return mSlowRate; }
    u32 getExitCount() const { return mExitCount; }
    bool isQuit() const { return mIsQuit != 0; }
    /// The game info's quit request (the main object's own while there is no game info).
    bool isQuitRequest() const;
    bool isSystemPause() const { return mIsSystemPause; }
    /// The platform overlay (the LIVE guide) is open.
    bool isSystemOverlay() const { return mIsSystemOverlay; }
    void setSystemOverlay(bool open) { mIsSystemOverlay = open; }
    bool isMatchStall() const { return mIsMatchStall; }
    bool isOnlineStall() const { return mIsOnlineStall; }
    f32 getTickRate() const { return mTickRate; }
    u32 getTickCount() const { return mTickCount; }
    f32 getBenchmarkResult(u32 run) const { return mBenchmarkResult[run & 1]; }
    f32 getBenchmarkMark(u32 run) const { return mBenchmarkMark[run & 1]; }
    bool isNetworkThreadRunning() const { return mNetThread.isRunning(); }

    /// Test setting: system allocations after this many fail (the heaps are made inside the constructor).
    static u32 sSystemAllocLimit;
    /// Test setting: the controllers the pad system is made over; the system's when null.
    static ZePadDriver* spPadDriver;

    // Flag banks, in declaration order.
    u32 mSystemFlag = 0;
    u32 mStatusFlag = 0;
    u32 mStopMoveFlag[kStopBankNum] = {};
    u32 mStopTransFlag[kStopBankNum] = {};
    u32 mGlobalEventFlag[kEventWordNum] = {};
    u32 mGlobalSpareFlag = 0;
    u32 mMissionEventFlag[kMissionEventNum] = {};
    u32 mEnemySetFlag[kSetBankNum] = {};
    u32 mAreaHitFlag[kSetBankNum] = {};
    u32 mBulletSetFlag[kSetBankNum] = {};
    u32 mDataBoxFlag = 0;
    u32 mFilterSetFlag = 0;
    u32 mMissionSpareFlag = 0;
    u32 mDebugFlag[kDebugNum] = {};
    u32 mDebugDispFlag[kDebugDispNum] = {};

    // Published state.
    u32 mSystemTimer = 0;
    f32 mSystemTimerVF = 0.0f;
    f32 mSystemTimerVFStep = 1.0f;  // what the last step added to `mSystemTimerVF`; not published
    u32 mStartStage = 0;
    bool mStartStageEnable = false;
    bool mIsHiDef = false;
    u8 mHdTvMode = 0;
    u8 mSlowRequest = 0;  // 2 from the player think while its slow-motion trigger is held; halved every frame
    u8 mInputBlock = 0;   // frames during which the pads ignore new presses
    f32 mWorkRate = 1.0f;
    u32 mNetTimerTickDelta = 0;
    f32 mNetDeltaTime = 1.0f;  // the frame step of online play: the frame's time before slow motion and the
                               // clamp of slow frames
    u8 mFrameRate = 0;
    bool mIsUseTurbo = false;
    bool mIsFakeVariableFrame = true;
    f32 mRemainRate = 0.0f;
    s32 mTurboCnt = 0;
    bool mIsLimitBreak = false;
    f32 mLimitBreakTimer = 0.0f;
    bool mIsLimitBreakCancel = false;
    f32 mBaseFps = 29.9699f;
    f32 mFakeDeltaTimeMax = 2.0f;
    f32 mFakeFpsMin = 15.0f;
    f32 mFakeFpsMax = 120.0f;
    f32 mFakeFpsMaxSp = 10000.0f;
    f32 mLimitBreakTime = 299.699f;
    bool mIsMouseMoveLimitWindow = false;
    u8 mIsPauseReq = 0;             // 1 while something asks for the pause menu
    bool mIsPauseAlertReq = false;  // the pause menu opens with the alert of the lost connection
    bool mIsDeltaClamp = false;     // the next frame steps by the largest delta
    u32 mFrameSkipBits = 0;
    f32 mSlowFrameTime = 0.0f;
    bool mIsUseLinkData = false;
    u8 mSpCharMode = 0;
    bool mIsOpenSp00 = false;
    bool mIsOpenSp01 = false;
    bool mIsOpenSp02 = false;
    bool mIsOpenEventView = true;
    bool mIsCursorUsed = false;  // a screen took the mouse this step
    u8 mIsPcLock = 0;            // keyboard and mouse may not drive the game
    u8 mIsForceCursor = 0;       // the cursor may be hidden whatever the player does
    u8 mIsCursorHidden = 0;      // the pad system hid the cursor this frame
    u8 mDevSwitch = 0;           // 1: the development aids (the story-skip start of a new game)

protected:
    /// Ends the network thread and waits for it; a second call does nothing.
    void stopNetworkThread();

private:
    /// Counts a system allocation; false once `sSystemAllocLimit` of them were made.
    bool takeSystemAlloc();
    template <class T, class... Args>
    T* createSystem(Args... args);
    cSystem* createSystem(cGameSystems::Kind kind);
    void createSystems();
    void deleteSystems();
    void startNetworkThread();
    /// One game step; `first` is false for the second and third step of a turbo frame.
    void step(bool first);
    /// The step's deltas: the online one, slow motion's ramp and the clamps.
    void advanceStepTime();
    /// The per-step resets of the systems and the frame's start, before anything moves.
    void beginStep(bool first);
    /// Every system's move of the step in order, and the frame's end.
    void moveSystems(bool first);
    /// The limit-break clamp of a step whose delta before the clamp was `delta`.
    void clampDelta(f32 delta);
    /// Takes the exit path once the quit flag is set; true while the frame must not step.
    bool exitPath();
    void markStalls();
    u32 getNetworkState() const;
    bool isSpChar(const cUnit* unit, u8 mode) const;
    template <class F>
    void lockedWrite(F write);

    ZeRandom mRandom;
    s32 mRatingSystem = 2;
    bool mIsSystemPause = false;
    bool mIsSystemOverlay = false;
    f32 mUnclampedDelta = 1.0f;
    f32 mSlowRate = 0.0f;
    u8 mIsQuit = 0;
    u8 mIsQuitRequest = 0;  // the quit request while there is no game info
    u32 mExitCount = 0;
    u64 mFrameClock = 0;
    u64 mFrameClockLast = 0;
    bool mIsMatchStall = false;
    bool mIsOnlineStall = false;
    u64 mTickStart = 0;
    u32 mTickCount = 0;
    f32 mTickRate = 0.0f;
    f32 mBenchmarkResult[2] = {};
    f32 mBenchmarkMark[2] = {};
    u32 mSystemAllocNum = 0;

    ZeWaitableTimer mNetTimer;
    ZeOsThread mNetThread;
    u32 mNetPeriod = kNetPeriodMs;
    std::atomic<u8> mNetStop = 0;

    // The systems, as published; created in construction order, deleted in destruction order.
    sInfoManager* mpInfoManager = nullptr;
    sBattle* mpBattle = nullptr;
    sVelderRender* mpRender = nullptr;
    sVelderTool* mpTool = nullptr;
    sVelderUnit* mpUnit = nullptr;
    sResource* mpResource = nullptr;
    sCamera* mpCamera = nullptr;
    sPad* mpPad = nullptr;
    sVelderKeyboard* mpKeyboard = nullptr;
    sVelderMouse* mpMouse = nullptr;
    sVibMgr* mpVibMgr = nullptr;
    sPrim* mpPrim = nullptr;
    sVelderEffect* mpEffect = nullptr;
    cEffectRenderer* mpEffectDraw = nullptr;            // the effect units' draws and lights
    cEffectModelSource* mpEffectModelSource = nullptr;  // the model joints the effect strips follow
    sVelderCollision* mpCollision = nullptr;
    cSystem* mpItemManager = nullptr;
    cSystem* mpNetRuleMediator = nullptr;
    sLight* mpLight = nullptr;
    sVelderShader* mpShader = nullptr;
    sCapture* mpCapture = nullptr;
    cSystem* mpAreaManager = nullptr;
    cSystem* mpPathFind = nullptr;
    sMessage* mpMessage = nullptr;
    sVelderSound* mpSound = nullptr;
    cSystem* mpNetwork = nullptr;
    sDvdQueue* mpDvdQueue = nullptr;
    cSystem* mpAreaHit = nullptr;
    cSystem* mpAreaSet = nullptr;
    sVelderHavok* mpHavok = nullptr;
    sScrEditData* mpScrEditData = nullptr;
    sVelderStorage* mpStorage = nullptr;
    sGpuParticle* mpGpuParticle = nullptr;
    sSceneBox* mpSceneBox = nullptr;
};

/// The length of this step in frames.
inline f32 frameStep() { return sVelderMain::getStepDelta(); }

/// The registered resource of that class and name when there is one (resources of a loaded archive
/// included), else the loaded file when it exists, else null with nothing loaded.
cResource* velderLoadOptional(const ZeClassInfo* record, const char* name, u32 flags);
/// The resource of class `record` and that name, loaded when it is not there yet, with a reference for the
/// caller, or null (a resource of another class under that name is let go).
cResource* velderLoadOfClass(const ZeClassInfo* record, const char* name);
/// `velderLoadOfClass` for the class `T`.
template <class T>
T* velderLoadTyped(const char* name) {
    return static_cast<T*>(velderLoadOfClass(&T::sClassRecord, name));
}
