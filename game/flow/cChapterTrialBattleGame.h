#pragma once
// The trial battle: a timed run through branching battles from the story's stages, each with a briefing
// before it and a selection after it that adds the bonus and picks the next battle by the time achieved.
#include "cChapterBase.h"

class cInfoGame;
class cMoveTrialInterMission;

/// Game mode 2. Ends with code 1 past the last step, after the total result or after the ranking.
class cChapterTrialBattleGame : public cChapterBase {
    ZE_CLASS(cChapterTrialBattleGame, cChapterBase)
public:
    static constexpr u32 kStepNum = 60;
    static constexpr u32 kScreenLine = 26;
    // Frames at 29.97 per second.
    static constexpr f32 kTime180 = 5394.582f;
    static constexpr f32 kTime240 = 7192.776f;
    static constexpr f32 kTime300 = 8990.97f;
    static constexpr f32 kTime720 = 21578.33f;
    static constexpr f32 kBattleTimeMax = 107861.0f;
    static constexpr f32 kEndWaitMax = 1198.796f;
    static constexpr s32 kScoreCap = 999999999;

    /// The continue flag, slot 0, the stage archives released and the trial archive asked for.
    cChapterTrialBattleGame();
    /// Every player slot reset, the trial archive released and the briefing player deleted.
    ~cChapterTrialBattleGame() override;

    void registerProperties(ZePropertyList& list) override;
    /// The current step's archive, the local defaults, the rank state, the first time limit and the
    /// ranking cleared.
    bool init() override;
    void move() override;

    /// The run's LIVE statistics (difficulties 1-3) and achievements 24-27 from the medal bits.
    static void writeTrialStats(const cInfoGame& info);
    /// The bonus of table row `row` at `difficulty` (0-3; others as 1).
    static f32 getBonus(u32 row, u32 difficulty);

    cMoveTrialInterMission* mpMoveTrialInterMission = nullptr;  // owned
    u8 mIsWait = 0;
    u8 mIsTotalDone = 0;
    cUnit* mpIdGetReady00 = nullptr;  // weak
    s32 mBattlePhase = 0;             // 0-4
    f32 mCountDown = 0.0f;
    f32 mStartTimer = 0.0f;
    f32 mEndWait = 0.0f;
    s32 mRankingState = 0;
    cUnit* mpIdRanking = nullptr;  // weak

private:
    /// The 'M' step; true on the frame the battle ended and the next step is decided.
    bool runBattle();
    /// One frame of the running battle's phases.
    void runPhase();
    /// The 'S' step: the results added and the next battle chosen; true when the step changed.
    bool runSelection();
    /// The 'T' step: the totals once, then the final briefing.
    void runTotal();
    /// The 'R' step: the leaderboard, then the chapter ends.
    void runRanking();
};
