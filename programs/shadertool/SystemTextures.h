#pragma once
// The engine's system textures as texture files: the white, black and flat-normal fills, the default
// environment cube, the debug font and the shadow-filter noise.
#include "ZeTypes.h"

#include <string>
#include <vector>

/// A file of the data folder: its path below the folder ('/' separated) and its bytes.
struct DataFile {
    std::string mPath;
    std::vector<u8> mBytes;
};

/// The six files under "nativePC/system/texture/", the same bytes on every run.
std::vector<DataFile> systemTextures();

/// The 8 × 8 glyph of a character from 32 to 127: one byte per row, bit 7 the leftmost texel.
const u8* debugGlyph(u32 character);
