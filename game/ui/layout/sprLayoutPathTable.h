#pragma once
// The per-language table of the sprite layouts: for each row the sprite definition, the texture and the
// layout a screen loads.
#include "ZeTypes.h"

/// The sprite definition, texture and layout of one row of a language's layout table.
struct SprLayoutPaths {
    const char* mpDefinition;
    const char* mpTexture;
    const char* mpLayout;
};

constexpr u32 kSprLayoutRowNum = 38;

/// The layout tables: 38 rows for each of the 13 language slots; null for a slot out of range. A layout
/// number is its row x 3.
const SprLayoutPaths* sprLayoutPathTable(u32 language);
