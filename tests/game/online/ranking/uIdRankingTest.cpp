/*
 * Drives the leaderboard screen frame by frame with made-up pad, mouse and LIVE data, and checks
 * the page, cursor, pickers and rows it ends up with. A fixture builds the systems and opens the
 * screen. Tests then add board rows, wait for the load mode to give way to browsing, send input
 * and read the screen's fields directly. Rows usually have to be on the board before the screen
 * opens, because loading starts in its first frames. The statistics board and the LIVE
 * configuration are shared by all tests, so the fixture clears or restores them at both ends.
 */
#include "uIdRanking.h"
#include "FwLive.h"
#include "FwLiveNet.h"
#include "MenuInput.h"
#include "ScreenTestSupport.h"
#include "cSprAnm.h"
#include "sStorage.h"
#include "sUnit.h"
#include "vdNet.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr u32 kPadDown = 0x40, kPadLT = 0x400, kPadRT = 0x800;
// Lies far outside the 0x1000 + n ids of the generated players, so the user's own row can't be
// mistaken for one of them.
constexpr u64 kOwnId = 0x0009000000000100ull;

/// A leaderboard whose sounds are recorded.
class ListeningRanking : public uIdRanking {
public:
    ListeningRanking(u32 type, s32 a, s32 b) : uIdRanking(type, a, b) {}
    // Takes the place of the real playback, so a test can compare the exact list of sounds in
    // order.
    void playSound(s32 number) override { mSounds.push_back(number); }
    std::vector<s32> mSounds;
};

/// The layout: sprite 0 is one texel at the texture's centre, so an item covers (x, y) and its scale in
/// pixels.
std::vector<ItemSpec> rankingItems() {
    std::vector<ItemSpec> items;
    for (const char* name : {"000_koushi",        "001_bar0",
                             "002_bar1",          "003_titlebar",
                             "004_rankingbar",    "005_playerbar",
                             "023_bar",           "007_textbar",
                             "022_bar",           "008_cursor_left0",
                             "009_cursor_left1",  "010_cursor_right0",
                             "011_cursor_right1", "012_countrymark_rank",
                             "015_charmark",      "016_sentaku",
                             "017_waitmark_0",    "018_waitmark_1",
                             "019_waitmark_2",    "020_kunshou",
                             "027_titlediff0",    "028_titlediff1",
                             "029_titlediff2",    "030_scoremission0",
                             "031_scoremission1", "032_scoremission2",
                             "033_scorediff0",    "034_scorediff1",
                             "035_scorediff2"})
        items.push_back({name, 0, 40, 40, 256 * 8, 256 * 8});
    return items;
}

FwLiveProperty column(u16 id, s32 value) {
    // The number goes into the 32-bit member to match the type tag. The two must agree, because
    // the tag tells a reader which member holds the value.
    FwLiveProperty made;
    made.mId = id;
    made.mValue.mType = FwLiveData::Int32;
    made.mValue.mInt32 = value;
    return made;
}

/// Rows of one board: player n has user id 0x1000 + n and rating (and value column 2) 1000 - n, so player
/// n holds rank n + 1.
void addPlayers(u32 view, u32 count, u32 first = 0) {
    for (u32 n = first; n < first + count; ++n) {
        // Column 3 comes back as a row's country and column 19 as its combo, so each generated
        // player has country 7 and combo 4.
        const FwLiveProperty columns[3] = {column(2, s32(1000 - n)), column(3, 7), column(19, 4)};
        fwLiveStatsAddRow(view, 0x1000 + n, ("player" + std::to_string(n)).c_str(), s64(1000 - n), 3,
                          columns);
    }
}

