#pragma once
// The minimal mech: no fields and no files of its own, its record and its pilot's poses.
#include "RigantModel.h"

class uRg02 : public uRigant {
    ZE_CLASS(uRg02, uRigant)
public:
    static constexpr u32 kClassId = 0x02020000;
    static constexpr u16 kPilotSeat = 2050;

    uRg02();
    ~uRg02() override = default;

    /// Nothing to load.
    bool bindResources() override { return true; }
    void setupModelParams() override;
    void syncPilotMotion(uCharacter* pilot) override;
};
