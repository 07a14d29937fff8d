#pragma once
// The game info: the options and the game progress with their save images, the request channels to the
// always-present screens, and the questions about the signed-in user.
#include "ZeText.h"
#include "ZeVector.h"
#include "cInfoConfig.h"
#include "cInfoGame.h"
#include "cSearchCondition.h"
#include "cSystem.h"

class cUnit;
class uIdAlert00;
class uIdExposition00;
class uIdNowLoading00;

class sInfoManager : public cSystem {
    ZE_CLASS(sInfoManager, cSystem)
public:
    static constexpr u32 kChangeAll = 0x1FFE;
    static constexpr u32 kChangeSave = 0x1;
    static constexpr u32 kChangeCamReverse = 0x2;
    static constexpr u32 kChangeCamSpeed = 0x4;
    static constexpr u32 kChangeCamType = 0x8;
    static constexpr u32 kChangeAutoLock = 0x10;
    static constexpr u32 kChangeCtrlType = 0x20;
    static constexpr u32 kChangeVib = 0x40;
    static constexpr u32 kChangeBgmVolume = 0x80;
    static constexpr u32 kChangeSeVolume = 0x100;
    static constexpr u32 kChangeSubtitle = 0x400;
    static constexpr u32 kChangeBrightness = 0x200;
    static constexpr u32 kChangeLimitBreakCancel = 0x1000;
    static constexpr u32 kSelectionNum = 7;
    static constexpr u32 kScreenLine = 26;
    static constexpr u32 kRegionSetting = 0x10040005;
    static constexpr s32 kNoCountry = 63;
    struct Exposition {
        u32 kind = ~0u;  // none
        bool dispFlag = false;
        bool isFromPda = false;
    };
    struct AlertData {
        bool mIsYes = false;
        bool mTypeChangeReq = false;
    };

    sInfoManager();
    ~sInfoManager() override;

    void registerProperties(ZePropertyList& list) override;
    /// Creates the three screens on line 26.
    void cleanup() override;
    /// Loads the layouts of the screens made before the resource system existed, and puts the screens not
    /// yet on a line on line 26.
    void attachScreens();

    void setExposition(u32 kind, bool dispFlag, bool isFromPda);
    /// Under the lock: a registered data post within 10,000 units of `position` is active.
    bool isMapAvailable(const ZeVector3& position);
    void clearExposition();
    /// Type 0 closes the dialog.
    s32 requestAlert(s32 type, bool isYes);
    s32 requestNotice(s32 kind);
    void setLimitBreakCancel(u8 value);
    /// The option setters: each stores its field under the lock and raises the field's change bit.
    void setCamReverse(u32 value);
    void setCamSpeed(u32 value);
    void setCamType(u32 value);
    void setAutoLock(bool value);
    void setCtrlType(u32 value);
    void setVib(bool value);
    void setBgmVolume(u32 value);
    void setSeVolume(u32 value);
    void setBrightness(u32 value);
    void setSubtitle(bool value);
    /// The brightness-curve selector, and the brightness marked changed so that the renderer re-applies it.
    void setBrightnessMode(s32 mode);
    /// The ten highest bits of global event word 1 cleared, each unless word 2 holds the same bit.
    void clearGlobalEvents();
    void resetOptions(u32 kind);
    void resetSelections();
    void setGameSaveMark(u8 value);
    /// The single game's difficulty, under the lock.
    void setSingleDifficulty(u8 difficulty);
    /// The online character and its pattern (`NetCharNo`, `NetCharPtnNo`), under the lock.
    void setNetCharNo(s32 index);
    void setNetCharPtnNo(s32 pattern);
    void markNowLoadingGone(const cUnit* unit);
    void markExpositionGone(const cUnit* unit);
    void markAlertGone(const cUnit* unit);
    /// The live game data and options into their save images.
    void storeForSave();
    /// Default options and fresh game data, into their save images too.
    void storeNewGame();
    /// The saved game data back into the live one, with the saved equipment when it holds one; mode 0
    /// continues, 1 restarts the mission.
    void restoreFromSave(u32 mode);

