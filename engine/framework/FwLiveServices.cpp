/*
 * Keeps player statistics in one process-wide store and answers the live calls for stats,
 * achievements, contexts, properties, friends and invites from memory and from mConfig. A stats
 * write goes through storeRow, which merges columns into the user's row under the store's lock. A
 * read goes through buildStats, which takes a ranked copy of each view, picks rows by a Selection
 * and lays them out in the caller's buffer. Reads call buildStats twice, first for the size and
 * then to fill, while stats enumerators hold only the request until enumerateStats runs it.
 */
#include "FwLiveNet.h"

#include "FwLiveNetLocal.h"
#include "ZeCriticalSection.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <new>

namespace {

/// Columns of the title's configuration whose ids differ from the low 16 bits of the written property.
struct TitleColumn {
    u32 mPropertyId;
    u16 mColumnId;
};
// Looked up by fwLiveStatsColumnOf before it falls back to the low 16 bits. The entries also keep
// columns apart: 0x20000012 would fall back to 18, which is the column of 0x10000009, so it is
// mapped to 9 instead.
constexpr TitleColumn kTitleColumns[] = {
    {0x10000004, 1},  {0x10000009, 18}, {0x1000001B, 8},  {0x1000001C, 19},
    {0x20000005, 4},  {0x20000006, 5},  {0x20000007, 6},  {0x20000008, 7},
    {0x20000012, 9},  {0x20000013, 10}, {0x20000015, 12}, {0x20000016, 13},
    {0x20000018, 15}, {0x20000019, 16}, {0x2000001A, 17}, {0x30000017, 14},
};

/// The title's won counts: each write adds its value to the stored one.
constexpr u32 kTitleSummed[] = {0x20000005, 0x20000006, 0x20000007, 0x20000008, 0x20000012, 0x20000013,
                                0x20000015, 0x20000016, 0x20000018, 0x20000019, 0x2000001A};

/// A view the title ranks by one of its columns: the property whose stored value is the rating.
struct TitleRating {
    u32 mView;
    u32 mPropertyId;
};
constexpr TitleRating kTitleRatings[] = {
    // The online points; the kill ratio, packed over the match count.
    {1, 0x20000002},
    {131, 0x20000002},
    {70, 0x20000014},
    {76, 0x20000014},
    // The won counts of the rules.
    {67, 0x20000013},
    {68, 0x20000015},
    {69, 0x20000016},
    {72, 0x20000018},
    {73, 0x20000019},
    {74, 0x2000001A},
    {75, 0x20000012},
    {196, 0x20000005},
    {197, 0x20000006},
    {198, 0x20000007},
    {199, 0x20000008}};
// The trial totals and the score-attack scores rank by the score property too.
constexpr u32 kFirstSingleView = 2;
constexpr u32 kLastSingleView = 37;
constexpr u32 kScoreProperty = 0x20000002;

// Compares the full property id, not the column id, so a property that merely shares a column with
// a summed one is replaced rather than added.
bool isSummed(u32 propertyId) {
    return std::find(std::begin(kTitleSummed), std::end(kTitleSummed), propertyId) != std::end(kTitleSummed);
}

/// The rating property of a view; 0 for a view the title does not rank by a column.
u32 ratingPropertyOf(u32 viewId) {
    // Both ends are included and the range is tested before the table, so views 2 to 37 need no
    // entry there. View 1 lies outside it and gets the score property from the table.
    if (viewId >= kFirstSingleView && viewId <= kLastSingleView)
        return kScoreProperty;
    for (const TitleRating& rating : kTitleRatings) {
        if (rating.mView == viewId)
            return rating.mPropertyId;
    }
    return 0;
}

// One user's line in a view. storeRow keeps at most one row per user id and copies at most 15
// characters of the name, so the last byte of mGamertag stays zero.
struct StatsRow {
    u64 mXuid = 0;
    char mGamertag[16] = {};
    s64 mRating = 0;
    FwLiveList<FwLiveProperty>
        mColumns;  // one per column, as written; numbers only: text and binary values are not kept
};

using StatsView = FwLiveList<StatsRow>;

/// The statistics of the process, by view: what the service would hold.
struct StatsStore {
    // Held for each access to mViews. Readers copy what they need while holding it, so sorting and
    // layout run on private copies outside the lock.
    ZeCriticalSection mLock;
    std::map<u32, StatsView, std::less<u32>, ZeStaticAllocator<std::pair<const u32, StatsView>>> mViews;
};

StatsStore& statsStore() {
    // Kept in place and never destroyed.
    alignas(StatsStore) static unsigned char storage[sizeof(StatsStore)];
    // The static pointer is initialised once, on first use. As the object is built by placement
    // new, no destructor runs at exit, and code that runs late in shutdown can still reach the
    // store.
    static StatsStore* sStore = new (storage) StatsStore;
    return *sStore;
}

// Brings a numeric value to the signed 64-bit form used for ranking and summing. Fractions are cut
// toward zero, so 2.9 gives 2 and -2.9 gives -2; types without a case give 0.
s64 ratingOf(const FwLiveData& value) {
    switch (value.mType) {
    case FwLiveData::Int32:
        return value.mInt32;
    case FwLiveData::Int64:
    case FwLiveData::Time:
        return value.mInt64;
    case FwLiveData::Double:
        return s64(value.mDouble);
    case FwLiveData::Float:
        return s64(value.mFloat);
    default:
        return 0;
    }
}

// Adds or updates the user's row in a view. A column already held is replaced, or added to for the summed
// properties; text and binary columns are not kept. The rating column, or the view's rating property,
// sets the row's rating.
void storeRow(u32 viewId, u64 xuid, const char* gamertag, const s64* rating, u32 count,
              const FwLiveProperty* columns) {
    StatsStore& store = statsStore();
    ZeScopedLock lock(store.mLock);
    // The subscript creates the view on its first write. A write without columns therefore still
    // leaves a row for the user, which then counts in the view's total.
    StatsView& rows = store.mViews[viewId];
    auto row = std::find_if(rows.begin(), rows.end(), [xuid](const StatsRow& r) { return r.mXuid == xuid; });
    if (row == rows.end()) {
        rows.emplace_back();
        // The append may move the rows, so the iterator is taken again from the end rather than
        // kept from the search.
        row = rows.end() - 1;
        row->mXuid = xuid;
    }
    // A null or empty name leaves the stored one alone, so a later write that does not know the
    // name does not erase it.
    if (gamertag && gamertag[0])
        std::strncpy(row->mGamertag, gamertag, sizeof(row->mGamertag) - 1);
    // Applied before the columns, so a rating column or the view's rating property among them
    // overrides this value.
    if (rating)
        row->mRating = *rating;
    const u32 ratingProperty = ratingPropertyOf(viewId);
    for (u32 i = 0; i < count; ++i) {
        const FwLiveProperty& column = columns[i];
        const u16 id = fwLiveStatsColumnOf(column.mId);
        // The rating is a field of the row, not a column: it is taken over here and never reaches
        // mColumns.
        if (id == kFwLiveStatsRating) {
            row->mRating = ratingOf(column.mValue);
            continue;
        }
        if (column.mValue.mType == FwLiveData::Unicode || column.mValue.mType == FwLiveData::Binary)
            continue;
        // Matching goes by column id, so two properties that map to the same column share one
        // entry and the later write also replaces the stored property id.
        auto kept = std::find_if(row->mColumns.begin(), row->mColumns.end(),
                                 [id](const FwLiveProperty& p) { return fwLiveStatsColumnOf(p.mId) == id; });
        FwLiveProperty stored = column;
        // With 5 held and 3 written, 8 is stored. The first write has nothing to add to and is
        // stored as it is. The held value is read through ratingOf because its type may differ
        // from the new one.
        if (kept != row->mColumns.end() && isSummed(column.mId)) {
            if (stored.mValue.mType == FwLiveData::Int32)
                stored.mValue.mInt32 = s32(ratingOf(kept->mValue) + stored.mValue.mInt32);
            else if (stored.mValue.mType == FwLiveData::Int64)
                stored.mValue.mInt64 = ratingOf(kept->mValue) + stored.mValue.mInt64;
        }
        if (kept == row->mColumns.end())
            row->mColumns.push_back(stored);
        else
            *kept = stored;
        // Uses the stored value rather than the written one, so a view rated by a summed property
        // ranks by the running total: 8 in the case above, not 3.
        if (column.mId == ratingProperty)
            row->mRating = ratingOf(stored.mValue);
    }
}

/// The rows of a view, best rating first (ties by user id).
StatsView rankedRows(u32 viewId) {
    StatsStore& store = statsStore();
    ZeScopedLock lock(store.mLock);
    const auto found = store.mViews.find(viewId);
    if (found == store.mViews.end())
        return {};
    // The copy lets the lock go before the caller works with the rows, and sorting it leaves the
    // store in its own order. The user id as second key makes the order, and so the ranks,
    // repeatable.
    StatsView rows = found->second;
    std::sort(rows.begin(), rows.end(), [](const StatsRow& a, const StatsRow& b) {
        return a.mRating != b.mRating ? a.mRating > b.mRating : a.mXuid < b.mXuid;
    });
    return rows;
}

/// Which rows a request takes from a ranked view.
struct Selection {
    // Which fields count depends on the kind: ByRank uses mFirstRank, AroundXuid uses mXuid, and
    // Users uses mpXuids with mRows as the length of that list. The list is borrowed, so it must
    // outlive the call that reads it.
    enum Kind : u8 { ByRank, AroundXuid, Users };
    Kind mKind = ByRank;
    u32 mFirstRank = 1;
    u64 mXuid = 0;
    u32 mRows = 0;
    const u64* mpXuids = nullptr;
};

// Indices of the rows a read returns: `mRows` from a rank (1 is the first), a page of `mRows` around the
// user held within the view, or the rows of the listed users in their order.
std::vector<u32> selectRows(const StatsView& rows, const Selection& selection) {
    std::vector<u32> picked;
    const u32 total = u32(rows.size());
    switch (selection.mKind) {
    case Selection::ByRank:
        // Ranks start at 1 and indices at 0: first rank 11 with 10 rows picks indices 10 to 19.
        // Rank 0 is treated as rank 1, and a rank past the end picks nothing.
        for (u32 i = selection.mFirstRank ? selection.mFirstRank - 1 : 0;
             i < total && picked.size() < selection.mRows; ++i)
            picked.push_back(i);
        break;
    case Selection::AroundXuid: {
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&](const StatsRow& r) { return r.mXuid == selection.mXuid; });
        // A user without a row in this view gives an empty pick, not an error.
        if (found == rows.end() || selection.mRows == 0)
            break;
        const u32 at = u32(found - rows.begin());
        const u32 last = total > selection.mRows ? total - selection.mRows : 0;
        // Centres the page on the user, then holds it inside the view. With 50 rows and pages of
        // 10, index 25 starts at 20, index 2 starts at 0, and index 48 would start at 43 but is
        // held to 40, so the page stays full.
        const u32 first = std::min(at > selection.mRows / 2 ? at - selection.mRows / 2 : 0, last);
        for (u32 i = first; i < total && picked.size() < selection.mRows; ++i)
            picked.push_back(i);
        break;
    }
    case Selection::Users:
        // Output follows the caller's list, not the ranking. Users without a row are skipped, so
        // fewer rows than ids may come back, and an id listed twice yields its row twice.
        for (u32 j = 0; j < selection.mRows; ++j) {
            for (u32 i = 0; i < total; ++i) {
                if (rows[i].mXuid == selection.mpXuids[j])
                    picked.push_back(i);
            }
        }
        break;
    }
    return picked;
}

