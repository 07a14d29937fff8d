#pragma once
// Operating-system services of the framework: the performance counter and the processor's facts.
#include "ZeTypes.h"

u64 fwOsCounter();
/// Counter ticks per second; never 0.
u64 fwOsCounterFrequency();
u32 fwOsLogicalProcessorCount();
/// The registry's processor name of the first processor into `buffer` (at most `size` − 1 characters,
/// always terminated); empty when the value is missing.
void fwOsProcessorName(char* buffer, u32 size);
