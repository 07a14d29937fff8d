#pragma once
// The online match's rules: the session rule, each player's personal rule and the game environment the
// host publishes, kept in step over the rule messages.
#include "ZeVector.h"
#include "cGameEnvironment.h"
#include "cNetReceivedList.h"
#include "cPersonalRule.h"
#include "cSessionRule.h"
#include "cSystem.h"

class sNetRuleMediator : public cSystem {
    ZE_CLASS(sNetRuleMediator, cSystem)
public:
    static constexpr u32 kPlayerNum = 16;

    static constexpr u32 kTeamNum = 4;
    static constexpr u32 kReceivedMax = 68;
    /// The rule messages.
    enum Type : u32 { TypeSessionRule = 49, TypePersonalRule = 50, TypeGameEnvironment = 51 };
    static constexpr f32 kFoxGoal = 500000.0f;

    sNetRuleMediator();
    ~sNetRuleMediator() override;

    void registerProperties(ZePropertyList& list) override;
    /// Clears the requests, the received list, the blocks, the records (each with its `id`), the user ids
    /// and the counts; the fox goal 500000.
    void reset();
    /// The network thread's step: the own index, the rule messages asked for sent, the received ones
    /// handled, the data posts and the active members of each team counted.
    void move() override;

    /// Copies `rule` into record `index` under the lock; an index past the records copies nothing.
    u32 setPersonalRule(const cPersonalRule& rule, u32 index);
    /// Copies `rule` as the session rule under the lock.
    void setSessionRule(const cSessionRule& rule);
    /// Stores `rule` as the own player's record (`setMyPersonalRule`) or record `index`, under the lock: the
    /// host only when its lobby progress is not lower than the stored one's, a client only when equal.
    /// Whether it was stored.
    bool setMyPersonalRule(const cPersonalRule& rule);
    bool storePersonalRule(const cPersonalRule& rule, u32 index);
    /// A copy of record `index` (taken modulo the records).
    cPersonalRule getPersonalRule(u32 index) const { return mPersonalRule[index % kPlayerNum]; }
    /// The first of `count` consecutive network ids of kind `kind`, under the lock: the 27-bit counter
    /// (never 0, wrapping from 0x7FFFFFF to 1) with the kind in bits 27 and up.
    u32 allocNetUniqueId(u32 kind, u32 count);
    static constexpr u32 kNetIdKindShift = 27;
    /// Record `index`'s valid flag; false past the records.
    bool isValidPlayer(u32 index) const { return index < kPlayerNum && mPersonalRule[index].isValid != 0; }
    /// Each valid player's LIVE user id from the network layer.
    void updateXuids();

    /// Zeroes the records and writes each record's `id`, under the lock.
    void resetPersonalRules();
    /// Every record's lobby progress 2; unless `keepJoined`, its joined-at-start flag takes its valid flag.
    void resetTeams(bool keepJoined);
    /// The own record ready to play with `instances` characters.
    void setReady(u32 instances);
    /// For the second battle the timers, the rule values, the data-post sides and the end flags start
    /// over with the second-battle mark set; otherwise the whole environment is zeroed.
    void resetGameEnvironment(bool secondBattle);
    /// The send requests; each answers whether it was set: the session rule and all records only by a host
    /// of two or more members, a record with two or more members.
    bool requestSendSessionRule();
    bool requestSendMyPersonalRule();
    bool requestSendPersonalRule(u32 index);
    bool requestSendAllPersonalRules();
    /// The session rule as the host publishes it as its session's user data: the version tag and the
    /// host's country (63 when unknown), in network order unless `isServerLobby`.
    cSessionRule publishedSessionRule(bool isServerLobby) const;
    /// The host fills the environment from the game info and, with two or more members, asks to send it.
    void publishGameEnvironment(bool finished, u32 schedulerFrame, bool timeOut);

