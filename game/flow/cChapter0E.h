#pragma once
// The online chapter: the lobby, the loading and the synchronised start of a match, the host's timeline and
// verdict, half time, the results and the network-error path.
#include "cChapterBase.h"
#include "cInfoGame.h"

class uScheduler;

class cChapter0E : public cChapterBase {
    ZE_CLASS(cChapter0E, cChapterBase)
public:
    static constexpr u32 kPlayerNum = 16;
    static constexpr u32 kResultNum = 11;
    static constexpr u32 kStageNum = 22;
    static constexpr u32 kScreenLine = 26;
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
    s32 mRanking[kPlayerNum] = {};
    s32 mRankingNum = 0;
    s32 mWinStreak = 0;
    s32 mMatchCount = 0;
    s32 mWinCount = 0;
    u32 mErrorResult = 0;
    bool mIsHalfTimeMatch = false;
    u8 mTimeOutResult = 0;
    bool mIsSecondHalf = false;
    cInfoGame::NetWork mFirstHalfNetWork;

private:
    void dropGoneScreens();
    void moveStart();
    void moveLobby();
    /// The lobby's stage decision: the step word, the stage of `playStage` and its archive.
    void loadPlayStage();
    /// The lobby's exit code.
    void readLobbyExit();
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
};
