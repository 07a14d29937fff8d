#pragma once
// The screens' starter data, the project's own: for the alert, loading, title, start-up, settings, PC
// settings and pause layouts a sprite definition, a texture of flat and labelled cells and the layout,
// under every language's paths; the title logo, the maker's start-up logo, the benchmark logo, the settings
// background and control diagrams, and the English texts the screens and the message window draw.
#include "DataFiles.h"

#include <map>
#include <string>
#include <vector>

/// The screens' files below the data folder, the same bytes on every run.
std::vector<DataFile> screenDataFiles();

/// The English texts of message set 0 that the screens draw, by message number.
const std::map<s32, std::string>& screenTexts();
/// The English texts of message set 2 that the screens and the message window draw.
const std::map<s32, std::string>& screenTexts2();

/// A texture of `width` x `height` A8R8G8B8 texels (bytes B, G, R, A) with `text` in the system font,
/// each glyph `scale` texels a font texel, centred, `ink` on `paper`.
std::vector<u8> textTexture(const std::string& text, u32 width, u32 height, u32 scale, u32 ink, u32 paper);
