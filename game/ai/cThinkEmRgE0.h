#pragma once
// The enemy thinks of the fixed mechs: the cannon of model E0, which sweeps its arc and fires at a target
// in reach, and the mounts of models E1 and E2, which put their riders off or stand.
#include "cThinkEmRgCommon.h"
#include "cThinkEnemy.h"

class cThinkEmRgE0 : public cThinkEnemy {
    ZE_CLASS(cThinkEmRgE0, cThinkEnemy)
public:
    cThinkEmRgE0() = default;
    ~cThinkEmRgE0() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    HV_THINK_EM_RG_COMMON
    /// The base's category, after the mech's byte of a piercing hit (attribute bit 0x04 or 0x40).
    s16 classifyHit(uCharacter* character, const cHit::DmgInfo* record) override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    void actBattle(uCharacter* character) override;
};

/// The mounts of models E1 and E2: the same think under two records.
#define HV_THINK_EM_RG_MOUNT(Name)                                                                           \
    class Name : public cThinkEnemy {                                                                        \
        ZE_CLASS(Name, cThinkEnemy)                                                                          \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        ~Name() override = default;                                                                          \
                                                                                                             \
        u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;                 \
        HV_THINK_EM_RG_COMMON                                                                                \
        u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;                           \
        u8 execCommand(uCharacter* character, u32 code, s32 argument) override;                              \
        void actStandby(uCharacter* character) override;                                                     \
        void actSearch(uCharacter* character) override;                                                      \
        void actBattle(uCharacter* character) override;                                                      \
    };
HV_THINK_EM_RG_MOUNT(cThinkEmRgE1)
HV_THINK_EM_RG_MOUNT(cThinkEmRgE2)
#undef HV_THINK_EM_RG_MOUNT
