/*
 * Owns the game's heaps, its systems and the network thread, and drives them frame by frame. The
 * constructor makes the heaps before the systems and starts the thread last; the destructor ends
 * the threads, then deletes the systems, then the heaps. A frame enters through move, which deals
 * with quitting, works out how many steps to run and calls step for each; step settles the delta
 * time, prepares the systems and moves them in a fixed order. Flag words steer much of this, and
 * their setters write under the system lock. A system may be absent, so its pointer is tested
 * before use.
 */
#include "sVelderMain.h"

#include "FwLive.h"
#include "FwOs.h"
#include "ZeHeapAllocator.h"
#include "ZeInputDevice.h"
#include "cCharacterState.h"
#include "cEffectDraw.h"
#include "cGameNetwork.h"
#include "cModelEffectSource.h"
#include "cResMan.h"
#include "cResource.h"
#include "cUnit.h"
#include "cVelderStartup.h"
#include "rTexture.h"
#include "sApp.h"
#include "sBattle.h"
#include "sCamera.h"
#include "sCapture.h"
#include "sDvdQueue.h"
#include "sGpuParticle.h"
#include "sInfoManager.h"
#include "sLight.h"
#include "sMessage.h"
#include "sPad.h"
#include "sPrim.h"
#include "sResource.h"
#include "sSceneBox.h"
#include "sScrEditData.h"
#include "sVelderCollision.h"
#include "sVelderEffect.h"
#include "sVelderHavok.h"
#include "sVelderKeyboard.h"
#include "sVelderMouse.h"
#include "sVelderPad.h"
#include "sVelderRender.h"
#include "sVelderShader.h"
#include "sVelderSound.h"
#include "sVelderStorage.h"
#include "sVelderTool.h"
#include "sVelderUnit.h"
#include "sVibMgr.h"
#include "uEffectEdit.h"

#include <functional>

ZE_CLASS_DEFINE(sVelderMain, sMain, Static)

namespace {

using Heap = sVelderMain::Heap;

struct HeapDesc {
    const char* mpName;
    u16 mType;
    u32 mSize;
};

// Indexed by the Heap enum: createHeaps takes entry i for heap i, so a row moved here without the
// enum gives a heap another one's name and size.
constexpr HeapDesc kHeapDesc[sVelderMain::HeapNum] = {
    {"Resource", 3, 0x10000000}, {"System", 3, 0x3600007}, {"Unit", 3, 0x1400000},
    {"Geom", 3, 0x200000},       {"Area", 3, 0x100000},    {"Effect", 3, 0xA00000},
    {"Temp", 3, 0x1600000},      {"Array", 3, 0x400000},   {"Material", 1, 0x100000},
};

// releaseHeaps walks this list, so it must name each heap exactly once; one left out would be
// neither destroyed nor have its final use recorded.
constexpr Heap kReleaseOrder[sVelderMain::HeapNum] = {
    sVelderMain::Resource, sVelderMain::Unit,   sVelderMain::System, sVelderMain::Geom, sVelderMain::Area,
    sVelderMain::Material, sVelderMain::Effect, sVelderMain::Temp,   sVelderMain::Array};

ZeHeapAllocator* sHeap[sVelderMain::HeapNum] = {};
// These figures outlast the heaps: releaseHeaps nulls the heap pointers but leaves the numbers to
// be read afterwards.
sVelderMain::HeapUse sHeapUse[sVelderMain::HeapNum] = {};

// move cuts a larger backlog to this before converting it to s32, which keeps the conversion in
// range.
constexpr f32 kTurboRemainMax = 1000000.0f;
constexpr u32 kTurboStepMax = 3;
constexpr f32 kSlowRateMin = 20.0f;
constexpr f32 kSlowRateMax = 120.0f;
constexpr u64 kMatchStallMs = 1000;
constexpr u32 kCaptionHitTest = 2;

// Nulls the owner's pointer after the delete, so later null tests skip the system and a second
// delete does nothing.
template <class T>
void deleteSystem(T*& system) {
    delete system;
    system = nullptr;
}

/// Particles of the GPU particle system's frame buffer.
constexpr u32 kGpuParticleCapacity = 65536;

}  // namespace

// All bits set means no limit in practice. With a limit of 2 only the resource and unit systems
// are made, and createSystem yields null from then on.
u32 sVelderMain::sSystemAllocLimit = ~0u;
ZePadDriver* sVelderMain::spPadDriver = nullptr;

bool sVelderMain::takeSystemAlloc() {
    // Only granted creations are counted, so once the limit is reached each further request is
    // refused.
    if (mSystemAllocNum >= sSystemAllocLimit)
        return false;
    ++mSystemAllocNum;
    return true;
}

// Arguments are taken by value, so a caller that must pass a reference wraps it in std::ref. A
// refused creation returns null without running T's constructor.
template <class T, class... Args>
T* sVelderMain::createSystem(Args... args) {
    return takeSystemAlloc() ? new T(args...) : nullptr;
}

cSystem* sVelderMain::createSystem(cGameSystems::Kind kind) {
    return takeSystemAlloc() ? cGameSystems::create(kind) : nullptr;
}

// Holds the system lock for the length of the write, so two threads changing the same word through
// here cannot lose each other's bits in a read-modify-write such as |=.
template <class F>
void sVelderMain::lockedWrite(F write) {
    cSystemLock guard(*this);
    write();
}

// The order matters. Heaps and their slots must stand before the systems are built, and the
// network thread starts only after the systems because it ends for good if it wakes to find the
// network not ready.
sVelderMain::sVelderMain() {
    mIsMultiThread = 1;
    if (sApp::spInstance)
        sApp::spInstance->setBackgroundMove(true);
    setFrameWait(false);
    // The games rating system of the parental controls: CERO 1, ESRB 0, anything else 2.
    switch (cGameSystems::queryRatingSystem()) {
    // The query and the stored value number the systems differently: a query result of 2 is stored
    // as 0.
    case 1:
        mRatingSystem = 1;
        break;
    case 2:
        mRatingSystem = 0;
        break;
    default:
        mRatingSystem = 2;
        break;
    }
    createHeaps();
    setHeapsThreadSafe();
    // advanceStepTime runs this down to zero in the first steps unless slow motion is requested.
    mSlowRate = mBaseFps;
    restartTickMeasure();
    reseed(kSeedStart);
    createSystems();
    resetFlags();
    mFps = mBaseFps;
    mHdTvMode = 0;
    mWorkRate = 1.0f;
    // Seeds again once the systems exist, so numbers drawn while they were built do not shift the
    // sequence that the first frame sees.
    mRandom.seed(kSeedFirstFrame);
    startNetworkThread();
    mMaxFps = mFakeFpsMax;
}

sVelderMain::~sVelderMain() {
    // The loader and its workers end before anything they touch goes.
    if (mpResource)
        mpResource->stopThreads();
    cGameNetwork::shutdownLayer();
    // The network thread reads the systems: it has ended before the first one goes.
    stopNetworkThread();
    deleteSystems();
    cGameNetwork::closeNotifyListener();
    cResMan::forgetItems();
    // Comes last, since the deletions above may still give blocks back to these heaps.
    releaseHeaps();
}

