#pragma once
// Model projectiles: characters whose hits count for the unit that fired them.
#include "uCharacter.h"

class uShellModel : public uCharacter {
    ZE_CLASS(uShellModel, uCharacter)
public:
    uShellModel() = default;

    /// Whether the projectile shows on the radar.
    virtual bool isRadarShown() const { return false; }
};

/// The bomb family: model projectiles that the item manager lists online.
class uShellModel01 : public uShellModel {
    ZE_CLASS(uShellModel01, uShellModel)
public:
    uShellModel01() = default;
};

/// The homing grenade.
class uShellModel0B : public uShellModel {
    ZE_CLASS(uShellModel0B, uShellModel)
public:
    uShellModel0B() = default;
    uShellModel0B(const ZeVector3& start, const ZeVector3& target, cUnit* unitA, cUnit* unitB, bool isRemote);

    static bool requestResources();
    static void releaseResources();

    ZeVector3 mStartPos;
    ZeVector3 mTargetPos;
    cUnit* mpUnitA = nullptr;  // not owned
    cUnit* mpUnitB = nullptr;  // not owned
    bool mIsRemote = false;
};
