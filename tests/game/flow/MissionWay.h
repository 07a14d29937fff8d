#pragma once
// The campaign's way in from the first frame: the title, a new campaign on normal difficulty and on to the
// first mission's stage, with open alerts answered and a stand-in for the player's character.
#include "FrontEndRig.h"
#include "aVelderGame.h"
#include "cChapterBase.h"
#include "cDemoStartUp.h"
#include "cDemoTitle.h"
#include "cMissionBase.h"
#include "cPlayer.h"
#include "sInfoManager.h"
#include "uCharacter.h"
#include "uCtrlPlayer.h"

#include <gtest/gtest.h>

namespace missionway {

inline cMissionBase* mission(const FrontEndRig& rig) {
    const aVelderGame* game = rig.areas().getGameArea();
    return game && game->mpChapter ? game->mpChapter->mpMission : nullptr;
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
inline void walkToTheFirstStage(FrontEndRig& rig) {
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
inline void standInTheCharacter() {
    cPlayer* local = cPlayer::getLocal();
    uCtrlPlayer* controller = local ? local->mpCtrlPl : nullptr;
    if (!controller || (controller->mpChar && controller->mpChar->getState() <= cUnit::StateAlive))
        return;
    auto* character = new uCharacter;
    sUnit::spInstance->addUnit(12, character);
    controller->mpChar = character;
    local->mInfo.mPlayStatus |= cPlayer::StatusControllers;
}

}  // namespace missionway
