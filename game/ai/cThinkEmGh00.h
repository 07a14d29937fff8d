#pragma once
// The think of the clawed creature of model 00 and its variants 80, 16 and 96; the giant kind is a
// creature of model 16 or 96.
#include "cThinkEnemy.h"

class cThinkEmGh00 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh00, cThinkEnemy)
public:
    cThinkEmGh00() = default;
    ~cThinkEmGh00() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    s16 classifyHit(uCharacter* character, const cHit::DmgInfo* record) override;
    /// Kinds 2 to 7 leave the start to their start program.
    void modeStandby(uCharacter* character) override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;
    /// Pad 0 drives the creature.
    void actScripted(uCharacter* character) override;

    /// `mGroup` 3 with model 16 or 96.
    static bool isGiant(const uCharacter* character);
};

class cThinkEmGh80 : public cThinkEmGh00 {
    ZE_CLASS(cThinkEmGh80, cThinkEmGh00)
};

class cThinkEmGh16 : public cThinkEmGh00 {
    ZE_CLASS(cThinkEmGh16, cThinkEmGh00)
};

class cThinkEmGh96 : public cThinkEmGh16 {
    ZE_CLASS(cThinkEmGh96, cThinkEmGh16)
};
