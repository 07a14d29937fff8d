/*
 * Drives the online chapter cChapter0E frame by frame through its phases: lobby, final answer,
 * match, half time, error path and leaving. The fixtures build on one another: the first brings
 * the chapter into the lobby, the next puts three players into the match phase, then one adds a
 * looping timeline and the last runs the match to its end. The tests stand in for the outside
 * world by writing straight into the network state, the rules, the screens' status fields and the
 * mission, then run a frame and look at the phase, step and sub-step reached. A frame moves the
 * units before the chapter, and file requests advance only when a test drains the queue. Tests
 * that loop over cases often call TearDown and SetUp themselves to get a fresh chapter for each
 * row.
 */
#include "OnlineTestSupport.h"
#include "ZeFullHeap.h"
#include "cNetGameMessage.h"
#include "cThinkPlayer.h"
#include "rScheduler.h"
#include "rSchedulerWriter.h"
#include "sCamera.h"
#include "sDvdQueue.h"
#include "sVelderStorage.h"
#include "uIdGetReady00.h"
#include "uIdNetHalfEnd.h"
#include "uIdNetLobby00.h"
#include "uIdNetResult00.h"
#include "uIdNetRetry00.h"
#include "uIdWinLose00.h"
#include "uScheduler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <iterator>
#include <thread>

