/*
 * Checks the step word that says where the game is, the tables it indexes and the game area that
 * runs a chapter from it. The word in aVelderGame::mMissionStageNo holds the mode in bits 30 and
 * 31, the step in bits 24 to 29, the chapter from bit 20 and the stage from bit 8. Word and game
 * mode together choose the table, and loading, restarting and the jump menu go through the word.
 * The table tests need no area; the others use the rig's and call its phases by hand, so each call
 * is one step.
 */
#include "aVelderGame.h"
#include "ChapterInfo.h"
#include "GameAreaSupport.h"
#include "StageTestSupport.h"
#include "ZeProperty.h"
#include "cChapterBase.h"
#include "cChapterSingleGame.h"
#include "sAreaManager.h"
#include "sCamera.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A chapter that ends with a chosen code on its first move.
class EndingChapter : public cChapterBase {
public:
    explicit EndingChapter(s32 code) : mCode(code) {}
    // Code 0 ends nothing: the chapter then goes on running, which some tests use to keep one
    // alive.
    void move() override { mEndCode = mCode; }
    s32 mCode;
};

class GameAreaTest : public GameAreaRig {};

// For 0x2DA6110A the top byte is 0x2D, which gives step 45; for 0x41E08100 it is 0x41, and the
// mask removes the mode bit and leaves 1.
u32 stepOf(u32 word) { return (word >> 24) & 0x3F; }

TEST(StepTables, everyWordCarriesItsOwnStepAndEveryStageListEnds) {
    const struct {
        const char* mpName;
        const StepInfo* mpSteps;
        u32 mCount;
        u32 mMode;
    } arrays[] = {{"story", kStorySteps, 57, 0},
                  {"score attack", kScoreAttackSteps, 57, 0},
                  {"trial", kTrialSteps, 60, 0},
                  {"online", kOnlineSteps, 5, 1}};
    // A word's step field has to equal its row, because the field is the index used to load the
    // row again.
    for (const auto& a : arrays) {
        for (u32 i = 0; i < a.mCount; ++i) {
            const StepInfo& step = a.mpSteps[i];
            ASSERT_NE(step.mpName, nullptr) << a.mpName << " " << i;
            EXPECT_EQ(stepOf(step.mWord), i) << a.mpName << " " << step.mpName;
            EXPECT_EQ(step.mWord >> 30, a.mMode) << a.mpName << " " << step.mpName;
            // A stage list ends at an entry without a name; the cap of 64 stops the walk when that
            // entry is absent.
            u32 length = 0;
            for (const StageInfo* stage = step.mpStages; stage && stage->mpName && length < 64; ++stage)
                ++length;
            if (step.mpStages) {
                EXPECT_GT(length, 0u) << step.mpName;
                EXPECT_EQ(step.mpStages[length].mWord, -1) << a.mpName << " " << step.mpName;
            }
        }
        // The online table has one more named row, Chapter End, behind its five steps, so its end
        // lies one row later.
        EXPECT_EQ(a.mpSteps[a.mCount + (a.mMode == 1 ? 1 : 0)].mpName, nullptr) << a.mpName << " ends";
    }
    EXPECT_STREQ(kStorySteps[58].mpName, "Bench");
    // The benchmark row lies behind the nameless row 57 that ends the story steps, so a walk by
    // name never reaches it, and its word names step 0x21 = 33 instead of its own index 58.
    EXPECT_EQ(kStorySteps[58].mWord, 0x21840101u) << "the benchmark word carries step 33";
    EXPECT_EQ(kStorySteps[59].mpName, nullptr);
    EXPECT_EQ(kStorySteps[45].mWord, 0x2DA6110Au);
    EXPECT_EQ(kScoreAttackSteps[45].mWord, kStorySteps[45].mWord);
    EXPECT_EQ(kScoreAttackSteps[9].mpStages, kStorySteps[9].mpStages);
    EXPECT_EQ(kTrialSteps[24].mWord, 0x18622401u);
    EXPECT_STREQ(kOnlineSteps[5].mpName, "Chapter End");
    EXPECT_EQ(kOnlineSteps[5].mWord, 0u);
    EXPECT_EQ(kOnlineSteps[1].mWord, 0x41E08100u);
}

