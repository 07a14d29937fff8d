#pragma once
// The player-character description of an online player slot.
#include "ZeTypes.h"

/// Player `slot`'s start loadout from its personal rule and the session rule: the character (rule 7's fox
/// team a creature by its role), the start weapons and the team.
void setNetPlayerLoadout(s32 slot);