namespace {

// Base fixture for the chapter tests. It adds the frame step, the file queue and the way into the
// lobby to what OnlineTest sets up.
class OnlineChapterTest : public OnlineTest {
public:
    /// One frame: the units, then the chapter; the tests run the file queue themselves.
    void frame() {
        // Units go first, so the chapter sees what its screens did in this same frame, and what
        // the chapter writes into a unit, such as the timeline's frame, still stands when the test
        // reads it afterwards.
        sUnit::spInstance->move();
        mpChapter->move();
    }
    /// The file queue's requests done.
    void drainQueue() {
        sDvdQueue* queue = sDvdQueue::spInstance;
        // Both conditions count: the queue may have no request in work and still be in a state
        // other than 0. The 400 passes keep a request that never completes from hanging the test
        // run.
        for (u32 i = 0; i < 400 && (queue->isBusy() || queue->getState() != 0); ++i)
            queue->move();
    }
    // Covers the retry question's line as well as the screens' line, so the match-end tests can
    // answer that question by hand too.
    static void holdScreens() { holdUnitLines({cChapter0E::kScreenLine, cChapter0E::kRetryLine}); }
    /// The chapter in the lobby with its screen up. The screen line stands still, so the lobby keeps the
    /// exit code the test sets and never ends by itself, as one without its layout would.
    uIdNetLobby00* enterLobby() {
        // The lines have to stand still before the first frame moves a unit; otherwise the lobby,
        // which has no layout here, would end and take the chapter into its leave phase.
        holdScreens();
        mpChapter->init();
        drainQueue();
        // Step 1 of the lobby phase is where the chapter waits for the stage. After 20 frames the
        // loop gives up without failing, so callers assert on the returned screen before they use
        // it.
        for (u32 i = 0;
             i < 20 && !(mpChapter->getPhase() == cChapter0E::PhaseLobby && mpChapter->getStep() == 1); ++i)
            frame();
        return zeCast<uIdNetLobby00>(mpChapter->mpIdNetLobby00);
    }
    // The stage index alone is not enough: the chapter waits in step 1 until system flag 0x40000
    // is up and takes the flag down again once it has read the stage.
    void decideStage(s32 playStage) {
        mpRules->mSessionRule.playStage = playStage;
        mpMain->setSystemFlag(0x40000);
    }
};

TEST_F(OnlineChapterTest, constructionMarksTheOnlineChapterAndDestructionClearsTheSessionBits) {
    // The fixture's own chapter goes first, so that the flags set below meet just one constructor
    // and one destructor.
    delete mpChapter;
    mpGame->mpChapter = nullptr;
    // Bit 0x8 is put in beforehand, so the check with mask 0x1E after the delete also covers a bit
    // other than the 0x2 expected from the constructor.
    mpNetwork->mNetFlags = sNetwork::NetFlagOnline | 0x8;
    auto* chapter = new cChapter0E;
    mpGame->mpChapter = chapter;
    EXPECT_EQ(mpNetwork->mNetFlags & 0x2, 0x2u);
    EXPECT_FLOAT_EQ(chapter->mSendEnvIntervalFrame, 299.699f);
    EXPECT_EQ(chapter->mWaitFrame, 10.0f);
    EXPECT_EQ(chapter->mDataPostDistanceVioceSendMax, 10000.0f);
    EXPECT_EQ(chapter->mDataPostDistanceVioceSendMin, 1000.0f);
    EXPECT_EQ(chapter->mSchedulerAddFrame, 1.0f);
    EXPECT_EQ(chapter->mPlInstanceNum, 0u);
    // Both start from values other than zero, so the zeros expected after init() can only come
    // from a reset.
    mpMain->mSlowRequest = 2;
    mpMain->mSpCharMode = 3;
    EXPECT_TRUE(chapter->init());
    EXPECT_EQ(mpMain->mSlowRequest, 0) << "the player think's slow-motion request is dropped";
    EXPECT_EQ(mpMain->mSpCharMode, 0);
    EXPECT_NE(mpNetwork->mpNetMessage, nullptr);
    EXPECT_TRUE(mpMain->mSystemFlag & 0x100000);
    // Fills the session rule with non-zero values of several fields, including the 64-bit host id
    // and the version, so that a destructor clearing just some of them fails the byte comparison
    // below.
    mpRules->mSessionRule.gameRule = 9;
    mpRules->mSessionRule.isSecondBattle = 1;
    mpRules->mSessionRule.teamNum = 4;
    mpRules->mSessionRule.isTeamAtckValid = 1;
    mpRules->mSessionRule.isSuddenDeath = 1;
    mpRules->mSessionRule.hostXuid = 0x0009000012345678;
    mpRules->mSessionRule.writeVersion();
    delete chapter;
    mpGame->mpChapter = nullptr;
    // The deleted chapter must not stay reachable through the fixture; a fresh one takes its place
    // in both pointers at the end of the test, so that what runs afterwards finds a live object.
    mpChapter = nullptr;
    EXPECT_EQ(mpNetwork->mNetFlags & 0x1E, 0u);
    EXPECT_EQ(mpRules->mSessionRule.gameRule, 0);
    EXPECT_EQ(mpRules->mSessionRule.isSecondBattle, 0);
    EXPECT_EQ(mpRules->mSessionRule.teamNum, 0);
    // Comparing bytes instead of fields also catches members this test does not name.
    const cSessionRule zeroed{};
    EXPECT_EQ(std::memcmp(&mpRules->mSessionRule, &zeroed, sizeof(zeroed)), 0) << "the whole 112-byte block";
    EXPECT_FALSE(mpMain->mSystemFlag & 0x100000);
    mpChapter = new cChapter0E;
    mpGame->mpChapter = mpChapter;
}

// The index comes from the session rule and is signed, so both sides of the table are tried. Index
// 21 still has an entry of its own, 0x923, while 22 is the first past the end and gives 0x000, as
// do -1 and 400.
TEST_F(OnlineChapterTest, theOnlineStageTableTakesItsFirstEntryForAnIndexOutsideIt) {
    const struct {
        s32 mIndex;
        u16 mStage;
    } cases[] = {{0, 0x000},  {2, 0x810},  {9, 0x890},  {10, 0x900},
                 {21, 0x923}, {22, 0x000}, {-1, 0x000}, {400, 0x000}};
    for (const auto& c : cases)
        EXPECT_EQ(cChapter0E::getOnlineStage(c.mIndex), c.mStage) << c.mIndex;
}

TEST_F(OnlineChapterTest, theLobbyStartsTheMatchOfItsStageOnExitCodeTwelve) {
    // One viewport starts with another colour and range, so the loop below shows that the lobby
    // overwrites existing fog and does not just rely on defaults.
    sCamera::spInstance->getViewport(7).setFog(ZeVector4(0.5f, 0.0f, 0.0f, 1.0f), 10.0f, 20.0f);
    uIdNetLobby00* lobby = enterLobby();
    ASSERT_NE(lobby, nullptr);
    // Every viewport gets the lobby's white fog.
    for (u32 i = 0; i < sCamera::kViewportNum; ++i) {
        const sCamera::Viewport& viewport = sCamera::spInstance->getViewport(i);
        EXPECT_EQ(viewport.mFogColor.x, 1.0f) << i;
        EXPECT_EQ(viewport.mFogColor.y, 1.0f) << i;
        EXPECT_EQ(viewport.mFogColor.w, 1.0f) << i;
        EXPECT_EQ(viewport.mFogStart, 1000.0f) << i;
        EXPECT_EQ(viewport.mFogEnd, 30000.0f) << i;
    }
    // The lobby starts from a reset network layer; then the players join.
    vdNet::current().mUsedSlots = 16;
    // Joining before enterLobby() would be lost in the lobby's reset. Slot 2 is left empty on
    // purpose: the match must count three players and still keep the third one in slot 3, without
    // closing the gap.
    join(0, 0);
    join(1, 1);
    join(3, 1);
    EXPECT_FALSE(lobby->mIsRetry);
    EXPECT_EQ(mpNetwork->mIsLobby, 1);
    frame();
    EXPECT_EQ(mpChapter->getStep(), 1u) << "waits for the stage";
    decideStage(2);
    frame();
    EXPECT_EQ(aVelderGame::getStageNo(), 0x810u);
    EXPECT_EQ(mpChapter->getStep(), 2u);
    EXPECT_FALSE(mpMain->mSystemFlag & 0x40000);
    // Lets the file requests pending after the stage choice finish before an exit code is set, so
    // the change of phase does not hang on the queue.
    drainQueue();
    lobby->setLobbyState(8);
    frame();
    EXPECT_EQ(mpChapter->getPhase(), u32(cChapter0E::PhaseLobby)) << "code 8 stays";
    lobby->setLobbyState(uIdNetLobby00::ExitStart);
    // Clears the player slots, the weapon and the viewport mode to known values that differ from
    // the result, so that what is checked after the frame was done by the start of the match.
    cPlayer::resetAll();
    mpRules->mSessionRule.startWeapon = 5;
    sCamera::spInstance->setViewportMode(0, 3);
    frame();
    u8 bombs[16];
    // The copy has to be taken before setInitialBombs(5), which overwrites the same array with the
    // expected kinds. Comparing the two shows that the chapter had already filled in the bombs of
    // start weapon 5.
    std::copy(std::begin(mpRules->mBombKind), std::end(mpRules->mBombKind), bombs);
    mpRules->setInitialBombs(5);
    EXPECT_TRUE(std::equal(std::begin(bombs), std::end(bombs), std::begin(mpRules->mBombKind)))
        << "the initial bombs of the start weapon";
    EXPECT_EQ(sCamera::spInstance->getViewport(0).mMode, 0);
    EXPECT_EQ(mpChapter->getPhase(), u32(cChapter0E::PhaseFinalAnswer));
    EXPECT_EQ(mpNetwork->mIsLobby, 0);
    // Slots 0, 1 and 3 make three instances; this is the count that the players' records are later
    // compared with.
    EXPECT_EQ(mpChapter->mPlInstanceNum, 3u);
    EXPECT_TRUE(cPlayer::getSlot(3)->isActive());
    EXPECT_FALSE(cPlayer::getSlot(2)->isActive());
    EXPECT_FLOAT_EQ(mpChapter->mFinalAnswerTimeOutFrame, 299.699f);
}

TEST_F(OnlineChapterTest, aRetryLobbyOpensWithTheNetworkErrorsClearedAndEveryVoiceOn) {
    // The last match muted the other team and left a network error behind; the retry keeps the session.
    cChapter0E::setVoiceAll(false);
    // Leaves one error of each kind, since isError() must be false for both after the lobby opens.
    mpNetwork->recordNetError(3);
    mpNetwork->setAppError(7);
    // Has to be set before the lobby exists, because the chapter hands the retry mark to the
    // screen while it creates it.
    mpChapter->mIsRetry = true;
    uIdNetLobby00* lobby = enterLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(lobby->mIsRetry);
    EXPECT_FALSE(mpNetwork->isError());
    for (u32 peer = 0; peer < 16; ++peer)
        EXPECT_EQ(vdNet::current().mLivePeer[peer].mVoiceAllowed, 1u) << peer;
}

// Codes 13 and 14 both end the chapter, but by different phases and with end codes 1 and 3. Code
// 15 does not end it: the chapter jumps into the error step of the match phase with its end code
// still 0.
TEST_F(OnlineChapterTest, theLobbysOtherExitCodesLeaveOrEnterTheErrorPath) {
    const struct {
        u8 mCode;
        u32 mPhase, mStep;
        s32 mEndCode;
    } cases[] = {{13, cChapter0E::PhaseLeave, 1, 1},
                 {14, cChapter0E::PhaseTitle, 1, 3},
                 {15, cChapter0E::PhaseMatch, cChapter0E::kErrorStep, 0}};
    for (const auto& c : cases) {
        // The framework runs SetUp and TearDown once for the whole test, so the loop renews the
        // fixture itself. Calling them in this order leaves a complete set-up behind for the
        // framework's final TearDown.
        TearDown();
        SetUp();
        uIdNetLobby00* lobby = enterLobby();
        ASSERT_NE(lobby, nullptr);
        lobby->setLobbyState(c.mCode);
        frame();
        frame();
        EXPECT_EQ(mpChapter->getPhase(), c.mPhase) << int(c.mCode);
        EXPECT_EQ(mpChapter->getStep(), c.mStep) << int(c.mCode);
        EXPECT_EQ(mpChapter->mEndCode, c.mEndCode) << int(c.mCode);
    }
}

// The counterpart to enterLobby(): the screen line is not held here, so the lobby finishes on its
// own and the chapter must leave with end code 1 and drop its pointer to the screen.
TEST_F(OnlineChapterTest, aLobbyWithoutItsLayoutEndsAndTheChapterLeavesTheOnlineGame) {
    mpChapter->init();
    drainQueue();
    for (u32 i = 0; i < 20 && mpChapter->mEndCode == 0; ++i)
        frame();
    EXPECT_EQ(mpChapter->getPhase(), u32(cChapter0E::PhaseLeave));
    EXPECT_EQ(mpChapter->mEndCode, 1);
    EXPECT_EQ(mpChapter->mpIdNetLobby00, nullptr);
}

TEST_F(OnlineChapterTest, theFinalAnswerWaitsForEveryValidPlayerAndRaisesErrorFourteenAfterItsTime) {
    join(0, 0);
    join(1, 1);
    // Progress 3 has to run first. Nothing resets the errors between the passes, and the pass with
    // 1 leaves error 14 behind, which would break the check for no error.
    for (const s32 progress : {3, 1}) {
        cPersonalRule rule = mpRules->getPersonalRule(1);
        rule.lobbyProcess = progress;
        mpRules->setPersonalRule(rule, 1);
        rule = mpRules->getPersonalRule(0);
        // Player 0 at 2 does not hold the phase up, so player 1 alone decides: 3 lets the chapter
        // go on in the first frame, 1 makes it wait.
        rule.lobbyProcess = 2;
        mpRules->setPersonalRule(rule, 0);
        drainQueue();
        mpChapter->setPhase(cChapter0E::PhaseFinalAnswer);
        mpChapter->mFinalAnswerTimeOutFrame = 299.699f;
        u32 frames = 0;
        while (mpChapter->getPhase() == cChapter0E::PhaseFinalAnswer && frames < 400) {
            frame();
            ++frames;
        }
        EXPECT_EQ(mpChapter->getPhase(), u32(cChapter0E::PhaseMatch)) << progress;
        // The time falls by one each frame: after 299 frames 0.699 of 299.699 is left, and the
        // 300th takes it below zero. The chapter goes on to the match phase either way, but with
        // error 14 raised in the second case.
        EXPECT_EQ(frames, progress == 3 ? 1u : 300u) << progress;
        EXPECT_EQ(mpNetwork->isAppError(), progress == 1) << progress;
        EXPECT_EQ(mpNetwork->getAppError(), progress == 1 ? 14 : 0) << progress;
        EXPECT_TRUE(mpMain->mSystemFlag & 0x200000);
    }
}

/// Three players in the match phase, this machine in slot 0. The screen line stands still, so the
/// chapter's screens keep what the tests set and never end by themselves, as ones without layouts would.
class MatchStepTest : public OnlineChapterTest {
public:
    // Stops at step 0 of the match phase, so the first frame() of a test is the match set-up
    // itself and a test can still change rules and records before it. Players 1 and 2 have no
    // flags raised yet.
    void SetUp() override {
        OnlineChapterTest::SetUp();
        holdScreens();
        drainQueue();
        join(0, 0);
        join(1, 1);
        join(2, 1);
        // The others' records of the match, as their set-ups sent them.
        for (u32 slot = 0; slot < 3; ++slot) {
            cPersonalRule rule = mpRules->getPersonalRule(slot);
            rule.plInstanceNum = 3;
            rule.lobbyProcess = cPersonalRule::kReady;
            mpRules->setPersonalRule(rule, slot);
        }
        // Equals the count written into the records above, so the comparison of instance counts
        // passes unless a test changes one side.
        mpChapter->mPlInstanceNum = 3;
        mpChapter->setPhase(cChapter0E::PhaseMatch);
    }
    // Writes the bit as if the peer's flag had come in over the network; the number is a bit
    // index, so flag 2 is bit 0x4. The tests use flag 0 for the start of the match, 1 for the
    // start of the second half and 2 for the end of half time.
    void raiseFlag(u32 slot, u32 flag) { vdNet::current().mPeer[slot].mFlags |= 1u << flag; }
    /// Player `slot`'s record as the lobby left it: short of ready, no instances counted.
    void leaveInLobby(u32 slot) {
        cPersonalRule rule = mpRules->getPersonalRule(slot);
        rule.plInstanceNum = 0;
        rule.lobbyProcess = 2;
        mpRules->setPersonalRule(rule, slot);
    }
    /// Player `slot`'s record of the match with `instances` arrives, and the network thread's pass of the
    /// rule mediator takes it.
    void receiveRule(u32 slot, u32 instances) {
        // Starts from the record already held, so that just the count and the progress change and
        // the other settings of the player stay as they were.
        cPersonalRule rule = mpRules->getPersonalRule(slot);
        rule.plInstanceNum = u8(instances);
        rule.lobbyProcess = cPersonalRule::kReady;
        u8 bytes[cNetGameMessage::kSize] = {};
        // The message works on the buffer it is given, so the control data and the body copied in
        // afterwards end up in the same bytes that appendReceived() takes.
        cNetGameMessage message(bytes);
        message.setControl(cNetGameMessage::DestRule, 50, cNetGameMessage::kRuleSubKind, true);
        std::memcpy(bytes + cNetGameMessage::kBody, &rule, sizeof(rule));
        // Queuing does not change the record yet; the move() after it does. A failed assertion
        // returns from this helper only, so callers check the outcome themselves.
        ASSERT_TRUE(mpRules->appendReceived(bytes));
        mpRules->move();
    }
    /// Frames until the match step is `step`, at most `limit`; the frames taken.
    u32 runTo(u32 step, u32 limit = 4000) {
        // Returns 0 if the step is already reached and `limit` if it never is. Tests use this for
        // both sides of a timing: a full count means the step did not come too early.
        u32 frames = 0;
        while (mpChapter->getMatchStep() != s32(step) && frames < limit) {
            frame();
            ++frames;
        }
        return frames;
    }
    /// Runs a frame while a second thread holds the network system's lock a while, as the network thread's
    /// tick does; what `seen` read at the end of the hold.
    template <class Seen>
    bool seenWhileTheLockIsHeld(Seen seen) {
        // Locking may be switched off in the tests, which would let the frame run through without
        // waiting, so it is turned on for this one frame and put back after the thread has ended.
        const bool wasLocking = cSystem::isLockSwitch();
        cSystem::setLockSwitch(true);
        std::atomic<bool> isHeld{false};
        // Starts as true, the failing answer, so the result is good only if the thread really read
        // false.
        bool value = true;
        std::thread network([&] {
            cSystemLock guard(*mpNetwork);
            isHeld = true;
            // The frame runs during this hold. A chapter that writes under the lock is stopped
            // until the thread lets go, so `seen` reads the old value; one that writes without the
            // lock has long done so, and `seen` reads the new one.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            value = seen();
        });
        // The frame may start only once the other thread owns the lock; otherwise the chapter
        // could take it first and the test would prove nothing.
        while (!isHeld)
            std::this_thread::yield();
        frame();
        // Joining before `value` is read is what makes the plain bool fine to share between the
        // two threads.
        network.join();
        cSystem::setLockSwitch(wasLocking);
        return value;
    }
};

TEST_F(MatchStepTest, theSetUpCreatesTheMissionAndFillsTheRuleCounters) {
    // Setting 2 of the gauge gives 15000, and setting 3 of the egg time gives 8990.97 frames. Slot
    // 7 and team 3 have no player here, so the checks also show that the counters are filled
    // beyond the players present.
    mpRules->mSessionRule.gameRule = 10;
    mpRules->mSessionRule.warPotentialGauge = 2;
    mpRules->mEggTimeSetting[1] = 3;
    frame();
    ASSERT_NE(zeCast<cMissionE0>(mpChapter->mpMission), nullptr);
    EXPECT_EQ(mpNetwork->mIsInMissionE0, 1);
    EXPECT_EQ(mpNetwork->mIsAllInstanceCreated, 1);
    EXPECT_EQ(mpRules->getPersonalRule(0).lobbyProcess, 3);
    EXPECT_EQ(work().warPotentialPerson[7], 15000);
    EXPECT_EQ(work().warPotentialTeam[3], 15000);
    EXPECT_FLOAT_EQ(work().GHEggKeepTime[4], 8990.97f);
    EXPECT_FLOAT_EQ(mpInfo->mGame.mTeamKeepTime[1], 8990.97f);
    // The rankings start at the last places with no points.
    for (u32 slot = 0; slot < 16; ++slot) {
        // Places count from 0, so the last of 16 slots is 15 and the last of 4 teams is 3.
        EXPECT_EQ(mpRules->mGameEnvironment.personalRanking[slot], 15) << slot;
        EXPECT_EQ(mpRules->mGameEnvironment.resultPoint[slot], 0) << slot;
    }
    for (u32 team = 0; team < 4; ++team)
        EXPECT_EQ(mpRules->mGameEnvironment.teamRanking[team], 3) << team;

    // Settings from other machines outside their tables take the first entry.
    TearDown();
    SetUp();
    // Gauge setting 7 and egg time setting 40 lie past their tables and fall back to 5000 and
    // 1798.194, in place of a read beyond the end.
    mpRules->mSessionRule.gameRule = 6;
    mpRules->mSessionRule.warPotentialGauge = 7;
    mpRules->mEggTimeSetting[0] = 40;
    frame();
    EXPECT_EQ(work().warPotentialTeam[0], 5000);
    EXPECT_FLOAT_EQ(mpInfo->mGame.mTeamKeepTime[2], 1798.194f);
}

TEST_F(MatchStepTest, withoutRoomForTheMissionTheSetUpGoesOnWithoutOne) {
    {
        // The heap is full only inside this block, for the one frame in which the mission would be
        // created.
        ZeFullHeap full(ZeHeapSlot::Area);
        frame();
    }
    EXPECT_EQ(mpChapter->mpMission, nullptr);
    // Has no check of its own: it shows that the step after the set-up copes with a null
    // mpMission.
    frame();
}

TEST_F(MatchStepTest, aPlayerWhoNeverRaisesTheFlagIsDroppedWhenTheSynchronisationTimeRunsOut) {
    runTo(4);
    ASSERT_EQ(mpChapter->getMatchStep(), 4);
    EXPECT_NE(mpChapter->mpIdGetReady00, nullptr);
    EXPECT_TRUE(vdNet::hasFlag(0, 0)) << "this machine raised flag 0";
    raiseFlag(1, 0);
    // Player 2 never raises flag 0, so only the time can end the wait. After 1798 frames 0.194 of
    // the 1798.194 is left, and the next frame takes it below zero and moves on to step 5.
    EXPECT_EQ(runTo(5, 1798), 1798u) << "not before the time runs out";
    EXPECT_EQ(runTo(5), 1u) << "1798.194 frames";
    EXPECT_TRUE(mpNetwork->mIsSynchronized);
    EXPECT_EQ(zeCast<uIdGetReady00>(mpChapter->mpIdGetReady00)->mGetReadyRno, 2);
}

TEST_F(MatchStepTest, theSynchronisedFlagWaitsForTheNetworkSystemsLock) {
    raiseFlag(1, 0);
    raiseFlag(2, 0);
    runTo(4);
    // The flag must be down before the hold, or the helper would read an old true and blame the
    // chapter for it.
    ASSERT_FALSE(mpNetwork->mIsSynchronized);
    const bool seenWhileHeld = seenWhileTheLockIsHeld([&] { return mpNetwork->mIsSynchronized; });
    EXPECT_EQ(mpChapter->getMatchStep(), 5);
    EXPECT_FALSE(seenWhileHeld) << "set while the network thread held the lock";
    EXPECT_TRUE(mpNetwork->mIsSynchronized);
}

TEST_F(MatchStepTest, theMissionsFlagsWaitForTheNetworkSystemsLock) {
    // No frame has run yet, so the frame inside the helper is the one that creates the mission.
    // Joining the two flags with "or" makes the test fail if either of them is written outside the
    // lock.
    const bool seenWhileHeld =
        seenWhileTheLockIsHeld([&] { return mpNetwork->mIsInMissionE0 || mpNetwork->mIsAllInstanceCreated; });
    ASSERT_NE(zeCast<cMissionE0>(mpChapter->mpMission), nullptr);
    EXPECT_FALSE(seenWhileHeld) << "set while the network thread held the lock";
    EXPECT_TRUE(mpNetwork->mIsInMissionE0);
    EXPECT_TRUE(mpNetwork->mIsAllInstanceCreated);
}

TEST_F(MatchStepTest, everyoneSynchronisedGoesOnAtOnceAndDifferingInstanceCountsRaiseErrorEleven) {
    // This machine counts three instances. With 3 in player 2's record the match goes on; with 2
    // the counts differ and error 11 is raised.
    for (const u32 instances : {3u, 2u}) {
        TearDown();
        SetUp();
        cPersonalRule rule = mpRules->getPersonalRule(2);
        rule.plInstanceNum = instances;
        mpRules->setPersonalRule(rule, 2);
        raiseFlag(1, 0);
        raiseFlag(2, 0);
        runTo(4);
        EXPECT_EQ(runTo(5), 1u);
        // The change to step 5 and the comparison fall into different frames, so one more is
        // needed before the error can be seen.
        frame();
        EXPECT_EQ(mpNetwork->isAppError(), instances != 3) << instances;
        EXPECT_EQ(mpNetwork->getAppError(), instances != 3 ? 11 : 0) << instances;
    }
}

TEST_F(MatchStepTest, aRecordArrivingAfterItsPeersFlagIsComparedOnceItIsHere) {
    for (const u32 instances : {3u, 2u}) {
        TearDown();
        SetUp();
        // The record now holds 0 instances, which differs from 3 and would raise error 11 if it
        // were compared. The chapter must leave a record alone until its progress says ready, even
        // though the peer's flag is already up.
        leaveInLobby(2);
        raiseFlag(1, 0);
        raiseFlag(2, 0);
        runTo(4);
        EXPECT_EQ(runTo(5), 1u);
        frame();
        frame();
        EXPECT_FALSE(mpNetwork->isAppError()) << "player 2's record is still on its way";
        receiveRule(2, instances);
        EXPECT_EQ(mpRules->getPersonalRule(2).plInstanceNum, instances);
        // The same record is looked at again in a later frame, so the check does not end with the
        // first pass after the synchronisation.
        frame();
        EXPECT_EQ(mpNetwork->getAppError(), instances != 3 ? 11 : 0) << instances;
    }
}

TEST_F(MatchStepTest, theGetReadyCountDownStartsOnlyWithoutAnError) {
    raiseFlag(1, 0);
    raiseFlag(2, 0);
    runTo(4);
    // With both flags up, the next frame could go on to step 5. The error has to win, so the
    // get-ready screen stays at 0 and does not reach the 2 it has after a normal synchronisation.
    mpNetwork->setAppError(7);
    frame();
    EXPECT_EQ(mpChapter->getMatchStep(), s32(cChapter0E::kErrorStep)) << "the error check comes first";
    EXPECT_EQ(zeCast<uIdGetReady00>(mpChapter->mpIdGetReady00)->mGetReadyRno, 0);
}

/// The match playing on a stage whose script's first timeline loops over 600 frames.
class TimelineTest : public MatchStepTest {
public:
    void SetUp() override {
        MatchStepTest::SetUp();
        // Both peers' flags are up before the first frame, so step 4 passes without waiting for
        // the synchronisation time.
        raiseFlag(1, 0);
        raiseFlag(2, 0);
        runTo(5);
        zeCast<uIdGetReady00>(mpChapter->mpIdGetReady00)->mStatus = 1;  // the count-down has ended
        runTo(6);
        cMissionBase* mission = mpChapter->mpMission;
        ASSERT_NE(mission, nullptr);
        // Fills in only what the mission did not create, so that the timeline has a script to hang
        // on.
        if (!mission->mpStage)
            mission->mpStage = new cStageBase;
        if (!mission->mpStage->mpScr)
            mission->mpStage->mpScr = new cScr;
        rSchedulerWriter writer;
        writer.mFrameNum = 600;
        mpTimelineData = registerLoaded<rScheduler>("test\\online600", writer.build());
        ASSERT_NE(mpTimelineData, nullptr);
        mpTimeline = new uScheduler;
        mpTimeline->setResource(mpTimelineData);
        mpTimeline->setLoop(true);
        // Starting at frame 100 and looping gives the client tests room on either side and an end
        // to wrap over.
        mpTimeline->setFrameF(100.0f);
        sUnit::spInstance->addUnit(2, mpTimeline);
        // The timeline must hang in the script before the next frame, since the step from 6 to 7
        // is where the chapter picks it up and pauses it.
        mission->mpStage->mpScr->mpScheduler[0] = mpTimeline;
        frame();
        ASSERT_EQ(mpChapter->getMatchStep(), 7);
        // Keeps the match running, so that each test decides itself when the mission is finished.
        mpMission()->mIsFinished = false;
    }
    void TearDown() override {
        // Gives up the fixture's reference to the timeline data; SetUp registers it anew, which
        // matters for the tests that call both in a loop.
        cResource::replaceRef(mpTimelineData);
        MatchStepTest::TearDown();
    }
    // Looked up at each call and not kept, because the chapter drops its mission at the end of a
    // half and creates another for the second one.
    cMissionE0* mpMission() { return zeCast<cMissionE0>(mpChapter->mpMission); }
    /// The host's environment with its timeline frame arrives.
    void receive(f32 hostFrame) {
        // The frame travels as a whole number, so a host frame of 189.9097 arrives as 189. The
        // chapter acts on it only once the received mark is set as well.
        mpRules->mGameEnvironment.schedulerFrame = u32(hostFrame);
        mpRules->mIsEnvReceived = 1;
    }

