#pragma once
// The mission: runs the stage and the event executor of one mission step and decides how it ends.
#include "ZeObject.h"
#include "ZeVector.h"
#include "cGameMission.h"

class cEventExecute;
class cStageBase;
struct FwLiveProperty;
class cUnit;

class cMissionBase : public ZeObject, public cGameMission {
    ZE_CLASS(cMissionBase, ZeObject)
public:
    /// `mStatus` values.
    enum Status : s32 {
        StatusPlaying,
        StatusStageChange,
        StatusContinueScreen,
        StatusCleared,
        StatusRestart,
        StatusContinue,
        StatusQuit,
        StatusClearedShort,
        StatusEndedShort,
        StatusNoData,  // the stage has no data: the failed-load alert, then the start-up menu
    };

    static constexpr u32 kPauseLine = 27;
    static constexpr u32 kFadeLine = 30;
    static constexpr f32 kFadeLength = 30.0f;
    /// The alert type of a failed load.
    static constexpr s32 kAlertLoadFailed = 18;

    /// Every field cleared; outside the benchmark the play flags are back on; the game info is in a
    /// mission.
    cMissionBase();
    /// Kills the screens, deletes the event executor and the stage, stops the sound and takes the game
    /// info out of the mission.
    ~cMissionBase() override;

    void registerProperties(ZePropertyList& list) override;
    /// Clears the mission flags, makes the pause screen, restores the checkpoint, starts the players and
    /// creates the stage and the event executor; true.
    virtual bool init();
    /// One frame; true once the mission has ended, with `mStatus` telling how.
    virtual bool move();

    // cGameMission: the stage's object set and the online spawn pickers; the base keeps no network objects
    // (null, -1, false).
    const rObjSet* getObjSet() const override;
    bool pickNetSpawnPos(NetSpawn kind, ZeVector3& out, u32 mode) const override;
    void placeNetPlayer(u32 mode, bool respawn) override;
    void* getNetObject(u16 index) const override;
    s32 findNetObject(const void* object) const override;
    bool registerNetObject(void* object) override;
    void setChapterEventBit(u32 n, u32 chapter, bool clearPending) override;
    void requestEventMessage(s32 tag, u16 number, u8 byte, s32 argument) override;

    /// The mission of the game area's running chapter, or null.
    static cMissionBase* getRunning();

    /// Enters the stage change to `stage` with the player's start there (rotation in radians).
    void requestStageChange(u16 stage, const ZeVector3& position, const ZeVector3& rotation);
    /// The cleared mission's LIVE statistics: one view by the difficulty and the chapter with the score, the
    /// country and the best chain, for a signed-in user while the link is up.
    void writeStats();
    /// The campaign's achievements from the mission and score records, for a signed-in user outside game
    /// mode 4.
    static void checkAchievements();
    /// One LIVE statistics view of the signed-in user, written under the network layer's semaphore with
    /// the game-type context `kind`; false when nothing was written.
    static bool writeLiveView(u32 kind, u32 viewId, const FwLiveProperty* properties, u32 count);
    /// An achievement for the signed-in user; false when there is none.
    static bool awardAchievement(u32 achievement);
    /// A stage change has built the new stage and is fading it in.
    bool isStageChangeFadingIn() const;
    /// The mission message `messageId` once bit 31 - `conditionBit` of mission-event word 8 is set and bit
    /// 31 - `shownBit` is still clear, after `delay` frames; true when a message fired.
    bool requestMessage(u32 shownBit, u32 conditionBit, s32 messageId, f32 delay);
    /// Exposition `kind` once global event word 1 has bit 31 - `conditionBit` and word 2 not yet bit
    /// 31 - `shownBit`; true when it was shown.
    static bool requestExposition(u32 shownBit, u32 conditionBit, u32 kind);
    /// The stage of the word's stage number ("cStage8xx" for the 0x800 and 0x900 ranges, else "cStage%03X"
    /// of the stage rounded down to 16) in `mpStage` and initialised; null when no stage class has it, or
    /// when an offline stage has no script list, which ends the mission (`StatusNoData`).
    cStageBase* createStage();
    void deleteStage();

    /// The start's checkpoint restore: the chapter's continue copy, else the mid-mission checkpoint of the
    /// word's chapter on a step that has one; with saved equipment the local player's record then holds it
    /// instead of the defaults. True when one was restored.
    static bool restoreCheckpoint();
    /// Global hint conditions raised but not yet shown are cleared, to be raised again where they apply.
    static void dropUnshownHints();

    u32 mRno = 0;                             // byte 0 the phase, byte 1 the status handler's sub-state
    cStageBase* mpStage = nullptr;            // owned
    cEventExecute* mpEventExecute = nullptr;  // owned
    s32 mStatus = StatusPlaying;
    u16 mNextStageNo = 0;
    ZeVector3 mNextPos;
    ZeVector3 mNextRot;  // radians
    s32 mPendingMessage = -1;
    s32 mPendingBit = 0;
    f32 mPendingDelay = 0.0f;  // frames
    cUnit* mpFade = nullptr;
    cUnit* mpIdPause00 = nullptr;
    cUnit* mpResult = nullptr;
    cUnit* mpContinue = nullptr;
    cUnit* mpRanking = nullptr;
    u8 mResultChoice = 0;
    s32 mRankingRno = 0;  // the ranking's state after a result's choice 2

protected:
    /// Statuses 2-8: the continue screen, restart, continue, quit and the endings with their result screen
    /// and the save; true when the mission has ended.
    virtual bool moveEnding();
    /// A fade of `type` and the mission's length on move line 30 in `mpFade`.
    void createFade(u8 type);
    void killFade();

private:
    /// The three routine bytes of the status handlers.
    u32 getSubState() const { return (mRno >> 8) & 0xFF; }
    void setSubState(u32 subState) { mRno = (mRno & 0xFF) | (subState & 0xFF) << 8; }
    void dropGoneUnits();
    void moveStart();
    void movePlaying();
    void moveStageChange();
    /// The first global hint that fires; false when none did.
    static bool tryHints();
    /// The first message of the word's chapter table that fires.
    bool tryChapterMessages();
    void moveStage();
    void createPause();
    /// Status 2: the continue screen until its choice: continue (the retry counted and the checkpoint copy
    /// taken), restart or quit.
    bool moveContinueScreen();
    /// Status 4: the music faded, the result screen of type 2 and a fade-out.
    bool moveRestart();
    /// Status 5: everything faded out.
    bool moveContinue();
    /// Status 6: the result screen of type 2 and the save (or the last save restored), then a fade-out.
    bool moveQuit();
    /// False, with the mission ended on the missing data and its file named in the debug output, when an
    /// offline stage outside the benchmark and group 7 has no script list.
    bool checkStageData();
    /// Status 9: the failed-load alert until it is answered (at once without the alert screen).
    bool moveNoData();
    /// Statuses 3, 7 and 8: the mission recorded, the result screen until its choice, the save of a cleared
    /// mission, then a fade-out.
    bool moveResult();
};