struct RankingFixture : ScreenSystems {
    // The layout and sprite files are written before start() and the network layer comes up after
    // it. User 0 is then signed in online with the own id, and the storage's user index points to
    // the same user, so the screen finds an own row when a test adds one under that id.
    RankingFixture() {
        mData.writeLayout("tool\\SprLayout\\ranking00", rankingItems());
        cSprAnmWriter writer = cellDefinition({});
        cSprAnmWriter::Piece centre;
        centre.mX = centre.mY = 128;
        centre.mWidth = centre.mHeight = 1;
        writer.addSprite({centre});
        mData.writeDefinition("etc\\ranking\\rank_00", writer);
        start();
        vdNet::init();
        FwLiveConfig& config = fwLiveConfig();
        // The copy is taken before anything is changed, so the destructor can put back exactly
        // what was there.
        mSavedConfig = config;
        config.mIsSet = true;
        config.mUser[0].mSignInState = kFwLiveOnline;
        config.mUser[0].mOnlineId = kOwnId;
        sStorage::spInstance->mUserIndex = 0;
        fwLiveStatsClear();
    }
    // The friends are cleared before shutdown() because live() reaches them through the network
    // layer's current module.
    ~RankingFixture() {
        fwLiveStatsClear();
        live().config().mFriends.clear();
        fwLiveConfig() = mSavedConfig;
        vdNet::shutdown();
    }
    static FwLiveNet& live() { return vdNet::current().mLive; }
    /// The screen on the flow's line, past its first two frames.
    ListeningRanking& open(u32 type, s32 a, s32 b) {
        // The unit manager takes the screen over in addUnit, so the fixture keeps a plain pointer
        // and must not delete it. The sprite definition is set before the screen is added, so it
        // is in place for the first frame.
        mpScreen = new ListeningRanking(type, a, b);
        EXPECT_TRUE(mpScreen->getSprAnm()->setDefinition("etc\\ranking\\rank_00", &mTexture));
        sUnit::spInstance->addUnit(26, mpScreen);
        frame();
        frame();
        EXPECT_EQ(mpScreen->mStatus, u32(uIdRanking::StatusRunning));
        // Sounds made while opening are dropped, so a test's list begins with its own input.
        mpScreen->mSounds.clear();
        return *mpScreen;
    }
    /// One frame with pad word `word` held (kept when `keep`) and the keys newly down.
    void frame(u32 word = 0, const std::vector<u32>& keys = {}, bool keep = false) {
        // The order matters: input is set first, move() lets the screen read it, and the keys are
        // released afterwards. Dropping the pad word at the end makes the same button count as a
        // new press in the next call. With keep set, the word stays down and the screen sees one
        // long hold.
        mPad.hold(word);
        press(keys);
        sUnit::spInstance->move();
        release();
        if (!keep)
            mPad.hold(0);
    }
    /// One frame with the mouse at (x, y) as the current input and `buttons` newly pressed.
    void mouse(s32 x, s32 y, u32 buttons = 0) {
        mPad.hold(0);
        press({}, x, y, buttons);
        // The screen follows the mouse only while this flag is up. It is taken down after the
        // frame so that the next pad frame is not read as mouse input.
        pad().mIsNowMouseInput = true;
        sUnit::spInstance->move();
        release();
        pad().mIsNowMouseInput = false;
    }
    /// One frame with the wheel turned down or up while the mouse rests at (x, y).
    void wheel(s32 x, s32 y, bool down) {
        mPad.hold(0);
        press({}, x, y);
        // The wheel direction is written after press(), which is given no buttons here, and
        // cleared after the frame so that one call is one turn of the wheel.
        pad().mMouseButton = down ? sVelderPad::MouseWheelDown : sVelderPad::MouseWheelUp;
        pad().mIsNowMouseInput = true;
        sUnit::spInstance->move();
        release();
        pad().mMouseButton = 0;
        pad().mIsNowMouseInput = false;
    }
    /// One frame with the left or right trigger pulled (LT, RT).
    void triggerFrame(bool right) {
        (right ? mPad.mDriver.mState.mRightTrigger : mPad.mDriver.mState.mLeftTrigger) = 255;
        // The triggers are analogue values in the driver's state and not bits of the pad word, so
        // frame() runs with an empty word and sees the trigger at its full 255.
        frame();
        mPad.mDriver.mState.mLeftTrigger = mPad.mDriver.mState.mRightTrigger = 0;
        mPad.hold(0);
    }
    /// Frames until the board's page is shown and the loader's busy frame has passed; false when it did
    /// not come within `limit`.
    bool waitForPage(u32 limit = 200) {
        // The loop stops at the limit even if the page never comes. The mode is read again after
        // the extra frame, so the result reflects where the screen stands at the end.
        for (u32 n = 0; n < limit && mpScreen->getMode() != uIdRanking::ModeBrowse; ++n)
            frame();
        frame();
        return mpScreen->getMode() == uIdRanking::ModeBrowse;
    }
    /// `count` friends, user ids 0x1000 + n, friend n in state `states[n]` where given; then the board of
    /// type 3 open on their view.
    void openFriends(u32 count, const std::vector<u32>& states = {}) {
        for (u32 n = 0; n < count; ++n) {
            FwLiveFriend friendRecord;
            friendRecord.mXuid = 0x1000 + n;
            if (n < states.size())
                friendRecord.mState = states[n];
            live().config().mFriends.push_back(friendRecord);
        }
        uIdRanking& screen = open(3, 1, 0);
        ASSERT_TRUE(waitForPage());
        // The tab is set directly, but it takes the A press to make it the current view. That
        // starts a new load, hence the second wait. The ASSERT checks here return from this helper
        // only, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        screen.mViewTab = uIdRanking::ViewFriends;
        frame(menu::kPadA);
        ASSERT_TRUE(waitForPage());
    }

    TestPad mPad;
    SizedTexture mTexture{32, 32};
    FwLiveConfig mSavedConfig;
    ListeningRanking* mpScreen = nullptr;  // the unit manager's
};

}  // namespace