// Rounds up to a multiple of 16: 1 gives 16, 16 stays 16, 17 gives 32.
constexpr u32 alignUp(u32 size) { return (size + 15u) & ~15u; }

/// Lays the results out in `buffer`: the header, the views, their rows, the rows' columns. With a null
/// buffer, or one smaller than needed, only the size is given.
u32 buildStats(const FwLiveStatsSpec* specs, u32 specCount, const Selection& selection, void* buffer,
               u32 size) {
    // The ranked copies are taken once per call, and both the size and the fill below use them. A
    // write that lands in the meantime cannot make the two disagree within one call.
    std::vector<StatsView> views(specCount);
    std::vector<std::vector<u32>> picks(specCount);
    u32 rowTotal = 0;
    u32 columnTotal = 0;
    for (u32 v = 0; v < specCount; ++v) {
        views[v] = rankedRows(specs[v].mViewId);
        picks[v] = selectRows(views[v], selection);
        rowTotal += u32(picks[v].size());
        // The cap of 64 columns a row must match the one used for mColumnCount below and the one
        // in statsCreateEnumeratorByRank; otherwise the fill would run past the size computed
        // here.
        columnTotal += u32(picks[v].size()) * std::min(specs[v].mColumnCount, 64u);
    }
    // Each block starts at a multiple of 16 from the buffer's start, so the alignment of the
    // structures also depends on how the caller aligned the buffer. The columns come last and need
    // no padding after them.
    const u32 viewsAt = alignUp(sizeof(FwLiveStatsResults));
    const u32 rowsAt = viewsAt + alignUp(u32(specCount * sizeof(FwLiveStatsView)));
    const u32 columnsAt = rowsAt + alignUp(u32(rowTotal * sizeof(FwLiveStatsRow)));
    const u32 needed = columnsAt + u32(columnTotal * sizeof(FwLiveStatsColumn));
    if (!buffer || size < needed)
        return needed;
    u8* base = static_cast<u8*>(buffer);
    // The results point into the same buffer, so they hold only while it stays in place; a byte
    // copy elsewhere would still refer to the old memory.
    auto* results = new (base) FwLiveStatsResults;
    auto* view = reinterpret_cast<FwLiveStatsView*>(base + viewsAt);
    auto* row = reinterpret_cast<FwLiveStatsRow*>(base + rowsAt);
    auto* column = reinterpret_cast<FwLiveStatsColumn*>(base + columnsAt);
    results->mViewCount = specCount;
    results->mpViews = view;
    for (u32 v = 0; v < specCount; ++v, ++view) {
        new (view) FwLiveStatsView;
        view->mViewId = specs[v].mViewId;
        view->mTotalRows = u32(views[v].size());
        view->mRowCount = u32(picks[v].size());
        // `row` and `column` run on across all the views, so each view's rows start where the
        // previous view's ended. A view with no picked rows still gets a pointer here; mRowCount
        // is what tells that it is empty.
        view->mpRows = row;
        for (const u32 index : picks[v]) {
            const StatsRow& source = views[v][index];
            new (row) FwLiveStatsRow;
            row->mXuid = source.mXuid;
            // The rank is the place in the whole view, not in the page: index 19 is rank 20 even
            // when it is the first row returned. Equal ratings still get different ranks.
            row->mRank = index + 1;
            row->mRating = source.mRating;
            std::memcpy(row->mGamertag, source.mGamertag, sizeof(row->mGamertag));
            row->mColumnCount = std::min(specs[v].mColumnCount, 64u);
            row->mpColumns = column;
            for (u32 c = 0; c < row->mColumnCount; ++c, ++column) {
                new (column) FwLiveStatsColumn;
                // The id is set whether or not the user has such a column. Without a stored value,
                // mValue stays as the constructor left it.
                column->mId = specs[v].mColumnIds[c];
                for (const FwLiveProperty& kept : source.mColumns) {
                    if (fwLiveStatsColumnOf(kept.mId) == column->mId) {
                        column->mValue = kept.mValue;
                        break;
                    }
                }
            }
            ++row;
        }
    }
    return needed;
}

}  // namespace

