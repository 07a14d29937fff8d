#pragma once
// The enemy thinks of the wheeled mechs of models 06 and 16.
#include "cThinkEmRgCommon.h"
#include "cThinkEnemy.h"

class cThinkEmRg06 : public cThinkEnemy {
    ZE_CLASS(cThinkEmRg06, cThinkEnemy)
public:
    cThinkEmRg06() = default;
    ~cThinkEmRg06() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    /// 17 at 2 in 3 while jumping in the mech's mode 1, else 0.
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    HV_THINK_EM_RG_COMMON
    /// Placement kinds 3 and 4 wait in standby.
    void modeStandby(uCharacter* character) override;
    /// Codes 0 and 1 (the mech's mode), 4 (the hit timer), 5 (the line of drive) and 6 (model 06).
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    /// Code 0: the end of the line of drive into the mech's destination; it does not yield.
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void onAlive(uCharacter* character) override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    /// The hit timer counted down, then the kind-1 script or the battle script by the target.
    void actBattle(uCharacter* character) override;

    f32 mHitTimer = 0.0f;  // frames since a plain hit, counting down from 10
};

class cThinkEmRg16 : public cThinkEmRg06 {
    ZE_CLASS(cThinkEmRg16, cThinkEmRg06)
public:
    cThinkEmRg16() = default;
    ~cThinkEmRg16() override = default;
};
