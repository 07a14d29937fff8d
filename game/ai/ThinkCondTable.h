#pragma once
// A think's own condition codes as a table of one small test per code, looked up by the code.
#include "ZeTypes.h"

#include <cstddef>

/// A row of a condition table: its code and the test over the think's query.
template <class Query>
struct ThinkCondRow {
    u32 mCode;
    u8 (*mTest)(const Query& query);
};

/// Whether every row sits at the index of its code, as the lookup by code needs.
template <class Query, std::size_t N>
constexpr bool isInCodeOrder(const ThinkCondRow<Query> (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].mCode != i)
            return false;
    }
    return true;
}
