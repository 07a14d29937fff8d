#pragma once
// The parental controls' games rating systems as the operating system lists them, the choice of the
// current one and the query of it.
#include "ZeTypes.h"

/// One listed rating system; each text in the ANSI code page, cut to fit its buffer.
struct RatingEntry {
    static constexpr u32 kTextMax = 260;  // bytes with the terminator
    char mId[kTextMax] = {};
    char mShortName[kTextMax] = {};
    char mLongName[kTextMax] = {};
    char mDescription[kTextMax] = {};
};

/// Copies `text` into a text buffer of an entry, cut to fit with its terminator; null gives "".
void setRatingText(char (&to)[RatingEntry::kTextMax], const char* text);
/// The entry whose id is `current` exactly (the last one that matches; entry 0 when none does): 1 when its
/// short name is "CERO", 2 when it is "ESRB", else 0; 0 for an empty list.
s32 chooseRatingSystem(const char* current, const RatingEntry* entries, u32 count);
/// The parental controls' games rating system: 1 CERO, 2 ESRB, else 0.
s32 queryGamesRatingSystem();
