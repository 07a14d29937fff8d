// The campaign from the first frame past its first mission: a game over and its retry, then the mission's
// end, its result screen and the next story step; past the generated data, a mission without its stage's
// data ends on the failed-load alert and the start-up menu comes back.
#include "MissionWay.h"
#include "SaveContainerSupport.h"
#include "aVelderDemo.h"
#include "aVelderGame.h"
#include "cChapterSingleGame.h"
#include "cMissionBase.h"
#include "cMoveInterMission.h"
#include "cStageBase.h"
#include "cVelderStartup.h"
#include "sInfoManager.h"
#include "uIdContinue00.h"
#include "uIdInterMission00.h"
#include "uIdResult00.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr u32 kKeyA = 0x41;

const uIdInterMission00* interMission(const FrontEndRig& rig) {
    const aVelderGame* game = rig.areas().getGameArea();
    const auto* chapter = game ? zeCast<cChapterSingleGame>(game->mpChapter) : nullptr;
    const cMoveInterMission* step = chapter ? chapter->mpMoveInterMission : nullptr;
    return step ? zeCast<uIdInterMission00>(step->mpIdInterMission00) : nullptr;
}

}  // namespace

TEST(MissionWay, aGameOverRetriesTheMissionAndItsEndShowsTheResultAndTakesTheNextStoryStep) {
    const cVelderStartup startup = gVelderStartup;
    FrontEndRig rig;
    setSaveContainer(rig.mFolder.path().string(), "HVVestra.HVVestraSave-test");
    missionway::walkToTheFirstStage(rig);
    ASSERT_FALSE(HasFatalFailure());
    const u32 firstStep = chapterstep::current();
    sInfoManager& info = *sInfoManager::spInstance;
    const u32 firstWord = aVelderGame::mMissionStageNo;
    ASSERT_FALSE(info.mGame.hasCommittedCheckpoint()) << "a new campaign has no save point yet";
    // The player is lost at once: game over, the continue prompt with its red line.
    ASSERT_TRUE(missionway::runMissionUntil(
        rig,
        [&] {
            const auto* prompt = missionway::mission(rig)
                                     ? zeCast<uIdContinue00>(missionway::mission(rig)->mpContinue)
                                     : nullptr;
            const uSprMap* line = prompt ? prompt->findItem(ZeText("003_redline")) : nullptr;
            return line && line->mIsDisp;
        },
        600));
    const s32 retries = info.mGame.mSingleWork.mRetryNum;
    auto* prompt = zeCast<uIdContinue00>(missionway::mission(rig)->mpContinue);
    ASSERT_TRUE(missionway::runMissionUntil(
        rig, [&] { return prompt->mSelect == 0 && prompt->getPhase() == 2; }, 200));
    // Retry without a checkpoint: the mission fades out and starts again from its start on a new stage.
    rig.press(kKeyA);
    bool continued = false;
    ASSERT_TRUE(missionway::runMissionUntil(
        rig,
        [&] {
            const cMissionBase* running = missionway::mission(rig);
            continued = continued || (running && running->mStatus == cMissionBase::StatusContinue);
            return continued && running && running->mStatus == cMissionBase::StatusPlaying &&
                   running->mpStage && (running->mRno & 0xFF) == 1;
        },
        1200, missionway::standInTheCharacter));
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
    EXPECT_TRUE(missionway::runMissionUntil(
        rig, [&] { return chapterstep::current() > kFirstMissionStep; }, 8000,
        [&] {
            if (steps.back() != chapterstep::current())
                steps.push_back(chapterstep::current());
            missionway::standInTheCharacter();
            if (const auto* briefing = interMission(rig))
                briefingMission = briefing->mMissionNo;
            cMissionBase* running = missionway::mission(rig);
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

TEST(MissionWay, pastTheGeneratedDataTheThirdMissionEndsOnTheFailedLoadAlertAndTheMenuComesBack) {
    const cVelderStartup startup = gVelderStartup;
    FrontEndRig rig;
    setSaveContainer(rig.mFolder.path().string(), "HVVestraSave-nodata");
    missionway::walkToTheFirstStage(rig);
    ASSERT_FALSE(HasFatalFailure());
    // The first mission cleared; once its result screen is answered the story stands at the second
    // mission, so its end takes the story's next steps: the movie, the third mission's briefing and the
    // third mission, whose stage has no data.
    constexpr u32 kSecondMissionWord = 0x06110403;
    constexpr u32 kThirdMissionStep = 9;
    sVelderMain& main = *rig.mpMain;
    sInfoManager& info = *sInfoManager::spInstance;
    bool moved = false;
    s32 alert = 0;
    u32 alertStage = 0;
    u32 endedAt = 0;
    bool staged = true;
    u32 frame = 0;
    u16 briefingMission = 0;
    testing::internal::CaptureStdout();
    const bool back = missionway::runMissionUntil(
        rig,
        [&] {
            const cMissionBase* running = missionway::mission(rig);
            if (running && running->mStatus == cMissionBase::StatusNoData && info.mAlertState != 0) {
                alert = info.mType;
                alertStage = aVelderGame::getStageNo();
            }
            if (running && running->mStatus == cMissionBase::StatusNoData && !endedAt) {
                endedAt = chapterstep::current();
                staged = running->mpStage != nullptr;
            }
            return flowOf<cDemoStartUp>(rig) != nullptr;
        },
        6000,
        [&] {
            missionway::standInTheCharacter();
            if (const auto* briefing = interMission(rig))
                briefingMission = briefing->mMissionNo;
            cMissionBase* running = missionway::mission(rig);
            if (running && running->mStatus == cMissionBase::StatusPlaying && (running->mRno & 0xFF) == 1 &&
                !moved)
                main.mMissionEventFlag[7] |= 1;
            const auto* result = running ? zeCast<uIdResult00>(running->mpResult) : nullptr;
            if (result && (result->mStatus == 1 || result->mStatus == 2) && !moved) {
                aVelderGame::mMissionStageNo = kSecondMissionWord;
                main.mMissionEventFlag[7] = 0;
                moved = true;
            }
            if ((!running || result) && ++frame % 20 == 0)
                rig.press(FrontEndRig::kEnter);
        });
    const std::string output = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(back) << "the start-up menu after the alert";
    EXPECT_EQ(briefingMission, 2) << "the third mission's briefing";
    EXPECT_EQ(endedAt, kThirdMissionStep);
    EXPECT_FALSE(staged) << "no stage is made without its data";
    EXPECT_EQ(alertStage, 0x102u);
    EXPECT_EQ(alert, cMissionBase::kAlertLoadFailed);
    EXPECT_NE(output.find("stage 0x102: \"tool\\mission20\\s102\" missing"), std::string::npos);
    EXPECT_EQ(missionway::mission(rig), nullptr);
    gVelderStartup = startup;
}
