#pragma once
// The part of a think that the controllers and the item manager read and set: the message player, the ride
// and pilot, the status, the action request, the item post and unique id, a puppet's damage request and the
// attacker who knocked the character down, the making, frame steps and end of a think, and the player's
// lock-on search a mech shares. The think (cThink) derives from it.
#include "ZeVector.h"
#include "cItemPost.h"

class cThink;
class uCharacter;
class uCtrlCamera;

class cThinkState {
public:
    /// Bits of `mStatus`.
    enum StatusBit : u32 {
        StatusBit29 = 1u << 29,
        StatusRideOn = 1u << 30,  // board the ride this frame
        StatusGetOff = 1u << 31,  // leave the ride this frame
    };
    /// Bits of `mActObjFlag`: what the player may do with `mpActionObject`.
    enum ActObjBit : u16 {
        ActObjTake = 1u << 0,       // take the weapon into a slot
        ActObjGive = 1u << 1,       // give the held weapon to the mech's mount
        ActObjTakeSide = 1u << 2,   // take the mounted weapon from the side
        ActObjSwap = 1u << 3,       // swap the held weapon for the mounted one
        ActObjMountOnly = 1u << 4,  // shown only: the weapon cannot be taken
        ActObjMount1 = 1u << 6,
        ActObjMount0 = 1u << 7,
        ActObjSlot1 = 1u << 8,
        ActObjSlot0 = 1u << 9,
        ActObjSlot7 = 1u << 10,
        ActObjTooWeak = 1u << 11,  // the mech is too weak to board
        ActObjBoard = 1u << 12,
        ActObjDig = 1u << 14,
        ActObjUse = 1u << 15,
        ActObjForced = ActObjTake | ActObjGive | ActObjTakeSide | ActObjSwap | ActObjDig,
    };

    /// The damage a puppet's hit asks of this machine's character.
    struct DamageRequest {
        ZeVector3 mVector;  // the hit direction
        u32 mWord0 = 0;     // the damage value: the attack's record among the mission's network objects
        u32 mWord1 = 0;     // the request id
        u32 mHitNo = 0;     // the hit node
        u8 mByte0 = 0;      // the attacker's player slot; 255 for none
        u8 mByte1 = 0;      // the power
    };

    // Defined with the thinks (game/ai).
    /// The state of `think`, which may be null.
    static cThinkState* of(cThink* think);
    static const cThinkState* of(const cThink* think);
    /// A new think of the class registered under `id`, checked down to `cThink`; null when no class has it.
    static cThink* createById(u32 id);
    /// `cThink::onStart`, `think`, `lateUpdate` and `onEnd` of `think`.
    static void start(cThink& think, uCharacter* character);
    static bool step(cThink& think, uCharacter* character);
    static void lateStep(cThink& think, uCharacter* character);
    static void end(cThink& think, uCharacter* character);
    /// Deletes `think`, which may be null.
    static void destroy(cThink* think);
    /// Whether `think` (may be null) is a network puppet's.
    static bool isPuppet(const cThink* think);
    /// The nearest enemy within `range` of the view centre and strictly within `angleLimit` degrees of the
    /// shoot target, nearer than `best`; null for none. Defined with the player's think.
    static uCharacter* findLockOnTarget(const uCharacter* shooter, f32 angleLimit, f32 range,
                                        ZeVector3& point, f32& best, s32& joint);

    u8 mMsgPlNo = 0;     // the player number of the messages the think posts
    u8 mActKind = 0;     // the action machine's kind
    u8 mActReqFlag = 0;  // an action was requested this frame
    u32 mSubWork = 0;    // 1 sends the shot state as kind 5, others as kind 6
    u32 mStatus = 0;
    uCharacter* mpPilot = nullptr;  // the human while the character rides; not owned
    uCharacter* mpRide = nullptr;   // the mech boarded or ridden; not owned
    u16 mActObjFlag = 0;
    u32 mUniqueID = 0;
    cItemPost mItemPost;               // the think's request to the item manager
    bool mIsDmgReqFromPuppet = false;  // a damage request came from the puppet this frame
    DamageRequest mDamageReq;
    // Who knocked the character down, for the kill statistics.
    u8 mAttackerPlNo = 255;  // 255 for none
    s32 mAttackerCode = -1;  // the attacker's unit code, -1 for none
    u32 mAttackerWeaponId = 0;

protected:
    ~cThinkState() = default;

    /// The local player's camera controller with its camera alive, or null. Defined with the player's think.
    static uCtrlCamera* getLocalCamera();
};