// Shared by writing and reading, so both sides agree on a column's id. A property outside the
// table keeps its low 16 bits: 0x20000002 is column 2.
u16 fwLiveStatsColumnOf(u32 propertyId) {
    for (const TitleColumn& column : kTitleColumns) {
        if (column.mPropertyId == propertyId)
            return column.mColumnId;
    }
    return u16(propertyId & 0xFFFFu);
}

// Puts a row in with an explicit rating, which a session write does not have. It still goes
// through storeRow, so adding the same row twice sums the summed columns.
void fwLiveStatsAddRow(u32 viewId, u64 xuid, const char* gamertag, s64 rating, u32 columnCount,
                       const FwLiveProperty* columns) {
    storeRow(viewId, xuid, gamertag, &rating, columns ? columnCount : 0, columns);
}

void fwLiveStatsClear() {
    StatsStore& store = statsStore();
    ZeScopedLock lock(store.mLock);
    store.mViews.clear();
}

bool fwLiveStatsGetRow(u32 viewId, u64 xuid, FwLiveList<FwLiveProperty>& columns) {
    StatsStore& store = statsStore();
    ZeScopedLock lock(store.mLock);
    // Emptied before the search, so a caller that gets false never sees columns left from an
    // earlier call. The search uses find, which does not create a missing view.
    columns.clear();
    const auto view = store.mViews.find(viewId);
    if (view == store.mViews.end())
        return false;
    for (const StatsRow& row : view->second) {
        if (row.mXuid == xuid) {
            columns = row.mColumns;
            return true;
        }
    }
    return false;
}

