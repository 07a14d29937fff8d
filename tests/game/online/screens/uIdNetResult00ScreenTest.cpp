// The online result screen's steps, award window, exits and page slides, and what its first frame books.
#include "ScreenTestSupport.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sStorage.h"
#include "uIdNetResult00.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr u32 kKeyBackspace = 8, kKeyEnter = 13, kKeyRightShift = 0xA1;
constexpr u32 kStageMask = 1300;

class ListeningResult : public uIdNetResult00 {
public:
    using uIdNetResult00::uIdNetResult00;
    void playSound(const char* bank, s32 number) override { mSounds.push_back({bank, number}); }
    std::vector<std::pair<std::string, s32>> mSounds;
};

struct ResultFixture : ScreenSystems {
    /// `ranked`: match type 1; `host`: alone, else player 1 of two; `firstFrame`: the first frame run.
    ResultFixture(bool ranked, bool host, bool award = false, bool firstFrame = true) {
        mData.writeLayout("tool\\SprLayout\\onlineresult00", {{"000_koushi", 0, 0, 0},
                                                              {"001_titlebar", 0, 0, 0},
                                                              {"004_rankingbar0", 0, 100, 180},
                                                              {"079_design1_0", 0, 700, 180},
                                                              {"046_kunsho_jyuyo_bg", 0, 400, 300},
                                                              {"047_kunsho_jyuyo_mark", 0, 400, 300},
                                                              {"039_sentaku_kojin", 0, 112, 188},
                                                              {"036_levelup_0", 0, 540, 300},
                                                              {"037_levelup_1", 0, 540, 300},
                                                              {"041_scrbar_gage", 0, 734, 234, 32, 316},
                                                              {"042_casor_top0", 0, 734, 214},
                                                              {"044_casor_bottom0", 0, 734, 548}});
        start();
        sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
        vdNet::Module& net = vdNet::current();
        net.mMatchType = ranked ? 1 : 0;
        if (!host) {
            net.mMemberCount = 2;
            net.mMyIndex = 1;
            net.mHostIndex = 0;
        }
        bool awards[kAwardNum] = {};
        awards[4] = award;
        mpResult = std::make_unique<ListeningResult>(awards);
        if (firstFrame)
            mpResult->move();
    }
    ~ResultFixture() {
        sNetwork::spInstance->mNetFlags = 0;
        vdNet::Module& net = vdNet::current();
        net.mMatchType = net.mMemberCount = 0;
        net.mMyIndex = -1;
    }
    static constexpr u32 kAwardNum = uIdNetResult00::kAwardNum;
    /// Frames until the screen's step leaves `step`; the count, or -1 past `limit`.
    s32 framesIn(u8 step, s32 limit = 200) {
        for (s32 n = 1; n <= limit; ++n) {
            mpResult->move();
            if (mpResult->mStep != step)
                return n;
        }
        return -1;
    }
    void frame(const std::vector<u32>& keys = {}) {
        press(keys);
        mpResult->move();
        release();
    }
    uSprMap& item(const char* name) { return *mpResult->findItem(ZeText(name)); }

    std::unique_ptr<ListeningResult> mpResult;
};

bool played(const ListeningResult& screen, s32 number) {
    for (const auto& sound : screen.mSounds) {
        if (sound.second == number)
            return true;
    }
    return false;
}

}  // namespace

TEST(NetResultScreen, theHostWaitsLongerBeforeTheGaugeAndBeforeBrowsing) {
    struct Case {
        bool host;
        s32 wait0, wait1, wait4;
    };
    for (const Case& c : {Case{true, 45, 45, 45}, Case{false, 30, 30, 2}}) {
        ResultFixture fixture(false, c.host);
        ListeningResult& screen = *fixture.mpResult;
        EXPECT_EQ(fixture.framesIn(uIdNetResult00::StepWait), c.wait0) << c.host;
        EXPECT_EQ(fixture.framesIn(uIdNetResult00::StepWaitGauge), c.wait1) << c.host;
        EXPECT_EQ(screen.mGaugeUpRno, uIdNetResult00::GaugeStart);
        EXPECT_EQ(fixture.framesIn(uIdNetResult00::StepGauge), 1) << "a player match credits nothing";
        EXPECT_EQ(screen.mStep, uIdNetResult00::StepWaitBrowse) << "no award window in a player match";
        EXPECT_EQ(fixture.framesIn(uIdNetResult00::StepWaitBrowse), c.wait4) << c.host;
        EXPECT_EQ(screen.mStep, uIdNetResult00::StepBrowse);
    }
}

