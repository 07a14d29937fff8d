/*
 * Drives the start-up menu frame by frame and checks where its cursors, sub-state and pending
 * alert end up, and which demo type it hands to the area manager when it leaves. Sign-in state,
 * save data and the area manager's values are shared objects, so a test sets those it depends on
 * before start() creates the flow. Input arrives as key presses through the rig, or as mouse flags
 * written straight into the screen before a direct move(). The flow is destroyed before its rig in
 * each test.
 */
#include "FrontEndRig.h"
#include "FwLive.h"
#include "aVelderGame.h"
#include "cDemoStartUp.h"
#include "sInfoManager.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderStorage.h"
#include "uIdStartUp00.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// Windows virtual-key codes of the up and down arrows, Enter and Backspace.
constexpr u32 kUp = 0x26, kDown = 0x28, kEnter = 0x0D, kBack = 0x08;

/// The start-up menu with the areas parked, its screen and fades gone without their files.
struct MenuRig : FrontEndRig {
    MenuRig() { parkAreas(); }
    /// The keys one after the other, each in a frame of its own with two quiet frames after it.
    void keys(cDemoStartUp& flow, const std::vector<u32>& sequence) {
        // The quiet frames keep two presses from falling into neighbouring frames, and give a
        // newly opened list time before the next decide.
        for (u32 key : sequence) {
            press(key);
            run(flow, 3);
        }
    }
    // Returns a flow the caller must delete. Without the data folder six frames are enough to
    // reach a category list that takes keys; with it the fade-in is still running after them.
    cDemoStartUp* start() {
        auto* flow = new cDemoStartUp;
        run(*flow, 6);
        return flow;
    }
};

}  // namespace

TEST(StartUpFlow, theKeySequencesMoveTheCursorsAndRefuseOrLeaveByTheirRules) {
    using F = cDemoStartUp;
    // The expected cursors follow from wrapping lists. The categories are 0 to 3, so up from 0
    // gives 3. Category 0 has five items, so two ups from item 0 give 4 and then 3, the trial
    // battle. With save data its cursor starts on item 1, which is why "continue with save data"
    // needs no down key. mItem is kNone while the category list has the cursor. An alert of 0 with
    // SubItem means the choice was refused without a message.
    const struct {
        const char* mName;
        bool mSaveData;
        bool mAnyClear;
        u32 mSignIn;
        std::vector<u32> mKeys;
        u8 mMenu, mItem, mSub;
        s32 mAlert;
        s32 mDemoType;  // -1: still in the menu
    } cases[] = {
        {"wrap up", false, false, 0, {kUp}, 3, F::kNone, F::SubCategory, 0, -1},
        {"wrap down", false, false, 0, {kUp, kDown, kDown}, 1, F::kNone, F::SubCategory, 0, -1},
        {"continue without save data", false, false, 0, {kEnter, kDown, kEnter}, 0, 1, F::SubItem, 0, -1},
        {"continue with save data", true, false, 0, {kEnter, kEnter}, 0, 1, F::SubDone, 0, 3},
        {"mission select without a clear",
         false,
         false,
         0,
         {kEnter, kDown, kDown, kEnter},
         0,
         2,
         F::SubItem,
         0,
         -1},
        {"mission select after a clear",
         false,
         true,
         0,
         {kEnter, kDown, kDown, kEnter},
         0,
         2,
         F::SubDone,
         0,
         3},
        {"trial battle offline", false, false, 1, {kEnter, kUp, kUp, kEnter}, 0, 3, F::SubTrialNote, 0, -1},
        {"trial battle's note",
         false,
         false,
         1,
         {kEnter, kUp, kUp, kEnter, kEnter},
         0,
         3,
         F::SubDifficulty,
         0,
         -1},
        {"online player match signed in locally",
         false,
         false,
         1,
         {kDown, kEnter, kEnter},
         1,
         0,
         F::SubItem,
         23,
         -1},
        {"online ranked match locally",
         false,
         false,
         1,
         {kDown, kEnter, kDown, kEnter},
         1,
         1,
         F::SubItem,
         44,
         -1},
        {"online ranked match without the privilege",
         false,
         false,
         2,
         {kDown, kEnter, kDown, kEnter},
         1,
         1,
         F::SubItem,
         18,
         -1},
        {"link match signed out", false, false, 0, {kDown, kEnter, kUp, kEnter}, 1, 2, F::SubItem, 42, -1},
        {"link match signed in", false, false, 1, {kDown, kEnter, kUp, kEnter}, 1, 2, F::SubDone, 0, 4},
        {"options", false, false, 0, {kUp, kUp, kEnter, kEnter}, 2, 0, F::SubDone, 0, 5},
        {"benchmark",
         false,
         false,
         0,
         {kUp, kUp, kEnter, kDown, kDown, kEnter},
         2,
         2,
         F::SubBenchmark + 5,
         0,
         7},
        {"records online switch offline",
         false,
         false,
         1,
         {kUp, kEnter, kDown, kDown, kEnter, kUp, kEnter},
         3,
         2,
         F::SubSwitchA,
         39,
         -1},
        {"records offline",
         false,
         false,
         1,
         {kUp, kEnter, kDown, kDown, kEnter, kEnter},
         3,
         2,
         F::SubDone,
         0,
         6},
        {"back to the title", false, false, 0, {kBack}, 0, F::kNone, F::SubDone, 0, 0},
        {"an item's cancel", false, false, 0, {kEnter, kBack}, 0, F::kNone, F::SubCategory, 0, -1},
    };
    // A new rig for each row keeps cursors, clear flags and save state from leaking into the next
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        MenuRig rig;
        sInfoManager& info = *sInfoManager::spInstance;
        info.setSaveExists(c.mSaveData);
        if (c.mAnyClear)
            info.mGame.setClearFlag(3, 1, 1);
        // The rows use 0 for signed out, 1 for a local sign-in and 2 for an online one; a
        // signed-out user has index -1.
        sVelderStorage::getInstance()->mSignInState = c.mSignIn;
        sVelderStorage::getInstance()->mUserIndex = c.mSignIn ? 0 : -1;
        // 0 is a real result, the return to the title, so only -1 can show that the flow has not
        // left.
        rig.areas().mDemoType = -1;
        rig.areas().mDemoParam = F::kNone;
        rig.areas().mTitleMenuNo = 0;
        cDemoStartUp* flow = rig.start();
        rig.keys(*flow, c.mKeys);
        // Leaving takes further frames after the last key before the demo type is in place.
        rig.run(*flow, 4);
        EXPECT_EQ(flow->mMenuNo, c.mMenu);
        EXPECT_EQ(flow->mItemNo, c.mItem);
        // Compared only for rows that stay in the menu; for the others the demo type below is the
        // evidence.
        if (c.mDemoType < 0) {
            EXPECT_EQ(flow->subState(), c.mSub);
        }
        EXPECT_EQ(flow->mPendingAlert, c.mAlert);
        EXPECT_EQ(rig.areas().mDemoType, c.mDemoType);
        delete flow;
    }
}

