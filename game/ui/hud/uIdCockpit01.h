#pragma once
// The second cockpit display of a player.
#include "cUnit.h"

class cPlayer;

class uIdCockpit01 : public cUnit {
    ZE_CLASS(uIdCockpit01, cUnit)
public:
    uIdCockpit01() = default;
    explicit uIdCockpit01(cPlayer* player) : mpPlayer(player) {}
    ~uIdCockpit01() override = default;

    cPlayer* mpPlayer = nullptr;
};