TEST(NetResultScreen, theAwardWindowOpensOnlyInARankedMatchWithAnAwardAndStaysItsTime) {
    struct Case {
        bool ranked, award, window;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        ResultFixture fixture(c.ranked, false, c.award);
        ListeningResult& screen = *fixture.mpResult;
        fixture.framesIn(uIdNetResult00::StepWait);
        fixture.framesIn(uIdNetResult00::StepWaitGauge);
        fixture.framesIn(uIdNetResult00::StepGauge);
        ASSERT_EQ(screen.mStep, c.window ? uIdNetResult00::StepAward : uIdNetResult00::StepWaitBrowse)
            << c.ranked << c.award;
        if (!c.window)
            continue;
        EXPECT_EQ(fixture.framesIn(uIdNetResult00::StepAward), 60);
        EXPECT_TRUE(played(screen, 28));
        EXPECT_EQ(fixture.item("047_kunsho_jyuyo_mark").mSprId, 189) << "the mark of award 4";
        EXPECT_EQ(fixture.item("046_kunsho_jyuyo_bg").mIsDisp, 0) << "hidden again";
    }
}

TEST(NetResultScreen, leaveAndContinueEndTheScreenAndNothingReactsAfterwards) {
    struct Case {
        bool ranked;
        u32 key;
        u8 status;
    };
    for (const Case& c : {Case{false, kKeyBackspace, uIdNetResult00::StatusLeave},
                          Case{false, kKeyEnter, uIdNetResult00::StatusContinue},
                          Case{true, kKeyBackspace, uIdNetResult00::StatusLeave},
                          Case{true, kKeyEnter, uIdNetResult00::StatusRunning}}) {
        ResultFixture fixture(c.ranked, false);
        ListeningResult& screen = *fixture.mpResult;
        screen.mStep = uIdNetResult00::StepBrowse;
        fixture.frame({c.key});
        EXPECT_EQ(screen.mStatus, c.status) << c.ranked << " " << c.key;
        EXPECT_EQ(screen.mIsExiting, c.status != uIdNetResult00::StatusRunning);
        if (c.status == uIdNetResult00::StatusRunning)
            continue;
        EXPECT_EQ(fixture.item("001_titlebar").mIsDisp, 0) << "every item hidden";
        fixture.frame({c.key == kKeyEnter ? kKeyBackspace : kKeyEnter});
        EXPECT_EQ(screen.mStatus, c.status) << "nothing reacts afterwards";
    }
}

TEST(NetResultScreen, aRankedMatchSlidesToTheTitlesPageAndBackInEightFramesEachWay) {
    ResultFixture fixture(true, false);
    ListeningResult& screen = *fixture.mpResult;
    screen.mStep = uIdNetResult00::StepBrowse;
    const s32 rankingX = fixture.item("004_rankingbar0").mPosHDTV.mX;
    const s32 titlesX = fixture.item("079_design1_0").mPosHDTV.mX;
    fixture.frame({kKeyRightShift});
    EXPECT_EQ(screen.mResultMode, 1);
    for (u32 n = 0; n < 8; ++n)
        fixture.frame();
    EXPECT_EQ(screen.mResultMode, 2);
    EXPECT_EQ(fixture.item("004_rankingbar0").mPosHDTV.mX, rankingX - 800);
    EXPECT_EQ(fixture.item("079_design1_0").mPosHDTV.mX, titlesX + 800);
    for (u32 n = 0; n < 8; ++n)
        fixture.frame();
    EXPECT_EQ(screen.mResultMode, uIdNetResult00::PageTitles);
    EXPECT_EQ(fixture.item("004_rankingbar0").mPosHDTV.mX, rankingX);
    fixture.frame({kKeyRightShift});
    for (u32 n = 0; n < 16; ++n)
        fixture.frame();
    EXPECT_EQ(screen.mResultMode, uIdNetResult00::PageRanking);
}