TEST(Ranking, theOwnerGivesTheBoardOrThePickerOpens) {
    // The expected view follows from the owner's numbers, which count from 1, with 0 meaning not
    // chosen. For type 3 it is 1 + a, so 2 gives 3. For type 4 it is 5 + 11 * (a - 1) + (b - 1),
    // so 2 and 3 give 5 + 11 + 2 = 18. With either number missing, type 4 opens its picker and the
    // view stays 5.
    const struct {
        u32 mType;
        s32 mA, mB;
        bool mPreset;
        u8 mTrialPicker, mScorePicker;
        u32 mView;
    } cases[] = {
        {3, 2, 0, true, 2, 0, 3},    {3, 0, 0, false, 1, 0, 2},  {4, 2, 0, false, 0, 1, 5},
        {4, 0, 3, false, 0, 1, 5},   {4, 2, 3, true, 0, 3, 18},  {1, 4, 0, false, 0, 0, 67},
        {0, 1, 0, false, 0, 0, 131}, {2, 0, 0, false, 0, 0, 76},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mType << " " << c.mA << " " << c.mB);
        // Each case needs a fresh fixture, since the owner's numbers are given to the screen's
        // constructor.
        RankingFixture fixture;
        uIdRanking& screen = fixture.open(c.mType, c.mA, c.mB);
        EXPECT_EQ(screen.mIsPreset, c.mPreset);
        EXPECT_EQ(screen.mTrialPicker, c.mTrialPicker);
        EXPECT_EQ(screen.mScorePicker, c.mScorePicker);
        EXPECT_EQ(screen.viewId(), c.mView);
        EXPECT_EQ(screen.isPickerOpen(), c.mTrialPicker == 1 || c.mScorePicker == 1);
        // The ranking bar and an open picker exclude each other, while the title bar is shown in
        // both cases.
        EXPECT_EQ(screen.findItem(ZeText("004_rankingbar"))->mIsDisp, screen.isPickerOpen() ? 0 : 1);
        EXPECT_EQ(screen.findItem(ZeText("003_titlebar"))->mIsDisp, 1);
    }
}

TEST(Ranking, theBoardReadsTheOwnRowThenThePageSpacingItsRequestsByThirtyFrames) {
    RankingFixture fixture;
    addPlayers(2, 25);
    FwLiveProperty own[2] = {column(2, 990), column(3, 12)};
    fwLiveStatsAddRow(2, kOwnId, "me", 990, 2, own);  // rank 12: player 10 ties and comes first
    uIdRanking& screen = fixture.open(3, 1, 0);
    u32 frames = 0;
    // The count begins after the two frames that open() runs and ends when browsing starts. The
    // limit of 200 keeps a load that never finishes from looping forever.
    while (screen.getMode() == uIdRanking::ModeLoad && frames < 200) {
        fixture.frame();
        ++frames;
    }
    ASSERT_EQ(screen.getMode(), u32(uIdRanking::ModeBrowse));
    EXPECT_GE(frames, 30u) << "the page waits 30 frames after the own row";
    EXPECT_LE(frames, 34u);
    EXPECT_TRUE(screen.mOwnRow.isValid);
    EXPECT_EQ(screen.mOwnRow.rank, 12);
    EXPECT_EQ(screen.mOwnRow.value, 990u);
    EXPECT_EQ(screen.mOwnRow.country, 12u);
    EXPECT_STREQ(screen.mOwnRow.tag, "me");
    // The total counts the user's own row as well: 25 players and one.
    EXPECT_EQ(screen.mTotalRows, 26);
    for (u32 i = 0; i < 10; ++i) {
        // Player n has rank n + 1, so the first page holds ids 0x1000 to 0x1009 at ranks 1 to 10.
        EXPECT_TRUE(screen.mPageRows[i].isValid) << i;
        EXPECT_EQ(screen.mPageRows[i].rank, s32(i) + 1) << i;
        EXPECT_EQ(screen.mPageRows[i].xuid, 0x1000 + i) << i;
        EXPECT_EQ(screen.mPageRows[i].combo, 4u) << i;
    }
}

TEST(Ranking, theViewAroundThePlayerOpensItsPageOrTheFirstAndAShortPageIsNumberedToTen) {
    const struct {
        bool mOwn;
        s32 mPageTop;
        u32 mValid;
    } cases[] = {{true, 10, 6}, {false, 0, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mOwn);
        RankingFixture fixture;
        // With the own row there are 16 rows. The page that starts at 10 then holds ranks 11 to
        // 16, six valid rows, and the other four are still numbered 17 to 20. Without an own row
        // the view falls back to the first page, where ten of the 15 players fill every line.
        addPlayers(2, 15);
        if (c.mOwn) {
            FwLiveProperty own[1] = {column(2, 987)};
            fwLiveStatsAddRow(2, kOwnId, "me", 987, 1, own);  // rank 14
        }
        uIdRanking& screen = fixture.open(3, 1, 0);
        ASSERT_TRUE(fixture.waitForPage());
        screen.mViewTab = uIdRanking::ViewAroundPlayer;
        fixture.frame(menu::kPadA);
        EXPECT_EQ(screen.mView, uIdRanking::ViewAroundPlayer);
        ASSERT_TRUE(fixture.waitForPage());
        EXPECT_EQ(screen.mPageTop, c.mPageTop);
        for (u32 i = 0; i < 10; ++i) {
            EXPECT_EQ(screen.mPageRows[i].isValid, i < c.mValid) << i;
            EXPECT_EQ(screen.mPageRows[i].rank, c.mPageTop + s32(i) + 1) << i;
        }
    }
}

