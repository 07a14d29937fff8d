#pragma once
// The effect-only bullet: a shot of one shell type from a start toward a target.
#include "uShellEffect.h"

class uShellEffect00 : public uShellEffect {
    ZE_CLASS(uShellEffect00, uShellEffect)
public:
    uShellEffect00() = default;
    /// A bullet of `type` from `start` toward `target`, fired by `owner` for `unit`.
    uShellEffect00(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* unit, u8 type);

    /// Declares the resources of the type's group in the group's own set; true for types without one.
    static bool requestResources(u8 type);
    /// Releases the set of the type's group once.
    static void releaseResources(u8 type);
    /// The resource group of `type`; -1 for the types without resources.
    static s32 getTypeGroup(u8 type);

    ZeVector3 mTargetPos;
    ZeVector3 mMuzzlePos;     // where the bullet is drawn from
    cUnit* mpUnit = nullptr;  // not owned
};