TEST(NetResultScreen, aPlayerMatchKeepsTheRankingPage) {
    ResultFixture fixture(false, false);
    fixture.mpResult->mStep = uIdNetResult00::StepBrowse;
    fixture.frame({kKeyRightShift});
    fixture.frame();
    EXPECT_EQ(fixture.mpResult->mResultMode, uIdNetResult00::PageRanking);
}

TEST(NetResultScreen, aRankedMatchBooksTheStageTheOwnMedalsAndTheOthersNewRanks) {
    struct Case {
        bool ranked;
        s32 stage;
        u32 mask;
    };
    for (const Case& c : {Case{true, 5, 1u << 5}, Case{true, 37, 1u << 5}, Case{false, 5, 0}}) {
        ResultFixture fixture(c.ranked, false, false, false);
        sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
        rules.resetPersonalRules();
        rules.mSessionRule.playStage = c.stage;
        for (u32 slot : {0u, 1u}) {
            cPersonalRule rule = rules.getPersonalRule(slot);
            rule.isValid = 1;
            rules.setPersonalRule(rule, slot);
        }
        rules.mGameEnvironment.resultPoint[0] = 1 << 30;
        rules.mGameEnvironment.resultPoint[1] = 5000;
        ListeningResult& screen = *fixture.mpResult;
        screen.move();
        cInfoGame& game = fixture.info().mGame;
        EXPECT_EQ(game.readSave<u32>(kStageMask), c.mask) << c.ranked << c.stage;
        EXPECT_EQ(game.readSave<u16>(cInfoGame::kMedalCounts + 2 * 6), c.ranked ? 1 : 0)
            << "medal 6 of the own player (slot 1)";
        EXPECT_EQ(screen.mMedal[1][6], c.ranked ? 1 : 0);
        EXPECT_EQ(screen.mPointsToCredit, c.ranked ? 5000 : 0);
        EXPECT_EQ(screen.mRecord[0].skarrowRankPoint, c.ranked ? sNetRuleMediator::getRankPoints(199) : 0)
            << "the other player's points are capped";
        EXPECT_EQ(screen.mRecord[0].skarrowRank, c.ranked ? 199 : 0);
        EXPECT_EQ(screen.mRankList[screen.mCursor].mSlot, 1) << "the cursor on the own entry";
    }
}

