#pragma once
// A block of storage for the LIVE statistics of a match, registered by name; nothing creates or reads one.
#include "ZeObject.h"

class cVdNetStatistics : public ZeObject {
    ZE_CLASS(cVdNetStatistics, ZeObject)
public:
    static constexpr u32 kWordNum = 4096;

    /// Every word cleared but the last.
    cVdNetStatistics();
    ~cVdNetStatistics() override = default;

    u32 mBlock[kWordNum];
};
