#include "ZeRegistry.h"

#include <windows.h>

u32 ZeRegistry::readValue(const char* key, const char* section, char* buffer) const {
    return GetPrivateProfileStringA(section, key, "", buffer, kValueMax, mPath);
}

bool ZeRegistry::writeString(const char* key, const char* value, const char* section) const {
    return WritePrivateProfileStringA(section, key, value, mPath) != 0;
}