    rScheduler* mpTimelineData = nullptr;
    uScheduler* mpTimeline = nullptr;
};

TEST_F(TimelineTest, theStartPausesTheTimelineAndTheChapterDrivesIt) {
    EXPECT_EQ(mpChapter->mpSchedulerEdit, mpTimeline);
    EXPECT_TRUE(mpTimeline->isPause());
    EXPECT_EQ(mpNetwork->mIsInNetPlay, 1);
    EXPECT_FLOAT_EQ(mpChapter->mTimeOutFrame, 209.7893f);
}

TEST_F(TimelineTest, aClientFollowsTheHostsTimeline) {
    // This machine sits in slot 0, so naming slot 1 as the host makes it a client that corrects
    // its own timeline.
    vdNet::current().mHostIndex = 1;
    struct Case {
        const char* mName;
        f32 mOwn, mHost;
        f32 mStep;  // the client's frame advance in the frame the environment arrives
        f32 mSpeedAfter;
    };
    // In the loop of 600 frames, a client at 500 with the host at 100 is 200 frames behind over
    // the end (100 up to 600, then 100 more), not 400 ahead. It therefore speeds up, to about
    // 501.224 in this frame, and does not stop to wait.
    const Case cases[] = {
        {"89.9097 frames behind: speed 0 raised to 0.001", 100.0f, 189.9097f, 0.001f, 1.0f},
        {"ahead: held at 0.001 until the host passes", 300.0f, 250.0f, 0.001f, 0.001f},
        {"behind over the loop's end: the shorter way", 500.0f, 100.0f, 1.2244759f, 1.0f},
        {"level: the slowest step, then full speed behind the advancing host", 200.0f, 200.0f, 0.001f, 1.0f},
    };
    for (const Case& c : cases) {
        mpChapter->mSchedulerFrame = c.mOwn;
        mpChapter->mSchedulerAddFrame = 1.0f;
        receive(c.mHost);
        frame();
        EXPECT_NEAR(mpChapter->mSchedulerFrame, c.mOwn + c.mStep, 1e-3f) << c.mName;
        EXPECT_FLOAT_EQ(mpChapter->mSchedulerAddFrame, c.mSpeedAfter) << c.mName;
        // The timeline unit is paused and does not advance by itself, so its frame has to follow
        // the chapter's value.
        EXPECT_NEAR(mpTimeline->getFrameF(), mpChapter->mSchedulerFrame, 1e-4f) << c.mName;
    }
    // Held while ahead, back to 1.0 once the host's frame passes.
    mpChapter->mSchedulerFrame = 300.0f;
    // The host's frame is carried on by one per frame without new data: 299, 300, 301, while the
    // client creeps from 300 by 0.001 each time. The third frame is the first in which the host is
    // ahead.
    receive(298.0f);
    u32 frames = 0;
    // The speed is still 1.0 from the last case above, so a frame has to run before the condition
    // is tested, or the loop would end at once.
    do {
        frame();
        ++frames;
    } while (frames < 10 && mpChapter->mSchedulerAddFrame != 1.0f);
    EXPECT_EQ(frames, 3u);
}

TEST_F(TimelineTest, theHostRunsAtFullSpeedWrapsTheLoopAndSendsItsEnvironmentEveryTenSeconds) {
    vdNet::current().mHostIndex = 0;
    // One step from 599.5 gives 600.5, which wraps by the loop's 600 to 0.5. The environment
    // received with frame 100 must have no effect, because the host does not follow others.
    mpChapter->mSchedulerFrame = 599.5f;
    receive(100.0f);
    mpRules->mRequestSendGameEnvironment = false;
    frame();
    EXPECT_FLOAT_EQ(mpChapter->mSchedulerFrame, 0.5f);
    // Counts the frame above as the first. The sending interval is 299.699 frames, so the request
    // is due in frame 300; the limit of 400 only stops a test that would fail anyway.
    u32 frames = 1;
    for (; frames < 400 && !mpRules->mRequestSendGameEnvironment; ++frames)
        frame();
    EXPECT_EQ(frames, 300u);
    EXPECT_TRUE(mpRules->mRequestSendGameEnvironment);
    EXPECT_TRUE(mpItems->mIsItemStateResend) << "then the item states are sent again";
    EXPECT_FALSE(mpRules->mGameEnvironment.isGameFinished);
}

TEST_F(TimelineTest, aClientWithoutTheHostsVerdictEndsAFirstHalfWithErrorThirteen) {
    vdNet::current().mHostIndex = 1;
    // The single match runs first because it leaves no error behind. The local mission is finished
    // in both passes, but the host's verdict does not arrive, so the client waits out 149.8495
    // frames and acts in frame 150.
    for (const bool half : {false, true}) {
        // The pass before has left step 7 and raised status flag 0x800000, which also ends the
        // loop below, so both are put back.
        mpChapter->setPhase(cChapter0E::PhaseMatch, 7);
        mpChapter->mIsHalfTimeMatch = half;
        mpChapter->mTimeOutFrame = 149.8495f;
        mpMain->clearStatusFlag(0x800000);
        mpMission()->mIsFinished = true;
        // Far above the 200 frames the loop may take, so this wait cannot run out within the test.
        mpMission()->mFinishWaitFrame = 10000.0f;
        u32 frames = 0;
        for (; frames < 200 && !(mpMain->mStatusFlag & 0x800000) &&
               mpChapter->getMatchStep() != s32(cChapter0E::kErrorStep);
             ++frames)
            frame();
        EXPECT_EQ(frames, 150u) << half;
        EXPECT_EQ(mpChapter->getMatchStep(), half ? s32(cChapter0E::kErrorStep) : 8)
            << "its own verdict ends a single match";
        EXPECT_EQ(mpNetwork->getAppError(), half ? 13 : 0) << half;
    }
}

TEST_F(OnlineChapterTest, theErrorMappingByApplicationAndNetworkCode) {
    // The application error has priority: with 7 and 5 set together the message is 1107, and the
    // network code counts only when the application code is 0, as in 1009 for 9. Results 0 and 6
    // share alert 10, and 4 and 5 share alert 43.
    const struct {
        s32 mApp, mNet;
        u32 mResult;
        s32 mMessage, mAlert;
    } cases[] = {
        {0, 9, 6, 1009, 10},  {0, 3, 1, 1003, 11},  {0, 0, 1, 1000, 11},  {7, 5, 2, 1107, 12},
        {15, 0, 2, 1115, 12}, {10, 0, 1, 1110, 11}, {12, 0, 1, 1112, 11}, {19, 0, 1, 1119, 11},
        {16, 0, 3, 1116, 33}, {17, 0, 5, 1117, 43}, {18, 0, 4, 1118, 43}, {11, 0, 0, 1111, 10},
        {13, 9, 0, 1113, 10}, {14, 0, 0, 1114, 10},
    };
    for (const auto& c : cases) {
        s32 message = 0;
        const u32 result = cChapter0E::mapError(c.mApp, c.mNet, message);
        EXPECT_EQ(result, c.mResult) << c.mApp << "/" << c.mNet;
        EXPECT_EQ(message, c.mMessage) << c.mApp << "/" << c.mNet;
        EXPECT_EQ(cChapter0E::getErrorAlert(result), c.mAlert) << c.mApp << "/" << c.mNet;
    }
}

TEST_F(OnlineChapterTest, theErrorPathShowsItsAlertAndEndsInTheLobbyOrOutOfTheSession) {
    const struct {
        s32 mApp, mNet;
        s32 mAlert;  // 0: no alert
        u32 mPhase;
        s32 mEndCode;
    } cases[] = {{7, 0, 12, cChapter0E::PhaseLobby, 0},
                 {10, 0, 11, cChapter0E::PhaseLeave, 1},
                 {18, 0, 43, cChapter0E::PhaseLeave, 1},
                 {0, 9, 0, cChapter0E::PhaseLeave, 1}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        drainQueue();
        mpNetwork->setAppError(c.mApp);
        if (c.mNet)
            mpNetwork->recordNetError(c.mNet);
        mpChapter->setPhase(cChapter0E::PhaseMatch, cChapter0E::kErrorStep);
        // Set so that the frame can show the error path taking it back: a lobby entered after an
        // error is not a retry.
        mpChapter->mIsRetry = true;
        frame();
        EXPECT_FALSE(mpChapter->mIsRetry);
        if (c.mAlert != 0) {
            EXPECT_EQ(mpInfo->mNoticeKind, 1) << c.mApp;
            frame();
            EXPECT_NE(mpInfo->mType, c.mAlert) << "waits for the notice";
            // Ends the notice by hand. The path runs strictly in order, one wait after another:
            // notice, alert, answer, fade; each wait gets a frame of its own to show that it
            // really holds.
            mpInfo->mNoticeState = 0;
            frame();
            EXPECT_EQ(mpInfo->mType, c.mAlert) << c.mApp;
            frame();
            EXPECT_EQ(mpChapter->mpFade, nullptr) << "waits for the answer";
            mpInfo->mAlertResult = 1;
            frame();
            EXPECT_NE(mpChapter->mpFade, nullptr);
        }
        // Waits for the fade to finish, after which the chapter leaves the match phase. The errors
        // must be cleared by then, or the next phase would run into the error path again.
        for (u32 i = 0; i < 80 && mpChapter->getPhase() == cChapter0E::PhaseMatch; ++i)
            frame();
        EXPECT_FALSE(mpNetwork->isError()) << c.mApp;
        for (u32 i = 0; i < 20 && mpChapter->mEndCode == 0 && mpChapter->getPhase() != cChapter0E::PhaseLobby;
             ++i)
            frame();
        EXPECT_EQ(mpChapter->getPhase(), c.mPhase) << c.mApp << "/" << c.mNet;
        EXPECT_EQ(mpChapter->mEndCode, c.mEndCode) << c.mApp << "/" << c.mNet;
        // The message number outlives the cleared errors, so it can still be shown later: 1107 for
        // application error 7, 1009 for network error 9.
        EXPECT_EQ(mpInfo->mNetErrorMessageNo, c.mApp ? 1100 + c.mApp : 1000 + c.mNet);
    }
}

/// The match playing towards its end, this machine hosting in slot 0.
class MatchEndTest : public TimelineTest {
public:
    /// Frames until `done` holds, at most `limit`; the frames taken.
    template <class Done>
    u32 runUntil(Done done, u32 limit = 400) {
        // `done` is tested before the first frame, so the result is 0 if it already holds.
        // Reaching the limit is not reported as a failure, so tests check the state again
        // afterwards.
        u32 frames = 0;
        while (!done() && frames < limit) {
            frame();
            ++frames;
        }
        return frames;
    }
    /// The banner done as its last element faded.
    void finishBanner() {
        // The held screen line keeps the banner from finishing by itself, and the chapter waits in
        // step 8 until it has; without a banner there is nothing to do.
        if (auto* banner = zeCast<uIdWinLose00>(mpChapter->mpIdWinLose00))
            banner->mStatus = 2;
    }
    /// From the end of the match to the result screen.
    uIdNetResult00* toResults() {
        finishBanner();
        // Ten frames are plenty for the step change; if it fails, the result screen is missing and
        // the caller's assertion catches it.
        runUntil([&] { return mpChapter->getMatchStep() == 9; }, 10);
        return zeCast<uIdNetResult00>(mpChapter->mpIdNetResult00);
    }
};

TEST_F(MatchEndTest, theHostEndsWithItsEvaluationAndSendsTheFinishedEnvironment) {
    mpRules->mSessionRule.gameRule = 0;
    // Both teams need active members to be ranked; 9000 against 4000 then puts team 0 first, at
    // place 0.
    mpRules->mActiveMemberNum[0] = 1;
    mpRules->mActiveMemberNum[1] = 2;
    work().warPotentialTeam[0] = 9000;
    work().warPotentialTeam[1] = 4000;
    // 300 does not fit the environment's byte and is held at 255; cutting off the upper bits would
    // send 44.
    work().killCountEnemy[2] = 300;
    mpRules->mRequestSendGameEnvironment = false;
    mpMission()->mIsFinished = true;
    // A single frame does the whole end of the match: evaluation, filling and requesting the
    // environment, the banner and the status flag. So the values are in place before the first
    // peer can read them.
    frame();
    EXPECT_EQ(mpChapter->getMatchStep(), 8);
    EXPECT_EQ(mpRules->mGameEnvironment.isGameFinished, 1);
    EXPECT_TRUE(mpRules->mRequestSendGameEnvironment);
    EXPECT_FLOAT_EQ(mpChapter->mTimeOutFrame, 209.7893f);
    EXPECT_EQ(mpRules->mGameEnvironment.teamRanking[0], 0);
    EXPECT_EQ(mpRules->mGameEnvironment.teamRanking[1], 1);
    EXPECT_EQ(mpRules->mGameEnvironment.killCountEnemy[2], 255) << "counters are sent as bytes";
    EXPECT_TRUE(mpChapter->mResultFlag[1]) << "team 0 won under rule 0";
    const auto* banner = zeCast<uIdWinLose00>(mpChapter->mpIdWinLose00);
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->mIsWin);
    EXPECT_EQ(banner->mKind, uIdWinLose00::KindBattle);
    EXPECT_TRUE(mpMain->mStatusFlag & 0x800000);
    frame();
    EXPECT_EQ(mpChapter->getSubStep(), 0u) << "waits for the banner";
    uIdNetResult00* result = toResults();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->mIsGetMedal[1]);
    EXPECT_TRUE(mpMain->mStatusFlag & 0x400000);
}

