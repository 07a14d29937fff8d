#pragma once
// The trial battle's first stage 0x111: a walled shelf of dark rock with a raised ledge reached by a ramp
// and blocks for cover, its light, fog, start point, bounds, collision for characters and for the physics
// world, the second collision its script loads, route graph, trigger areas and the object sets of the
// battle: two enemy soldiers at its start, their leader the battle's boss, and the clawed creature placed
// when the player walks onto the shelf's far half.
#include "DataFiles.h"
#include "StageData.h"

#include <vector>

/// The shelf's corners and its ground's height in centimetres.
constexpr f32 kTrialMinX = -3000.0f, kTrialMaxX = 4000.0f, kTrialMinZ = -36500.0f, kTrialMaxZ = -30500.0f;
constexpr f32 kTrialGroundY = 1550.0f;
/// Where the trial places the player on this stage, facing -z across the shelf.
constexpr f32 kTrialStartX = 457.0f, kTrialStartY = 1559.0f, kTrialStartZ = -31628.0f;
/// The leader of the soldiers, the battle's boss, 1900 ahead of the start.
constexpr f32 kTrialBossX = -577.0f, kTrialBossZ = -33222.0f;
/// The line across the shelf beyond which the creature is placed.
constexpr f32 kTrialCreatureAreaZ = -34000.0f;

/// Every face of the shelf's ground, walls, ledge, ramp and cover.
std::vector<StageFace> trialStageFaces();

/// Every file of the stage in the trial battle.
std::vector<DataFile> trialStageFiles(DataFlavour flavour);
