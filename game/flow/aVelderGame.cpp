/*
 * Runs a game as a state machine in mRno: the low byte is the step, the next byte counts the
 * restart delay or carries the leave code. The static mission-stage word and the game mode decide
 * which chapter class createChapter looks up by name; the chapter's mEndCode then decides which
 * front-end demo type is written before the jump. The static helpers read and change that word,
 * search the step tables, and reach the water through the running mission's stage script. A
 * restart deletes the chapter at once and leaves it to mainPhase to build the next one some frames
 * later.
 */
#include "aVelderGame.h"
#include "FlowShared.h"

#include "ChapterInfo.h"
#include "ZeProperty.h"
#include "cChapterBase.h"
#include "cMissionBase.h"
#include "cScr.h"
#include "cStageBase.h"
#include "sAreaManager.h"
#include "sCamera.h"
#include "sDvdQueue.h"
#include "sUnit.h"
#include "sVelderMain.h"

#include <iterator>

ZE_CLASS_DEFINE(aVelderGame, cAreaBase, Area)

namespace {

// Bits 24 to 29 of the word hold the step, 0 to 63. This mask and the shift in stepOfWord have to
// agree, as setStep relies on both.
constexpr u32 kStepMask = 0x3F000000;

enum GameStep : u32 { GameStepCreate, GameStepRun, GameStepRestart, GameStepLeave };

u32 stepOfWord(u32 word) { return (word >> 24) & 0x3F; }

// Any link may be missing while a mission loads or outside a game; null then makes every water
// query below answer false or null.
cScr* runningScript() {
    const cMissionBase* mission = cMissionBase::getRunning();
    const cStageBase* stage = mission ? mission->mpStage : nullptr;
    return stage ? stage->mpScr : nullptr;
}

}  // namespace

aVelderGame::~aVelderGame() { deleteChapter(); }

void aVelderGame::registerProperties(ZePropertyList& list) {
    cAreaBase::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mpChapter", P::TypeClassRef, 0, this, &mpChapter));
    list.add(P("mMissionStageNo", P::TypeU32, 0, this, &mMissionStageNo));
}

bool aVelderGame::initPhase() {
    const sAreaManager* areas = sAreaManager::getInstance();
    sCamera* cameras = sCamera::spInstance;
    if ((!areas || areas->mTitleMenuNo == 0) && cameras) {
        cSystemLock guard(*cameras);
        sCamera::Viewport& viewport = cameras->getViewport(0);
        viewport.mMode = sCamera::ModeWhole;
        viewport.mAttr &= ~0x4000u;
    }
    return true;
}

// Each frame of the game area. The chapter's end code picks the front end to return to: 1 the start-up
// menu, 2 the mission select of the campaign or of score attack (the archives released), 3 the title.
// A restart waits three frames before the chapter is made again.
bool aVelderGame::mainPhase() {
    sAreaManager* areas = sAreaManager::getInstance();
    const u32 step = mRno & 0xFF;
    const u32 subStep = (mRno >> 8) & 0xFF;
    switch (step) {
    case GameStepCreate:
        // The step moves on before the chapter is made, so creation is tried once. If no chapter
        // comes of it, GameStepRun finds mpChapter null and idles.
        mRno = GameStepRun;
        if (!areas || areas->mTitleMenuNo <= 2)
            createChapter();
        break;
    case GameStepRun: {
        if (!mpChapter)
            break;
        mpChapter->move();
        const s32 code = mpChapter->mEndCode;
        u32 leave = 0;
        if (code == 1) {
            leave = LeaveStartUp;
        } else if (code == 2) {
            if (sDvdQueue* queue = sDvdQueue::spInstance)
                queue->releaseAllArchives();
            leave = areas && areas->mDemoParam == 4 ? LeaveScoreAttack : LeaveCampaign;
        } else if (code == 3) {
            leave = LeaveTitle;
        } else {
            break;
        }
        deleteChapter();
        mRno = GameStepLeave | leave << 8;
        break;
    }
    case GameStepRestart:
        // restartWithWord leaves mRno at 2 with sub-step 0. The next calls make it 0x102, 0x202
        // and 0x302, the fourth sets GameStepCreate, and the fifth builds the chapter.
        mRno = subStep < 3 ? (GameStepRestart | (subStep + 1) << 8) : GameStepCreate;
        break;
    case GameStepLeave:
        if (!areas)
            break;
        switch (subStep) {
        case LeaveTitle:
            areas->mDemoType = 0;
            areas->mDemoParam = 255;
            break;
        case LeaveStartUp:
            areas->mDemoType = 2;
            areas->mDemoParam = 255;
            break;
        case LeaveCampaign:
            areas->mDemoParam = 2;
            areas->mDemoType = 3;
            break;
        case LeaveOnline:
            areas->mTitleMenuNo = 1;
            areas->mDemoType = 4;
            areas->mDemoParam = 255;
            break;
        case LeaveScoreAttack:
            areas->mDemoParam = 4;
            areas->mDemoType = 3;
            break;
        default:
            break;
        }
        areas->jump(2);
        break;
    default:
        break;
    }
    return mJumpFlg;
}

