#pragma once
// The characters' files that the build makes: the player's soldier's sound banks, each a request table
// over a package of its own.
#include "DataFiles.h"

#include <vector>

/// The number of requests of each generated bank: numbers 0 upward.
constexpr u16 kBankRequestNum = 32;

/// The soldier's footstep bank, its own bank and the humans' common bank, each a package of one short
/// tone of its own pitch under "SoundN\se" with its request table beside it.
std::vector<DataFile> soldierSoundFiles();
