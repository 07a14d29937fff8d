#include "cChapterScoreAttackGame.h"
#include "FlowShared.h"
#include "GameShared.h"

#include "ChapterInfo.h"
#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cChapterSingleGame.h"
#include "cInfoGame.h"
#include "cMoveInterMission.h"
#include "cPlayer.h"
#include "sAreaHit.h"
#include "sAreaManager.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uFade.h"

#include <cstring>

ZE_CLASS_DEFINE(cChapterScoreAttackGame, cChapterBase, Area)

namespace {

constexpr u32 kStepNum = 57;
constexpr u32 kMovieFlags = 0x8000000 | 0x10000;
constexpr u32 kSceneFlags =
    sVelderMain::SystemNoEnergyUse | sVelderMain::SystemKeepLifeEnergy | sVelderMain::SystemOutOfPlay;

/// The steps with a scene: step, chapter, the mission word 0 bit that starts it (0: the area-hit flag
/// test), whether it plays the stage music and whether it runs the fade scene.
struct Scene {
    u32 mStep;
    u32 mChapter;
    u32 mTrigger;
    bool mIsMusic;
    bool mIsFade;
};
constexpr Scene kScenes[] = {
    {9, 2, 0x8000000, true, false},
    {12, 3, 0, false, true},
    {24, 6, 0x1000000, true, true},
};
constexpr u32 kSceneFlagKind = 1;
constexpr u32 kSceneFlagNo = 15;

}  // namespace

cChapterScoreAttackGame::cChapterScoreAttackGame() {
    chapterstep::construct(*this);
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearSystemFlag(sVelderMain::SystemKeepLifeEnergy);
}

cChapterScoreAttackGame::~cChapterScoreAttackGame() {
    cPlayer::resetAll();
    delete mpMoveInterMission;
    mpMoveInterMission = nullptr;
    if (isLive(mpSceneFade))
        mpSceneFade->kill();
    mpSceneFade = nullptr;
}

void cChapterScoreAttackGame::registerProperties(ZePropertyList& list) {
    cChapterBase::registerProperties(list);
    list.add(ZeProperty("mpMoveInterMission", ZeProperty::TypeClassRef, 0, this, &mpMoveInterMission));
}

bool cChapterScoreAttackGame::init() {
    cChapterBase::init();
    if (sDvdQueue* queue = sDvdQueue::spInstance)
        queue->requestStageArchive(0);
    mIsWait = 1;
    if (sInfoManager* info = sInfoManager::spInstance)
        info->mGame.mTrialWork.mIsEndByDeath = 0;
    mSceneState = 0;
    return true;
}

// Each frame: the step named by the step table's first letter ('I' briefing, 'M' mission with its scene,
// 'N' skipped, 'd' a story movie skipped); the chapter ends once a finished step has moved the run on to
// another chapter.
void cChapterScoreAttackGame::move() {
    if (chapterstep::current() >= kStepNum) {
        mEndCode = 2;
        return;
    }
    if (chapterstep::waitQueue(mIsWait))
        return;
    const u32 chapterNo = flow::chapterOf(aVelderGame::mMissionStageNo);
    const char* name = chapterstep::currentName();
    bool finished = false;
    switch (name ? name[0] : 0) {
    case 'I':
        finished = chapterstep::runInterMission(*this, mpMoveInterMission, true);
        break;
    case 'M':
        runScene();
        finished = runMission();
        break;
    case 'N':
        chapterstep::advance();
        finished = true;
        break;
    case 'd':
        finished = skipMovie();
        break;
    default:
        break;
    }
    mIsWait = finished ? 1 : 0;
    if (finished && flow::chapterOf(aVelderGame::mMissionStageNo) != chapterNo)
        mEndCode = 2;
}

// A story movie is not shown: its step word is taken, the next step's archive asked for (the mission
// archive before "Mission10_1") and the movie's own released, then the run moves on.
bool cChapterScoreAttackGame::skipMovie() {
    sVelderMain* main = sVelderMain::getInstance();
    sDvdQueue* queue = sDvdQueue::spInstance;
    const u32 state = (mRno >> 8) & 0xFF;
    if (state == 0) {
        aVelderGame::loadStepWord();
        if (main)
            main->setSystemFlag(kMovieFlags);
        mRno = (mRno & ~0xFF00u) | 1u << 8;
        return false;
    }
    const char* nextName = aVelderGame::getStepName(chapterstep::current() + 1);
    if (queue) {
        if (nextName && std::strcmp(nextName, "Mission10_1") == 0)
            queue->requestMissionArchive(10, 0x610);
        else
            queue->requestStageArchive(1);
        if (const char* name = chapterstep::currentName())
            queue->releaseArchiveByName(name);
    }
    sAreaManager* areas = sAreaManager::getInstance();
    if (!(areas && areas->skipStoryStep(0)))
        chapterstep::advance();
    if (main)
        main->clearSystemFlag(kMovieFlags);
    mRno &= ~0xFF00u;
    return true;
}

// Each mission frame of the steps in `kScenes`: once the warm-up flag is up, the scene's trigger (a mission
// event bit, or the area flag) can start its music and a fade out and in; the scene runs once.
void cChapterScoreAttackGame::runScene() {
    sVelderMain* main = sVelderMain::getInstance();
    if (!main)
        return;
    const u32 step = chapterstep::current();
    const u32 chapterNo = flow::chapterOf(aVelderGame::mMissionStageNo);
    const Scene* scene = nullptr;
    for (const Scene& row : kScenes) {
        if (row.mStep == step && row.mChapter == chapterNo)
            scene = &row;
    }
    if (!scene)
        return;
    switch (mSceneState) {
    case 0:
        if (main->mSystemFlag & sVelderMain::SystemWarmUp)
            mSceneState = 1;
        break;
    case 1: {
        const bool triggered = scene->mTrigger ? (main->mMissionEventFlag[0] & scene->mTrigger) != 0
                                               : sAreaHit::flagCheck(1, kSceneFlagKind, kSceneFlagNo);
        if (!triggered)
            break;
        if (scene->mIsMusic) {
            if (sVelderSound* sound = sVelderSound::spInstance) {
                sound->playStageBgm(step, aVelderGame::getStageNo());
                sound->setBgmVolume(-1, 127, 0, 0);
            }
        }
        if (!scene->mIsFade) {
            mSceneState = 2;
            break;
        }
        auto* fade = new uFade(uFade::TypeOutIn, 30.0f);
        if (sUnit* units = sUnit::spInstance; units && units->addUnit(kFadeLine, fade))
            mpSceneFade = fade;
        else
            delete fade;
        main->setSystemFlag(kSceneFlags);
        mSceneState = 2;
        break;
    }
    case 2:
        if (!scene->mIsFade)
            break;
        if (isLive(mpSceneFade) && !static_cast<uFade*>(mpSceneFade)->mIsEnd)
            break;
        if (isLive(mpSceneFade))
            mpSceneFade->kill();
        mpSceneFade = nullptr;
        mSceneState = 3;
        break;
    case 3:
        main->clearSystemFlag(kSceneFlags);
        mSceneState = 4;
        break;
    default:
        break;
    }
}
