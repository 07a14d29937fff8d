/*
 * Runs the network retry screen from its waiting state to an answer, feeding pad words and
 * checking status, items, sounds and session state. A host shows a panel and counts down before it
 * asks, while a client asks at once. Yes is accepted when personal rule 0 is valid and otherwise
 * leads through a message to a No. Tests that need a session install a vdNet module before
 * building the fixture, so that it outlives the screen.
 */
#include "uIdNetRetry00.h"
#include "MenuInput.h"
#include "ScreenTestSupport.h"
#include "sNetRuleMediator.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using ListeningRetry = Listening<uIdNetRetry00>;

struct RetryFixture : ScreenSystems {
    /// This machine alone in the session, so it waits as the host does; personal rule 0 `valid`.
    explicit RetryFixture(bool valid) {
        // The tests look these items up by name, so the names must match the strings passed to
        // findItem.
        mData.writeLayout("tool\\SprLayout\\gameover00", {{"006_retry00", 0, 500, 300},
                                                          {"007_retry01", 0, 500, 300},
                                                          {"019_keikoku", 0, 320, 280},
                                                          {"022_circle0", 0, 600, 460}});
        start();
        cPersonalRule rule;
        rule.isValid = valid ? 1 : 0;
        // The rule is stored before the screen is built, so the screen runs its first frame with
        // the validity the test chose.
        sNetRuleMediator::spInstance->setPersonalRule(rule, 0);
        mpScreen = std::make_unique<ListeningRetry>();
        mpScreen->move();  // the first frame
    }
    // Holds the word for exactly one move and then lets go, so a press never carries over into the
    // next frame.
    void frame(u32 word = 0) {
        mPad.hold(word);
        mpScreen->move();
        mPad.hold(0);
    }

    TestPad mPad;
    // Declared after the pad, so the screen is destroyed first.
    std::unique_ptr<ListeningRetry> mpScreen;
};

}  // namespace

TEST(NetRetry, theHostAsksAfterItsWaitAndYesIsTheAnswerWhileTheSessionHoldsThePlayer) {
    RetryFixture fixture(true);
    ListeningRetry& retry = *fixture.mpScreen;
    EXPECT_EQ(retry.findItem(ZeText("019_keikoku"))->mIsDisp, 1) << "the panel while the host waits";
    EXPECT_EQ(retry.findItem(ZeText("022_circle0"))->mIsDisp, 1);
    u32 frames = 0;
    // The cap of 400 turns a wait that never ends into a failed count below instead of a hang.
    while (retry.mStatus == uIdNetRetry00::StatusWaiting && frames < 400) {
        fixture.frame(menu::kPadA);  // answers are not taken while it waits
        ++frames;
    }
    // 210 is the first whole number of steps that passes 209.789.
    EXPECT_EQ(frames, 210u) << "209.789 frames at a step of 1";
    EXPECT_EQ(retry.mStatus, uIdNetRetry00::StatusAsking);
    EXPECT_EQ(retry.findItem(ZeText("006_retry00"))->mIsDisp, 1);
    EXPECT_EQ(retry.findItem(ZeText("022_circle0"))->mIsDisp, 0);
    fixture.frame(menu::kPadA);
    EXPECT_EQ(retry.mStatus, uIdNetRetry00::StatusAnswered);
    EXPECT_TRUE(retry.mIsYes);
    // Exactly one sound also proves that the A presses during the wait were silent.
    EXPECT_EQ(retry.mSounds, std::vector<s32>({1}));
    EXPECT_FALSE(retry.canDraw(nullptr));
}

