#pragma once
// The game progress: the running mission's and match's statistics, the balance rules that depend on
// them, and the save data with its committed copy.
#include "ZeObject.h"
#include "ZeVector.h"

#include <cstring>

class uCharacter;

class cInfoGame : public ZeObject {
    ZE_CLASS(cInfoGame, ZeObject)
public:
    static constexpr u32 kSaveDataSize = 3328;
    static constexpr u32 kMissionNum = 12;
    static constexpr u32 kDifficultyNum = 4;
    static constexpr u32 kUnlock1Num = 12;
    static constexpr u32 kUnlock2Num = 11;
    static constexpr u32 kMissionCounterNum = 11;
    static constexpr u32 kTeamNum = 4;
    static constexpr u32 kPlayerNum = 16;
    static constexpr u32 kDataBoxNum = 16;
    static constexpr u32 kPostNum = 16;
    static constexpr u32 kWeaponKindNum = 13;
    static constexpr u32 kNetCharBytes = 16;
    static constexpr u32 kEquipNum = 8;

    // Save data offsets.
    static constexpr u32 kCheckpointValid = 0;
    static constexpr u32 kCheckpointDifficulty = 1;
    static constexpr u32 kCheckpointDetail = 2;
    static constexpr u32 kCheckpointEnergy = 4;
    static constexpr u32 kCheckpointKills = 8;  // 3 x s32: creatures, humans, mechs
    static constexpr u32 kCheckpointTimer = 20;
    static constexpr u32 kCheckpointDamage = 24;
    static constexpr u32 kCheckpointStageNo = 64;
    static constexpr u32 kEquipMainClass = 68;
    static constexpr u32 kEquipMainWeapon = 72;
    static constexpr u32 kEquipSubClass = 104;
    static constexpr u32 kEquipSubWeapon = 108;
    static constexpr u32 kEquipMainLifeMax = 140;
    static constexpr u32 kEquipMainEnergy = 144;
    static constexpr u32 kEquipMainAmmoA = 148;
    static constexpr u32 kEquipMainAmmoB = 164;
    static constexpr u32 kEquipSubLifeMax = 180;
    static constexpr u32 kEquipSubEnergy = 184;
    static constexpr u32 kEquipSubAmmoA = 188;
    static constexpr u32 kEquipSubAmmoB = 204;
    static constexpr u32 kDataBoxFlag = 220;
    static constexpr u32 kMissionEventFlag = 224;  // 16 x u32
    static constexpr u32 kEnemySetFlag = 288;      // 8 x u32
    static constexpr u32 kBulletSetFlag = 320;     // 8 x u32
    static constexpr u32 kTotalPlayTime = 352;
    static constexpr u32 kGlobalEventFlag = 356;  // 8 x u32, word 0 stored as 0
    static constexpr u32 kCheckpointClearFlag = 388;
    static constexpr u32 kAreaHitFlag = 400;  // 8 x u32
    static constexpr u32 kCheckpointSize = 512;
    static constexpr u32 kMissionRecordOffset = 512;
    static constexpr u32 kMissionRecordSize = 32;
    // Within a mission record.
    static constexpr u32 kRecordEnergy = 0;
    static constexpr u32 kRecordTimer = 4;
    static constexpr u32 kRecordKills = 8;       // 3 x s32
    static constexpr u32 kClearFlagOffset = 20;  // 4 u16, one per difficulty
    static constexpr u32 kUnlockOffset = 1034;
    static constexpr u32 kTotalDamage = 1040;  // single-game totals
    static constexpr u32 kTotalRetries = 1044;
    // The online lifetime counters: the ranked-match counter, the online statistics block (words 0-8; word
    // 1 ranked kills, 4 the ratio divisor, 5 a float), a ranked-win counter per game rule kind and a u16
    // medal counter per medal kind.
    static constexpr u32 kRankedMatches = 1048;
    static constexpr u32 kOnlineStats = 1052;                // 9 x s32
    static constexpr u32 kRankedOpponents = kOnlineStats;    // word 0: the opponents met in ranked matches
    static constexpr u32 kRankedEnergy = kOnlineStats + 20;  // word 5: the energy of ranked matches, f32
    static constexpr u32 kRankedWins = 1088;                 // 11 x s32
    static constexpr u32 kRuleKindNum = 11;
    static constexpr u32 kMedalCounts = 1132;  // 20 x u16
    static constexpr u32 kMedalKindNum = 20;
    static constexpr u32 kNetCharNoOffset = 1280;
    static constexpr u32 kNetCharPtnNoOffset = 1284;
    static constexpr u32 kRankWordOffset = 1288;
    static constexpr u32 kSkarrowRankOffset = 1292;
    static constexpr u32 kSkarrowRankPointOffset = 1296;
    static constexpr u32 kRankedKills = 1316;
    static constexpr u32 kRankedHigherKills = 1320;
    static constexpr u32 kRankedTeamKills = 1324;
    static constexpr u32 kRankedDeaths = 1328;
    static constexpr u32 kBestStreak = 1336;
    static constexpr u32 kRankedHeadShots = 1344;
    static constexpr u32 kRankedRuleMatches = 1436;  // ranked matches under rules 0 and 1
    static constexpr u32 kRankedRuleKills = 1440;
    static constexpr u32 kRankedRuleDeaths = 1444;
    static constexpr u32 kNetHaveChar = 1456;  // 16 bytes
    static constexpr u32 kNetNewChar = 1472;   // 16 bytes
    // Score-attack records by mission and difficulty: timer f32, three kill totals, the clear word u16 at
    // 16, the best score s32 at 20 and the best chain u16 at 24.
    static constexpr u32 kScoreAttackOffset = 1488;
    static constexpr u32 kScoreAttackSize = 28;
    static constexpr u32 kBestScore = 3072;       // 4 x s32 by difficulty
    static constexpr u32 kBestSecond = 3088;      // 4 x s32
    static constexpr u32 kBestTimeOffset = 3104;  // 4 x f32
    static constexpr u32 kTrialTime = 3120;
    static constexpr u32 kTrialKills = 3124;   // 3 x s32
    static constexpr u32 kTrialMedal = 3136;   // u16: finals 0-7, high scores 0xF00, fast times 0xF000
    static constexpr u32 kTrialPlayed = 3138;  // u16
    static constexpr f32 kBestTimeDefault = 1078886.0f;
    static constexpr s32 kCountCap = 999999999;
    static constexpr f32 kTimeCap = 1078916374.0f;
    static constexpr f32 kChainTime = 239.7592f;
    static constexpr s32 kWarPotentialCap = 160000;

