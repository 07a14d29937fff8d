/*
 * Loads the online ranking boards and keeps the rows to be shown: the player's own row, one page
 * of ten, and a table of friends sorted by rank. The board type and its selection choose a
 * statistics view, and `loadStep` then walks through the requests a frame at a time, repeating
 * each until it answers. Every answer arrives in the shared `mpStatsResult`, so its rows are
 * copied out with `readRow` before the next request. `mRequestWait` spaces the requests, and
 * `mPageTop` ties page positions to ranks.
 */
#include "uIdRanking.h"

#include "MenuInput.h"
#include "OnlineShared.h"
#include "ZeProperty.h"
#include "rTexture.h"
#include "sInfoManager.h"
#include "sResource.h"
#include "sStorage.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "vdNet.h"
#include "vdNetModule.h"

#include <cstring>

ZE_CLASS_DEFINE(uIdRanking, uSprLayout, Unit)

namespace {

constexpr const char* kRankingBackground = "etc\\ranking\\rank_bg_BM";
// The column ids in request order. Values come back by position, so `rankingPositionOf` searches
// this table: id 3 is at position 13. Reordering is harmless as long as lookups go through that
// function.
constexpr u16 kColumns[uIdRanking::kColumnNum] = {2,  4,  5,  6, 7, 17, 16, 10, 9, 15,
                                                  12, 13, 14, 3, 1, 8,  18, 0,  19};
constexpr u32 kOnlineViews[2] = {1, 131};
constexpr u32 kRuleViews[11] = {197, 73, 74, 198, 67, 72, 69, 196, 68, 199, 75};
constexpr u32 kRatioViews[2] = {76, 70};
constexpr u32 kTrialViews[3] = {2, 3, 4};
// Runs parallel to `kRuleViews`: board 0 reads view 197 and shows column 5. An entry added to one
// table needs its partner in the other, and the 11 used as modulus has to follow.
constexpr u16 kRuleColumns[11] = {5, 16, 17, 6, 10, 15, 13, 4, 12, 7, 9};
constexpr u32 kMissionNum = 11;
constexpr u32 kDifficultyNum = 3;
constexpr s32 kLinkLost = -1;
// Lies outside the page positions 0 to 9, so `readRow` can tell the own row from a page row.
constexpr u32 kOwnRowIndex = 255;
// Either of the two top state bits is enough to leave a friend out.
constexpr u32 kFriendLocked = 0xC0000000;  // friends in these states are not listed

constexpr const char* kPickerTemplates[3][3] = {
    {"027_titlediff0", "028_titlediff1", "029_titlediff2"},
    {"030_scoremission0", "031_scoremission1", "032_scoremission2"},
    {"033_scorediff0", "034_scorediff1", "035_scorediff2"}};
constexpr const char* kRankingBars[8] = {"001_bar0",      "002_bar1", "003_titlebar", "004_rankingbar",
                                         "005_playerbar", "023_bar",  "007_textbar",  "022_bar"};
constexpr const char* kPickerBars[4] = {"001_bar0", "002_bar1", "003_titlebar", "007_textbar"};

FwLiveNet& live() { return vdNet::current().mLive; }

/// The typed value of column `position` of a row, as a 32-bit integer.
u32 columnValue(const FwLiveStatsRow& row, u32 position) {
    // A missing column reads as 0.
    if (position >= row.mColumnCount || !row.mpColumns)
        return 0;
    const FwLiveData& value = row.mpColumns[position].mValue;
    switch (value.mType) {
    case FwLiveData::Int64:
    case FwLiveData::Time:
        return u32(value.mInt64);
    case FwLiveData::Double:
        // Going through a signed 64-bit value keeps negative numbers defined: -1.0 becomes
        // 0xFFFFFFFF, and 12.9 becomes 12.
        return u32(s64(value.mDouble));
    default:
        return u32(value.mInt32);
    }
}

f64 columnDouble(const FwLiveStatsRow& row, u32 position) {
    if (position >= row.mColumnCount || !row.mpColumns)
        return 0.0;
    const FwLiveData& value = row.mpColumns[position].mValue;
    // Other types pass through a signed 32-bit value, so a stored -1 gives -1.0 and not
    // 4294967295.0.
    return value.mType == FwLiveData::Double ? value.mDouble : f64(s32(columnValue(row, position)));
}

/// The position of column id `id` in the request.
u32 rankingPositionOf(u16 id) {
    for (u32 i = 0; i < uIdRanking::kColumnNum; ++i) {
        if (kColumns[i] == id)
            return i;
    }
    // One past the last valid position, which the column readers turn into 0 when the row has no
    // such column.
    return uIdRanking::kColumnNum;
}

const FwLiveStatsView* firstView(const FwLiveStatsResults* result) {
    return result && result->mViewCount > 0 ? result->mpViews : nullptr;
}

}  // namespace