TEST(StepTables, everyChapterRowStartsAndCountsAsListed) {
    const struct {
        const ChapterInfo* mpTable;
        const StepInfo* mpSteps;
        // First step index and step count of each row. The story rows join without gaps, ending at
        // 46 + 11 = 57, while the other two tables leave steps out: score attack's row 0 covers 0
        // to 3 and row 1 starts at 5.
        std::vector<std::pair<u32, s32>> mRows;
    } tables[] = {
        {kStoryChapters,
         kStorySteps,
         {{0, 4},
          {4, 3},
          {7, 3},
          {10, 4},
          {14, 3},
          {17, 3},
          {20, 6},
          {26, 5},
          {31, 6},
          {37, 4},
          {41, 5},
          {46, 11}}},
        {kScoreAttackChapters,
         kScoreAttackSteps,
         {{0, 4},
          {5, 2},
          {8, 2},
          {11, 2},
          {15, 2},
          {18, 2},
          {21, 4},
          {27, 4},
          {32, 4},
          {38, 2},
          {42, 4},
          {49, 5}}},
        {kTrialChapters,
         kTrialSteps,
         {{0, 5},
          {5, 3},
          {8, 3},
          {11, 3},
          {15, 3},
          {18, 3},
          {23, 3},
          {29, 3},
          {34, 3},
          {38, 3},
          {42, 3},
          {45, 3},
          {52, 3},
          {55, 3}}},
    };
    for (const auto& t : tables) {
        u32 row = 0;
        for (; row < t.mRows.size(); ++row) {
            EXPECT_EQ(t.mpTable[row].mpSteps, t.mpSteps + t.mRows[row].first) << t.mpTable[row].mpName;
            EXPECT_EQ(t.mpTable[row].mStepCount, t.mRows[row].second) << t.mpTable[row].mpName;
        }
        // Only the story table goes on after its missions, with the online chapter, whose 6 steps
        // include Chapter End, and the test chapter; both are passed before the end row is
        // checked.
        if (t.mpTable == kStoryChapters) {
            EXPECT_STREQ(t.mpTable[row].mpName, "Chapter LIVE Op");
            EXPECT_EQ(t.mpTable[row].mpSteps, kOnlineSteps);
            EXPECT_EQ(t.mpTable[row].mStepCount, 6);
            EXPECT_STREQ(t.mpTable[row + 1].mpName, "Chapter Test");
            EXPECT_EQ(t.mpTable[row + 1].mStepCount, 7);
            row += 2;
        }
        EXPECT_EQ(t.mpTable[row].mpSteps, nullptr);
        EXPECT_EQ(t.mpTable[row].mStepCount, -1);
    }
    EXPECT_STREQ(kStoryChapters[2].mpName, "Mission 02");
    EXPECT_STREQ(kTrialChapters[0].mpName, "TrialBattle NONE");
    EXPECT_STREQ(kScoreAttackChapters[11].mpName, "ScoreAttack 11");
    EXPECT_EQ(kTestSteps[5].mpStages, kOnlineSteps[1].mpStages) << "Test Live uses the online list";
}

TEST_F(GameAreaTest, theTestStepsCarryTheirOwnWordsAndLoadByTheirStepField) {
    const struct {
        const char* mpName;
        u32 mWord;
    } rows[] = {{"Test Etc", 0x80F00000},       {"Test Effect Test", 0x84F00000}, {"Test Em Set", 0x81F00000},
                {"Test Em Simple", 0x82F00000}, {"Test Om Simple", 0x83F00000},   {"Test Live", 0x40E00000},
                {"Convert", 0x80F00000}};
    for (u32 i = 0; i < std::size(rows); ++i) {
        EXPECT_STREQ(kTestSteps[i].mpName, rows[i].mpName);
        EXPECT_EQ(kTestSteps[i].mWord, rows[i].mWord) << rows[i].mpName;
    }
    EXPECT_EQ(kTestSteps[std::size(rows)].mpName, nullptr);
    // A mode-2 word loads the row its step field indexes, whatever step that row's own word names.
    aVelderGame::mMissionStageNo = 0x82000000u | 0x12345;
    // Step field 2 picks row 2, Test Em Set, and the whole word is replaced by that row's
    // 0x81F00000, which itself names step 1. Loading a second time would therefore give a
    // different row.
    aVelderGame::loadStepWord();
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x81F00000u);
}

