/*
 * Drives the record screen through real unit manager frames and checks its state, sprites, sounds
 * and drawn strings. A fixture writes a small layout and definition, starts the systems, sets the
 * game mode and opens the screen once the test has filled the save data. From then on a test
 * alternates one-frame button presses with checks on the screen's fields. Strings are caught by a
 * static hook in the message system, installed just for the length of a draw call. Save data has
 * to be written before the screen opens, because the row count, meter and ratio are checked
 * straight after opening.
 */
#include "uIdRecord00.h"
#include "FwLive.h"
#include "MenuInput.h"
#include "ScreenTestSupport.h"
#include "cSprAnm.h"
#include "sAreaManager.h"
#include "sNetRuleMediator.h"
#include "sUnit.h"
#include "uFade.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// Button words for the fixture's frame(); they are bits of one pad word, so a single value stands
// for a single button.
constexpr u32 kRecordPadDown = 0x40, kRecordPadUp = 0x10, kRecordPadRight = 0x20, kRecordPadLeft = 0x80;

/// A record screen whose sounds are recorded.
using ListeningRecord = Listening<uIdRecord00>;

/// The layout: sprite 0 is one texel at the texture's centre.
std::vector<ItemSpec> recordItems() {
    // The scales are 8.8 fixed point, so 256 * 8 draws the one-texel sprite eight times its size.
    std::vector<ItemSpec> items;
    for (const char* name :
         {"000_koushi",      "001_bar0",      "002_bar1",      "003_titlebar",  "004_jissekibar0",
          "005_jissekibar1", "006_textbar",   "038_titlebar",  "008_country",   "009_playerchar",
          "011_classmeter0", "021_sentakubg", "022_ring0",     "023_ring1",     "024_bonustarget",
          "033_cursor_l0",   "034_cursor_l1", "035_cursor_r0", "036_cursor_r1", "037_cursor",
          "013_kunsho1",     "014_kunsho2",   "015_kunsho3",   "016_kunsho4",   "019_kunsho5",
          "020_kunsho6",     "021_kunsho7",   "022_kunsho8",   "023_kunsho9",   "024_kunsho10",
          "025_kunsho11",    "026_title1",    "027_title2",    "028_title3",    "029_title4",
          "030_title5",      "031_title6",    "032_title7",    "039_title8",    "040_title9",
          "041_title10",     "042_title11"})
        items.push_back({name, 0, 40, 40, 256 * 8, 256 * 8});
    // The meter gets a very wide base scale, 76800, so that a fraction of it can be measured
    // closely: half is 38400, and a fiftieth is still 1536.
    items.push_back({"012_classmeter1", 0, 700, 170, 256 * 300, 256 * 16});
    return items;
}

/// Texts drawn through the message system's string drawing, with where they went.
struct DrawnText {
    std::string mText;
    f32 x, y;
};
// The hook is a plain function without captures, so it reaches the current list through this
// pointer. It is null except while drawnTexts() is collecting.
std::vector<DrawnText>* gDrawn = nullptr;

