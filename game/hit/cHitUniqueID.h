#pragma once
// Attack ids: one process-wide counter that every new swing draws from, and the id ring the tools show.
#include "ZeObject.h"

class cHitUniqueID : public ZeObject {
    ZE_CLASS(cHitUniqueID, ZeObject)
public:
    static constexpr u32 kQueueNum = 16;

    cHitUniqueID() = default;

    void registerProperties(ZePropertyList& list) override;

    /// The next id, from 0 up; safe from any thread.
    static u32 newId();

    u32 mQueue[kQueueNum] = {};
    u8 mStart = 0;
    u8 mRegistNum = 0;
};
