// The campaign from the first frame past its first mission: a game over and its retry, then the mission's
// end, its result screen and the next story step.
#include "FrontEndRig.h"
#include "aVelderDemo.h"
#include "aVelderGame.h"
#include "cChapterBase.h"
#include "cChapterSingleGame.h"
#include "cDemoStartUp.h"
#include "cDemoTitle.h"
#include "cMissionBase.h"
#include "cMoveInterMission.h"
#include "cPlayer.h"
#include "cStageBase.h"
#include "cVelderStartup.h"
#include "sInfoManager.h"
#include "uCharacter.h"
#include "uCtrlPlayer.h"
#include "uIdContinue00.h"
#include "uIdInterMission00.h"
#include "uIdResult00.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

constexpr u32 kKeyA = 0x41;

cMissionBase* mission(const FrontEndRig& rig) {
    const aVelderGame* game = rig.areas().getGameArea();
    return game && game->mpChapter ? game->mpChapter->mpMission : nullptr;
}

const uIdInterMission00* interMission(const FrontEndRig& rig) {
    const aVelderGame* game = rig.areas().getGameArea();
    const auto* chapter = game ? zeCast<cChapterSingleGame>(game->mpChapter) : nullptr;
    const cMoveInterMission* step = chapter ? chapter->mpMoveInterMission : nullptr;
    return step ? zeCast<uIdInterMission00>(step->mpIdInterMission00) : nullptr;
}

/// Frames until `done` holds, every open alert answered with its first button and `each` run before
/// every frame; false past `limit`.
template <class F, class E>
bool runMissionUntil(FrontEndRig& rig, F done, u32 limit, E each) {
    sInfoManager& info = *sInfoManager::spInstance;
    for (u32 i = 0; i < limit; ++i) {
        if (info.mAlertState != 0 && info.mType != 0 && info.mAlertResult == 0) {
            info.mAlertResult = 1;
            info.mAlertState = 0;
        }
        each();
        rig.frame();
        if (done())
            return true;
    }
    return false;
}

template <class F>
bool runMissionUntil(FrontEndRig& rig, F done, u32 limit) {
    return runMissionUntil(rig, done, limit, [] {});
}

/// The title, a new campaign on normal difficulty, on to its first mission's stage.
void walkToTheFirstStage(FrontEndRig& rig) {
    sResource::spInstance->setRootDirectory(HV_DATA_FOLDER);
    sInfoManager::spInstance->attachScreens();
    rig.mpMain->setRatingSystem(2);
    ASSERT_TRUE(runMissionUntil(
        rig,
        [&] { return flowOf<cDemoTitle>(rig) && flowOf<cDemoTitle>(rig)->phase() == cDemoTitle::PhaseTitle; },
        1600));
    rig.frame();
    rig.press(FrontEndRig::kEnter);
    ASSERT_TRUE(runMissionUntil(
        rig, [&] { return flowOf<cDemoStartUp>(rig) != nullptr; }, 2000));
    cDemoStartUp* menu = flowOf<cDemoStartUp>(rig);
    ASSERT_TRUE(runMissionUntil(
        rig, [&] { return menu->subState() == cDemoStartUp::SubCategory; }, 200));
    auto key = [&](u32 code) {
        rig.press(code);
        for (u32 i = 0; i < 3; ++i)
            rig.frame();
    };
    rig.frame();
    rig.frame();
    key(FrontEndRig::kEnter);
    if (menu->mItemNo == 1)
        key(0x26);
    key(FrontEndRig::kEnter);
    if (menu->subState() == cDemoStartUp::SubOverwrite)
        key(FrontEndRig::kEnter);
    ASSERT_EQ(menu->subState(), cDemoStartUp::SubDifficulty);
    key(FrontEndRig::kEnter);
    key(FrontEndRig::kEnter);
    ASSERT_TRUE(runMissionUntil(
        rig, [&] { return mission(rig) && mission(rig)->mpStage; }, 3000));
}

/// No stage data makes the player's character here: one is stood in for, so the player stays in play.
void standInTheCharacter() {
    cPlayer* local = cPlayer::getLocal();
    uCtrlPlayer* controller = local ? local->mpCtrlPl : nullptr;
    if (!controller || (controller->mpChar && controller->mpChar->getState() <= cUnit::StateAlive))
        return;
    auto* character = new uCharacter;
    sUnit::spInstance->addUnit(12, character);
    controller->mpChar = character;
    local->mInfo.mPlayStatus |= cPlayer::StatusControllers;
}

}  // namespace

