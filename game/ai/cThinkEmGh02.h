/*
 * Declares a think that answers hits, conditions and commands itself and brings its own acts for
 * standby, search and battle. It adds no fields, and what it does not override, such as
 * modeStandby, runs as cThinkEnemy has it.
 */
#pragma once
// The think of the burrowing creature of model 02 with its tail.
#include "cThinkEnemy.h"

class cThinkEmGh02 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh02, cThinkEnemy)
public:
    cThinkEmGh02() = default;
    ~cThinkEmGh02() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;
    /// One act at once.
    void onAlive(uCharacter* character) override;
};