TEST(NetResultScreen, achievementsAreQueuedAtTheirThresholdsOnlyForAnOnlineSignIn) {
    ResultFixture fixture(true, false);
    cInfoGame& game = fixture.info().mGame;
    vdNet::State& user = vdNet::state();
    sStorage::spInstance->mUserIndex = 0;
    const auto clear = [&] {
        game.writeSave<s32>(cInfoGame::kRankedMatches, 0);
        game.writeSave<s32>(cInfoGame::kRankedKills, 0);
        game.writeSave<u32>(cInfoGame::kSkarrowRankOffset, 0);
        game.writeSave<u32>(uIdNetResult00::kRankedStageMaskOffset, 0);
        for (u32 k = 0; k < cInfoGame::kRuleKindNum; ++k)
            game.writeSave<s32>(cInfoGame::kRankedWins + 4 * k, 0);
        for (u32 k = 0; k < cInfoGame::kMedalKindNum; ++k)
            game.writeSave<u16>(cInfoGame::kMedalCounts + 2 * k, 0);
        user.mAchievementCount = 0;
    };
    const auto queued = [&](u32 id) {
        for (u32 i = 0; i < user.mAchievementCount; ++i) {
            if (user.mAchievements[i].mId == id)
                return true;
        }
        return false;
    };
    const auto kinds = [&](u32 base, u32 stride, u32 n) {
        for (u32 k = 0; k < n; ++k)
            stride == 2 ? game.writeSave<u16>(base + 2 * k, 1) : game.writeSave<s32>(base + 4 * k, 1);
    };
    const struct {
        const char* mName;
        u32 mId;
        s32 mThreshold;
        std::function<void(s32)> mSet;
    } cases[] = {
        {"ranked matches", 37, 500, [&](s32 n) { game.writeSave<s32>(cInfoGame::kRankedMatches, n); }},
        {"ranked wins", 42, 200, [&](s32 n) { game.writeSave<s32>(cInfoGame::kRankedWins + 8, n); }},
        {"class rank", 47, 99, [&](s32 n) { game.writeSave<u32>(cInfoGame::kSkarrowRankOffset, u32(n)); }},
        {"medal kinds", 55, 20, [&](s32 n) { kinds(cInfoGame::kMedalCounts, 2, u32(n)); }},
        {"rule kinds won", 60, 11, [&](s32 n) { kinds(cInfoGame::kRankedWins, 4, u32(n)); }},
        {"stages played", 64, 20,
         [&](s32 n) { game.writeSave<u32>(uIdNetResult00::kRankedStageMaskOffset, (1u << n) - 1); }},
        {"ranked kills", 69, 5000, [&](s32 n) { game.writeSave<s32>(cInfoGame::kRankedKills, n); }},
        {"the first of a row", 33, 1, [&](s32 n) { game.writeSave<s32>(cInfoGame::kRankedMatches, n); }},
    };
    user.mCurrentUser = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        for (const u32 signin : {3u, 2u}) {
            user.mSigninState = signin;
            for (const s32 value : {c.mThreshold, c.mThreshold - 1}) {
                clear();
                c.mSet(value);
                fixture.mpResult->awardAchievements();
                EXPECT_EQ(queued(c.mId), signin == 3 && value == c.mThreshold) << signin << " " << value;
            }
        }
    }
    clear();
    user.mSigninState = 0;
    user.mCurrentUser = -1;
    user.mIsAchievementRequested = false;
}

TEST(NetResultScreen, theScrollGaugeShowsOnlyPastTwelveEntriesAndTheCursorKeepsInView) {
    struct Case {
        u32 players;
        u8 gauge, down;
    };
    for (const Case& c : {Case{12, 0, 0}, Case{13, 1, 1}}) {
        ResultFixture fixture(false, false, false, false);
        sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
        for (u32 slot = 0; slot < c.players; ++slot) {
            cPersonalRule rule = rules.getPersonalRule(slot);
            rule.isValid = 1;
            rules.setPersonalRule(rule, slot);
            rules.mGameEnvironment.resultPoint[slot] = s32(100 - slot);
        }
        ListeningResult& screen = *fixture.mpResult;
        screen.move();
        screen.mStep = uIdNetResult00::StepBrowse;
        fixture.frame();
        EXPECT_EQ(fixture.item("041_scrbar_gage").mIsDisp, c.gauge) << c.players;
        EXPECT_EQ(fixture.item("044_casor_bottom0").mIsDisp, c.down) << c.players;
        EXPECT_EQ(fixture.item("042_casor_top0").mIsDisp, 0) << c.players;
        EXPECT_EQ(fixture.item("039_sentaku_kojin").mIsDisp, 1);
        EXPECT_EQ(fixture.item("039_sentaku_kojin").mPosHDTV.mY, 188 + 32 * screen.mCursor)
            << "the own entry";
        screen.mCursor = s32(c.players) - 1;
        for (u32 n = 0; n < 4; ++n)
            fixture.frame();
        EXPECT_EQ(screen.mPageTop, s32(c.players) - 12) << "the last entry in view";
        rules.resetPersonalRules();
        rules.mGameEnvironment = cGameEnvironment();
    }
}

