#pragma once
// The energy bolt: an effect-only shot at a target unit's joint.
#include "uShellEffect.h"

class uShellEffect04 : public uShellEffect {
    ZE_CLASS(uShellEffect04, uShellEffect)
public:
    uShellEffect04() = default;
    uShellEffect04(const ZeVector3& start, const ZeVector3& end, cUnit* target, s32 targetJoint, cUnit* owner,
                   cUnit* unit, u8 type);

    static bool requestResources(u8 type);
    static void releaseResources(u8 type);

    ZeVector3 mEndPos;
    cUnit* mpTarget = nullptr;  // not owned
    s32 mTargetJntNo = -1;
    cUnit* mpUnit = nullptr;  // not owned
};
