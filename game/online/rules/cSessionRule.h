#pragma once
// The session rule: the 112-byte record the host chooses and every machine of the match shares, little-endian
// in memory and sent whole.
#include "GameRule.h"
#include "ZeTypes.h"

#include <cstddef>

struct FwLiveServer;

struct cSessionRule {
    static constexpr u32 kTeamNum = 4;
    static constexpr const char* kVersion = " 1.001";
    /// The highest version a session may carry.
    static constexpr s32 kVersionMax = 99999;
    /// The record's fields for the byte-order conversion.
    static constexpr const char* kLayout = "8cq14i16c4c8c8bb3c";
    static constexpr s32 kStageLimit = 23;  // fetched records offer stages below this

    /// Turns the record between machine order and network order (its own inverse).
    void convert();
    /// Writes the version tag the host publishes.
    void writeVersion();
    /// The version tag equals this game's, compared up to its first zero byte within the 8 bytes.
    bool isSameVersion() const;
    /// What a searcher takes: the same version, not in its second battle, a known stage.
    bool isJoinable() const;
    /// The record a locator result advertises by its properties: the version text only for 0-99999, the
    /// country 63 past the country set.
    static cSessionRule fromServer(const FwLiveServer& server);

    char versionText[8] = {};
    u64 hostXuid = 0;
    u32 hostRandom = 0;
    s32 gameRule = 0;
    s32 maxMinutes = 0;
    s32 customValue11 = 0;
    s32 customValue15 = 0;
    s32 customValue13 = 0;
    s32 customValue13b = 0;
    s32 groupMethod = 0;
    s32 startWeapon = 0;
    s32 playStage = 0;
    s32 objSetNo = 0;
    s32 foxTeam = 0;
    s32 customValue16 = 0;
    s32 hostUpstream = 0;
    char hostName[16] = {};
    u8 teamMemberNum[kTeamNum] = {};
    u8 teamNum = 0;
    u8 maxMemberInTeam = 0;
    u8 warPotentialGauge = 0;
    u8 openSlot = 0;
    u8 privateSlot = 0;
    u8 hostCountry = 0;
    s8 gameStartTimer = 0;
    u8 netMode = 0;
    u8 isRandomWeapon = 0;
    u8 isRandomStage = 0;
    u8 isRandomObjSetNo = 0;
    u8 isTeamAtckValid = 0;
    u8 isHalfTimeBattle = 0;
    u8 isSuddenDeath = 0;
    u8 isRetry = 0;
    u8 isSecondBattle = 0;
    u8 isGoldOnly = 0;
    u8 reserved109 = 0;
    u8 hostModeFlag = 0;
    u8 reserved111 = 0;
};
static_assert(sizeof(cSessionRule) == 112);
static_assert(offsetof(cSessionRule, hostXuid) == 8 && offsetof(cSessionRule, gameRule) == 20);
static_assert(offsetof(cSessionRule, hostName) == 72 && offsetof(cSessionRule, teamMemberNum) == 88);
static_assert(offsetof(cSessionRule, isRandomWeapon) == 100 && offsetof(cSessionRule, hostModeFlag) == 110);
