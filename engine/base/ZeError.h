#pragma once
// The fatal-error routine, the message-handler table and debug output.
#include "ZeTypes.h"

using ZeMessageHandlerFunc = void (*)(const char* text, uintptr_t user);

struct ZeMessageHandler {
    ZeMessageHandlerFunc mpFunc;
    uintptr_t mUser;
};

constexpr u32 kZeMessageHandlerNum = 4;
constexpr u32 kZeFatalHandler = 3;
constexpr u32 kZeMessageMax = 1024;  // formatted messages keep at most 1023 characters

/// Stores a handler; a null function restores `debugPrint`.
void zeSetMessageHandler(u32 slot, ZeMessageHandlerFunc func, uintptr_t user);
ZeMessageHandler zeGetMessageHandler(u32 slot);

/// Formats the message, hands it to the fatal handler and ends the process with exit code 1.
[[noreturn]] void fatalError(const char* format, ...) ZE_PRINTF_FORMAT(1, 2);

/// Writes text as it stands to standard output and to the debugger.
void debugPrint(const char* text, uintptr_t user = 0);
/// Formats like printf (at most 1023 characters) and writes through `debugPrint`.
void debugPrintf(const char* format, ...) ZE_PRINTF_FORMAT(1, 2);
