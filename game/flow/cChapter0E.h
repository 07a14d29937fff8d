#pragma once
// The online chapter: the lobby, the loading and the synchronised start of a match, the host's timeline and
// verdict, half time, the results and the network-error path.
#include "FwLiveNet.h"
#include "cChapterBase.h"
#include "cInfoGame.h"
#include "cOnlineChapter.h"

class uScheduler;

class cChapter0E : public cChapterBase, public cOnlineChapter {
    ZE_CLASS(cChapter0E, cChapterBase)
public:
    static constexpr u32 kPlayerNum = 16;
    static constexpr u32 kResultNum = 11;
    static constexpr u32 kStageNum = 22;
    static constexpr u32 kScreenLine = 26;
    static constexpr u32 kRetryLine = 27;  // the retry question's
    static constexpr f32 kSendEnvInterval = 299.699f;
    static constexpr f32 kFinalAnswerTime = 299.699f;
    static constexpr f32 kSyncTime = 1798.194f;
    static constexpr f32 kWait = 10.0f;
    /// Bits of the network system's status word.
    static constexpr u32 kNetChapter = 0x2;

    /// The phases of `mRno`'s first byte.
    enum Phase : u32 {
        PhaseStart,
        PhaseLobby,
        PhaseFinalAnswer,
        PhaseMatch,
        PhaseLeave,
        PhaseTitle,
        PhaseWait,
        PhaseHalfTime,
        PhaseSecondHalf,
        PhaseSecondLoad,
    };
    /// The match step of the network-error path.
    static constexpr u32 kErrorStep = 10;
    /// The match step of half time.
    static constexpr u32 kHalfEndStep = 11;

    /// Marks the network system as in the online chapter and loads the network base archive.
    cChapter0E();
    /// Out of the chapter: the session rule cleared, the session forgotten, the screens killed.
    ~cChapter0E() override;

    void registerProperties(ZePropertyList& list) override;
    /// The versus message unit and the chapter's system flags; true.
    bool init() override;
    /// Drops gone screens, then one frame of the phase.
    void move() override;

    u32 getPhase() const { return mRno & 0xFF; }
    /// The step within the phase.
    u32 getStep() const { return (mRno >> 8) & 0xFF; }
    u32 getSubStep() const { return (mRno >> 16) & 0xFF; }
    /// The match step, -1 outside the match phase.
    s32 getMatchStep() const { return getPhase() == PhaseMatch ? s32(getStep()) : -1; }
    void setPhase(u32 phase, u32 step = 0) { mRno = (phase & 0xFF) | (step & 0xFF) << 8; }

    bool isPreviewHidden() const override;
    bool isBattleRunning() const override;
    bool isTimeHeld() const override;
    s32 getWinStreak() const override { return mWinStreak; }
    s32 getMatchCount() const override { return mMatchCount; }
    s32 getWinCount() const override { return mWinCount; }

    /// The error path's result for application error `app` and network error `net`, with the message number
    /// the info manager shows.
    static u32 mapError(s32 app, s32 net, s32& message);
    /// The alert the error path opens for `result`.
    static s32 getErrorAlert(u32 result);

    /// The ranking table of `rule`'s entries by score, highest first; equal scores keep their order.
    void buildRanking(s32 rule);
    /// Ranks with ties: an entry of the previous score shares its rank, another takes its position.
    void assignRanks();
    /// The session rule's team ranking into the environment, then the personal ranking.
    void updateTeamRanking();
    /// The players' ranking into the environment and `mPersonalRanking` (on the host, or while the
    /// environment is not finished; else copied from the environment).
    void updatePersonalRanking();
    /// Each active player's rank-point gain into `mRankPointGain` and the environment.
    void calcRankPoints();
    /// `mResultFlag` and, in a ranked match, the per-rule counters of the game info and the ranked-match
    /// counters.
    void countResult();
    /// `updatePersonalRanking` on a fresh copy of the environment, written back.
    void refreshPersonalRanking();
    /// Host: every active player's counters into the environment, each at most 255.
    void storeCounters();
    /// The environment's data-post sides from the item manager.
    void storeDataPostSides();
    /// Every player's life tenths into the game info (the end of a first half).
    void storeLife();
    /// The first half's counters added into the game info's (the end of a second half).
    void addFirstHalf();
    /// The life tenths of player `slot`; `forStore` takes the store's rule-4 variant.
    s32 getLifeTenths(u32 slot, bool forStore) const;
    /// The LIVE skill view of every active player (not in a player match).
    void writeSkill(s32 rule);
    /// The LIVE leaderboard views of player `slot`; the number of views written, 0 when none.
    u32 writeLeaderboards(u32 slot);
    /// The rank `points` reach: the first rank whose points lie above them, 199 when none.
    static s32 rankFromPoints(s32 points);
    /// Whether player `slot` won under the session rule by the environment's rankings; `plainFox` takes the
    /// plain team test under the fox rules.
    bool isWinner(u32 slot, bool plainFox) const;

    /// The sign-in check: signed in locally only raises application error 19.
    static void checkSignIn();
    /// Every peer's voice on or off.
    static void setVoiceAll(bool on);
    /// Each active peer's voice effect; under the team rules the other teams go quiet.
    void setVoiceByTeam();

    /// Stage `index` of the online stage table; an index past it takes its first entry.
    static u16 getOnlineStage(s32 index);

