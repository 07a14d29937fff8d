#pragma once
// Where online players, weapons, mechs and stage objects appear: picked from the current stage's
// object-set data, whose human table doubles as the table of marker points.
#include "rObjSet.h"

/// The human-table kind where the local player starts under the session rule; `respawn` chooses the
/// respawn kinds.
s32 getNetStartKind(bool respawn);
/// A weapon or rule-item position by `mode` (0 a random weapon entry, 1 the one farthest from the players,
/// 2-4 the rule markers) into `out`; the chosen entry, or null with `out` unchanged.
const rObjSet::Record* pickNetSpawnPos(ZeVector3& out, u32 mode);
/// The same among the mech entries.
const rObjSet::Record* pickNetMechSpawnPos(ZeVector3& out, u32 mode);
/// The same among the stage-object entries.
const rObjSet::Record* pickNetObjSpawnPos(ZeVector3& out, u32 mode);
/// Places the local player on a start point by `mode`, `respawn` choosing the respawn kinds; nothing while
/// no stage hands over its object-set data.
void placeNetPlayer(u32 mode, bool respawn);