TEST(StartUpFlow, aNewGameOnTheEasiestDifficultyAsksTwiceAndStartsFromTheFirstStep) {
    MenuRig rig;
    sInfoManager& info = *sInfoManager::spInstance;
    // A nonzero checkpoint is planted so that the 0 read at the end must come from the new game
    // and not from an untouched save.
    const u32 word = 0x02220300;
    std::memcpy(&info.mGame.mCommittedSaveData[cInfoGame::kCheckpointStageNo], &word, sizeof(word));
    rig.areas().mDemoParam = cDemoStartUp::kNone;
    rig.areas().mDemoType = -1;
    cDemoStartUp* flow = rig.start();
    // Without save data the cursor starts on item 0, and a new game goes straight to the
    // difficulty list with no overwrite question.
    rig.keys(*flow, {kEnter, kEnter});
    EXPECT_EQ(flow->subState(), cDemoStartUp::SubDifficulty);
    EXPECT_EQ(flow->mDifficulty, 1) << "no profile preference: normal";
    // Up moves from 1 to 0, the easiest, which puts SubConfirmAgain ahead of the usual
    // confirmation. Two more decides are therefore needed before the flow leaves.
    rig.keys(*flow, {kUp, kEnter});
    EXPECT_EQ(flow->mDifficulty, 0);
    EXPECT_EQ(flow->subState(), cDemoStartUp::SubConfirmAgain);
    rig.keys(*flow, {kEnter});
    EXPECT_EQ(flow->subState(), cDemoStartUp::SubConfirm);
    rig.keys(*flow, {kEnter});
    rig.run(*flow, 4);
    EXPECT_EQ(rig.areas().mDemoType, 3);
    EXPECT_EQ(rig.areas().mDemoParam, 0);
    EXPECT_EQ(info.mGame.mSingleWork.mDifficulty, 0);
    EXPECT_EQ(info.getSavedStoryWord(), 0u) << "the new game's first step";
    delete flow;
}