    /// The single game's mission statistics and the per-frame counters of the balance rules.
    struct SingleWork {
        u8 mDifficulty = 1;  // 0 easy .. 3 the hardest
        u8 mDifficultyDetail = 6;
        s16 mEnemyCnt = 0;
        s16 mAttackerCnt[2] = {};
        s16 mThinkSearchCnt = 0;
        s16 mRouteSearchCnt = 0;
        f32 mMissionTimer = 0.0f;
        s32 mDamage = 0;
        f32 mEnergy = 0.0f;
        s32 mKillEmGh = 0;
        s32 mKillEmHm = 0;
        s32 mKillEmRg = 0;
        s16 mRetryNum = 0;
        s16 mClearFlag = 0;
        uCharacter* mpDataBox[kDataBoxNum] = {};
    };
    /// The online match's accounting, per player slot or per team.
    struct NetWork {
        f32 gameTimerMax = 0.0f;
        s32 dieCountPerson[kPlayerNum] = {};
        s32 dieCountTeam[kTeamNum] = {};
        s32 killCountEnemy[kPlayerNum] = {};
        s32 killCountBuddy[kPlayerNum] = {};
        s32 killCountFox[kTeamNum] = {};
        s32 killContinuous[kPlayerNum] = {};
        s32 killCountHeadShot[kPlayerNum] = {};
        s32 killCountVS[kPlayerNum] = {};
        s32 dataPostBootCount[kPlayerNum] = {};
        s32 killContinuousMax[kPlayerNum] = {};
        f32 GHEggKeepTime[kPlayerNum] = {};
        s32 GHEggCarryNumPerson[kPlayerNum] = {};
        s32 GHEggCarryNumTeam[kTeamNum] = {};
        s32 warPotentialPerson[kPlayerNum] = {};
        s32 warPotentialTeam[kTeamNum] = {};
        s32 warPotentialPersonDelta[kPlayerNum] = {};
        s32 warPotentialTeamDelta[kTeamNum] = {};
        s32 kfpCountPersonal[kPlayerNum] = {};
        s32 kfpCountTeam[kTeamNum] = {};
        s32 keepStolenKfpPersonal[kPlayerNum] = {};
        s32 dataPostCountTeam[kTeamNum] = {};
        s16 lifePoint[kPlayerNum] = {};
    };
    /// The score-attack chain.
    struct Chain {
        u16 mCount = 0;
        u16 mHitCount = 0;
        u32 mTotal = 0;
        u32 mLastScore = 0;
        f32 mTimer = 0.0f;  // frames
        u8 mIsChain = 0;
        u16 mBest = 0;
    };
    /// The trial battle's running work.
    struct TrialWork {
        u8 mIsBattleCleared = 0;
        u8 mIsEndByDeath = 0;
        f32 mEnergy = 0.0f;  // accumulated
        f32 mTime = 0.0f;    // accumulated, whole seconds in frames
        u16 mClass = 0;
        u16 mRoute = 0;     // route bits
        u16 mGrade = 0;     // grade bits
        u16 mComplete = 0;  // completion bits: 1 or 16 for the two finals, shifted by the difficulty
        f32 mBonus = 0.0f;  // accumulated
        f32 mLastBonus = 0.0f;
        f32 mTimeLimit[2] = {};  // frames; -1 none
        f32 mLastBattleTime = 0.0f;
        s32 mTotalScore = 0;
    };

