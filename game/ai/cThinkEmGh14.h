#pragma once
// The think of the creature of model 14 and its variant 24, built like the swelling creature's.
#include "cThinkEnemy.h"

class cThinkEmGh14 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh14, cThinkEnemy)
public:
    cThinkEmGh14() = default;
    ~cThinkEmGh14() override = default;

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

    u16 mMoveAngle = 0;  // 12-bit; steps of 512
};

class cThinkEmGh24 : public cThinkEmGh14 {
    ZE_CLASS(cThinkEmGh24, cThinkEmGh14)
};
