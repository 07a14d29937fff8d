#pragma once
// What the main folder asks of the online match: the session's rule, fox team, goal and stage and each
// player's team, role and leadership (defined with the rule mediator), and the team holding a data post
// (defined with the item manager).
#include "ZeTypes.h"

class uCharacter;

class cGameMatch {
public:
    /// The session rule's values the main folder reads.
    struct Session {
        s32 mGameRule = 0;
        s32 mFoxTeam = 0;
        s32 mPlayStage = 0;
        f32 mFoxGoal = 0.0f;  // the fox rules' war potential goal
    };
    /// A player's personal rule as the main folder reads it.
    struct Player {
        s32 mTeamKind = 0;  // 0-3, -1 none
        s32 mRoleNo = 0;    // the fox creature rule's role
        bool mIsLeader = false;
    };

    /// The session's values; false without the rule mediator.
    static bool getSession(Session& out);
    /// The values of player `index`; a default player without the rule mediator.
    static Player getPlayer(u32 index);
    /// The item manager lists `post` as a data post held by team `team`; false without the item manager.
    static bool isDataPostOfTeam(const uCharacter* post, s32 team);
};
