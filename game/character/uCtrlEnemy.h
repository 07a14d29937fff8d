#pragma once
// The controller of an enemy.
#include "uControl.h"

class uCtrlEnemy : public uControl {
    ZE_CLASS(uCtrlEnemy, uControl)
public:
    static constexpr u32 kClassId = 0x10080000;

    uCtrlEnemy() = default;
    ~uCtrlEnemy() override = default;

    u32 getThinkFamily(u8& controlStatus) const override;
    void initStep() override;
    /// The character's state checked, then the base.
    void endStep() override;
};