TEST_F(MatchEndTest, aRankedMatchNeverOffersARetryAndAPlayerMatchsYesKeepsTheSession) {
    // The retry question depends on two things: the match type must be 0 and the result screen
    // must have ended with status 2. Even then only a yes leads back into the lobby as a retry.
    const struct {
        s32 mMatchType;
        u8 mStatus;
        bool mYes;
        bool mRetry;       // the retry question was asked
        bool mLobbyRetry;  // the lobby is entered as a retry
    } cases[] = {{1, 2, true, false, false},
                 {0, 2, true, true, true},
                 {0, 2, false, true, false},
                 {0, 1, true, false, false}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        vdNet::current().mMatchType = c.mMatchType;
        mpMission()->mIsFinished = true;
        frame();
        uIdNetResult00* result = toResults();
        ASSERT_NE(result, nullptr) << c.mMatchType;
        frame();
        EXPECT_EQ(mpChapter->getSubStep(), 1u);
        EXPECT_EQ(mpNetwork->mIsInMissionE0, false);
        result->mStatus = c.mStatus;
        frame();
        bool asked = false;
        // Sub-step 10 creates the question and 11 waits for its answer. In the rows without a
        // question the chapter is not in 10, and the block is passed over.
        if (mpChapter->getSubStep() == 10) {
            frame();
            auto* retry = zeCast<uIdNetRetry00>(mpChapter->mpIdNetRetry00);
            ASSERT_NE(retry, nullptr);
            asked = true;
            frame();
            EXPECT_EQ(mpChapter->getSubStep(), 11u) << "waits for the answer";
            retry->mIsYes = c.mYes;
            retry->mStatus = uIdNetRetry00::StatusAnswered;
        }
        EXPECT_EQ(asked, c.mRetry) << c.mMatchType << "/" << int(c.mStatus);
        frame();
        auto* storage = zeCast<sVelderStorage>(sStorage::spInstance);
        ASSERT_NE(storage, nullptr);
        // A retry keeps the session and skips the save. In the other rows the chapter stays in
        // sub-step 2 until the storage is idle again, which the test brings about by resetting the
        // operation.
        const bool saving = mpChapter->getSubStep() == 2;
        EXPECT_EQ(saving, !c.mLobbyRetry) << "leaving saves the game info first";
        if (saving) {
            EXPECT_EQ(storage->mOperation, sVelderStorage::OpSave);
            frame();
            EXPECT_EQ(mpChapter->getSubStep(), 2u) << "waits for the save";
            storage->mOperation = sVelderStorage::OpNone;
        }
        runUntil([&] { return mpChapter->getPhase() == cChapter0E::PhaseWait; });
        EXPECT_EQ(mpChapter->getPhase(), u32(cChapter0E::PhaseWait)) << c.mMatchType;
        EXPECT_EQ(mpChapter->mIsRetry, c.mLobbyRetry) << c.mMatchType << "/" << c.mYes;
        EXPECT_EQ(mpChapter->mpMission, nullptr);
        // The wait phase comes between the match and the new lobby, so the mission is already gone
        // when the lobby is created; the lobby pointer is checked as well because the phase can
        // begin before its screen exists.
        runUntil(
            [&] { return mpChapter->getPhase() == cChapter0E::PhaseLobby && mpChapter->mpIdNetLobby00; });
        auto* lobby = zeCast<uIdNetLobby00>(mpChapter->mpIdNetLobby00);
        ASSERT_NE(lobby, nullptr);
        EXPECT_EQ(lobby->mIsRetry, c.mLobbyRetry);
        // The match type belongs to the network state and not to the chapter, so it is put back
        // before the next row or test sets up.
        vdNet::current().mMatchType = 0;
    }
}

