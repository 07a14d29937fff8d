// The online result screen's steps, award window, exits and page slides, and what its first frame books.
#include "FwLive.h"
#include "MenuInput.h"
#include "ScreenTestSupport.h"
#include "cTrans.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sPrim.h"
#include "sStorage.h"
#include "sVelderMain.h"
#include "uIdNetResult00.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The key that turns between the ranking page and the titles page.
constexpr u32 kKeyRightShift = 0xA1;
// Offset in the save data of the 32-bit mask in which a ranked match sets one bit for the stage it
// was played on.
constexpr u32 kStageMask = 1300;

// Keeps every sound request as a pair of bank and number, in the order played, instead of passing
// it on. Tests clear the list before the step they are interested in.
class ListeningResult : public uIdNetResult00 {
public:
    using uIdNetResult00::uIdNetResult00;
    void playSound(const char* bank, s32 number) override { mSounds.push_back({bank, number}); }
    std::vector<std::pair<std::string, s32>> mSounds;
};

// Puts up the layout, the network state and then the screen. Unless `host` is set, the own player
// is slot 1 and the host slot 0, and many tests below count on that, for example when they look at
// mMedal[1] or at the own team's colour.
struct ResultFixture : ScreenSystems {
    /// `ranked`: match type 1; `host`: alone, else player 1 of two; `firstFrame`: the first frame run.
    ResultFixture(bool ranked, bool host, bool award = false, bool firstFrame = true) {
        // Each entry holds a name, a sprite number, x, y and, where it matters, width and height.
        // The expected positions below come from these numbers, such as 188 for the ranking cursor
        // or 660 and 204 for the medal grid, so a change here has to be carried into the tests.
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
                                                              {"044_casor_bottom0", 0, 734, 548},
                                                              {"030_get_kunsho_0", 0, 0, 0},
                                                              {"094_design4_0", 0, 640, 200},
                                                              {"095_design5_0", 0, 660, 204},
                                                              {"026_charmark", 7, 40, 100},
                                                              {"025_countrymark", 7, 80, 100},
                                                              {"075_team_icon", 0, 20, 100},
                                                              {"028_classmeter0", 0, 300, 130},
                                                              {"029_classmeter1", 0, 300, 130, 400, 16},
                                                              {"065_you_win0", 3, 976, 192},
                                                              {"066_you_win1", 4, 976, 192},
                                                              {"067_vs_win0", 3, 0, 0},
                                                              {"068_vs_win1", 4, 0, 0},
                                                              {"069_team2_b", 0, 850, 190},
                                                              {"070_team2_r", 0, 1092, 190},
                                                              {"071_team4_y", 0, 850, 168},
                                                              {"072_team4_r", 0, 1092, 168},
                                                              {"073_team4_g", 0, 1092, 216},
                                                              {"074_team4_b", 0, 850, 216},
                                                              {"031_charmark_1", 0, 0, 0},
                                                              {"032_countrymark_1", 0, 0, 0},
                                                              {"064_voice", 0, 600, 0},
                                                              {"063_sentaku_result", 0, 760, 288},
                                                              {"083_design2_1", 0, 1156, 232, 20, 270},
                                                              {"084_design2_t0", 0, 1156, 212},
                                                              {"086_design2_b0", 0, 1156, 504},
                                                              {"089_design3_1", 0, 648, 520, 464, 20},
                                                              {"090_design3_r0", 0, 1114, 520},
                                                              {"092_design3_l0", 0, 626, 520}});
        start();
        sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
        vdNet::Module& net = vdNet::current();
        // The match type must be set before the screen is built and run, as it decides whether
        // points are credited, the award window can open and the titles page can be reached.
        net.mMatchType = ranked ? 1 : 0;
        if (!host) {
            net.mMemberCount = 2;
            net.mMyIndex = 1;
            net.mHostIndex = 0;
        }
        bool awards[kAwardNum] = {};
        // Award 4 is the one this fixture can grant. The award window test expects the mark that
        // belongs to this index.
        awards[4] = award;
        mpResult = std::make_unique<ListeningResult>(awards);
        // A test that fills in player records passes false and calls move itself, because the
        // first frame reads those records and books the match.
        if (firstFrame)
            mpResult->move();
    }
    // The network flags and the module are shared by all tests, so they are put back here. Without
    // this a later fixture made with `host` would still find two members and own index 1.
    ~ResultFixture() {
        sNetwork::spInstance->mNetFlags = 0;
        vdNet::Module& net = vdNet::current();
        net.mMatchType = net.mMemberCount = 0;
        net.mMyIndex = -1;
    }
    static constexpr u32 kAwardNum = uIdNetResult00::kAwardNum;
    /// Frames until the screen's step leaves `step`; the count, or -1 past `limit`.
    s32 framesIn(u8 step, s32 limit = 200) {
        // The move that leaves the step is counted too, so a step left at once gives 1, never 0.
        // The limit keeps a step that never ends from hanging the test; it shows up as -1.
        for (s32 n = 1; n <= limit; ++n) {
            mpResult->move();
            if (mpResult->mStep != step)
                return n;
        }
        return -1;
    }
    void frame(const std::vector<u32>& keys = {}) {
        // The keys are down for exactly one move. The release comes after it, so a following call
        // with the same key is a new press.
        press(keys);
        mpResult->move();
        release();
    }
    // Dereferences the search result without a check, so the name must be one of those in the
    // fixture's layout.
    uSprMap& item(const char* name) { return *mpResult->findItem(ZeText(name)); }

    std::unique_ptr<ListeningResult> mpResult;
};

// Compares the number and ignores the bank, so two banks with the same number look alike here.
bool played(const ListeningResult& screen, s32 number) {
    for (const auto& sound : screen.mSounds) {
        if (sound.second == number)
            return true;
    }
    return false;
}

/// Players 0 to `count` - 1 listed, player n with 100 - n points.
void listPlayers(sNetRuleMediator& rules, u32 count) {
    // Points fall as the slot number rises, so slots and ranking places run in the same order:
    // with 16 players slot 0 has 100 points and slot 15 has 85. The records stay in the shared
    // mediator, which is why callers reset it at the end.
    for (u32 slot = 0; slot < count; ++slot) {
        cPersonalRule rule = rules.getPersonalRule(slot);
        rule.isValid = 1;
        rules.setPersonalRule(rule, slot);
        rules.mGameEnvironment.resultPoint[slot] = s32(100 - slot);
    }
}

}  // namespace

// Creates the screen through its class record, the way that takes no award list, so mIsAnyAward
// must be false. Rule 1 gives no team battle, rule 2 does.
TEST(NetResultScreen, theRegistrysScreenHidesTheCockpitHoldsControlAndTakesTheTeamFlagFromTheRule) {
    for (s32 rule : {1, 2}) {
        ResultFixture fixture(true, true, false, false);
        // The fixture's own screen has to go first, as building and ending a screen changes the
        // same status flags. They are set to 0 only after it is gone.
        fixture.mpResult.reset();
        sNetRuleMediator::spInstance->mSessionRule.gameRule = rule;
        fixture.mMain.mStatusFlag = 0;
        {
            // The inner scope ends the screen before the last check on the flags. Bit 0x400000 is
            // held for the screen's lifetime and taken back, while 0x80000000 outlives it.
            std::unique_ptr<uIdNetResult00> screen(
                static_cast<uIdNetResult00*>(uIdNetResult00::sClassRecord.create()));
            ASSERT_TRUE(screen);
            EXPECT_EQ(fixture.mMain.mStatusFlag, 0x400000u | 0x80000000u) << rule;
            EXPECT_EQ(screen->mIsTeamBattle, rule != 1);
            EXPECT_FALSE(screen->mIsAnyAward);
        }
        EXPECT_EQ(fixture.mMain.mStatusFlag, 0x80000000u) << "control stays held";
        sNetRuleMediator::spInstance->mSessionRule.gameRule = 0;
    }
}

// The waits are counted from after the fixture's first frame, and the framesIn calls follow the
// order of the steps, each starting where the previous one stopped. The host gets 45 frames in
// each wait; another player gets 30, 30 and just 2.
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
        // Nothing is credited in a player match, so the gauge step is left on its first frame and
        // the award window is passed over.
        EXPECT_EQ(fixture.framesIn(uIdNetResult00::StepGauge), 1) << "a player match credits nothing";
        EXPECT_EQ(screen.mStep, uIdNetResult00::StepWaitBrowse) << "no award window in a player match";
        EXPECT_EQ(fixture.framesIn(uIdNetResult00::StepWaitBrowse), c.wait4) << c.host;
        EXPECT_EQ(screen.mStep, uIdNetResult00::StepBrowse);
    }
}

