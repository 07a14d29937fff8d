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
    /// Code 2: at most the argument of the enemies' soldier humans; code 3: a wall or slope in a direction.
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    /// Codes 0 to 3: targets cleared, a kick by a free entry, the drawing, the aim around the target.
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    /// Placement kind 1 waits in standby.
    void modeStandby(uCharacter* character) override;
    /// Kind 1 ambushes; the others go to battle at once.
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;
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
    /// Codes 1 to 10: the ground and shot probes, the jump, the target's height and group, the mech's
    /// kind, arrival and patrol.
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    /// Code 0 advances the patrol, code 1 restores the mech's senses once; both yield.
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    /// Placement kinds 1 to 3 wait in standby.
    void modeStandby(uCharacter* character) override;
    void actStandby(uCharacter* character) override;
    /// Kind 3 patrols until either runner's `mFree[7]` is set, kind 4 for good; the others search.
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;

private:
    /// Kind 3 before either runner's `mFree[7]` is set, and kind 4.
    bool isPatrolling(const uCharacter* character) const;
};