void sVelderMain::createSystems() {
    mpResource = createSystem<sResource>(kResourceRingSize);
    mpUnit = createSystem<sVelderUnit>();
    // The renderer needs the application's window to present to.
    if (sApp::spMainWindow)
        mpRender = createSystem<sVelderRender>(0, 2, 0x1400000, 0x400000);
    // The shader system makes device objects.
    if (mpRender)
        mpShader = createSystem<sVelderShader>();
    mpSound = createSystem<sVelderSound>();
    fwLiveStartup();
    cGameNetwork::startLayer();
    mpDvdQueue = createSystem<sDvdQueue>();
    mpTool = createSystem<sVelderTool>();
    mpCamera = createSystem<sCamera>();
    // std::ref hands the driver itself through createSystem's by-value parameters. A driver placed
    // in spPadDriver beforehand is used instead of the system's own; setting it later has no
    // effect on the pad already made.
    mpPad = createSystem<sVelderPad>(std::ref(spPadDriver ? *spPadDriver : zeSystemPadDriver()));
    mpKeyboard = createSystem<sVelderKeyboard>();
    mpMouse = createSystem<sVelderMouse>();
    mpVibMgr = createSystem<sVibMgr>();
    if (mpRender)
        mpPrim = createSystem<sPrim>(0x10000u);
    mpAreaManager = createSystem(cGameSystems::KindAreaManager);
    mpPathFind = createSystem(cGameSystems::KindPathFind);
    mpEffect = createSystem<sVelderEffect>();
    // This and the model source are made with plain new, so they exist whatever the system limit
    // is and do not count towards it.
    mpEffectDraw = new cEffectDraw();
    mpEffectModelSource = new cModelEffectSource();
    mpCollision = createSystem<sVelderCollision>();
    mpItemManager = createSystem(cGameSystems::KindItemManager);
    mpNetRuleMediator = createSystem(cGameSystems::KindNetRuleMediator);
    mpLight = createSystem<sLight>();
    mpMessage = createSystem<sMessage>();
    mpCapture = createSystem<sCapture>();
    mpNetwork = createSystem(cGameSystems::KindNetwork);
    mpAreaHit = createSystem(cGameSystems::KindAreaHit);
    mpAreaSet = createSystem(cGameSystems::KindAreaSet);
    mpSceneBox = createSystem<sSceneBox>();
    mpHavok = createSystem<sVelderHavok>();
    mpScrEditData = createSystem<sScrEditData>();
    mpStorage = createSystem<sVelderStorage>();
    if (mpRender) {
        mpGpuParticle = createSystem<sGpuParticle>();
        if (mpGpuParticle)
            mpGpuParticle->resize(kGpuParticleCapacity);
    }
    mpBattle = createSystem<sBattle>();
    mpInfoManager = createSystem<sInfoManager>();
    if (mpTool)
        mpTool->setLayout(16, 16, 8);
}

// Follows the dependencies between systems and is not simply creation reversed. Systems that were
// never made are null and pass through deleteSystem as nothing. The resource system goes last
// because the others may still release resources while they close.
void sVelderMain::deleteSystems() {
    deleteSystem(mpStorage);
    deleteSystem(mpMessage);
    // The unit manager (and every unit with it) goes after the systems units may still call.
    deleteSystem(mpAreaManager);
    deleteSystem(mpVibMgr);
    deleteSystem(mpMouse);
    deleteSystem(mpKeyboard);
    deleteSystem(mpPad);
    deleteSystem(mpCamera);
    deleteSystem(mpUnit);
    deleteSystem(mpPathFind);
    deleteSystem(mpAreaHit);
    deleteSystem(mpAreaSet);
    deleteSystem(mpSceneBox);
    deleteSystem(mpHavok);
    deleteSystem(mpScrEditData);
    deleteSystem(mpEffect);
    // After the units: the effect lights leave its record when they go.
    delete mpEffectDraw;
    mpEffectDraw = nullptr;
    delete mpEffectModelSource;
    mpEffectModelSource = nullptr;
    deleteSystem(mpCollision);
    deleteSystem(mpItemManager);
    deleteSystem(mpNetRuleMediator);
    deleteSystem(mpLight);
    deleteSystem(mpNetwork);
    deleteSystem(mpCapture);
    deleteSystem(mpDvdQueue);
    deleteSystem(mpSound);
    // After the units: the effects' GPU particle lists are freed with it.
    deleteSystem(mpGpuParticle);
    deleteSystem(mpPrim);
    deleteSystem(mpTool);
    deleteSystem(mpShader);
    // The renderer outlasts the shader, primitive and GPU particle systems, which are created only
    // when it exists.
    deleteSystem(mpRender);
    deleteSystem(mpBattle);
    deleteSystem(mpInfoManager);
    deleteSystem(mpResource);
}

void sVelderMain::startNetworkThread() {
    mNetPeriod = kNetPeriodMs;
    // The first expiry is due at once, the later ones every mNetPeriod.
    mNetTimer.start(0, mNetPeriod);
    mNetStop = 0;
    // Created suspended so that the raised priority is in place before the thread runs its first
    // instruction. If creation fails the game goes on without these network ticks.
    if (!mNetThread.createSuspended(networkThreadMain, this, 0))
        return;
    mNetThread.setPriority(ZeThreadPriority::AboveNormal);
    mNetThread.resume();
}

void sVelderMain::stopNetworkThread() {
    // The exchange sets the flag and tests its old value in one action, so only the first caller
    // goes on to stop the thread.
    if (mNetStop.exchange(1) == 1)
        return;
    {
        // The thread closes the timer when it ends; the lock keeps that from crossing this wake-up.
        cSystemLock guard(*this);
        // Due at once, so the thread wakes and sees mNetStop without sitting out the rest of its
        // period.
        mNetTimer.start(0, mNetPeriod);
    }
    // Must stay outside the locked block: the thread takes the same lock to close the timer before
    // it ends, so waiting with the lock held would never finish.
    mNetThread.wait(ZeWaitableTimer::kInfinite);
    mNetThread.close();
}

u32 sVelderMain::networkThreadMain(void* param) {
    auto* main = static_cast<sVelderMain*>(param);
    for (;;) {
        const ZeWaitableTimer::WaitResult result = main->mNetTimer.wait();
        // The end conditions are tested before the wait result, so a wait that keeps failing still
        // notices the stop. Finding no main instance or an unready network ends the thread for
        // good, not just this tick.
        if (!sMain::spInstance || !cGameSystems::isNetworkReady() || main->mNetStop.load() == 1)
            break;
        if (result == ZeWaitableTimer::WaitFailed)
            continue;
        cGameSystems::tickNetwork();
    }
    {
        cSystemLock guard(*main);
        main->mNetTimer.close();
    }
    return 0;
}

