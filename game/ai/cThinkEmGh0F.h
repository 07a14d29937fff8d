#pragma once
// The think of the charging creature of model 0F and its variants 8F, 1D and 9D.
#include "cThinkEnemy.h"

class cThinkEmGh0F : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh0F, cThinkEnemy)
public:
    cThinkEmGh0F() = default;
    ~cThinkEmGh0F() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;
    /// One act at once.
    void onAlive(uCharacter* character) override;
};

class cThinkEmGh8F : public cThinkEmGh0F {
    ZE_CLASS(cThinkEmGh8F, cThinkEmGh0F)
};

class cThinkEmGh1D : public cThinkEmGh0F {
    ZE_CLASS(cThinkEmGh1D, cThinkEmGh0F)
};

class cThinkEmGh9D : public cThinkEmGh0F {
    ZE_CLASS(cThinkEmGh9D, cThinkEmGh0F)
};
