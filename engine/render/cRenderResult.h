#pragma once
// The text of a failed device call, worded the same by both renderers from each one's table of names.
#include "ZeTypes.h"

/// A device result code and its name.
struct cRenderResultName {
    u32 mCode;
    const char* mpName;
};

/// Writes "ERR08 : Memory overrun." for `isMemory`, "ERR09 : Unsupported function." for `isUnsupported`,
/// else "NAME : call" for a code of `names` into `buffer`; the length written (at most `size` - 1), or 0
/// and an empty buffer for a code without text.
u32 renderResultText(u32 code, bool isMemory, bool isUnsupported, const cRenderResultName* names, u32 nameNum,
                     const char* call, char* buffer, u32 size);
