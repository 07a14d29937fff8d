#pragma once
// One player's personal rule: the 60-byte record every machine keeps per player number and sends whole.
#include "ZeTypes.h"

#include <cstddef>

struct cPersonalRule {
    static constexpr u32 kNameLength = 16;

    s32 skarrowRankPoint = 0;
    s32 matchNum = 0;  // from the game info, written by the lobby
    s32 winNum = 0;
    s32 teamKind = 0;  // 0-3, -1 none
    s32 teamKindTemp = 0;
    s32 skarrowRank = 0;
    s32 lobbyProcess = 0;  // 2 after the lobby reset, 3 ready to play
    s32 roleNo = 0;        // rule 7: the fox team member's role
    char name[kNameLength] = {};
    u8 id = 0;
    u8 modelNo = 0;
    u8 patternNo = 0;
    u8 countryFlagNo = 0;
    s8 voiceEffectType = 0;
    u8 plInstanceNum = 0;
    u8 isValid = 0;
    u8 isJoinedAtStart = 0;
    u8 isInvited = 0;
    u8 isHeadsetPresent = 0;
    u8 isLeader = 0;  // the team's leader: rule 4's mech rider
    u8 reserved59 = 0;

    /// Whether `received` replaces `local`: a client takes progress that did not go back, the host only
    /// equal progress or a record ready to play.
    static bool isTakenOver(const cPersonalRule& local, const cPersonalRule& received, bool host) {
        if (host)
            return received.lobbyProcess == local.lobbyProcess || received.lobbyProcess == kReady;
        return received.lobbyProcess >= local.lobbyProcess;
    }
    static constexpr s32 kReady = 3;
};
static_assert(sizeof(cPersonalRule) == 60);
static_assert(offsetof(cPersonalRule, lobbyProcess) == 24 && offsetof(cPersonalRule, name) == 32);
static_assert(offsetof(cPersonalRule, id) == 48 && offsetof(cPersonalRule, isValid) == 54);
static_assert(offsetof(cPersonalRule, isLeader) == 58);
