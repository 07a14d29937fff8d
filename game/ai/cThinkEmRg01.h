/*
 * Declares two sibling think classes from one macro, so their interfaces stay identical and
 * neither inherits from the other. Their bodies come from a matching macro in the source file,
 * which picks the programs and damage row by model suffix. Standby, search and battle each run
 * their own program, and battle adds an interrupt.
 */
#pragma once
// The enemy thinks of mech models 01 and 34: one program of ambush, search and battle with two hand
// weapons, each model with its own constants.
#include "cThinkEmRgCommon.h"
#include "cThinkEnemy.h"

// An override added here needs a body for both classes. The two standby overrides work as a pair:
// for kind 1 modeStandby skips the base handling and actStandby runs the ambush, which ends by
// setting battle mode; other kinds get the base modeStandby and an empty actStandby.
#define HV_THINK_EM_RG_GUNNER(Name)                                                                          \
    class Name : public cThinkEnemy {                                                                        \
        ZE_CLASS(Name, cThinkEnemy)                                                                          \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        ~Name() override = default;                                                                          \
                                                                                                             \
        void registerProperties(ZePropertyList& list) override;                                              \
        u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;                 \
        HV_THINK_EM_RG_SHARED_DOWN                                                                           \
        HV_THINK_EM_RG_COMMON                                                                                \
        u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;                           \
        u8 execCommand(uCharacter* character, u32 code, s32 argument) override;                              \
        void modeStandby(uCharacter* character) override;                                                    \
        void actStandby(uCharacter* character) override;                                                     \
        void actSearch(uCharacter* character) override;                                                      \
        void actBattle(uCharacter* character) override;                                                      \
    };
// The macro body already ends in a semicolon, so none follows here.
HV_THINK_EM_RG_GUNNER(cThinkEmRg01)
HV_THINK_EM_RG_GUNNER(cThinkEmRg34)
#undef HV_THINK_EM_RG_GUNNER
