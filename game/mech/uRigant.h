#pragma once
// The piloted mech: the fighter family of group 2.
#include "uFighter.h"

class uRigant : public uFighter {
    ZE_CLASS(uRigant, uFighter)
public:
    uRigant() = default;
    ~uRigant() override = default;

    bool isHovering() const override { return mIsHovering; }
    bool isBoardable() const { return (mStatus & StatusBoardable) != 0; }
    /// The family bytes the others' unit messages carry: bit 29 of the state word for mechs 0, 8 and 80,
    /// the two extra bits for mechs 3, 19, 66, 83, 6 and 86.
    u8 mNetModeByte = 0;
    u8 mNetExtraBits = 0;
    /// Seats `pilot` in the mech.
    virtual void attachPilot(uCharacter* pilot) { mpPilot = pilot; }
    /// True while the family keeps its pilot aboard with the energy out.
    virtual bool isKeepPilot() const { return false; }

    bool mIsHovering = false;
    uCharacter* mpPilot = nullptr;  // the seated pilot; not owned
};
