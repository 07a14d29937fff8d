#pragma once
// The player's soldier's weapons that the build makes: the machine gun with its bullet, bolt, tracer and
// debris sets, the anchor, and the hand grenade with its shells.
#include "DataFiles.h"
#include "FigureBuilder.h"

#include <vector>

/// A small piece of one joint and one box of half extents `half`: a cartridge, a magazine, a part or a
/// shell.
figure_file::FigureDesc weaponPiece(const ZeVector3& half, u32 colour);

/// The effect ids of the weapons' sets, each once.
std::vector<u32> weaponEffectIds();

/// The machine gun's model (muzzle joint 1) and hit data, the anchor's model of its rope points and claws,
/// the debris models, the grenade's shells with their bodies, the weapons' and shells' sound banks and their
/// effect lists as archives.
std::vector<DataFile> weaponFiles(DataFlavour flavour);