TEST_F(MatchEndTest, theHalfTimeRunsIntoTheSecondHalfWhoseEndAddsTheFirstHalfsCounters) {
    mpChapter->mIsHalfTimeMatch = true;
    mpRules->mSessionRule.isHalfTimeBattle = 1;
    mpRules->mSessionRule.gameRule = 1;
    // The first half's 3 must survive the change of halves; together with the 2 written in the
    // second half it has to give 5 at the end.
    work().killCountEnemy[1] = 3;
    work().warPotentialPerson[2] = 700;
    mpMission()->mIsFinished = true;
    frame();
    EXPECT_EQ(mpChapter->getMatchStep(), s32(cChapter0E::kHalfEndStep));
    // The mark is set at the end of the first half and taken back at the end of the second, which
    // is how the same end step can tell the two apart.
    EXPECT_TRUE(mpChapter->mIsSecondHalf);
    const auto* banner = zeCast<uIdWinLose00>(mpChapter->mpIdWinLose00);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->mKind, uIdWinLose00::KindFirstRound);
    finishBanner();
    runUntil([&] { return mpChapter->getPhase() == cChapter0E::PhaseHalfTime; });
    ASSERT_EQ(mpChapter->getPhase(), u32(cChapter0E::PhaseHalfTime));
    ASSERT_NE(mpChapter->mpIdNetHalfEnd, nullptr) << "the half-time screen stays";
    EXPECT_EQ(zeCast<uIdNetHalfEnd>(mpChapter->mpIdNetHalfEnd)->mIsWaiting, 1u) << "in its waiting look";
    EXPECT_EQ(mpChapter->mpMission, nullptr);
    EXPECT_TRUE(vdNet::hasFlag(0, 2));
    // The counters are saved here because the second half's set-up fills the work anew.
    EXPECT_EQ(mpChapter->mFirstHalfNetWork.killCountEnemy[1], 3);
    frame();
    EXPECT_EQ(mpChapter->getStep(), 0u) << "waits for the others' flag 2";
    // Both peers have to raise flag 2; this machine raised its own on entering the half time.
    raiseFlag(1, 2);
    raiseFlag(2, 2);
    frame();
    EXPECT_EQ(mpChapter->getStep(), 1u);
    runUntil([&] { return mpChapter->getPhase() == cChapter0E::PhaseSecondLoad; }, 40);
    ASSERT_EQ(mpChapter->getPhase(), u32(cChapter0E::PhaseSecondLoad));
    EXPECT_EQ(mpRules->mSessionRule.isSecondBattle, 1);
    EXPECT_FALSE(mpChapter->mIsRetry);
    // The second half loads files of its own, so the queue has to be run again before the match
    // can reach step 4.
    drainQueue();
    runUntil([&] { return mpChapter->getMatchStep() == 4; }, 40);
    ASSERT_EQ(mpChapter->getMatchStep(), 4);
    EXPECT_EQ(mpRules->mGameEnvironment.isSecondBattle, 1);
    // The second half needs another flag than the first, since the peers' flag 0 was raised for
    // the first start and would end the wait at once.
    EXPECT_TRUE(vdNet::hasFlag(0, 1)) << "the second half synchronises over flag 1";
    raiseFlag(1, 1);
    raiseFlag(2, 1);
    runUntil([&] { return mpChapter->getMatchStep() == 5; });
    // Ends the second count-down by hand, as the fixture did for the first; the held screen would
    // otherwise keep the chapter in step 5.
    zeCast<uIdGetReady00>(mpChapter->mpIdGetReady00)->mStatus = 1;
    runUntil([&] { return mpChapter->getMatchStep() == 7; });
    ASSERT_EQ(mpChapter->getMatchStep(), 7);
    work().killCountEnemy[1] = 2;
    mpMission()->mIsFinished = true;
    frame();
    EXPECT_EQ(mpChapter->getMatchStep(), 8);
    EXPECT_FALSE(mpChapter->mIsSecondHalf);
    // The sum is written back into the work as well as into the environment, so the result screen
    // and the peers get the same 3 + 2 = 5.
    EXPECT_EQ(work().killCountEnemy[1], 5);
    EXPECT_EQ(mpRules->mGameEnvironment.killCountEnemy[1], 5);
    const auto* last = zeCast<uIdWinLose00>(mpChapter->mpIdWinLose00);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->mKind, uIdWinLose00::KindSecondRound);
}

