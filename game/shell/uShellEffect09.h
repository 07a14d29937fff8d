#pragma once
// The homing shell: the missile fired in groups and the homing laser of types 0-3, each with its target
// joint; the type (also the network mode of the missile) past 3 ends it.
#include "uShellEffect.h"

class uShellEffect09 : public uShellEffect {
    ZE_CLASS(uShellEffect09, uShellEffect)
public:
    static constexpr u32 kTypeNum = 4;

    uShellEffect09() = default;
    /// The shell of type `netMode`; one past the types kills itself.
    uShellEffect09(const ZeVector3& launch, const ZeVector3& aim, const ZeVector3& direction, cUnit* target,
                   s32 targetJoint, cUnit* owner, cUnit* parent, u8 netMode);

    /// The type's set; true and nothing loaded for a type past the table.
    static bool requestResources(u8 type);
    static void releaseResources(u8 type);

    ZeVector3 mAimPos;
    ZeVector3 mDir;
    cUnit* mpTarget = nullptr;  // not owned
    s32 mTargetJntNo = -1;
    cUnit* mpParentUnit = nullptr;  // not owned
    u8 mNetMode = 0;
};
