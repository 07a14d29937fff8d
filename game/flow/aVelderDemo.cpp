/*
 * Runs the front end as a state machine in the low byte of mRno: it waits for the file queue,
 * loads the title archive, then moves one flow object per frame. The area manager's mDemoType
 * steers it: mainPhase compares it with mFlowType, deletes a flow that no longer fits, and
 * startFlow builds the next one from sFlowCreate. Both initPhase and exitPhase clear the flow, so
 * none outlives the area's run.
 */
#include "aVelderDemo.h"
#include "FlowShared.h"

#include "cDemoBase.h"
#include "cDemoCampaign.h"
#include "cDemoRecord.h"
#include "cDemoSetting.h"
#include "cDemoStartUp.h"
#include "cDemoTitle.h"
#include "cDemoWaitSignOut.h"
#include "cDemoXboxLive.h"
#include "sAreaManager.h"
#include "sDvdQueue.h"
#include "sStorage.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "vdNet.h"

ZE_CLASS_DEFINE(aVelderDemo, cAreaBase, Area)

namespace {

template <class T>
cDemoBase* makeFlow() {
    return new T;
}

constexpr u32 kFirstStart = 0x4000;

// The order counts: mainPhase takes every step above DemoStepLoad as one in which the flow may be
// replaced, so a new loading step has to come before it.
enum DemoStep : u32 { DemoStepWait, DemoStepTitle, DemoStepLoad, DemoStepStart, DemoStepRun };

}  // namespace

// By flow type: 0 title, 2 start-up menu, 3 campaign, 4 online, 5 settings, 6 records, 8 sign-out.
aVelderDemo::FlowCreate aVelderDemo::sFlowCreate[kFlowTypeNum] = {
    makeFlow<cDemoTitle>,       nullptr,
    makeFlow<cDemoStartUp>,     makeFlow<cDemoCampaign>,
    makeFlow<cDemoXboxLive>,    makeFlow<cDemoSetting>,
    makeFlow<cDemoRecord>,      nullptr,
    makeFlow<cDemoWaitSignOut>,
};

aVelderDemo::~aVelderDemo() { delete mpFlow; }

bool aVelderDemo::initPhase() {
    mRno = 0;
    // 9 is one past the last index of sFlowCreate, so the first comparison after loading finds a
    // difference and brings in the real demo type.
    mFlowType = 9;
    delete mpFlow;
    mpFlow = nullptr;
    mIsReturn = 0;
    sVelderMain* main = sVelderMain::getInstance();
    if (main && (main->mSystemFlag & kFirstStart))
        main->clearSystemFlag(kFirstStart);
    else if (sDvdQueue* queue = sDvdQueue::spInstance)
        queue->releaseAllArchives();
    vdNet::state().mNotifyFlags = 0;
    if (const sStorage* storage = sStorage::spInstance; storage && storage->getUserIndex() != -1)
        vdNet::setPresence(u32(storage->getUserIndex()), 0);
    if (main)
        main->setSystemFlag(flow::kSystemLoading);
    return true;
}

// Each frame: after the title archive has loaded, the flow of the area manager's demo type runs; a new
// demo type replaces the flow in the same frame.
bool aVelderDemo::mainPhase() {
    sAreaManager* areas = sAreaManager::getInstance();
    sVelderMain* main = sVelderMain::getInstance();
    const s32 demoType = areas ? areas->mDemoType : 0;
    // A change made while the archive loads waits until DemoStepStart. Going from type 0 to 2
    // deletes the title flow, and the switch below then builds the start-up menu and moves it in
    // this same call.
    if ((mRno & 0xFF) > DemoStepLoad && mFlowType != demoType) {
        delete mpFlow;
        mpFlow = nullptr;
        mRno = DemoStepStart;
        mFlowType = demoType;
    }
    switch (mRno & 0xFF) {
    case DemoStepWait:
        if (main)
            main->setSystemFlag(flow::kSystemLoading);
        if (!flow::queueBusy())
            mRno = DemoStepTitle;
        break;
    case DemoStepTitle:
        if (sDvdQueue* queue = sDvdQueue::spInstance)
            queue->requestTitleArchive();
        mRno = DemoStepLoad;
        break;
    case DemoStepLoad:
        if (flow::queueBusy())
            break;
        mRno = DemoStepStart;
        if (main)
            main->clearSystemFlag(flow::kSystemLoading);
        break;
    case DemoStepStart:
        startFlow();
        mRno = DemoStepRun;
        [[fallthrough]];
    case DemoStepRun:
        if (mpFlow)
            mpFlow->move();
        break;
    default:
        break;
    }
    return mJumpFlg;
}

void aVelderDemo::startFlow() {
    if (sVelderSound* sound = sVelderSound::spInstance; sound && sound->playEventBgm(mFlowType))
        sound->startBgm(kBgmChannel, nullptr);
    sAreaManager* areas = sAreaManager::getInstance();
    // Type 7 makes no flow. Putting mDemoType back to 0 lets the next visit to this area begin at
    // the title, unless something writes another type first.
    if (mFlowType == kFlowJump) {
        if (areas) {
            areas->jump(3);
            areas->mDemoType = 0;
        }
        return;
    }
    // Type 1 has an empty entry: mpFlow stays null and DemoStepRun idles until the demo type
    // changes.
    if (mFlowType >= 0 && u32(mFlowType) < kFlowTypeNum && sFlowCreate[mFlowType])
        mpFlow = sFlowCreate[mFlowType]();
}

bool aVelderDemo::exitPhase() {
    if (sUnit* units = sUnit::spInstance)
        units->killAll();
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearSystemFlag(flow::kSystemLoading);
    delete mpFlow;
    mpFlow = nullptr;
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->releaseBgm(kBgmChannel);
    return true;
}
