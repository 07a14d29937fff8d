#pragma once
// The decision maker a controller runs for its character once per frame.
#include "ZeObject.h"

class uCharacter;

class cThink : public ZeObject {
    ZE_CLASS(cThink, ZeObject)
public:
    /// Bits of `mStatus`.
    enum StatusBit : u32 {
        StatusBit29 = 1u << 29,
        StatusRideOn = 1u << 30,  // board the ride this frame
        StatusGetOff = 1u << 31,  // leave the ride this frame
    };

    cThink() = default;
    ~cThink() override = default;

    /// A new think of the class registered under `id`, checked down to `cThink`; null when no class has it.
    static cThink* createById(u32 id);

    /// Called once with the character before the first frame.
    virtual void onStart(uCharacter* character) { (void)character; }
    /// Decides the frame; true while the think runs on.
    virtual bool think(uCharacter* character) {
        (void)character;
        return true;
    }
    /// The late pass of the frame, after the characters moved.
    virtual void lateUpdate(uCharacter* character) { (void)character; }
    /// Releases what the think holds of `character` before it is deleted.
    virtual void onEnd(uCharacter* character) { (void)character; }

    uCharacter* mpPilot = nullptr;  // the human while the character rides; not owned
    uCharacter* mpRide = nullptr;   // the mech ridden; not owned
    u32 mStatus = 0;
    u32 mUniqueID = 0;
    u8 mIsDmgReqFromPuppet = 0;  // a damage request came from the puppet this frame
    u32 mShotMode = 0;           // 1 sends the shot state as kind 5, others as kind 6
    s32 mPlNo = -1;              // the player slot number of a player's think
};
