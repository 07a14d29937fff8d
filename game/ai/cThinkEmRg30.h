#pragma once
// The enemy think of mech model 30, a reinforcement that waits hidden until its scripts call it in.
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
    /// Stays in standby: only a script changes the mode.
    void modeStandby(uCharacter* character) override { (void)character; }
    void onAlive(uCharacter* character) override;
};
