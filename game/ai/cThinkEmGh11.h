#pragma once
// The think of the displaying creature of model 11 with its bite, strafe and display chain.
#include "cThinkEnemy.h"

class cThinkEmGh11 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh11, cThinkEnemy)
public:
    cThinkEmGh11() = default;
    ~cThinkEmGh11() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    /// Command 0 ends the step; the rest are the enemy base's.
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;
};
