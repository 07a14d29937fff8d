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

class uShellModel03 : public uShellModel {
    ZE_CLASS(uShellModel03, uShellModel)
public:
    uShellModel03() = default;
};

class uShellModel06 : public uShellModel {
    ZE_CLASS(uShellModel06, uShellModel)
public:
    uShellModel06() = default;
};

class uShellModel0A : public uShellModel {
    ZE_CLASS(uShellModel0A, uShellModel)
public:
    uShellModel0A() = default;
};

class uShellModel0D : public uShellModel {
    ZE_CLASS(uShellModel0D, uShellModel)
public:
    uShellModel0D() = default;
};

class uShellModel0E : public uShellModel {
    ZE_CLASS(uShellModel0E, uShellModel)
public:
    uShellModel0E() = default;
};

class uShellModel40 : public uShellModel {
    ZE_CLASS(uShellModel40, uShellModel)
public:
    uShellModel40() = default;

    u8 mShellType = 0;
};

class uShellModelB2 : public uShellModel {
    ZE_CLASS(uShellModelB2, uShellModel)
public:
    uShellModelB2() = default;

    u8 mShellType = 0;
};