TEST_F(GameAreaTest, aStepWordLoadsOnlyWithinItsModesSteps) {
    // The last valid step and the first one past it for each table: 60 steps in trial, 57 in story
    // and score attack.
    const struct {
        s32 mGameMode;
        u32 mStep;
        bool mLoads;
    } cases[] = {{2, 59, true}, {2, 60, false}, {0, 56, true}, {0, 57, false}, {3, 56, true}, {3, 57, false}};
    for (const auto& c : cases) {
        mpAreas->mGameMode = c.mGameMode;
        // The low 0x77 marks the word as not yet loaded; a step out of range must leave it exactly
        // as it was. Steps up to 60 fit in the six bits, so the mode stays 0.
        const u32 before = c.mStep << 24 | 0x77;
        aVelderGame::mMissionStageNo = before;
        aVelderGame::loadStepWord();
        const StepInfo* steps = c.mGameMode == 2   ? kTrialSteps
                                : c.mGameMode == 3 ? kScoreAttackSteps
                                                   : kStorySteps;
        EXPECT_EQ(aVelderGame::mMissionStageNo, c.mLoads ? steps[c.mStep].mWord : before)
            << c.mGameMode << " " << c.mStep;
    }
    mpAreas->mGameMode = 0;
    // The mode bits decide before the game mode does: this loads from the online table although
    // the game mode is 0.
    aVelderGame::mMissionStageNo = 0x42000000;  // online step 2
    aVelderGame::loadStepWord();
    EXPECT_EQ(aVelderGame::mMissionStageNo, kOnlineSteps[2].mWord);
    aVelderGame::mMissionStageNo = 0xC2000000;
    aVelderGame::loadStepWord();
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0xC2000000u) << "mode 3 loads nothing";

    aVelderGame::mMissionStageNo = 0x3F123456;
    // Only the six step bits change: 0x3F becomes 0x05 and the lower 24 bits stay.
    aVelderGame::setStep(5);
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x05123456u);
    // Returns the new step and also writes it into the word.
    EXPECT_EQ(aVelderGame::nextStep(0), 6u);
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x06123456u);
    EXPECT_EQ(aVelderGame::getStepCount(), 57u);
    mpAreas->mGameMode = 2;
    EXPECT_EQ(aVelderGame::getStepCount(), 60u);
    EXPECT_EQ(aVelderGame::getChapterTable(), kTrialChapters);
}

TEST_F(GameAreaTest, theNextChapterWordIsTheNextRowsFirstStep) {
    // Chapter 10 leads to row 11, which starts at step 46. Chapter 11 is the last mission and
    // gives 0, although the story table has two more rows behind it.
    const struct {
        u32 mChapter;
        u32 mWord;
    } cases[] = {{0, kStorySteps[4].mWord}, {10, kStorySteps[46].mWord}, {11, 0}};
    for (const auto& c : cases) {
        aVelderGame::mMissionStageNo = c.mChapter << 20;
        EXPECT_EQ(aVelderGame::getNextChapterWord(), c.mWord) << c.mChapter;
    }
    // The same chapter 0 now leads to step 5, because the game mode selects the trial table.
    mpAreas->mGameMode = 2;
    aVelderGame::mMissionStageNo = 0;
    EXPECT_EQ(aVelderGame::getNextChapterWord(), kTrialSteps[5].mWord);
}

