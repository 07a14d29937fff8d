/*
 * Reads one INI value, or an empty string when it is missing.
 */
#include "ZeRegistry.h"

#include <windows.h>

u32 ZeRegistry::readValue(const char* key, const char* section, char* buffer) const {
    return GetPrivateProfileStringA(section, key, "", buffer, kValueMax, mPath);
}
