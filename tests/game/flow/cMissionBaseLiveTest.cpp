/*
 * Checks the online statistics rows and achievements that a mission or a trial battle sends for
 * the signed-in user. The fixture builds the main object and game area, starts vdNet and marks
 * user 0 as online; the tests then vary difficulty, chapter, link, failing calls and save data.
 * Writes go through cMissionBase::writeStats, cMissionBase::checkAchievements and
 * cChapterTrialBattleGame::writeTrialStats, and are read back from the stored rows, through
 * statsRead or from the achievement list. The rows must be cleared and the list measured from a
 * remembered length, or results of earlier steps would mix in.
 */
#include "FwLive.h"
#include "FwLiveNet.h"
#include "GameAreaSupport.h"
#include "StageTestSupport.h"
#include "cChapterTrialBattleGame.h"
#include "cInfoGame.h"
#include "cMissionBase.h"
#include "sInfoManager.h"
#include "sStorage.h"
#include "vdNet.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr u64 kUserId = 0x0009000012345678ull;

/// A signed-in online user with the link up and the network layer started.
class LiveStatsTest : public testing::Test {
protected:
    void SetUp() override {
        // The order counts: the singletons below are read once the main object exists, and live()
        // goes through vdNet::current(), so it is used after vdNet::init().
        mpMain.reset(makeStageMain());
        ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
        vdNet::init();
        FwLiveConfig& config = fwLiveConfig();
        mSavedConfig = config;
        config.mIsSet = true;
        config.mUser[0].mSignInState = kFwLiveOnline;
        config.mUser[0].mOnlineId = kUserId;
        live().config().mLink = 1;
        live().config().mFailCalls = 0;
        mpStorage = sStorage::spInstance;
        mpStorage->mUserIndex = 0;
        mpStorage->mSignInState = 2;
        mpInfo = &sInfoManager::spInstance->mGame;
        fwLiveStatsClear();
        // The achievement list grows with each award, so its present length marks where this
        // test's own awards begin.
        mAwardsBefore = live().getAchievements().size();
    }
    void TearDown() override {
        // The link and failure settings are reached through vdNet::current(), so they are put back
        // before vdNet::shutdown().
        fwLiveStatsClear();
        live().config().mFailCalls = 0;
        live().config().mLink = -1;
        fwLiveConfig() = mSavedConfig;
        vdNet::shutdown();
        mpMain.reset();
        aVelderGame::mMissionStageNo = 0;
    }
    static FwLiveNet& live() { return vdNet::current().mLive; }
    /// The kept columns of the user's row of `view`; empty when there is none.
    static FwLiveList<FwLiveProperty> row(u32 view) {
        FwLiveList<FwLiveProperty> columns;
        fwLiveStatsGetRow(view, kUserId, columns);
        return columns;
    }
    // The returned pointer points into `columns`, so the caller must keep that list alive; the
    // tests hold row()'s result in a local for this reason.
    static const FwLiveProperty* column(const FwLiveList<FwLiveProperty>& columns, u32 id) {
        const auto found =
            std::find_if(columns.begin(), columns.end(), [id](const auto& p) { return p.mId == id; });
        return found == columns.end() ? nullptr : &*found;
    }
    /// The achievements awarded since the set-up, sorted.
    std::vector<u32> awards() const {
        const FwLiveList<u32>& all = live().getAchievements();
        std::vector<u32> made(all.begin() + s64(mAwardsBefore), all.end());
        std::sort(made.begin(), made.end());
        return made;
    }
    // Shifting binds tighter than `|`, so the chapter lands in bits 20-23 of the word: chapter 11
    // gives 0x09B00103. The mission is a plain local, so writeStats is tested without a running
    // chapter.
    void writeMission(u8 difficulty, u32 chapter) {
        mpInfo->mSingleWork.mDifficulty = difficulty;
        aVelderGame::mMissionStageNo = 0x09000103 | chapter << 20;
        cMissionBase mission;
        mission.writeStats();
    }

    std::unique_ptr<StageMain> mpMain;
    FwLiveConfig mSavedConfig;
    sStorage* mpStorage = nullptr;
    cInfoGame* mpInfo = nullptr;
    size_t mAwardsBefore = 0;
};

TEST_F(LiveStatsTest, aClearedMissionWritesTheViewOfItsDifficultyAndChapterWithItsThreeProperties) {
    // The expected views are 5 + (difficulty - 1) * 11 + (chapter - 1): difficulty 3 with chapter
    // 6 gives 5 + 22 + 5 = 32, and the last pair, 3 and 11, gives 37.
    const struct {
        u8 mDifficulty;
        u32 mChapter;
        u32 mView;
    } cases[] = {{1, 1, 5}, {1, 11, 15}, {2, 1, 16}, {3, 6, 32}, {3, 11, 37}};
    mpInfo->mChain.mTotal = 4321;
    mpInfo->mChain.mBest = 77;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << u32(c.mDifficulty) << " " << c.mChapter);
        writeMission(c.mDifficulty, c.mChapter);
        const FwLiveList<FwLiveProperty> columns = row(c.mView);
        ASSERT_EQ(columns.size(), 3u);
        const FwLiveProperty* score = column(columns, 0x20000002);
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(score->mValue.mType, FwLiveData::Int64);
        EXPECT_EQ(score->mValue.mInt64, 4321);
        ASSERT_NE(column(columns, 0x10000003), nullptr);
        EXPECT_EQ(column(columns, 0x10000003)->mValue.mType, FwLiveData::Int32);
        ASSERT_NE(column(columns, 0x1000001C), nullptr);
        EXPECT_EQ(column(columns, 0x1000001C)->mValue.mInt32, 77);
        EXPECT_EQ(live().getSessionCount(), 0u) << "the session is given back";
    }
}

