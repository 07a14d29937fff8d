#pragma once
// The game's network system.
#include "sNetwork.h"

class sVelderNetwork : public sNetwork {
    ZE_CLASS(sVelderNetwork, sNetwork)
public:
    sVelderNetwork() = default;
    ~sVelderNetwork() override = default;

    /// Whether `player` is this machine's player.
    bool isMyIndex(s32 player) const { return player == getMyIndex(); }
};