// Gives the list the addresses of live members, so an entry refers to the running game's own
// state. Groups and pages nest purely by call order: whatever is opened must be closed before the
// thing around it is.
void sVelderMain::registerProperties(ZePropertyList& list) {
    sMain::registerProperties(list);
    using P = ZeProperty;
    auto group = [&](const char* caption) { list.addGroup(this, caption); };
    auto groupEnd = [&] { list.addGroupEnd(this); };
    auto field = [&](const char* name, u16 type, void* address) {
        list.add(P(name, type, 0, this, address));
    };

    field("mSystemTimer", P::TypeU32, &mSystemTimer);
    field("mSystemTimerVF", P::TypeF32, &mSystemTimerVF);
    field("mNetTimerTickDelta", P::TypeU32, &mNetTimerTickDelta);
    field("mStartStage", P::TypeU32, &mStartStage);
    group("TvParam");
    field("mIsHiDef", P::TypeBool, &mIsHiDef);
    field("mHdTvMode", P::TypeU8, &mHdTvMode);
    groupEnd();
    group("StartStage");
    field("mStartStageEnable", P::TypeBool, &mStartStageEnable);
    field("mStartStage", P::TypeU32, &mStartStage);
    groupEnd();
    group("VariableFrame");
    field("mWorkRate", P::TypeF32, &mWorkRate);
    field("mFrameRate", P::TypeU8, &mFrameRate);
    field("mIsUseTurbo", P::TypeBool, &mIsUseTurbo);
    field("mIsFakeVariableFrame", P::TypeBool, &mIsFakeVariableFrame);
    field("mRemainRate", P::TypeF32, &mRemainRate);
    field("mTurboCnt", P::TypeS32, &mTurboCnt);
    field("mIsLimitBreak", P::TypeBool, &mIsLimitBreak);
    field("mLimitBreakTimer", P::TypeF32, &mLimitBreakTimer);
    field("mIsLimitBreakCancel", P::TypeBool, &mIsLimitBreakCancel);
    field("mBaseFps", P::TypeF32, &mBaseFps);
    field("mFakeDeltaTimeMax", P::TypeF32, &mFakeDeltaTimeMax);
    field("mFakeFpsMin", P::TypeF32, &mFakeFpsMin);
    field("mFakeFpsMax", P::TypeF32, &mFakeFpsMax);
    field("mFakeFpsMaxSp", P::TypeF32, &mFakeFpsMaxSp);
    field("mLimitBreakTime", P::TypeF32, &mLimitBreakTime);
    field("mIsMouseMoveLimitWindow", P::TypeBool, &mIsMouseMoveLimitWindow);
    groupEnd();
    group("RouteTrace");
    field("mIsUseLinkData", P::TypeBool, &mIsUseLinkData);
    groupEnd();
    group("Special Char");
    field("mSpCharMode", P::TypeU8, &mSpCharMode);
    field("mIsOpenSp00", P::TypeBool, &mIsOpenSp00);
    field("mIsOpenSp01", P::TypeBool, &mIsOpenSp01);
    field("mIsOpenSp02", P::TypeBool, &mIsOpenSp02);
    field("mIsOpenEventView", P::TypeBool, &mIsOpenEventView);
    groupEnd();

    constexpr u16 kKind = P::FlagKind0 | P::FlagKind1;
    constexpr u16 kNoWrite = P::FlagNoWrite;
    // Each row holds the address of the pointer member, not the pointer, so a system that is null
    // at this moment can still be listed.
    const struct {
        const char* mpName;
        void* mpAddress;
        u16 mFlags;
    } systems[] = {
        {"mpResource", &mpResource, kKind},
        {"mpShader", &mpShader, kKind},
        {"mpUnit", &mpUnit, kKind},
        {"mpRender", &mpRender, kKind},
        {"mpTool", &mpTool, kKind},
        {"mpCamera", &mpCamera, kKind},
        {"mpPad", &mpPad, kKind},
        {"mpKeyboard", &mpKeyboard, kKind},
        {"mpMouse", &mpMouse, kKind},
        {"mpVibMgr", &mpVibMgr, kKind},
        {"mpPrim", &mpPrim, 0},
        {"mpLight", &mpLight, 0},
        {"mpAreaManager", &mpAreaManager, 0},
        {"mpBattle", &mpBattle, kNoWrite},
        {"mpInfoManager", &mpInfoManager, kNoWrite},
        {"mpMessage", &mpMessage, kKind},
        {"mpPathFind", &mpPathFind, kKind},
        {"mpEffect", &mpEffect, 0},
        {"mpGpuParticle", &mpGpuParticle, 0},
        {"mpCollision", &mpCollision, kNoWrite},
        {"mpItemManager", &mpItemManager, 0},
        {"mpNetRuleMediator", &mpNetRuleMediator, 0},
        {"mpAreaHit", &mpAreaHit, 0},
        {"mpAreaSet", &mpAreaSet, 0},
        {"mpSceneBox", &mpSceneBox, 0},
        {"mpScrEditData", &mpScrEditData, 0},
        {"mpHavok", &mpHavok, 0},
        {"mpDvdQueue", &mpDvdQueue, 0},
        {"mpNetwork", &mpNetwork, 0},
        {"mpStorage", &mpStorage, 0},
        {"mpSound", &mpSound, 0},
        {"mpCapture", &mpCapture, kKind},
    };
    // One loop gives all these entries the same type and owner; only name, flags and address come
    // from the table.
    for (const auto& system : systems)
        list.add(P(system.mpName, P::TypeClassRef, system.mFlags, this, system.mpAddress));

    auto pageBegin = [&](const char* caption) { list.addPage(this, caption, 0); };
    auto pageEnd = [&] { list.addPageEnd(this, 0); };
    auto wordPage = [&](const char* caption, const char* name, u32* word) {
        pageBegin(caption);
        field(name, P::TypeU32, word);
        pageEnd();
    };
    // One page per word inside an outer page.
    auto bankPages = [&](const char* caption, const char* const* captions, const char* const* names,
                         u32* words, u32 count) {
        pageBegin(caption);
        for (u32 i = 0; i < count; ++i)
            wordPage(captions[i], names[i], &words[i]);
        pageEnd();
    };
    // Unlike wordPage, this adds a single array entry covering two words instead of one entry per
    // word.
    auto stopPage = [&](const char* caption, const char* name, u32* words) {
        pageBegin(caption);
        list.add(P(name, P::TypeU32, P::FlagArray, this, words, 2));
        pageEnd();
    };

    // The caption and name tables run parallel to the flag words, and bankPages indexes all three
    // by the same number. Raising a count without adding strings would leave null pointers at the
    // end of the tables.
    static constexpr const char* kEventCaption[kEventWordNum] = {
        "EVENT 0 FLAG", "EVENT 1 FLAG", "EVENT 2 FLAG", "EVENT 3 FLAG",
        "EVENT 4 FLAG", "EVENT 5 FLAG", "EVENT 6 FLAG", "EVENT 7 FLAG"};
    static constexpr const char* kEventName[kEventWordNum] = {
        "mGlobalEvent0Flag", "mGlobalEvent1Flag", "mGlobalEvent2Flag", "mGlobalEvent3Flag",
        "mGlobalEvent4Flag", "mGlobalEvent5Flag", "mGlobalEvent6Flag", "mGlobalEvent7Flag"};
    static constexpr const char* kMissionCaption[kMissionEventPageNum] = {
        "MISSION EVENT 0 FLAG", "MISSION EVENT 1 FLAG", "MISSION EVENT 2 FLAG", "MISSION EVENT 3 FLAG",
        "MISSION EVENT 4 FLAG", "MISSION EVENT 5 FLAG", "MISSION EVENT 6 FLAG", "MISSION EVENT 7 FLAG",
        "MISSION EVENT 8 FLAG", "MISSION EVENT 9 FLAG", "MISSION EVENT 10 FLAG"};
    static constexpr const char* kMissionName[kMissionEventPageNum] = {
        "mMissionEventFlag[0]", "mMissionEventFlag[1]", "mMissionEventFlag[2]", "mMissionEventFlag[3]",
        "mMissionEventFlag[4]", "mMissionEventFlag[5]", "mMissionEventFlag[6]", "mMissionEventFlag[7]",
        "mMissionEventFlag[8]", "mMissionEventFlag[9]", "mMissionEventFlag[10]"};
    static constexpr const char* kEnemyCaption[kSetBankNum] = {
        "ENEMY SET 0 FLAG", "ENEMY SET 1 FLAG", "ENEMY SET 2 FLAG", "ENEMY SET 3 FLAG",
        "ENEMY SET 4 FLAG", "ENEMY SET 5 FLAG", "ENEMY SET 6 FLAG", "ENEMY SET 7 FLAG"};
    static constexpr const char* kEnemyName[kSetBankNum] = {
        "mEnemySetFlag[0]", "mEnemySetFlag[1]", "mEnemySetFlag[2]", "mEnemySetFlag[3]",
        "mEnemySetFlag[4]", "mEnemySetFlag[5]", "mEnemySetFlag[6]", "mEnemySetFlag[7]"};
    static constexpr const char* kAreaHitCaption[kSetBankNum] = {
        "AREA HIT 0 FLAG", "AREA HIT 1 FLAG", "AREA HIT 2 FLAG", "AREA HIT 3 FLAG",
        "AREA HIT 4 FLAG", "AREA HIT 5 FLAG", "AREA HIT 6 FLAG", "AREA HIT 7 FLAG"};
    static constexpr const char* kAreaHitName[kSetBankNum] = {
        "mAreaHitFlag[0]", "mAreaHitFlag[1]", "mAreaHitFlag[2]", "mAreaHitFlag[3]",
        "mAreaHitFlag[4]", "mAreaHitFlag[5]", "mAreaHitFlag[6]", "mAreaHitFlag[7]"};
    static constexpr const char* kBulletCaption[kSetBankNum] = {
        "BULLET SET 0 FLAG", "BULLET SET 1 FLAG", "BULLET SET 2 FLAG", "BULLET SET 3 FLAG",
        "BULLET SET 4 FLAG", "BULLET SET 5 FLAG", "BULLET SET 6 FLAG", "BULLET SET 7 FLAG"};
    static constexpr const char* kBulletName[kSetBankNum] = {
        "mBulletSetFlag[0]", "mBulletSetFlag[1]", "mBulletSetFlag[2]", "mBulletSetFlag[3]",
        "mBulletSetFlag[4]", "mBulletSetFlag[5]", "mBulletSetFlag[6]", "mBulletSetFlag[7]"};
    static constexpr const char* kDebugName[kDebugNum] = {"mDebugFlag[0]", "mDebugFlag[1]", "mDebugFlag[2]",
                                                          "mDebugFlag[3]", "mDebugFlag[4]"};
    static constexpr const char* kDebugDispName[kDebugDispNum] = {"mDebugDispFlag[0]", "mDebugDispFlag[1]"};

    wordPage("SYSTEM FLAG", "mSystemFlag", &mSystemFlag);
    wordPage("STATUS FLAG", "mStatusFlag", &mStatusFlag);
    stopPage("STOP MOVE FLAG", "mStopMoveFlag", mStopMoveFlag);
    stopPage("STOP TRANS FLAG", "mStopTransFlag", mStopTransFlag);
    bankPages("EVENT FLAG", kEventCaption, kEventName, mGlobalEventFlag, kEventWordNum);
    bankPages("MISSION EVENT FLAG", kMissionCaption, kMissionName, mMissionEventFlag, kMissionEventPageNum);
    bankPages("ENEMY SET FLAG", kEnemyCaption, kEnemyName, mEnemySetFlag, kSetBankNum);
    bankPages("AREA HIT FLAG", kAreaHitCaption, kAreaHitName, mAreaHitFlag, kSetBankNum);
    bankPages("BULLET SET FLAG", kBulletCaption, kBulletName, mBulletSetFlag, kSetBankNum);
    wordPage("DATA BOX FLAG", "mDataBoxFlag", &mDataBoxFlag);
    wordPage("FILTER SET FLAG", "mFilterSetFlag", &mFilterSetFlag);
    // The debug words share one page, where the banks above get a page for each word.
    pageBegin("DEBUG FLAG");
    for (u32 i = 0; i < kDebugNum; ++i)
        field(kDebugName[i], P::TypeU32, &mDebugFlag[i]);
    pageEnd();
    pageBegin("DEBUG DISP FLAG");
    for (u32 i = 0; i < kDebugDispNum; ++i)
        field(kDebugDispName[i], P::TypeU32, &mDebugDispFlag[i]);
    pageEnd();
}

