#pragma once
// The characters' files that the build makes: the player's soldier with the humans' shared set (figure,
// cloth, motion banks, push-apart and hit data, ragdoll layout, the companion's model, sound banks and
// effect lists), and the enemy soldier.
#include "GameFiles.h"

#include <vector>

/// A soldier's colours (0xRRGGBB).
struct SoldierColours {
    u32 mUniform, mUniformDark, mBoot, mFace, mAccent;
};

/// A soldier's figure over the humans' skeleton: boxes for the pelvis, torso, head, limbs, boots, hands and
/// the tail on the head.
figure_file::FigureDesc soldierFigure(const SoldierColours& colours);

/// The soldier's footstep bank, its own bank and the humans' common bank, each a package of one short
/// tone of its own pitch under "SoundN\se" with its request table beside it.
std::vector<DataFile> soldierSoundFiles();

/// The effect-list ids of the soldier and of the humans' shared set, each once.
std::vector<u32> soldierEffectIds();

/// Every file of the soldier's resource chain but its sound banks: the figure and its cloth, the motion
/// banks 0 (its own), 1, 2 and 8 (shared), the push-apart and hit data, the ragdoll layout, the
/// companion's model, and each effect list as a one-entry archive under "arcXml", the way the program
/// asks for effects.
std::vector<DataFile> soldierFiles(DataFlavour flavour);

/// The effect-list ids of the enemy soldier.
std::vector<u32> enemySoldierEffectIds();

/// The enemy soldier's own files: its figure (the soldiers' skeleton in its own colours), its motion banks 0
/// and 3, its hit data, its bank, footstep bank and five voice banks, and its effect lists; its push-apart
/// data and the shared set are the player's soldier's.
std::vector<DataFile> enemySoldierFiles(DataFlavour flavour);