    cInfoGame();
    ~cInfoGame() override = default;

    void registerProperties(ZePropertyList& list) override;

    // Save data.
    void resetSaveData();
    void storeCheckpoint();
    /// After the committed data was copied into the working data: 0 continues (the mission-stage word
    /// too), 1 restarts the mission without its data boxes.
    void restoreCheckpoint(u32 mode);
    void restoreGlobalEvents();
    void clearCheckpoint();
    void onMissionClear();
    void addMissionResult(u32 chapter, u32 difficulty);
    /// The trial battle's bests of `difficulty`: the total score, the accumulated energy and, when a final
    /// was completed on that difficulty, the accumulated time.
    void updateBests(u32 difficulty);
    /// Bit 0 of any ClearFlag of missions 1-11.
    bool hasAnyClear() const;
    bool allMissionsCleared() const;
    void resetMissionData();
    void resetStageData();
    void resetMissionMarks();
    void resetRankState();
    /// A trial's work as at its start: nothing accumulated, class 1.
    void resetTrialWork();
    void storeTimer();
    /// The mission-stage word of the committed checkpoint.
    u32 getCommittedStageNo() const;
    /// Whether the committed block holds a checkpoint (none before a new campaign's first save point).
    bool hasCommittedCheckpoint() const { return mCommittedSaveData[kCheckpointValid] == 1; }
    void updateMissionTimer();
    /// The first player's equipment into the save data, then the best ammunition.
    void storeEquipment();
    void updateBestAmmo();
    /// The saved equipment back into the first player's record, with full life.
    void applyEquipment();
    /// Whether the save data holds a player's equipment: the checkpoint a mission's clear writes has none.
    bool hasSavedEquipment() const { return readSave<u32>(kEquipMainClass) != 0; }

