/*
 * Shortens prefixed names by returning a pointer into the same string, and compares texts byte by
 * byte.
 */
#include "ZeNames.h"

#include <cstring>

namespace {

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isClassPrefix(char c) { return c == 'c' || c == 'r' || c == 's' || c == 't' || c == 'u'; }

}  // namespace

const char* stripNamePrefix(const char* name) {
    if (name[0] == '\0' || name[1] == '\0')
        return name;
    if (isLower(name[0]) && isUpper(name[1])) {
        // A class-style prefix drops everything up to the last colon; without a colon only the
        // prefix letter goes.
        if (isClassPrefix(name[0])) {
            if (const char* colon = std::strrchr(name, ':'))
                return colon + 1;
        }
        return name + 1;
    }
    if (name[0] == 'm' && name[1] == 'p' && isUpper(name[2]))
        return name + 2;
    return name;
}

s32 compareText(const ZeText& a, const ZeText& b) {
    const u8* pa = reinterpret_cast<const u8*>(a.c_str());
    const u8* pb = reinterpret_cast<const u8*>(b.c_str());
    for (u32 i = 0, n = a.length(); i < n; ++i) {
        if (pa[i] != pb[i])
            return s32(pa[i]) - s32(pb[i]);
    }
    return 0;
}

bool equalText(const ZeText& a, const ZeText& b) {
    // The length test is needed because compareText() stops at the first text's length: "ab"
    // against "abc" gives 0.
    return a.length() == b.length() && compareText(a, b) == 0;
}
