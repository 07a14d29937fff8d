#pragma once
// The sessions a search found with the session rule fetched from each, checked one a frame.
#include "cSessionRule.h"
#include "vdNet.h"

struct cSessionSearchList {
    static constexpr u32 kEntryNum = vdNet::kSearchResultMax;

    /// Removes entry `index` and its record; the later ones move down.
    void remove(u32 index);
    /// Fetches and checks entry `Cnt`'s record into `temp` and then this list: kept entries advance `Cnt`,
    /// refused and silent ones are removed. One step a frame while `Cnt` is below `FoundCnt`.
    void fetchSessionRule(cSessionSearchList& temp);

    s32 Cnt = 0;       // entries already checked
    s32 FoundCnt = 0;  // entries the search found
    vdNet::SearchRecord mEntry[kEntryNum];
    cSessionRule mRecord[kEntryNum];  // machine order
};
static_assert(sizeof(cSessionSearchList) == 1960);
static_assert(offsetof(cSessionSearchList, mEntry) == 8 && offsetof(cSessionSearchList, mRecord) == 168);
