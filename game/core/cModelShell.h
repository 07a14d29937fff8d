#pragma once
// What the hit rules, the characters and the item manager ask of the model projectiles: whether a unit is one
// of the grenade launcher's bombs or the crawling mine, the shell's type, a bomb's landing and detonation
// decided on another machine, and the making of a grenade's projectile. The model projectiles (uShellModel)
// derive from it.
#include "ZeVector.h"

class cUnit;

class cModelShell {
public:
    /// The bombs' explosion actions, which `detonate` takes.
    enum BombAction : u8 { ActExplode = 4, ActExplodeStrong = 5 };
    static constexpr u32 kBombTypeNum = 24;  // the bombs' shell types

    // Defined with the bombs, without a virtual call.
    /// Whether `unit` is one of the grenade launcher's bombs (uShellModel01).
    static bool isBomb(const cUnit* unit);
    /// Whether `unit` is the crawling mine (uShellModel0B), which meets units of its own status.
    static bool isCrawlingMine(const cUnit* unit);
    /// `unit` as a model projectile when it is one of the bombs; null otherwise.
    static cModelShell* asBomb(cUnit* unit);
    /// The projectile of a grenade throw of shell type `type` from `start` toward `target`
    /// (`uWp08::createShell`); null when none was made. Defined with the grenade.
    static cUnit* createShell(const ZeVector3& start, const ZeVector3& target, cUnit* unitA, cUnit* unitB,
                              u8 type, u8 controlStatus, bool isRemote);

    // A bomb's answers; the other projectiles keep the defaults.
    /// A landing decided elsewhere: on `unit` at joint `joint` (offset `position`), or on the stage.
    virtual void applyBombUpdate(const ZeVector3& position, const ZeQuaternion& rotation, cUnit* unit,
                                 u8 joint) {
        (void)position;
        (void)rotation;
        (void)unit;
        (void)joint;
    }
    virtual bool isExploding() const { return false; }
    /// Sets the bomb off at `position` with action `kind`.
    virtual void detonate(const ZeVector3& position, u8 kind) {
        (void)position;
        (void)kind;
    }

    u8 mShellType = 0;  // the member's table row and resource set

protected:
    ~cModelShell() = default;
};