TEST_F(MatchEndTest, theSecondHalfComparesOnlyTheRecordsSentForIt) {
    mpChapter->mIsHalfTimeMatch = true;
    mpRules->mSessionRule.isHalfTimeBattle = 1;
    mpRules->mSessionRule.gameRule = 1;
    // Player 2's record of the first half counted a fourth player, gone by now.
    cPersonalRule first = mpRules->getPersonalRule(2);
    // Written after the match has started, so it plays no part in the first half's comparison and
    // is left over for the second.
    first.plInstanceNum = 4;
    mpRules->setPersonalRule(first, 2);
    mpMission()->mIsFinished = true;
    frame();
    finishBanner();
    runUntil([&] { return mpChapter->getPhase() == cChapter0E::PhaseHalfTime; });
    ASSERT_EQ(mpChapter->getPhase(), u32(cChapter0E::PhaseHalfTime));
    // All records, this machine's included, fall back to progress 2, below ready. That marks them
    // as old: the 4 in player 2's record would differ from the 3 counted here, but it is not
    // compared until a new record arrives.
    for (u32 slot = 0; slot < 3; ++slot)
        EXPECT_EQ(mpRules->getPersonalRule(slot).lobbyProcess, 2) << slot;
    raiseFlag(1, 2);
    raiseFlag(2, 2);
    runUntil([&] { return mpChapter->getPhase() == cChapter0E::PhaseSecondLoad; }, 40);
    drainQueue();
    runUntil([&] { return mpChapter->getMatchStep() == 4; }, 40);
    ASSERT_EQ(mpChapter->getMatchStep(), 4);
    raiseFlag(1, 1);
    raiseFlag(2, 1);
    runUntil([&] { return mpChapter->getMatchStep() == 5; });
    ASSERT_EQ(mpChapter->getMatchStep(), 5);
    // The count-down is not ended in this test, so the match stays where the records are still
    // being compared while they come in one by one.
    frame();
    frame();
    EXPECT_FALSE(mpNetwork->isAppError()) << "the first half's record is not compared";
    receiveRule(1, 3);
    receiveRule(2, 3);
    frame();
    EXPECT_FALSE(mpNetwork->isAppError());
    // A second record from the same player replaces the first and is compared again, so the good
    // one before it does not settle the matter.
    receiveRule(2, 4);
    frame();
    EXPECT_EQ(mpNetwork->getAppError(), 11) << "a record of the second half that differs";
}

