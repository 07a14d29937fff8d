#pragma once
// The enemy think of mech model 30, a reinforcement that waits hidden until its escorts fall or its time
// runs out, then shows up at a fixed place of its stage and fights.
#include "cThinkEmRgCommon.h"
#include "cThinkEnemy.h"

class cThinkEmRg30 : public cThinkEnemy {
    ZE_CLASS(cThinkEmRg30, cThinkEnemy)
public:
    cThinkEmRg30() = default;
    ~cThinkEmRg30() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    HV_THINK_EM_RG_SHARED_DOWN
    HV_THINK_EM_RG_COMMON
    /// Codes 0 to 6; the others go to the enemy.
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    /// Codes 0 to 15; the others go to the enemy.
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    /// Stays in standby: only a script changes the mode.
    void modeStandby(uCharacter* character) override { (void)character; }
    void onAlive(uCharacter* character) override;
    /// The appearance script.
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;

private:
    /// `mFree[index]` of the runner stepping now (the main runner outside a step); 0 past the entries.
    f32 runFree(u32 index) const;
};
