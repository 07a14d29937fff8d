/*
 * Runs a demo inside the running mission as a state machine: exec makes one step a call, and mStep
 * picks it. The flags, stop masks, sound, vibration, view and viewports that the early steps
 * change are given back in stages, by stepEnd once the timeline is gone and by stepFadeIn once the
 * last fade is over. A missing fade counts as ended and a missing timeline as played, so a failed
 * creation shortens the demo and doesn't block it. The destructor acts only for a demo deleted
 * before its end.
 */
#include "cEventExecPuppetDemo.h"
#include "GameShared.h"

#include "aVelderGame.h"
#include "cChapterBase.h"
#include "cMissionBase.h"
#include "cPlayer.h"
#include "cScr.h"
#include "cStageBase.h"
#include "rScheduler.h"
#include "sInfoManager.h"
#include "sPad.h"
#include "sResource.h"
#include "sStorage.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "sVelderStorage.h"
#include "sVibMgr.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"
#include "uFade.h"
#include "uFighter.h"
#include "uScheduler.h"
#include "vdNet.h"

ZE_CLASS_DEFINE(cEventExecPuppetDemo, cEventExecBase, Area)

namespace {

constexpr u32 kHeldSystem =
    sVelderMain::SystemNoEnergyUse | sVelderMain::SystemOutOfPlay | sVelderMain::SystemPadOff | 0x10000;
constexpr u32 kHeldStatus =
    sVelderMain::StatusNoPda | sVelderMain::StatusNoCockpit | sVelderMain::StatusNoMessage;
constexpr u32 kMuteSe = 0x4000;
constexpr u32 kPuppet = sVelderMain::SystemPuppetDemo;
constexpr u32 kPadDrawn = sVelderMain::SystemDemoFadeIn;
constexpr u32 kButtonPressed = 0x8;
constexpr u32 kStage223 = 0x223;

// The values don't give the play order: on stage 0x223 step 10 comes between 0 and 1, and step 20
// between 6 and 7, while other stages skip both.
enum PuppetStep : u8 {
    PuppetStepStart = 0,
    PuppetStepFadeOut = 1,
    PuppetStepLoad = 2,
    PuppetStepPlay = 3,
    PuppetStepWaitMusic = 4,
    PuppetStepRun = 5,
    PuppetStepEnd = 6,
    PuppetStepFadeIn = 7,
    PuppetStepWaitIdle = 10,
    PuppetStepWaitFade = 20
};

bool onStage223() { return aVelderGame::getStageNo() == kStage223; }

void holdFlags(sVelderMain& main, u32 extraStatus) {
    cSystemLock guard(main);
    main.mSystemFlag |= kHeldSystem;
    main.mStatusFlag |= kHeldStatus | extraStatus;
}

/// The game held for the demo, the demo's flag set and the pad's mark hidden.
void holdForPuppet(sVelderMain* main) {
    if (!main)
        return;
    holdFlags(*main, 0);
    // holdFlags has released its own lock by now, so the two are taken in turn and not nested.
    cSystemLock guard(*main);
    main->mSystemFlag = (main->mSystemFlag | kPuppet) & ~kPadDrawn;
}

void setStopMasks(u32 value) {
    if (sVelderMain* main = sVelderMain::getInstance()) {
        main->writeStopMoveFlag(value, 4);
        main->writeStopTransFlag(value, 4);
    }
}

void setView(u32 value) {
    if (sInfoManager* info = sInfoManager::spInstance)
        info->setView(value);
}

void pauseSound(bool pause) {
    if (sVelderSound* sound = sVelderSound::spInstance) {
        if (pause)
            sound->pauseAll();
        else
            sound->resumeAll();
    }
}

void vibration(bool on) {
    if (sVibMgr* vib = sVibMgr::spInstance) {
        if (on) {
            vib->resumePad();
            vib->resumeCam();
        } else {
            vib->stopPad();
            vib->stopCam();
        }
    }
}

uCharacter* firstCharacter() {
    const cPlayer* first = cPlayer::getSlot(0);
    return first ? first->getChar() : nullptr;
}

}  // namespace

// stepLoad saves again, but the destructor restores even when the command is deleted before that
// step and needs a saved set by then.
cEventExecPuppetDemo::cEventExecPuppetDemo() { saveViewports(); }

cEventExecPuppetDemo::~cEventExecPuppetDemo() {
    // After a full run stepEnd and stepFadeIn have given the play back, and doing it again would
    // overwrite whatever the view and the viewports have become since.
    if (mIsFinished)
        return;
    setStopMasks(0);
    if (sVelderMain* main = sVelderMain::getInstance()) {
        cSystemLock guard(*main);
        main->mSystemFlag &= ~(kPuppet | kPadDrawn | kHeldSystem);
        main->mStatusFlag &= ~kHeldStatus;
    }
    vibration(true);
    restoreViewports();
    setView(1);
    pauseSound(false);
    if (isLive(mpTimeline))
        mpTimeline->kill();
    mpTimeline = nullptr;
    killFade();
}