    /// Appends a received rule message (network thread); false when the list is full.
    bool appendReceived(const u8* message);
    cNetReceivedList<kReceivedMax>& getReceived() { return mReceived; }
    /// Whether attacks between teammates count.
    bool isTeamAtckValid() const { return mSessionRule.isTeamAtckValid != 0; }
    /// Whether players `a` and `b` are in one team: never past the players or under the rules without
    /// teams; `self` when both are one player.
    bool isSameTeam(u32 a, u32 b, bool self) const;
    /// The start weapon set of the session's `startWeapon`.
    s32 getStartWeaponSet() const;
    /// The rank points rank `rank` needs.
    static s32 getRankPoints(s32 rank);
    /// The rank `points` reach: 0 below rank 0's points, at most 199.
    static s32 getRankFromPoints(s32 points);
    /// Each player's initial bomb kind from the kind table, starting at entry `offset`.
    void setInitialBombs(u32 offset);

    bool isGameFinished() const { return mGameEnvironment.isGameFinished != 0; }
    /// The session's game rule; 0 without a mediator.
    static s32 currentGameRule() { return spInstance ? spInstance->mSessionRule.gameRule : 0; }

    s32 getTeamKind(u32 slot) const { return getPersonalRule(slot).teamKind; }
    /// Under rule 3, whether the player of `slot` is on the fox team.
    bool isFoxTeamPlayer(u32 slot) const {
        return mSessionRule.gameRule == kRuleFox && getPersonalRule(slot).teamKind == mSessionRule.foxTeam;
    }
    /// Under rule 7, whether the player of `slot` is on the fox team.
    bool isFoxRule7Player(u32 slot) const {
        return mSessionRule.gameRule == kRuleFoxCreature &&
               getPersonalRule(slot).teamKind == mSessionRule.foxTeam;
    }
    /// The war potential of gauge setting `gauge`: 5000, 10000, 15000 or 20000; another setting takes the
    /// first.
    static s32 getWarPotential(s32 gauge);

    /// The rule mediator; set by the constructor, cleared by the destructor.
    static sNetRuleMediator* spInstance;

    cSessionRule mSessionRule;
    cGameEnvironment mGameEnvironment;

    s32 mEggTimeSetting[2] = {};  // the team keep time, the player keep time
    s32 mKfpGoalSetting = 0;
    s32 mCarryGoalSetting = 0;

    /// Per team, the members active in the match.
    s32 mActiveMemberNum[kTeamNum] = {};
    /// Per player and per team, the data posts they occupy (under the egg rules, above 0 while a team holds
    /// the egg).
    s32 mPersonalOccupiedDataPostNum[kPlayerNum] = {};
    s32 mTeamOccupiedDataPostNum[kTeamNum] = {};
    /// A game environment arrived from the host and was not taken yet.
    u8 mIsEnvReceived = 0;

    s32 mMyRuleIndex = 0;           // the own player number, refreshed every move
    u8 mBombKind[kPlayerNum] = {};  // each player's initial bomb kind
    u64 mXuid[kPlayerNum] = {};
    f32 mFoxMileage = 0.0f;
    f32 mFoxGoal = kFoxGoal;
    ZeVector3 mFoxLastValidPos;
    u32 mNetUniqueId = 1;  // the next network id's low 27 bits
    bool mRequestSendSessionRule = false;
    bool mRequestSendPersonalRule[kPlayerNum] = {};
    bool mRequestSendAllPersonalRule = false;
    bool mRequestSendGameEnvironment = false;

private:
    friend void registerRuleProperties(sNetRuleMediator& rules, ZePropertyList& list);

    /// Sends `size` bytes of `block` as rule message `type`, reliable with the rule sub-kind.
    void sendRule(u32 type, const void* block, u32 size);
    void sendPersonalRule(u32 index, bool host);
    void handleReceived(u8* message, bool host);
    void takePersonalRule(const u8* message, bool host);
    void takeGameEnvironment(const u8* message);
    /// The rule-specific values of the environment from the game info (host).
    void publishRuleValues();
    /// The rule-specific values of the environment into the game info.
    void applyRuleValues();
    void countDataPosts();
    void countActiveMembers();

    cPersonalRule mPersonalRule[kPlayerNum];
    cNetReceivedList<kReceivedMax> mReceived;
};
