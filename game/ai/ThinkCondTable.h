#pragma once
// A think's own condition codes as a table of one small test per code, looked up by the code.
#include "ZeTypes.h"

#include <cstddef>

struct ZeVector3;
class uCharacter;

/// What a condition code is tested on: the think asking, its character (as the think's own unit type
/// too, null when it is another), the think's target and the code's argument.
template <class Think, class Unit>
struct ThinkCondQuery {
    Think& mThink;
    uCharacter* mCharacter;
    const Unit* mUnit;
    const uCharacter* mTarget;
    const ZeVector3& mPos;  // the character's
    s32 mArgument;
};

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
