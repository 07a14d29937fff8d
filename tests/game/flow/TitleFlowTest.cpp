/*
 * Drives the title flow from its press-start display to each way out: a shortcut, the end of the
 * program, the start-up menu, or the logos again when nobody presses anything. Most tests use
 * TitleRig, which steps a single flow over its own screen while the areas stand still, so a result
 * shows up as the demo type and parameter left in the area manager. The last test runs the real
 * areas instead, because there the change of area itself is what counts.
 */
#include "FrontEndRig.h"
#include "FwLive.h"
#include "aInit2.h"
#include "aVelderDemo.h"
#include "aVelderGame.h"
#include "cDemoTitle.h"
#include "sInfoManager.h"
#include "sVelderMain.h"
#include "sVelderStorage.h"
#include "uIdTitle00.h"

#include <gtest/gtest.h>

namespace {

/// The title flow over a title screen of the test's own (not on a line, so it stays; without its layout
/// it closes at once), the areas parked.
struct TitleRig : FrontEndRig {
    // The screen has to be in place before the flow's first step; three steps then bring it to
    // status 1, the press-start display the tests begin from.
    TitleRig() {
        parkAreas();
        mFlow.mpTitle = &mTitle;
        run(mFlow, 3);
    }
    // The screen is a member, not the flow's to dispose of. This body runs before the members are
    // destroyed, so the flow's destructor finds no screen.
    ~TitleRig() { mFlow.mpTitle = nullptr; }
    /// Frames until `done` holds; false when not within `limit`.
    template <class F>
    bool runUntil(F done, u32 limit) {
        // Steps first and asks afterwards, so at least one frame passes even when the condition
        // already holds.
        for (u32 i = 0; i < limit; ++i) {
            run(mFlow, 1);
            if (done())
                return true;
        }
        return false;
    }

    // Declared before the flow, so it is destroyed after it.
    uIdTitle00 mTitle;
    cDemoTitle mFlow;
};

}  // namespace

TEST(TitleFlow, theChoiceByteClosesTheScreenAndStartsItsShortcut) {
    const struct {
        u8 mChoice;
        s32 mDemoType;
        s32 mMenu;
    } cases[] = {{cDemoTitle::ChoiceOptions, 5, 2}, {cDemoTitle::ChoiceBenchmark, 7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mChoice));
        TitleRig rig;
        EXPECT_EQ(rig.mTitle.mStatus, 1) << "the press-start display";
        // Start values that differ from the expected ones: the menu number has to change from 3 to
        // 2 or 0, and the benchmark has to bring the game mode from 2 back to 0.
        rig.areas().mTitleMenuNo = 3;
        rig.areas().mGameMode = 2;
        // Written straight into the screen, as if a menu entry had been chosen; no key is
        // involved.
        rig.mTitle.mSelect = c.mChoice;
        rig.run(rig.mFlow, 1);
        EXPECT_EQ(rig.mTitle.mStatus, 2) << "closes at once";
        ASSERT_TRUE(rig.runUntil([&] { return rig.areas().mDemoType == c.mDemoType; }, 20));
        EXPECT_EQ(rig.areas().mTitleMenuNo, c.mMenu);
        if (c.mChoice == cDemoTitle::ChoiceOptions) {
            EXPECT_EQ(rig.areas().mDemoParam, 1);
        } else {
            EXPECT_EQ(aVelderGame::mMissionStageNo, cDemoTitle::kBenchmarkWord);
            EXPECT_EQ(sInfoManager::spInstance->mGame.mSingleWork.mDifficulty, 3);
            EXPECT_EQ(rig.mpMain->mSystemFlag & sVelderMain::SystemBenchmark,
                      u32(sVelderMain::SystemBenchmark));
            EXPECT_EQ(rig.areas().mGameMode, 0);
        }
    }
}

TEST(TitleFlow, escapeRaisesTheQuitRequestAndTheQuitChoiceEndsTheProgram) {
    TitleRig rig;
    rig.press(FrontEndRig::kEscape);
    rig.run(rig.mFlow, 1);
    EXPECT_TRUE(sInfoManager::spInstance->isQuitRequest());
    EXPECT_EQ(rig.mTitle.mStatus, 1) << "Escape is no press";
    // Escape only raised the request; it is this choice that makes the flow end the program, some
    // frames later.
    rig.mTitle.mSelect = cDemoTitle::ChoiceQuit;
    EXPECT_TRUE(rig.runUntil([&] { return rig.mpMain->isExit(); }, 20));
}

