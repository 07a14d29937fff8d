#pragma once
// The LIVE user the save target and its seeds share: signed in with a fixed offline id, and a context for
// the protected-data calls.
#include "ZeTypes.h"

#include <cstdint>

constexpr u64 kFuzzSaveOwner = 0x0123456789ABCDEFull;

/// Signs the user in on first use; the same context afterwards.
intptr_t fuzzSaveContext();
