#pragma once
// The projectile of unit code group 5, id 0xAB; its destruction drops a mech-part piece.
#include "uShellModel.h"

class uShellModelAB : public uShellModel {
    ZE_CLASS(uShellModelAB, uShellModel)
public:
    static constexpr u32 kClassId = 0x05AB0000;

    uShellModelAB() = default;

    static bool requestResources();
    static void releaseResources();
};
