#pragma once
// The mech whose mounted weapon reports while it turns its aim.
#include "uRigant.h"

class uRgE0 : public uRigant {
    ZE_CLASS(uRgE0, uRigant)
public:
    uRgE0() = default;

    u8 mAimBusy = 0;  // 1 while a mounted weapon still turns toward the target
};
