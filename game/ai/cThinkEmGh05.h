#pragma once
// The think of the swelling creature of model 05 and its variant 25; it turns its wander by a counter.
#include "cThinkEnemy.h"

class cThinkEmGh05 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh05, cThinkEnemy)
public:
    cThinkEmGh05() = default;
    ~cThinkEmGh05() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;
    /// One act at once for kind 2.
    void onAlive(uCharacter* character) override;

    u16 mMoveAngle = 0;  // 12-bit; steps of 512
};

class cThinkEmGh25 : public cThinkEmGh05 {
    ZE_CLASS(cThinkEmGh25, cThinkEmGh05)
};