// Returns true on each frame once mIsQuit is set, which makes move stop there; mExitCount keeps
// the exit work itself to the first such frame.
bool sVelderMain::exitPath() {
    if (!mIsQuit)
        return false;
    if (mExitCount == 0) {
        if (mpMouse && mpInfoManager) {
            const s32 speed = mpInfoManager->getKeptMouseSpeed();
            // Only a kept speed from 1 to 8 is put back; 0 or 9 leaves the mouse as it is.
            if (speed >= 1 && speed <= 8)
                mpMouse->setBaseSpeed(f32(speed));
        }
        requestExit();
        relaunchMediaCenter();
        ++mExitCount;
    }
    return true;
}

u32 sVelderMain::getNetworkState() const {
    const cGameNetwork* network = cGameNetwork::getInstance();
    // Without a network object the answer is 0, so flag tests made on it read as offline.
    return network ? network->mNetFlags : 0;
}

// Works out both marks afresh each frame. A match stall needs the online flag plus either a gap
// above kMatchStallMs between two frame clocks or a menu, size-move or system-key loop: clocks of
// 5000 and 6200 differ by 1200 and count. The lobby mark looks at the loop alone, never at the
// gap.
void sVelderMain::markStalls() {
    mIsMatchStall = false;
    mIsOnlineStall = false;
    // The old clock has to be saved before the new one is taken, or the gap would come out as 0.
    mFrameClockLast = mFrameClock;
    mFrameClock = mTimer;
    const u32 state = getNetworkState();
    const sApp* app = sApp::spInstance;
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    const bool loop = (app && (app->isMenuLoop() || app->isSizeMove())) || (pad && pad->isSystemKey());
    if ((state & cGameNetwork::NetFlagOnline) && (mFrameClock - mFrameClockLast > kMatchStallMs || loop))
        mIsMatchStall = true;
    if ((state & cGameNetwork::NetFlagLobbyMask) && loop)
        mIsOnlineStall = true;
}

void sVelderMain::move() {
    if (mInputBlock > 0)
        --mInputBlock;
    // The alert screen's quit confirmation turns the request into the quit flag; without the screen or its
    // layout the frame confirms the request itself.
    if (isQuitRequest() && !mIsQuit && !(mpInfoManager && mpInfoManager->canConfirmQuit()))
        setQuit();
    // A quit flag set just above is acted on in this same frame, and from then on nothing below
    // runs.
    if (exitPath())
        return;
    if (sApp* app = sApp::spInstance; app && app->isActive() && !app->isMinimized())
        app->setBackgroundMove(true);
    markStalls();
    // While the pause screen flag is set, the warm-up setting keeps its last value.
    if (mpRender && !(mSystemFlag & SystemPauseScreen))
        mpRender->setWarmUpEnable((mSystemFlag & (SystemPuppetDemo | SystemWarmUp)) != 0);
    // Both values are written each frame, so anything stored in them elsewhere lasts only until
    // the next move.
    if (mSystemFlag & SystemPuppetDemo) {
        mDeltaTimeBorder = 10000.0f;
        mDeltaTimeLimite = 10000.0f;
    } else {
        mDeltaTimeBorder = 30.0f;
        mDeltaTimeLimite = 16.0f;
    }
    // A request fades by halving: 4 becomes 2, then 1, then 0, so it keeps slow motion asked for
    // during two frames unless it is renewed.
    mSlowRequest >>= 1;
    mMaxFps = (mSystemFlag & SystemBenchmark) ? mFakeFpsMaxSp : mFakeFpsMax;

    mTurboCnt = 1;
    // Turns the time owed into whole steps and keeps the fraction. With 5.4 owed, whole is 5 and
    // 0.4 remains; the cap of 3 then puts 2 back, leaving 2.4 for later frames. With 0.7 owed, one
    // step still runs and the 0.7 is kept.
    if (mIsUseTurbo) {
        if (mRemainRate > kTurboRemainMax)
            mRemainRate = kTurboRemainMax;
        if (mRemainRate > 0.0f) {
            const f32 whole = f32(s32(mRemainRate));
            mTurboCnt = s32(whole) < 1 ? 1 : s32(whole);
            mRemainRate -= whole;
            if (mTurboCnt > s32(kTurboStepMax)) {
                mRemainRate += f32(mTurboCnt - s32(kTurboStepMax));
                mTurboCnt = kTurboStepMax;
            }
        }
    }
    // Three turbo steps run as step(true), step(false), step(false). Without turbo there is one
    // step and it counts as the first.
    for (s32 i = 0; i < mTurboCnt; ++i)
        step(!mIsUseTurbo || i == 0);

    // Applies only while the pointer is over the window's caption. Dragging a window by it enters
    // the size-move loop that markStalls counts as a stall.
    if ((getNetworkState() & (cGameNetwork::NetFlagOnline | 0x4)) && sApp::spInstance &&
        sApp::spInstance->getCursorHitTest() == kCaptionHitTest)
        fwOsSetNotAllowedCursor();
}