TEST(MissionWay, aGameOverRetriesTheMissionAndItsEndShowsTheResultAndTakesTheNextStoryStep) {
    const cVelderStartup startup = gVelderStartup;
    FrontEndRig rig;
    std::snprintf(gVelderStartup.mSaveFolder, sizeof(gVelderStartup.mSaveFolder), "%s",
                  rig.mFolder.path().string().c_str());
    std::snprintf(gVelderStartup.mSaveName, sizeof(gVelderStartup.mSaveName), "%s",
                  "HVVestra.HVVestraSave-test");
    walkToTheFirstStage(rig);
    ASSERT_FALSE(HasFatalFailure());
    const u32 firstStep = chapterstep::current();
    sInfoManager& info = *sInfoManager::spInstance;
    const u32 firstWord = aVelderGame::mMissionStageNo;
    ASSERT_FALSE(info.mGame.hasCommittedCheckpoint()) << "a new campaign has no save point yet";
    // The player is lost at once: game over, the continue prompt with its red line.
    ASSERT_TRUE(runMissionUntil(
        rig,
        [&] {
            const auto* prompt = mission(rig) ? zeCast<uIdContinue00>(mission(rig)->mpContinue) : nullptr;
            const uSprMap* line = prompt ? prompt->findItem(ZeText("003_redline")) : nullptr;
            return line && line->mIsDisp;
        },
        600));
    const s32 retries = info.mGame.mSingleWork.mRetryNum;
    auto* prompt = zeCast<uIdContinue00>(mission(rig)->mpContinue);
    ASSERT_TRUE(runMissionUntil(
        rig, [&] { return prompt->mSelect == 0 && prompt->getPhase() == 2; }, 200));
    // Retry without a checkpoint: the mission fades out and starts again from its start on a new stage.
    rig.press(kKeyA);
    bool continued = false;
    ASSERT_TRUE(runMissionUntil(
        rig,
        [&] {
            const cMissionBase* running = mission(rig);
            continued = continued || (running && running->mStatus == cMissionBase::StatusContinue);
            return continued && running && running->mStatus == cMissionBase::StatusPlaying &&
                   running->mpStage && (running->mRno & 0xFF) == 1;
        },
        1200, standInTheCharacter));
    EXPECT_EQ(info.mGame.mSingleWork.mRetryNum, retries + 1);
    EXPECT_EQ(chapterstep::current(), firstStep);
    EXPECT_EQ(aVelderGame::mMissionStageNo, firstWord) << "the mission from its start";
    // The prologue's end, the movies and the first briefing (decided through), then the first mission to
    // its end: its result screen counts its rows, Enter goes on and the story takes its next step.
    sVelderMain& main = *rig.mpMain;
    constexpr u32 kFirstMissionStep = 6;
    bool resultShown = false;
    u32 frame = 0;
    u16 briefingMission = 0;
    u32 resultStage = 0;
    std::vector<u32> steps = {firstStep};
    EXPECT_TRUE(runMissionUntil(
        rig, [&] { return chapterstep::current() > kFirstMissionStep; }, 8000,
        [&] {
            if (steps.back() != chapterstep::current())
                steps.push_back(chapterstep::current());
            standInTheCharacter();
            if (const auto* briefing = interMission(rig))
                briefingMission = briefing->mMissionNo;
            cMissionBase* running = mission(rig);
            if (running && running->mStatus == cMissionBase::StatusPlaying && (running->mRno & 0xFF) == 1)
                main.mMissionEventFlag[7] |= 1;
            const auto* result = running ? zeCast<uIdResult00>(running->mpResult) : nullptr;
            if (result && chapterstep::current() == kFirstMissionStep)
                if (result->mType == 0 && result->isEnable()) {
                    resultShown = true;
                    resultStage = aVelderGame::getStageNo();
                }
            if ((!running || result) && ++frame % 20 == 0)
                rig.press(FrontEndRig::kEnter);
        }));
    EXPECT_EQ(briefingMission, 1) << "the first mission's briefing";
    EXPECT_TRUE(resultShown);
    EXPECT_EQ(resultStage, 0x104u);
    EXPECT_EQ(chapterstep::current(), kFirstMissionStep + 1);
    EXPECT_EQ(steps, std::vector<u32>({firstStep, 3, 4, 5, 6})) << "every step on the way";
    main.mMissionEventFlag[7] = 0;
    gVelderStartup = startup;
}
