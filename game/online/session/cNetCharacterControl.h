#pragma once
// What the network asks of a character's controller: taking the messages received for its player, the ride
// bytes its sent messages carry, its think, character, item mediator and player number, and leaving a ride.
// The controller (uControl) derives from it.
#include "ZeTypes.h"
#include "cItemMediate.h"

class cThink;
class cUnit;
class uCharacter;
class uControl;

class cNetCharacterControl {
public:
    // Defined with the controller, without a virtual call.
    /// `unit` as a controller's view when it is a controller; null otherwise.
    static cNetCharacterControl* of(cUnit* unit);
    static const cNetCharacterControl* of(const cUnit* unit);
    /// The view of `controller`, which may be null.
    static cNetCharacterControl* of(uControl* controller);
    static const cNetCharacterControl* of(const uControl* controller);
    /// `controller` as a unit, which may be null.
    static cUnit* getUnit(uControl* controller);
    static const cUnit* getUnit(const uControl* controller);
    /// `unit` as a controller when it is one; null otherwise.
    static uControl* asControl(cUnit* unit);
    /// The player number of a player controller; -1 for any other controller.
    s32 getPlayerNo() const;

    /// A score message handled on arrival and marked done; true when handled.
    virtual bool handleScoreMessage(u8* message) = 0;
    /// Empties the queue once every queued message is done.
    virtual void clearMessageQueue() = 0;
    /// Copies a received message into the queue; false when it is full.
    virtual bool queueMessage(const u8* message) = 0;
    /// The first messages of the player arrived.
    virtual void markReady() = 0;
    /// The mech the character last rode (-1 for none) and why it got off.
    virtual s8 getLastRideRG() const = 0;
    virtual u32 getRideOffReason() const = 0;
    /// The pilot leaves the mech and becomes the character again.
    virtual void getOff() = 0;

    cThink* mpThink = nullptr;  // owned
    uCharacter* mpChar = nullptr;
    cItemMediate mItemMediate;

protected:
    ~cNetCharacterControl() = default;
};
