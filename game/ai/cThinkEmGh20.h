#pragma once
// The thinks of the creatures of models 20 and 21 that fight on the mechs' side, the core ring of model
// 30 and the spawner of model 31.
#include "cThinkEnemy.h"

class cThinkEmGh20 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh20, cThinkEnemy)
public:
    cThinkEmGh20() = default;
    ~cThinkEmGh20() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    /// Condition 0: the turret holds its partner.
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;
};

class cThinkEmGh21 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh21, cThinkEnemy)
public:
    cThinkEmGh21() = default;
    ~cThinkEmGh21() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;
};

class cThinkEmGh30 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh30, cThinkEnemy)
public:
    cThinkEmGh30() = default;
    ~cThinkEmGh30() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    /// The player only; the priority stays.
    void resetTargetSelect() override { mTargetBit = TargetBitPl; }
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;
};

class cThinkEmGh31 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh31, cThinkEnemy)
public:
    cThinkEmGh31() = default;
    ~cThinkEmGh31() override = default;

    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    /// The period from user slot 5 (doubled on stage 0x151), the countdown started, the ready program.
    void actStandby(uCharacter* character) override;
    void actBattle(uCharacter* character) override;

    f32 mShotTimer = 0.0f;                     // game ticks
    f32 mShotPeriod = 0.0f;                    // game ticks
    const cThinkProgram* mpProgram = nullptr;  // the program combat runs; static data
};