TEST(TitleFlow, aPressSignsTheLocalUserInLoadsTheSaveAndOpensTheStartUpMenu) {
    FwLiveConfig& config = fwLiveConfig();
    // The configuration is global, so it is copied here and put back at the end. The block below
    // uses only EXPECT, since an ASSERT would return before the restore.
    const FwLiveConfig saved = config;
    config.mIsSet = true;
    config.mUser[0].mSignInState = kFwLiveLocalProfile;
    {
        TitleRig rig;
        // Starts with no user, so that index 0 afterwards can only come from the sign-in.
        sVelderStorage::getInstance()->mUserIndex = -1;
        rig.press(FrontEndRig::kEnter);
        rig.run(rig.mFlow, 1);
        EXPECT_EQ(rig.mTitle.mStatus, 2);
        u32 loads = 0;
        const bool left = rig.runUntil(
            [&] {
                // Stands in for the storage's worker: it sees the load request, counts it and
                // reports it done by clearing the busy flag and the operation. Without this the
                // flow would wait for the load until the limit.
                if (sVelderStorage::getInstance()->mIsBusy &&
                    sVelderStorage::getInstance()->mOperation == sVelderStorage::OpLoad) {
                    // The storage answers at once.
                    ++loads;
                    sVelderStorage::getInstance()->mIsBusy = 0;
                    sVelderStorage::getInstance()->mOperation = sVelderStorage::OpNone;
                }
                return rig.areas().mDemoType == 2;
            },
            60);
        EXPECT_TRUE(left);
        // One press leads to one load; a flow that asked again after the answer would raise the
        // count.
        EXPECT_EQ(loads, 1u);
        EXPECT_EQ(sVelderStorage::getInstance()->getUserIndex(), 0);
        EXPECT_EQ(sVelderStorage::getInstance()->mIsSaveLoaded, 1);
        EXPECT_EQ(sVelderStorage::getInstance()->mFlowFlag, 1);
        EXPECT_EQ(rig.areas().mDemoParam, 255);
    }
    config = saved;
}

TEST(TitleFlow, leftAloneTheTitlePlaysTheAttractTimeThenTheLogosAndComesBack) {
    FrontEndRig rig;
    rig.mpMain->setRatingSystem(2);
    u32 frames = 0;
    // The area can be current before it has made its flow, so both are awaited.
    while (frames < 1000 && !(rig.areas().getDemoArea() && rig.areas().getDemoArea()->mpFlow)) {
        rig.frame();
        ++frames;
    }
    ASSERT_NE(rig.areas().getDemoArea(), nullptr);
    const auto* title = zeCast<cDemoTitle>(rig.areas().getDemoArea()->mpFlow);
    ASSERT_NE(title, nullptr);
    u32 shown = 0;
    // Counts the frames the front end stays current without input; the limit of 3000 lies above
    // the expected 2637 to 2656.
    while (shown < 3000 && rig.areas().mAreaIdx == 2) {
        rig.frame();
        ++shown;
    }
    EXPECT_GE(shown, 2637u);
    EXPECT_LT(shown, 2637u + 20u) << "no attract movie here: the second start-up area at once";
    for (u32 i = 0; i < 10 && !(rig.areas().mpArea && rig.areas().mAreaIdx == 1); ++i)
        rig.frame();
    ASSERT_NE(rig.areas().mpArea, nullptr);
    EXPECT_EQ(rig.areas().mpArea->getClassInfo(), &aInit2::sClassRecord);
    // Forgets the logos of the first start, so the count below covers the second area alone.
    rig.mShown.clear();
    frames = 0;
    while (frames < 1000 && !(rig.areas().getDemoArea() && rig.areas().getDemoArea()->mpFlow)) {
        rig.frame();
        ++frames;
    }
    EXPECT_EQ(rig.mShown.size(), 5u) << "the five logos again";
    ASSERT_NE(rig.areas().getDemoArea(), nullptr);
    EXPECT_NE(zeCast<cDemoTitle>(rig.areas().getDemoArea()->mpFlow), nullptr);
}
