#pragma once
// The mech of model 40; its class record and the facts its enemy think reads (the registry does not list
// it yet).
#include "uRigant.h"

class uRg40 : public uRigant {
    ZE_CLASS(uRg40, uRigant)
public:
    uRg40() = default;

    /// The leg parts 7 to 10 never take it down.
    bool isDownExempt(u32 part) const override { return part >= 7 && part <= 10; }
    /// `point` lies ahead of the mech's facing.
    bool isFront(const ZeVector3& point) const;

    u8 mIsLowLife = 0;  // the latch of its think's low-life test
    u8 mIsFlag2 = 0;    // set by the mech when a jump attack has landed
};