void cEventExecPuppetDemo::saveViewports() { mViewports.save(); }

void cEventExecPuppetDemo::restoreViewports() { mViewports.restore(); }

void cEventExecPuppetDemo::createFade(u8 type) {
    auto* fade = new uFade(type, 30.0f);
    // The unit manager owns the fade only if addUnit takes it; otherwise it is deleted here and
    // mpFade stays as it was.
    if (sUnit* units = sUnit::spInstance; units && units->addUnit(kFadeLine, fade))
        mpFade = fade;
    else
        delete fade;
}

void cEventExecPuppetDemo::killFade() {
    if (isLive(mpFade))
        mpFade->kill();
    mpFade = nullptr;
}

bool cEventExecPuppetDemo::loadTimeline(const char* name) {
    // A missing timeline is no fatal error: the demo then runs without one.
    cResource* resource =
        name ? velderLoadOptional(&rScheduler::sClassRecord, name, sResource::RequestLoad) : nullptr;
    auto* timeline = static_cast<rScheduler*>(resource);
    sUnit* units = sUnit::spInstance;
    if (!timeline || !units) {
        if (timeline)
            timeline->release();
        return false;
    }
    auto* unit = new uScheduler;
    if (!unit) {
        timeline->release();
        return false;
    }
    unit->setResource(timeline);
    unit->setFrame(0);
    unit->setPause(true);
    // The reference from the load is given up on every path with a timeline, here before addUnit,
    // so the failure below has only the unit to delete.
    timeline->release();
    if (!units->addUnit(kTimelineLine, unit)) {
        delete unit;
        return false;
    }
    mpTimeline = unit;
    return true;
}

// Each frame of the command: one step of the demo, from the hold of the play and the fade-out through the
// timeline's run to the fade-in; false once the fade-in after the demo has ended.
bool cEventExecPuppetDemo::exec() {
    // A unit may have died since the last call, so dead pointers are cleared first and the steps
    // need to test for null only.
    if (!isLive(mpTimeline))
        mpTimeline = nullptr;
    if (!isLive(mpFade))
        mpFade = nullptr;
    sVelderMain* main = sVelderMain::getInstance();
    switch (mStep) {
    case PuppetStepStart:
        stepStart(main);
        break;
    case PuppetStepWaitIdle:
        stepWaitIdle(main);
        break;
    case PuppetStepFadeOut:
        stepFadeOut(main);
        break;
    case PuppetStepLoad:
        stepLoad();
        break;
    case PuppetStepPlay:
        stepPlay(main);
        break;
    case PuppetStepWaitMusic:
        stepWaitMusic();
        break;
    case PuppetStepRun:
        stepRun();
        break;
    case PuppetStepEnd:
        stepEnd(main);
        break;
    case PuppetStepWaitFade:
        stepWaitFade();
        break;
    case PuppetStepFadeIn:
        return stepFadeIn(main);
    default:
        break;
    }
    return true;
}

void cEventExecPuppetDemo::stepStart(sVelderMain* main) {
    if (const sStorage* storage = sStorage::spInstance; storage && storage->getUserIndex() != -1)
        vdNet::setPresence(u32(storage->getUserIndex()), 0);
    holdForPuppet(main);
    vibration(false);
    createFade(uFade::TypeOut);
    if (uCharacter* character = firstCharacter())
        character->cancelWeapon();
    if (onStage223()) {
        mStep = PuppetStepWaitIdle;
        mWait = 120.0f;
    } else {
        mStep = PuppetStepFadeOut;
    }
}

void cEventExecPuppetDemo::stepWaitIdle(sVelderMain* main) {
    holdForPuppet(main);
    const auto* fighter = zeCast<uFighter>(firstCharacter());
    // The wait ends at the first of these: no fighter, main mode 4, main act 0, or the time used
    // up. With a step delta of 1 the 120 set in stepStart lasts 120 calls.
    if (fighter && !fighter->isMainMode4() && !fighter->isMainAct0() && mWait > 0.0f) {
        mWait -= sVelderMain::getStepDelta();
        return;
    }
    mStep = PuppetStepFadeOut;
}

void cEventExecPuppetDemo::stepFadeOut(sVelderMain* main) {
    // kMuteSe joins the held flags only from this step on, and stepFadeIn clears it.
    if (main)
        holdFlags(*main, kMuteSe);
    if (mpFade && !mpFade->mIsEnd)
        return;
    // The freeze waits for the end of the fade, so the stopped game and the changed view aren't
    // seen.
    pauseSound(true);
    setView(0);
    if (main)
        main->setFrameWait(false);
    setStopMasks(kHeldStop);
    mStep = PuppetStepLoad;
}

