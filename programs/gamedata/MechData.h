#pragma once
// The mechs' files that the build makes: the mechs' common set, the light mech (figure, motion list,
// push-apart and hit data, ragdoll, banks, engine sound and effect lists) and the vulcan on its arms.
#include "GameFiles.h"

#include <vector>

/// The light mech's figure has every joint number from 0 to this one; 62 is the cockpit.
constexpr u8 kLightMechLastJoint = 62;
/// The clips of the light mech's motion list: each motion number below it has one.
constexpr u32 kLightMechClipNum = 140;
/// Root travel per frame of the light mech's walk (motions 16-19) and run (20-23).
constexpr f32 kLightMechWalkStep = 6.0f, kLightMechRunStep = 12.0f;

/// The effect-list ids of the light mech, of the common set and of the vulcan with its bullets, each once.
std::vector<u32> lightMechEffectIds();

/// Every file of the light mech's resource chain: its figure, motion list, push-apart and hit data, its
/// ragdoll, its bank and the common bank, the vulcan's figure, hit data and bank, the engine's envelope,
/// curve and bank, and each effect list as a one-entry archive that the soldier's weapons do not make.
std::vector<DataFile> lightMechFiles(DataFlavour flavour);