s32 FwLiveNet::sessionWriteStats(intptr_t handle, u64 xuid, u32 count, const FwLiveStatsWrite* views) {
    // All refusals come before the first row is stored. The limit on views adds up over the
    // session's life: the count is kept in the slot and goes back to its initial value only when
    // the slot is reset.
    Session* session = sessionOf(handle);
    if (!session || xuid == 0 || (count && !views) || (mConfig.mFailCalls & kFwLiveCallWriteStats) ||
        session->mViewsWritten + count > kSessionViewMax)
        return kFwLiveFailed;
    session->mViewsWritten += count;
    char name[16] = {};
    // Only user 0's name is looked up, and only when the id is theirs. For others `name` stays
    // empty, and storeRow then keeps the name it already has.
    u64 own = 0;
    if (getUserId(0, own) == 0 && own == xuid)
        getUserName(0, name, sizeof(name));
    for (u32 i = 0; i < count; ++i)
        storeRow(views[i].mViewId, xuid, name, nullptr, views[i].mpProperties ? views[i].mCount : 0,
                 views[i].mpProperties);
    return 0;
}

s32 FwLiveNet::statsCreateEnumeratorByRank(u32, u32 firstRank, u32 rows, u32 specCount,
                                           const FwLiveStatsSpec* specs, u32& size, intptr_t& handle) {
    handle = kFwLiveNoHandle;
    if (firstRank == 0 || rows == 0 || rows > 100 || specCount == 0 || specCount > 64 || !specs)
        return kFwLiveFailed;
    // addEnumerator appends, so back() is the new entry only until something else is added. The
    // record size and count passed here play no part once mKind marks it as a statistics request.
    const intptr_t made = addEnumerator({}, 1, 0);
    Enumerator& enumerator = mEnumerators.back();
    enumerator.mKind = Enumerator::StatsByRank;
    enumerator.mFirstRank = firstRank;
    enumerator.mRows = rows;
    enumerator.mSpecs.assign(specs, specs + specCount);
    u32 columns = 0;
    for (u32 i = 0; i < specCount; ++i)
        columns += std::min(specs[i].mColumnCount, 64u);
    // The size is the most the request can need, with each view returning all `rows`. Two specs of
    // 3 and 5 columns with 10 rows give room for 20 rows and 80 columns. The layout must follow
    // the one in buildStats.
    size = alignUp(sizeof(FwLiveStatsResults)) + alignUp(u32(specCount * sizeof(FwLiveStatsView))) +
           alignUp(u32(specCount * rows * sizeof(FwLiveStatsRow))) +
           u32(rows * columns * sizeof(FwLiveStatsColumn));
    handle = made;
    return 0;
}

