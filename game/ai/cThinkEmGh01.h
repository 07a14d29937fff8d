/*
 * Declares a think that replaces the enemy base's hit reactions, program codes and per-state acts
 * with its own.
 */
#pragma once
// The think of the winged swarm creature of model 01, tied to its generator.
#include "cThinkEnemy.h"

class cThinkEmGh01 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh01, cThinkEnemy)
public:
    cThinkEmGh01() = default;
    ~cThinkEmGh01() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    // The 8 matches the level that classifyHit gives a special state, so that reaction counts as
    // forced, whereas the ordinary level 0 does not.
    bool isForcedDamageAction(u16 action) override { return action == 7 || action == 8; }
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    s16 classifyHit(uCharacter* character, const cHit::DmgInfo* record) override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;
};