TEST(Ranking, theFriendsViewListsFriendsByRankWithoutTheLockedOnes) {
    // Of the four states in the first case, 0 and 1 stay listed while 0x80000000 and 0x40000000
    // are left out. The other cases cover a list that filtering empties and one that was empty
    // from the start.
    const struct {
        std::vector<u32> mStates;  // one friend each, user ids 0x1000 + n
        std::vector<u64> mListed;  // the friends table after the own row
    } cases[] = {
        {{0, 0x80000000u, 0x40000000u, 0x1}, {0x1000, 0x1003}},
        {{0x80000000u}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mStates.size());
        RankingFixture fixture;
        addPlayers(2, 6);
        FwLiveProperty own[1] = {column(2, 998)};
        fwLiveStatsAddRow(2, kOwnId, "me", 998, 1, own);  // rank 3
        ASSERT_NO_FATAL_FAILURE(fixture.openFriends(u32(c.mStates.size()), c.mStates));
        uIdRanking& screen = *fixture.mpScreen;
        // The friend count leaves out the own row, although that row shares the table with the
        // friends.
        EXPECT_EQ(screen.mFriendNum, s32(c.mListed.size()));
        // The own row (rank 3) sits among the friends by rank.
        std::vector<u64> table;
        // An id of 0 marks an unused entry, so skipping those leaves the filled part of the table.
        for (const auto& row : screen.mFriendRows) {
            if (row.xuid != 0)
                table.push_back(row.xuid);
        }
        // Builds the expected order. The own rating, 998, lies below player 1's 999 and above
        // player 3's 997, so the own id goes in before the first listed id above 0x1001. The first
        // case gives 0x1000, own, 0x1003. If no such friend is listed, the own row comes last, or
        // stands alone.
        std::vector<u64> expected;
        for (const u64 id : c.mListed) {
            if (id > 0x1001 && std::find(expected.begin(), expected.end(), kOwnId) == expected.end())
                expected.push_back(kOwnId);
            expected.push_back(id);
        }
        if (std::find(expected.begin(), expected.end(), kOwnId) == expected.end())
            expected.push_back(kOwnId);
        EXPECT_EQ(table, expected);
        EXPECT_EQ(screen.mPageRows[0].xuid, expected[0]);
    }
}

TEST(Ranking, aFriendRowGoesInByRankTiesKeepTheEarlierAndAFullTableDropsItsLast) {
    RankingFixture fixture;
    uIdRanking& screen = fixture.open(0, 0, 0);
    const auto row = [](s32 rank, u64 id) {
        uIdRanking::RankRow made;
        made.rank = rank;
        made.xuid = id;
        made.isValid = true;
        return made;
    };
    screen.insertFriendRow(row(5, 1));
    screen.insertFriendRow(row(2, 2));
    screen.insertFriendRow(row(5, 3));
    screen.insertFriendRow(row(9, 4));
    // The third argument ties with the first at rank 5 and goes behind it: ranks 2, 5, 5, 9 belong
    // to ids 2, 1, 3, 4.
    const u64 order[4] = {2, 1, 3, 4};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(screen.mFriendRows[i].xuid, order[i]) << i;
    // Fills the table with ranks from 10 and ids from 100, so row i can be told by its id, 100 +
    // i.
    for (u32 i = 0; i < uIdRanking::kFriendMax; ++i)
        screen.mFriendRows[i] = row(s32(10 + i), 100 + i);
    screen.insertFriendRow(row(1000, 7));
    EXPECT_EQ(screen.mFriendRows[uIdRanking::kFriendMax - 1].xuid, 100u + uIdRanking::kFriendMax - 1)
        << "a row ranked below a full table is dropped";
    // Rank 11 ties with row 1 and so lands in row 2. Everything from there moves down one, and the
    // row that was last but one becomes the last.
    screen.insertFriendRow(row(11, 8));
    EXPECT_EQ(screen.mFriendRows[2].xuid, 8u);
    EXPECT_EQ(screen.mFriendRows[uIdRanking::kFriendMax - 1].xuid, 100u + uIdRanking::kFriendMax - 2);
}

