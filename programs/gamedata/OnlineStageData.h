#pragma once
// The online arena 0x810, the first stage a host may pick for a match: a walled yard of concrete with a
// base at each end for the two teams (the south one painted red, the north one blue), low walls in front of
// each base, crates on the flanks and a block in the middle for cover, under a sky. Its light, fog, bounds,
// collision for characters and for the physics world, and the object sets a match picks one of, which hold
// the teams' and the free-for-all players' start points and the weapons' spawn positions. And the online
// soldier of model 0, whom both players play by default, with what its loadout asks for online.
#include "DataFiles.h"
#include "StageData.h"

#include <vector>

/// The arena's corners and its ground's height in centimetres.
constexpr f32 kArenaMinX = -2500.0f, kArenaMaxX = 2500.0f, kArenaMinZ = -3500.0f, kArenaMaxZ = 3500.0f;
constexpr f32 kArenaGroundY = 0.0f;
/// The object sets a match of the team rules picks from at random: "-00" to "-05".
constexpr u32 kArenaObjectSetNum = 6;
/// The start-point kind of the first team; team t starts at kind 20 + t, the teams beyond the second on the
/// west and east sides.
constexpr s32 kArenaTeamStartKind = 20;
constexpr u32 kArenaTeamNum = 4;
/// The start points of each of the two teams at the ends, across its base.
constexpr u32 kArenaEndStartNum = 4;
/// The line each end team starts on, its distance from the middle.
constexpr f32 kArenaStartLineZ = 3000.0f;
/// The free-for-all start points: player n starts at kind 1 + n; a player comes back at any point of kind 40.
constexpr s32 kArenaPlayerStartKind = 1, kArenaRespawnKind = 40;
constexpr u32 kArenaPlayerNum = 16;
/// The free-for-all points stand in pairs across the open ground, each facing the other of its pair from
/// this far from the middle.
constexpr f32 kArenaPairX = 1500.0f;

/// Every face of the arena's ground, walls and cover.
std::vector<StageFace> arenaFaces();

/// Every file of the arena: its model and sky, collision, physics data, script list, scene boxes, bank,
/// and each object set with its light timeline.
std::vector<DataFile> arenaFiles(DataFlavour flavour);

/// The online soldier of model 0: the soldier's figure in its own colours, a texture for each colour
/// pattern A to D, its second motion bank, its bank, footstep bank and effect lists; its first motion bank,
/// push-apart and hit data and the shared set are the player's soldier's.
std::vector<DataFile> onlineSoldierFiles(DataFlavour flavour);

/// The effect ids of the online loadout beyond the campaign's weapons, each once.
std::vector<u32> onlineWeaponEffectIds();

/// What the weapons ask for online beyond the campaign's files: the online model of the machine gun's
/// casings, the grenade's two online kinds (the heavy and the plasma shell) with their sound banks, and
/// their effect lists.
std::vector<DataFile> onlineWeaponFiles(DataFlavour flavour);