// `a` and `b` depend on the type. For types 0 to 2, `a` is the board number. For type 3, `a` is
// the difficulty plus one, and for type 4, `a` is the difficulty plus one and `b` the mission plus
// one; 0 or less means no preselection. Type 4 with `a` 2 and `b` 5 selects difficulty 1 and
// mission 4, and skips the picker.
uIdRanking::uIdRanking(u32 type, s32 a, s32 b) {
    for (uSprMap& tile : mTile)
        tile.clear();
    for (auto& picker : mPickerItem) {
        for (uSprMap& item : picker)
            item.clear();
    }
    const s32 user = online::userIndexOrNone();
    if (user != -1)
        vdNet::setPresence(u32(user), 0);
    mType = type;
    mBoardNo = type <= 2 ? a : 0;
    setup();
    if (mpResource) {
        if (const uSprMap* tile = findItem(ZeText("000_koushi"))) {
            for (uSprMap& item : mTile) {
                item.copyFrom(*tile);
                item.mDstAlpha = 1;
            }
        }
    }
    if (sUnit* units = sUnit::spInstance) {
        for (u32 line = 18; line <= 20; ++line)
            units->killLine(line);
    }
    if (type == 3 && a > 0) {
        mIsPreset = true;
        mTrialDiff = a - 1;
    } else if (type == 4 && a > 0 && b > 0) {
        mIsPreset = true;
        mScoreMission = b - 1;
        mScoreDiff = a - 1;
    }
    for (u32 p = 0; p < 3; ++p) {
        for (u32 i = 0; i < 3; ++i) {
            uSprMap& item = mPickerItem[p][i];
            if (const uSprMap* source = mpResource ? findItem(ZeText(kPickerTemplates[p][i])) : nullptr)
                item.copyFrom(*source);
            // The third set of picker items starts hidden.
            item.mIsDisp = p < 2 ? 1 : 0;
        }
    }
    if (sInfoManager* info = sInfoManager::spInstance)
        info->setBrightnessMode(0);
}

uIdRanking::~uIdRanking() {
    cResource::replaceRef(mpTexBG);
    vdNet::freeStatsEnumeration();
    vdNet::freeStatsRead();
    // A friend enumeration may still be open if the screen closes during loading.
    if (mFriendHandle != kFwLiveNoHandle)
        live().closeHandle(mFriendHandle);
}

void uIdRanking::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mStatus", P::TypeU32, 0, this, &mStatus));
    list.add(P("mType", P::TypeU32, 0, this, &mType));
}

bool uIdRanking::setup() {
    loadLayout(kLayoutNumber);
    // Gives up the earlier texture first, so calling this again does not keep a reference to it.
    if (mpTexBG)
        mpTexBG->release();
    cResource* loaded =
        velderLoadOptional(&rTexture::sClassRecord, kRankingBackground, sResource::RequestLoad);
    mpTexBG = zeCast<rTexture>(loaded);
    // The cast gives null for a resource of another class; its reference has to be given back here
    // because no member keeps it.
    if (loaded && !mpTexBG)
        loaded->release();
    return uSprLayout::setup();
}

void uIdRanking::playSound(s32 number) { menu::playSound(number); }

void uIdRanking::setMode(u32 mode, u32 step) { setRnoPhase(mode, step); }

bool uIdRanking::isPickerOpen() const {
    // The trial picker is done at 2 and the score picker at 3, the values `onFirstFrame` sets for
    // a preselected board.
    return (mType == 3 && mTrialPicker <= 1) || (mType == 4 && mScorePicker <= 2);
}

// The modulo keeps a selection inside its table, and a negative board counts as 0. Score boards
// are numbered from 5 in groups of 11 missions per difficulty: difficulty 1 with mission 4 gives 5
// + 11 + 4 = 20, and the last one, difficulty 2 with mission 10, gives 37.
u32 uIdRanking::viewId() const {
    const u32 board = mBoardNo < 0 ? 0u : u32(mBoardNo);
    switch (mType) {
    case 0:
        return kOnlineViews[board % 2];
    case 1:
        return kRuleViews[board % 11];
    case 2:
        return kRatioViews[board % 2];
    case 3:
        return kTrialViews[u32(mTrialDiff) % kDifficultyNum];
    default:
        return 5 + 11 * (u32(mScoreDiff) % kDifficultyNum) + u32(mScoreMission) % kMissionNum;
    }
}

