/*
 * Keeps the match state in one block of fixed layout, with asserts that stop the build when a
 * checked offset or the total size changes.
 */
#pragma once
// The game environment: the 288-byte block the host publishes while the match runs, little-endian in memory
// and sent whole.
#include "ZeTypes.h"

#include <cstddef>

struct cGameEnvironment {
    static constexpr u32 kPlayerNum = 16;
    static constexpr u32 kTeamNum = 4;

    f32 missionTimer = 0;
    u32 schedulerFrame = 0;
    f32 ghEggTimer[kPlayerNum] = {};  // the rule-specific values
    u8 killCountHeadShot[kPlayerNum] = {};
    u8 killCountVS[kPlayerNum] = {};
    u8 dataPostBootCount[kPlayerNum] = {};
    u8 killCountinuousMax[kPlayerNum] = {};
    u8 killCountBuddy[kPlayerNum] = {};
    // Starts at 152: 8 bytes of leading fields, 64 of timers and five 16-byte arrays. That is a
    // multiple of four, so no padding comes before it.
    s32 resultPoint[kPlayerNum] = {};
    s8 teamRanking[kTeamNum] = {};
    s8 personalRanking[kPlayerNum] = {};
    u8 killCountEnemy[kPlayerNum] = {};
    u8 dieCountPerson[kPlayerNum] = {};
    s8 dataPostSide[kPlayerNum] = {};
    u8 isGameFinished = 0;
    u8 isGameTimeOut = 0;
    u8 isSecondBattle = 0;
    // Fills the byte after the three flags, so the block reaches 288 without unnamed tail padding.
    u8 reserved287 = 0;
};
static_assert(sizeof(cGameEnvironment) == 288);
static_assert(offsetof(cGameEnvironment, killCountHeadShot) == 72 &&
              offsetof(cGameEnvironment, resultPoint) == 152);
static_assert(offsetof(cGameEnvironment, teamRanking) == 216 &&
              offsetof(cGameEnvironment, dataPostSide) == 268);
static_assert(offsetof(cGameEnvironment, isGameFinished) == 284);
