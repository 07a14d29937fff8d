/*
 * Runs the settings screen the demo parameter selects, saves changed options, fades out and writes
 * the next demo type. A phase ends when gSettingStepDone is raised with its successor in
 * mNextPhase, and the following move() takes both. If no screen opens, the flow still passes
 * through the save and fade phases, so there is one way out.
 */
#include "cDemoSetting.h"

#include "aVelderDemo.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sVelderStorage.h"
#include "uFade.h"
#include "uIdOption00.h"
#include "uIdOption01.h"

ZE_CLASS_DEFINE(cDemoSetting, cDemoBase, Area)

namespace {

enum SettingPhase : u8 {
    SettingPhaseStart,
    SettingPhaseScreen,
    SettingPhaseSave,
    SettingPhaseFade,
    SettingPhaseLeave
};

}  // namespace

cDemoSetting::~cDemoSetting() {
    close(mpOption);
    close(mpPcSetting);
    close(mpFade);
    closeAlertAndNotice();
}

void cDemoSetting::finish(u8 next) {
    mNextPhase = next;
    gSettingStepDone = 1;
}

// Each frame: the screen the demo parameter names (0 the options, 1 the PC settings) runs until it closes;
// changed options are saved, the screen fades out, and the flow goes back to where it came from (the
// title when it was entered from there, else the start-up menu).
void cDemoSetting::move() {
    takeDone(gSettingStepDone, mNextPhase);
    forgetGone(mpFade);
    forgetGone(mpOption);
    forgetGone(mpPcSetting);
    sAreaManager* areas = sAreaManager::getInstance();
    sInfoManager* info = sInfoManager::spInstance;
    switch (phase()) {
    case SettingPhaseStart:
        finish(SettingPhaseScreen);
        break;
    case SettingPhaseScreen:
        if (subState() != 0)
            break;
        setSubState(1);
        // Stored at once because from sub-state 1 on this phase does nothing itself: it waits for
        // gSettingStepDone, and the save phase must already be named when that is raised.
        mNextPhase = SettingPhaseSave;
        if (areas && areas->mDemoParam == 0) {
            mpOption = open<uIdOption00>(kSettingsLine);
            if (info) {
                cSystemLock guard(*info);
                // Clears the bits in kKeptFlags and leaves the others; the lock is held to the end
                // of this block.
                info->mConfigChange &= ~kKeptFlags;
            }
            if (sVelderStorage* s = sVelderStorage::getInstance())
                s->mOptionsFlag = 0;
        } else if (areas && areas->mDemoParam == 1) {
            mpPcSetting = open<uIdOption01>(kSettingsLine, u8(0));
            if (sVelderStorage* s = sVelderStorage::getInstance())
                s->mOptionsFlag = 1;
        }
        if (!mpOption && !mpPcSetting)
            finish(SettingPhaseSave);
        break;
    case SettingPhaseSave:
        if (!info || !info->isOptionsChanged()) {
            finish(SettingPhaseFade);
        } else if (sVelderStorage* s = sVelderStorage::getInstance(); s && subState() == 0) {
            s->requestSaveLoad(kSaveOptions);
            setSubState(1);
        } else if (!s || !s->mIsBusy) {
            // Lowered once the storage is no longer busy, because the changed test above runs on
            // every frame of this phase: lowering it together with the request would start the
            // fade while the save was still running.
            info->setOptionsChanged(false);
            finish(SettingPhaseFade);
        }
        break;
    case SettingPhaseFade:
        if (subState() == 0) {
            mpFade = open<uFade>(kFadeLine, u8(uFade::TypeOut), 15.0f);
            setSubState(1);
        } else if (!mpFade || mpFade->mIsEnd) {
            closeAlertAndNotice();
            finish(SettingPhaseLeave);
        }
        break;
    case SettingPhaseLeave: {
        const aVelderDemo* area = areas ? areas->getDemoArea() : nullptr;
        if (!areas)
            break;
        if (area && area->mIsReturn) {
            areas->mDemoType = 0;
            // The parameter is reset along with the type, since after the PC settings it would
            // still be 1. The way back to type 2 leaves it as it is.
            areas->mDemoParam = 0;
        } else {
            areas->mDemoType = 2;
        }
        break;
    }
    default:
        break;
    }
}
