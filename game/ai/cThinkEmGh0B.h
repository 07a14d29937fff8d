#pragma once
// The think of the wall-walking creatures of models 0B, 8B, 17, 97 and 1C, in three variants by model.
#include "cThinkEnemy.h"

class cThinkEmGh0B : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh0B, cThinkEnemy)
public:
    cThinkEmGh0B() = default;
    ~cThinkEmGh0B() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    s16 classifyHit(uCharacter* character, const cHit::DmgInfo* record) override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;

    /// The variant of a model: 0x0B, 0x17 or 0x1C; 0 for another.
    static u8 variantOf(u8 id);
};

class cThinkEmGh8B : public cThinkEmGh0B {
    ZE_CLASS(cThinkEmGh8B, cThinkEmGh0B)
};

class cThinkEmGh17 : public cThinkEmGh0B {
    ZE_CLASS(cThinkEmGh17, cThinkEmGh0B)
};

class cThinkEmGh1C : public cThinkEmGh0B {
    ZE_CLASS(cThinkEmGh1C, cThinkEmGh0B)
};

class cThinkEmGh97 : public cThinkEmGh17 {
    ZE_CLASS(cThinkEmGh97, cThinkEmGh17)
};
