#pragma once
// The think of the shell-carrying creature of model 04; it never reacts to hits.
#include "cThinkEnemy.h"

class cThinkEmGh04 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh04, cThinkEnemy)
public:
    cThinkEmGh04() = default;
    ~cThinkEmGh04() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    /// Stage 0x201 keeps the start mode.
    void modeStandby(uCharacter* character) override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;
    /// One act at once for kind 1 or on stage 0x201.
    void onAlive(uCharacter* character) override;
};
