#pragma once
// The base of the player creature models A0 and A1: the charge state the player think polls.
#include "uGharl.h"

class uGh00 : public uGharl {
    ZE_CLASS(uGh00, uGharl)
public:
    /// Bits of `mChargeState`: the weapon slot that charges.
    enum ChargeBit : u8 { ChargeSlot0 = 0x1, ChargeSlot1 = 0x2 };

    uGh00() = default;

    u8 mChargeState = 0;
    // The creature think's state of the unit.
    f32 mAliveTimer = 0.0f;  // game ticks since the creature appeared
    bool mIsGroundMove = false;
    ZeVector3 mGroundPos;  // the leap's landing point
    s32 mCheckTateStick = 0;
};
