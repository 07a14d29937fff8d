// The server lists of lobby mode 0x10: each locator answer turned into the search lists and kept as one of
// 16 pages, and the pages replayed.
#include "FwLiveNet.h"
#include "OnlineShared.h"
#include "uIdNetLobby00.h"
#include "vdNet.h"

#include <algorithm>
#include <cstring>

namespace {

/// Removes entry `index` of `count` from the rows; the later ones move down and the last is cleared.
template <class Row>
void removeRow(Row* rows, u32 index, u32 count) {
    // Writing the bound as n + 1 < count keeps an empty list from wrapping to a huge unsigned
    // limit. Removing index 1 of 4 moves rows 2 and 3 down to 1 and 2.
    for (u32 n = index; n + 1 < count; ++n)
        rows[n] = rows[n + 1];
    // The last row is cleared whatever the index, so callers must pass an index below count or a
    // row they meant to keep is lost.
    if (count > 0)
        rows[count - 1] = Row();
}

}  // namespace

// Returns true and leaves the record alone outside server mode; in server mode it overwrites the
// version text and returns false.
bool uIdNetLobby00::markUnavailable(cSessionRule& record) const {
    if (!isLobbyMode(ModeServer))
        return true;
    static constexpr char kUnavailable[] = "99.999";
    std::memset(record.versionText, 0, sizeof(record.versionText));
    std::memcpy(record.versionText, kUnavailable, sizeof(kUnavailable));
    if (record.hostName[0] == 0) {
        static constexpr char kNoName[] = "---------------";
        // The dashes and their terminator must fill the field exactly, so a change of the field's
        // length stops the build here.
        static_assert(sizeof(kNoName) == sizeof(record.hostName));
        std::memcpy(record.hostName, kNoName, sizeof(kNoName));
    }
    return false;
}

void uIdNetLobby00::convertServerResult(const FwLiveServer& result, u32 index) {
    if (index >= cSessionSearchList::kEntryNum)
        return;
    vdNet::SearchRecord entry;
    std::memcpy(entry.mSessionId, result.mKeyId.mBytes, sizeof(entry.mSessionId));
    entry.mFilled = online::clampByte(result.mFilledPublic + result.mFilledPrivate);
    entry.mTotal = online::clampByte(result.mMaxPublic + result.mMaxPrivate);

    // A server of another version keeps its row, so the row count is the same either way; in
    // server mode its version text is replaced.
    cSessionRule record = cSessionRule::fromServer(result);
    if (!record.isSameVersion())
        markUnavailable(record);

    // This must give the page fillServerList is working on, which holds because mRingPos advances
    // after the last conversion.
    const u32 page = u32(mRingPos) % kPageNum;
    for (cSessionSearchList* list : {&mSearchData, &mSearchDataTemp, &mPageLists[page]}) {
        list->mEntry[index] = entry;
        list->mRecord[index] = record;
    }
    mServerRows[index] = entry;
    mPageRows[page][index] = entry;
    FwLiveSessionInfo info;
    info.mSessionId = result.mKeyId;
    info.mHostAddress = result.mAddress;
    info.mKey = result.mKey;
    mServerInfo[index] = mPageServerInfo[page][index] = info;
}

// Shifts the working rows and their session info together; the page copies and search lists keep
// the entry, so a replay of that page brings it back.
void uIdNetLobby00::removeServerRow(u32 index) {
    removeRow(mServerRows, index, kPageNum);
    removeRow(mServerInfo.data(), index, kPageNum);
}

void uIdNetLobby00::fillServerList() {
    const u32 page = u32(mRingPos) % kPageNum;
    const u32 found = u32(std::clamp(mSearchData.FoundCnt, 0, s32(cSessionSearchList::kEntryNum)));
    if (mIsFromRing) {
        // The flag set by updateSessionList serves one call; the next call reads the locator
        // unless it is set again.
        mIsFromRing = 0;
        mSearchData.Cnt = 0;
        const cSessionSearchList& stored = mPageLists[page];
        for (u32 n = 0; n < found; ++n) {
            mSearchDataTemp.mRecord[n] = stored.mRecord[n];
            mSearchDataTemp.mEntry[n] = stored.mEntry[n];
            mServerRows[n] = mPageRows[page][n];
            mServerInfo[n] = mPageServerInfo[page][n];
            mSearchData.mRecord[n] = mSearchDataTemp.mRecord[n];
            mSearchData.mEntry[n] = mSearchDataTemp.mEntry[n];
            mSearchData.Cnt = s32(n + 1);
        }
        mRingPos = s32((page + 1) % kPageNum);
        return;
    }
    const void* buffer = nullptr;
    if (vdNet::getServerResults(buffer) == -1 || !buffer) {
        // After a failed read mRingPos stays put, so the next attempt fills the same page.
        mSearchData.FoundCnt = 0;
        return;
    }
    const auto* servers = static_cast<const FwLiveServer*>(buffer);
    // Compared before mRingLast is overwritten. Right after a new search both are 0, so the first
    // fill does not count as a new page.
    const bool newPage = s32(page) != mRingLast;
    mRingLast = s32(page);
    mSearchData.Cnt = 0;
    // Results without properties are skipped; the converted ones stay in order.
    for (u32 n = 0; n < found; ++n) {
        if (servers[n].mPropertyCount == 0 || !servers[n].mpProperties)
            continue;
        // Cnt is the target index, which closes the gaps: of results 0, 1 and 2 with 1 skipped,
        // result 2 lands in row 1.
        convertServerResult(servers[n], u32(mSearchData.Cnt));
        ++mSearchData.Cnt;
    }
    mSearchData.FoundCnt = mSearchData.Cnt;
    u32 count = u32(mSearchData.FoundCnt);
    mSearchDataTemp.FoundCnt = mPageLists[page].FoundCnt = s32(count);
    if (EachMenu == 1 && u8(mSearchCondition.goldOnly) != 255) {
        const u8 wanted = mSearchCondition.goldOnly != 0 ? 1 : 0;
        // n stays after a removal because the next row has moved into its place. With flags 0, 1,
        // 0 and 1 wanted, rows 0 and then 1 go and count ends at 1.
        for (u32 n = 0; n < count;) {
            if (mSearchData.mRecord[n].isGoldOnly == wanted) {
                ++n;
                continue;
            }
            for (cSessionSearchList* list : {&mSearchData, &mSearchDataTemp, &mPageLists[page]})
                list->remove(n);
            removeRow(mServerRows, n, count);
            removeRow(mPageRows[page], n, count);
            removeRow(mServerInfo.data(), n, count);
            removeRow(mPageServerInfo[page].data(), n, count);
            --count;
        }
        mSearchData.FoundCnt = mSearchData.Cnt = s32(count);
    }
    cSessionSearchList& stored = mPageLists[page];
    stored.FoundCnt = s32(count);
    // Blank rows end a page: updateSessionList counts up to the first empty session id, so
    // leftovers from an earlier lap would be counted as servers.
    for (u32 n = count; n < cSessionSearchList::kEntryNum; ++n) {
        mPageRows[page][n] = vdNet::SearchRecord();
        mPageServerInfo[page][n] = FwLiveSessionInfo();
        stored.mEntry[n] = vdNet::SearchRecord();
        stored.mRecord[n] = cSessionRule();
    }
    mRingPos = s32((page + 1) % kPageNum);
    // Reusing the oldest page moves the start of the ring on. With pages 0 to 15 filled, storing
    // into page 0 again makes page 1 the oldest.
    if (newPage && mRingLast == mRingFirst)
        mRingFirst = mRingPos;
}