TEST_F(GameAreaTest, aChapterEndLeavesForTheFrontEndEntryOfItsCode) {
    // Code 1 goes to type 2 and code 3 to type 0, both with parameter 255. Code 2 goes to type 3
    // and depends on the old parameter: 4 is kept, 7 becomes 2.
    const struct {
        s32 mCode;
        u8 mDemoParamBefore;
        s32 mDemoType;
        u8 mDemoParam;
    } cases[] = {{1, 0, 2, 255}, {2, 4, 3, 4}, {2, 7, 3, 2}, {3, 0, 0, 255}};
    for (const auto& c : cases) {
        mpGame->mRno = 1;
        mpGame->mpChapter = new EndingChapter(c.mCode);
        mpAreas->mDemoParam = c.mDemoParamBefore;
        // Type 9 and no next area are markers, so the values checked below must come from the
        // area's own steps.
        mpAreas->mDemoType = 9;
        mpAreas->mNextAreaIdx = sAreaBase::kNoArea;
        // Leaving takes two calls: the first moves the chapter, sees its code and drops it, the
        // second sets the demo entry and the next area.
        mpGame->mainPhase();
        EXPECT_EQ(mpGame->mpChapter, nullptr) << c.mCode;
        mpGame->mainPhase();
        EXPECT_EQ(mpAreas->mDemoType, c.mDemoType) << c.mCode;
        EXPECT_EQ(mpAreas->mDemoParam, c.mDemoParam) << c.mCode;
        EXPECT_EQ(mpAreas->mNextAreaIdx, 2u) << c.mCode;
    }
    mpGame->mRno = 1;
    mpGame->mpChapter = new EndingChapter(0);
    mpGame->mainPhase();
    EXPECT_NE(mpGame->mpChapter, nullptr) << "code 0 keeps running";
}

TEST_F(GameAreaTest, restartingWithAWordCreatesTheChapterAgainOnTheFifthCall) {
    mpGame->mRno = 1;
    mpGame->mpChapter = new EndingChapter(0);
    // Drops the chapter at once and stores the word, but leaves the making of the new chapter to
    // later calls of mainPhase.
    aVelderGame::restartWithWord(0x04100000);
    EXPECT_EQ(mpGame->mpChapter, nullptr);
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x04100000u);
    for (u32 call = 1; call <= 4; ++call) {
        mpGame->mainPhase();
        // Only the low byte is the step: it stays at 2 for three calls and falls to 0 on the
        // fourth, which makes the next call the creating one.
        EXPECT_EQ(mpGame->mRno & 0xFF, call < 4 ? 2u : 0u) << call;
    }
    mpGame->mainPhase();
    EXPECT_EQ(mpGame->mRno, 1u) << "the fifth call creates the chapter";
    EXPECT_NE(zeCast<cChapterSingleGame>(mpGame->mpChapter), nullptr) << "the story chapter of game mode 0";
    EXPECT_EQ(mpAreas->mNextAreaIdx, sAreaBase::kNoArea) << "the area stays";

    aVelderGame::mMissionStageNo = 0xC0000000;  // mode 3
    // Step 0 is the creating step; set by hand, it skips the wait.
    mpGame->mRno = 0;
    mpGame->mainPhase();
    EXPECT_EQ(mpGame->mpChapter, nullptr);
}

TEST_F(GameAreaTest, theJumpMenuOffersEveryStepAndListedStageOfARow) {
    ZePropertyList list;
    mpGame->registerStageMenu(list);
    using P = ZeProperty;
    // A chapter row becomes a page, a step without listed stages an event, and a step with stages
    // a page of its own with one event per stage. In 0x06111100 the step is 6, the chapter 1 and
    // the stage 0x111, so the two stages of Mission01 differ only in the stage field.
    const struct {
        u16 mType;
        const char* mpName;
        u32 mValue;
    } expected[] = {
        {P::TypePageBegin, "Mission 00", 0},
        {P::TypeEvent32, "d22x06", 0x00000000},
        {P::TypeEvent32, "d22x00", 0x01022300},
        {P::TypePageBegin, "Mission00", 0},
        {P::TypeEvent32, "Stage223", 0x02022300},
        {P::TypePageEnd, "", 0},
        {P::TypeEvent32, "d22x02", 0x03000000},
        {P::TypePageEnd, "", 0},
        {P::TypePageBegin, "Mission 01", 0},
        {P::TypeEvent32, "d70000", 0x04100000},
        {P::TypeEvent32, "InterMission01", 0x05110400},
        {P::TypePageBegin, "Mission01", 0},
        {P::TypeEvent32, "Stage104", 0x06110400},
        {P::TypeEvent32, "Stage111", 0x06111100},
        {P::TypePageEnd, "", 0},
        {P::TypePageEnd, "", 0},
    };
    // Strictly more, since further chapters follow the two listed; it also keeps at(i) within the
    // list.
    ASSERT_GT(list.count(), std::size(expected));
    for (u32 i = 0; i < std::size(expected); ++i) {
        const ZeProperty* entry = list.at(i);
        EXPECT_EQ(entry->getType(), expected[i].mType) << i;
        EXPECT_STREQ(entry->getName(), expected[i].mpName) << i;
        // Only events carry a word in their count; pages are compared by type and name.
        if (expected[i].mType == P::TypeEvent32) {
            EXPECT_EQ(entry->getCount(), expected[i].mValue) << expected[i].mpName;
        }
    }
    // Entry 4 is Stage223 inside the Mission00 page.
    const ZeProperty* stage = list.at(4);
    stage->callEvent();
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x02022300u) << "an entry restarts with its word";
    EXPECT_EQ(mpGame->mRno & 0xFF, 2u);
}