// Both conditions have to hold. The last case has an award but no ranked match and must go
// straight on to StepWaitBrowse, as must a ranked match without an award.
TEST(NetResultScreen, theAwardWindowOpensOnlyInARankedMatchWithAnAwardAndStaysItsTime) {
    struct Case {
        bool ranked, award, window;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        ResultFixture fixture(c.ranked, false, c.award);
        ListeningResult& screen = *fixture.mpResult;
        // These three calls only bring the screen past the waits and the gauge; their frame counts
        // are checked in another test.
        fixture.framesIn(uIdNetResult00::StepWait);
        fixture.framesIn(uIdNetResult00::StepWaitGauge);
        fixture.framesIn(uIdNetResult00::StepGauge);
        ASSERT_EQ(screen.mStep, c.window ? uIdNetResult00::StepAward : uIdNetResult00::StepWaitBrowse)
            << c.ranked << c.award;
        if (!c.window)
            continue;
        EXPECT_EQ(fixture.framesIn(uIdNetResult00::StepAward), 60);
        EXPECT_TRUE(played(screen, 28));
        // The sprite is still readable here, after the window has closed, because closing it hides
        // the items without resetting their pictures.
        EXPECT_EQ(fixture.item("047_kunsho_jyuyo_mark").mSprId, 189) << "the mark of award 4";
        EXPECT_EQ(fixture.item("046_kunsho_jyuyo_bg").mIsDisp, 0) << "hidden again";
    }
}

// Backspace leaves in both kinds of match. Enter continues only in a player match; in a ranked one
// the screen stays as it is and StatusRunning is expected.
TEST(NetResultScreen, leaveAndContinueEndTheScreenAndNothingReactsAfterwards) {
    struct Case {
        bool ranked;
        u32 key;
        u8 status;
    };
    for (const Case& c : {Case{false, menu::kKeyBackspace, uIdNetResult00::StatusLeave},
                          Case{false, menu::kKeyEnter, uIdNetResult00::StatusContinue},
                          Case{true, menu::kKeyBackspace, uIdNetResult00::StatusLeave},
                          Case{true, menu::kKeyEnter, uIdNetResult00::StatusRunning}}) {
        ResultFixture fixture(c.ranked, false);
        ListeningResult& screen = *fixture.mpResult;
        // Jumps straight to browsing. The waits, the gauge and the award window are skipped, since
        // the keys are tried in this step.
        screen.mStep = uIdNetResult00::StepBrowse;
        fixture.frame({c.key});
        EXPECT_EQ(screen.mStatus, c.status) << c.ranked << " " << c.key;
        EXPECT_EQ(screen.mIsExiting, c.status != uIdNetResult00::StatusRunning);
        if (c.status == uIdNetResult00::StatusRunning)
            continue;
        EXPECT_EQ(fixture.item("001_titlebar").mIsDisp, 0) << "every item hidden";
        // Presses the other of the two keys. If the ended screen still took input, the status
        // would change from leave to continue or the other way round.
        fixture.frame({c.key == menu::kKeyEnter ? menu::kKeyBackspace : menu::kKeyEnter});
        EXPECT_EQ(screen.mStatus, c.status) << "nothing reacts afterwards";
    }
}

// The page mode runs in a ring: ranking, 1, 2, titles, 4, 5 and back to ranking. The modes 1 and 4
// move the old page out, 2 and 5 bring the new page in, and each lasts eight frames.
TEST(NetResultScreen, aRankedMatchSlidesToTheTitlesPageAndBackInEightFramesEachWay) {
    ResultFixture fixture(true, false);
    ListeningResult& screen = *fixture.mpResult;
    screen.mStep = uIdNetResult00::StepBrowse;
    // The resting positions are read before the slide, so the offsets below are measured against
    // the layout and not written as fixed numbers.
    const s32 rankingX = fixture.item("004_rankingbar0").mPosHDTV.mX;
    const s32 titlesX = fixture.item("079_design1_0").mPosHDTV.mX;
    // Which page's sets are on screen: the ranking page's (true) or the titles page's (false).
    const auto rankingSetsShown = [&](bool ranking) {
        EXPECT_EQ(fixture.item("004_rankingbar0").mIsDisp, ranking ? 1 : 0) << int(screen.mResultMode);
        EXPECT_EQ(fixture.item("079_design1_0").mIsDisp, ranking ? 0 : 1) << int(screen.mResultMode);
    };
    fixture.frame();
    rankingSetsShown(true);
    // The frame with the key only starts the slide. The eight frames of movement are counted from
    // the next one.
    fixture.frame({kKeyRightShift});
    EXPECT_EQ(screen.mResultMode, 1);
    for (u32 n = 0; n < 8; ++n) {
        fixture.frame();
        if (n == 0)
            rankingSetsShown(true);
    }
    // Halfway the visible sets change places. The ranking items have gone 800 to the left, and the
    // titles items wait 800 to the right of their place, ready to slide in.
    EXPECT_EQ(screen.mResultMode, 2);
    rankingSetsShown(false);
    EXPECT_EQ(fixture.item("004_rankingbar0").mPosHDTV.mX, rankingX - 800);
    EXPECT_EQ(fixture.item("079_design1_0").mPosHDTV.mX, titlesX + 800);
    for (u32 n = 0; n < 8; ++n)
        fixture.frame();
    EXPECT_EQ(screen.mResultMode, uIdNetResult00::PageTitles);
    // The ranking bar is back at its own x although it is hidden, so the next slide does not start
    // from a shifted position.
    EXPECT_EQ(fixture.item("004_rankingbar0").mPosHDTV.mX, rankingX);
    fixture.frame();
    rankingSetsShown(false);
    // The way back mirrors the way there: the titles sets stay visible through mode 4, and the
    // ranking sets take over when mode 5 begins.
    fixture.frame({kKeyRightShift});
    EXPECT_EQ(screen.mResultMode, 4);
    rankingSetsShown(false);
    for (u32 n = 0; n < 8; ++n)
        fixture.frame();
    EXPECT_EQ(screen.mResultMode, 5);
    rankingSetsShown(true);
    for (u32 n = 0; n < 8; ++n)
        fixture.frame();
    EXPECT_EQ(screen.mResultMode, uIdNetResult00::PageRanking);
    rankingSetsShown(true);
}

TEST(NetResultScreen, aPlayerMatchKeepsTheRankingPage) {
    // The same key as in the slide test, but in a player match: the mode must stay on the ranking
    // page, because only a ranked match has a titles page to go to.
    ResultFixture fixture(false, false);
    fixture.mpResult->mStep = uIdNetResult00::StepBrowse;
    fixture.frame({kKeyRightShift});
    fixture.frame();
    EXPECT_EQ(fixture.mpResult->mResultMode, uIdNetResult00::PageRanking);
}

// The first frame of a ranked match writes its results to the save data, while the same frame in a
// player match must leave everything at 0. The second case covers stages past 31: stage 37 uses
// bit 37 % 32 = 5, the same bit as stage 5.
TEST(NetResultScreen, aRankedMatchBooksTheStageTheOwnMedalsAndTheOthersNewRanks) {
    struct Case {
        bool ranked;
        s32 stage;
        u32 mask;
    };
    for (const Case& c : {Case{true, 5, 1u << 5}, Case{true, 37, 1u << 5}, Case{false, 5, 0}}) {
        // The first frame is held back, because the booking happens in it and must find the
        // records set below.
        ResultFixture fixture(c.ranked, false, false, false);
        sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
        rules.resetPersonalRules();
        rules.mSessionRule.playStage = c.stage;
        for (u32 slot : {0u, 1u}) {
            cPersonalRule rule = rules.getPersonalRule(slot);
            rule.isValid = 1;
            rules.setPersonalRule(rule, slot);
        }
        // Slot 0 gets far more points than the highest rank needs, so its new rank must stop at
        // 199 and its points at the amount for that rank. Slot 1, the own player, has the 5000
        // that are to be credited.
        rules.mGameEnvironment.resultPoint[0] = 1 << 30;
        rules.mGameEnvironment.resultPoint[1] = 5000;
        ListeningResult& screen = *fixture.mpResult;
        screen.move();
        cInfoGame& game = fixture.info().mGame;
        EXPECT_EQ(game.readSave<u32>(kStageMask), c.mask) << c.ranked << c.stage;
        // Medal counts are stored as 16-bit numbers one after the other, so kind 6 lies 2 * 6 = 12
        // bytes past the first.
        EXPECT_EQ(game.readSave<u16>(cInfoGame::kMedalCounts + 2 * 6), c.ranked ? 1 : 0)
            << "medal 6 of the own player (slot 1)";
        EXPECT_EQ(screen.mMedal[1][6], c.ranked ? 1 : 0);
        EXPECT_EQ(screen.mPointsToCredit, c.ranked ? 5000 : 0);
        EXPECT_EQ(screen.mRecord[0].skarrowRankPoint, c.ranked ? sNetRuleMediator::getRankPoints(199) : 0)
            << "the other player's points are capped";
        EXPECT_EQ(screen.mRecord[0].skarrowRank, c.ranked ? 199 : 0);
        // The own player has fewer points than slot 0, so the cursor has to look for the own slot
        // in the ranking and cannot simply start at the top.
        EXPECT_EQ(screen.mRankList[screen.mCursor].mSlot, 1) << "the cursor on the own entry";
    }
}

