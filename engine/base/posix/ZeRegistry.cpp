/*
 * Finds a value by scanning the lines of a settings file in order, tracking whether the current
 * section is the one asked for. The first match wins; none gives 0 and an empty string.
 */
#include "ZeRegistry.h"

#include "ZeRegistryText.h"

#include <cstdio>
#include <cstring>

u32 ZeRegistry::readValue(const char* key, const char* section, char* buffer) const {
    buffer[0] = '\0';
    std::string current;
    bool inSection = false;
    for (const std::string& line : zeReadSettingsLines(mPath)) {
        std::string name;
        std::string value;
        if (zeSettingsSection(line, current)) {
            inSection = zeSettingsNameIs(current, section);
        } else if (inSection && zeSettingsEntry(line, name, value) && zeSettingsNameIs(name, key)) {
            // The value is cut to kValueMax - 1 characters, so `buffer` must have room for
            // kValueMax.
            std::snprintf(buffer, kValueMax, "%s", value.c_str());
            return u32(std::strlen(buffer));
        }
    }
    return 0;
}
