#pragma once
// The PDA of a player.
#include "cUnit.h"

class cPlayer;

class uIdPda00 : public cUnit {
    ZE_CLASS(uIdPda00, cUnit)
public:
    uIdPda00() = default;
    explicit uIdPda00(cPlayer* player) : mpPlayer(player) {}
    ~uIdPda00() override = default;

    /// The PDA is open.
    bool isActive() const { return mIsActive != 0; }

    u8 mIsActive = 0;
    cPlayer* mpPlayer = nullptr;
};