TEST(Ranking, aRowIsReadOnlyWithinTheRowsAndColumnsTheResultHolds) {
    RankingFixture fixture;
    uIdRanking& screen = fixture.open(1, 0, 0);  // the value is column 5, the 3rd asked for
    FwLiveStatsColumn columns[2];
    columns[0].mValue.mType = FwLiveData::Int32;
    columns[0].mValue.mInt32 = 77;
    columns[1].mValue.mType = FwLiveData::Int32;
    columns[1].mValue.mInt32 = 88;
    FwLiveStatsRow rows[2];
    rows[0].mXuid = 5;
    rows[0].mRank = 3;
    rows[0].mColumnCount = 2;
    rows[0].mpColumns = columns;
    // Sixteen letters fill the whole field and leave no terminator. The reader therefore has to
    // cut the tag at 15 characters and end it itself.
    std::memcpy(rows[0].mGamertag, "abcdefghijklmnopq", 16);
    rows[1].mXuid = 6;
    rows[1].mRank = 0;  // no rank: invalid
    rows[1].mColumnCount = 2;
    rows[1].mpColumns = columns;
    FwLiveStatsView view;
    view.mRowCount = 2;
    view.mpRows = rows;
    FwLiveStatsResults result;
    result.mViewCount = 1;
    result.mpViews = &view;
    screen.mpStatsResult = &result;
    uIdRanking::RankRow row;
    EXPECT_TRUE(screen.readRow(row, 0));
    EXPECT_EQ(row.rank, 3);
    // The row itself is still valid, with its rank taken from the result. Only the value that
    // can't be found becomes 0.
    EXPECT_EQ(row.value, 0u) << "column 5 lies past the two the row holds";
    EXPECT_EQ(std::strlen(row.tag), 15u) << "the tag ends within its 16 characters";
    EXPECT_FALSE(screen.readRow(row, 1));
    // An invalid row takes its number from its place on the page, here 0 + 1 + 1 = 2, so the
    // screen can still number an empty line.
    EXPECT_EQ(row.rank, 2);
    EXPECT_FALSE(screen.readRow(row, 2)) << "past the row count";
    EXPECT_EQ(row.rank, 3);
    view.mRowCount = 0;
    EXPECT_FALSE(screen.readRow(row, 255));
    EXPECT_EQ(row.rank, -1);
    // The result, view, rows and columns are locals of this test. The pointer is cleared before
    // they go out of scope, since the screen lives until the fixture is destroyed.
    screen.mpStatsResult = nullptr;
}

TEST(Ranking, theShouldersPageByAHundredWithLbOrRbAndByAThousandWithTheTriggers) {
    // Steps that would leave the range stop at its ends. 500 - 1000 becomes 0, and 9999900 + 100
    // becomes 9999990, the top of the last page. The final two cases already stand at an end and
    // do not move.
    const struct {
        u32 mWord;
        s32 mFrom, mTo;
    } cases[] = {{menu::kPadRB, 0, 100},     {kPadRT, 0, 1000},
                 {menu::kPadLB, 1000, 900},  {kPadLT, 1000, 0},
                 {kPadLT, 500, 0},           {menu::kPadRB, 9999900, 9999990},
                 {kPadRT, 9999500, 9999990}, {menu::kPadRB, 9999990, 9999990},
                 {menu::kPadLB, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mWord << " from " << c.mFrom);
        RankingFixture fixture;
        uIdRanking& screen = fixture.open(0, 0, 0);
        ASSERT_TRUE(fixture.waitForPage());
        // The page top is set by hand, so a case can start deep in the board without paging there.
        screen.mPageTop = c.mFrom;
        if (c.mWord == kPadLT || c.mWord == kPadRT)
            fixture.triggerFrame(c.mWord == kPadRT);
        else
            fixture.frame(c.mWord);
        EXPECT_EQ(screen.mPageTop, c.mTo);
        // A press that leaves the page where it was must not start a load, so the expected mode
        // depends on whether the page moved.
        EXPECT_EQ(screen.getMode(),
                  c.mFrom == c.mTo ? u32(uIdRanking::ModeBrowse) : u32(uIdRanking::ModeLoad))
            << "the first page change of a hold loads at once";
    }
}

TEST(Ranking, holdingDownOnTheLastRowRenumbersPageByPageAndLoadsOnceOnRelease) {
    RankingFixture fixture;
    // Sixty players reach past rank 41, so the page where the hold ends has real rows to load.
    addPlayers(131, 60);
    uIdRanking& screen = fixture.open(0, 1, 0);
    ASSERT_TRUE(fixture.waitForPage());
    screen.mCursor = 9;
    fixture.frame(kPadDown, {}, true);
    EXPECT_EQ(screen.mPageTop, 10);
    EXPECT_EQ(screen.getMode(), u32(uIdRanking::ModeLoad)) << "the first page change loads";
    // Down stays held while the page loads, so the screen sees one unbroken hold from the first
    // page change onwards.
    for (u32 n = 0; n < 200 && screen.getMode() != uIdRanking::ModeBrowse; ++n)
        fixture.frame(kPadDown, {}, true);
    ASSERT_EQ(screen.getMode(), u32(uIdRanking::ModeBrowse));
    EXPECT_EQ(screen.mPageRows[0].xuid, 0x100Au);
    // Still held: the cursor runs down the page, then the pages only renumber.
    for (u32 n = 0; n < 30; ++n) {
        fixture.frame(kPadDown, {}, true);
        EXPECT_EQ(screen.getMode(), u32(uIdRanking::ModeBrowse)) << n;
    }
    EXPECT_EQ(screen.mPageTop, 40);
    EXPECT_GT(screen.mRepeatCount, 1);
    // Pages passed during the hold have numbers but no data: the first row of page 40 reads rank
    // 41 and is marked invalid until a load fills it.
    EXPECT_FALSE(screen.mPageRows[0].isValid);
    EXPECT_EQ(screen.mPageRows[0].rank, 41);
    fixture.frame();  // released
    // Letting go is what asks for the data. The load is for the page where the hold ended, so
    // pages 20 and 30 are never requested.
    EXPECT_EQ(screen.getMode(), u32(uIdRanking::ModeLoad));
    EXPECT_EQ(screen.mRepeatCount, 0);
    ASSERT_TRUE(fixture.waitForPage());
    EXPECT_EQ(screen.mPageTop, 40);
    EXPECT_EQ(screen.mPageRows[0].xuid, 0x1000u + 40);
}

