#pragma once
// The think of the large walker of model 13: its phase programs by script variable 0.
#include "cThinkEnemy.h"

class cThinkEmGh13 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh13, cThinkEnemy)
public:
    /// Script variables 0, 1 and 2 cleared.
    cThinkEmGh13();
    ~cThinkEmGh13() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    /// A crippled leg's pain, unless down or already reacting, forces (0, 7) and phase 0 from its start;
    /// else the program of variable 0.
    void actBattle(uCharacter* character) override;
    /// One act at once.
    void onAlive(uCharacter* character) override;

    static constexpr u32 kPhaseNum = 8;
};
