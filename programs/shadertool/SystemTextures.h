#pragma once
// The engine's system textures as texture files: the white, black and flat-normal fills, the default
// environment cube, the debug font and the shadow-filter noise.
#include "DataFiles.h"

/// The six files under "nativePC/system/texture/", the same bytes on every run.
std::vector<DataFile> systemTextures();

/// The screen filters' textures: the depth of field's hexagonal aperture "system\texture\diaphragm_MM"
/// (64 × 64), and under "nativePC/system/filter/" the identity tone curve (256 × 1), the ghosts' radial mask
/// (128 × 128), the television noise (256 × 256) and scanline mask (4 × 4), and the smooth volume noise
/// (32 × 32 × 32).
std::vector<DataFile> filterTextures();

/// The environment map's default output "system\texture\CvEnvCube": a render-target description of a cube
/// of 128 texels a side with its full mip chain, 8-bit RGBA.
DataFile envCubeTarget();

/// The 8 × 8 glyph of a character from 32 to 127: one byte per row, bit 7 the leftmost texel.
const u8* debugGlyph(u32 character);

/// The debug font as a 128 × 64 texture of 16 × 6 cells, white, the glyphs' ink in alpha, each glyph drawn
/// `raise` rows higher in its cell (its top rows cut).
std::vector<u8> glyphFont(u32 raise);