s32 FwLiveNet::statsCreateEnumeratorByXuid(u32 titleId, u64 xuid, u32 rows, u32 specCount,
                                           const FwLiveStatsSpec* specs, u32& size, intptr_t& handle) {
    if (xuid == 0)
        return kFwLiveFailed;
    // The first rank of 1 only satisfies the range check, as a page around a user does not use it.
    // Size and handle come from the shared path; the kind and the user are then set on the entry
    // just added.
    const s32 result = statsCreateEnumeratorByRank(titleId, 1, rows, specCount, specs, size, handle);
    if (result == 0) {
        mEnumerators.back().mKind = Enumerator::StatsByXuid;
        mEnumerators.back().mXuid = xuid;
    }
    return result;
}

// Rows are read now, not when the enumerator was made, so writes in between show up. A buffer too
// small leaves mIsDone unset and the call can be repeated; after a success the next call reports
// no more items.
s32 FwLiveNet::enumerateStats(Enumerator& enumerator, void* buffer, u32 size, u32& count) {
    if (enumerator.mIsDone)
        return kFwLiveNoMoreItems;
    Selection selection;
    selection.mKind = enumerator.mKind == Enumerator::StatsByRank ? Selection::ByRank : Selection::AroundXuid;
    selection.mFirstRank = enumerator.mFirstRank;
    selection.mXuid = enumerator.mXuid;
    selection.mRows = enumerator.mRows;
    const u32 specCount = u32(enumerator.mSpecs.size());
    const u32 needed = buildStats(enumerator.mSpecs.data(), specCount, selection, nullptr, 0);
    if (size < needed)
        return kFwLiveInsufficientBuffer;
    buildStats(enumerator.mSpecs.data(), specCount, selection, buffer, size);
    enumerator.mIsDone = true;
    // The whole block of results counts as one item, however many rows it holds.
    count = 1;
    return 0;
}