// Sets up the systems for one game mode. The layout and definition are written before start(), and
// the mode is set before open() creates the screen. Tests fill the save data between construction
// and open().
struct RecordFixture : ScreenSystems {
    explicit RecordFixture(s32 mode) {
        mData.writeLayout("tool\\SprLayout\\jisseki00", recordItems());
        mData.writeDefinition("etc\\ranking\\rank_00", centreDefinition());
        start();
        sAreaManager::getInstance()->mGameMode = mode;
        // This flag is a global that the screen raises on closing, so an earlier test may have
        // left it at 1.
        gRecordStepDone = 0;
    }
    // The hook and the list pointer are static and outlive the fixture, so neither may keep
    // pointing at a list that is gone.
    ~RecordFixture() {
        sMessage::spDrawTextHook = nullptr;
        gDrawn = nullptr;
    }
    cInfoGame& game() { return info().mGame; }
    /// The screen on the flow's line, run past its fade-in.
    ListeningRecord& open() {
        // The definition is set before the unit is added, so the first move already finds its
        // sprites. After addUnit the manager holds the screen, and the fixture keeps a plain
        // pointer.
        mpScreen = new ListeningRecord;
        EXPECT_TRUE(mpScreen->getSprAnm()->setDefinition("etc\\ranking\\rank_00", &mTexture));
        sUnit::spInstance->addUnit(27, mpScreen);
        // Stops at the first frame that accepts input, or after 20. A screen that never gets there
        // is reported by the check below, which doesn't end the test.
        for (u32 i = 0; i < 20 && mpScreen->getMode() != uIdRecord00::ModeInput; ++i)
            frame();
        EXPECT_EQ(mpScreen->getMode(), u32(uIdRecord00::ModeInput));
        // Drops whatever played during opening, so tests compare just the sounds their own presses
        // cause.
        mpScreen->mSounds.clear();
        return *mpScreen;
    }
    // The word is held for one move and then released, so two calls with the same button count as
    // two separate presses. Without an argument the frame passes with no button held.
    void frame(u32 word = 0) {
        mPad.hold(word);
        sUnit::spInstance->move();
        mPad.hold(0);
    }
    /// The strings the records page draws.
    std::vector<DrawnText> drawnTexts(bool profile = false) {
        // The list is local and the hook writes to it through gDrawn, so both statics are cleared
        // before it is returned. Entries stay in drawing order, which the time test relies on.
        std::vector<DrawnText> drawn;
        gDrawn = &drawn;
        sMessage::spDrawTextHook = [](const char* text, const sMessage::Box& box,
                                      const sMessage::TextStyle&) {
            gDrawn->push_back({text, box.x, box.y});
        };
        if (profile)
            mpScreen->drawProfile(nullptr);
        else
            mpScreen->drawRecords(nullptr);
        sMessage::spDrawTextHook = nullptr;
        gDrawn = nullptr;
        return drawn;
    }
    /// The string drawn at (x, y); empty when none.
    static std::string at(const std::vector<DrawnText>& drawn, f32 x, f32 y) {
        // Exact float comparison works because the positions used are whole numbers, which f32
        // holds exactly. If two strings share a position, the first one drawn is returned.
        for (const DrawnText& t : drawn) {
            if (t.x == x && t.y == y)
                return t.mText;
        }
        return {};
    }

    TestPad mPad;
    SizedTexture mTexture{32, 32};
    ListeningRecord* mpScreen = nullptr;  // the unit manager's
};

// Writes a flag for missions 1 to 11 on all four difficulties, so old flags are erased too. With
// missions = 3, missions 1 to 3 get flag 1 on difficulty 2 and the rest get 0. Flags a test wants
// on top must be set after this call.
void clearMissions(cInfoGame& game, u32 missions) {
    for (u32 m = 1; m <= 11; ++m) {
        for (u32 d = 0; d < 4; ++d)
            game.setClearFlag(m, d, m <= missions && d == 2 ? 1 : 0);
    }
}

}  // namespace

// In mode 0 the count is the cleared missions plus one, so 3 gives 4 and 11 gives 12, but none
// cleared gives 0 and not 1. Mode 2 has one row once the trial was played. Mode 3 has all 12 rows
// or none.
TEST(Record, theRowsCountTheLeadingClearedMissionsThePlayedTrialOrAnyScoreAttackTime) {
    const struct {
        s32 mMode;
        u32 mMissions;
        u16 mPlayed;
        bool mScoreTime;
        s32 mRows;
    } cases[] = {
        {0, 0, 0, false, 0}, {0, 3, 0, false, 4}, {0, 11, 0, false, 12}, {2, 0, 0, false, 0},
        {2, 0, 1, false, 1}, {3, 0, 0, false, 0}, {3, 0, 0, true, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mMode << " " << c.mMissions);
        RecordFixture fixture(c.mMode);
        clearMissions(fixture.game(), c.mMissions);
        fixture.game().writeSave<u16>(cInfoGame::kTrialPlayed, c.mPlayed);
        // A single time in block 7 * 4 + 3 = 31 is enough to bring up all 12 rows.
        if (c.mScoreTime)
            fixture.game().writeSave<f32>(
                cInfoGame::kScoreAttackOffset + cInfoGame::kScoreAttackSize * (7 * 4 + 3), 100.0f);
        ListeningRecord& screen = fixture.open();
        EXPECT_EQ(screen.mPage, uIdRecord00::PageRecords);
        EXPECT_EQ(screen.mRowNum, c.mRows);
    }
}

