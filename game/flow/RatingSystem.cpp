/*
 * Copies rating texts into fixed buffers and maps the current rating system to a small number
 * through its short name.
 */
#include "RatingSystem.h"

#include <cstring>

void setRatingText(char (&to)[RatingEntry::kTextMax], const char* text) {
    const size_t length = text ? std::strlen(text) : 0;
    // One byte stays reserved for the terminator: a 300-character text keeps 259 and the zero
    // lands at index 259.
    const size_t kept = length < RatingEntry::kTextMax ? length : RatingEntry::kTextMax - 1;
    if (kept)
        std::memcpy(to, text, kept);
    to[kept] = '\0';
}

s32 chooseRatingSystem(const char* current, const RatingEntry* entries, u32 count) {
    if (!entries || count == 0)
        return 0;
    u32 chosen = 0;
    for (u32 i = 0; i < count; ++i) {
        if (current && std::strcmp(entries[i].mId, current) == 0)
            chosen = i;
    }
    const char* name = entries[chosen].mShortName;
    if (std::strcmp(name, "CERO") == 0)
        return 1;
    return std::strcmp(name, "ESRB") == 0 ? 2 : 0;
}
