#pragma once
// What the hit rules and the characters ask of an effect projectile: its shooter, the shooter's status, the
// shot's online id and attack row, and its reactions to a resolved hit. The effect shells (uShellEffect)
// derive from it.
#include "cHitParam.h"
#include "cHitTree.h"

#include <cstddef>

class cUnit;

/// The first part of every effect shell's per-type row: the attack block, then the flight values.
struct cShellParam {
    cHitParam::Param mParam;
    f32 mMoveTimer;  // frames
    f32 mHitRadius;  // centimetres
    f32 mSpeed;      // centimetres a frame
    f32 mAcceleration;
    u32 mSoundLevel;  // 0-5: how far a hit alerts creatures
};
static_assert(offsetof(cShellParam, mParam) == 0 && sizeof(cHitParam::Param) == 40 &&
              offsetof(cShellParam, mMoveTimer) == 40 && offsetof(cShellParam, mSoundLevel) == 56);

class cEffectShell {
public:
    // Defined with the effect shells, without a virtual call.
    /// `unit` as an effect shell, or null.
    static cEffectShell* of(cUnit* unit);
    static const cEffectShell* of(const cUnit* unit);
    /// Whether `unit` is the creature's breath, whose hits pass a victim's other-status rule.
    static bool isBreath(const cUnit* unit);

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

    cUnit* mpOwner = nullptr;  // the shooter; not owned, dropped once it is neither created nor alive
    const cShellParam* mpHitParam = nullptr;  // the member's row; not owned
    u32 mNetUniqueId = 0;                     // the shot's online id; 0 offline
    u8 mControlStatus = 0;                    // the shooter's when fired; 0 once the flight ends

protected:
    ~cEffectShell() = default;
};
