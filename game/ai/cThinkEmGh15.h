#pragma once
// The think of the lava creature of model 15 and its variants 95 and 40, built on the charging creature
// with its lava dives.
#include "cThinkEnemy.h"

class cThinkEmGh15 : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh15, cThinkEnemy)
public:
    cThinkEmGh15() = default;
    ~cThinkEmGh15() override = default;

    /// Counts the steps in combat, then the enemy think.
    bool think(uCharacter* character) override;
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    /// While `Flag0Lava` is set in `mUCharFlag0`, unless in (1, 65) to (1, 67) or with (1, 67) requested.
    bool isDamageLocked(uCharacter* character) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    s16 classifyDown(uCharacter* character, const cHit::DmgInfo* record) override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;

    /// The pause deadline: `frames` - 90 + a draw below 180, by the game speed.
    void setPauseDeadline(s32 frames);

    s32 mCombatStepCount = 0;
    s32 mPauseDeadline = 900;

protected:
    /// Whether idle steps count too.
    virtual bool countsIdleSteps() const { return false; }
};

class cThinkEmGh95 : public cThinkEmGh15 {
    ZE_CLASS(cThinkEmGh95, cThinkEmGh15)
};

class cThinkEmGh40 : public cThinkEmGh15 {
    ZE_CLASS(cThinkEmGh40, cThinkEmGh15)
public:
    /// The lava creature's answer, then the life stage into variable 1 and the deadline.
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    /// None while dying, else 64.
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    /// (2, 64) with the player as target.
    void actStandby(uCharacter* character) override;
    void actBattle(uCharacter* character) override;

protected:
    bool countsIdleSteps() const override { return true; }
};
