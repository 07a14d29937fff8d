/*
 * Checks found sessions one per call and drops those that cannot be joined. An entry and its
 * record share an index, so both arrays move together.
 */
#include "cSessionSearchList.h"

#include <algorithm>
#include <cstring>

void cSessionSearchList::remove(u32 index) {
    const u32 found = u32(std::clamp(FoundCnt, 0, s32(kEntryNum)));
    if (index >= found)
        return;
    std::copy(mEntry + index + 1, mEntry + found, mEntry + index);
    std::copy(mRecord + index + 1, mRecord + found, mRecord + index);
    mEntry[found - 1] = vdNet::SearchRecord{};
    mRecord[found - 1] = cSessionRule{};
    FoundCnt = s32(found) - 1;
}

void cSessionSearchList::fetchSessionRule(cSessionSearchList& temp) {
    const s32 found = std::clamp(FoundCnt, 0, s32(kEntryNum));
    if (Cnt < 0 || Cnt >= found)
        return;
    const u32 i = u32(Cnt);
    const s32 answer = vdNet::querySessionData(mEntry[i].mSessionId, &temp.mRecord[i], sizeof(cSessionRule));
    // An answer of 0 changes nothing, so the next call asks for the same entry again.
    if (answer == 0)
        return;
    if (answer < 0) {
        // Cnt stays, because the next entry has moved into this slot.
        remove(i);
        return;
    }
    mRecord[i] = temp.mRecord[i];
    mRecord[i].convert();
    if (!mRecord[i].isJoinable() || mEntry[i].mFilled == 0) {
        remove(i);
        return;
    }
    Cnt = s32(i) + 1;
}
