#pragma once
// Operating-system services of the framework: the performance counter, the processor's facts and the
// window message that ends the loop.
#include "ZeTypes.h"

u64 fwOsCounter();
/// Counter ticks per second; never 0.
u64 fwOsCounterFrequency();
u32 fwOsLogicalProcessorCount();
/// The registry's processor name of the first processor into `buffer` (at most `size` − 1 characters,
/// always terminated); empty when the value is missing.
void fwOsProcessorName(char* buffer, u32 size);
/// Sends the destroy message to a window (null is ignored).
void fwOsSendDestroy(void* window);
/// Sets the mouse cursor to the system's not-allowed cursor.
void fwOsSetNotAllowedCursor();