TEST(Ranking, theLastPageStartsAtRank9999991AndHasNineRows) {
    RankingFixture fixture;
    uIdRanking& screen = fixture.open(0, 0, 0);
    ASSERT_TRUE(fixture.waitForPage());
    // One page before the last, with the cursor on its bottom row, so a single press down crosses
    // over.
    screen.mPageTop = uIdRanking::kLastPageTop - 10;
    screen.mCursor = 9;
    fixture.frame(kPadDown);
    EXPECT_EQ(screen.mPageTop, uIdRanking::kLastPageTop);
    ASSERT_TRUE(fixture.waitForPage());
    EXPECT_EQ(screen.mPageRows[0].rank, 9999991);
    // The cursor came from row 9, which the last page does not have. Its nine rows are 0 to 8,
    // ranks 9999991 to 9999999, so the cursor has to be brought back into them.
    EXPECT_LE(screen.mCursor, 8);
    screen.mCursor = 8;
    fixture.frame(kPadDown);
    EXPECT_EQ(screen.mPageTop, uIdRanking::kLastPageTop);
    EXPECT_EQ(screen.mCursor, 8);
}

TEST(Ranking, backFromAPresetTrialBoardOpensThePickerAndBackFromThereCloses) {
    RankingFixture fixture;
    ListeningRanking& screen = fixture.open(3, 3, 0);
    ASSERT_TRUE(fixture.waitForPage());
    // The owner's 3 counts from 1 and becomes difficulty 2.
    EXPECT_EQ(screen.mTrialDiff, 2);
    fixture.frame(menu::kPadB);
    EXPECT_EQ(screen.mTrialPicker, 1);
    EXPECT_TRUE(screen.isPickerOpen());
    EXPECT_EQ(screen.mStatus, u32(uIdRanking::StatusRunning));
    EXPECT_EQ(screen.findItem(ZeText("004_rankingbar"))->mIsDisp, 0) << "the picker frame";
    // With the picker open there is nothing left to step back to, so the second press closes the
    // screen. Both presses play sound 2.
    fixture.frame(menu::kPadB);
    EXPECT_EQ(screen.mStatus, u32(uIdRanking::StatusClosed));
    EXPECT_EQ(screen.mSounds, std::vector<s32>({2, 2}));
}

TEST(Ranking, theScorePickersChooseTheMissionThenTheDifficultyAndBackStepsOut) {
    RankingFixture fixture;
    uIdRanking& screen = fixture.open(4, 0, 0);
    // frame() lets go of the pad each time, so the two calls are two separate presses and move the
    // mission by two.
    fixture.frame(kPadDown);
    fixture.frame(kPadDown);
    EXPECT_EQ(screen.mScoreMission, 2);
    fixture.frame(menu::kPadA);
    EXPECT_EQ(screen.mScorePicker, 2);
    fixture.frame(kPadDown);
    EXPECT_EQ(screen.mScoreDiff, 0) << "nothing until the difficulty cursor was drawn";
    // The difficulty cursor takes no input before its item is displayed. Setting the flag by hand
    // stands for that draw, and the next press then moves the difficulty from 0 to 1.
    screen.pickerItem(2, 0)->mIsDisp = 1;  // as its first draw does
    fixture.frame(kPadDown);
    fixture.frame(menu::kPadA);
    EXPECT_EQ(screen.mScorePicker, 3);
    // First view, plus eleven missions for difficulty 1, plus mission 2: view 18, the same one
    // that the owner's numbers 2 and 3 give.
    EXPECT_EQ(screen.viewId(), 5u + 11 + 2);
    ASSERT_TRUE(fixture.waitForPage());
    // Each B goes back one stage: from the board to the difficulty, then to the mission, then out
    // of the screen.
    fixture.frame(menu::kPadB);
    EXPECT_EQ(screen.mScorePicker, 2);
    fixture.frame(menu::kPadB);
    EXPECT_EQ(screen.mScorePicker, 1);
    fixture.frame(menu::kPadB);
    EXPECT_EQ(screen.mStatus, u32(uIdRanking::StatusClosed));
}

