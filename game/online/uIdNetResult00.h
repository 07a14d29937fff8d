#pragma once
// The online result screen's data: the match snapshot taken from the rule mediator and the game info, the
// ranking list by category and the medals of every listed player.
#include "cGameEnvironment.h"
#include "cPersonalRule.h"
#include "uSprLayout.h"

class uIdNetResult00 : public uSprLayout {
    ZE_CLASS(uIdNetResult00, uSprLayout)
public:
    static constexpr u32 kPlayerNum = 16;
    static constexpr u32 kMedalNum = 20;
    static constexpr u32 kWeaponKillNum = 13;
    static constexpr u32 kRankTypeNum = 8;
    static constexpr s32 kMaxGameRule = 11;
    static constexpr u32 kMaxClassRank = 199;
    static constexpr s32 kCreditSound = 26;
    static constexpr const char* kSystemBank = "SYSTEM\\SYSTEM_01\\SYSTEM_01";
    enum GaugeStep : s32 { GaugeIdle, GaugeStart, GaugeCrediting, GaugeDone };

    /// One row of the ranking list; the rank is 0-based.
    struct ResultEntry {
        s32 mRank = 0;
        s32 mSlot = 0;
        s32 mValue = 0;
    };

    uIdNetResult00() = default;
    /// The screen of a finished match with the local player's eleven result flags.
    explicit uIdNetResult00(const bool* resultFlags);
    ~uIdNetResult00() override = default;

    /// Stable sort of `count` entries by their value, ascending when `ascending` is 1, else descending.
    static void sortResultEntries(ResultEntry* entries, u32 count, u32 ascending);

    /// Copies the environment block, the player records (valid ones marked as joined at start) and the
    /// weapon-kill counters.
    void takeSnapshot();
    /// The ranking list of the listed players by `mRankType`, ranks shared on ties; empty above rule 11.
    void buildRankList();
    /// The twenty medals of every listed player.
    void decideMedals();

    /// One frame of the class-point credit in a ranked match: a point a frame (all at once with
    /// `mIsCancelGaugeEvent`), rank-ups at each threshold, rank 199 at most with the rest dropped.
    void creditClassPoints();

    /// The value of `slot` under `mRankType`; 0 outside the tables.
    s32 getRankValue(u32 slot) const;
    bool isListed(u32 slot) const { return slot < kPlayerNum && mRecord[slot].isJoinedAtStart != 0; }

    cGameEnvironment mEnvironment;
    cPersonalRule mRecord[kPlayerNum];
    u8 mWeaponKill[kPlayerNum][kWeaponKillNum] = {};
    s32 mGameRule = 0;
    s8 mRankType = 0;
    ResultEntry mRankList[kPlayerNum];
    u32 mRankNum = 0;
    u8 mMedal[kPlayerNum][kMedalNum] = {};
    s32 mMedalNum[kPlayerNum] = {};
    s32 mPointsToCredit = 0;
    s32 mGaugeUpRno = GaugeIdle;
    s32 mRankUpRno = 0;
    bool mIsCancelGaugeEvent = false;
    bool mResultFlag[kMaxGameRule] = {};
    u8 mStatus = 0;  // 0 running, 1 leave, 2 continue
};
