/*
 * Runs the mission of the current story step and turns its outcome into the next one. Byte 1 of
 * `mRno` drives it: at 0 a mission is built, otherwise it is moved, and once it ends its status
 * rewrites the global stage word and tells the archive queue what to load or release. The continue
 * and retry marks left by the finishing half are read and cleared by the next start.
 */
#include "cChapterBase.h"

#include "ChapterInfo.h"
#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cMissionBase.h"
#include "cPlayer.h"
#include "cUnit.h"
#include "sAreaManager.h"
#include "sBattle.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sStorage.h"
#include "sVelderMain.h"
#include "vdNet.h"

ZE_CLASS_DEFINE(cChapterBase, ZeObject, Area)

cChapterBase::cChapterBase() { resetChapterFlags(); }

cChapterBase::~cChapterBase() {
    delete mpMission;
    mpMission = nullptr;
    for (cUnit*& unit : mpUnit) {
        if (unit)
            unit->kill();
        unit = nullptr;
    }
    resetChapterFlags();
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearSystemFlag(sVelderMain::SystemBenchmark);
}

void cChapterBase::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mRno", P::TypeU32, 0, this, &mRno));
    list.add(P("mpMission", P::TypeClassRef, 0, this, &mpMission));
}

bool cChapterBase::init() {
    mRno = 0;
    return true;
}

void cChapterBase::resetChapterFlags() {
    if (sVelderMain* main = sVelderMain::getInstance()) {
        main->clearStatusFlag(sVelderMain::StatusNoReticle | sVelderMain::StatusNoActionPrompt |
                              sVelderMain::StatusNoRadar | sVelderMain::StatusNoWeaponPanel |
                              sVelderMain::StatusNoGauges);
        main->clearSystemFlag(sVelderMain::SystemPlayerInvincible | sVelderMain::SystemFreeAmmo);
        if (sBattle* battle = main->getBattle())
            battle->mIsModeCaution = false;
    }
}

namespace {

/// The word of the first step of the row of the word's chapter; the word itself without that row.
u32 chapterFirstWord(u32 word) {
    // Bits 20 to 23 hold the chapter: 0x3A840200 gives 8. A row with null steps and a count of -1
    // ends the table, so a chapter number past the last row falls through to the word itself.
    const u32 chapter = (word >> 20) & 0xF;
    const ChapterInfo* table = aVelderGame::getChapterTable();
    for (u32 row = 0; table[row].mpSteps || table[row].mStepCount != -1; ++row) {
        if (row == chapter && table[row].mpSteps && table[row].mStepCount > 0)
            return table[row].mpSteps[0].mWord;
    }
    return word;
}

void releaseStageSlots(sDvdQueue& queue) {
    // Slot 0 is left alone here, and an id of -1 marks a slot with nothing to release.
    for (u32 slot = 1; slot <= 2; ++slot) {
        if (queue.getSlot(slot).mId != -1)
            queue.releaseArchive(queue.getSlot(slot).mId);
    }
}

}  // namespace

bool cChapterBase::runMission() {
    // The start takes a call of its own; the new mission is first moved on the next one.
    if (((mRno >> 8) & 0xFF) == 0) {
        mRno = (mRno & ~0xFF00u) | 1u << 8;
        startMission();
        return false;
    }
    if (!mpMission || !mpMission->move())
        return false;
    // The mission has to outlive this call because its status is read there. Clearing byte 1
    // afterwards makes the next call start a new mission.
    finishMission();
    mRno &= ~0xFF00u;
    delete mpMission;
    mpMission = nullptr;
    return true;
}

// A mission starts afresh on a word with bit 0 set, unless it is a continue; a retry from the start keeps
// its retry count.
void cChapterBase::startMission() {
    sVelderMain* main = sVelderMain::getInstance();
    sInfoManager* info = sInfoManager::spInstance;
    if (!mIsContinue && (aVelderGame::mMissionStageNo & 1) && info) {
        const s32 retries = info->mGame.mSingleWork.mRetryNum;
        info->mGame.resetMissionData();
        if (mIsRetryFromStart)
            info->mGame.mSingleWork.mRetryNum = retries;
    }
    mEndCode = 0;
    if (main)
        main->setSystemFlag(sVelderMain::SystemWarmUp);
    updatePresence();
    resetChapterFlags();
    delete mpMission;
    mpMission = new cMissionBase;
    if (mpMission)
        mpMission->init();
    // Both marks serve one start only; left set, they would also affect the mission after this
    // one.
    mIsContinue = 0;
    mIsRetryFromStart = 0;
}

