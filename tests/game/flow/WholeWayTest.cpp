#include "FrontEndRig.h"
#include "SaveContainerSupport.h"
#include "aVelderDemo.h"
#include "aVelderGame.h"
#include "cChapterBase.h"
#include "cDemoStartUp.h"
#include "cDemoTitle.h"
#include "cMissionBase.h"
#include "cScr223.h"
#include "cStageBase.h"
#include "cStageByNumber.h"
#include "cVelderStartup.h"
#include "sInfoManager.h"
#include "uIdContinue00.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

/// Frames until `done` holds, every open alert answered with its first button; false past `limit`.
template <class F>
bool runUntil(FrontEndRig& rig, F done, u32 limit) {
    sInfoManager& info = *sInfoManager::spInstance;
    for (u32 i = 0; i < limit; ++i) {
        if (info.mAlertState != 0 && info.mType != 0 && info.mAlertResult == 0) {
            info.mAlertResult = 1;
            info.mAlertState = 0;
        }
        rig.frame();
        if (done())
            return true;
    }
    return false;
}

}  // namespace

TEST(WholeWay, fromTheFirstFrameThroughTheTitleAndTheMenuToTheFirstStage) {
    const cVelderStartup startup = gVelderStartup;
    FrontEndRig rig;
    setSaveContainer(rig.mFolder.path().string(), "HVVestra.HVVestraSave-test");
    sResource::spInstance->setRootDirectory(HV_DATA_FOLDER);
    sInfoManager::spInstance->attachScreens();  // as the program's main object finds them at its start
    rig.mpMain->setRatingSystem(2);
    // The logos, then the title.
    ASSERT_TRUE(runUntil(
        rig, [&] { return flowOf<cDemoTitle>(rig) != nullptr; }, 1500));
    EXPECT_EQ(rig.mShown.size(), 5u);
    ASSERT_TRUE(runUntil(
        rig, [&] { return flowOf<cDemoTitle>(rig)->phase() == cDemoTitle::PhaseTitle; }, 100));
    rig.frame();
    rig.press(FrontEndRig::kEnter);
    // The sign-in of the local user, the load with the save's creation answered yes, the start-up menu.
    ASSERT_TRUE(runUntil(
        rig, [&] { return flowOf<cDemoStartUp>(rig) != nullptr; }, 2000));
    cDemoStartUp* menu = flowOf<cDemoStartUp>(rig);
    ASSERT_TRUE(runUntil(
        rig, [&] { return menu->subState() == cDemoStartUp::SubCategory; }, 200));
    auto key = [&](u32 code) {
        rig.press(code);
        for (u32 i = 0; i < 3; ++i)
            rig.frame();
    };
    rig.frame();
    rig.frame();
    key(0x0D);
    ASSERT_EQ(menu->subState(), cDemoStartUp::SubItem);
    if (menu->mItemNo == 1)
        key(0x26);
    ASSERT_EQ(menu->mItemNo, 0) << "new game";
    key(0x0D);
    if (menu->subState() == cDemoStartUp::SubOverwrite)
        key(0x0D);
    ASSERT_EQ(menu->subState(), cDemoStartUp::SubDifficulty);
    EXPECT_EQ(menu->mDifficulty, 1) << "normal";
    key(0x0D);
    ASSERT_EQ(menu->subState(), cDemoStartUp::SubConfirm);
    key(0x0D);
    // The campaign flow, the game area, the single chapter's first steps and stage 0x223.
    const auto stage = [&]() -> cStageBase* {
        const aVelderGame* game = rig.areas().getGameArea();
        const cChapterBase* chapter = game ? game->mpChapter : nullptr;
        const cMissionBase* mission = chapter ? chapter->mpMission : nullptr;
        return mission ? mission->mpStage : nullptr;
    };
    ASSERT_TRUE(runUntil(
        rig, [&] { return stage() != nullptr; }, 3000));
    EXPECT_EQ(aVelderGame::getStageNo(), 0x223u);
    EXPECT_EQ(stage()->getClassInfo(), &cStage220::sClassRecord);
    ASSERT_NE(stage()->mpScr, nullptr);
    EXPECT_EQ(stage()->mpScr->getClassInfo(), &cScr223::sClassRecord);
    EXPECT_EQ(sInfoManager::spInstance->mGame.mSingleWork.mDifficulty, 1);
    EXPECT_EQ(rig.areas().mGameMode, 0);
    // No character class answers the local slot's class word: the player is gone at once and the mission
    // opens its continue screen.
    const auto mission = [&]() -> cMissionBase* {
        const aVelderGame* game = rig.areas().getGameArea();
        return game && game->mpChapter ? game->mpChapter->mpMission : nullptr;
    };
    EXPECT_TRUE(runUntil(
        rig,
        [&] {
            const cMissionBase* running = mission();
            return running && zeCast<uIdContinue00>(running->mpContinue) && running->mpContinue->isEnable();
        },
        600));
    ASSERT_NE(mission(), nullptr);
    EXPECT_EQ(mission()->mStatus, cMissionBase::StatusContinueScreen);
    gVelderStartup = startup;
}
