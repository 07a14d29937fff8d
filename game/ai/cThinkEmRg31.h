#pragma once
// The enemy thinks of mech models 31 and 32.
#include "cThinkEmRgCommon.h"
#include "cThinkEnemy.h"

class cThinkEmRg31 : public cThinkEnemy {
    ZE_CLASS(cThinkEmRg31, cThinkEnemy)
public:
    cThinkEmRg31() = default;
    ~cThinkEmRg31() override = default;

    /// The part break answers only on a mech of another model than 0x31.
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    HV_THINK_EM_RG_SHARED_DOWN
    HV_THINK_EM_RG_COMMON
    /// Placement kind 1 waits in standby.
    void modeStandby(uCharacter* character) override;
};

class cThinkEmRg32 : public cThinkEnemy {
    ZE_CLASS(cThinkEmRg32, cThinkEnemy)
public:
    cThinkEmRg32() = default;
    ~cThinkEmRg32() override = default;

    void registerProperties(ZePropertyList& list) override;
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    HV_THINK_EM_RG_SHARED_DOWN
    HV_THINK_EM_RG_COMMON
    /// Placement kinds 1 to 3 wait in standby.
    void modeStandby(uCharacter* character) override;
};
