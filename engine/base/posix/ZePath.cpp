/*
 * Asks getcwd for the working directory; failure gives 0 and an empty string.
 */
#include "ZePath.h"

#include <unistd.h>

#include <cstring>

u32 getCurrentDirectory(char* buffer, u32 size) {
    if (size == 0)
        return 0;
    if (!getcwd(buffer, size)) {
        buffer[0] = '\0';
        return 0;
    }
    return u32(std::strlen(buffer));
}
