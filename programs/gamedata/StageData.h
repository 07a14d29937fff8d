#pragma once
// The campaign's stages, each with its light, fog, start point, bounds, collision for characters and for the
// physics world, route graph, sounds, trigger areas and the object set that places its enemies.
// Stage 0x223: a walled yard of grass tiles with a pit, a raised block and the goal's platform, each reached
// by a ramp, low walls and crates for cover, and behind the start a trench over the physics world's abyss,
// under a sky. Stage 0x104: a quay town standing on its sea wall above the water, its street between
// houses running north to the beacon's platform.
#include "DataFiles.h"
#include "ZeVector.h"

#include <vector>

/// The stage's corners in centimetres: every character stays inside.
constexpr f32 kStageMinX = -4000.0f, kStageMaxX = 4000.0f, kStageMinZ = -4000.0f, kStageMaxZ = 6000.0f;
/// Where the player starts, facing +z down the yard toward the goal.
constexpr f32 kStageStartZ = -3400.0f;
/// The goal area on the platform at the far end: the mission is cleared there.
constexpr f32 kGoalMinX = -800.0f, kGoalMaxX = 800.0f, kGoalMinZ = 5000.0f, kGoalMaxZ = 5700.0f;

/// Stage 0x104: the quay's corners, its ground's height above the water and the lowest floor below it.
constexpr f32 kQuayMinX = -3000.0f, kQuayMaxX = 3000.0f, kQuayMinZ = -3000.0f, kQuayMaxZ = 7000.0f;
constexpr f32 kQuayGround = -20650.0f, kQuayWater = -21000.0f, kQuayFloor = -22066.0f;
/// Where the player starts on the quay, facing +z up the street.
constexpr f32 kQuayStartZ = -2400.0f;
/// The beacon's area on the platform at the street's north end: the mission is cleared there.
constexpr f32 kBeaconMinX = -600.0f, kBeaconMaxX = 600.0f, kBeaconMinZ = 6000.0f, kBeaconMaxZ = 6600.0f;

/// One flat face of the stage seen from outside: lower left, lower right, upper left, upper right.
struct StageFace {
    ZeVector3 mCorner[4];
    u32 mColour;  // 0xRRGGBB
};

/// Every face of the stage's ground, walls, ramps and cover (0x223 or 0x104); the same faces make its
/// model, its collision and its physics mesh.
std::vector<StageFace> stageFaces(u32 stage = 0x223);

/// Whether the segment from `from` to `to` meets any of the faces.
bool facesMeetSegment(const std::vector<StageFace>& faces, const ZeVector3& from, const ZeVector3& to);

/// Every file of each stage: its model and sky, collision, physics data, script list, light timeline,
/// scene boxes, trigger areas, route graph, sound segments and bank, and the object set.
std::vector<DataFile> stageFiles();