// The trial and score boards open on their picker, or on the board when a difficulty and mission came with
// the screen (`mIsPreset`).
void uIdRanking::onFirstFrame() {
    setMode(ModeLoad);
    mTrialPicker = mScorePicker = 0;
    if (!mIsPreset) {
        if (mType == 3)
            mTrialPicker = 1;
        else if (mType == 4)
            mScorePicker = 1;
    } else {
        if (mType == 3)
            mTrialPicker = 2;
        else if (mType == 4)
            mScorePicker = 3;
        mIsBusy = true;
        setMode(ModeLoad);
        setBarsVisible(mType);
    }
    // Lets the first request go out without waiting.
    mRequestWait = 0.0f;
    mScrollClock = 0.0f;
    setItemsDisp(false);
    for (u32 r = 0; r < 6; ++r) {
        for (u32 c = 0; c < 10; ++c) {
            uSprMap& tile = mTile[r * 10 + c];
            // Six rows of ten tiles, 128 units apart; tile 23 is row 2, column 3, at (384, 256).
            tile.mPosHDTV = {s32(128 * c), s32(128 * r)};
            tile.mIsDisp = 0;
        }
    }
}

void uIdRanking::setBarsVisible(u32 type) {
    const auto show = [this](const char* name, bool shown) { showNamed(name, shown); };
    const bool picker = (type == 3 && mTrialPicker <= 1) || (type == 4 && mScorePicker <= 2);
    // With a picker open all bars are hidden first and the picker's own are shown again. The order
    // matters because every picker bar is also in the first list.
    for (const char* bar : kRankingBars)
        show(bar, !picker);
    if (picker) {
        for (const char* bar : kPickerBars)
            show(bar, true);
    }
}

void uIdRanking::resetPageRows() {
    for (u32 i = 0; i < kPageRowNum; ++i) {
        mPageRows[i] = RankRow();
        // Gives empty rows the rank of their place: with `mPageTop` 20 they read 21 to 30.
        // `mPageTop` must therefore be final before this is called.
        mPageRows[i].rank = mPageTop + s32(i) + 1;
    }
}

// Fills `row` from the result's row `index`, or the own row; true when it holds a ranked player. Rows the
// result does not fill keep their place's rank and stay invalid.
bool uIdRanking::readRow(RankRow& row, u32 index) {
    row = RankRow();
    const FwLiveStatsView* view = firstView(mpStatsResult);
    // This local hides the function `live()` for the rest of the method.
    const FwLiveStatsRow* live = nullptr;
    if (index == kOwnRowIndex) {
        row.rank = -1;
        if (!view || view->mRowCount == 0 || !view->mpRows)
            return false;
        live = view->mpRows;
    } else {
        row.rank = mPageTop + s32(index) + 1;
        if (!view || index >= view->mRowCount || !view->mpRows)
            return false;
        live = view->mpRows + index;
    }
    // A player without a rank comes back with rank 0 or below, and is treated like a missing row.
    if (live->mColumnCount == 0 || !live->mpColumns || s32(live->mRank) <= 0)
        return false;
    row.rank = s32(live->mRank);
    row.isValid = true;
    row.country = columnValue(*live, rankingPositionOf(3));
    std::memcpy(row.tag, live->mGamertag, sizeof(row.tag));
    // Guarantees termination, since the copy takes a fixed number of bytes.
    row.tag[sizeof(row.tag) - 1] = 0;
    if (mType == 1)
        row.value = columnValue(*live, rankingPositionOf(kRuleColumns[u32(mBoardNo) % 11]));
    else if (mType == 2)
        row.ratio = columnDouble(*live, rankingPositionOf(14));
    else
        row.value = columnValue(*live, rankingPositionOf(2));
    row.level = columnValue(*live, rankingPositionOf(1));
    row.character = columnValue(*live, rankingPositionOf(18));
    row.percent = columnValue(*live, rankingPositionOf(8));
    row.combo = columnValue(*live, rankingPositionOf(19));
    row.xuid = live->mXuid;
    return true;
}

// Keeps the table ascending by rank, with a zero `xuid` marking the first free slot. Inserting
// rank 5 into 3, 8, 15 moves 15 and 8 down one place and puts 5 second. An equal rank goes after
// those already there. If the table is full and no row ranks behind the new one, the new row is
// dropped.
void uIdRanking::insertFriendRow(const RankRow& row) {
    for (u32 i = 0; i < kFriendMax; ++i) {
        if (mFriendRows[i].xuid == 0) {
            mFriendRows[i] = row;
            return;
        }
        if (mFriendRows[i].rank > row.rank) {
            u32 last = i;
            while (last + 1 < kFriendMax && mFriendRows[last + 1].xuid != 0)
                ++last;
            // A full table drops its last row.
            for (u32 k = last + 1 < kFriendMax ? last + 1 : last; k > i; --k)
                mFriendRows[k] = mFriendRows[k - 1];
            mFriendRows[i] = row;
            return;
        }
    }
}

