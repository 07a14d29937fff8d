#pragma once
// The energy bolt: an effect-only shot at a target unit's joint.
#include "uShellEffect.h"

/// A row of the bolt's table: the shell values, then how it turns toward its target.
struct cShell04Param : cShellParam {
    f32 mTurnRate;          // degrees a flight step
    f32 mConeAngle;         // degrees
    f32 mRetargetInterval;  // frames
};

class uShellEffect04 : public uShellEffect {
    ZE_CLASS(uShellEffect04, uShellEffect)
public:
    static constexpr u32 kTypeNum = 9;

    uShellEffect04() = default;
    uShellEffect04(const ZeVector3& start, const ZeVector3& end, cUnit* target, s32 targetJoint, cUnit* owner,
                   cUnit* unit, u8 type);

    static bool requestResources(u8 type);
    static void releaseResources(u8 type);
    /// The row of `type`; the first row past the table.
    static const cShell04Param& getRow(u8 type);

    ZeVector3 mEndPos;
    cUnit* mpTarget = nullptr;  // not owned
    s32 mTargetJntNo = -1;
    cUnit* mpUnit = nullptr;  // not owned
};