TEST(NetResultScreen, recordsAndCountersFromTheHostOutOfRangeIndexNoTable) {
    ResultFixture fixture(true, false, false, false);
    sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
    const s32 extremes[] = {INT32_MIN, -129, -1, 16, 255, INT32_MAX};
    for (u32 slot = 0; slot < 16; ++slot) {
        cPersonalRule rule = rules.getPersonalRule(slot);
        const s32 wild = extremes[slot % std::size(extremes)];
        rule.isValid = 1;
        rule.teamKind = wild;
        rule.skarrowRank = wild;
        rule.skarrowRankPoint = wild;
        rule.id = u8(wild);
        rule.modelNo = u8(wild);
        rule.countryFlagNo = u8(wild);
        std::memset(rule.name, 'x', sizeof(rule.name));  // no terminator
        rules.setPersonalRule(rule, slot);
        cGameEnvironment& e = rules.mGameEnvironment;
        e.resultPoint[slot] = wild;
        e.killCountEnemy[slot] = wild;
        e.personalRanking[slot] = s8(wild);
    }
    for (s8& rank : rules.mGameEnvironment.teamRanking)
        rank = -128;
    sMessage::spDrawTextHook = [](const char*, const sMessage::Box&, const sMessage::TextStyle&) {};
    ListeningResult& screen = *fixture.mpResult;
    screen.move();
    screen.mStep = uIdNetResult00::StepBrowse;
    for (s8 category = 0; category < 8; ++category) {
        screen.mRankType = category;
        screen.buildRankList();
        ASSERT_LE(screen.mRankNum, 16u);
        for (u32 i = 0; i < screen.mRankNum; ++i) {
            EXPECT_GE(screen.mRankList[i].mRank, 0);
            EXPECT_LT(screen.mRankList[i].mRank, 16);
        }
        for (s8 page : {s8(uIdNetResult00::PageRanking), s8(uIdNetResult00::PageTitles)}) {
            screen.mResultMode = page;
            screen.drawRows(nullptr);
        }
        fixture.frame();
    }
    sMessage::spDrawTextHook = nullptr;
    EXPECT_LE(screen.mRecord[0].skarrowRankPoint, sNetRuleMediator::getRankPoints(199));
    EXPECT_GE(screen.getClassMeter(), 0.0f);
    EXPECT_LE(screen.getClassMeter(), 1.0f);
    rules.resetPersonalRules();
    rules.mGameEnvironment = cGameEnvironment();
}

TEST(NetResultScreen, theRankUpEffectShowsTheBannerHoldsItsZoomAndEndsHidden) {
    ResultFixture fixture(true, false);
    ListeningResult& screen = *fixture.mpResult;
    screen.mRankUpRno = 1;
    screen.mSounds.clear();
    bool bannerShown = false, zoomShown = false;
    s32 frames = 0;
    for (; frames < 200 && screen.mRankUpRno != 0; ++frames) {
        fixture.frame();
        bannerShown = bannerShown || fixture.item("037_levelup_1").mIsDisp;
        zoomShown = zoomShown || screen.mZoom.mIsDisp;
        if (screen.mRankUpRno == 3) {
            EXPECT_GT(screen.mZoom.mScaleHDTV.mW, 0);
        }
    }
    EXPECT_EQ(screen.mRankUpRno, 0) << "the effect ends";
    EXPECT_GT(frames, 29) << "the hold lasts 29 frames";
    EXPECT_TRUE(bannerShown);
    EXPECT_TRUE(zoomShown);
    EXPECT_EQ(fixture.item("037_levelup_1").mIsDisp, 0);
    for (const uSprMap& ghost : screen.mGhost)
        EXPECT_EQ(ghost.mIsDisp, 0);
    u32 starts = 0;
    for (const auto& sound : screen.mSounds)
        starts += sound.second == 27 ? 1 : 0;
    EXPECT_EQ(starts, 1u);
}