bool aVelderGame::exitPhase() {
    mRno = 0;
    deleteChapter();
    if (sCamera* cameras = sCamera::spInstance)
        cameras->cleanup();
    if (sUnit* units = sUnit::spInstance)
        units->killAll();
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearSystemFlag(flow::kSystemLoading);
    return true;
}

// The chapter class by the word's mission mode: 0 the single-player chapter of the game mode, 1 the
// online chapter, 2 the one-mission chapter; none when the class is missing.
void aVelderGame::createChapter() {
    const u32 mode = getMissionMode();
    const char* name = nullptr;
    if (mode == 0) {
        switch (sAreaManager::getGameMode()) {
        case cGameAreas::GameModeTrialBattle:
            name = "cChapterTrialBattleGame";
            break;
        case cGameAreas::GameModeScoreAttack:
            name = "cChapterScoreAttackGame";
            break;
        case cGameAreas::GameModeAddictive:
            name = "cChapterAddictiveGame";
            break;
        default:
            name = "cChapterSingleGame";
            break;
        }
    } else if (mode == 1) {
        name = "cChapter0E";
    } else if (mode == 2) {
        name = "cChapter0F";
    }
    const ZeClassInfo* record = name ? ZeClassInfo::findByName(name) : nullptr;
    ZeObject* object = record ? record->create() : nullptr;
    mpChapter = static_cast<cChapterBase*>(ZeClassInfo::dynamicCast(object, &cChapterBase::sClassRecord));
    // The class was found but is not a chapter: the cast gave null, so the object has to be
    // deleted here or nothing would own it.
    if (!mpChapter) {
        delete object;
        return;
    }
    mpChapter->init();
}

void aVelderGame::deleteChapter() {
    delete mpChapter;
    mpChapter = nullptr;
}

void aVelderGame::registerStageMenu(ZePropertyList& list) {
    using P = ZeProperty;
    // The table ends at a row with no steps and a count of -1. A row with no steps but another
    // count is just skipped, so both conditions are needed.
    for (const ChapterInfo* row = getChapterTable(); row->mpSteps || row->mStepCount != -1; ++row) {
        if (!row->mpSteps || row->mStepCount <= 0)
            continue;
        list.addPage(this, row->mpName, 0);
        for (s32 i = 0; i < row->mStepCount; ++i) {
            const StepInfo& step = row->mpSteps[i];
            if (!step.mpName)
                break;
            if (!step.mpStages) {
                list.add(P(step.mpName, P::TypeEvent32, 0, this, restartEvent, step.mWord));
                continue;
            }
            list.addPage(this, step.mpName, 0);
            for (const StageInfo* stage = step.mpStages; stage->mpName; ++stage) {
                // The stage supplies the low 20 bits and the step keeps the upper 12, its step
                // number among them. A step word 0x05000000 with a stage word 0x00123 gives
                // 0x05000123.
                const u32 word = (step.mWord & ~0xFFFFFu) | (u32(stage->mWord) & 0xFFFFF);
                list.add(P(stage->mpName, P::TypeEvent32, 0, this, restartEvent, word));
            }
            list.addPageEnd(this, 0);
        }
        list.addPageEnd(this, 0);
    }
}

void aVelderGame::restartEvent(ZeObject* /*owner*/, u32 word) { restartWithWord(word); }

cChapterBase* cMissionStage::getChapter() {
    const sAreaManager* areas = sAreaManager::getInstance();
    const aVelderGame* game = areas ? areas->getGameArea() : nullptr;
    return game ? game->mpChapter : nullptr;
}

u8 cMissionStage::getChapterMark() {
    const cChapterBase* chapter = getChapter();
    return chapter ? chapter->mIsContinue : 0;
}

const ChapterInfo* cMissionStage::getChapterTable() {
    switch (sAreaManager::getGameMode()) {
    case cGameAreas::GameModeTrialBattle:
        return kTrialChapters;
    case cGameAreas::GameModeScoreAttack:
        return kScoreAttackChapters;
    default:
        return kStoryChapters;
    }
}