    /// 750 + 4n, at most 1150 (compared unsigned).
    static u32 calcBasePoint(s32 n);
    /// Point multipliers by bits 16-23 of `value`.
    static f32 getPointMultiplier1(u32 value);
    static f32 getPointMultiplier2(u32 value);
    static f32 getPointMultiplier3(u32 value);
    s32 getTeamWarPotential() const;
    /// Under the lock: the position of the objective after the highest one near `from`; false when there
    /// is none near or no next one.
    bool getNextObjectivePos(ZeVector3& out, const ZeVector3& from);
    /// Under the lock: the position of the objective marker of order `order`.
    bool getObjectivePos(ZeVector3& out, u8 order);
    s32 getMissionCounterSum() const;

    /// Bit `bit` of the mission's 16-bit progress word, under the lock; a bit past the word sets nothing.
    void setProgressBit(u32 bit);
    void setUnlock1(u32 index, u32 bit);
    bool testUnlock1(u32 index, u32 bit) const;
    void setUnlock2(u32 index, u32 bit);
    void clearUnlock2(u32 index, u32 bit);
    bool testUnlock2(u32 index, u32 bit) const;

    /// A player's death in a match, under the lock.
    void reportEventA(u32 victim, u32 killer, u32 team, u32 weaponKind, u32 killKind, u32 item, u32 hitKind,
                      u32 hitPart);
    /// The war potential a kill moves, under the lock.
    void reportEventB(u32 victim, u32 killer, u32 weaponClass, u32 weaponKind);
    void setKillContinuous(u32 slot, s32 value);
    /// A boss was defeated, under the lock: counted, or in trial battle the battle is marked cleared.
    void addBossDefeat();
    /// One defeated unit, under the lock: counted, or in an online mission only marked.
    void addKill();
    /// The burrowing and the shell-launching boss creatures' defeated marks, under the lock.
    void setGh02Defeated();
    void setGh04Defeated();
    /// A match's war potential of a player or a team, at most 160000, under the lock; a player or team
    /// outside the tables changes nothing.
    void setWarPotentialPerson(u32 player, s32 value);
    void setTeamWarPotential(u32 team, s32 value);
    /// The match's values another machine sends, under the lock; an index outside the tables changes
    /// nothing. The KFP counts are at most 99.
    void setMissionTimer(f32 frames);
    void setPlayerKeepTime(u32 player, f32 frames);
    void setTeamKeepTime(u32 team, f32 frames);
    void setPlayerCarryCount(u32 player, s32 count);
    void setPlayerKfpCount(u32 player, s32 count);
    void setTeamKfpCount(u32 team, s32 count);
    void setWarPotentialTeamDelta(u32 team, s32 value);
    /// One more data-post boot of `player`, under the lock: at most 999, none while the counters are frozen.
    void addDataPostBootCount(u32 player);
    /// Takes one use of the counter limited to 3 uses (0) or to 2 uses (1), under the lock; false when used
    /// up or for another counter.
    bool takeLimitedUse(u32 counter);
    /// The match's bounty entries (160 + player a player's bounty, 176 + player the value it is taken
    /// from), under the lock; an entry past the table reads 0 and stores nothing.
    static constexpr u32 kBountyEntryNum = 192;
    static constexpr u32 kBountyEntry = 160;
    static constexpr u32 kBountyValueEntry = 176;
    s32 getBounty(u32 entry);
    void setBounty(u32 entry, s32 value);
    void countStageEvent();

    bool getUserName(char* buffer, u32 size) const;
    /// Keeps the lobby's search conditions between lobby visits, under the lock.
    void setLobbyFilter(const cSearchCondition& filter);
    cSearchCondition getLobbyFilter() const { return mLobbyFilter; }
    /// The position of the user's region in the country list, or 63.
    s32 getCountryIndex() const;

    /// Before the systems move: forgets a gone now-loading screen, then the frame's counters and the attack
    /// gate, each under the lock.
    void preStep();
    /// The score-attack chain's timer.
    void move() override;
    /// After the physics step: the data-box event of the mission.
    void postStep();

