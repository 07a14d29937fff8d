#pragma once
// The enemy think of mech model 00: walks ahead while searching, closes in, backs off and fires both hand
// weapons in battle.
#include "cThinkEmRgCommon.h"
#include "cThinkEnemy.h"

class cThinkEmRg00 : public cThinkEnemy {
    ZE_CLASS(cThinkEmRg00, cThinkEnemy)
public:
    cThinkEmRg00() = default;
    ~cThinkEmRg00() override = default;

    void registerProperties(ZePropertyList& list) override;
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    HV_THINK_EM_RG_SHARED_DOWN
    HV_THINK_EM_RG_COMMON
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;
};