TEST(Ranking, yShowsTheGamerCardOfAValidCursorRowOnly) {
    RankingFixture fixture;
    addPlayers(1, 3);
    uIdRanking& screen = fixture.open(0, 0, 0);
    ASSERT_TRUE(fixture.waitForPage());
    // The card record is shared and may already hold a count from earlier, so the checks compare
    // against this starting value.
    const u32 before = fwLiveLastPlayerCard().mCount;
    screen.mCursor = 1;
    fixture.frame(menu::kPadY);
    EXPECT_EQ(fwLiveLastPlayerCard().mCount, before + 1);
    EXPECT_EQ(fwLiveLastPlayerCard().mId, 0x1001u);
    // The board has three players, so row index 5 is numbered but invalid, and Y must not show a
    // card for it.
    screen.mCursor = 5;
    fixture.frame(menu::kPadY);
    EXPECT_EQ(fwLiveLastPlayerCard().mCount, before + 1) << "row 6 holds no player";
}

TEST(Ranking, hoveringAViewLabelMovesTheTabAndAClickChoosesIt) {
    RankingFixture fixture;
    addPlayers(1, 3);
    ListeningRanking& screen = fixture.open(0, 0, 0);
    ASSERT_TRUE(fixture.waitForPage());
    screen.mSounds.clear();
    // The labels' measured boxes are empty with the test messages: each area is its 8 x 4 margin, the
    // right-aligned one ending at x 1048.
    fixture.mouse(1046, 562);
    // Hovering moves the tab only. The view and the mode stay as they were, so passing over a
    // label does not start a load.
    EXPECT_EQ(screen.mViewTab, uIdRanking::ViewAroundPlayer);
    EXPECT_EQ(screen.mView, uIdRanking::ViewTop);
    EXPECT_EQ(screen.getMode(), u32(uIdRanking::ModeBrowse));
    EXPECT_TRUE(screen.mIsHover);
    fixture.mouse(1046, 562);
    EXPECT_EQ(screen.mSounds, std::vector<s32>({0})) << "the cursor sound once as the hover starts";
    // Moving to another label counts as a new hover, so the cursor sound plays a second time.
    fixture.mouse(640, 562);
    EXPECT_EQ(screen.mViewTab, uIdRanking::ViewFriends);
    EXPECT_EQ(screen.mSounds, std::vector<s32>({0, 0}));
    fixture.mouse(640, 562, sVelderPad::MouseLeft);
    EXPECT_EQ(screen.mView, uIdRanking::ViewFriends);
    EXPECT_TRUE(screen.mIsViewChanged);
    EXPECT_EQ(screen.getMode(), u32(uIdRanking::ModeLoad));
}

TEST(Ranking, theWheelMovesThePickerChoiceAndTheCursorWhileTheMouseRestsOnARow) {
    {
        // This first fixture sits in its own block so that it is gone, with the network shut down
        // and the configuration restored, before the second one is built.
        RankingFixture fixture;
        uIdRanking& screen = fixture.open(4, 0, 0);
        // Marks the mission cursor as displayed, as its draw would, so the picker accepts input.
        screen.pickerItem(1, 0)->mIsDisp = 1;
        fixture.wheel(300, 140, true);  // over mission 0
        EXPECT_EQ(screen.mScoreMission, 1) << "a mouse that did not move takes no row";
    }
    RankingFixture fixture;
    addPlayers(1, 3);
    uIdRanking& screen = fixture.open(0, 0, 0);
    ASSERT_TRUE(fixture.waitForPage());
    // Two turns down and one up add up to one row: 0, 1, 2, then back to 1. The plain frame after
    // each turn separates it from the next, and row 0 under the resting mouse does not pull the
    // cursor back.
    for (const bool down : {true, true, false}) {
        fixture.wheel(200, 140, down);  // over row 0
        fixture.frame();
    }
    EXPECT_EQ(screen.mCursor, 1);
}

