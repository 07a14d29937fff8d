#pragma once
// The cockpit display of a player.
#include "cUnit.h"

class cPlayer;

class uIdCockpit00 : public cUnit {
    ZE_CLASS(uIdCockpit00, cUnit)
public:
    uIdCockpit00() = default;
    explicit uIdCockpit00(cPlayer* player) : mpPlayer(player) {}
    ~uIdCockpit00() override = default;

    cPlayer* mpPlayer = nullptr;
};
