#pragma once
// The player-character description of an online player slot.
#include "ZeTypes.h"

/// Fills the set-up record of active slot `slot` from the player's personal rule; nothing while the personal
/// rules name no character.
void setNetPlayerLoadout(s32 slot);
