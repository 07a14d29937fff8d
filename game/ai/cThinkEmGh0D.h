/*
 * Declares two sibling thinks for generating creatures, each derived straight from cThinkEnemy, so
 * neither inherits the other's conditions or reactions. Both override the same hooks: target
 * setup, damage and down choice, script conditions and the three modes.
 */
#pragma once
// The thinks of the generators of models 0D and 0E.
#include "cThinkEnemy.h"

class cThinkEmGh0D : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh0D, cThinkEnemy)
public:
    cThinkEmGh0D() = default;
    ~cThinkEmGh0D() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    // Answers this class's own script codes and passes the others on to the base.
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;
};

class cThinkEmGh0E : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh0E, cThinkEnemy)
public:
    cThinkEmGh0E() = default;
    ~cThinkEmGh0E() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    // Must keep passing unknown codes to the base, which answers the common conditions.
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;
};
