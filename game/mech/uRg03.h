#pragma once
// The caterpillar drill mech; its class record is what the attacker identification tests (the registry
// does not list it yet).
#include "uRigant.h"

class uRg03 : public uRigant {
    ZE_CLASS(uRg03, uRigant)
public:
    uRg03() = default;

    /// Element 6 of the broken parts: the drill is gone.
    bool isPartsBreakDone() const override { return mIsPartsBreakEnd[6]; }

    u8 mMode = 0;
};
