#pragma once
// Operating-system services the base library needs: memory regions, thread ids, debugger output.
#include "ZeTypes.h"

/// Reserves and commits `size` bytes of read-write memory; null when the system refuses.
/// The address is aligned to the system's allocation granularity (at least 64 KB).
void* zeOsCommit(size_t size);
/// Releases a whole region returned by `zeOsCommit`.
void zeOsRelease(void* base);
u32 zeOsThreadId();
/// Passes text to an attached debugger.
void zeOsDebugOutput(const char* text);