TEST_F(LiveStatsTest, theWrittenScoreAndCountryShowInTheColumnsTheBoardsRead) {
    mpInfo->mChain.mTotal = 98765;
    mpInfo->mChain.mBest = 12;
    mpInfo->mTrialWork.mTotalScore = 250000;
    const s32 country = sInfoManager::spInstance->getCountryIndex();
    writeMission(2, 3);
    mpInfo->mSingleWork.mDifficulty = 2;
    // The trial uses a view of its own, 1 + difficulty, so difficulty 2 lands in view 3, while the
    // mission written above for chapter 3 lands in view 18.
    cChapterTrialBattleGame::writeTrialStats(*mpInfo);
    const struct {
        u32 mView;
        s64 mScore;
    } cases[] = {{18, 98765}, {3, 250000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mView);
        FwLiveStatsSpec spec;
        spec.mViewId = c.mView;
        spec.mColumnCount = 3;
        spec.mColumnIds[0] = 2;
        spec.mColumnIds[1] = 3;
        spec.mColumnIds[2] = 4;
        u32 size = 0;
        // The first read passes no buffer and a size of 0; it fails with kFwLiveInsufficientBuffer
        // but leaves the needed byte count in `size` for the second read.
        ASSERT_EQ(live().statsRead(0, 1, &kUserId, 1, &spec, size, nullptr, nullptr),
                  kFwLiveInsufficientBuffer);
        // A vector of u64 gives the result structures 8-byte alignment, and the + 1 covers a size
        // that is no multiple of 8: 20 bytes need 3 elements, not 2.
        std::vector<u64> buffer(size / 8 + 1);
        ASSERT_EQ(live().statsRead(0, 1, &kUserId, 1, &spec, size, buffer.data(), nullptr), 0);
        const auto* results = reinterpret_cast<const FwLiveStatsResults*>(buffer.data());
        ASSERT_EQ(results->mpViews[0].mRowCount, 1u);
        const FwLiveStatsRow& board = results->mpViews[0].mpRows[0];
        ASSERT_EQ(board.mColumnCount, 3u);
        EXPECT_EQ(board.mpColumns[0].mValue.mType, FwLiveData::Int64);
        EXPECT_EQ(board.mpColumns[0].mValue.mInt64, c.mScore) << "the score is the board's column 2";
        EXPECT_EQ(board.mpColumns[1].mValue.mType, FwLiveData::Int32);
        EXPECT_EQ(board.mpColumns[1].mValue.mInt32, country) << "the country is its column 3";
        EXPECT_EQ(board.mpColumns[2].mValue.mType, FwLiveData::Null) << "a column nobody wrote";
    }
}