// Each case sets one counter, asks for the achievements and looks for one id. The id must be
// queued exactly at the threshold with sign-in state 3; one below the threshold, or with state 2,
// it must be missing.
TEST(NetResultScreen, achievementsAreQueuedAtTheirThresholdsOnlyForAnOnlineSignIn) {
    ResultFixture fixture(true, false);
    cInfoGame& game = fixture.info().mGame;
    vdNet::State& user = vdNet::state();
    sStorage::spInstance->mUserIndex = 0;
    // Empties every counter involved and the queue itself. Without it, values left by one case
    // could reach the threshold of the next, or an id queued earlier would be found again.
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
    // Searches for the id instead of counting entries, because one counter can serve several
    // achievements: ranked matches are tied to id 37 at 500 and to id 33 at 1.
    const auto queued = [&](u32 id) {
        for (u32 i = 0; i < user.mAchievementCount; ++i) {
            if (user.mAchievements[i].mId == id)
                return true;
        }
        return false;
    };
    // Sets the first n entries of a table to 1, so n different kinds count as achieved. The stride
    // picks the width of the write: 2 for the 16-bit medal counts, anything else for the 32-bit
    // wins.
    const auto kinds = [&](u32 base, u32 stride, u32 n) {
        for (u32 k = 0; k < n; ++k)
            stride == 2 ? game.writeSave<u16>(base + 2 * k, 1) : game.writeSave<s32>(base + 4 * k, 1);
    };
    // Most setters store the value itself. The ranked wins go to a single rule kind, the one 8
    // bytes into the table. The stage mask gets its n lowest bits set, so 20 stages give (1 << 20)
    // - 1 = 0xFFFFF.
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
        // Names the case in any failure message, since all cases share the same check below.
        SCOPED_TRACE(c.mName);
        for (const u32 signin : {3u, 2u}) {
            user.mSigninState = signin;
            // For the last case the lower value is 0, which shows that a first match is needed
            // before id 33 is queued.
            for (const s32 value : {c.mThreshold, c.mThreshold - 1}) {
                clear();
                c.mSet(value);
                fixture.mpResult->awardAchievements();
                EXPECT_EQ(queued(c.mId), signin == 3 && value == c.mThreshold) << signin << " " << value;
            }
        }
    }
    // The user state is shared with other tests, so the queue, the sign-in and the request flag go
    // back to their idle values.
    clear();
    user.mSigninState = 0;
    user.mCurrentUser = -1;
    user.mIsAchievementRequested = false;
}

// Twelve rows fit in the view. With 12 players there is nothing to scroll; the thirteenth brings
// up the gauge and the lower arrow. The upper arrow stays hidden in both cases because the view
// starts at the top.
TEST(NetResultScreen, theScrollGaugeShowsOnlyPastTwelveEntriesAndTheCursorKeepsInView) {
    struct Case {
        u32 players;
        u8 gauge, down;
    };
    for (const Case& c : {Case{12, 0, 0}, Case{13, 1, 1}}) {
        ResultFixture fixture(false, false, false, false);
        sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
        listPlayers(rules, c.players);
        ListeningResult& screen = *fixture.mpResult;
        screen.move();
        screen.mStep = uIdNetResult00::StepBrowse;
        fixture.frame();
        EXPECT_EQ(fixture.item("041_scrbar_gage").mIsDisp, c.gauge) << c.players;
        EXPECT_EQ(fixture.item("044_casor_bottom0").mIsDisp, c.down) << c.players;
        EXPECT_EQ(fixture.item("042_casor_top0").mIsDisp, 0) << c.players;
        EXPECT_EQ(fixture.item("039_sentaku_kojin").mIsDisp, 1);
        // Rows are 32 apart, starting at y 188. A cursor on index 1, for example, puts the marker
        // at 220.
        EXPECT_EQ(fixture.item("039_sentaku_kojin").mPosHDTV.mY, 188 + 32 * screen.mCursor)
            << "the own entry";
        // Moves the cursor directly to the last entry and leaves the view to catch up. Its top
        // must end at the player count less 12: 0 for 12 players, 1 for 13.
        screen.mCursor = s32(c.players) - 1;
        for (u32 n = 0; n < 4; ++n)
            fixture.frame();
        EXPECT_EQ(screen.mPageTop, s32(c.players) - 12) << "the last entry in view";
        // The mediator outlives this round of the loop, so its records and points are cleared
        // before the next player count is listed.
        rules.resetPersonalRules();
        rules.mGameEnvironment = cGameEnvironment();
    }
}

// With 16 players and 12 visible rows the top of the view runs from 0 to 4. The cases build on
// each other: the cursor and view left by one are the start of the next.
TEST(NetResultScreen, theMouseMovesTheRankingCursorAndDragsTheScrollGauge) {
    ResultFixture fixture(false, false, false, false);
    sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
    listPlayers(rules, 16);
    ListeningResult& screen = *fixture.mpResult;
    screen.move();
    screen.mStep = uIdNetResult00::StepBrowse;
    sVelderPad& pad = fixture.pad();
    pad.mIsNowMouseInput = true;
    struct Case {
        s32 x, y;
        u32 held;
        s32 top, cursor;
    };
    // The first case hovers over row 5: y is 351, and 351 - 188 = 163 lies in the sixth band of
    // 32. The drags reach about half and nearly all of the 316 high gauge, giving tops 2 and 4.
    // The cursor keeps its place in the view, 5 + 2 = 7 and 5 + 4 = 9. The last point, y 230, is
    // above the gauge and changes nothing.
    for (const Case& c :
         {Case{110, 186 + 32 * 5 + 5, 0, 0, 5}, Case{740, 234 + 155, sVelderPad::MouseLeft, 2, 7},
          Case{740, 234 + 310, sVelderPad::MouseLeft, 4, 9}, Case{740, 230, sVelderPad::MouseLeft, 4, 9}}) {
        screen.mSounds.clear();
        // The held button is written into the pad, while press supplies only the mouse position.
        pad.mMouseButton = c.held;
        fixture.press({}, c.x, c.y);
        screen.move();
        fixture.release();
        EXPECT_EQ(screen.mPageTop, c.top) << c.x << ", " << c.y;
        EXPECT_EQ(screen.mCursor, c.cursor) << c.x << ", " << c.y;
        EXPECT_EQ(screen.mTitleCursorY, c.cursor) << "the titles cursor follows";
        // A change of the cursor or the view is heard as sound 0. Only the point above the gauge,
        // y 230, has to be silent.
        EXPECT_EQ(played(screen, 0), c.y != 230) << c.x << ", " << c.y;
    }
    pad.mMouseButton = 0;
    pad.mIsNowMouseInput = false;
    rules.resetPersonalRules();
    rules.mGameEnvironment = cGameEnvironment();
}

// The titles page shows ten rows and twelve medal columns. Sixteen players with 20 medals each
// overflow both ways, so both gauges appear, each with an arrow on the side where more is to be
// seen.
TEST(NetResultScreen, theTitlesGaugesShowPastTenRowsOrTwelveMedalsAndFollowADrag) {
    ResultFixture fixture(true, false, false, false);
    sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
    listPlayers(rules, 16);
    ListeningResult& screen = *fixture.mpResult;
    screen.move();
    // Done after the first frame, because that frame fills mMedal with the medals of the match.
    for (auto& medals : screen.mMedal)
        std::fill(std::begin(medals), std::end(medals), u8(1));
    screen.mStep = uIdNetResult00::StepBrowse;
    screen.mResultMode = uIdNetResult00::PageTitles;
    screen.mTitleCursorY = 4;
    screen.mTitleCursorX = 4;
    fixture.frame();
    EXPECT_EQ(fixture.item("083_design2_1").mIsDisp, 1) << "16 rows";
    EXPECT_EQ(fixture.item("086_design2_b0").mIsDisp, 1);
    EXPECT_EQ(fixture.item("084_design2_t0").mIsDisp, 0);
    EXPECT_EQ(fixture.item("089_design3_1").mIsDisp, 1) << "20 medals in the cursor's row";
    EXPECT_EQ(fixture.item("092_design3_l0").mIsDisp, 0);
    EXPECT_EQ(fixture.item("090_design3_r0").mIsDisp, 1);
    sVelderPad& pad = fixture.pad();
    pad.mIsNowMouseInput = true;
    pad.mMouseButton = sVelderPad::MouseLeft;
    // The lower end of the vertical gauge, 232 + 270. The view goes to 16 - 10 = 6, and the
    // cursor, which was on row 4 of the view, goes along to 4 + 6 = 10.
    fixture.press({}, 1172, 232 + 270);
    screen.move();
    EXPECT_EQ(screen.mTitlePageTopY, 6) << "the last ten rows";
    EXPECT_EQ(screen.mTitleCursorY, 10) << "the cursor keeps its row in the view";
    // The right end of the horizontal gauge, 648 + 464. The view goes to 20 - 12 = 8 and the
    // cursor to 4 + 8 = 12. The arrows change sides, as nothing is left on the right.
    fixture.press({}, 648 + 464, 525);
    screen.move();
    EXPECT_EQ(screen.mTitlePageTopX, 8) << "the last twelve of 20 medals";
    EXPECT_EQ(screen.mTitleCursorX, 12);
    EXPECT_EQ(fixture.item("090_design3_r0").mIsDisp, 0);
    EXPECT_EQ(fixture.item("092_design3_l0").mIsDisp, 1);
    pad.mMouseButton = 0;
    pad.mIsNowMouseInput = false;
    fixture.release();
    // Both gauges belong to the titles page, so going back to the ranking page must hide them even
    // though the rows still overflow.
    screen.mResultMode = uIdNetResult00::PageRanking;
    fixture.frame();
    EXPECT_EQ(fixture.item("083_design2_1").mIsDisp, 0) << "only on the titles page";
    rules.resetPersonalRules();
    rules.mGameEnvironment = cGameEnvironment();
}

