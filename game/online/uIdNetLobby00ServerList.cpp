// The server lists of lobby mode 0x10: each locator answer turned into the search lists and kept as one of
// 16 pages, and the pages replayed.
#include "FwLiveNet.h"
#include "uIdNetLobby00.h"
#include "vdNet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The rule fields are offsets from this id, and the ids named below lie between them: offset 8 is
// 0x1000820F, just before the version, and offset 13 is 0x10008214, between upstream and value 11.
constexpr u32 kSessionProperty = 0x10008207;
constexpr u32 kVersionProperty = 0x10008210, kCountryProperty = 0x10008211, kNetModeProperty = 0x10008212;
constexpr u32 kUpstreamProperty = 0x10008213, kValue11Property = 0x10008215, kValue13Property = 0x10008216;
constexpr u32 kValue15Property = 0x10008217, kValue13bProperty = 0x10008218, kValue16Property = 0x10008219;
constexpr s32 kVersionMax = 99999;
constexpr s32 kObjSetPair = 82;

u8 clampByte(u32 value) { return u8(std::min<u32>(value, 255)); }

// Maps a session code to a rule number. Codes 1 to 7 stay as they are, 8 to 10 move up by one (9
// gives 10), so 8 never comes out; anything else gives 0.
s32 ruleOfCode(s32 code) {
    if (code >= 1 && code <= 7)
        return code;
    if (code >= 8 && code <= 10)
        return code + 1;
    return 0;
}

/// Removes entry `index` of `count` from the rows; the later ones move down and the last is cleared.
void removeRow(vdNet::SearchRecord* rows, u32 index, u32 count) {
    // Compared as n + 1 < count, because count - 1 would wrap to a huge number for an empty list.
    for (u32 n = index; n + 1 < count; ++n)
        rows[n] = rows[n + 1];
    if (count > 0)
        rows[count - 1] = vdNet::SearchRecord();
}

}  // namespace

// Outside server mode the record stays untouched and the answer is true. In server mode the
// version text is replaced, an empty host name gets dashes, and the answer is false.
bool uIdNetLobby00::markUnavailable(cSessionRule& record) const {
    if (!isLobbyMode(ModeServer))
        return true;
    static constexpr char kUnavailable[] = "99.999";
    std::memset(record.versionText, 0, sizeof(record.versionText));
    std::memcpy(record.versionText, kUnavailable, sizeof(kUnavailable));
    if (record.hostName[0] == 0) {
        static constexpr char kNoName[] = "---------------";
        static_assert(sizeof(kNoName) == sizeof(record.hostName));
        std::memcpy(record.hostName, kNoName, sizeof(kNoName));
    }
    return false;
}

// Turns one locator result into a search row and a session rule, then stores both at `index` in
// every table that shows or replays the list. An index past the list is ignored.
void uIdNetLobby00::convertServerResult(const FwLiveServer& result, u32 index) {
    if (index >= cSessionSearchList::kEntryNum)
        return;
    vdNet::SearchRecord entry;
    std::memcpy(entry.mSessionId, result.mKeyId.mBytes, sizeof(entry.mSessionId));
    entry.mFilled = clampByte(result.mFilledPublic + result.mFilledPrivate);
    entry.mTotal = clampByte(result.mMaxPublic + result.mMaxPrivate);

    cSessionRule record;
    // The open slots include the private ones; both numbers are capped at kPeerMax.
    record.openSlot = u8(std::min<u32>(result.mMaxPublic + result.mMaxPrivate, vdNet::kPeerMax));
    record.privateSlot = u8(std::min<u32>(result.mMaxPrivate, vdNet::kPeerMax));
    record.isGoldOnly = result.mServerType != 0 ? 1 : 0;
    // An out-of-range country property also becomes 63, so a missing and an invalid country read
    // the same.
    record.hostCountry = 63;
    s32 version = -1;
    for (u32 i = 0; result.mpProperties && i < result.mPropertyCount; ++i) {
        const FwLiveProperty& property = result.mpProperties[i];
        // mInt32 is read only from values tagged as 32-bit integers; a property of another type
        // leaves its field at the default.
        if (property.mValue.mType != FwLiveData::Int32)
            continue;
        const s32 value = property.mValue.mInt32;
        switch (property.mId) {
        case kSessionProperty + 0:
            record.gameRule = ruleOfCode(value);
            break;
        case kSessionProperty + 1:
            record.isRandomStage = value == 0 ? 1 : 0;
            record.playStage = value;
            break;
        case kSessionProperty + 2:
            record.maxMinutes = value;
            break;
        case kSessionProperty + 3:
            record.isRandomWeapon = value == 0 ? 1 : 0;
            record.startWeapon = value;
            break;
        case kSessionProperty + 4:
            record.warPotentialGauge = u8(value >= 0 && value <= 3 ? value : 0);
            break;
        case kSessionProperty + 5:
            record.isTeamAtckValid = value == 1 ? 1 : 0;
            break;
        case kSessionProperty + 6:
            record.isRandomObjSetNo = value == 0 ? 1 : 0;
            // Set numbers arrive one higher than stored: 5 becomes 4. Both 0 and kObjSetPair give
            // -1, but only 0 raises the random flag, so the flag tells them apart.
            record.objSetNo = value == 0 || value == kObjSetPair ? -1 : value - 1;
            break;
        case kSessionProperty + 7:
            record.isHalfTimeBattle = value == 1 ? 1 : 0;
            break;
        case kSessionProperty + 13:
            record.groupMethod = value;
            break;
        case kVersionProperty:
            version = value;
            break;
        case kCountryProperty:
            record.hostCountry = u8(value >= 0 && value <= 63 ? value : 63);
            break;
        // Either id fills the net mode; if a result carries both, the later one in the array wins.
        case kSessionProperty + 8:
        case kNetModeProperty:
            record.netMode = clampByte(u32(value));
            break;
        case kUpstreamProperty:
            record.hostUpstream = value;
            break;
        case kValue11Property:
            record.customValue11 = value;
            break;
        case kValue13Property:
            record.customValue13 = value;
            break;
        case kValue15Property:
            record.customValue15 = value;
            break;
        case kValue13bProperty:
            record.customValue13b = value;
            break;
        case kValue16Property:
            record.customValue16 = value;
            break;
        default:
            break;
        }
    }
    // 1023 becomes " 1.023". The range keeps the text at exactly six characters, which is what the
    // copy takes, without the terminator; 100000 would need seven.
    if (version >= 0 && version <= kVersionMax) {
        char text[16];
        std::snprintf(text, sizeof(text), "%2d.%03d", version / 1000, version % 1000);
        std::memcpy(record.versionText, text, 6);
    }
    // Compared only after the version text is filled in. The answer is ignored, as the marking
    // itself is the effect.
    if (!record.isSameVersion())
        markUnavailable(record);

    const u32 page = u32(mRingPos) % kPageNum;
    // The page copy is what a later replay reads, so it is written together with the two live
    // lists.
    for (cSessionSearchList* list : {&mSearchData, &mSearchDataTemp, &mPageLists[page]}) {
        list->mEntry[index] = entry;
        list->mRecord[index] = record;
    }
    mServerRows[index] = entry;
    mPageRows[page][index] = entry;
}