    // Difficulty scales; a difficulty outside 0-3 acts as 1.
    f32 scaleStartValue(f32 value) const;
    f32 scaleParam(f32 value) const;
    s32 scaleDamage(s32 value) const;
    /// -1 (unlimited) stays -1.
    s32 scaleByDifficulty(s32 value) const;
    s32 scaleByDifficulty16(u16 value) const;
    f32 scaleEasyDouble(f32 value) const;
    u32 scaleScore(u32 value) const;
    static f32 scaleNone(f32 value) { return value; }
    static u16 scaleNone(u16 value) { return value; }

    // Attacks and searches.
    bool requestAttack(u32 kind);
    void updateAttackGate();
    void clearFrameCounters();
    void countEnemies();
    bool requestThinkSearch();
    bool requestRouteSearch();

    // Data boxes.
    void addDataBox(uCharacter* box);
    void removeDataBox(const uCharacter* box);
    /// The live capture posts: a post takes the first free of 16 entries (none when all are taken) and
    /// clears its own; both under the info manager's lock.
    void addPost(uCharacter* post);
    void removePost(const uCharacter* post);
    uCharacter* getPost(u32 index) const { return index < kPostNum ? mpPost[index] : nullptr; }
    /// A recovery amount: twice `amount` at single-game difficulty 0.
    s32 scaleRecoveryByDifficulty(s32 amount) const {
        return mSingleWork.mDifficulty == 0 ? amount * 2 : amount;
    }
    u8 getNearDataBoxKind(const ZeVector3& position) const;
    bool findDataBox(ZeVector3& position, u32 kind) const;
    bool isNearFriendlyBox(const ZeVector3& position) const;
    void markDataBoxEvent();

    // Score attack.
    u32 addChainScore(u32 points);
    void updateChain();
    s32 getRankValue() const;

    // Online accounting.
    void recordKill(u32 victim, u32 killer, u32 team, u32 weaponKind, u32 killKind, u32 item, u32 hitKind,
                    u32 hitPart);
    void transferWarPotential(u32 victim, u32 killer, u32 weaponClass, u32 weaponKind);
    void countDataPostBoot(u32 index);
    void countEggCarryPerson(u32 index);
    void countEggCarryTeam(u32 index);
    void updateEggKeepTime(u32 player);
    void updateEggTimer2(u32 player);
    void countRankedKill();
    void setBestStreak(s32 value);
    /// The weapon-kind kill counters: one setter per counter, each capped at 99.
    void setKillKind1(u32 player, u32 value) { setWeaponKill(player, 4, value); }
    void setKillKind2(u32 player, u32 value) { setWeaponKill(player, 5, value); }
    void setKillKind3(u32 player, u32 value) { setWeaponKill(player, 8, value); }
    void setKillKind4(u32 player, u32 value) { setWeaponKill(player, 6, value); }
    void setKillKind5(u32 player, u32 value) { setWeaponKill(player, 7, value); }
    void setKillKind6(u32 player, u32 value) { setWeaponKill(player, 9, value); }
    void setKillKind8(u32 player, u32 value) { setWeaponKill(player, 10, value); }
    void setKillKind12(u32 player, u32 value) { setWeaponKill(player, 0, value); }
    void setKillKind13(u32 player, u32 value) { setWeaponKill(player, 1, value); }
    void setKillKind14(u32 player, u32 value) { setWeaponKill(player, 2, value); }
    void setKillKind15(u32 player, u32 value) { setWeaponKill(player, 3, value); }
    void setKillKind48(u32 player, u32 value) { setWeaponKill(player, 11, value); }
    void setKillKindOther(u32 player, u32 value) { setWeaponKill(player, 12, value); }
    /// The counter of weapon kind `kind`, or -1 for a kind without one.
    static s32 weaponKillIndex(u32 kind);
    u8 getWeaponKill(u32 player, u32 counter) const;

