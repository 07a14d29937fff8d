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
    /// Seats `pilot` in the mech.
    virtual void attachPilot(uCharacter* pilot) { mpPilot = pilot; }
    /// True while the family keeps its pilot aboard with the energy out.
    virtual bool isKeepPilot() const { return false; }
    /// The mech's four views: near, far and their first-person pair.
    const CameraViewParam* getCameraViewTable(u32& count) const override;

    bool mIsHovering = false;
    uCharacter* mpPilot = nullptr;  // the seated pilot; not owned
};
