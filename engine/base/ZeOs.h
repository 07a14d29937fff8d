#pragma once
// Operating-system services the base library needs: memory regions, thread ids, debugger output.
#include "ZeTypes.h"

#include <atomic>

/// Reserves and commits `size` bytes of zeroed read-write memory; null when the system refuses. The
/// address is aligned to at least `alignment` (a power of two up to 64 KB); Windows always gives its
/// 64 KB allocation granularity.
void* zeOsCommit(size_t size, size_t alignment = 0x10000);
/// Releases a whole region returned by `zeOsCommit`.
void zeOsRelease(void* base);
u32 zeOsThreadId();
/// Sleeps while `word` holds `value`, without a kernel object; it may also return for no reason, so the
/// caller looks at the word again.
void zeOsWaitWhile(std::atomic<u32>& word, u32 value);
void zeOsWaitWhile(std::atomic<u64>& word, u64 value);
/// Wakes every thread sleeping on `word` in `zeOsWaitWhile`.
void zeOsWake(std::atomic<u32>& word);
void zeOsWake(std::atomic<u64>& word);
u32 zeOsProcessId();
/// Passes text to an attached debugger.
void zeOsDebugOutput(const char* text);
/// Converts up to `length` UTF-16 units of `text` (stopping at a zero) into the ANSI code page with a
/// terminating zero; false, with `out` left as it was, when it needs more than `size` bytes.
bool zeOsWideToAnsi(const u16* text, u32 length, char* out, u32 size);
