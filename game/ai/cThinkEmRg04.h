#pragma once
// The enemy thinks of mech models 04 and 05.
#include "cThinkEmRgCommon.h"
#include "cThinkEnemy.h"

class cThinkEmRg04 : public cThinkEnemy {
    ZE_CLASS(cThinkEmRg04, cThinkEnemy)
public:
    cThinkEmRg04() = default;
    ~cThinkEmRg04() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    HV_THINK_EM_RG_SHARED_DOWN
    HV_THINK_EM_RG_COMMON
    /// Codes 1 to 5: the shot dodge and the ground probes ahead, behind and under the mech.
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    /// Placement kind 1 waits in standby.
    void modeStandby(uCharacter* character) override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    /// Kind 3 fights alone by its target; the other kinds run the battle pair.
    void actBattle(uCharacter* character) override;
};

class cThinkEmRg05 : public cThinkEnemy {
    ZE_CLASS(cThinkEmRg05, cThinkEnemy)
public:
    cThinkEmRg05() = default;
    ~cThinkEmRg05() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    HV_THINK_EM_RG_SHARED_DOWN
    HV_THINK_EM_RG_COMMON
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    /// Code 0: `mTargetPos` 1000 straight ahead; it does not yield.
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void actSearch(uCharacter* character) override;
    /// Kinds 0 and 1: one script against a human or for kind 1, another against the rest.
    void actBattle(uCharacter* character) override;
};