// Fills the visible list from a stored page when mIsFromRing is set, else from the locator's new
// answer. Both ways end by moving the ring position to the next page, wrapping after the last.
void uIdNetLobby00::fillServerList() {
    const u32 page = u32(mRingPos) % kPageNum;
    // Clamped because it bounds the loops over fixed arrays. A replay takes its length from here
    // and not from the stored page, so FoundCnt must already match that page.
    const u32 found = u32(std::clamp(mSearchData.FoundCnt, 0, s32(cSessionSearchList::kEntryNum)));
    if (mIsFromRing) {
        mIsFromRing = 0;
        mSearchData.Cnt = 0;
        const cSessionSearchList& stored = mPageLists[page];
        for (u32 n = 0; n < found; ++n) {
            mSearchDataTemp.mRecord[n] = stored.mRecord[n];
            mSearchDataTemp.mEntry[n] = stored.mEntry[n];
            mServerRows[n] = mPageRows[page][n];
            mSearchData.mRecord[n] = mSearchDataTemp.mRecord[n];
            mSearchData.mEntry[n] = mSearchDataTemp.mEntry[n];
            mSearchData.Cnt = s32(n + 1);
        }
        mRingPos = s32((page + 1) % kPageNum);
        return;
    }
    const void* buffer = nullptr;
    if (vdNet::getServerResults(buffer) == -1 || !buffer) {
        // The ring position stays, so the next answer is written to this same page.
        mSearchData.FoundCnt = 0;
        return;
    }
    const auto* servers = static_cast<const FwLiveServer*>(buffer);
    // False when the page filled last is filled again; the start of the ring then stays where it
    // is.
    const bool newPage = s32(page) != mRingLast;
    mRingLast = s32(page);
    mSearchData.Cnt = 0;
    // Results without properties are skipped; the converted ones stay in order.
    for (u32 n = 0; n < found; ++n) {
        if (servers[n].mPropertyCount == 0 || !servers[n].mpProperties)
            continue;
        // Cnt is both the next free row and the running count. If the second of three results has
        // no properties, the first and third take rows 0 and 1 and the count ends at 2.
        convertServerResult(servers[n], u32(mSearchData.Cnt));
        ++mSearchData.Cnt;
    }
    mSearchData.FoundCnt = mSearchData.Cnt;
    u32 count = u32(mSearchData.FoundCnt);
    mSearchDataTemp.FoundCnt = mPageLists[page].FoundCnt = s32(count);
    // 255 means no filter; any other non-zero value asks for gold-only sessions and 0 for the
    // rest.
    if (EachMenu == 1 && u8(mSearchCondition.goldOnly) != 255) {
        const u8 wanted = mSearchCondition.goldOnly != 0 ? 1 : 0;
        for (u32 n = 0; n < count;) {
            // The index moves on only past a row that stays. After a removal the next row has slid
            // into place n and must be tested too.
            if (mSearchData.mRecord[n].isGoldOnly == wanted) {
                ++n;
                continue;
            }
            // The three lists and both row tables shrink together, so that one index keeps meaning
            // the same server in all of them.
            for (cSessionSearchList* list : {&mSearchData, &mSearchDataTemp, &mPageLists[page]})
                list->remove(n);
            removeRow(mServerRows, n, count);
            removeRow(mPageRows[page], n, count);
            --count;
        }
        mSearchData.FoundCnt = mSearchData.Cnt = s32(count);
    }
    cSessionSearchList& stored = mPageLists[page];
    stored.FoundCnt = s32(count);
    // Pages are reused, so rows left from a longer earlier answer are cleared: with 5 servers now,
    // rows 5 and up are reset.
    for (u32 n = count; n < cSessionSearchList::kEntryNum; ++n) {
        mPageRows[page][n] = vdNet::SearchRecord();
        stored.mEntry[n] = vdNet::SearchRecord();
        stored.mRecord[n] = cSessionRule();
    }
    mRingPos = s32((page + 1) % kPageNum);
    // When a new page overwrites the one mRingFirst names, that mark moves on to the following
    // page: from 3 to 4, or from the last page to 0.
    if (newPage && mRingLast == mRingFirst)
        mRingFirst = mRingPos;
}
