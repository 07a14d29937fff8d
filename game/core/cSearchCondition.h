#pragma once
// The custom search's conditions: the 28-byte record the lobby edits and the game info keeps between lobby
// visits. -1 (255 in a byte) places no restriction.
#include "ZeTypes.h"

#include <cstddef>

struct cSearchCondition {
    s32 rule = -1;
    s32 timeLimit = -1;    // minutes-table index
    s8 warPotential = -1;  // gauge setting 0-3
    u8 reserved9[3] = {};
    s32 startWeapon = -1;  // 0-10
    s32 stage = -1;
    s8 teamAttack = -1;  // 0-1
    s8 objSet = -1;      // 0-6
    s8 halfTime = -1;    // 0-1
    s8 netMode = -1;
    s8 goldOnly = -1;  // 0-1; decides which session rows count as compatible
    u8 reserved25[3] = {};
};
static_assert(sizeof(cSearchCondition) == 28);
static_assert(offsetof(cSearchCondition, startWeapon) == 12 && offsetof(cSearchCondition, teamAttack) == 20);
static_assert(offsetof(cSearchCondition, goldOnly) == 24);
