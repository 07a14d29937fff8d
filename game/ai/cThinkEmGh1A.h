#pragma once
// The thinks of the generator boss of model 1A and of its arms of model 1B.
#include "cThinkEnemy.h"

class uGh1A;

class cThinkEmGh1A : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh1A, cThinkEnemy)
public:
    /// Script variables 0 and 1 cleared.
    cThinkEmGh1A();
    ~cThinkEmGh1A() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    /// The life from the arms while it is above 70 %, its drop flashing the local player's cockpit; then
    /// the program of the phase.
    void actBattle(uCharacter* character) override;

    /// (0.7 + 0.15 x each arm's life ratio) x `mLifeMax` while the life is above 70 %; the drop.
    static f32 recomputeLife(uCharacter* character);

    /// Whether arm `arm` (0 or 1) shows in the local player's view: a sphere at its joint 6.
    static bool isArmInView(const uGh1A* unit, s32 arm);
    /// One attack of `kind` for both arms when both stand ready: the kind and opposite flags, the arm in
    /// view alone taking the flag's side.
    static void orderArmAttack(uGh1A* unit, s32 kind);
    /// The local player's character put back at `kPlayerBackHeight`.
    static void putPlayerBack();

    static constexpr u32 kPhaseNum = 4;
    static constexpr f32 kLowTarget = -11080.0f;
    static constexpr f32 kPlayerBackHeight = -10639.0f;
    static constexpr u32 kArmViewJoint = 6;
    static constexpr f32 kArmViewRadius = 100.0f;
};

class cThinkEmGh1B : public cThinkEnemy {
    ZE_CLASS(cThinkEmGh1B, cThinkEnemy)
public:
    /// Script variables 0 and 1 cleared.
    cThinkEmGh1B();
    ~cThinkEmGh1B() override = default;

    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override;
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override;
    void resetTargetSelect() override;
    void actStandby(uCharacter* character) override;
    void actSearch(uCharacter* character) override;
    /// The program of variable 0: ordered attacks, the attacks of an arm alone, the ride.
    void actBattle(uCharacter* character) override;
};
