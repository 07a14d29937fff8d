#include "ZeRegistry.h"

#include "ZePath.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

ZE_CLASS_DEFINE(ZeRegistry, ZeObject, Default)

ZeRegistry gZeRegistry;

ZeRegistry::ZeRegistry() { setPath(KindIni); }

void ZeRegistry::setPath(u32 kind, const char* text) {
    mKind = kind;
    if (kind == KindPath) {
        std::snprintf(mPath, sizeof(mPath), "%s", text ? text : "");
        return;
    }
    if (kind != KindXml && kind != KindIni)
        return;
    char current[kPathMax];
    getCurrentDirectory(current, sizeof(current));
    const char* fileName = kind == KindXml ? "config.xml" : "config.ini";
    if (text)
        std::snprintf(mPath, sizeof(mPath), "%s\\%s\\%s", current, text, fileName);
    else
        std::snprintf(mPath, sizeof(mPath), "%s\\%s", current, fileName);
}

void ZeRegistry::readString(const char* key, ZeText& value, const char* section,
                            const char* defaultValue) const {
    char buffer[kValueMax];
    value.assign(readValue(key, section, buffer) ? buffer : defaultValue);
}

bool ZeRegistry::readBool(const char* key, const char* section, bool defaultValue) const {
    char buffer[kValueMax];
    if (!readValue(key, section, buffer))
        return defaultValue;
    if (strcasecmp(buffer, "on") == 0)
        return true;
    if (strcasecmp(buffer, "off") == 0)
        return false;
    if (strcasecmp(buffer, "true") == 0)
        return true;
    if (strcasecmp(buffer, "false") == 0)
        return false;
    return std::strtol(buffer, nullptr, 10) != 0;
}

s32 ZeRegistry::readRefreshRate() const {
    char buffer[kValueMax];
    return readValue("RefreshRate", "DISPLAY", buffer) ? s32(std::strtol(buffer, nullptr, 10)) : 0;
}