// Holds a slow step's delta at mFakeDeltaTimeMax and keeps a tally of slowness in
// mLimitBreakTimer. Slow steps add their full delta while other steps take off a quarter of
// theirs, so without turbo 8 units of slowness need 32 units of normal running to clear. Under
// turbo each step counts as 1.
void sVelderMain::clampDelta(f32 delta) {
    const f32 d = mIsUseTurbo ? 1.0f : delta;
    if (mDeltaTime <= mFakeDeltaTimeMax) {
        mLimitBreakTimer -= 0.25f * d;
        if (mLimitBreakTimer < 0.0f)
            mLimitBreakTimer = 0.0f;
        return;
    }
    // With either flag set the long delta goes through unclamped and the tally starts over.
    if (mSystemFlag & (SystemPuppetDemo | SystemBenchmark)) {
        mLimitBreakTimer = 0.0f;
        return;
    }
    if (mIsLimitBreak) {
        mDeltaTime = mFakeDeltaTimeMax;
    } else if (mLimitBreakTimer < mLimitBreakTime) {
        // The tally takes the delta before the next line shortens it; the other way round it would
        // count only the clamped length.
        mLimitBreakTimer += mIsUseTurbo ? 1.0f : mDeltaTime;
        mDeltaTime = mFakeDeltaTimeMax;
    } else {
        // Online matches never show the notice; neither does a player who turned it off.
        if (!(getNetworkState() & cGameNetwork::NetFlagOnline) && !mIsLimitBreakCancel) {
            // Setting both flags makes this happen once: the mIsLimitBreak branch now clamps
            // directly, and if that flag is cleared elsewhere, mIsLimitBreakCancel still bars the
            // way here.
            mIsLimitBreak = true;
            mIsLimitBreakCancel = true;
            if (mpInfoManager)
                mpInfoManager->setLimitBreakCancel(1);
        }
        mLimitBreakTimer = 0.0f;
        mDeltaTime = mFakeDeltaTimeMax;
    }
}

void sVelderMain::step(bool first) {
    const bool benchmark = (mSystemFlag & SystemBenchmark) != 0;
    ++mSystemTimer;
    // Read before sMain::move, so without turbo the timer advances by the delta left over from the
    // step before.
    mSystemTimerVFStep = mIsUseTurbo ? 1.0f : mDeltaTime;
    mSystemTimerVF += mSystemTimerVFStep;
    // Draws a number and throws it away, so the sequence also moves on with each step. Benchmark
    // runs skip this, as rand and randomUnit return constants there.
    if (!benchmark)
        mRandom.next();
    sMain::move();
    if (benchmark)
        measureTickRate();
    if (mIsUseTurbo) {
        // Turbo banks the delta in mRemainRate, from which move takes the next frame's step count,
        // and then starts the step from a fixed length of 1. Banking has to come first or the time
        // would be lost.
        mRemainRate += mDeltaTime;
        mDeltaTime = 1.0f;
    }
    advanceStepTime();
    beginStep(first);
    moveSystems(first);
}

void sVelderMain::advanceStepTime() {
    // Online timers run on the frame's own time, which every machine of a match shares: neither slow
    // motion nor the clamp of slow frames holds them back.
    mNetDeltaTime = mDeltaTime;

    // Slow motion ramps the rate up while requested and back down after.
    const f32 d = mIsUseTurbo ? 1.0f : mDeltaTime;
    // The delta is mBaseFps divided by this rate, so a higher rate means slower motion. From 0
    // with d at 1, a request lifts the rate to 20 and at once to 30, then by 10 a step until it
    // reaches 120. With an mBaseFps of 30 that takes the delta from 1 down to 0.25.
    if (mSlowRequest > 0) {
        if (mSlowRate < kSlowRateMin)
            mSlowRate = kSlowRateMin;
        if (mSlowRate < kSlowRateMax)
            mSlowRate += 10.0f * d;
    } else if (mSlowRate > 0.0f) {
        // Falls twice as fast as it rose: 120, 100, 80 and so on while d is 1. Once it drops below
        // 20 it snaps to 0, which switches off the override below.
        mSlowRate -= 20.0f * d;
        if (mSlowRate < kSlowRateMin)
            mSlowRate = 0.0f;
    }
    // Replaces the delta instead of scaling it, so during the ramp the step's length comes from
    // the rate alone. The test also keeps the division away from zero.
    if (mSlowRate > 0.0f)
        mDeltaTime = mBaseFps / mSlowRate;

    // Keeps the delta with slow motion applied but before either of the two clamps.
    mUnclampedDelta = mDeltaTime;
    if (mIsFakeVariableFrame)
        clampDelta(d);
    // A screen closing over the game asks for one step no longer than the clamp.
    if (mIsDeltaClamp) {
        // Works even when mIsFakeVariableFrame is off; clearing the flag here ends the request
        // with this step.
        mIsDeltaClamp = false;
        mDeltaTime = std::min(mDeltaTime, mFakeDeltaTimeMax);
    }
}

// Prepares the state that moveSystems then fills, so it has to finish before the first system
// moves. The renderer's calls are kept to the drawn step, while the collision, message and
// primitive resets run on each step, so that what turbo's extra steps add does not pile up.
void sVelderMain::beginStep(bool first) {
    // The collision node lists start every step empty.
    if (mpCollision)
        mpCollision->beginFrame();
    // Stop changes made since the last step reach the units here, before any of them moves.
    propagateStopFlags();
    if (mpEffect)
        mpEffect->prepareStep();
    if (first && mpRender)
        mpRender->refreshSettings();
    if (mpMessage)
        mpMessage->clearGlyphLists();
    if (mpPrim)
        mpPrim->resetFrame();
    if (mpInfoManager)
        mpInfoManager->preStep();
    if (mpBattle)
        mpBattle->preStep();
    if (first && mpRender)
        mpRender->beginFrame();
    cGameNetwork::pollNotifications();
}

