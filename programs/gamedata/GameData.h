#pragma once
// The game's data files that the build makes: the thermal-vision filter's shader package, colour ramp
// and render-target description; the English font, character messages and screen texts, so that plain
// text shows without the game's own message files; the fades' timelines; the coatings' textures; the
// screens' starter data; the player's soldier with the humans' shared set and its weapons; the enemy
// soldier.
#include "DataFiles.h"

#include <map>
#include <string>
#include <vector>

/// The number of the last glyph message of the character table.
constexpr s32 kLastCharacterMessage = 1606;

/// The English message set 0 of the program's own: the glyph messages of the character table, each one
/// half-width glyph of size code 118 on the system font's cell of its character; the screens' texts as the
/// glyphs of their characters; the other numbers empty.
std::vector<u8> englishMessages();
/// A message set of the system font's characters and `texts`.
std::vector<u8> englishMessages(const std::map<s32, std::string>& texts);
/// A message set of `texts` alone, any number free for a text, the others empty: a set other than 0, in
/// which no character's glyph is looked up.
std::vector<u8> textMessages(const std::map<s32, std::string>& texts);

/// The English font "message\font_tex\font_eng_BM": the system font's characters from 32 on, 16 to a row
/// in cells of 8 x 8 texels, white with the ink in alpha, each glyph a row higher than in the system font,
/// so that its ink lies inside the cell less its last row and column, which is what a message glyph shows.
std::vector<u8> messageFont();

/// The 256 x 1 colour ramp from cold to hot: black, blue, red, yellow, white at even steps; B, G, R, A.
std::vector<u8> thermalRamp();

/// The textures of the ice and carbon coatings: a pale blue ice colour and a dark grey carbon colour with
/// a little noise, a flat normal map and a mask ramp from black to white along x for each set.
std::vector<DataFile> coatingTextures();

/// The files below the data folder of the flavour's program, the same bytes on every run; `gameShaders`
/// holds the game's HLSL (shader model 3 in its "dx9" folder) and `engineShaders` the engine's shared
/// includes. False with the reason in `error`.
bool gameDataFiles(DataFlavour flavour, const std::string& gameShaders, const std::string& engineShaders,
                   std::vector<DataFile>& files, std::string& error);
