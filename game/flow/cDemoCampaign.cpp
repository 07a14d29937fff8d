#include "cDemoCampaign.h"

#include "aVelderGame.h"
#include "sAreaManager.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sPad.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uIdMissionSelect00.h"

ZE_CLASS_DEFINE(cDemoCampaign, cDemoBase, Area)

u8 cDemoCampaign::sPhaseDone = 0;

namespace {

enum Phase : u32 { PhaseStart, PhaseChoose, PhaseGame, PhaseBack };
enum Item : u8 { ItemNewGame, ItemContinue, ItemMissionSelect, ItemTrialBattle, ItemScoreAttack };
constexpr s32 kMenuMusic = 1;

void releaseArchives() {
    if (sDvdQueue* queue = sDvdQueue::spInstance)
        queue->releaseAllArchives();
}

}  // namespace

cDemoCampaign::~cDemoCampaign() { close(mpMissionSelect); }

void cDemoCampaign::move() {
    takeDone(sPhaseDone, u32(mNextPhase));
    forgetGone(mpMissionSelect);
    sAreaManager* areas = sAreaManager::getInstance();
    switch (phase()) {
    case PhaseStart:
        if (subState() == 0) {
            if (sVelderMain* main = sVelderMain::getInstance()) {
                main->clearSystemFlag(0x8 | kStorySkip);
                main->writeStopMoveFlag(0, 4);
            }
            if (sInfoManager* info = sInfoManager::spInstance)
                info->mGame.updateMissionTimer();
            mNextPhase = PhaseChoose;
            setSubState(1);
        } else {
            sPhaseDone = 1;
        }
        break;
    case PhaseChoose:
        choose();
        break;
    case PhaseGame:
        if (areas)
            areas->mDemoType = 7;
        if (sUnit* units = sUnit::spInstance)
            units->killAll();
        break;
    case PhaseBack:
        if (areas)
            areas->mDemoType = 2;
        break;
    default:
        break;
    }
}

void cDemoCampaign::choose() {
    sAreaManager* areas = sAreaManager::getInstance();
    const sInfoManager* info = sInfoManager::spInstance;
    const u8 item = areas ? areas->mDemoParam : 0;
    switch (item) {
    case ItemNewGame:
    case ItemContinue: {
        aVelderGame::mMissionStageNo = info ? info->getSavedStoryWord() : 0;
        if (areas)
            areas->mGameMode = 0;
        if (item == ItemContinue) {
            releaseArchives();
        } else if (sVelderMain* main = sVelderMain::getInstance(); main && main->mDevSwitch == 1) {
            sPad* pad = sPad::spInstance;
            const sVelderPad* velderPad = sVelderPad::spVelderInstance;
            if ((pad && (pad->getPad(0).mButtons.On & kDevButton)) ||
                (velderPad && velderPad->getAssignInput(kDevInput) != 0)) {
                aVelderGame::mMissionStageNo = 0;
                main->setSystemFlag(kStorySkip);
            }
        }
        finish(PhaseGame);
        break;
    }
    case ItemMissionSelect:
        selectMission(1);
        break;
    case ItemTrialBattle:
        aVelderGame::mMissionStageNo = kTrialWord;
        if (areas)
            areas->mGameMode = 2;
        releaseArchives();
        finish(PhaseGame);
        break;
    case ItemScoreAttack:
        selectMission(3);
        break;
    default:
        finish(PhaseBack);
        break;
    }
}

void cDemoCampaign::selectMission(s32 mode) {
    sAreaManager* areas = sAreaManager::getInstance();
    if (!mpMissionSelect) {
        startMusic(kMenuMusic);
        if (areas)
            areas->mGameMode = mode;
        mpMissionSelect = open<uIdMissionSelect00>(kScreenLine);
        if (!mpMissionSelect)
            finish(PhaseBack);
        return;
    }
    if (mpMissionSelect->mStatus == uIdMissionSelect00::StatusChosen) {
        aVelderGame::mMissionStageNo = mpMissionSelect->mStageNo;
        if (areas && mode == 1 && mpMissionSelect->mModeRequest)
            areas->mGameMode = 4;
        close(mpMissionSelect);
        releaseArchives();
        finish(PhaseGame);
    } else if (mpMissionSelect->mStatus == uIdMissionSelect00::StatusCancelled) {
        close(mpMissionSelect);
        if (areas && mode == 1)
            areas->mGameMode = 0;
        finish(PhaseBack);
    }
}

void cDemoCampaign::finish(s32 next) {
    mNextPhase = next;
    sPhaseDone = 1;
}