// Steps through the whole sequence by hand: notice 1, the alert, its answer, notice 2, and back to
// the menu. The test plays the part of the notice and the alert by clearing the request and
// setting the answer, so the order of these writes must match the flow's own steps.
TEST(StartUpFlow, aRefusalsAlertRunsBetweenTheTwoNoticesWithTheAnswer) {
    MenuRig rig;
    sInfoManager& info = *sInfoManager::spInstance;
    sVelderStorage::getInstance()->mSignInState = 1;
    rig.areas().mDemoParam = cDemoStartUp::kNone;
    cDemoStartUp* flow = rig.start();
    rig.keys(*flow, {kDown, kEnter, kEnter});
    ASSERT_EQ(flow->mPendingAlert, 23);
    EXPECT_EQ(info.mNoticeKind, 1);
    info.mNoticeReq = false;  // the notice has run
    rig.run(*flow, 1);
    EXPECT_EQ(info.mType, 23);
    EXPECT_EQ(info.mAlertState, 1);
    rig.run(*flow, 2);
    EXPECT_EQ(flow->mPendingAlert, 23) << "waits for the answer";
    // State 0 is what ends the wait. The result is set along with it, before the next frame runs,
    // so the flow finds both together.
    info.mAlertState = 0;
    info.mAlertResult = 1;
    rig.run(*flow, 1);
    EXPECT_EQ(info.mNoticeKind, 2);
    EXPECT_EQ(info.mType, 0) << "the alert closed";
    info.mNoticeReq = false;
    rig.run(*flow, 1);
    EXPECT_EQ(flow->mPendingAlert, 0);
    EXPECT_EQ(info.mNoticeKind, 0);
    // The pending alert held the menu until now; a moving item cursor, from 0 to 1, shows that
    // input is taken again.
    rig.keys(*flow, {kDown});
    EXPECT_EQ(flow->mItemNo, 1) << "the menu moves again";
    delete flow;
}

TEST(StartUpFlow, theBackgroundMoviesRunInTurnFromTheFourthWithTheBenchmarkBit) {
    // The results fit a ring of four: one past the given index, modulo 4. From 10 that is 11 mod 4
    // = 3, the fourth movie; from 3 it is 0, the first.
    EXPECT_STREQ(cDemoStartUp::nextMovie(10), "movie\\titlemenu4");
    EXPECT_STREQ(cDemoStartUp::nextMovie(3), "movie\\titlemenu1");
    EXPECT_STREQ(cDemoStartUp::nextMovie(0), "movie\\titlemenu2");
    MenuRig rig;
    rig.mpMain->setSystemFlag(sVelderMain::SystemBenchmark);
    cDemoStartUp flow;
    // 10 is the starting index before any movie is chosen, and its successor is 3, as checked
    // below.
    EXPECT_EQ(flow.mMovieIndex, 10);
    rig.run(flow, 3);
    EXPECT_EQ(flow.mMovieIndex, 3);
    EXPECT_EQ(flow.mMovieState, 5) << "without the movie the background pauses";
    // Only preferences 1 and 2 select the outer difficulties, 0 and 2. 0, -1 and 3 fall back to 1,
    // normal.
    for (const auto& [preference, difficulty] : {std::pair{1, 0}, {2, 2}, {0, 1}, {-1, 1}, {3, 1}})
        EXPECT_EQ(cDemoStartUp::preferredDifficulty(preference), difficulty) << preference;
}