const StepInfo* cMissionStage::getStepArray() {
    switch (sAreaManager::getGameMode()) {
    case cGameAreas::GameModeTrialBattle:
        return kTrialSteps;
    case cGameAreas::GameModeScoreAttack:
        return kScoreAttackSteps;
    default:
        return kStorySteps;
    }
}

// loadStepWord uses this as the bound for getStepArray, so the story and score-attack arrays need
// at least 57 entries and the trial array 60.
u32 cMissionStage::getStepCount() { return cGameAreas::isTrialBattle() ? 60 : 57; }

void aVelderGame::loadStepWord() {
    const u32 step = stepOfWord(mMissionStageNo);
    switch (getMissionMode()) {
    case 0:
        if (step < getStepCount())
            mMissionStageNo = getStepArray()[step].mWord;
        break;
    case 1:
        if (step < std::size(kOnlineSteps) - 1)
            mMissionStageNo = kOnlineSteps[step].mWord;
        break;
    case 2:
        if (step < std::size(kTestSteps) - 1)
            mMissionStageNo = kTestSteps[step].mWord;
        break;
    default:
        break;
    }
}

void aVelderGame::setStep(u32 step) {
    mMissionStageNo = (mMissionStageNo & ~kStepMask) | (step & 0x3F) << 24;
}

// The field is six bits wide, so step 63 is followed by 0; the bits around it stay as they are.
u32 aVelderGame::nextStep(s32 /*how*/) {
    setStep(stepOfWord(mMissionStageNo) + 1);
    return stepOfWord(mMissionStageNo);
}

u32 aVelderGame::getNextChapterWord() {
    const sAreaManager* areas = sAreaManager::getInstance();
    const u32 chapter = getChapterNo();
    if (!areas || !areas->getGameArea() || chapter >= 11)
        return 0;
    const ChapterInfo* table = getChapterTable();
    // Walking the rows from the start, instead of indexing chapter + 1 directly, means the end row
    // stops the search when there is no next chapter.
    for (u32 row = 0; table[row].mpSteps || table[row].mStepCount != -1; ++row) {
        if (row == chapter + 1)
            return table[row].mpSteps && table[row].mStepCount > 0 ? table[row].mpSteps[0].mWord : 0;
    }
    return 0;
}

const char* const cMissionStage::kCodeWords[kCodeWordNum] = {"OSTREL",  "EARTH",   "STORM",    "MIRAGE",
                                                             "METEOR",  "AURORA",  "THUNDER",  "TORNADO",
                                                             "VOLCANO", "RAINBOW", "BLIZZARD", "STARDUST"};

// Positions count from 1 and letters from 0 for A: chapter 1, position 3 is the R of EARTH, so 17.
// The loop checks each earlier letter for the end of the word, so position 7 gives -1 without
// reading past the terminator.
s32 cMissionStage::getCodeLetter(u32 chapter, u32 position) {
    if (chapter >= kCodeWordNum || position == 0)
        return -1;
    const char* word = kCodeWords[chapter];
    for (u32 i = 1; i < position; ++i) {
        if (word[i - 1] == '\0')
            return -1;
    }
    const char letter = word[position - 1];
    return letter ? s32(letter - 'A') : -1;
}

bool aVelderGame::hasWater() {
    const cScr* script = runningScript();
    return script && script->hasWater();
}

bool aVelderGame::isUnderWater(const ZeVector3& position) {
    cScr* script = runningScript();
    return script && script->isUnderWater(position);
}

bool aVelderGame::isDeepUnderWater(const ZeVector3& position) {
    return isUnderWater(position) &&
           isUnderWater({position.x, position.y + flow::kDeepWaterRise, position.z});
}

bool aVelderGame::getWaterCrossing(ZeVector3& out, const ZeVector3& from, const ZeVector3& to) {
    cScr* script = runningScript();
    return script && script->getWaterCrossing(out, from, to);
}

bool aVelderGame::getWaterHeight(f32& height) {
    cScr* script = runningScript();
    return script && script->getWaterHeight(height);
}

uFlatWater* aVelderGame::getWaterUnit() {
    const cScr* script = runningScript();
    return script ? script->getWaterUnit() : nullptr;
}

// The old chapter is destroyed while the word still holds its own stage, and the new word is in
// place before createChapter reads the mode from it. Outside the game area the word alone changes.
void aVelderGame::restartWithWord(u32 word) {
    sAreaManager* areas = sAreaManager::getInstance();
    if (aVelderGame* game = areas ? areas->getGameArea() : nullptr) {
        game->deleteChapter();
        game->mRno = GameStepRestart;
    }
    mMissionStageNo = word;
}
