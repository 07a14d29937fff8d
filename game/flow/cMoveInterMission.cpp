/*
 * Runs the screens shown between missions: the intermission, its trial variant and the staff roll.
 * Each class opens its screen in the constructor, and its move() is then called until it returns
 * something other than 0. The first call only does the start-up step and moves `mRno` from 0 to 1;
 * later calls poll the screen's state. A screen that has gone away counts as finished, so a failed
 * creation cannot hang the flow. The destructors close what is left, stop the sound and reset the
 * texture.
 */
#include "cMoveInterMission.h"
#include "FlowShared.h"
#include "GameShared.h"

#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cInfoGame.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sShader.h"
#include "sUnit.h"
#include "sVelderSound.h"
#include "uIdInterMission00.h"
#include "uIdStaffRoll00.h"
#include "uIdTrialBattle00.h"

ZE_CLASS_DEFINE(cMoveInterMission, ZeObject, Default)
ZE_CLASS_DEFINE(cMoveTrialInterMission, ZeObject, Default)
ZE_CLASS_DEFINE(cMoveStaffRoll, ZeObject, Default)

namespace {

constexpr u32 kTrialClassLimit = 6;

/// The step's word taken, the game info out of a mission and a new `T` screen on the screen line.
template <class T>
cUnit* openInterMissionScreen() {
    aVelderGame::loadStepWord();
    if (sInfoManager* info = sInfoManager::spInstance)
        info->setInMission(0);
    sUnit* units = sUnit::spInstance;
    auto* screen = units ? new T : nullptr;
    // A screen the unit system refused still belongs to this function and is deleted directly.
    // Once added, it is ended through kill() instead. A null result makes the owner's move()
    // finish on its second call.
    if (screen && !units->addUnit(flow::kScreenLine, screen)) {
        delete screen;
        screen = nullptr;
    }
    return screen;
}

// The pointer is cleared whether or not kill() was called, so the destructor can call this again
// after move() has closed the screen.
void closeScreen(cUnit*& screen) {
    if (screen && screen->isEnable())
        screen->kill();
    screen = nullptr;
}

/// Forgets a screen that is no longer created or alive.
void forgetScreen(cUnit*& screen) {
    // Must run before the state is read in the same frame, as the unit system may have ended the
    // screen since the last call.
    if (screen && !isLive(screen))
        screen = nullptr;
}

/// The screen's state; -1 once it is gone.
template <class T>
s32 screenStatus(cUnit* screen) {
    const T* typed = zeCast<T>(screen);
    return typed ? typed->mStatus : -1;
}

void stopScreenSound() {
    sVelderSound* sound = sVelderSound::spInstance;
    if (!sound)
        return;
    sound->stopAllSe();
    sound->releaseAllBgm();
    sound->releaseAllBgm();
}

/// System texture 3 back to its start-up texture.
void clearSysTexture() {
    if (sShader* shader = sShader::spInstance)
        shader->setSysTexture(nullptr, 3);
}

void requestNextArchive() {
    if (sDvdQueue* queue = sDvdQueue::spInstance)
        queue->requestStageArchive(1);
}

}  // namespace

// The screen is opened in the initializer, so it already exists when the texture is cleared.
cMoveInterMission::cMoveInterMission() : mpIdInterMission00(openInterMissionScreen<uIdInterMission00>()) {
    clearSysTexture();
}

cMoveInterMission::~cMoveInterMission() {
    closeScreen(mpIdInterMission00);
    stopScreenSound();
    clearSysTexture();
}

void cMoveInterMission::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mRno", P::TypeU32, 0, this, &mRno));
    list.add(P("mpIdInterMission00", P::TypeClassRef, 0, this, &mpIdInterMission00));
}

// Returns 0 while the screen runs and 1 once it reaches state 3 or is gone.
s32 cMoveInterMission::move() {
    forgetScreen(mpIdInterMission00);
    if (mRno == 0) {
        requestNextArchive();
        mRno = 1;
        return 0;
    }
    const s32 status = screenStatus<uIdInterMission00>(mpIdInterMission00);
    if (status != -1 && status != 3)
        return 0;
    closeScreen(mpIdInterMission00);
    return 1;
}

cMoveTrialInterMission::cMoveTrialInterMission()
    : mpIdTrialBattle00(openInterMissionScreen<uIdTrialBattle00>()) {
    clearSysTexture();
}

cMoveTrialInterMission::~cMoveTrialInterMission() {
    closeScreen(mpIdTrialBattle00);
    stopScreenSound();
    clearSysTexture();
}

void cMoveTrialInterMission::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mRno", P::TypeU32, 0, this, &mRno));
    list.add(P("mpIdTrialBattle00", P::TypeClassRef, 0, this, &mpIdTrialBattle00));
}

// Returns 0 while the screen runs, 1 to finish from state 4 and 2 to finish from state 6. A screen
// that vanished gives 1, the same as state 4; a state such as 5 keeps waiting.
s32 cMoveTrialInterMission::move() {
    forgetScreen(mpIdTrialBattle00);
    if (mRno == 0) {
        const sInfoManager* info = sInfoManager::spInstance;
        // From class 6 on no archive is requested, but the step still advances.
        if (info && info->mGame.mTrialWork.mClass < kTrialClassLimit)
            requestNextArchive();
        mRno = 1;
        return 0;
    }
    const s32 status = screenStatus<uIdTrialBattle00>(mpIdTrialBattle00);
    if (status == -1)
        return 1;
    if (status != 4 && status != 6)
        return 0;
    closeScreen(mpIdTrialBattle00);
    return status == 4 ? 1 : 2;
}

cMoveStaffRoll::cMoveStaffRoll() : mpIdStaffRoll00(openInterMissionScreen<uIdStaffRoll00>()) {
    clearSysTexture();
}

// The archives are released last, after the screen is closed and the sound stopped. The other two
// classes leave them loaded.
cMoveStaffRoll::~cMoveStaffRoll() {
    closeScreen(mpIdStaffRoll00);
    stopScreenSound();
    clearSysTexture();
    if (sDvdQueue* queue = sDvdQueue::spInstance)
        queue->releaseAllArchives();
}

void cMoveStaffRoll::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mRno", P::TypeU32, 0, this, &mRno));
    list.add(P("mpIdStaffRoll00", P::TypeClassRef, 0, this, &mpIdStaffRoll00));
}

// The same polling as the intermission, but state 1 is the end here and the first call requests no
// archive.
s32 cMoveStaffRoll::move() {
    forgetScreen(mpIdStaffRoll00);
    if (mRno == 0) {
        mRno = 1;
        return 0;
    }
    const s32 status = screenStatus<uIdStaffRoll00>(mpIdStaffRoll00);
    if (status != -1 && status != 1)
        return 0;
    closeScreen(mpIdStaffRoll00);
    return 1;
}
