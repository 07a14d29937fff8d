#pragma once
// Named counting semaphore of the engine (a system semaphore object, found by its name).
#include "ZeTypes.h"

class ZeSemaphore {
public:
    static constexpr u32 kInfinite = 0xFFFFFFFFu;

    ZeSemaphore() = default;
    ~ZeSemaphore() { close(); }
    ZeSemaphore(const ZeSemaphore&) = delete;
    ZeSemaphore& operator=(const ZeSemaphore&) = delete;

    /// Creates the semaphore `name` with `initial` of at most `maximum` counts, or opens it when it already
    /// exists (its counts stay); false when the system refuses.
    bool create(const char* name, s32 initial, s32 maximum);
    /// Opens the existing semaphore `name`; false when none exists.
    bool open(const char* name);
    /// Takes one count; false when none came free within `milliseconds`.
    bool wait(u32 milliseconds = kInfinite);
    /// Gives one count back; false when that would pass the maximum.
    bool release();
    /// Closes this handle; the semaphore goes with its last handle.
    void close();
    bool isOpen() const { return mpHandle != nullptr; }

private:
    void* mpHandle = nullptr;
};