TEST(Ranking, theFriendsViewPagesThroughItsTableWithoutLiveRequestsAndIgnoresThePageKeys) {
    RankingFixture fixture;
    addPlayers(2, 14);
    ASSERT_NO_FATAL_FAILURE(fixture.openFriends(14));
    uIdRanking& screen = *fixture.mpScreen;
    ASSERT_EQ(screen.mFriendNum, 14);
    // The page keys step by at least a hundred ranks, and this view ignores them: neither the page
    // nor the mode changes.
    fixture.frame(menu::kPadRB);
    EXPECT_EQ(screen.mPageTop, 0);
    EXPECT_EQ(screen.getMode(), u32(uIdRanking::ModeBrowse));
    // The own row has no LIVE row here: the friends fill the table from its first row.
    fwLiveStatsClear();  // a request now would find nothing
    screen.mCursor = 9;
    fixture.frame(kPadDown);
    EXPECT_EQ(screen.mPageTop, 10);
    fixture.frame();
    // A single frame is enough here, whereas a board page needs at least 30 for its spaced
    // requests. With the statistics cleared, the rows checked below can come from nowhere but the
    // table.
    EXPECT_EQ(screen.getMode(), u32(uIdRanking::ModeBrowse)) << "the next page comes from the table at once";
    EXPECT_EQ(screen.mPageRows[0].xuid, 0x100Au);
    EXPECT_EQ(screen.mPageRows[3].xuid, 0x100Du);
    // Players 10 to 13 fill rows 0 to 3. Row 4 lies past the fourteenth friend, so its id is 0.
    EXPECT_EQ(screen.mPageRows[4].xuid, 0u);
    screen.mCursor = 9;
    fixture.frame(kPadDown);
    // Fourteen friends take two pages, starting at 0 and 10. Moving down from the bottom row
    // therefore does not go on to 20.
    EXPECT_EQ(screen.mPageTop, 10) << "the table's last page";
}

TEST(Ranking, theBoardsReadTheColumnsTheGameWrites) {
    // Takes every value as a double and stores it in the member that the type calls for, so one
    // helper can build all the columns below.
    const auto property = [](u32 id, FwLiveData::Type type, f64 value) {
        FwLiveProperty made;
        made.mId = id;
        made.mValue.mType = type;
        if (type == FwLiveData::Double)
            made.mValue.mDouble = value;
        else if (type == FwLiveData::Int64)
            made.mValue.mInt64 = s64(value);
        else
            made.mValue.mInt32 = s32(value);
        return made;
    };
    // The board, the view written for it and that view's own value; the score-attack board (type 4,
    // difficulty 1, mission 1) also reads the best chain a cleared mission writes.
    const struct {
        u32 mType;
        s32 mBoard;
        u32 mView;
        FwLiveProperty mValue;
    } cases[] = {
        {0, 1, 131, property(0x20000002, FwLiveData::Int64, 1500)},
        {1, 0, 197, property(0x20000006, FwLiveData::Int64, 1)},
        {1, 7, 196, property(0x20000005, FwLiveData::Int64, 1)},
        {1, 10, 75, property(0x20000012, FwLiveData::Int64, 1)},
        {2, 0, 76, property(0x30000017, FwLiveData::Double, -2.5)},
        {2, 1, 70, property(0x30000017, FwLiveData::Double, 7.25)},
        {4, 1, 5, property(0x20000002, FwLiveData::Int64, 4321)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "board " << c.mType << "/" << c.mBoard);
        RankingFixture fixture;
        // The own value comes first and the best chain last, so passing a count of six simply
        // leaves the chain out for boards other than type 4. The packed value has 10250 in its
        // upper half and 4 in its lower; it needs 46 bits, so it passes through the helper's
        // double unchanged.
        const FwLiveProperty written[7] = {
            c.mValue,
            property(0x10000003, FwLiveData::Int32, 9),   // country
            property(0x10000004, FwLiveData::Int32, 41),  // rank
            property(0x10000009, FwLiveData::Int32, 6),   // character
            property(0x1000001B, FwLiveData::Int32, 55),  // win rate
            property(0x20000014, FwLiveData::Int64, f64(u64(10250) << 32 | 4)),
            property(0x1000001C, FwLiveData::Int32, 12),  // best chain
        };
        fwLiveStatsAddRow(c.mView, kOwnId, "me", 10, c.mType == 4 ? 7 : 6, written);
        // Type 4 is opened with a difficulty and a mission, both 1, which gives view 5: 5 + 11 * 0
        // + 0.
        uIdRanking& screen = fixture.open(c.mType, c.mBoard, c.mType == 4 ? 1 : 0);
        for (u32 i = 0; i < 200 && screen.getMode() == uIdRanking::ModeLoad; ++i)
            fixture.frame();
        ASSERT_EQ(screen.getMode(), u32(uIdRanking::ModeBrowse));
        const uIdRanking::RankRow& own = screen.mOwnRow;
        ASSERT_TRUE(own.isValid);
        // Type 2 boards keep their value as a double in ratio, which may be negative or have a
        // fraction, as -2.5 does. The others keep a whole number in value.
        if (c.mType == 2) {
            EXPECT_DOUBLE_EQ(own.ratio, c.mValue.mValue.mDouble);
        } else {
            EXPECT_EQ(own.value, u32(c.mValue.mValue.mInt64));
        }
        EXPECT_EQ(own.country, 9u);
        EXPECT_EQ(own.level, 41u);
        EXPECT_EQ(own.character, 6u);
        EXPECT_EQ(own.percent, 55u);
        // The best chain appears as the combo on the score-attack board. The others were given no
        // chain column, and their combo is expected to stay 0.
        EXPECT_EQ(own.combo, c.mType == 4 ? 12u : 0u);
    }
}