void cChapterBase::finishMission() {
    sVelderMain* main = sVelderMain::getInstance();
    sInfoManager* info = sInfoManager::spInstance;
    sDvdQueue* queue = sDvdQueue::spInstance;
    u32& word = aVelderGame::mMissionStageNo;
    if (main)
        main->setSystemFlag(sVelderMain::SystemWarmUp);
    switch (mpMission->mStatus) {
    case cMissionBase::StatusRestart:
        // Trial battle goes back by step index and drops its rank and trial data, while the other
        // modes go back to the first word of the chapter's row and request its archive.
        if (cGameAreas::isTrialBattle()) {
            aVelderGame::setStep(0);
            if (info) {
                info->mGame.resetRankState();
                info->mGame.resetTrialWork();
            }
            if (cPlayer* local = cPlayer::getLocal())
                local->mInfo.setDefaults();
        } else {
            word = chapterFirstWord(word);
            if (queue)
                queue->requestStageArchive(0);
        }
        break;
    case cMissionBase::StatusContinue: {
        // Before a new campaign's first save point there is no checkpoint: the mission starts again
        // from its step's word.
        const bool saved = info && info->mGame.hasCommittedCheckpoint();
        if (!saved)
            aVelderGame::loadStepWord();
        // The stage is bits 8 to 19: 0x3A840200 gives 0x402. `word` is a reference to the global,
        // so it is read after `loadStepWord` to pick up the reloaded value.
        const u32 stage = ((saved ? info->mGame.getCommittedStageNo() : word) >> 8) & 0xFFF;
        if (queue) {
            // Slot 1 is given up only when neither stage slot already holds the wanted stage, so a
            // retry on the same stage keeps what is loaded.
            if (queue->getSlot(1).mId != s32(stage) && queue->getSlot(2).mId != s32(stage))
                queue->releaseArchive(queue->getSlot(1).mId);
            queue->requestStageSetArchive(stage, 0);
            // The mission archive is asked for by chapter and by the stage with its low digit
            // cleared, so stage 0x402 asks for 0x400.
            queue->requestMissionArchive((word >> 20) & 0xF, stage & 0xFF0);
        }
        mIsContinue = saved ? 1 : 0;
        mIsRetryFromStart = saved ? 0 : 1;
        break;
    }
    case cMissionBase::StatusQuit: {
        mEndCode = cGameAreas::isSelectedMissionMode(sAreaManager::getGameMode()) ? 2 : 1;
        resetChapterFlags();
        if (queue)
            queue->releaseAllArchives();
        break;
    }
    case cMissionBase::StatusNoData:
        mEndCode = 1;
        resetChapterFlags();
        if (queue)
            queue->releaseAllArchives();
        break;
    case cMissionBase::StatusCleared:
    case cMissionBase::StatusClearedShort:
    case cMissionBase::StatusEndedShort:
        // Ending a score attack by death leaves before `nextStep`, so the step and the loaded
        // archives stay as they are.
        if (sAreaManager::getGameMode() == cGameAreas::GameModeScoreAttack && info &&
            info->mGame.mTrialWork.mIsEndByDeath) {
            mEndCode = 2;
            break;
        }
        aVelderGame::nextStep(0);
        if (queue) {
            releaseStageSlots(*queue);
            queue->releaseUpperArchives();
        }
        resetChapterFlags();
        mIsContinue = 0;
        break;
    default:
        break;
    }
}

void cChapterBase::updatePresence() {
    const sStorage* storage = sStorage::spInstance;
    const s32 user = storage ? storage->getUserIndex() : -1;
    if (user == -1)
        return;
    const u32 chapter = aVelderGame::getChapterNo();
    const bool trial = cGameAreas::isTrialBattle();
    // Trial battle takes precedence over the chapter number. Otherwise chapter 11 gives 12, and
    // chapter 12 or above gives 0.
    const u32 context = trial ? 15 : chapter <= 11 ? chapter + 1 : 0;
    vdNet::setPresence(u32(user), context);
}
