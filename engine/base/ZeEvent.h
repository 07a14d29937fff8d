#pragma once
// Signalling event of the engine (a Windows event object).
#include "ZeTypes.h"

class ZeEvent {
public:
    static constexpr u32 kInfinite = 0xFFFFFFFFu;
    static constexpr u32 kWaitAllMax = 64;

    /// An auto-reset event lets one wait through per `set`; a manual-reset one stays set until `reset`.
    explicit ZeEvent(bool manualReset = false, bool signalled = false);
    ~ZeEvent();
    ZeEvent(const ZeEvent&) = delete;
    ZeEvent& operator=(const ZeEvent&) = delete;

    void set();
    void reset();
    /// True when the event was signalled within `milliseconds`.
    bool wait(u32 milliseconds = kInfinite);
    /// True when all `count` events (at most kWaitAllMax) were signalled together within `milliseconds`.
    static bool waitAll(ZeEvent* const* events, u32 count, u32 milliseconds = kInfinite);

private:
    void* mpHandle = nullptr;
};