// `first` is the first step of a drawn frame: the input, shaders, effects and drawing run only then.
void sVelderMain::moveSystems(bool first) {
    // The order below is a path for data: info manager and battle, input, units, collision and
    // physics, the units' second pass, effects, camera, sound and, on the drawn step, rendering.
    // Moving a system changes whether the others see its results in this step or in the next.
    if (mpInfoManager)
        mpInfoManager->move();
    if (mpBattle)
        mpBattle->move();
    if (first) {
        if (mpPad)
            mpPad->move();
        if (mpKeyboard)
            mpKeyboard->move();
        if (mpMouse)
            mpMouse->move();
    }
    if (mpVibMgr)
        mpVibMgr->move();
    // Starts false in each step, so whatever sets it has to do so again every time.
    mIsCursorUsed = false;
    if (mpAreaManager)
        mpAreaManager->move();
    if (mpPathFind)
        mpPathFind->move();
    if (first && mpShader)
        mpShader->move();
    // Units move before collision and physics, which therefore work on the positions of this step.
    if (mpUnit)
        mpUnit->move();
    if (mpScrEditData)
        mpScrEditData->move();
    if (mpCollision)
        mpCollision->move();
    if (mpHavok)
        mpHavok->move();
    // The units' second pass sees this step's collision and physics.
    if (mpUnit)
        mpUnit->move3();
    if (mpInfoManager)
        mpInfoManager->postStep();
    if (mpItemManager)
        mpItemManager->move();
    if (mpLight)
        mpLight->move();
    // Opens the particle frame before the effects move; endFrame closes it after the renderer's
    // move. Both depend on first, and the particle system is only made alongside a renderer, so
    // the two calls stay paired.
    if (first && mpGpuParticle)
        mpGpuParticle->beginFrame();
    if (first && mpEffect)
        mpEffect->move();
    // A camera that ended this step leaves its viewport before anything below reads it.
    if (mpCamera)
        mpCamera->dropEndedCameras();
    if (mpAreaHit)
        mpAreaHit->move();
    if (mpAreaSet)
        mpAreaSet->move();
    if (mpSceneBox)
        mpSceneBox->move();
    if (mpMessage)
        mpMessage->move();
    if (mpCamera)
        mpCamera->move();
    if (mpDvdQueue)
        mpDvdQueue->move();
    if (mpStorage)
        mpStorage->move();
    if (mpSound)
        mpSound->move();
    if (first && mpRender) {
        mpRender->move();
        if (mpGpuParticle)
            mpGpuParticle->endFrame();
        mpRender->endFrame();
        // Capturing waits until endFrame has finished the frame.
        if (mpCapture)
            mpCapture->move();
    }
}

// Calls cleanup on the systems without deleting them, in an order of its own that differs from
// deleteSystems. The pointers are copied into the array on entry, so none of them may be deleted
// while the loop runs.
void sVelderMain::cleanup() {
    cSystem* const order[] = {mpGpuParticle, mpNetwork,   mpAreaManager, mpPathFind, mpRender,
                              mpSound,       mpDvdQueue,  mpUnit,        mpTool,     mpCamera,
                              mpPad,         mpKeyboard,  mpMouse,       mpVibMgr,   mpPrim,
                              mpEffect,      mpCollision, mpItemManager, mpResource, mpLight,
                              mpMessage,     mpShader,    mpAreaHit,     mpAreaSet,  mpSceneBox,
                              mpHavok,       mpCapture,   mpStorage,     mpBattle,   mpInfoManager};
    for (cSystem* system : order) {
        if (system)
            system->cleanup();
    }
}

void sVelderMain::registerSystemMenu(ZePropertyList& list) {
    auto menu = [&](cSystem* system) {
        if (system)
            system->registerSystemMenu(list);
    };
    // Menus are added in call order, with sMain's own placed after the renderer's. Systems that
    // are absent add nothing.
    menu(mpGpuParticle);
    menu(mpTool);
    menu(mpAreaManager);
    menu(mpPathFind);
    menu(mpResource);
    menu(mpRender);
    sMain::registerSystemMenu(list);
    menu(mpUnit);
    menu(mpCamera);
    menu(mpPad);
    menu(mpKeyboard);
    menu(mpMouse);
    menu(mpVibMgr);
    menu(mpPrim);
    menu(mpEffect);
    menu(mpCollision);
    menu(mpAreaHit);
    menu(mpAreaSet);
    menu(mpSceneBox);
    menu(mpScrEditData);
    menu(mpHavok);
    menu(mpSound);
}

// Always returns false, so the request closes nothing by itself. It is stored where isQuitRequest
// will look, and a later move turns it into mIsQuit, directly or after the player confirms.
bool sVelderMain::onCloseRequest() {
    if (mpInfoManager) {
        if (!mpInfoManager->isQuitRequest())
            mpInfoManager->raiseQuitRequest();
    } else {
        mIsQuitRequest = 1;
    }
    return false;
}

bool sVelderMain::isQuitRequest() const {
    // Must choose the same holder as onCloseRequest: while an info manager exists, mIsQuitRequest
    // is not consulted.
    return mpInfoManager ? mpInfoManager->isQuitRequest() : mIsQuitRequest != 0;
}

void sVelderMain::setQuit() {
    lockedWrite([&] { mIsQuit = 1; });
}

void sVelderMain::createHeaps() {
    for (u32 i = 0; i < HeapNum; ++i) {
        // The heap objects are built in place in static memory, because the heaps they describe do
        // not exist yet.
        void* memory = allocStatic(sizeof(ZeHeapAllocator));
        sHeap[i] = new (memory) ZeHeapAllocator(kHeapDesc[i].mpName, kHeapDesc[i].mType, kHeapDesc[i].mSize);
    }
    // Adds zero filling to the attributes the heap already has, before a slot lets anything
    // allocate from it.
    sHeap[Unit]->setAttr(sHeap[Unit]->getAttr() | ZeAllocator::AttrZeroFill);

    // The ten slots set here share nine heaps: Default and Resource both name the Resource heap,
    // and Text draws on the Array heap.
    zeSetSlot(ZeHeapSlot::Default, sHeap[Resource]);
    zeSetSlot(ZeHeapSlot::Temp, sHeap[Temp]);
    zeSetSlot(ZeHeapSlot::Text, sHeap[Array]);
    zeSetSlot(ZeHeapSlot::Unit, sHeap[Unit]);
    zeSetSlot(ZeHeapSlot::Geom, sHeap[Geom]);
    zeSetSlot(ZeHeapSlot::Resource, sHeap[Resource]);
    zeSetSlot(ZeHeapSlot::System, sHeap[System]);
    zeSetSlot(ZeHeapSlot::Area, sHeap[Area]);
    zeSetSlot(ZeHeapSlot::Effect, sHeap[Effect]);
    zeSetSlot(ZeHeapSlot::Material, sHeap[Material]);
    // Records what each heap uses before any system exists, as the baseline for the figure that
    // releaseHeaps takes.
    for (u32 i = 0; i < HeapNum; ++i)
        sHeapUse[i].mCreated = sHeap[i]->getUsedSize();
}

void sVelderMain::releaseHeaps() {
    // The slots stop naming a heap before it goes, so nothing allocates from a destroyed heap.
    for (u32 slot = u32(ZeHeapSlot::Default); slot < u32(ZeHeapSlot::Count); ++slot)
        zeSetSlot(ZeHeapSlot(slot), nullptr);
    for (Heap heap : kReleaseOrder) {
        // Must be read before the delete. If a heap used 64 bytes at creation and uses 1088 now,
        // 1024 bytes were not given back.
        sHeapUse[heap].mReleased = sHeap[heap] ? sHeap[heap]->getUsedSize() : 0;
        delete sHeap[heap];
        sHeap[heap] = nullptr;
    }
}

