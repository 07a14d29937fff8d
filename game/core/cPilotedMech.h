#pragma once
// What the controllers, the network code, a boarding pilot, a mounted weapon and the barrier object ask of a
// mech. The mech
// (uRigant) implements it; a character hands it out through `uCharacter::getPilotedMech`.
#include "ZeTypes.h"

struct ZeVector3;
class uCharacter;

class cPilotedMech {
public:
    static constexpr u32 kEventLatchNum = 6;
    /// Pairs of flags the families set and the controller reports: set, reported.
    using EventLatches = u8[kEventLatchNum][2];

    // Boarding and the seated pilot.
    /// The pilot's boarding motion and its offset from the mech; bit 15 of `sides` is the side it comes from.
    virtual void getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const = 0;
    virtual u16 getPilotEnterMotion() const = 0;
    virtual u16 getPilotExitMotion() const = 0;
    /// The first motion of a pilot starting inside the mech; 0xFFFF for none.
    virtual u32 getPilotMotion() const = 0;
    virtual void syncPilotMotion(uCharacter* pilot) = 0;
    /// Seats `pilot` at the cockpit joint, drawn unless the model hides it.
    virtual void attachPilot(uCharacter* pilot) = 0;
    /// True while the family keeps its pilot aboard with the energy out.
    virtual bool isKeepPilot() const = 0;
    /// The wheeled models' flag that a boarding pilot reads and clears.
    virtual bool isBoardingFlag() const = 0;
    virtual void clearBoardingFlag() = 0;
    /// The mech was destroyed with its pilot aboard; cleared once the controller has handled it.
    virtual bool isDestroyedWithPilot() const = 0;
    virtual void clearDestroyedWithPilot() = 0;
    /// The area under the mech and the player's stage numbers, for a player starting inside it.
    virtual void refreshStageNumbers() = 0;
    /// The two steps that bring a mech out of mode 10 before a pilot boards it again.
    virtual void restoreMode10() = 0;
    virtual void restoreMode10Parts() = 0;

    // The player's light switched on or off (off answers false), and the player's mech dying online.
    virtual void requestLightOn() = 0;
    virtual bool requestLightOff() = 0;
    virtual void onDeath() = 0;

    /// The family bytes the others' unit messages carry.
    virtual u8 getNetModeByte() const = 0;
    virtual u8 getNetExtraBits() const = 0;
    virtual void setNetModeByte(u8 value) = 0;
    virtual void setNetExtraBits(u8 value) = 0;
    virtual EventLatches& getEventLatches() = 0;

    /// A weapon mounted on the mech started or stopped turning toward its target.
    virtual void setMountAimTurning(bool turning) = 0;
    /// Takes the barrier request the mech's blocks raised for its barrier object; false when none.
    virtual bool takeBarrierRequest() = 0;

protected:
    ~cPilotedMech() = default;
};