s32 FwLiveNet::statsRead(u32, u32 xuidCount, const u64* xuids, u32 specCount, const FwLiveStatsSpec* specs,
                         u32& size, void* results, FwLiveOverlapped* overlapped) {
    if (xuidCount == 0 || xuidCount > 101 || !xuids || specCount == 0 || specCount > 64 || !specs)
        return kFwLiveFailed;
    Selection selection;
    selection.mKind = Selection::Users;
    selection.mRows = xuidCount;
    selection.mpXuids = xuids;
    const u32 needed = buildStats(specs, specCount, selection, nullptr, 0);
    // The first of the usual two calls ends here and learns the size. `size` is changed only on
    // this path.
    if (!results || size < needed) {
        size = needed;
        return kFwLiveInsufficientBuffer;
    }
    buildStats(specs, specCount, selection, results, size);
    if (!overlapped)
        return 0;
    // The results are already in the buffer; only the completion is deferred, with 0 as the result
    // getOverlappedResult will give.
    FwLiveNetLocal::setPending(*overlapped, 0);
    return kFwLivePending;
}

s32 FwLiveNet::writeAchievements(u32 count, const u32* users, const u32* ids, FwLiveOverlapped& overlapped) {
    if (count == 0 || !users || !ids || (mConfig.mFailCalls & kFwLiveCallAchievements))
        return kFwLiveFailed;
    // All users are checked before anything is recorded, so a signed-out one leaves mAchievements
    // unchanged. Only the ids are kept, in call order and with repeats, not who earned them.
    for (u32 i = 0; i < count; ++i) {
        if (getSignInState(users[i]) == kFwLiveSignedOut)
            return kFwLiveFailed;
    }
    mAchievements.insert(mAchievements.end(), ids, ids + count);
    FwLiveNetLocal::setPending(overlapped, 0);
    return kFwLivePending;
}

s32 FwLiveNet::setContext(u32 user, u32 id, u32 value) {
    if (getSignInState(user) == kFwLiveSignedOut || (mConfig.mFailCalls & kFwLiveCallSetContext))
        return kFwLiveFailed;
    FwLiveList<u8> data(sizeof(value));
    std::memcpy(data.data(), &value, sizeof(value));
    // One entry is kept per pair of user and id: a second set replaces the bytes, so the lookups
    // can stop at the first match.
    for (Setting& setting : mContexts) {
        if (setting.mUser == user && setting.mId == id) {
            setting.mData = std::move(data);
            return 0;
        }
    }
    mContexts.push_back({user, id, std::move(data)});
    return 0;
}

