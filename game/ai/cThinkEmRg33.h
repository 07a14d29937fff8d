#pragma once
// The enemy think of mech model 33, which never reacts to damage.
#include "cThinkEmRgCommon.h"
#include "cThinkEnemy.h"

class cThinkEmRg33 : public cThinkEnemy {
    ZE_CLASS(cThinkEmRg33, cThinkEnemy)
public:
    cThinkEmRg33() = default;
    ~cThinkEmRg33() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    HV_THINK_EM_RG_COMMON
    void onAlive(uCharacter* character) override;
    /// Action (0, 147) every frame.
    void actStandby(uCharacter* character) override;
};
