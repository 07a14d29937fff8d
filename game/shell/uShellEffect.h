#pragma once
// Effect-only projectiles: the base the hit rules test for, with the shooter and the reactions to a hit.
#include "cHitTree.h"
#include "uVelderEffectEdit.h"

class uShellEffect : public uVelderEffectEdit {
    ZE_CLASS(uShellEffect, uVelderEffectEdit)
public:
    uShellEffect() = default;

    /// The reaction as attacker to a resolved hit on `victim`.
    virtual void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
        (void)attack;
        (void)damage;
        (void)victim;
    }
    /// The reaction as victim to a resolved hit by `attacker`.
    virtual void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
        (void)damage;
        (void)attack;
        (void)attacker;
    }

    cUnit* mpOwner = nullptr;  // the shooter; not owned
    u8 mControlStatus = 0;     // the shooter's, as the hit rules compare it
    u32 mNetUniqueId = 0;      // the attack's network id; 0 offline
};

class uShellEffectA0 : public uShellEffect {
    ZE_CLASS(uShellEffectA0, uShellEffect)
public:
    uShellEffectA0() = default;
};