    /// The in-mission and view words (0 or 1); each raises change bit 0x200.
    void setInMission(u32 value);
    void setView(u32 value);
    u32 getInMission() const { return mInMission; }
    u32 getView() const { return mView; }
    void setOptionsChanged(bool changed);
    /// The settings' save mark, bit 0x1 of `mConfigChange`, which the settings screens raise on leaving.
    bool isOptionsChanged() const { return (mConfigChange & kChangeSave) != 0; }
    void setContinuePos(const ZeVector3& position);
    /// Radians.
    void setContinueAngle(const ZeVector3& rotation);
    const ZeVector3& getContinuePos() const { return mContinuePos; }
    const ZeVector3& getContinueAngle() const { return mContinueAngle; }
    /// The difficulties open to play, one bit each: bits 0-2 from the start, 0x8 once every mission is
    /// cleared.
    u8 getUnlockedDifficulty() const { return mGame.mSaveData[cInfoGame::kUnlockOffset]; }
    /// The difficulty of the committed checkpoint.
    u8 getSavedDifficulty() const { return mGame.mCommittedSaveData[cInfoGame::kCheckpointDifficulty]; }
    /// The mission-stage word of the committed checkpoint.
    u32 getSavedStoryWord() const { return mGame.getCommittedStageNo(); }
    void setSaveExists(u8 value);
    u8 isSaveExists() const { return mIsSaveExist; }

    bool isQuitRequest() const { return mIsQuitReq; }
    void raiseQuitRequest();
    /// The alert screen is there with its layout, so it asks before the game quits.
    bool canConfirmQuit() const;
    s32 getKeptMouseSpeed() const { return mKeptMouseSpeed; }
    void setKeptMouseSpeed(s32 speed) { mKeptMouseSpeed = speed; }

    /// The game info; set by the constructor, cleared by the destructor.
    static sInfoManager* spInstance;

    s32 mCurveSelect = 0;
    u32 mConfigChange = 0;
    cInfoConfig mConfig;
    cInfoGame mGame;
    cSearchCondition mLobbyFilter;
    uIdNowLoading00* mpNowLoading = nullptr;
    uIdExposition00* mpExposition = nullptr;
    uIdAlert00* mpAlert00 = nullptr;
    ZeText mUserName;
    bool mIsNowLoadingGone = false;
    bool mIsExpositionGone = false;
    bool mIsAlertGone = false;
    bool mIsQuitReq = false;  // the window was asked to close; the pad keeps the menu input meanwhile
    s32 mKeptMouseSpeed = -1;
    Exposition mExposition;
    AlertData mAlertData;
    s32 mType = 0;
    s32 mAlertResult = 0;  // 0 while open, 1 the first button, 2 or 3 the second or a cancel
    s32 mAlertState = 0;   // 0 closed, 1 requested, 2 open and waiting
    u8 mLeaveMark = 0;     // play is being left for the title
    bool mNoticeReq = false;
    s32 mNoticeKind = 0;
    s32 mNoticeState = 0;        // 0 idle or finished, 1 requested, 2 running
    s32 mNetErrorMessageNo = 0;  // the message of the last online error
    u32 mAimOption = 0;          // 0 the camera swings with side and back steps, 1 and 2 toward the target
    u32 mBossDefeatNum = 0;
    u32 mKillNum = 0;
    u8 mIsOnlineKill = 0;     // a unit was defeated in an online mission
    u32 mLimitedUse[2] = {};  // uses taken
    s32 mBounty[kBountyEntryNum] = {};
    u8 mIsGh02Defeated = 0;
    u8 mIsGh04Defeated = 0;
    s32 mSelection[kSelectionNum] = {};
    u8 mIsScreenCover = 0;  // the alert screen draws the stored frame over everything
    u32 mInMission = 0;
    u32 mView = 0;
    ZeVector3 mContinuePos;
    ZeVector3 mContinueAngle;  // radians
    u8 mIsSaveExist = 0;
};