TEST(StartUpFlow, theGuideAndTheAchievementsPageOpenForTheUserAndAFailedPageIsRefused) {
    using F = cDemoStartUp;
    // Up wraps to category 3, and four downs reach its item 4, the achievements.
    const std::vector<u32> achievements = {kUp, kEnter, kDown, kDown, kDown, kDown, kEnter};
    const struct {
        const char* mName;
        u32 mSignIn;
        s32 mForced;  // the layer's forced answer, 0 for none
        std::vector<u32> mKeys;
        u8 mMenu, mItem;
        u32 mShown;  // pages shown
        u32 mPage;
        s32 mAlert;
    } cases[] = {
        {"the settings' guide",
         0,
         0,
         {kUp, kUp, kEnter, kDown, kDown, kDown, kEnter},
         2,
         3,
         1,
         FwLiveGuideRequest::PageGuide,
         0},
        {"the records' achievements", 1, 0, achievements, 3, 4, 1, FwLiveGuideRequest::PageAchievements, 0},
        {"achievements signed out", 0, 0, achievements, 3, 4, 0, 0, 25},
        {"achievements that ask to retry", 1, kFwLiveRetry, achievements, 3, 4, 0, 0, 0},
        {"achievements that fail", 1, kFwLiveFail, achievements, 3, 4, 0, 0, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        MenuRig rig;
        sVelderStorage::getInstance()->mSignInState = c.mSignIn;
        sVelderStorage::getInstance()->mUserIndex = c.mSignIn ? 0 : -1;
        rig.areas().mDemoParam = F::kNone;
        // This setting outlives the rig, so it is put back to 0 after the run; otherwise a forced
        // failure would carry over into later rows and tests.
        fwLiveConfig().mGuideResult = c.mForced;
        // The count of shown pages runs on across rows, so only the difference from here belongs
        // to this row.
        const u32 before = fwLiveLastGuide().mCount;
        cDemoStartUp* flow = rig.start();
        rig.keys(*flow, c.mKeys);
        rig.run(*flow, 4);
        fwLiveConfig().mGuideResult = 0;
        EXPECT_EQ(flow->mMenuNo, c.mMenu);
        EXPECT_EQ(flow->mItemNo, c.mItem);
        EXPECT_EQ(flow->subState(), F::SubItem) << "back once the overlay has closed";
        EXPECT_EQ(fwLiveLastGuide().mCount - before, c.mShown);
        // With no page shown, the last request is one left from earlier and says nothing about
        // this row.
        if (c.mShown) {
            EXPECT_EQ(fwLiveLastGuide().mPage, c.mPage);
        }
        EXPECT_EQ(flow->mPendingAlert, c.mAlert);
        delete flow;
    }
}

TEST(StartUpFlow, aClickOnTheScreensHelpMarkOpensTheGuideAndTheMenuStaysWhereItIs) {
    MenuRig rig;
    // Has to come before start(), because the flow needs the layout to have a screen whose flags
    // can be raised.
    sResource::spInstance->setRootDirectory(HV_DATA_FOLDER);  // the screen's layout
    rig.areas().mDemoParam = cDemoStartUp::kNone;
    cDemoStartUp* flow = rig.start();
    rig.run(*flow, 20);  // the fade-in
    rig.keys(*flow, {kUp});
    uIdStartUp00* screen = flow->mpScreen;
    ASSERT_NE(screen, nullptr);
    const u32 before = fwLiveLastGuide().mCount;
    // The screen raises its flags from the mouse in its own update; the test raises them between.
    screen->mIsHelpHover = true;
    screen->mIsDecide = true;
    // Calls move() directly, without a rig frame, so that the screen's own update cannot replace
    // the raised flags first.
    flow->move();
    EXPECT_EQ(fwLiveLastGuide().mCount, before + 1);
    EXPECT_EQ(fwLiveLastGuide().mPage, u32(FwLiveGuideRequest::PageGuide));
    EXPECT_EQ(flow->subState(), cDemoStartUp::SubCategory);
    EXPECT_EQ(flow->mMenuNo, 3) << "the click decided nothing";
    // mIsDecide is still raised, so the hover alone makes the difference: the same click now opens
    // category 3 instead of the guide.
    screen->mIsHelpHover = false;
    flow->move();
    EXPECT_EQ(flow->subState(), cDemoStartUp::SubItem) << "a click elsewhere decides";
    EXPECT_EQ(fwLiveLastGuide().mCount, before + 1);
    delete flow;
}

TEST(StartUpFlow, theEntryUnderTheMouseTakesTheCursorOnlyInFramesTheMouseIsUsed) {
    MenuRig rig;
    sResource::spInstance->setRootDirectory(HV_DATA_FOLDER);  // the screen's layout
    rig.areas().mDemoParam = cDemoStartUp::kNone;
    cDemoStartUp* flow = rig.start();
    rig.run(*flow, 20);  // the fade-in
    uIdStartUp00* screen = flow->mpScreen;
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(flow->subState(), cDemoStartUp::SubCategory);
    // Each step is one frame with the mouse over the third entry; the frame's clicks or movement count as
    // the mouse used.
    const struct {
        const char* mName;
        bool mIsMouseUsed;
        u32 mKey;  // 0: none
        u8 mMenu;
    } steps[] = {
        {"a key with the mouse at rest over an entry moves from the cursor", false, kDown, 1},
        {"the mouse at rest leaves the cursor", false, 0, 1},
        {"the mouse used puts the cursor on its entry", true, 0, 2},
        {"a key in the same frame moves on from there", true, kDown, 3},
        {"the mouse at rest again", false, 0, 3},
        {"a key with the mouse at rest again", false, kUp, 2},
    };
    // The steps share one flow, so each expected category builds on the one before: from 0, down
    // gives 1, the used mouse sets 2, mouse and down together give 2 + 1 = 3, and up at rest goes
    // back to 2.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.mName);
        if (step.mKey)
            rig.press(step.mKey);
        // The frame must come between the key press and the mouse values: it takes in the key, and
        // values written before it could be replaced by the screen's own update.
        rig.frame();
        // The screen raises its hover in its own update; the test raises it between.
        screen->mIsMainHover = true;
        screen->mMainHoverNo = 2;
        sVelderPad::spVelderInstance->mIsNowMouseInput = step.mIsMouseUsed;
        flow->move();
        EXPECT_EQ(flow->mMenuNo, step.mMenu);
    }
    delete flow;
}

