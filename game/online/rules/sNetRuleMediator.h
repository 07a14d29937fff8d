#pragma once
// The online match's rules: the rule mode, the teams and each player's personal rule.
#include "cNetReceivedList.h"
#include "cSystem.h"

class sNetRuleMediator : public cSystem {
    ZE_CLASS(sNetRuleMediator, cSystem)
public:
    static constexpr u32 kPlayerNum = 16;

    static constexpr u32 kTeamNum = 4;
    static constexpr u32 kRuleNum = 12;
    static constexpr u32 kReceivedMax = 68;

    /// One player's personal rule.
    struct PersonalRule {
        s32 mModelNo = 0;
        s32 mMechRequest = 0;  // the rule-4 mark: the player is given a mech
        s32 mTeamKind = 0;
        s32 mSkarrowRank = 0;  // the player's level
        u8 mInUse = 0;         // valid: the record belongs to a player of the session
        u8 mIsJoinedAtStart = 0;
        u8 mIsHeadsetPresent = 0;
        u8 mEntryFlag = 0;  // the player takes part in rule 4's duel
        s32 mCountryFlagNo = 0;
        u32 mPlInstanceNum = 0;
        s32 mLobbyProcess = 0;
        s32 mVoiceEffect = 0;
        s32 mRankPoint = 0;
        s32 mMatchNum = 0;
        s32 mWinNum = 0;
        char mName[16] = {};  // from another machine: not always ended by a zero
        u8 mPeerIndex = 0;
        u8 mIsLiveUser = 0;
        u8 mIsStatusIcon = 0;  // the player list shows the talking icon
    };

    sNetRuleMediator();
    ~sNetRuleMediator() override;

    /// The network thread's step: the own index, the received messages marked processed and the active
    /// members of each team.
    void move() override;

    /// Copies `rule` into slot `index` under the lock; an index past the slots copies nothing.
    u32 setPersonalRule(const PersonalRule& rule, u32 index);
    const PersonalRule& getPersonalRule(u32 index) const { return mPersonalRule[index % kPlayerNum]; }
    /// The first of `count` consecutive network ids of player `player`, under the lock: the 27-bit counter
    /// (never 0, wrapping from 0x7FFFFFF to 1) with the player number in bits 27 and up.
    u32 allocNetUniqueId(u32 player, u32 count);
    /// Record `index`'s valid flag; false past the slots.
    bool isValidPlayer(u32 index) const { return isRuleInUse(index); }
    /// Marks the session rule for sending: only a host of two or more members; whether it was marked.
    bool requestSendSessionRule();
    /// Marks the own record for sending with two or more members; whether it was marked.
    bool requestSendMyPersonalRule();
    /// Appends a received rule message (network thread); false when the list is full.
    bool appendReceived(const u8* message);
    cNetReceivedList<kReceivedMax>& getReceived() { return mReceived; }
    /// Whether attacks between teammates count.
    bool isTeamAtckValid() const { return mIsTeamAtckValid != 0; }
    /// Whether players `a` and `b` are in one team: never past the players or under the rules without
    /// teams; `self` when both are one player.
    bool isSameTeam(u32 a, u32 b, bool self) const;
    /// The start weapon set of the session's `mStartWeapon`.
    s32 getStartWeaponSet() const;
    /// The rank points rank `rank` needs.
    static s32 getRankPoints(s32 rank);
    /// The rank `points` reach: 0 below rank 0's points, at most 199.
    static s32 getRankFromPoints(s32 points);
    /// Each player's initial bomb kind from the kind table, starting at entry `offset`.
    void setInitialBombs(u32 offset);

    bool isGameFinished() const { return mIsGameFinished != 0; }
    /// Whether personal rule `index` belongs to a player of the match; false past the slots.
    bool isRuleInUse(u32 index) const { return index < kPlayerNum && mPersonalRule[index].mInUse != 0; }

    s32 getTeamKind(u32 slot) const { return getPersonalRule(slot).mTeamKind; }
    /// Under rule 3, whether the player of `slot` is on the fox team.
    bool isFoxTeamPlayer(u32 slot) const {
        return mGameRule == 3 && getPersonalRule(slot).mTeamKind == mFoxTeam;
    }
    /// Under rule 7, whether the player of `slot` is on the fox team.
    bool isFoxRule7Player(u32 slot) const {
        return mGameRule == 7 && getPersonalRule(slot).mTeamKind == mFoxTeam;
    }
    /// The war potential of gauge setting `gauge`: 5000, 10000, 15000 or 20000; another setting takes the
    /// first.
    static s32 getWarPotential(s32 gauge);

    /// The rule mediator; set by the constructor, cleared by the destructor.
    static sNetRuleMediator* spInstance;

    s32 mGameRule = 0;
    s32 mObjSetNo = 0;  // the session's object-set number, in the stage data names
    s32 mSpecialTeam = 0;
    s32 mFoxTeam = 0;
    s32 mStageNo = 0;
    f32 mGauge = 0.0f;       // the fox goal
    u8 mIsGameFinished = 0;  // the match is over: nothing more is counted
    s32 mWeaponKind = 0;     // the session's re-equip weapon kind
    u8 mIsTeamAtckValid = 0;
    u32 mNetUniqueIdCounter = 1;  // the next network id's low 27 bits

    // The session rule.
    u32 mHostRandom = 0;  // "hostRandom": the host's random number of the session
    s32 mTeamNum = 2;
    s32 mMaxMinutes = 0;  // index of the match time table
    s32 mPlayStage = 0;   // index of the online stage table
    s32 mStartWeapon = 0;
    s32 mWarPotentialGauge = 0;
    u8 mIsHalfTimeBattle = 0;
    u8 mIsRetry = 0;
    u8 mIsSecondBattle = 0;
    s32 mEggTimeSetting[2] = {};  // the team keep time, the player keep time
    s32 mKfpGoalSetting = 0;
    s32 mCarryGoalSetting = 0;
    u8 mIsHostVerdict =
        0;  // the byte after the start timer: the match outlives its host, clients wait for it

    /// Per team, the members active in the match.
    s32 mActiveMemberNum[kTeamNum] = {};
    /// Per team, the data posts it occupies (under the egg rules, above 0 while it holds the egg).
    s32 mTeamOccupiedDataPostNum[kTeamNum] = {};
    /// The game environment's finished mark.
    u8 mIsEnvFinished = 0;
    /// The game environment's team egg-keep times, frames.
    f32 mTeamEggKeepTime[kTeamNum] = {};
    u8 mIsEnvTimeOut = 0;
    f32 mEnvSchedulerFrame = 0.0f;  // the host's timeline frame
    /// A game environment arrived from the host and was not taken yet.
    u8 mIsEnvReceived = 0;
    s32 mResultPoint[kPlayerNum] = {};
    u8 mTeamRanking[kTeamNum] = {};
    u8 mPersonalRanking[kPlayerNum] = {};
    /// Environments handed to the session for sending.
    u32 mEnvSendNum = 0;

    /// The environment's finished mark, the host's timeline frame and the time-out byte, under the lock.
    void fillEnvironment(bool finished, f32 schedulerFrame, u8 timeOut);
    /// Hands the environment to the session for sending: only a host with two or more members sends.
    void requestEnvironmentSend();

    s32 mMyRuleIndex = 0;           // the own player number, refreshed every move
    u8 mBombKind[kPlayerNum] = {};  // each player's initial bomb kind
    bool mRequestSendSessionRule = false;
    bool mRequestSendPersonalRule[kPlayerNum] = {};

private:
    PersonalRule mPersonalRule[kPlayerNum];
    cNetReceivedList<kReceivedMax> mReceived;
};
