/*
 * Formats a failed call's text, with the memory and unsupported flags taking precedence over the
 * table of names.
 */
#include "cRenderResult.h"

#include <algorithm>
#include <cstdio>

u32 renderResultText(u32 code, bool isMemory, bool isUnsupported, const cRenderResultName* names, u32 nameNum,
                     const char* call, char* buffer, u32 size) {
    int length = 0;
    if (isMemory) {
        length = std::snprintf(buffer, size, "ERR08 : Memory overrun.");
    } else if (isUnsupported) {
        length = std::snprintf(buffer, size, "ERR09 : Unsupported function.");
    } else {
        for (u32 i = 0; i < nameNum; ++i) {
            if (names[i].mCode == code) {
                length = std::snprintf(buffer, size, "%s : %s", names[i].mpName, call);
                break;
            }
        }
    }
    // Length is still 0 when no name matched the code.
    if (length <= 0) {
        if (size != 0)
            buffer[0] = '\0';
        return 0;
    }
    // snprintf returns the untruncated length: 40 characters into 32 bytes report 31.
    return std::min(u32(length), size - 1);
}