TEST_F(GameAreaTest, onlyKindOneOnStage502HasTheZone) {
    // The stage number sits above the low byte of the word, so 0x502 is shifted by 8.
    aVelderGame::mMissionStageNo = 0x502 << 8;
    // The x limit is strict: -80201 lies inside and -80200 no longer does. The later points lie
    // far beyond it, so there only the kind or the stage can be the reason for the refusal.
    EXPECT_TRUE(aVelderGame::isInStageZone(1, {-80201.0f, -10401.0f, 0.0f}));
    EXPECT_FALSE(aVelderGame::isInStageZone(1, {-80200.0f, -10401.0f, 0.0f}));
    EXPECT_FALSE(aVelderGame::isInStageZone(0, {-90000.0f, -20000.0f, 0.0f}));
    aVelderGame::mMissionStageNo = 0x501 << 8;
    EXPECT_FALSE(aVelderGame::isInStageZone(1, {-90000.0f, -20000.0f, 0.0f}));
}

TEST_F(GameAreaTest, theCodeLettersAreThoseOfTheChaptersWordsCountedFromOne) {
    // Letters count from 0 for A, so O is 14, and -1 means there is none. Position 8 of word 11,
    // STARDUST, is its last T; 0, 9 and the largest unsigned value are refused, as is chapter 12.
    const struct {
        u32 mChapter;
        u32 mPosition;
        s32 mLetter;
    } cases[] = {
        {0, 1, 'O' - 'A'},  {0, 6, 'L' - 'A'},   {1, 3, 'R' - 'A'},   {3, 1, 'M' - 'A'},
        {11, 8, 'T' - 'A'}, {1, 6, -1},          {1, 0, -1},          {11, 9, -1},
        {12, 1, -1},        {0xFFFFFFFF, 1, -1}, {0, 0xFFFFFFFF, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mChapter << " " << c.mPosition);
        EXPECT_EQ(aVelderGame::getCodeLetter(c.mChapter, c.mPosition), c.mLetter);
    }
    EXPECT_STREQ(aVelderGame::kCodeWords[11], "STARDUST");
}

TEST_F(GameAreaTest, initPutsViewportZeroBackUnlessATitleMenuEntryIsChosen) {
    sCamera::Viewport& viewport = sCamera::spInstance->getViewport(0);
    // Both values are set up again in each pass: entry 0 has to change the mode and clear the bit,
    // entry 1 has to leave both as they are.
    for (const s32 menu : {0, 1}) {
        mpAreas->mTitleMenuNo = menu;
        viewport.mMode = sCamera::ModeKeep;
        viewport.mAttr |= 0x4000;
        EXPECT_TRUE(mpGame->initPhase());
        EXPECT_EQ(viewport.mMode, menu ? sCamera::ModeKeep : sCamera::ModeWhole) << menu;
        EXPECT_EQ((viewport.mAttr & 0x4000) != 0, menu != 0) << menu;
    }
    mpAreas->mTitleMenuNo = 0;
}

}  // namespace
