#pragma once
// What the network asks of a character's controller: taking the messages received for its player, and the
// ride bytes its sent messages carry. The controller (uControl) implements it.
#include "ZeTypes.h"

class cNetCharacterControl {
public:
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

protected:
    ~cNetCharacterControl() = default;
};