// Runs each frame in `ModeLoad`: the player's own row, then the page of ten rows from `mPageTop`, or the
// friends' rows. `mLoadResult` turns 1 when the page is ready and 2 when the page request failed.
void uIdRanking::loadStep() {
    mIsBusy = true;
    switch (getStep()) {
    case 0:
        mLoadResult = 0;
        // Turning a friends page reads the table gathered when the view opened.
        if (!mIsViewChanged && mView == ViewFriends) {
            setStep(20);
            loadStep();
            return;
        }
        // Built once per load and reused by the own-row, page and friend requests, so all of them
        // ask for the same view and columns.
        mStatsSpec = FwLiveStatsSpec();
        mStatsSpec.mViewId = viewId();
        mStatsSpec.mColumnCount = kColumnNum;
        std::memcpy(mStatsSpec.mColumnIds, kColumns, sizeof(kColumns));
        mOwnRow = RankRow();
        for (RankRow& row : mPageRows)
            row = RankRow();
        setStep(1);
        [[fallthrough]];
    case 1: {
        // Requests are `kRequestSpacing` frames apart. A failed own-row request leaves the own row empty.
        if (mRequestWait > 0.0f)
            return;
        u64 id = 0;
        const s32 user = online::userIndexOrNone();
        vdNet::getUserId(user >= 0 ? u32(user) : 0u, id);
        const s32 answer = vdNet::enumerateStats(0, 1, u32(id), u32(id >> 32), mStatsSpec, mpStatsResult);
        // 0 means the request is still running, and the same call is made again next frame. A
        // positive answer is a result and a negative one a failure.
        if (answer == 0)
            return;
        if (answer > 0) {
            mRequestWait = kRequestSpacing;
            readRow(mOwnRow, kOwnRowIndex);
            if (const FwLiveStatsView* view = firstView(mpStatsResult))
                mTotalRows = s32(view->mTotalRows);
        }
        setStep(2);
        loadStep();
        return;
    }
    // A new view starts at the first page; around the player, at the page that holds the player's rank.
    case 2:
        if (mIsViewChanged) {
            // Cleared here and not in step 0, because this step still has to know whether to go
            // back to the first page.
            mIsViewChanged = false;
            mPageTop = 0;
            mCursor = 0;
            if (mView == ViewFriends) {
                setStep(10);
                loadStep();
                return;
            }
            if (mView == ViewAroundPlayer && mOwnRow.rank > 0)
                mPageTop = ((mOwnRow.rank - 1) / 10) * 10;
        } else if (mView == ViewFriends) {
            setStep(20);
            loadStep();
            return;
        }
        resetPageRows();
        setStep(3);
        [[fallthrough]];
    case 3: {
        if (mRequestWait > 0.0f)
            return;
        const s32 answer =
            vdNet::enumerateStats(u32(mPageTop) + 1, kPageRowNum, 0, 0, mStatsSpec, mpStatsResult);
        if (answer == 0)
            return;
        // Step 5 is not handled, so a failed or finished load idles there until the mode changes.
        if (answer < 0) {
            setStep(5);
            mLoadResult = 2;
            return;
        }
        mRequestWait = kRequestSpacing;
        if (const FwLiveStatsView* view = firstView(mpStatsResult))
            mTotalRows = s32(view->mTotalRows);
        setStep(4);
        return;
    }
    case 4:
        for (u32 i = 0; i < kPageRowNum; ++i) {
            readRow(mPageRows[i], i);
            // The first row without a player ends the page; later rows keep the placeholder ranks
            // from `resetPageRows`.
            if (mPageRows[i].xuid == 0)
                break;
        }
        setStep(5);
        mLoadResult = 1;
        return;
    // The friends view reads the friend list, then their statistics into `mFriendRows` by rank.
    case 10:
        mFriendState = 0;
        resetPageRows();
        setStep(11);
        [[fallthrough]];
    case 11: {
        s32 result = 0;
        readFriends(result);
        // Failure moves on as well as success. The friends view does not report 2 in
        // `mLoadResult`; it ends in step 20 with whatever the table holds.
        if (result != 0)
            setStep(12);
        return;
    }
    case 12:
        mFriendState = 0;
        setStep(13);
        [[fallthrough]];
    case 13: {
        s32 result = 0;
        readFriendStats(result);
        if (result != 0)
            setStep(20);
        return;
    }
    // The page's rows come from the friends table.
    case 20:
        for (u32 i = 0; i < kPageRowNum; ++i) {
            const s32 at = mPageTop + s32(i);
            // Places past the end of the table become blank rows. The step does not advance, so
            // the page is copied again each frame while this mode runs.
            mPageRows[i] = at >= 0 && at < s32(kFriendMax) ? mFriendRows[at] : RankRow();
        }
        mLoadResult = 1;
        return;
    default:
        return;
    }
}