TEST_F(LiveStatsTest, nothingIsWrittenWithoutAViewOrAnOnlineSignedInUser) {
    const struct {
        const char* mpWhat;
        u8 mDifficulty;
        u32 mChapter;
        s32 mLink;
        u32 mSignIn;
        s32 mUser;
    } cases[] = {
        {"difficulty 0", 0, 1, 1, 2, 0}, {"chapter 0", 1, 0, 1, 2, 0}, {"chapter 12", 1, 12, 1, 2, 0},
        {"link down", 1, 1, 0, 2, 0},    {"sign-in 1", 1, 1, 1, 1, 0}, {"no user", 1, 1, 1, 2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        live().config().mLink = c.mLink;
        mpStorage->mSignInState = c.mSignIn;
        mpStorage->mUserIndex = c.mUser;
        writeMission(c.mDifficulty, c.mChapter);
        // Every view is searched, not just the expected one, because a bad input could reach a
        // neighbour: by the view formula chapter 12 on difficulty 1 would give 16, the view of
        // difficulty 2, chapter 1.
        for (u32 view = 0; view < 40; ++view)
            EXPECT_TRUE(row(view).empty()) << view;
    }
}

TEST_F(LiveStatsTest, aFailingCallSkipsTheRestAndTheNextWriteStillSucceeds) {
    for (const u32 call :
         {kFwLiveCallSessionCreate, kFwLiveCallSessionJoin, kFwLiveCallSessionStart, kFwLiveCallWriteStats}) {
        SCOPED_TRACE(call);
        // The successful write at the end of the previous round left a row in view 6, which would
        // break the check that the failing write stores nothing.
        fwLiveStatsClear();
        live().config().mFailCalls = call;
        writeMission(1, 2);
        EXPECT_TRUE(row(6).empty());
        EXPECT_EQ(live().getSessionCount(), 0u);
        live().config().mFailCalls = 0;
        writeMission(1, 2);
        EXPECT_EQ(row(6).size(), 3u) << "the semaphore was released";
    }
}

TEST_F(LiveStatsTest, theCampaignAchievementsFollowTheMissionAndScoreRecords) {
    static constexpr u32 kLetters[12] = {7, 5, 5, 6, 6, 6, 7, 7, 7, 7, 8, 8};
    // Bit 0 is the clear mark and the mission's letters follow from bit 1. Mission 1 has 5
    // letters: (32 - 1) << 1 | 1 = 0x3F; mission 11 has 8, giving 0x1FF. The table is indexed by
    // mission number, so entry 0 is not used by the loop below.
    const auto allLetters = [](u32 mission) { return u16(1u | ((1u << kLetters[mission]) - 1) << 1); };
    const struct {
        const char* mpWhat;
        bool mAllLettersD1;
        bool mClearedOnlyD2;
        s32 mBestScore;
        bool mScoreClear;
        s32 mGameMode;
        s32 mUser;
        std::vector<u32> mAwards;
    } cases[] = {
        {"every letter on difficulty 1", true, false, 0, false, 0, 0, {16, 17, 21}},
        {"cleared up to 2 without letters", false, true, 0, false, 0, 0, {16, 17, 18}},
        {"a best score of 100,000,000", false, false, 100000000, false, 0, 0, {30, 31}},
        {"a score-attack clear and 300,000,000", false, false, 300000000, true, 0, 0, {29, 30, 31, 32}},
        {"game mode 4", true, false, 100000000, false, 4, 0, {}},
        {"no signed-in user", true, false, 100000000, false, 0, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        // Each row starts from empty save data, so clear flags and scores of the row before cannot
        // earn awards in this one.
        std::memset(mpInfo->mSaveData, 0, sizeof(mpInfo->mSaveData));
        for (u32 mission = 1; mission <= 11; ++mission) {
            if (c.mAllLettersD1)
                mpInfo->setClearFlag(mission, 1, allLetters(mission));
            if (c.mClearedOnlyD2)
                mpInfo->setClearFlag(mission, 2, 1);
        }
        // The best score goes into score-attack record 9 and the clear mark into record 5, so the
        // awards must come from looking through the records, not from the first one alone.
        mpInfo->writeSave<s32>(cInfoGame::kScoreAttackOffset + cInfoGame::kScoreAttackSize * 9 + 20,
                               c.mBestScore);
        if (c.mScoreClear)
            mpInfo->writeSave<u16>(cInfoGame::kScoreAttackOffset + cInfoGame::kScoreAttackSize * 5 + 16, 1);
        sAreaManager::getInstance()->mGameMode = c.mGameMode;
        mpStorage->mUserIndex = c.mUser;
        mAwardsBefore = live().getAchievements().size();
        cMissionBase::checkAchievements();
        EXPECT_EQ(awards(), c.mAwards);
    }
    sAreaManager::getInstance()->mGameMode = 0;
}

TEST_F(LiveStatsTest, theTrialWritesItsViewForDifficultiesOneToThreeAndAwardsByItsMedals) {
    mpInfo->mTrialWork.mTotalScore = 250000;
    for (const u8 difficulty : {u8(0), u8(1), u8(3)}) {
        SCOPED_TRACE(u32(difficulty));
        fwLiveStatsClear();
        mpInfo->mSingleWork.mDifficulty = difficulty;
        cChapterTrialBattleGame::writeTrialStats(*mpInfo);
        for (u32 view = 1; view <= 4; ++view) {
            const FwLiveList<FwLiveProperty> columns = row(view);
            // Difficulty 0 needs its own test here: 1 + 0 would otherwise name view 1 as the one
            // to be filled, whereas nothing may be written for it.
            if (difficulty != 0 && view == 1u + difficulty) {
                ASSERT_EQ(columns.size(), 2u);
                EXPECT_EQ(column(columns, 0x20000002)->mValue.mInt64, 250000);
                EXPECT_NE(column(columns, 0x10000003), nullptr);
            } else {
                EXPECT_TRUE(columns.empty()) << view;
            }
        }
    }
    // The difficulty stays at 3 from the loop above, so these rows differ in their medal bits
    // alone. Award 24 is expected in three rows, which works because the list records repeated
    // awards and is measured anew each time.
    const struct {
        u16 mMedal;
        std::vector<u32> mAwards;
    } cases[] = {
        {0x0001, {24}}, {0x0200, {25}}, {0x2000, {26}}, {0x0008, {24, 27}}, {0x0080, {24, 27}}, {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mMedal);
        mpInfo->writeSave<u16>(cInfoGame::kTrialMedal, c.mMedal);
        mAwardsBefore = live().getAchievements().size();
        cChapterTrialBattleGame::writeTrialStats(*mpInfo);
        EXPECT_EQ(awards(), c.mAwards);
    }
}

}  // namespace
