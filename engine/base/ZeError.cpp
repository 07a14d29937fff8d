#include "ZeError.h"

#include "ZeOs.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

constinit ZeMessageHandler sHandler[kZeMessageHandlerNum] = {
    {debugPrint, 0}, {debugPrint, 0}, {debugPrint, 0}, {debugPrint, 0}};

}  // namespace

void zeSetMessageHandler(u32 slot, ZeMessageHandlerFunc func, uintptr_t user) {
    if (slot < kZeMessageHandlerNum)
        sHandler[slot] = ZeMessageHandler{func ? func : debugPrint, user};
}

ZeMessageHandler zeGetMessageHandler(u32 slot) {
    return slot < kZeMessageHandlerNum ? sHandler[slot] : ZeMessageHandler{debugPrint, 0};
}

void fatalError(const char* format, ...) {
    char message[kZeMessageMax];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    const ZeMessageHandler handler = sHandler[kZeFatalHandler];
    if (handler.mpFunc)
        handler.mpFunc(message, handler.mUser);
    std::exit(1);
}

void debugPrint(const char* text, uintptr_t) {
    std::fputs(text, stdout);
    std::fflush(stdout);
    zeOsDebugOutput(text);
}

void debugPrintf(const char* format, ...) {
    char message[kZeMessageMax];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    debugPrint(message);
}