TEST_F(OnlineChapterTest, theSignInCheckRaisesErrorNineteenWhenSignedInLocallyOnly) {
    // Error 19 needs both sides: flag 0x4 or 0x10 in the network flags and sign-in state 1. State
    // 2 or 0 raises nothing, nor does state 1 with flag 0x8 or with neither flag.
    const struct {
        u32 mFlags, mSignIn;
        bool mError;
    } cases[] = {{0x4, 1, true},   {0x10, 1, true}, {0x4, 2, false},
                 {0x10, 0, false}, {0x8, 1, false}, {0, 1, false}};
    // The sign-in state is shared by all tests, so it is saved here and put back at the end.
    const u32 saved = vdNet::state().mSigninState;
    for (const auto& c : cases) {
        mpNetwork->clearErrors();
        mpNetwork->mNetFlags = sNetwork::NetFlagOnline | c.mFlags;
        vdNet::state().mSigninState = c.mSignIn;
        cChapter0E::checkSignIn();
        EXPECT_EQ(mpNetwork->getAppError(), c.mError ? 19 : 0) << c.mFlags << "/" << c.mSignIn;
    }
    // Between the halves the check leads into the error path.
    mpNetwork->clearErrors();
    mpNetwork->mNetFlags = sNetwork::NetFlagOnline | 0x4;
    vdNet::state().mSigninState = 1;
    mpChapter->setPhase(cChapter0E::PhaseHalfTime);
    // Jumping straight into the phase skips the place where this time is normally set. With it
    // filled, the time cannot run out in this frame, and only the sign-in check can lead to the
    // error step.
    mpChapter->mSyncTimeOutFrame = 1798.194f;
    frame();
    EXPECT_EQ(mpChapter->getMatchStep(), s32(cChapter0E::kErrorStep));
    vdNet::state().mSigninState = saved;
}

