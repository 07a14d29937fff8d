#pragma once
// The game's data files that the build makes: the thermal-vision filter's shader package, colour ramp
// and render-target description.
#include "DataFiles.h"

#include <string>
#include <vector>

/// The 256 x 1 colour ramp from cold to hot: black, blue, red, yellow, white at even steps; B, G, R, A.
std::vector<u8> thermalRamp();

/// The files below the data folder, the same bytes on every run; `gameShaders` holds the game's HLSL and
/// `engineShaders` the engine's shared includes. False with the reason in `error`.
bool gameDataFiles(const std::string& gameShaders, const std::string& engineShaders,
                   std::vector<DataFile>& files, std::string& error);