// Fills the records of all 16 slots with values outside every table and then runs the list
// building and the drawing for each category and both pages. The asserted limits cover list size,
// ranks, points and class meter; beyond that, the calls have to come through without leaving their
// tables.
TEST(NetResultScreen, recordsAndCountersFromTheHostOutOfRangeIndexNoTable) {
    ResultFixture fixture(true, false, false, false);
    sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
    // Chosen to stay extreme after narrowing as well: 255 becomes -1 as s8, -129 becomes 127 as
    // both s8 and u8, and 16 is one past the last slot. The six values repeat over the slots, so
    // slot 6 gets the first one again.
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
        rule.roleNo = wild;
        rule.isHeadsetPresent = u8(wild);
        // Fills the whole name field, so code that takes it for a terminated string would run on
        // into the next member.
        std::memset(rule.name, 'x', sizeof(rule.name));  // no terminator
        rules.setPersonalRule(rule, slot);
        cGameEnvironment& e = rules.mGameEnvironment;
        e.resultPoint[slot] = wild;
        e.killCountEnemy[slot] = wild;
        e.personalRanking[slot] = s8(wild);
    }
    for (s8& rank : rules.mGameEnvironment.teamRanking)
        rank = -128;
    // Takes the drawn strings and drops them. The hook is static, so it is set back to null once
    // the drawing is over.
    sMessage::spDrawTextHook = [](const char*, const sMessage::Box&, const sMessage::TextStyle&) {};
    ListeningResult& screen = *fixture.mpResult;
    screen.move();
    screen.mStep = uIdNetResult00::StepBrowse;
    for (s8 category = 0; category < 8; ++category) {
        screen.mRankType = category;
        // The list is built again for each category, as the ranks may come from another counter.
        // Ranks have to stay within 0 to 15 even where the records hold -128 or 127.
        screen.buildRankList();
        ASSERT_LE(screen.mRankNum, 16u);
        for (u32 i = 0; i < screen.mRankNum; ++i) {
            EXPECT_GE(screen.mRankList[i].mRank, 0);
            EXPECT_LT(screen.mRankList[i].mRank, 16);
        }
        for (s8 page : {s8(uIdNetResult00::PageRanking), s8(uIdNetResult00::PageTitles)}) {
            screen.mResultMode = page;
            // No player has that many medals, so the titles drawing has to bring the column into
            // range before it looks anything up.
            screen.mTitleCursorX = INT32_MAX;
            screen.drawRows(nullptr);
            screen.drawOwnPanel(nullptr);
            screen.drawTitleTexts(nullptr);
            screen.drawRightPanel(nullptr);
        }
        fixture.frame();
    }
    sMessage::spDrawTextHook = nullptr;
    EXPECT_LE(screen.mRecord[0].skarrowRankPoint, sNetRuleMediator::getRankPoints(199));
    // The meter scales a bar, so it has to stay between 0 and 1 whatever the rank and points are.
    EXPECT_GE(screen.getClassMeter(), 0.0f);
    EXPECT_LE(screen.getClassMeter(), 1.0f);
    rules.resetPersonalRules();
    rules.mGameEnvironment = cGameEnvironment();
}

