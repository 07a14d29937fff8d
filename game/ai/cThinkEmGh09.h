#pragma once
// The think of the charging creature of model 09 and its variant 89.
#include "cThinkEnemy.h"

class cThinkEmGh09 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh09, cThinkEnemy)
public:
    /// Script variable 0 cleared.
    cThinkEmGh09();
    ~cThinkEmGh09() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    /// Also raises the chapter's mission flags on every call while the chapter field is 0.
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    /// Damage actions 8, 134 and 135.
    bool isForcedDamageAction(u16 action) override { return action == 8 || action == 134 || action == 135; }
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    s16 classifyDown(uCharacter* character, const cHit::DmgInfo* record) override;
    /// The base search; a found target gives the block the territory and patrol area of user slots 2, 3.
    void modeSearch(uCharacter* character) override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;

    /// The mission flags the down choice raises: bit 0x10000 of bank 5 and bit 0x40000000 of word 11.
    static void raiseChapterFlags();
};

class cThinkEmGh89 : public cThinkEmGh09 {
    ZE_CLASS(cThinkEmGh89, cThinkEmGh09)
};