TEST(NetRetry, withPersonalRule0InvalidYesShowsTheImpossibleMessageAndTheAnswerIsNo) {
    RetryFixture fixture(false);
    ListeningRetry& retry = *fixture.mpScreen;
    while (retry.mStatus == uIdNetRetry00::StatusWaiting)
        fixture.frame();
    // The first A only brings up the message with sound 6; a second A is needed to close it, and
    // the answer stays No.
    fixture.frame(menu::kPadA);
    EXPECT_EQ(retry.mStatus, uIdNetRetry00::StatusImpossible);
    EXPECT_FALSE(retry.mIsYes);
    EXPECT_EQ(retry.findItem(ZeText("006_retry00"))->mIsDisp, 0);
    EXPECT_EQ(retry.findItem(ZeText("019_keikoku"))->mIsDisp, 1);
    EXPECT_EQ(retry.mSounds, std::vector<s32>({6}));
    fixture.frame(menu::kPadA);
    EXPECT_EQ(retry.mStatus, uIdNetRetry00::StatusAnswered);
    EXPECT_FALSE(retry.mIsYes);
}

TEST(NetRetry, cancelAnswersNo) {
    RetryFixture fixture(true);
    ListeningRetry& retry = *fixture.mpScreen;
    while (retry.mStatus == uIdNetRetry00::StatusWaiting)
        fixture.frame();
    fixture.frame(menu::kPadB);
    EXPECT_EQ(retry.mStatus, uIdNetRetry00::StatusAnswered);
    EXPECT_FALSE(retry.mIsYes);
    EXPECT_EQ(retry.mSounds, std::vector<s32>({2}));
}

TEST(NetRetry, yesTakesASessionBetweenMatchesBackToItsMemberStateAndNoLeavesIt) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        auto module = std::make_unique<vdNet::Module>();
        // Declared before the fixture, so it is destroyed after it and the module stays installed
        // for the screen's whole life.
        vdNet::ScopedModule scope(*module);
        RetryFixture fixture(true);
        // A client of host 0 whose match has ended; the machines stay connected.
        module->mState = vdNet::StateBetweenMatches;
        // Set after the fixture has run the first frame, so the screen has already begun the
        // host's wait and the loop below has to sit it out.
        module->mHostIndex = 0;
        module->mMyIndex = 1;
        module->mPeer[1].mReadyValue = 3;
        ListeningRetry& retry = *fixture.mpScreen;
        while (retry.mStatus == uIdNetRetry00::StatusWaiting)
            fixture.frame();
        fixture.frame(yes ? menu::kPadA : menu::kPadB);
        EXPECT_EQ(retry.mStatus, uIdNetRetry00::StatusAnswered);
        EXPECT_EQ(retry.mIsYes, yes);
        EXPECT_EQ(module->mState, yes ? vdNet::StateJoining : vdNet::StateBetweenMatches);
        // Entry 1 is this machine's own, as mMyIndex is 1. Yes clears its ready value from 3 to 0;
        // No leaves both the value and the state alone.
        EXPECT_EQ(module->mPeer[1].mReadyValue, yes ? 0u : 3u);
    }
}

TEST(NetRetry, aClientAsksAtOnceWithoutThePanel) {
    auto module = std::make_unique<vdNet::Module>();
    vdNet::ScopedModule scope(*module);
    RetryFixture fixture(true);
    module->mMemberCount = 2;
    module->mHostIndex = 0;
    module->mMyIndex = 1;
    // The fixture's own screen had its first frame before the module described a client, so a new
    // one is needed. The old screen is deleted by this assignment, which is why the reference is
    // taken afterwards.
    fixture.mpScreen = std::make_unique<ListeningRetry>();
    ListeningRetry& retry = *fixture.mpScreen;
    retry.move();  // the first frame
    EXPECT_EQ(retry.mStatus, uIdNetRetry00::StatusWaiting);
    EXPECT_EQ(retry.findItem(ZeText("019_keikoku"))->mIsDisp, 0) << "no waiting panel on a client";
    fixture.frame();
    EXPECT_EQ(retry.mStatus, uIdNetRetry00::StatusAsking);
    EXPECT_EQ(retry.findItem(ZeText("006_retry00"))->mIsDisp, 1);
    EXPECT_EQ(retry.findItem(ZeText("022_circle0"))->mIsDisp, 0);
    // The timer still has its full start value, so the move to asking came from being a client and
    // not from a finished countdown.
    EXPECT_FLOAT_EQ(retry.mWaitTimer, uIdNetRetry00::kHostWait) << "a client does not count the wait";
}