// Setting mRankUpRno to 1 starts the effect and 0 marks its end. The states between are passed
// frame by frame, and what is shown on the way is collected, because all of it is hidden again at
// the end.
TEST(NetResultScreen, theRankUpEffectShowsTheBannerHoldsItsZoomAndEndsHidden) {
    ResultFixture fixture(true, false);
    ListeningResult& screen = *fixture.mpResult;
    screen.mRankUpRno = 1;
    screen.mSounds.clear();
    bool bannerShown = false, zoomShown = false;
    s32 frames = 0;
    // The limit of 200 frames keeps an effect that never ends from hanging the test; the check on
    // mRankUpRno after the loop then fails.
    for (; frames < 200 && screen.mRankUpRno != 0; ++frames) {
        fixture.frame();
        bannerShown = bannerShown || fixture.item("037_levelup_1").mIsDisp;
        zoomShown = zoomShown || screen.mZoom.mIsDisp;
        // State 3 is the hold. The zoomed picture must keep a positive width there, or it would be
        // shown without being visible.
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
    // Counts the start sound instead of asking whether it was played, so a sound repeated on each
    // frame of the effect would be noticed.
    u32 starts = 0;
    for (const auto& sound : screen.mSounds)
        starts += sound.second == 27 ? 1 : 0;
    EXPECT_EQ(starts, 1u);
}

namespace {

/// Players 0 and 1 listed in a ranked match, the own player 1; `setUp` edits the records before the first
/// frame.
void startTwoPlayers(ResultFixture& fixture, s32 gameRule,
                     const std::function<void(sNetRuleMediator&)>& setUp) {
    // Needs a fixture whose first frame has not run, since the move at the end is meant to be that
    // frame. The mediator is reset first, so nothing is left from an earlier test or an earlier
    // round of a loop.
    sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
    rules.resetPersonalRules();
    rules.mGameEnvironment = cGameEnvironment();
    rules.mSessionRule.gameRule = gameRule;
    for (u32 slot : {0u, 1u}) {
        cPersonalRule rule = rules.getPersonalRule(slot);
        rule.isValid = 1;
        // Puts the two players on different teams, 0 and 1, so team rules have two sides. The own
        // player is slot 1 and so on team 1.
        rule.teamKind = s32(slot);
        rules.setPersonalRule(rule, slot);
    }
    // Runs after the default values are in place, so what it sets wins, and before the first
    // frame, so the screen sees it.
    setUp(rules);
    fixture.mpResult->move();
}

}  // namespace

// Twelve columns fit. With 12 medals a view scrolled to column 1 must fall back to 0, so the first
// cell shows kind 0. With 13 it may stay at 1, and the first cell shows kind 1.
TEST(NetResultScreen, theTitlesGridPacksEachPlayersMedalsAndScrollsOnlyPastTwelve) {
    struct Case {
        u32 medals;
        s32 firstKind;  // the kind in the first cell with the view one column on
    };
    for (const Case& c : {Case{12, 0}, Case{13, 1}}) {
        ResultFixture fixture(true, false, false, false);
        startTwoPlayers(fixture, 2, [](sNetRuleMediator&) {});
        ListeningResult& screen = *fixture.mpResult;
        // The list holds slots 0 and 1, so 1 - top is the other player. This keeps the test
        // independent of which of the two is ranked first.
        const s32 top = screen.mRankList[0].mSlot;
        for (u32 k = 0; k < uIdNetResult00::kMedalNum; ++k) {
            screen.mMedal[top][k] = k < c.medals ? 1 : 0;
            // A single medal of kind 4. The row must show it in its first cell and not in the
            // fifth, as kinds without a medal take up no room.
            screen.mMedal[1 - top][k] = k == 4 ? 1 : 0;
        }
        screen.mStep = uIdNetResult00::StepBrowse;
        // Set while the ranking page is still up. The frame after it must neither show the grid
        // nor touch this value.
        screen.mTitlePageTopX = 1;
        fixture.frame();
        for (const uSprMap& cell : screen.mMedalCell)
            EXPECT_EQ(cell.mIsDisp, 0) << "no grid on the ranking page";
        screen.mResultMode = uIdNetResult00::PageTitles;
        screen.mTitleCursorY = 0;
        screen.mTitleCursorX = 12;
        fixture.frame();
        const uSprMap& first = screen.mMedalCell[0];
        EXPECT_EQ(first.mIsDisp, 1);
        // Sprites for the medals start at 205 and go by kind, so kind 1 is 206.
        EXPECT_EQ(first.mSprId, 205 + c.firstKind) << c.medals;
        EXPECT_EQ(first.mPosHDTV.mX, 660 - 16);
        EXPECT_EQ(first.mPosHDTV.mY, 204 - 16);
        for (u32 j = 0; j < 12; ++j)
            EXPECT_EQ(screen.mMedalCell[j].mIsDisp, 1) << c.medals << " column " << j;
        // Columns are 44 apart and a cell starts 16 to the left of and above its point, so the
        // twelfth cell is at 660 + 484 - 16 = 1128.
        EXPECT_EQ(screen.mMedalCell[11].mPosHDTV.mX, 660 + 44 * 11 - 16);
        // Cells are numbered row by row, twelve to a row, so index 12 is the first cell of the
        // second player.
        const uSprMap& second = screen.mMedalCell[12];
        EXPECT_EQ(second.mIsDisp, 1) << "the second row packs its one medal left";
        EXPECT_EQ(second.mSprId, 205 + 4);
        EXPECT_EQ(second.mPosHDTV.mY, 204 + 32 - 16);
        EXPECT_EQ(screen.mMedalCell[13].mIsDisp, 0);
        EXPECT_EQ(screen.mTitlePageTopX, c.medals == 12 ? 0 : 1);
        // The cursor was put on column 12. With 12 medals it is pulled back to 11 in a view that
        // starts at 0; with 13 it stays at 12 in a view that starts at 1. Either way it stands in
        // the last visible column, at x 1144.
        EXPECT_EQ(fixture.item("095_design5_0").mPosHDTV.mX, 660 + 44 * 11) << "cell cursor in the view";
        EXPECT_EQ(fixture.item("095_design5_0").mPosHDTV.mY, 204);
        EXPECT_EQ(fixture.item("094_design4_0").mPosHDTV.mY, 200);
        EXPECT_EQ(fixture.item("094_design4_0").mIsDisp, 1);
    }
}

// The view is shared by all rows. The cursor's row has 13 medals and may keep the view at column
// 1. The other row has 12, enough to be shifted along, so it shows its kinds 1 to 11 in the first
// eleven cells and leaves the twelfth empty.
TEST(NetResultScreen, aRowOfTwelveMedalsFollowsTheViewThatAnotherRowScrolled) {
    ResultFixture fixture(true, false, false, false);
    startTwoPlayers(fixture, 2, [](sNetRuleMediator&) {});
    ListeningResult& screen = *fixture.mpResult;
    const s32 top = screen.mRankList[0].mSlot;
    for (u32 k = 0; k < uIdNetResult00::kMedalNum; ++k) {
        screen.mMedal[top][k] = k < 13 ? 1 : 0;
        screen.mMedal[1 - top][k] = k < 12 ? 1 : 0;
    }
    screen.mStep = uIdNetResult00::StepBrowse;
    screen.mResultMode = uIdNetResult00::PageTitles;
    screen.mTitleCursorY = 0;
    // The last of the 13 medals. Together with the view at 1 this is a position that the frame has
    // no reason to correct, which the ASSERT below makes sure of.
    screen.mTitleCursorX = 12;
    screen.mTitlePageTopX = 1;
    fixture.frame();
    ASSERT_EQ(screen.mTitlePageTopX, 1);
    const u32 second = uIdNetResult00::kTitleColumns;
    EXPECT_EQ(screen.mMedalCell[second].mSprId, 205 + 1) << "more than 11 medals: from the view's column";
    EXPECT_EQ(screen.mMedalCell[second + 10].mSprId, 205 + 11);
    EXPECT_EQ(screen.mMedalCell[second + 11].mIsDisp, 0) << "its twelve medals end one cell early";
}

// Works in three stages: the mouse sets both titles cursors, then a cursor far to the right pulls
// the view along, and last a change of row pulls the column back.
TEST(NetResultScreen, theTitlesCursorsFollowTheMouseOverACellAndTheViewFollowsTheCursors) {
    ResultFixture fixture(true, false, false, false);
    startTwoPlayers(fixture, 2, [](sNetRuleMediator&) {});
    ListeningResult& screen = *fixture.mpResult;
    const s32 top = screen.mRankList[0].mSlot;
    for (u32 k = 0; k < uIdNetResult00::kMedalNum; ++k) {
        screen.mMedal[top][k] = k < 15 ? 1 : 0;
        screen.mMedal[1 - top][k] = k == 2 ? 1 : 0;
    }
    screen.mStep = uIdNetResult00::StepBrowse;
    screen.mResultMode = uIdNetResult00::PageTitles;
    screen.mTitleCursorY = 1;
    fixture.frame();
    screen.mSounds.clear();
    // Cell 3 of row 0 starts at (660 + 44 * 3 - 16, 204 - 16); its box reaches 4 left and 2 above.
    fixture.pad().mIsNowMouseInput = true;
    // Two to the left of the cell's edge at 776, but still inside its box, which begins at 772.
    // The hit must therefore count as column 3.
    fixture.press({}, 660 + 44 * 3 - 16 - 2, 204 - 16);
    screen.move();
    fixture.release();
    // The mouse is taken out of use, so it cannot pull the cursor back to cell 3 while the column
    // is set by hand below.
    fixture.pad().mIsNowMouseInput = false;
    EXPECT_EQ(screen.mTitleCursorY, 0);
    EXPECT_EQ(screen.mTitleCursorX, 3);
    EXPECT_EQ(screen.mCursor, 0) << "the ranking cursor on the same player";
    EXPECT_TRUE(played(screen, 0));
    screen.mTitleCursorX = 14;
    // Five frames give the view time to catch up. With 15 medals, 15 - 12 = 3 is the view in which
    // the last twelve columns are filled, and cursor 14 is then in the last of them.
    for (u32 n = 0; n < 5; ++n)
        fixture.frame();
    EXPECT_EQ(screen.mTitlePageTopX, 3) << "columns scroll until the cursor is at most 10 from the left";
    EXPECT_EQ(screen.mMedalCell[0].mSprId, 205 + 3);
    // The second player has one medal, so column 14 does not exist in this row and the cursor has
    // to go to 0. The medal of kind 2 still appears in the row's first cell, although the view was
    // scrolled.
    screen.mTitleCursorY = 1;
    fixture.frame();
    EXPECT_EQ(screen.mTitleCursorX, 0) << "a player with one medal has one column";
    EXPECT_EQ(screen.mMedalCell[uIdNetResult00::kTitleColumns].mSprId, 205 + 2);
}

TEST(NetResultScreen, eachRowShowsItsPlayersMarksAndAVoiceIconHeldThreeFramesAfterTalking) {
    ResultFixture fixture(true, false, false, false);
    startTwoPlayers(fixture, 2, [](sNetRuleMediator& rules) {
        for (u32 slot : {0u, 1u}) {
            cPersonalRule rule = rules.getPersonalRule(slot);
            // The record's id names the peer whose ready and talking states are looked up, so it
            // has to match the peer indexes set below.
            rule.id = u8(slot);
            rule.modelNo = u8(2 + slot);
            rule.countryFlagNo = u8(3 + slot);
            rule.isHeadsetPresent = slot == 0;
            rules.setPersonalRule(rule, slot);
        }
        // Puts slot 0 in the first place, as slot 1 has no points. The rows below are checked in
        // that order.
        rules.mGameEnvironment.resultPoint[0] = 100;
    });
    vdNet::Module& net = vdNet::current();
    net.mUsedSlots = 2;
    // The voice icon needs a peer that is in use and has a ready value other than 0, besides the
    // headset in the record.
    for (u32 peer : {0u, 1u}) {
        net.mPeer[peer].mState = 1;
        net.mPeer[peer].mReadyValue = 1;
    }
    sNetwork::spInstance->mNetFlags |= 0x8;
    ListeningResult& screen = *fixture.mpResult;
    ASSERT_EQ(screen.mRankList[0].mSlot, 0);
    screen.mStep = uIdNetResult00::StepBrowse;
    net.mLivePeer[0].mIsTalking = true;
    fixture.frame();
    net.mLivePeer[0].mIsTalking = false;
    struct Row {
        u16 character, country;
        u8 voice;
    };
    // Countries run from sprite 50, so 3 gives 53 and 4 gives 54. Character marks do not follow
    // the model number in the same way: model 2 has mark 42 and model 3 has mark 41.
    const Row rows[] = {{42, 53, 1}, {41, 54, 0}};
    for (u32 row = 0; row < 2; ++row) {
        EXPECT_EQ(screen.mRowCharacter[row].mSprId, rows[row].character) << row;
        EXPECT_EQ(screen.mRowCharacter[row].mPosHDTV.mX, 468);
        EXPECT_EQ(screen.mRowCharacter[row].mPosHDTV.mY, 194 + 32 * s32(row) - 4);
        EXPECT_EQ(screen.mRowCountry[row].mSprId, rows[row].country) << row;
        EXPECT_EQ(screen.mRowCountry[row].mPosHDTV.mX, 548);
        EXPECT_EQ(screen.mRowVoice[row].mIsDisp, rows[row].voice) << "only with a headset; row " << row;
    }
    EXPECT_EQ(screen.mRowCharacter[2].mIsDisp, 0) << "no third player";
    // The first entry is the frame in which the player talked. Three silent frames after it still
    // show 163, and the fourth changes to 164.
    std::vector<u16> sprites = {screen.mRowVoice[0].mSprId};
    for (u32 n = 0; n < 4; ++n) {
        fixture.frame();
        sprites.push_back(screen.mRowVoice[0].mSprId);
    }
    EXPECT_EQ(sprites, (std::vector<u16>{163, 163, 163, 163, 164}));
    net.mPeer[0].mReadyValue = 0;
    fixture.frame();
    EXPECT_EQ(screen.mRowVoice[0].mIsDisp, 0) << "no icon for a peer whose ready value is 0";
    // The peers and the slot count are part of the shared module, and the fixture's destructor
    // does not reset them.
    for (u32 peer : {0u, 1u})
        net.mPeer[peer] = {};
    net.mUsedSlots = -1;
    sNetwork::spInstance->mNetFlags &= ~0x8u;
}

// Runs in StepWaitGauge, so the panel has to be up before browsing starts. The marks and the team
// icon appear in both kinds of match, the class meter only in a ranked one.
TEST(NetResultScreen, theOwnPanelShowsTheOwnMarksTeamAndClassMeter) {
    for (bool ranked : {true, false}) {
        ResultFixture fixture(ranked, false, false, false);
        startTwoPlayers(fixture, 2, [](sNetRuleMediator& rules) {
            cPersonalRule own = rules.getPersonalRule(1);
            own.modelNo = 9;
            own.countryFlagNo = 12;
            rules.setPersonalRule(own, 1);
        });
        cInfoGame& game = fixture.info().mGame;
        // Points exactly between the amounts for ranks 9 and 10, with the stored rank 10, should
        // fill half the meter. The layout bar is 400 wide, so 200 is expected, with 2 to spare for
        // rounding.
        const s32 low = sNetRuleMediator::getRankPoints(9), high = sNetRuleMediator::getRankPoints(10);
        // Written after the first frame, so the booking of the match cannot change these values
        // before the panel is checked.
        game.writeSave<u32>(cInfoGame::kSkarrowRankOffset, 10);
        game.writeSave<s32>(cInfoGame::kSkarrowRankPointOffset, low + (high - low) / 2);
        ListeningResult& screen = *fixture.mpResult;
        screen.mStep = uIdNetResult00::StepWaitGauge;
        fixture.frame();
        EXPECT_EQ(fixture.item("026_charmark").mSprId, 225);
        EXPECT_EQ(fixture.item("026_charmark").mIsDisp, 1);
        EXPECT_EQ(fixture.item("025_countrymark").mSprId, 62);
        EXPECT_EQ(fixture.item("075_team_icon").mIsDisp, 1);
        // The own player is slot 1 on team 1, which has the blue colour.
        EXPECT_EQ(fixture.item("075_team_icon").mColor, 0xFF4198E1u) << "the own team blue";
        const uSprMap& bar = fixture.item("029_classmeter1");
        EXPECT_EQ(bar.mIsDisp, ranked ? 1 : 0) << "the class meter in ranked matches only";
        if (ranked) {
            EXPECT_NEAR(bar.mScaleHDTV.mW, 200, 2) << "half the layout width at half the rank's points";
        }
    }
}

// Sprites run from 50 for country 0 to 113 for country 63. Any higher number has to end on 113
// too, or it would pick a sprite that belongs to something else.
TEST(NetResultScreen, aCountryPastTheSetShowsTheUnknownMarkOnTheRowsAndTheOwnPanel) {
    struct Case {
        u8 country;
        u16 sprite;
    };
    for (const Case& c : {Case{0, 50}, Case{63, 113}, Case{64, 113}, Case{255, 113}}) {
        ResultFixture fixture(true, false, false, false);
        startTwoPlayers(fixture, 2, [&](sNetRuleMediator& rules) {
            for (u32 slot : {0u, 1u}) {
                cPersonalRule rule = rules.getPersonalRule(slot);
                rule.countryFlagNo = c.country;
                rules.setPersonalRule(rule, slot);
            }
        });
        ListeningResult& screen = *fixture.mpResult;
        screen.mStep = uIdNetResult00::StepBrowse;
        fixture.frame();
        EXPECT_EQ(fixture.item("025_countrymark").mSprId, c.sprite) << int(c.country);
        for (u32 row = 0; row < 2; ++row)
            EXPECT_EQ(screen.mRowCountry[row].mSprId, c.sprite) << int(c.country) << " row " << row;
    }
}

// Normally the model number picks the mark. Under rule 7 the players of team 1 are shown by their
// form instead, which is why model 3 gives 41 on team 0 but 160 on team 1 with form 2. Models from
// 11 up and forms outside the known ones give 0.
TEST(NetResultScreen, characterMarksFollowTheModelOrTheFoxForm) {
    struct Case {
        s32 rule;
        s32 team;
        u8 model;
        s32 form;
        u16 mark;
    };
    for (const Case& c : {Case{2, 0, 0, 0, 38}, Case{2, 0, 5, 0, 43}, Case{2, 0, 10, 0, 182},
                          Case{2, 0, 11, 0, 0}, Case{2, 0, 255, 0, 0}, Case{7, 1, 3, 2, 160},
                          Case{7, 0, 3, 2, 41}, Case{7, 1, 3, 5, 0}, Case{7, 1, 3, -1, 0}}) {
        // No screen is needed here, as the function works from the record and its arguments alone.
        cPersonalRule record;
        record.teamKind = c.team;
        record.modelNo = c.model;
        record.roleNo = c.form;
        EXPECT_EQ(uIdNetResult00::getCharacterMark(record, c.rule, 1), c.mark)
            << c.rule << " " << c.team << " " << int(c.model) << " " << c.form;
    }
}

// The rule decides between one banner for the own player and one per team. Rules 1, 3 and 10 give
// the personal banner; rule 2 gives the team banners with their background plates. A ranking of 0
// means first, and the cleared environment makes everybody first until a case says otherwise.
TEST(NetResultScreen, winBannersFollowTheRuleAndTheRankings) {
    struct Case {
        const char* what;
        s32 rule;
        u8 teamNum;
        std::function<void(cGameEnvironment&)> ranks;
        u32 personalColour;  // 0: the personal banner hidden
        u16 personalSprite;
        std::vector<const char*> backs;
        // In both masks bit t stands for team t. Red is team 0 and blue team 1, so 0x3 shows both
        // and a lost mask of 0x2 means that blue lost. In the four-team case the other two bits
        // stay 0, since no listed player is on those teams.
        u32 teamShown;  // bit per team banner shown
        u32 teamLost;   // bit per team banner with the lose sprites
    };
    const Case cases[] = {
        {"own first, free for all", 1, 0, [](cGameEnvironment&) {}, 0xFF106080, 3, {}, 0, 0},
        {"own second, free for all",
         10,
         0,
         [](cGameEnvironment& e) { e.personalRanking[1] = 1; },
         0xFF9D1010,
         168,
         {},
         0,
         0},
        {"own team lost", 3, 2, [](cGameEnvironment& e) { e.teamRanking[1] = 1; }, 0xFF4198E1, 168, {}, 0, 0},
        {"two teams, blue lost",
         2,
         2,
         [](cGameEnvironment& e) { e.teamRanking[1] = 1; },
         0,
         0,
         {"069_team2_b", "070_team2_r"},
         0x3,
         0x2},
        {"four teams, red and blue played",
         2,
         4,
         [](cGameEnvironment& e) { e.teamRanking[0] = 1; },
         0,
         0,
         {"072_team4_r", "074_team4_b"},
         0x3,
         0x1},
    };
    // Every plate is checked in every case, so one that is shown without being named in `backs` is
    // noticed as well.
    const char* const allBacks[] = {"069_team2_b", "070_team2_r", "071_team4_y",
                                    "072_team4_r", "073_team4_g", "074_team4_b"};
    for (const Case& c : cases) {
        ResultFixture fixture(true, false, false, false);
        startTwoPlayers(fixture, c.rule, [&](sNetRuleMediator& rules) {
            rules.mSessionRule.teamNum = c.teamNum;
            c.ranks(rules.mGameEnvironment);
        });
        ListeningResult& screen = *fixture.mpResult;
        screen.mStep = uIdNetResult00::StepBrowse;
        fixture.frame();
        // A reference to the screen's item, not a copy, so the check after the page change below
        // reads its new state.
        const uSprMap& personal = fixture.item("065_you_win0");
        EXPECT_EQ(personal.mIsDisp, c.personalColour ? 1 : 0) << c.what;
        if (c.personalColour) {
            EXPECT_EQ(personal.mColor, c.personalColour) << c.what;
            EXPECT_EQ(personal.mSprId, c.personalSprite) << c.what;
            EXPECT_EQ(fixture.item("066_you_win1").mColor, 0xFFDEDEDEu) << c.what;
            // The banner is made of two sprites that change together: 3 and 4 for a win, 168 and
            // 167 for a loss. The team banners use 171 and 172 for a loss.
            EXPECT_EQ(fixture.item("066_you_win1").mSprId, c.personalSprite == 168 ? 167 : 4) << c.what;
        }
        for (const char* back : allBacks) {
            const bool expected = std::find_if(c.backs.begin(), c.backs.end(), [&](const char* name) {
                                      return std::string(name) == back;
                                  }) != c.backs.end();
            EXPECT_EQ(fixture.item(back).mIsDisp, expected ? 1 : 0) << c.what << " " << back;
        }
        for (u32 t = 0; t < 4; ++t) {
            const bool shown = (c.teamShown >> t & 1) != 0, lost = (c.teamLost >> t & 1) != 0;
            EXPECT_EQ(screen.mTeamWin[t].mIsDisp, shown ? 1 : 0) << c.what << " team " << t;
            // A hidden banner has no defined picture to compare, so the sprite and colour checks
            // are left out for it.
            if (!shown)
                continue;
            EXPECT_EQ(screen.mTeamWin[t].mSprId, lost ? 171 : 3) << c.what << " team " << t;
            EXPECT_EQ(screen.mTeamLose[t].mSprId, lost ? 172 : 4) << c.what << " team " << t;
            EXPECT_EQ(screen.mTeamLose[t].mColor, 0xFFDEDEDEu);
        }
        // The team banners take their places from the plates of the same colour: red from
        // 070_team2_r at x 1092, and blue from 069_team2_b at (850, 190). With four teams blue
        // moves to the plate at (850, 216).
        if (c.teamNum == 2 && c.rule == 2) {
            EXPECT_EQ(screen.mTeamWin[0].mPosHDTV.mX, 1092);
            EXPECT_EQ(screen.mTeamWin[1].mPosHDTV.mX, 850);
            EXPECT_EQ(screen.mTeamWin[1].mPosHDTV.mY, 190);
            EXPECT_EQ(screen.mTeamWin[0].mColor, 0xFFF54A36u);
        }
        if (c.teamNum == 4) {
            EXPECT_EQ(screen.mTeamWin[1].mPosHDTV.mX, 850);
            EXPECT_EQ(screen.mTeamWin[1].mPosHDTV.mY, 216);
        }
        EXPECT_EQ(fixture.item("063_sentaku_result").mPosHDTV.mY, 288) << "the marker on category 0";
        // Turning to the titles page has to hide the banners and the category marker again, as
        // they share the screen area with nothing on that page.
        screen.mResultMode = uIdNetResult00::PageTitles;
        fixture.frame();
        EXPECT_EQ(fixture.item("063_sentaku_result").mIsDisp, 0);
        EXPECT_EQ(personal.mIsDisp, 0) << c.what << ": hidden off the ranking page";
        EXPECT_EQ(screen.mTeamWin[0].mIsDisp, 0) << c.what;
    }
}

// The pulse repeats every 90 frames: frames 0 and 90 give 40, and 47 and 137 give the peak of 158.
// Frame 89 gives 56, so the last step of a round drops to 40 at once.
TEST(NetResultScreen, theGlowFollowsTheHoveredButtonAndPulsesBetween40And158) {
    struct Case {
        u32 frame;
        u32 alpha;
    };
    for (const Case& c : {Case{0, 40}, Case{90, 40}, Case{47, 158}, Case{137, 158}, Case{89, 56}})
        EXPECT_EQ(uIdNetResult00::getGlowAlpha(c.frame), c.alpha) << c.frame;
    ResultFixture fixture(true, false);
    ListeningResult& screen = *fixture.mpResult;
    screen.mStep = uIdNetResult00::StepBrowse;
    f32 rect[4];
    // The rectangle is x, y, width and height, so the mouse goes to its centre. The same four
    // numbers must come back as the glow's rectangle.
    ASSERT_TRUE(screen.getButtonRect(uIdNetResult00::ButtonLeave, rect));
    fixture.press({}, s32(rect[0] + rect[2] / 2), s32(rect[1] + rect[3] / 2));
    screen.move();
    EXPECT_TRUE(screen.mIsGlow) << "over the leave button";
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(screen.mGlowRect[i], rect[i]);
    // A point with no button under it. The glow has to end in the very next frame.
    fixture.press({}, 20, 20);
    screen.move();
    EXPECT_FALSE(screen.mIsGlow);
    fixture.release();
}

// Draws into plain memory and reads the batch back, so the order of the layers can be checked
// without a device. The cover gets priority 100 and the glow 10.
TEST(NetResultScreen, theDimmingCoverAndTheGlowAreDrawnAtPriorities100And10) {
    ResultFixture fixture(false, false);
    ListeningResult& screen = *fixture.mpResult;
    sPrim prim;
    // Declared before the cTrans that keeps pointers into them, so they are also destroyed after
    // it. The index memory is passed as a count of 16-bit entries, hence the division by 2.
    std::vector<u8> command(0x80000), vertices(0x40000), indices(0x8000);
    cTrans trans;
    trans.setCommandMemory(command.data(), u32(command.size()), command.data(), nullptr, vertices.data(), 0,
                           u32(vertices.size()), nullptr, indices.data(), 0, u32(indices.size() / 2));
    prim.resetFrame();
    // Set by hand, because no frame with a hovered button has run. The rectangle only needs to be
    // something that can be drawn.
    screen.mIsGlow = true;
    const f32 rect[4] = {100.0f, 200.0f, 80.0f, 30.0f};
    std::copy(std::begin(rect), std::end(rect), screen.mGlowRect);
    screen.canDraw(&trans);
    const sVelderMain* main = sVelderMain::getInstance();
    // The same function and timer as the screen uses, so the colour can be predicted. An alpha of
    // 40, for example, gives 0x28805200.
    const u32 glow = uIdNetResult00::getGlowAlpha(main->getSystemTimerVF()) << 24 | 0x805200;
    // The priority of the quad drawn in `colour`; -1 when there is none.
    const auto priority = [&](u32 colour) {
        const sPrim::Batch& batch = prim.getBatch(trans.getIndex());
        for (u32 i = 0; i < batch.getCount(); ++i) {
            const auto* record =
                reinterpret_cast<const sPrim::Record*>(trans.getFrameBase() + batch.getItems()[i].mOffset);
            if (record->getVertices()[0].mColour == sPrim::packColour(colour))
                return s32(batch.getItems()[i].mKey >> 8 & 0xFFF);
        }
        return -1;
    };
    EXPECT_EQ(priority(0x80000000), 100) << "the cover";
    EXPECT_EQ(priority(glow), 10) << "the glow";
}

// Message 1173 is the leave text, number 43 counted from 1130. It gets eight glyphs, so the box is
// wide enough to tell its two halves apart.
TEST(NetResultScreen, aButtonIsHoveredOverItsTextDrawnCentredOnItsPlace) {
    ResultFixture fixture(false, false);
    ASSERT_TRUE(sMessage::spInstance->attachMessageSet(0, messageResource(testMessages(2400, {{1173, 8}})),
                                                       &fixture.mFont));
    ListeningResult& screen = *fixture.mpResult;
    screen.mStep = uIdNetResult00::StepBrowse;
    sMessage::Box leave;
    sMessage::spInstance->getMessageLengthOffset(1130, 43, leave, {590.0f, 616.0f, 24.0f, 24.0f},
                                                 menu::kCentred);
    ASSERT_GT(leave.w, 40.0f);
    const s32 y = s32(leave.y + leave.h / 2.0f);
    // The text is centred on x 590, so it reaches half its width to each side. The points lie 2
    // inside the left end, 2 inside the right end and 10 beyond the right end.
    for (const auto& [x, hovered] :
         {std::pair{590.0f - leave.w / 2.0f + 2.0f, true}, std::pair{590.0f + leave.w / 2.0f - 2.0f, true},
          std::pair{590.0f + leave.w / 2.0f + 10.0f, false}}) {
        fixture.press({}, s32(x), y);
        screen.move();
        EXPECT_EQ(screen.mButtonHover[uIdNetResult00::ButtonLeave], hovered) << x;
    }
    fixture.release();
}

TEST(NetResultScreen, aClickOnTheGaugesSkipPromptCreditsAtOnceWhereverOnItsText) {
    ResultFixture fixture(true, false);
    // The skip prompt (1130 + 42) is longer than the leave button's text (1130 + 43) in the same place.
    ASSERT_TRUE(sMessage::spInstance->attachMessageSet(
        0, messageResource(testMessages(2400, {{1172, 8}, {1173, 1}})), &fixture.mFont));
    ListeningResult& screen = *fixture.mpResult;
    sMessage::Box prompt, leave;
    sMessage::spInstance->getMessageLengthOffset(1130, 42, prompt, {590.0f, 616.0f, 24.0f, 24.0f},
                                                 menu::kCentred);
    sMessage::spInstance->getMessageLengthOffset(1130, 43, leave, {590.0f, 616.0f, 24.0f, 24.0f},
                                                 menu::kCentred);
    // Near the right end of the prompt as drawn, centred at x 590, and clear of the leave text's box.
    const s32 x = s32(590.0f + prompt.w / 2.0f - 2.0f), y = s32(prompt.y + prompt.h / 2.0f);
    // Makes sure that the chosen point can only be hit through the prompt. Were the leave text's
    // box used by mistake, the hover below would fail.
    ASSERT_GT(f32(x), 590.0f + leave.w + 8.0f);
    // Puts the screen in the middle of crediting with 100 points left, the state in which the skip
    // prompt is offered.
    screen.mStep = uIdNetResult00::StepGauge;
    screen.mGaugeUpRno = uIdNetResult00::GaugeCrediting;
    screen.mPointsToCredit = 100;
    // A frame without the button first, so the hover is set up and seen before the click arrives.
    fixture.press({}, x, y);
    screen.move();
    EXPECT_TRUE(screen.mIsGlow) << "the prompt is hovered";
    fixture.press({}, x, y, sVelderPad::MouseLeft);
    screen.move();
    fixture.release();
    EXPECT_TRUE(screen.mIsCancelGaugeEvent);
    // Skipping does not discard the points: all 100 are credited in one go, which leaves nothing
    // to credit.
    EXPECT_EQ(screen.mPointsToCredit, 0) << "every point credited in the click's frame";
}

/// The message system with a test font, every glyph recorded instead of drawn.
class RowGlyphs : public sMessage {
public:
    // Keeps the glyphs with their final screen boxes in drawing order, which is how the test
    // measures the widths that drawRows has chosen.
    void drawGlyphOutlined(cTrans*, const Glyph& glyph) override { mGlyphs.push_back(glyph); }
    std::vector<Glyph> mGlyphs;
};

TEST(NetResultScreen, theRowsClassLabelNarrowsInLanguage11AndThePointsUnitInLanguage12) {
    ResultFixture fixture(true, false, false, false);
    listPlayers(*sNetRuleMediator::spInstance, 2);
    ListeningResult& screen = *fixture.mpResult;
    screen.move();
    ASSERT_EQ(screen.mRankNum, 2u);
    // The recorder takes the place of the message system while it exists, so the pointer is kept
    // here and put back after each measurement.
    sMessage* const saved = sMessage::spInstance;
    // The widths of the first glyph drawn within [from, to) in x: the class label (1130 + 66 at 398) and
    // the points' unit (1130 + 67 at 684).
    const auto widths = [&](s32 language) {
        auto text = std::make_unique<RowGlyphs>();
        EXPECT_TRUE(
            text->attachMessageSet(0, messageResource(testMessages(2400, {{1196, 1}, {1197, 1}})), nullptr));
        // Has to be set before the rows are drawn, since the widths are chosen while drawing.
        text->mLanguage = language;
        screen.drawRows(nullptr);
        f32 label = 0.0f, unit = 0.0f;
        for (const sMessage::Glyph& glyph : text->mGlyphs) {
            // The x ranges tell the two texts apart from the rest of the row. The test for 0 keeps
            // the first glyph found and passes over those of later rows.
            if (glyph.mScreen.x >= 398.0f && glyph.mScreen.x < 430.0f && label == 0.0f)
                label = glyph.mScreen.w;
            if (glyph.mScreen.x >= 684.0f && glyph.mScreen.x < 720.0f && unit == 0.0f)
                unit = glyph.mScreen.w;
        }
        // The recorder goes first and the old pointer is restored after it, so nothing done while
        // it is destroyed can leave the wrong instance behind.
        text.reset();
        sMessage::spInstance = saved;
        return std::pair{label, unit};
    };
    // Language 0 gives the full widths. The other languages are measured against them: 11 narrows
    // the label to 0.55, 12 narrows the unit to 0.9, and 3 changes neither.
    const auto [label, unit] = widths(0);
    ASSERT_GT(label, 0.0f);
    ASSERT_GT(unit, 0.0f);
    const std::tuple<s32, f32, f32> cases[] = {{11, 0.55f, 1.0f}, {12, 1.0f, 0.9f}, {3, 1.0f, 1.0f}};
    for (const auto& [language, labelScale, unitScale] : cases) {
        const auto [l, u] = widths(language);
        EXPECT_FLOAT_EQ(l, label * labelScale) << language;
        EXPECT_FLOAT_EQ(u, unit * unitScale) << language;
    }
    sNetRuleMediator::spInstance->resetPersonalRules();
    sNetRuleMediator::spInstance->mGameEnvironment = cGameEnvironment();
}

TEST(NetResultScreen, theOwnRowPulsesYellowWithTheMainObjectsRunningFrameCount) {
    ResultFixture fixture(false, false);
    const ListeningResult& screen = *fixture.mpResult;
    sVelderMain& main = *sVelderMain::getInstance();
    const f32 saved = main.mSystemTimerVF;
    const s32 own = sNetwork::spInstance->getMyIndex();
    // The alpha comes from the whole part of the frame count, so 4.9 gives the same as 4. The
    // brightness repeats after eight frames, which is why 12 matches 4.
    const std::pair<f32, u32> cases[] = {
        {0.0f, 0x20}, {4.0f, 0xFF}, {4.9f, 0xFF}, {7.0f, 0x40}, {12.0f, 0xFF}};
    for (const auto& [frame, alpha] : cases) {
        main.mSystemTimerVF = frame;
        const u32 pulse = alpha << 24 | 0xFFFF00;
        // A player whose ready value is 0 is shown darker, so the expected colour is multiplied by
        // a grey first. Without that the pulse is used as it is, for example 0x20FFFF00 at frame
        // 0.
        const bool left = vdNet::getPeerReadyValue(screen.mRecord[own].id) == 0;
        EXPECT_EQ(screen.getRowColour(own), left ? modulateColor(pulse, 0xFF606060) : pulse) << frame;
    }
    // The timer belongs to the main object, which outlives this test's screen, so the old value is
    // put back.
    main.mSystemTimerVF = saved;
}

TEST(NetResultScreen, xOpensThePlayerReviewAndYTheGamerCardOfTheCursorPlayerWhileLiveIsThere) {
    constexpr u32 kKeyX = 88, kKeyY = 89;
    for (bool live : {true, false}) {
        SCOPED_TRACE(live);
        ResultFixture fixture(false, false, false, false);
        ListeningResult& screen = *fixture.mpResult;
        sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
        // Points rise with the slot number, so the ranking order is the reverse of the slot order,
        // and the ids 0x1000 to 0x1002 tell the slots apart.
        for (u32 slot = 0; slot < 3; ++slot) {
            cPersonalRule rule = rules.getPersonalRule(slot);
            rule.isValid = 1;
            rules.setPersonalRule(rule, slot);
            rules.mGameEnvironment.resultPoint[slot] = s32(10 + slot);
            rules.mXuid[slot] = 0x1000 + slot;
        }
        screen.move();
        // Set after the first frame and before the keys. Bit 0x10 is what the two cases differ in;
        // without it both keys must do nothing.
        sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline | (live ? 0x10u : 0u);
        screen.mStep = uIdNetResult00::StepBrowse;
        ASSERT_GT(screen.mRankNum, 0u);
        // The cursor counts places in the ranking, not slots, so the id has to be looked up
        // through the list.
        const u64 cursorId = 0x1000 + u32(screen.mRankList[screen.mCursor].mSlot);
        // The counters go on across both rounds of the loop, so the checks compare with the values
        // found here and not with 0.
        const u32 reviews = fwLiveLastPlayerReview().mCount, cards = fwLiveLastPlayerCard().mCount;
        fixture.frame({kKeyX});
        EXPECT_EQ(fwLiveLastPlayerReview().mCount, reviews + (live ? 1u : 0u));
        EXPECT_EQ(fwLiveLastPlayerCard().mCount, cards);
        fixture.frame({kKeyY});
        EXPECT_EQ(fwLiveLastPlayerCard().mCount, cards + (live ? 1u : 0u));
        EXPECT_EQ(fwLiveLastPlayerReview().mCount, reviews + (live ? 1u : 0u));
        if (live) {
            EXPECT_EQ(fwLiveLastPlayerReview().mId, cursorId);
            EXPECT_EQ(fwLiveLastPlayerCard().mId, cursorId);
        }
        EXPECT_EQ(screen.mStatus, uIdNetResult00::StatusRunning) << "neither ends the screen";
        // The ids are kept in a table of their own beside the rules, so they are cleared
        // separately.
        std::fill(std::begin(rules.mXuid), std::end(rules.mXuid), 0);
        rules.resetPersonalRules();
        rules.mGameEnvironment = cGameEnvironment();
    }
}