void cEventExecPuppetDemo::stepLoad() {
    // The sender must have put the timeline's name, with its terminator, at the start of the
    // parameter area. The result can be ignored, since mpTimeline stays null on failure and the
    // later steps test it.
    loadTimeline(reinterpret_cast<const char*>(mpCommand->mParam));
    // Comes before the demo fog is set, or the restore in stepEnd would bring that fog back into
    // play.
    saveViewports();
    cViewportKeep::setDemoFog();
    mStep = PuppetStepPlay;
}

void cEventExecPuppetDemo::stepPlay(sVelderMain* main) {
    if (main)
        main->resetFrameTiming();
    if (mpTimeline) {
        mpTimeline->setPause(false);
        mpTimeline->setLoop(false);
    }
    // The fade-out has stayed through the load to cover it and goes only when the timeline starts.
    killFade();
    mElapsed = 0.0f;
    mStep = PuppetStepWaitMusic;
}

void cEventExecPuppetDemo::stepWaitMusic() {
    // Without a sound system the state stays 0, and the step then ends by elapsed time alone.
    const s8 state = sVelderSound::spInstance ? sVelderSound::spInstance->checkBgmState() : 0;
    if (state == -1 && mpTimeline) {
        mpTimeline->setPause(true);
    } else if (state == 1) {
        if (mpTimeline)
            mpTimeline->setPause(false);
        ++mStep;
    }
    mElapsed += sVelderMain::getStepDelta();
    if (mElapsed > kStartWait)
        ++mStep;
}

void cEventExecPuppetDemo::stepRun() {
    // A storage event (a sign-in change, an invitation) ends the demo like a button.
    const auto* storage = zeCast<sVelderStorage>(sStorage::spInstance);
    const bool pressed = (sPad::getTrg(0) & kButtonPressed) != 0 || (storage && storage->isHandlingEvent());
    // Without a timeline there is no end to wait for: the demo ends at once.
    const bool ended = !mpTimeline || mpTimeline->getFrame() >= mpTimeline->getFrameNum() - 1;
    // A timeline of 300 frames counts as ended at frame 299, its last.
    if (!pressed && !ended)
        return;
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopBgm(2, 0, 0, 0);
    if (mpTimeline)
        mpTimeline->kill();
    mpTimeline = nullptr;
    createFade(uFade::TypeIn);
    // The fade-in is held here until stepWaitFade lets it go; left stopped, it would keep
    // stepFadeIn waiting.
    if (mpFade && onStage223())
        mpFade->mIsStop = true;
    mStep = PuppetStepEnd;
}

// The play is given back: the sound, the stop masks, camera 0 to the first player, the stage's and the
// script's resume, the viewports and the view. On stage 0x223 the fade-in waits two frames more.
void cEventExecPuppetDemo::stepEnd(sVelderMain* main) {
    pauseSound(false);
    setStopMasks(0);
    // Only the demo's own flag goes now; the held flags, the pad's among them, stay set until the
    // fade-in has ended.
    if (main)
        main->clearSystemFlag(kPuppet);
    const cPlayer* first = cPlayer::getSlot(0);
    const uCtrlCamera* control = first ? first->getCtrlCam() : nullptr;
    if (sCamera* cameras = sCamera::spInstance; cameras && control)
        cameras->setCamera(0, control->mpCam);
    const cMissionBase* mission = cMissionBase::getRunning();
    if (cStageBase* stage = mission ? mission->mpStage : nullptr) {
        stage->setResume();
        if (stage->mpScr)
            stage->mpScr->setResume();
    }
    restoreViewports();
    setView(1);
    cChapterBase::updatePresence();
    if (onStage223()) {
        mStep = PuppetStepWaitFade;
        mWait = 2.0f;
    } else {
        mStep = PuppetStepFadeIn;
    }
}

void cEventExecPuppetDemo::stepWaitFade() {
    // Counts calls and not step delta: from 2, two calls bring it to 0 and the third releases the
    // fade.
    if (mWait > 0.0f) {
        mWait -= 1.0f;
        return;
    }
    if (mpFade)
        mpFade->mIsStop = false;
    mStep = PuppetStepFadeIn;
}

bool cEventExecPuppetDemo::stepFadeIn(sVelderMain* main) {
    if (main)
        main->setSystemFlag(kPadDrawn);
    if (mpFade && !mpFade->mIsEnd)
        return true;
    killFade();
    if (main) {
        cSystemLock guard(*main);
        main->mStatusFlag &= ~(kHeldStatus | kMuteSe);
        main->mSystemFlag &= ~(kHeldSystem | kPadDrawn);
    }
    vibration(true);
    pauseSound(false);
    // Set before the false below, on which cEventExecute deletes the command; the destructor then
    // leaves the play alone.
    mIsFinished = true;
    return false;
}