    uScheduler* mpSchedulerEdit = nullptr;
    f32 mSendEnvIntervalFrame = kSendEnvInterval;
    f32 mSyncTimeOutFrame = 0.0f;
    f32 mFinalAnswerTimeOutFrame = 0.0f;
    f32 mTimeOutFrame = 0.0f;
    f32 mWaitFrame = kWait;
    f32 mDataPostDistanceVioceSendMax = 10000.0f;
    f32 mDataPostDistanceVioceSendMin = 1000.0f;
    f32 mSchedulerFrame = 0.0f;
    f32 mSchedulerAddFrame = 1.0f;
    f32 mHostSchedulerFrame = 0.0f;
    bool mIsSchedulerForward = false;
    u32 mPlInstanceNum = 0;
    bool mIsFinishedInLocal = false;
    bool mIsRetry = false;
    bool mResultFlag[kResultNum] = {};
    s32 mRankPointGain[kPlayerNum] = {};
    u8 mPersonalRanking[kPlayerNum] = {};
    s32 mStartMemberNum = 0;
    s32 mStartActiveMemberNum[4] = {};
    cUnit* mpIdNetLobby00 = nullptr;
    cUnit* mpIdNetResult00 = nullptr;
    cUnit* mpIdGetReady00 = nullptr;
    cUnit* mpIdWinLose00 = nullptr;
    cUnit* mpIdNetRetry00 = nullptr;
    cUnit* mpFade = nullptr;
    cUnit* mpIdNetHalfEnd = nullptr;
    /// One entry of the ranking table: a team (0-3) or a player slot (0-15).
    struct RankEntry {
        s32 mRank = 0;
        s32 mId = 0;
        s32 mScore = 0;
    };
    RankEntry mRanking[kPlayerNum];
    s32 mRankingNum = 0;
    s32 mWinStreak = 0;
    s32 mMatchCount = 0;
    s32 mWinCount = 0;
    u32 mErrorResult = 0;
    bool mIsHalfTimeMatch = false;
    u8 mTimeOutResult = 0;
    bool mIsSecondHalf = false;
    cInfoGame::NetWork mFirstHalfNetWork;
    f32 mFirstHalfTeamKeepTime[4] = {};
    u8 mFirstHalfWeaponKill[kPlayerNum][cInfoGame::kWeaponKindNum] = {};

    /// The LIVE statistics records: the leaderboard views, each with up to six properties, and the skill
    /// view with its two.
    static constexpr u32 kStatsViewNum = 5;
    static constexpr u32 kStatsPropertyNum = 6;
    FwLiveStatsWrite mStatsView[kStatsViewNum];
    FwLiveProperty mStatsProperty[kStatsViewNum][kStatsPropertyNum];
    FwLiveStatsWrite mSkillView;
    FwLiveProperty mSkillProperty[2];

private:
    void dropGoneScreens();
    void moveStart();
    void moveLobby();
    /// The lobby's stage decision: the step word, the stage of `playStage` and its archive.
    void loadPlayStage();
    /// The lobby's exit code; a lobby that has gone leaves as code 13 does.
    void readLobbyExit();
    /// The stage's start from the lobby or the half time: BGM, players, bombs and presence; from the lobby
    /// with the voice.
    void startStage(bool voice);
    /// Every joined player's slot activated and counted.
    void activatePlayers();
    void moveFinalAnswer();
    /// True when every valid player has reached lobby progress 2; error 14 once the wait runs out.
    bool checkFinalAnswer();
    /// Leaves the session; BGM stopped and released.
    void leaveOnline();
    void killScreens();

    void moveMatch();
    /// Step 0: the personal rule, the environment, the mission and the match counters.
    void setUpMatch();
    /// The rule counters of the match start.
    void setUpCounters();
    /// The network flag of the synchronisation: 0, 1 in the second half.
    u32 getSyncFlag() const { return mIsSecondHalf ? 1 : 0; }
    /// Every valid player but this machine that has not raised `flag` is dropped from the session.
    void dropUnsynchronized(u32 flag);
    /// The error check: true (and the chapter in the error path) when an error is pending.
    bool checkError();
    /// The local player's slot reset, out of net play.
    void localReset();
    /// The local character kept unhurt while it waits.
    void keepLocalUnhurt();
    void startPlay();
    void movePlaying();
    /// The timeline in step with the host's frame.
    void followTimeline();
    void moveMission();
    /// Step 10: the error mapped to an alert, then a fade into the lobby or out of the session.
    void moveError();
    /// Phase 6 with the match cleaned up; the session stays only for a retry.
    void backToLobby();
    /// The rule's special gain of player `slot` of `team`.
    s64 ruleSpecial(u32 slot, u32 team) const;
    /// The evaluation of the match: rankings, rank points, personal ranking, data-post sides.
    void evaluate();
    /// Whether any result flag is set.
    bool hasWon() const;
    /// The host sends the final environment; the verdict wait of either side.
    void publishFinal();
    /// The end of a first half: step 11 with the banner.
    void endFirstHalf();
    /// The end of the match: the evaluation or the host's, the statistics, the banner; step 8.
    void endMatch();
    /// Steps 8, 9 and 11.
    void moveAfterMatch();
    void moveResults();
    void moveHalfEnd();
    /// The banner done: its unit killed and the frame stored; false while it runs.
    bool takeBanner();
    /// Phases 7, 8 and 9.
    void moveBetweenHalves();
    void moveSecondHalf();
    void moveSecondLoad();
    /// The game info saved, stage archive 0 released, the session left.
    void saveAndLeave();
    /// The mission's stage deleted and the network told the mission is left.
    void leaveMissionStage();
    /// The chapter's fade-out started on the fade line.
    void startFadeOut();
    void setSubStep(u32 sub) { mRno = (mRno & 0xFFFF) | (sub & 0xFF) << 16; }
};