// Reads the friend list into `mFriendBuffer` over several frames. The first call, with
// `mFriendState` 0, starts the operation and later calls poll it. `result` stays 0 while it runs,
// then becomes 1 on success or `kLinkLost` on failure, and the handle is closed in either case.
void uIdRanking::readFriends(s32& result) {
    result = 0;
    const auto close = [this] {
        if (mFriendHandle != kFwLiveNoHandle)
            live().closeHandle(mFriendHandle);
        mFriendHandle = kFwLiveNoHandle;
    };
    if (mFriendState == 0) {
        mFriendState = 1;
        const s32 user = online::userIndexOrNone();
        u32 size = 0;
        if (live().friendsCreateEnumerator(user >= 0 ? u32(user) : 0u, 0, kFriendMax, size, mFriendHandle) !=
                0 ||
            size > kFriendBufferSize) {
            close();
            result = kLinkLost;
            return;
        }
        mFriendRead = FwLiveOverlapped();
        // The zeros matter later: `readFriendStats` takes the first record with a zero `mXuid` as
        // the end of the list.
        std::memset(mFriendBuffer, 0, sizeof(mFriendBuffer));
        u32 count = 0;
        // Only a pending operation is accepted; any other answer at this point is a failure.
        if (live().enumerate(mFriendHandle, mFriendBuffer, kFriendBufferSize, count, &mFriendRead) !=
            kFwLivePending) {
            close();
            result = kLinkLost;
        }
        return;
    }
    // The layer completes an operation when its result is asked for, so it is asked every frame.
    u32 code = 0;
    const s32 answer = live().getOverlappedResult(mFriendRead, &code);
    if (answer == kFwLivePending)
        return;
    close();
    result = answer == 0 ? 1 : kLinkLost;
}

// The first call builds the id list from the friend buffer, and later calls poll the statistics
// request for it. `mFriendState` stays 1 meanwhile, so the list and table are not rebuilt while
// waiting.
void uIdRanking::readFriendStats(s32& result) {
    result = 0;
    if (mFriendState == 0) {
        mFriendState = 1;
        mFriendNum = 0;
        for (RankRow& row : mFriendRows)
            row = RankRow();
        // The player is listed among the friends. If the own row is empty its `xuid` is 0, so the
        // slot counts as free and the first friend takes it.
        mFriendRows[0] = mOwnRow;
        FwLiveFriend first;
        std::memcpy(&first, mFriendBuffer, sizeof(first));
        if (first.mXuid == 0) {
            // No friends is a success: the table then holds just the own row.
            result = 1;
            return;
        }
        mXuidNum = 0;
        for (u32 i = 0; i < kFriendMax; ++i) {
            FwLiveFriend record;
            std::memcpy(&record, mFriendBuffer + i * sizeof(FwLiveFriend), sizeof(record));
            if (record.mXuid == 0)
                break;
            if (record.mState & kFriendLocked)
                continue;
            mXuidList[mXuidNum++] = record.mXuid;
        }
        if (mXuidNum == 0) {
            result = 1;
            return;
        }
    }
    if (mFriendState != 1) {
        result = kLinkLost;
        return;
    }
    if (mRequestWait > 0.0f)
        return;
    const s32 answer = vdNet::readStats(mXuidNum, mXuidList, mStatsSpec, mpStatsResult);
    if (answer == 0)
        return;
    if (answer < 0) {
        result = kLinkLost;
        return;
    }
    mRequestWait = kRequestSpacing;
    const FwLiveStatsView* view = firstView(mpStatsResult);
    if (view)
        mTotalRows = s32(view->mTotalRows);
    const u32 rows = view ? view->mRowCount : 0;
    for (u32 i = 0; i < rows; ++i) {
        RankRow row;
        const s32 top = mPageTop;
        // `readRow` reads by page index; the friends' rows are read from the start of the result.
        mPageTop = 0;
        const bool valid = readRow(row, i);
        mPageTop = top;
        if (valid) {
            insertFriendRow(row);
            // Counts ranked friends found, without the player's own row.
            ++mFriendNum;
        }
    }
    result = 1;
}