    // Other.
    bool checkStageCondition() const;
    u32 getSubAreaOnStage622() const;
    static u8 getLoadoutCode(u32 index);
    /// Copies row `index` of the character unlock table (12 bytes); false beyond the table.
    static bool getUnlockRow(u32 index, u8 (&row)[12]);

    /// The difficulty as the tables index it: 1 outside 0-3.
    u32 getDifficultyIndex() const {
        return mSingleWork.mDifficulty < kDifficultyNum ? mSingleWork.mDifficulty : 1;
    }

    // Save data fields, read and written with memcpy.
    template <class T>
    T readSave(u32 offset) const {
        T value;
        std::memcpy(&value, &mSaveData[offset], sizeof(T));
        return value;
    }
    template <class T>
    void writeSave(u32 offset, T value) {
        std::memcpy(&mSaveData[offset], &value, sizeof(T));
    }
    u16 getClearFlag(u32 mission, u32 difficulty) const;
    void setClearFlag(u32 mission, u32 difficulty, u16 flag);

    SingleWork mSingleWork;
    NetWork mNetWork;
    uCharacter* mpPost[kPostNum] = {};
    u8 mSaveMark = 0;  // set by the store for saving
    s32 mDataBoxCount = 0;
    u8 mTrialEventFlag = 0;
    u32 mStageEventCount = 0;
    u8 mIsDataBoxEventDone = 0;  // once per mission
    Chain mChain;
    u8 mWeaponKill[kPlayerNum][kWeaponKindNum] = {};
    u8 mIsAttackEnable[2] = {1, 1};
    f32 mAttackTimer[2] = {};
    f32 mAttackCoolTimer[2] = {};
    u8 mMissionMark = 0;    // cleared at mission start
    u8 mDamageCounter = 0;  // cleared whenever the local player's character takes damage
    f32 mRankValue[2] = {-1.0f, -1.0f};
    s32 mRankCount = 1;
    TrialWork mTrialWork;
    f32 mEggTimer2[kPlayerNum] = {};
    f32 mTeamKeepTime[kTeamNum] = {};  // the egg rules' team keep times, frames
    s8 mDataPostTeam[kPostNum] = {};   // rule 2: the owning team of each data-post copy, -1 none
    u8 mUnlock1[kUnlock1Num] = {};     // 4 bits each
    u8 mUnlock2[kUnlock2Num] = {};
    s32 mMissionCounter[kMissionCounterNum] = {};
    s32 mNetResultCounter[4] = {};  // each raised at the end of an online match under its rules
    s32 mNetMatchCounter = 0;
    /// One objective marker: its unit (the order number in the unit's user work 1) and its two marker bytes.
    struct ObjectiveMarker {
        uCharacter* mpUnit = nullptr;  // not owned
        u8 mIsShown = 0;
        u8 mIsFinished = 0;
    };
    static constexpr u32 kObjectiveMarkerNum = 16;
    static constexpr u8 kNoObjective = 255;
    ObjectiveMarker mObjectiveMarker[kObjectiveMarkerNum];
    /// The highest order among live markers shown and not finished within 10,000 units of `pos`;
    /// `kNoObjective` when none or online.
    u8 getNearObjectiveOrder(const ZeVector3& pos) const;
    /// The position of the live marker of order `order`; false when none, for an order with bit 0x80 or
    /// without a local player.
    bool getObjectiveMarkerPos(ZeVector3& out, u8 order) const;
    u8 mSaveData[kSaveDataSize] = {};
    u8 mCommittedSaveData[kSaveDataSize] = {};

private:
    /// The data-box event of the main object's mission events: bit 0 of word 7.
    static constexpr u32 kMissionEventDataBox = 0x80000000;
    static constexpr u32 kMissionEventDataBoxWord = 7;

    void setWeaponKill(u32 player, u32 counter, u32 value);
    void fillUnlockBits(u8* saveData) const;
    void addCapped(u32 offset, s32 value);
    void addCappedTime(u32 offset, f32 value);
};
