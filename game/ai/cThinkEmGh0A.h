#pragma once
// The think of the armoured boss of model 0A: phases by life, each with its stance step and pauses.
#include "cThinkEnemy.h"

class cThinkEmGh0A : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh0A, cThinkEnemy)
public:
    /// Script variables 0 to 6 cleared, 7 (the waiting time) 300.
    cThinkEmGh0A();
    ~cThinkEmGh0A() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    /// The best valid target at once, and combat.
    void modeStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;

    static constexpr u32 kPhaseNum = 4;
};
