#include "OnlineTestSupport.h"
#include "sDvdQueue.h"
#include "uIdNetLobby00.h"

namespace {

class OnlineChapterTest : public OnlineTest {
public:
    /// One frame: the units, then the chapter; the tests run the file queue themselves.
    void frame() {
        sUnit::spInstance->move();
        mpChapter->move();
    }
    /// The file queue's requests done.
    void drainQueue() {
        sDvdQueue* queue = sDvdQueue::spInstance;
        for (u32 i = 0; i < 400 && (queue->isBusy() || queue->getState() != 0); ++i)
            queue->move();
    }
    /// The chapter in the lobby with its screen up.
    uIdNetLobby00* enterLobby() {
        mpChapter->init();
        drainQueue();
        for (u32 i = 0;
             i < 20 && !(mpChapter->getPhase() == cChapter0E::PhaseLobby && mpChapter->getStep() == 1); ++i)
            frame();
        return zeCast<uIdNetLobby00>(mpChapter->mpIdNetLobby00);
    }
    void decideStage(s32 playStage) {
        mpRules->mPlayStage = playStage;
        mpMain->setSystemFlag(0x40000);
    }
};

}  // namespace

TEST_F(OnlineChapterTest, constructionMarksTheOnlineChapterAndDestructionClearsTheSessionBits) {
    delete mpChapter;
    mpGame->mpChapter = nullptr;
    mpNetwork->setState(sNetwork::StateSession | 0x8);
    auto* chapter = new cChapter0E;
    mpGame->mpChapter = chapter;
    EXPECT_EQ(mpNetwork->getState() & 0x2, 0x2u);
    EXPECT_FLOAT_EQ(chapter->mSendEnvIntervalFrame, 299.699f);
    EXPECT_EQ(chapter->mWaitFrame, 10.0f);
    EXPECT_EQ(chapter->mDataPostDistanceVioceSendMax, 10000.0f);
    EXPECT_EQ(chapter->mDataPostDistanceVioceSendMin, 1000.0f);
    EXPECT_EQ(chapter->mSchedulerAddFrame, 1.0f);
    EXPECT_EQ(chapter->mPlInstanceNum, 0u);
    EXPECT_TRUE(chapter->init());
    EXPECT_NE(mpNetwork->mpVersusMessage, nullptr);
    EXPECT_TRUE(mpMain->mSystemFlag & 0x100000);
    mpRules->mGameRule = 9;
    mpRules->mIsSecondBattle = 1;
    delete chapter;
    mpGame->mpChapter = nullptr;
    mpChapter = nullptr;
    EXPECT_EQ(mpNetwork->getState() & 0x1E, 0u);
    EXPECT_EQ(mpRules->mGameRule, 0);
    EXPECT_EQ(mpRules->mIsSecondBattle, 0);
    EXPECT_FALSE(mpMain->mSystemFlag & 0x100000);
    mpChapter = new cChapter0E;
    mpGame->mpChapter = mpChapter;
}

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
    uIdNetLobby00* lobby = enterLobby();
    ASSERT_NE(lobby, nullptr);
    // The lobby starts from a reset network layer; then the players join.
    vdNet::current().mUsedSlots = 16;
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
    drainQueue();
    lobby->mExitCode = 8;
    frame();
    EXPECT_EQ(mpChapter->getPhase(), u32(cChapter0E::PhaseLobby)) << "code 8 stays";
    lobby->mExitCode = uIdNetLobby00::ExitStart;
    cPlayer::resetAll();
    frame();
    EXPECT_EQ(mpChapter->getPhase(), u32(cChapter0E::PhaseFinalAnswer));
    EXPECT_EQ(mpNetwork->mIsLobby, 0);
    EXPECT_EQ(mpChapter->mPlInstanceNum, 3u);
    EXPECT_TRUE(cPlayer::getSlot(3)->isActive());
    EXPECT_FALSE(cPlayer::getSlot(2)->isActive());
    EXPECT_FLOAT_EQ(mpChapter->mFinalAnswerTimeOutFrame, 299.699f);
}

TEST_F(OnlineChapterTest, theLobbysOtherExitCodesLeaveOrEnterTheErrorPath) {
    const struct {
        u8 mCode;
        u32 mPhase, mStep;
        s32 mEndCode;
    } cases[] = {{13, cChapter0E::PhaseLeave, 1, 1},
                 {14, cChapter0E::PhaseTitle, 1, 3},
                 {15, cChapter0E::PhaseMatch, cChapter0E::kErrorStep, 0}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        uIdNetLobby00* lobby = enterLobby();
        ASSERT_NE(lobby, nullptr);
        lobby->mExitCode = c.mCode;
        frame();
        frame();
        EXPECT_EQ(mpChapter->getPhase(), c.mPhase) << int(c.mCode);
        EXPECT_EQ(mpChapter->getStep(), c.mStep) << int(c.mCode);
        EXPECT_EQ(mpChapter->mEndCode, c.mEndCode) << int(c.mCode);
    }
}

TEST_F(OnlineChapterTest, theFinalAnswerWaitsForEveryValidPlayerAndRaisesErrorFourteenAfterItsTime) {
    join(0, 0);
    join(1, 1);
    for (const s32 progress : {3, 1}) {
        sNetRuleMediator::PersonalRule rule = mpRules->getPersonalRule(1);
        rule.mLobbyProcess = progress;
        mpRules->setPersonalRule(rule, 1);
        rule = mpRules->getPersonalRule(0);
        rule.mLobbyProcess = 2;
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
        EXPECT_EQ(frames, progress == 3 ? 1u : 300u) << progress;
        EXPECT_EQ(mpNetwork->isAppError(), progress == 1) << progress;
        EXPECT_EQ(mpNetwork->getAppError(), progress == 1 ? 14 : 0) << progress;
        EXPECT_TRUE(mpMain->mSystemFlag & 0x200000);
    }
}
