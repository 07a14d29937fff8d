#pragma once
// The muzzle laser: a beam held at a joint of its owner.
#include "uShellEffect.h"

class uShellEffect0C : public uShellEffect {
    ZE_CLASS(uShellEffect0C, uShellEffect)
public:
    static constexpr u32 kVariantNum = 2;

    uShellEffect0C() = default;
    /// A laser from joint `joint` of `owner`, offset by `offset` (none when null) along `direction`.
    uShellEffect0C(cUnit* owner, s32 joint, const ZeVector3* offset, const ZeVector3& direction,
                   cUnit* target, cUnit* holder, u8 type, u8 flag);

    /// The variant's set; true and nothing loaded for another variant.
    static bool requestResources(u8 variant);
    static void releaseResources(u8 variant);

    s32 mJointNo = -1;
    ZeVector3 mOffset;
    ZeVector3 mDir;
    cUnit* mpTarget = nullptr;  // not owned
    cUnit* mpHolder = nullptr;  // not owned
    u8 mType = 0;
    u8 mFlag = 0;
};
