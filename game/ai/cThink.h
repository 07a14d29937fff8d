#pragma once
// The decision maker a controller runs for its character once per frame.
#include "ZeObject.h"
#include "ZeVector.h"
#include "cItemPost.h"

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

    /// The damage a puppet's hit asks of this machine's character.
    struct DamageRequest {
        ZeVector3 mVector;
        u32 mWord0 = 0;
        u32 mWord1 = 0;
        u32 mHitNo = 0;
        u8 mByte0 = 0;
        u8 mByte1 = 0;
    };
    /// Who hurt the character last.
    struct DamageSource {
        u8 mPlNo = 255;  // the attacker's player number, 255 for none
        u32 mUnitCode = 0;
        u32 mSourceCode = 0;
    };

    /// Stores the packed unit code of `character` as the damage source's code; nothing without one.
    void setSourceCode(const uCharacter* character);

    uCharacter* mpPilot = nullptr;  // the human while the character rides; not owned
    uCharacter* mpRide = nullptr;   // the mech ridden; not owned
    u32 mStatus = 0;
    cItemPost mItemPost;  // the think's request to the item manager
    u32 mUniqueID = 0;
    u8 mIsDmgReqFromPuppet = 0;  // a damage request came from the puppet this frame
    DamageRequest mDamageReq;
    u8 mIsActionStarted = 0;
    u8 mActionCode = 0;
    u32 mShotMode = 0;  // 1 sends the shot state as kind 5, others as kind 6
    DamageSource mDamageSource;
    s32 mPlNo = -1;  // the player slot number of a player's think
    u8 mPeer = 0;
};
