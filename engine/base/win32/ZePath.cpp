/*
 * Gets the working directory; one that does not fit gives 0 and an empty string.
 */
#include "ZePath.h"

#include <windows.h>

u32 getCurrentDirectory(char* buffer, u32 size) {
    if (size == 0)
        return 0;
    const DWORD length = GetCurrentDirectoryA(size, buffer);
    if (length == 0 || length >= size) {
        buffer[0] = '\0';
        return 0;
    }
    return length;
}
