#pragma once
// The controller of a stage object.
#include "uControl.h"

class uCtrlOm : public uControl {
    ZE_CLASS(uCtrlOm, uControl)
public:
    static constexpr u32 kClassId = 0x10200000;

    uCtrlOm() = default;
    ~uCtrlOm() override = default;

    u32 getThinkFamily(u8& controlStatus) const override;
    /// Only the step to running: the think starts with its first frame.
    void initStep() override;
};
