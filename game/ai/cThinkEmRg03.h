#pragma once
// The enemy thinks of the drill mechs of models 03 and 13.
#include "cThinkEmRgCommon.h"
#include "cThinkEnemy.h"

class cThinkEmRg03 : public cThinkEnemy {
    ZE_CLASS(cThinkEmRg03, cThinkEnemy)
public:
    cThinkEmRg03() = default;
    ~cThinkEmRg03() override = default;

    void registerProperties(ZePropertyList& list) override;
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    HV_THINK_EM_RG_COMMON
    /// 17 at 2 in 3 while jumping in the drill's mode 1, else 0.
    s16 classifyDown(uCharacter* character, const cHit::DmgInfo* record) override;
    /// Placement kinds 1, 4 and 5 wait in standby.
    void modeStandby(uCharacter* character) override;
};

class cThinkEmRg13 : public cThinkEmRg03 {
    ZE_CLASS(cThinkEmRg13, cThinkEmRg03)
public:
    cThinkEmRg13() = default;
    ~cThinkEmRg13() override = default;
};
