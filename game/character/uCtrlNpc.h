#pragma once
// The controller of an NPC.
#include "uControl.h"

class uCtrlNpc : public uControl {
    ZE_CLASS(uCtrlNpc, uControl)
public:
    static constexpr u32 kClassId = 0x10040000;

    uCtrlNpc() = default;
    ~uCtrlNpc() override = default;

    u32 getThinkFamily(u8& controlStatus) const override;
    /// Only the step to running: the think starts with its first frame.
    void initStep() override;
};