// Null for an index out of range, and also after releaseHeaps.
ZeHeapAllocator* sVelderMain::getHeap(Heap heap) { return heap < HeapNum ? sHeap[heap] : nullptr; }

sVelderMain::HeapUse sVelderMain::getHeapUse(Heap heap) {
    return heap < HeapNum ? sHeapUse[heap] : HeapUse{};
}

void* sVelderMain::heapAlloc(u32 kind, u32 size, u32 alignment) {
    // Only the low byte selects the heap, so 0x102 counts as kind 2. That kind ignores the
    // requested alignment and uses 32. Other kinds, and heaps that are gone, give null.
    switch (kind & 0xFF) {
    case 0:
        return sHeap[Resource] ? sHeap[Resource]->alloc(size, alignment) : nullptr;
    case 1:
        return sHeap[Temp] ? sHeap[Temp]->alloc(size, alignment) : nullptr;
    case 2:
        return sHeap[System] ? sHeap[System]->alloc(size, 32) : nullptr;
    default:
        return nullptr;
    }
}

void sVelderMain::heapFree(u32 kind, void* block) {
    // Must list the heaps in the order of heapAlloc's cases, since a block goes back to the heap
    // its kind names; callers pass the kind they allocated with. Null blocks, other kinds and
    // heaps already released are skipped.
    static constexpr Heap kKindHeap[] = {Resource, Temp, System};
    const u32 index = kind & 0xFF;
    if (block && index < 3 && sHeap[kKindHeap[index]])
        sHeap[kKindHeap[index]]->free(block);
}

void* sVelderMain::areaAlloc(u32 size) { return sHeap[Area] ? sHeap[Area]->alloc(size, 16) : nullptr; }

// Flag banks.

void sVelderMain::setSystemFlag(u32 mask) {
    // The argument is a mask, not a bit number, so several flags can change in one locked write.
    lockedWrite([&] { mSystemFlag |= mask; });
}

void sVelderMain::clearSystemFlag(u32 mask) {
    lockedWrite([&] { mSystemFlag &= ~mask; });
}

void sVelderMain::toggleSystemFlag(u32 mask) {
    lockedWrite([&] { mSystemFlag ^= mask; });
}

void sVelderMain::setStatusFlag(u32 mask) {
    lockedWrite([&] { mStatusFlag |= mask; });
}

void sVelderMain::clearStatusFlag(u32 mask) {
    lockedWrite([&] { mStatusFlag &= ~mask; });
}

void sVelderMain::toggleStatusFlag(u32 mask) {
    lockedWrite([&] { mStatusFlag ^= mask; });
}

// The stop banks have five elements and the byte index may name any of 256: an index past the bank
// writes nothing.

void sVelderMain::setStopMoveFlag(u32 mask, u32 index) {
    // Changes only the bank; the units on the lines in mask are stopped when propagateStopFlags
    // next runs. An index of 0x102 is cut to 2. Word 0 is rebuilt there from words 1 to 4, so a
    // stop that should last belongs in one of those.
    if (u8(index) < kStopBankNum)
        lockedWrite([&] { mStopMoveFlag[u8(index)] |= mask; });
}

void sVelderMain::clearStopMoveFlag(u32 mask, u32 index) {
    if (u8(index) < kStopBankNum)
        lockedWrite([&] { mStopMoveFlag[u8(index)] &= ~mask; });
}

void sVelderMain::toggleStopMoveFlag(u32 mask, u32 index) {
    if (u8(index) < kStopBankNum)
        lockedWrite([&] { mStopMoveFlag[u8(index)] ^= mask; });
}

void sVelderMain::writeStopMoveFlag(u32 value, u32 index) {
    // Replaces the whole word, so bits that others have set in it are lost, unlike with the mask
    // versions.
    if (u8(index) < kStopBankNum)
        lockedWrite([&] { mStopMoveFlag[u8(index)] = value; });
}

void sVelderMain::setStopTransFlag(u32 mask, u32 index) {
    // Follows the rules of the move bank, but its bits reach the units through setTrans.
    if (u8(index) < kStopBankNum)
        lockedWrite([&] { mStopTransFlag[u8(index)] |= mask; });
}

void sVelderMain::clearStopTransFlag(u32 mask, u32 index) {
    if (u8(index) < kStopBankNum)
        lockedWrite([&] { mStopTransFlag[u8(index)] &= ~mask; });
}

void sVelderMain::toggleStopTransFlag(u32 mask, u32 index) {
    if (u8(index) < kStopBankNum)
        lockedWrite([&] { mStopTransFlag[u8(index)] ^= mask; });
}

void sVelderMain::writeStopTransFlag(u32 value, u32 index) {
    if (u8(index) < kStopBankNum)
        lockedWrite([&] { mStopTransFlag[u8(index)] = value; });
}

void sVelderMain::clearStopFlags4() {
    // Both words change under one lock. A line that words 1 to 3 also hold stays stopped.
    lockedWrite([&] {
        mStopMoveFlag[4] = 0;
        mStopTransFlag[4] = 0;
    });
}

void sVelderMain::setGlobalEventFlag(u32 mask, u32 word) {
    // The word number is compared in full here, so 0x100 is refused, whereas the banks with a byte
    // index would take it as 0.
    if (word < kEventWordNum)
        lockedWrite([&] { mGlobalEventFlag[word] |= mask; });
}

void sVelderMain::clearGlobalEventFlag(u32 mask, u32 word) {
    if (word < kEventWordNum)
        lockedWrite([&] { mGlobalEventFlag[word] &= ~mask; });
}

void sVelderMain::toggleGlobalEventFlag(u32 mask, u32 word) {
    if (word < kEventWordNum)
        lockedWrite([&] { mGlobalEventFlag[word] ^= mask; });
}

void sVelderMain::setMissionEventFlag(u32 mask, u32 index) {
    // The index is cut to its low byte before the range test: 0x107 writes word 7, one of the
    // words that choose the stage's collision data.
    if (u8(index) < kMissionEventNum)
        lockedWrite([&] { mMissionEventFlag[u8(index)] |= mask; });
}

void sVelderMain::clearMissionEventFlag(u32 mask, u32 index) {
    if (u8(index) < kMissionEventNum)
        lockedWrite([&] { mMissionEventFlag[u8(index)] &= ~mask; });
}

void sVelderMain::toggleMissionEventFlag(u32 mask, u32 index) {
    if (u8(index) < kMissionEventNum)
        lockedWrite([&] { mMissionEventFlag[u8(index)] ^= mask; });
}

void sVelderMain::setEnemySetFlag(u32 mask, u32 index) {
    if (u8(index) < kSetBankNum)
        lockedWrite([&] { mEnemySetFlag[u8(index)] |= mask; });
}

void sVelderMain::clearEnemySetFlag(u32 mask, u32 index) {
    if (u8(index) < kSetBankNum)
        lockedWrite([&] { mEnemySetFlag[u8(index)] &= ~mask; });
}

void sVelderMain::setAreaHitFlag(u32 mask, u32 index) {
    if (u8(index) < kSetBankNum)
        lockedWrite([&] { mAreaHitFlag[u8(index)] |= mask; });
}

void sVelderMain::setBulletSetFlag(u32 mask, u32 index) {
    if (u8(index) < kSetBankNum)
        lockedWrite([&] { mBulletSetFlag[u8(index)] |= mask; });
}

