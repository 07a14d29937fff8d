#include "cDemoCampaign.h"
#include "FlowShared.h"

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

enum CampaignPhase : u32 { CampaignPhaseStart, CampaignPhaseChoose, CampaignPhaseGame, CampaignPhaseBack };
enum Item : u8 { ItemNewGame, ItemContinue, ItemMissionSelect, ItemTrialBattle, ItemScoreAttack };

}  // namespace

cDemoCampaign::~cDemoCampaign() { close(mpMissionSelect); }

// Each frame: the start clears the no-save and story-skip bits, the item is chosen, and the flow leaves
// for the game area (demo type 7) or back to the start-up menu.
void cDemoCampaign::move() {
    takeDone(sPhaseDone, u32(mNextPhase));
    forgetGone(mpMissionSelect);
    sAreaManager* areas = sAreaManager::getInstance();
    switch (phase()) {
    case CampaignPhaseStart:
        if (subState() == 0) {
            if (sVelderMain* main = sVelderMain::getInstance()) {
                main->clearSystemFlag(sVelderMain::SystemNoSave | kStorySkip);
                main->writeStopMoveFlag(0, 4);
            }
            if (sInfoManager* info = sInfoManager::spInstance)
                info->mGame.updateMissionTimer();
            mNextPhase = CampaignPhaseChoose;
            setSubState(1);
        } else {
            sPhaseDone = 1;
        }
        break;
    case CampaignPhaseChoose:
        choose();
        break;
    case CampaignPhaseGame:
        if (areas)
            areas->mDemoType = 7;
        if (sUnit* units = sUnit::spInstance)
            units->killAll();
        break;
    case CampaignPhaseBack:
        if (areas)
            areas->mDemoType = 2;
        break;
    default:
        break;
    }
}

// The start-up menu's item sets the word and the game mode. A new game or a continue starts from the
// saved story word; with the developer switch on, a new game with the development button held starts at
// word 0 with the story skipped.
void cDemoCampaign::choose() {
    sAreaManager* areas = sAreaManager::getInstance();
    const sInfoManager* info = sInfoManager::spInstance;
    const u8 item = areas ? areas->mDemoParam : 0;
    switch (item) {
    case ItemNewGame:
    case ItemContinue: {
        aVelderGame::mMissionStageNo = info ? info->getSavedStoryWord() : 0;
        if (areas)
            areas->mGameMode = cGameAreas::GameModeCampaign;
        if (item == ItemContinue) {
            flow::releaseAllArchives();
        } else if (sVelderMain* main = sVelderMain::getInstance(); main && main->mDevSwitch == 1) {
            sPad* pad = sPad::spInstance;
            const sVelderPad* velderPad = sVelderPad::spVelderInstance;
            if ((pad && (pad->getPad(0).mButtons.On & kDevButton)) ||
                (velderPad && velderPad->getAssignInput(kDevInput) != 0)) {
                aVelderGame::mMissionStageNo = 0;
                main->setSystemFlag(kStorySkip);
            }
        }
        finish(CampaignPhaseGame);
        break;
    }
    case ItemMissionSelect:
        selectMission(cGameAreas::GameModeMissionSelect);
        break;
    case ItemTrialBattle:
        aVelderGame::mMissionStageNo = kTrialWord;
        if (areas)
            areas->mGameMode = cGameAreas::GameModeTrialBattle;
        flow::releaseAllArchives();
        finish(CampaignPhaseGame);
        break;
    case ItemScoreAttack:
        selectMission(cGameAreas::GameModeScoreAttack);
        break;
    default:
        finish(CampaignPhaseBack);
        break;
    }
}

void cDemoCampaign::selectMission(s32 mode) {
    sAreaManager* areas = sAreaManager::getInstance();
    if (subState() == 0) {
        startMusic(flow::kMenuMusic);
        if (areas)
            areas->mGameMode = mode;
        mpMissionSelect = open<uIdMissionSelect00>(kScreenLine);
        setSubState(1);
        if (mpMissionSelect)
            return;
    }
    // A screen that could not be made or has ended by itself is a cancel.
    const u8 status = mpMissionSelect ? mpMissionSelect->mStatus : u8(uIdMissionSelect00::StatusCancelled);
    if (status == uIdMissionSelect00::StatusChosen) {
        aVelderGame::mMissionStageNo = mpMissionSelect->mStageNo;
        if (areas && mode == cGameAreas::GameModeMissionSelect && mpMissionSelect->mModeRequest)
            areas->mGameMode = cGameAreas::GameModeAddictive;
        close(mpMissionSelect);
        flow::releaseAllArchives();
        finish(CampaignPhaseGame);
    } else if (status == uIdMissionSelect00::StatusCancelled) {
        close(mpMissionSelect);
        if (areas && mode == cGameAreas::GameModeMissionSelect)
            areas->mGameMode = cGameAreas::GameModeCampaign;
        finish(CampaignPhaseBack);
    }
}

void cDemoCampaign::finish(s32 next) {
    mNextPhase = next;
    sPhaseDone = 1;
}