TEST(Record, withThreeMissionsClearedTheSelectionWrapsBetweenOneAndThree) {
    RecordFixture fixture(0);
    clearMissions(fixture.game(), 3);
    // Mission 4 is not cleared, so counting stops at 3 and the row count stays 4 despite this
    // flag.
    fixture.game().setClearFlag(5, 0, 1);  // not after a gap
    ListeningRecord& screen = fixture.open();
    ASSERT_EQ(screen.mRowNum, 4);
    // The selection starts at 1 and runs from 1 to mRowNum - 1. Up from 1 wraps to 3, and Down
    // from 3 wraps to 1; row 0 is never selected.
    const struct {
        u32 mWord;
        s32 mRow;
    } steps[] = {
        {kRecordPadUp, 3}, {kRecordPadUp, 2}, {kRecordPadDown, 3}, {kRecordPadDown, 1}, {kRecordPadDown, 2}};
    for (const auto& step : steps) {
        fixture.frame(step.mWord);
        EXPECT_EQ(screen.mRowSel, step.mRow);
    }
    // Five moves give five sounds numbered 0, the two wrapping ones included.
    EXPECT_EQ(screen.mSounds, std::vector<s32>(5, 0));
}

// With a row count of 0 the selection rests at 1, and Up and Down neither move it nor make a
// sound.
TEST(Record, withNothingRecordedOnlyBackWorksAndClosingRaisesTheFlowsFlag) {
    RecordFixture fixture(0);
    clearMissions(fixture.game(), 0);
    ListeningRecord& screen = fixture.open();
    fixture.frame(kRecordPadDown);
    fixture.frame(kRecordPadUp);
    EXPECT_EQ(screen.mRowSel, 1);
    EXPECT_TRUE(screen.mSounds.empty());
    fixture.frame(menu::kPadB);
    EXPECT_EQ(screen.getMode(), u32(uIdRecord00::ModeFadeOut));
    EXPECT_EQ(screen.mSounds, std::vector<s32>({2}));
    // The fade-out takes several frames, so this waits for the global flag, with 60 frames as the
    // limit. The status, the flag and the final mode must then agree.
    for (u32 i = 0; i < 60 && !gRecordStepDone; ++i)
        fixture.frame();
    EXPECT_EQ(screen.mStatus, 1);
    EXPECT_EQ(gRecordStepDone, 1);
    EXPECT_EQ(screen.getMode(), u32(uIdRecord00::ModeDone));
}

TEST(Record, theBonusLettersShowTheCollectedOnesOfTheSelectedMission) {
    RecordFixture fixture(0);
    clearMissions(fixture.game(), 2);
    // Bit 0 marks the clear and bit k + 1 marks letter k. So 0x2 is letter 0, E, and 0x10 is
    // letter 3, T.
    fixture.game().setClearFlag(1, 0, 1 | 0x2 | 0x10);  // E and T of EARTH
    ListeningRecord& screen = fixture.open();
    // Letters map to sprite code + 49: E is 69 + 49 = 118 and T is 84 + 49 = 133. Z would be 139,
    // and 140 right after it stands for a letter not collected. EARTH has five letters, so slots 5
    // to 7 are hidden and their sprites are not compared.
    const u16 expected[8] = {'E' + 49, 140, 140, 'T' + 49, 140, 0, 0, 0};
    for (u32 k = 0; k < 8; ++k) {
        EXPECT_EQ(screen.letterItem(k)->mIsDisp, k < 5 ? 1 : 0) << k;
        if (k < 5) {
            EXPECT_EQ(screen.letterItem(k)->mSprId, expected[k]) << k;
        }
    }
    // Each difficulty has eight slots, so item 8 is the first letter of difficulty 1.
    EXPECT_EQ(screen.letterItem(8)->mSprId, 140) << "difficulty 1 has none";
    fixture.frame(kRecordPadDown);  // mission 2: STORM, none collected
    EXPECT_EQ(screen.letterItem(0)->mSprId, 140);
    EXPECT_EQ(screen.letterItem(4)->mIsDisp, 1);
}