TEST_F(OnlineChapterTest, voiceIsKeptWithinTheTeamUnderTheTeamRules) {
    join(0, 0);
    join(1, 0);
    join(2, 1);
    cPersonalRule effect = mpRules->getPersonalRule(2);
    effect.voiceEffectType = 3;
    mpRules->setPersonalRule(effect, 2);
    const struct {
        // Rules 0 and 9 keep voice within the team, so player 2 of team 1 is not heard by this
        // machine in team 0. Rules 1 and 10 let everyone be heard.
        s32 mRule;
        bool mHeard[3];
    } cases[] = {{0, {true, true, false}},
                 {9, {true, true, false}},
                 {1, {true, true, true}},
                 {10, {true, true, true}}};
    for (const auto& c : cases) {
        mpRules->mSessionRule.gameRule = c.mRule;
        cChapter0E::setVoiceAll(false);
        for (u32 peer = 0; peer < 16; ++peer)
            EXPECT_EQ(vdNet::current().mLivePeer[peer].mVoiceAllowed, 0u) << peer;
        // setVoiceByTeam() changes only active players, so all 16 peers are turned on first. Peer
        // 7 has no player and must keep the 1 it got here.
        cChapter0E::setVoiceAll(true);
        mpChapter->setVoiceByTeam();
        for (u32 peer = 0; peer < 3; ++peer)
            EXPECT_EQ(vdNet::current().mLivePeer[peer].mVoiceAllowed != 0, c.mHeard[peer])
                << "rule " << c.mRule << " peer " << peer;
        EXPECT_EQ(vdNet::current().mLivePeer[7].mVoiceAllowed, 1u) << "an inactive peer is left alone";
    }
}

TEST_F(MatchEndTest, afterTheMatchADroppedMemberIsForgivenAndOtherErrorsLeadIntoTheErrorPath) {
    // The same error counts differently by step: application error 7 is forgiven in step 8, while
    // the banner shows, but not in step 9 with the results. Network error 3 is forgiven in step 9,
    // while 4 is not.
    const struct {
        s32 mApp, mNet;
        u32 mStep;  // the step in which the error arrives
        s32 mAfter;
    } cases[] = {{7, 0, 8, 8},
                 {11, 0, 8, s32(cChapter0E::kErrorStep)},
                 {0, 3, 9, 9},
                 {0, 4, 9, s32(cChapter0E::kErrorStep)},
                 {7, 0, 9, s32(cChapter0E::kErrorStep)}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        mpMission()->mIsFinished = true;
        frame();
        if (c.mStep == 9) {
            ASSERT_NE(toResults(), nullptr);
            // Lets the result screen's step run once, so the error arrives while it is already
            // waiting and not during the change of steps.
            frame();
        }
        ASSERT_EQ(mpChapter->getMatchStep(), s32(c.mStep));
        if (c.mApp)
            mpNetwork->setAppError(c.mApp);
        if (c.mNet)
            mpNetwork->recordNetError(c.mNet);
        frame();
        EXPECT_EQ(mpChapter->getMatchStep(), c.mAfter) << c.mApp << "/" << c.mNet << " in step " << c.mStep;
        EXPECT_EQ(mpNetwork->isError(), c.mAfter == s32(cChapter0E::kErrorStep))
            << "forgiven errors are cleared: " << c.mApp << "/" << c.mNet;
    }
}

TEST_F(MatchEndTest, aClientEndsOnTheHostsVerdictAndTakesItsRankings) {
    // The mission itself stays unfinished in this test, so the end can only come from the host's
    // environment.
    vdNet::current().mHostIndex = 1;
    mpRules->mSessionRule.gameRule = 1;
    frame();
    EXPECT_EQ(mpChapter->getMatchStep(), 7) << "no verdict yet";
    // The rankings are written before the finished mark, and the frame after it must take them
    // over as they are, without an evaluation of its own replacing them.
    mpRules->mGameEnvironment.personalRanking[0] = 2;
    mpRules->mGameEnvironment.personalRanking[1] = 0;
    mpRules->mGameEnvironment.isGameTimeOut = 1;
    mpRules->mGameEnvironment.isGameFinished = 1;
    frame();
    EXPECT_EQ(mpChapter->getMatchStep(), 8);
    EXPECT_EQ(mpChapter->mTimeOutResult, 1);
    // A client gets 149.8495 frames here, less than the 209.7893 of the host.
    EXPECT_FLOAT_EQ(mpChapter->mTimeOutFrame, 149.8495f);
    EXPECT_EQ(mpChapter->mPersonalRanking[0], 2);
    EXPECT_EQ(mpChapter->mPersonalRanking[1], 0);
    EXPECT_FALSE(mpChapter->mResultFlag[0]) << "second place under rule 1";
    EXPECT_TRUE(mpMain->mStatusFlag & 0x800000);
    const auto* banner = zeCast<uIdWinLose00>(mpChapter->mpIdWinLose00);
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->mIsWin);
}

/// The local player's think, recording its end-of-match call.
class MatchEndThink : public cThinkPlayer {
public:
    // Writes through to a variable of the test body, so the recorded call is only meaningful while
    // that body runs.
    explicit MatchEndThink(uCharacter** seen) : mpSeen(seen) {}
    void onMatchEnd(uCharacter* character) override { *mpSeen = character; }
    uCharacter** mpSeen;
};

TEST_F(MatchEndTest, theLocalThinkHearsOfTheMatchEndWithItsCharacter) {
    StageCharacter* character = giveCharacter(0, uCharacter::GroupHuman, 60.0f);
    uCharacter* seen = nullptr;
    // The think has to be in place before the match ends, since the call comes in the frame that
    // goes to step 8. The frame before it shows that a running match does not make the call.
    cPlayer::getSlot(0)->getCtrlPl()->mpThink = new MatchEndThink(&seen);
    frame();
    EXPECT_EQ(seen, nullptr) << "not while the match runs";
    mpMission()->mIsFinished = true;
    frame();
    ASSERT_EQ(mpChapter->getMatchStep(), 8);
    EXPECT_EQ(seen, character);
}

}  // namespace
