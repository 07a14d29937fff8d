#pragma once
// The piloted mech: the fighter family of group 2.
#include "uFighter.h"

class uRigant : public uFighter {
    ZE_CLASS(uRigant, uFighter)
public:
    static constexpr u32 kEventLatchNum = 6;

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
    /// The player switched the light on or off.
    virtual void onLightSwitch(bool on) { (void)on; }
    /// The player's mech died online.
    virtual void onDeath() {}
    /// The two steps that bring a mech out of mode 10 before a pilot boards it again.
    virtual void restoreMode10() {}
    virtual void restoreMode10Parts() {}
    /// The first motion of a pilot starting inside the mech; 0xFFFF for none.
    virtual u32 getPilotMotion() const { return 0xFFFF; }
    /// The area under the mech and the player's stage numbers, for a player starting inside it.
    void refreshStageNumbers();
    /// The mech's four views: near, far and their first-person pair.
    const CameraViewParam* getCameraViewTable(u32& count) const override;

    bool mIsHovering = false;
    uCharacter* mpPilot = nullptr;           // the seated pilot; not owned
    u8 mEventLatch[kEventLatchNum][2] = {};  // pairs of flags the families set and clear
    u8 mIsDestroyedWithPilot = 0;
};