s32 FwLiveNet::setProperty(u32 user, u32 id, u32 size, const void* data) {
    if (getSignInState(user) == kFwLiveSignedOut || (size && !data))
        return kFwLiveFailed;
    // A size of 0 with null data is accepted and stores an empty property, which getProperty then
    // reports as present with no bytes.
    FwLiveList<u8> bytes(static_cast<const u8*>(data), static_cast<const u8*>(data) + size);
    for (Setting& setting : mProperties) {
        if (setting.mUser == user && setting.mId == id) {
            setting.mData = std::move(bytes);
            return 0;
        }
    }
    mProperties.push_back({user, id, std::move(bytes)});
    return 0;
}

bool FwLiveNet::getContext(u32 user, u32 id, u32& value) const {
    for (const Setting& setting : mContexts) {
        if (setting.mUser == user && setting.mId == id) {
            // The fixed-size copy relies on setContext storing exactly the bytes of a u32. When
            // nothing matches, `value` is left untouched.
            std::memcpy(&value, setting.mData.data(), sizeof(value));
            return true;
        }
    }
    return false;
}

bool FwLiveNet::getProperty(u32 user, u32 id, FwLiveList<u8>& data) const {
    for (const Setting& setting : mProperties) {
        if (setting.mUser == user && setting.mId == id) {
            data = setting.mData;
            return true;
        }
    }
    return false;
}

s32 FwLiveNet::friendsCreateEnumerator(u32 user, u32 start, u32 count, u32& size, intptr_t& handle) {
    constexpr u32 kFriendMax = 100;
    handle = kFwLiveNoHandle;
    if (getSignInState(user) == kFwLiveSignedOut || count == 0 || count > kFriendMax)
        return kFwLiveFailed;
    const u32 total = u32(mConfig.mFriends.size());
    // A start past the end is held to the total and gives an enumerator without records, whose
    // first call reports no more items. With 30 friends, start 20 and count 25, 10 records are
    // copied, yet `size` is given for 25.
    const u32 first = std::min(start, total);
    const u32 taken = std::min(count, total - first);
    FwLiveList<u8> records(taken * sizeof(FwLiveFriend));
    if (taken)
        std::memcpy(records.data(), mConfig.mFriends.data() + first, records.size());
    size = u32(count * sizeof(FwLiveFriend));
    handle = addEnumerator(std::move(records), sizeof(FwLiveFriend), count);
    return 0;
}

// The friend list belongs to the configuration, not to a user: whoever is signed in gets the same
// answer, and a signed-out user has no friends.
bool FwLiveNet::areFriends(u32 user, u64 xuid) const {
    return getSignInState(user) != kFwLiveSignedOut &&
           std::any_of(mConfig.mFriends.begin(), mConfig.mFriends.end(),
                       [xuid](const FwLiveFriend& f) { return f.mXuid == xuid; });
}

bool FwLiveNet::isMuted(u32 user, u64 xuid) const {
    return getSignInState(user) != kFwLiveSignedOut &&
           std::find(mConfig.mMuted.begin(), mConfig.mMuted.end(), xuid) != mConfig.mMuted.end();
}

s32 FwLiveNet::showGameInvite(u32 user, u32 count, const u64* xuids) {
    if (getSignInState(user) == kFwLiveSignedOut || (count && !xuids))
        return kFwLiveFailed;
    // No screen opens here; the call is only counted, and the ids are not read.
    ++mInviteScreens;
    return 0;
}

s32 FwLiveNet::showPlayerReview(u32 user, u64 xuid) {
    if (getSignInState(user) == kFwLiveSignedOut || xuid == 0)
        return kFwLiveFailed;
    ++mReviewScreens;
    return 0;
}

void FwLiveNet::acceptInvite(u32 user, const FwLiveInvite& invite) {
    // The invite is stored before the notification goes out, so whoever reacts to it can already
    // fetch it. There is one place for it, so a later invite replaces an earlier one.
    mHasInvite = true;
    mInviteUser = user;
    mInvite = invite;
    fwLiveInjectNotification(kFwLiveNotifyInviteAccepted, user);
}

s32 FwLiveNet::getAcceptedInvite(u32 user, FwLiveInvite& invite) const {
    // Only the user who accepted gets the invite. Reading does not use it up, so repeated calls
    // return it again.
    if (!mHasInvite || user != mInviteUser)
        return kFwLiveFailed;
    invite = mInvite;
    return 0;
}