void sVelderMain::setDataBoxFlag(u32 mask) {
    lockedWrite([&] { mDataBoxFlag |= mask; });
}

void sVelderMain::clearDataBoxFlag(u32 mask) {
    lockedWrite([&] { mDataBoxFlag &= ~mask; });
}

void sVelderMain::toggleDataBoxFlag(u32 mask) {
    lockedWrite([&] { mDataBoxFlag ^= mask; });
}

// Clears the longer-lived words itself and leaves the mission's to clearMissionFlags. The debug
// words are not touched.
void sVelderMain::resetFlags() {
    mMissionSpareFlag = 0;
    mSystemFlag = 0;
    mStatusFlag = 0;
    for (u32& word : mStopMoveFlag)
        word = 0;
    for (u32& word : mStopTransFlag)
        word = 0;
    for (u32& word : mGlobalEventFlag)
        word = 0;
    mGlobalSpareFlag = 0;
    clearMissionFlags();
    mDataBoxFlag = 0;
    mFilterSetFlag = 0;
}

// Called on its own, this keeps the system, status and stop flags. Of the global event words only
// word 0 is cleared, so progress that must outlive a mission belongs in the later ones.
void sVelderMain::clearMissionFlags() {
    mMissionSpareFlag = 0;
    for (u32& word : mMissionEventFlag)
        word = 0;
    for (u32& word : mEnemySetFlag)
        word = 0;
    for (u32& word : mAreaHitFlag)
        word = 0;
    for (u32& word : mBulletSetFlag)
        word = 0;
    mDataBoxFlag = 0;
    mFilterSetFlag = 0;
    mGlobalEventFlag[0] = 0;
}

// A benchmark gets the constant 10 and draws nothing, so its results do not hang on the
// generator's state.
u32 sVelderMain::rand() { return (mSystemFlag & SystemBenchmark) ? 10 : mRandom.next(); }

f32 sVelderMain::randomUnit() {
    // Scales a 32-bit draw by 2 to the power of -32, so 0x80000000 gives 0.5. The largest draws
    // round up to 1.0 when narrowed to f32, so callers must allow for 1.0 itself and not only in a
    // benchmark.
    return (mSystemFlag & SystemBenchmark) ? 1.0f : f32(f64(mRandom.next()) * (1.0 / 4294967296.0));
}

void sVelderMain::reseed(u32 seed) {
    lockedWrite([&] { mRandom.seed(seed); });
}

void sVelderMain::setSystemPause() {
    lockedWrite([&] { mIsSystemPause = true; });
}

void sVelderMain::clearSystemPause() {
    lockedWrite([&] { mIsSystemPause = false; });
}

// Without an info manager the answer is false.
bool sVelderMain::hasAnyMissionClear() const { return mpInfoManager && mpInfoManager->mGame.hasAnyClear(); }

bool sVelderMain::isSpChar(const cUnit* unit, u8 mode) const {
    // Online, a unit can qualify by its class alone, whoever controls it, since mSpCharMode is a
    // single value for this machine. The mode serves as an index less one, so it must be 1 to 3
    // here. A unit that does not match still goes on to the test below.
    if (unit && (getNetworkState() & cGameNetwork::NetFlagOnline)) {
        static constexpr const char* kClassName[] = {"uHm67", "uHm68", "uHm69"};
        const ZeClassInfo* record = ZeClassInfo::findByName(kClassName[mode - 1]);
        if (record && ZeClassInfo::isKindOf(unit, record))
            return true;
    }
    if (mSpCharMode != mode)
        return false;
    // Having the right mode is not enough: the unit must also have a character state that is under
    // player control.
    const cCharacterState* character = cCharacterState::of(unit);
    return character && character->mControlStatus == cCharacterState::ControlPlayer;
}

void sVelderMain::propagateStopFlags() {
    // Word 0 holds the combined state last passed to the units; comparing it with the new one
    // shows which lines changed.
    const u32 oldMove = mStopMoveFlag[0];
    const u32 oldTrans = mStopTransFlag[0];
    mStopMoveFlag[0] = mStopMoveFlag[1] | mStopMoveFlag[2] | mStopMoveFlag[3] | mStopMoveFlag[4];
    mStopTransFlag[0] = mStopTransFlag[1] | mStopTransFlag[2] | mStopTransFlag[3] | mStopTransFlag[4];
    const u32 moveChanged = oldMove ^ mStopMoveFlag[0];
    const u32 transChanged = oldTrans ^ mStopTransFlag[0];
    sUnit* units = sUnit::spInstance;
    if (!units || (moveChanged | transChanged) == 0)
        return;
    for (u32 line = 0; line < sUnit::kLineNum; ++line) {
        const u32 bit = 0x80000000u >> line;
        for (cUnit* unit = units->getLine(line).getTop(); unit; unit = unit->getNext()) {
            if (moveChanged & bit)
                unit->setMove((mStopMoveFlag[0] & bit) == 0);
            if (transChanged & bit)
                unit->setTrans((mStopTransFlag[0] & bit) == 0);
        }
    }
}

void sVelderMain::restartTickMeasure() {
    lockedWrite([&] {
        // Start time and count are reset together, since the average is taken from both.
        mTickStart = mTimer;
        mTickCount = 0;
        mTickRate = 0.0f;
    });
}

void sVelderMain::measureTickRate() {
    lockedWrite([&] {
        ++mTickCount;
        // The average time of a tick since the restart; the count was just raised, so it is at
        // least 1. Fifty ticks over 1000 ms average 20, which gives a rate of 50. If no time has
        // passed yet, the rate is 0 instead of a division by zero.
        const f32 average = f32(mTimer - mTickStart) / f32(mTickCount);
        mTickRate = average == 0.0f ? 0.0f : 1000.0f / average;
    });
}

// With clear set, both slots are wiped and run is ignored. Either way the rate is zeroed and the
// generator reseeded, so the next run starts from the same random sequence.
void sVelderMain::recordBenchmarkRun(bool clear, u32 run) {
    if (clear) {
        for (u32 i = 0; i < 2; ++i) {
            mBenchmarkResult[i] = 0.0f;
            mBenchmarkMark[i] = 0.0f;
        }
    } else {
        // Only the lowest bit of run picks the slot, so run 2 overwrites run 0. The rate has to be
        // stored before it is zeroed below.
        mBenchmarkResult[run & 1] = mTickRate;
        mBenchmarkMark[run & 1] = 100.0f;
    }
    mTickRate = 0.0f;
    reseed(kSeedStart);
}

cResource* velderLoadOptional(const ZeClassInfo* record, const char* name, u32 flags) {
    sResource* resources = sResource::spInstance;
    if (!resources)
        return nullptr;
    // A resource that is already loaded is returned without looking for its file.
    if (cResource* found = resources->getResource(record, name, sResource::RequestFindOnly))
        return found;
    // Asking first means a missing file ends in a plain null and is never requested, which lets
    // callers treat the resource as optional.
    if (!resources->hasFile(record, name, flags))
        return nullptr;
    return resources->getResource(record, name, flags);
}

// Adds a class check to velderLoadOptional, so a caller may cast a non-null result to the class of
// record.
cResource* velderLoadOfClass(const ZeClassInfo* record, const char* name) {
    cResource* loaded = velderLoadOptional(record, name, sResource::RequestLoad);
    if (loaded && !ZeClassInfo::isKindOf(loaded, record)) {
        // The load is undone before null is returned, because the caller would have no pointer
        // left to release.
        loaded->release();
        return nullptr;
    }
    return loaded;
}
