#pragma once
// The enemy thinks of mech models 40, 41 and 42.
#include "cThinkEmRgCommon.h"
#include "cThinkEnemy.h"

class cThinkEmRg40 : public cThinkEnemy {
    ZE_CLASS(cThinkEmRg40, cThinkEnemy)
public:
    cThinkEmRg40() = default;
    ~cThinkEmRg40() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    /// -1 without a hit, 2 for a part exempt from going down, else 0.
    s16 classifyDown(uCharacter* character, const cHit::DmgInfo* record) override;
    /// The category folded; while `StatusBoss` is set in `mStatus`, a cancelled down gives 0.
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    HV_THINK_EM_RG_COMMON
    /// Codes 0 to 6: the target's band, the choices, the mech's flags, the low-life latch, the front.
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    /// Codes 0 to 3 set the choices and the hold flag; none yields.
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    /// The turn-around while `mUserWork[1]` is set, else a stand.
    void actSearch(uCharacter* character) override;
    /// The turn-around while `mUserWork[1]` is set, else the battle script.
    void actBattle(uCharacter* character) override;

    u8 mBand = 0;
    u8 mBand2 = 0;
    u8 mIsHold = 0;
};

class cThinkEmRg41 : public cThinkEnemy {
    ZE_CLASS(cThinkEmRg41, cThinkEnemy)
public:
    cThinkEmRg41() = default;
    ~cThinkEmRg41() override = default;

    /// Flinches, blows and heavy hits also raise the mech's damage notice.
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    /// 0 for every hit, -1 without one.
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    HV_THINK_EM_RG_COMMON
    /// The forced guard-break reaction of the arm (3, 16) or else of the body (3, 17); none without one.
    void startReactionB(uCharacter* character) override;
    /// Codes 0 to 15: the parts, weapons, intervals, pods, formations, picks, escorts and readiness.
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    /// Codes 0 to 15; every one ends the frame.
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    /// Stands until the mech is ready, then pauses.
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;

    u8 mPickA = 0;
    u8 mPickB = 0;
};

class cThinkEmRg42 : public cThinkEnemy {
    ZE_CLASS(cThinkEmRg42, cThinkEnemy)
public:
    cThinkEmRg42() = default;
    ~cThinkEmRg42() override = default;

    void registerProperties(ZePropertyList& list) override;
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    bool isDamageLocked(uCharacter*) override { return false; }
    /// Codes 0 to 35: the modes, parts, intervals, heights, the flags and the life by difficulty.
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    /// Codes 0 to 14, none of which yields.
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    /// A stand of 30 frames.
    void actSearch(uCharacter* character) override;
    /// With `mUserWork[11]` set the break requests and the near attack first; then the battle pair.
    void actBattle(uCharacter* character) override;
    /// The player alone.
    void resetTargetSelect() override {
        mTargetBit = TargetBitPl;
        mTargetPrio = 0;
    }

    bool mIsHalfBreak = false;
    bool mIsLimitBreak = false;
    bool mIsHalfBreakReq = false;
    bool mIsLimitBreakReq = false;
    bool mIsNearAttack = false;
    bool mIsDashAttack = false;
    bool mIsReversalReq = false;
};