TEST(StartUpFlow, aClickOnAnAnswerOfTheOverwriteQuestionAnswersWhatItIsOn) {
    const struct {
        const char* mName;
        u8 mHoverNo;
        u32 mSub;
    } rows[] = {
        {"the first answer starts a new game", 0, cDemoStartUp::SubDifficulty},
        {"the second keeps the save data", 1, cDemoStartUp::SubItem},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mName);
        MenuRig rig;
        sResource::spInstance->setRootDirectory(HV_DATA_FOLDER);  // the screen's layout
        sInfoManager::spInstance->setSaveExists(true);
        rig.areas().mDemoParam = cDemoStartUp::kNone;
        rig.areas().mTitleMenuNo = 0;
        cDemoStartUp* flow = rig.start();
        rig.run(*flow, 20);  // the fade-in
        // With save data the cursor starts on item 1, so up is needed to reach the new game on
        // item 0, whose decide then asks about overwriting.
        rig.keys(*flow, {kEnter, kUp, kEnter});
        uIdStartUp00* screen = flow->mpScreen;
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(flow->subState(), cDemoStartUp::SubOverwrite);
        ASSERT_EQ(screen->mDataQuestion, 1);
        // The screen raises its flags from the mouse in its own update; the test raises them between.
        screen->mIsHelpHover = false;
        screen->mIsDataHover = true;
        screen->mDataHoverNo = row.mHoverNo;
        screen->mIsDecide = true;
        // A hover counts only in frames the mouse is used, so without this the click would not be
        // tied to the answer under it.
        sVelderPad::spVelderInstance->mIsNowMouseInput = true;
        flow->move();
        EXPECT_EQ(flow->subState(), row.mSub);
        // The question is taken down whichever answer was clicked.
        EXPECT_EQ(screen->mDataQuestion, 0);
        delete flow;
    }
}

TEST(StartUpFlow, aDecideCountsFromTheCategoryListsThirdFrameAfterTheFadeIn) {
    const struct {
        const char* mName;
        s32 mListFrame;  // the frame of the list the key comes in; -1: during the fade-in
        u8 mSub;
    } cases[] = {
        {"during the fade-in", -1, cDemoStartUp::SubCategory},
        {"in the list's first frame", 0, cDemoStartUp::SubCategory},
        {"in its second", 1, cDemoStartUp::SubCategory},
        {"in its third", 2, cDemoStartUp::SubItem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        MenuRig rig;
        sResource::spInstance->setRootDirectory(HV_DATA_FOLDER);  // the screen's layout and the fade
        rig.areas().mDemoParam = cDemoStartUp::kNone;
        cDemoStartUp* flow = rig.start();
        // With the fade's files present, the six frames of start() end inside the fade-in, so a
        // key pressed now tests that early decides are dropped and not kept for the list.
        if (c.mListFrame < 0) {
            ASSERT_EQ(flow->subState(), cDemoStartUp::SubFadeIn);
            rig.keys(*flow, {kEnter});
        }
        // Stops on the frame that switches to the list, so the next frame is the list's first. The
        // limit of 30 turns a flow that never arrives into a failed assertion instead of an
        // endless loop.
        for (u32 frame = 0; frame < 30 && flow->subState() != cDemoStartUp::SubCategory; ++frame)
            rig.run(*flow, 1);
        ASSERT_EQ(flow->subState(), cDemoStartUp::SubCategory);
        if (c.mListFrame >= 0) {
            // Passes that many list frames first: with 2, frames 0 and 1 go by and the key lands
            // in the third, the first one that counts.
            rig.run(*flow, u32(c.mListFrame));
            rig.keys(*flow, {kEnter});
        }
        // Extra frames would expose a decide that was merely delayed.
        rig.run(*flow, 3);
        EXPECT_EQ(flow->subState(), c.mSub);
        EXPECT_EQ(flow->mMenuNo, 0);
        delete flow;
    }
}