// The stored combo is one higher than the shown one: 2 shows 1 and 9 shows 8. A stored 0 must show
// 0 and not wrap below zero. Scores are held between 0 and 999999999.
TEST(Record, theScoreAttackValuesShowAComboOfOneAndAScoreOfZeroAsZero) {
    const struct {
        s32 mScore;
        u16 mCombo;  // stored plus one
        const char* mShownScore;
        const char* mShownCombo;
    } cases[] = {
        {0, 1, "0", "0"}, {-5, 0, "0", "0"}, {1234, 2, "1234", "1"}, {2000000000, 9, "999999999", "8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mScore);
        RecordFixture fixture(3);
        const u32 block = cInfoGame::kScoreAttackOffset + cInfoGame::kScoreAttackSize * (1 * 4 + 0);
        // The time comes first in the block, and without one this mode has no rows. The score
        // follows at byte 20 and the combo at byte 24.
        fixture.game().writeSave<f32>(block, 30.0f);
        fixture.game().writeSave<s32>(block + 20, c.mScore);
        fixture.game().writeSave<u16>(block + 24, c.mCombo);
        fixture.open();
        const std::vector<DrawnText> drawn = fixture.drawnTexts();
        EXPECT_EQ(RecordFixture::at(drawn, 1088.0f, 144.0f), c.mShownScore);
        EXPECT_EQ(RecordFixture::at(drawn, 1088.0f, 184.0f), c.mShownCombo);
    }
}

TEST(Record, timesShowAsHoursMinutesAndSecondsClampedTo9999Hours) {
    const struct {
        f32 mFrames;
        // The middle case is 1 hour, 2 minutes and 37 seconds, or 3757 seconds at 29.97 frames
        // each. The extra frame keeps rounding from dropping it to 36 seconds. 4.0e9 frames would
        // be about 37,000 hours, far over the limit.
        const char* mDigits;  // seconds' ones and tens, minutes' ones and tens, the hours
    } cases[] = {
        {0.0f, "0,0,0,0,0"}, {(3600.0f + 2 * 60 + 37) * 29.97f + 1.0f, "7,3,2,0,1"}, {4.0e9f, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mFrames);
        RecordFixture fixture(0);
        clearMissions(fixture.game(), 1);
        // Adding one record size skips record 0, so the time lands in record 1, the row selected
        // on opening.
        fixture.game().writeSave<f32>(cInfoGame::kMissionRecordOffset + cInfoGame::kMissionRecordSize +
                                          cInfoGame::kRecordTimer,
                                      c.mFrames);
        fixture.open();
        std::string digits;
        for (const DrawnText& t : fixture.drawnTexts()) {
            // The parts of the time share this height and are joined in drawing order, lowest
            // digit first. The hours are one string and come last.
            if (t.y == 184.0f)
                digits += (digits.empty() ? "" : ",") + t.mText;
        }
        if (c.mDigits) {
            EXPECT_EQ(digits, c.mDigits);
        } else {
            // Takes the text after the last comma, which is the hours. Without a comma, rfind
            // gives npos, npos + 1 is 0, and the whole string is compared.
            EXPECT_EQ(digits.substr(digits.rfind(',') + 1), "9999") << "clamped to 1,078,916,352 frames";
        }
    }
}

TEST(Record, theProfileListsStartWithKindFiveAndMedalZeroInTheMiddleAndScrollWithWrap) {
    RecordFixture fixture(1);
    // The numbers differ from entry to entry, so a drawn count tells which entry it came from.
    // Wins are four bytes apart and medals two.
    for (u32 k = 0; k < 11; ++k)
        fixture.game().writeSave<s32>(cInfoGame::kRankedWins + 4 * k, s32(100 + k));
    for (u32 k = 0; k < 20; ++k)
        fixture.game().writeSave<u16>(cInfoGame::kMedalCounts + 2 * k, u16(200 + k));
    ListeningRecord& screen = fixture.open();
    ASSERT_EQ(screen.mPage, uIdRecord00::PageProfile);
    std::vector<DrawnText> drawn = fixture.drawnTexts(true);
    for (u32 i = 0; i < 11; ++i) {
        EXPECT_EQ(screen.winKindAt(i), s32(i));
        EXPECT_EQ(screen.winItem(i)->mSprId, 194 + i);
        EXPECT_EQ(RecordFixture::at(drawn, 208.0f + 80.0f * f32(i), 240.0f), std::to_string(100 + i));
        // Eleven of the 20 medals are visible. Position 0 shows medal 15, position 5 shows (5 +
        // 15) % 20 = 0, and position 10 shows medal 5.
        const s32 medal = s32((i + 15) % 20);
        EXPECT_EQ(screen.medalKindAt(i), medal);
        EXPECT_EQ(screen.medalItem(i)->mSprId, 205 + medal);
        EXPECT_EQ(RecordFixture::at(drawn, 208.0f + 80.0f * f32(i), 320.0f), std::to_string(200 + medal));
    }
    EXPECT_EQ(screen.medalKindAt(5), 0);
    // Left from 0 wraps to the last entry: 10 for the eleven win kinds, 19 for the 20 medals. Two
    // steps right from 19 pass through 0 to 1. The win list keeps its 10 because the focus has
    // moved to the medals.
    fixture.frame(kRecordPadLeft);
    EXPECT_EQ(screen.mWinScroll, 10);
    fixture.frame(kRecordPadDown);
    EXPECT_EQ(screen.mListFocus, 1);
    fixture.frame(kRecordPadLeft);
    EXPECT_EQ(screen.mMedalScroll, 19);
    fixture.frame(kRecordPadRight);
    fixture.frame(kRecordPadRight);
    EXPECT_EQ(screen.mMedalScroll, 1);
    EXPECT_EQ(screen.mWinScroll, 10);
}

TEST(Record, theProfileCursorMarksTheMiddleItemOfTheFocusedList) {
    RecordFixture fixture(1);
    ListeningRecord& screen = fixture.open();
    // The first pass holds no button and checks the list focused on opening; the second moves the
    // focus down. The middle item is at 208 + 80 * 5 = 608, and the cursor sits 16 above the
    // counts at 240 and 320.
    for (const auto& [word, focus, y] : {std::tuple{0u, 0, 224}, std::tuple{kRecordPadDown, 1, 304}}) {
        fixture.frame(word);
        ASSERT_EQ(screen.mListFocus, focus);
        // The strings are not needed here; the page is drawn so the cursor item is checked as the
        // draw leaves it.
        fixture.drawnTexts(true);
        const uSprMap& mark = *screen.findItem(ZeText("037_cursor"));
        EXPECT_EQ(mark.mIsDisp, 1) << focus;
        EXPECT_EQ(mark.mSprId, 141) << focus;
        EXPECT_EQ(mark.mPrio, 65u) << focus;
        EXPECT_EQ(mark.mPosHDTV.mX, 608) << focus;
        EXPECT_EQ(mark.mPosHDTV.mY, y) << focus;
        EXPECT_EQ(mark.mScaleHDTV.mW, 192) << "three quarters, in 8.8";
        EXPECT_EQ(mark.mScaleHDTV.mH, 192);
        EXPECT_EQ(mark.mColor, 0xFFA04B00u);
    }
}

TEST(Record, theClassMeterFillsBetweenTheRanksPointsAndTheRatioNeedsADivisor) {
    // Points below the previous rank's give an empty meter, not a negative width. A divisor of 0
    // gives the ratio -1, which stays distinct from a true 0 / 4 = 0.
    const struct {
        u32 mRank;
        s32 mPointsAbove;  // above the points of the rank before
        f32 mFraction;
        s32 mKills, mDivisor;
        f32 mRatio;
    } cases[] = {{3, -10, 0.0f, 5, 0, -1.0f}, {3, 0, 0.0f, 5, 2, 2.5f}, {0, 0, 0.0f, 0, 4, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mRank);
        RecordFixture fixture(1);
        // Rank 0 has no rank before it, so its lower bound is 0 and the points table is not asked
        // for index -1.
        const s32 below = c.mRank == 0 ? 0 : sNetRuleMediator::getRankPoints(s32(c.mRank) - 1);
        fixture.game().writeSave<u32>(cInfoGame::kSkarrowRankOffset, c.mRank);
        fixture.game().writeSave<s32>(cInfoGame::kSkarrowRankPointOffset, below + c.mPointsAbove);
        fixture.game().writeSave<s32>(cInfoGame::kOnlineStats + 4, c.mKills);
        fixture.game().writeSave<s32>(cInfoGame::kOnlineStats + 16, c.mDivisor);
        ListeningRecord& screen = fixture.open();
        const uSprMap* meter = screen.findItem(ZeText("012_classmeter1"));
        EXPECT_EQ(meter->mScaleHDTV.mW, s32(f32(meter->mBaseScaleHDTV.mW) * c.mFraction));
        EXPECT_FLOAT_EQ(screen.mRatio, c.mRatio);
    }
    // Halfway between two ranks' points.
    RecordFixture fixture(1);
    // Rank 5 fills from the points of rank 4 to those of rank 5.
    const s32 below = sNetRuleMediator::getRankPoints(4), above = sNetRuleMediator::getRankPoints(5);
    fixture.game().writeSave<u32>(cInfoGame::kSkarrowRankOffset, 5);
    fixture.game().writeSave<s32>(cInfoGame::kSkarrowRankPointOffset, below + (above - below) / 2);
    ListeningRecord& screen = fixture.open();
    const uSprMap* meter = screen.findItem(ZeText("012_classmeter1"));
    // The halved point difference is a whole number and may lose half a point, so the width may be
    // off by a fiftieth of the base.
    EXPECT_NEAR(meter->mScaleHDTV.mW, meter->mBaseScaleHDTV.mW / 2, meter->mBaseScaleHDTV.mW / 50);
}

TEST(Record, killingTheScreenTakesItsFadeAlongAndAFadeGoneEarlyCountsAsFinished) {
    RecordFixture fixture(0);
    {
        // This screen is never added to the unit manager, so no frame runs between kill() and the
        // checks. The kill is just a request at this point, which is why the fade's state can
        // still be read.
        ListeningRecord screen;
        ASSERT_NE(screen.mpFade, nullptr);
        uFade* fade = screen.mpFade;
        screen.kill();
        EXPECT_EQ(screen.mpFade, nullptr);
        EXPECT_EQ(fade->getState(), u32(cUnit::StateKillRequested));
    }
    // open() would run past the fade-in, so the screen is set up by hand and its fade is killed
    // before the first frame. The screen must drop the pointer and go on to input instead of
    // waiting for it.
    auto* screen = new ListeningRecord;
    EXPECT_TRUE(screen->getSprAnm()->setDefinition("etc\\ranking\\rank_00", &fixture.mTexture));
    sUnit::spInstance->addUnit(27, screen);
    screen->mpFade->kill();
    fixture.frame();
    fixture.frame();
    fixture.frame();
    EXPECT_EQ(screen->mpFade, nullptr);
    EXPECT_EQ(screen->getMode(), u32(uIdRecord00::ModeInput));
}

TEST(Record, theProfileStatisticsFillTheirSlotsCappedWithTheRatioAndTheMissingName) {
    RecordFixture fixture(1);
    cInfoGame& game = fixture.game();
    game.writeSave<s32>(cInfoGame::kRankedMatches, 12);
    game.writeSave<s32>(cInfoGame::kRankedKills, 2000000000);
    const s32 words[9] = {7, 9, 2100000000, 8, 4, 0, 66, 0, 88};
    for (u32 n = 0; n < 9; ++n)
        game.writeSave<s32>(cInfoGame::kOnlineStats + 4 * n, words[n]);
    // The value at byte 20 is a float and replaces words[5], so it has to be written after the
    // loop.
    game.writeSave<f32>(cInfoGame::kOnlineStats + 20, 42.75f);
    ListeningRecord& screen = fixture.open();
    EXPECT_FLOAT_EQ(screen.mRatio, 9.0f / 4.0f);
    FwLiveConfig& config = fwLiveConfig();
    // The configuration is shared and reached by reference, so a copy is kept and put back right
    // after the draw.
    const FwLiveConfig saved = config;
    config = FwLiveConfig();
    config.mIsSet = true;  // nobody signed in: no name to read
    const std::vector<DrawnText> drawn = fixture.drawnTexts(true);
    config = saved;
    // Ranked kills are capped at 999999999, while the 2100000000 of the online words is shown in
    // full. 42.75 loses its fraction. The ratio is words 1 and 4, 9 / 4 = 2.25, and its first and
    // last digits are checked at 572 and 608.
    const struct {
        f32 x, y;
        const char* mText;
    } slots[] = {
        {608, 374, "12"},     {608, 418, "7"},   {608, 462, "999999999"}, {608, 506, "4"},
        {608 - 36, 550, "2"}, {608, 550, "5"},   {1152, 374, "42"},       {1152, 418, "2100000000"},
        {1152, 462, "66"},    {1152, 506, "88"}, {1152, 550, "8"},        {160, 165, "----"},
    };
    for (const auto& slot : slots)
        EXPECT_EQ(RecordFixture::at(drawn, slot.x, slot.y), slot.mText) << slot.x << "," << slot.y;
}
