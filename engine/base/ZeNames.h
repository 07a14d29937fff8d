#pragma once
// Display forms of member and class names, the text comparison of the tool menu and object code, and the
// name hash of the lookup tables.
#include "ZeText.h"

/// mPos -> Pos, cUnit -> Unit, sUnit::MoveLine -> MoveLine, mpModel -> Model; other names unchanged.
/// The result points into `name`.
const char* stripNamePrefix(const char* name);

/// Difference (as unsigned bytes) of the first differing character over the first text's length, or 0.
s32 compareText(const ZeText& a, const ZeText& b);
/// Equal lengths and equal characters.
bool equalText(const ZeText& a, const ZeText& b);

/// FNV-1a of a name's bytes.
constexpr u32 zeHashName(const char* name) {
    u32 hash = 2166136261u;
    for (; *name; ++name)
        hash = (hash ^ u8(*name)) * 16777619u;
    return hash;
}
