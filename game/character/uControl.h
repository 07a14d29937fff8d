#pragma once
// Base of the controllers: units that join a think to the character it drives.
#include "ZeVector.h"
#include "cItemMediate.h"
#include "cNetCharacterControl.h"
#include "cTinyRandom.h"
#include "cUnit.h"

class cThink;
class cThinkNetPuppetState;
class cThinkState;
class uCamera;
class uCharacter;

class uControl : public cUnit, public cNetCharacterControl {
    ZE_CLASS(uControl, cUnit)
public:
    /// Types of `create`.
    enum Type : u32 {
        TypePlayer = 0x00,
        TypeNpc = 0x04,
        TypeEnemy = 0x08,
        TypeCamera = 0x10,
        TypeObject = 0x20
    };
    /// Think families of `bindThink`.
    enum Family : u32 {
        FamilyPlayer = 0x18,
        FamilyNpc = 0x19,
        FamilyEnemy = 0x1A,
        FamilyObject = 0x1B,
        FamilyPuppet = 0x1D,
        FamilyNone = 0xFF,
    };
    /// The controller's step, the first routine byte.
    enum Step : u8 { StepStart = 0, StepRun = 1, StepEnd = 2 };
    /// Move lines.
    enum Line : u32 {
        LinePlayerCtrl = 6,
        LinePlayerChar = 7,
        LineChar = 12,
        LineFreeMech = 13,
        LinePilot = 14
    };
    static constexpr u32 kMessageNum = 128;
    static constexpr u32 kMessageSize = 552;

    uControl();
    ~uControl() override;

    /// A new controller of the class with id ((type & 0xFF) + 0x1000) << 16; null when no such class makes
    /// one or the object is no controller.
    static uControl* create(u32 type);

    void registerProperties(ZePropertyList& list) override;
    void move() override;
    void move3() override;
    /// Unless fixed, also kills and clears the character and the sub character.
    void kill() override;

    /// (Re)creates the think for the current character.
    virtual void bindThink();
    virtual void initStep();
    virtual void thinkStep();
    virtual void endStep();
    /// True once the re-equip sequence is finished; at once in the base.
    virtual bool reEquipStep() { return true; }
    virtual void setCast(u32 kind, u8 castNo);
    /// The character's environment update.
    virtual void postStep();
    virtual void checkCharacterState(bool flag);

    /// The family and control status `bindThink` gives the character; `FamilyNone` leaves the status.
    virtual u32 getThinkFamily(u8& controlStatus) const;
    /// Boards the sub character into the mech that became the character.
    void rideOn();
    void getOff() override;
    /// The pilot of a destroyed mech is thrown out; nothing for a human character.
    void ejectPilot();
    /// True for the player controller of this machine's player.
    bool isLocalPlayerController() const;
    /// The move line of the active character: 7 for a player controller's, 12 for others.
    u32 getCharLine() const;
    /// Drops the weapons of every slot but 6 from the character; a fox-team player's are hidden.
    void releaseWeapons();
    /// True when the energy of a human without energy kills it on the running stage.
    bool isEnergyDeathStage() const;
    void checkEnergyOut();

    /// The camera unit's eye position; the zero vector without a camera unit.
    void getCameraPos(ZeVector3& out) const;
    /// The camera unit's target position; the zero vector without a camera unit.
    void getTargetPos(ZeVector3& out) const;
    /// The camera unit's yaw in 4096 units a turn; 0 without a camera unit.
    s32 getCameraAngleY() const;

    // Unit messages.
    /// Copies a received message into the next receive block; false when the 128 are taken (a refused
    /// death message raises application error 5) or the controller has no blocks.
    bool queueMessage(const u8* message) override;
    void clearMessageQueue() override;
    /// A player controller's score messages (main-channel kinds 13 and 15, neither taken nor done) handled
    /// on arrival and marked done; true when handled.
    bool handleScoreMessage(u8* message) override;
    void markReady() override { mIsReady = 1; }
    s8 getLastRideRG() const override { return mLastRideRG; }
    u32 getRideOffReason() const override { return mRideOffReason; }
    /// The death record of a kind-13 message to the statistics and the versus messages: one a life, the
    /// killer a player of the session or none.
    void recordDeath(const u8* message);
    /// The kill record of a kind-15 message, a death too: one a life, the killer checked as above.
    void recordKill(const u8* message);
    /// A received message on the puppet; false when refused.
    bool applyMessage(u8* message);
    /// A remote player boarded or left a mech: the puppet follows; false when it cannot.
    virtual bool followRemoteRide(const u8* message);
    /// The shooting state, kind 5 or 6, of this machine's player; the send's result is the sent-this-frame
    /// flag.
    void sendState();
    /// The one-shot reports of the think step.
    void sendWeaponDrops();
    void sendPartsBreak();
    void sendItemGet();
    void sendMechEvent();
    /// A puppet think's three weapons from their item indices (255 none).
    void setPuppetWeapons(u8 index0, u8 index1, u8 index2);
    u32 getMessageNum() const { return mMessageNum; }
    u8* getMessage(u32 index) const { return index < mMessageNum ? mpMessage[index] : nullptr; }
    /// The player number of the think's messages; 0 without a think.
    u32 getThinkPlNo() const;
    /// The action objects the think offers (its action-object flags); 0 without a think.
    u32 getThinkActObjects() const;

    u8 getStep() const { return u8(getRno()); }
    /// Sets the step byte and clears the other three routine bytes.
    void setStep(u8 step) { setRno(step); }
    bool isOnlineAtConstruction() const { return mpMessage[0] != nullptr; }

    u8 mCastNo = 0;
    u8 mAllyType = 0;
    s16 mTimer0 = 0;
    bool mIsBoss = false;
    u8 mFlag0 = 0;
    u8 mFlag1 = 0;  // cleared at every move
    u8 mFlag2 = 0;  // cleared at every move
    bool mIsRebornWaiting = false;
    u8 mIsCharDeleted = 0;
    u8 mIsSubCharDeleted = 0;
    u32 mThinkID = 0;
    u32 mSubThinkID = 0;
    cThink* mpSubThink = nullptr;     // owned
    uCharacter* mpSubChar = nullptr;  // the pilot while the main character is a mech
    uCamera* mpCam = nullptr;         // the camera unit of this controller; not owned
    u32 mRidedRgGITK = 0;
    cTinyRandom mTinyRandom;
    u32 mReEquipRno = 0;
    u32 mReEquipTimeStamp = 0;
    u32 mLastSendFrame = 0;
    u32 mLastActionTimeStamp = 0;
    ZeVector3 mLastSendPos;
    u8* mpMessage[kMessageNum] = {};  // receive blocks from the "Unit" heap, online only
    u32 mMessageNum = 0;
    u8 mIsSentThisFrame = 0;
    s8 mLastRideRG = -1;
    u32 mRideOffReason = 0;
    bool mIsDieReceived = false;
    bool mIsDeathRecorded = false;  // this life's death went to the statistics
    u8 mIsReady = 1;                // 0 while a remote player's controller waits for its first message

protected:
    /// Ends `think` (may be null) with `character`, deletes it and clears the pointer.
    static void deleteThink(cThink*& think, uCharacter* character);
    /// The item manager lets the hold of this controller and `holder` on `item` go.
    void releaseHeld(cUnit* item, uCharacter* holder);
    /// The running frame's per-slot request clearing.
    static void clearSlotRequests(uCharacter* character);
    /// The mech's control marks taken away when its pilot leaves.
    void leaveMech(uCharacter* mech);
    /// The pilot out of `mech`: driven by this controller again, with no ride in `think`, and the mech's
    /// control marks gone; the pilot.
    uCharacter* dismount(cThinkState& think, uCharacter* mech);
    /// For this machine's player, points the local camera controller at `character`.
    void pointCamera(uCharacter* character, f32 pitch);
    /// The online parts of the running frame: the received messages applied to a remote player's puppet,
    /// this machine's player's action and movement sent.
    virtual void receiveStep();
    virtual void sendActionStep();
    virtual void sendMoveStep();

    /// The main-channel message to apply this frame: the last reliable one (a death message kept), else the
    /// unreliable one of the highest kind unless it is older than the last applied; null for none.
    u8* pickMessage();
    /// The newest untaken message of side channel `subChannel`, every untaken one of it marked taken.
    u8* pickSideMessage(u32 subChannel);
    /// The sent request and life, then the movement without smoothing.
    void applyState(const u8* message);
    /// Position, orientation, target, move direction, state bits, key seed and weapons; smoothed for a
    /// movement message when the request is a smoothed action.
    void applyMovement(const u8* message, bool isMoveMessage);
    /// The shooting state of kinds 5 and 6.
    void applyShot(const u8* message);
    /// Whether `message` applies to the character: in range, not to a held or idle mech, a puppet's ride
    /// followed, and after a death only the death kinds (another sets the message error).
    bool admitMessage(const u8* message);
    // The bodies of the message kinds that do more than apply the state.
    void applyHit(uCharacter& character, const u8* message);
    /// The ammunition of the two weapons a death message names.
    void applyDeathAmmunition(const u8* message);
    void applyAnchor(uCharacter& character, const u8* message);
    void applyWeaponDrop(uCharacter& character, const u8* message);
    bool applyMechWeapon(uCharacter& character, const u8* message);
    void applyPlace(uCharacter& character, const u8* message);
    bool applyDamage(const u8* message);
    /// False when the item the message names is not there.
    bool applyTake(uCharacter& character, const u8* message, cThinkNetPuppetState* puppet);
    void applyPartsBreak(uCharacter& character, const u8* message);
    /// The latch of a mech event kind; false for any other kind.
    bool applyMechEvent(uCharacter& character, u32 kind);
    /// Whether the indices the message names lie within the tables and the character's ranges.
    bool isMessageInRange(const u8* message) const;
    /// Whether a damage report is one its attacker can have made: another player, a hit id of the
    /// attacker's own, and no damage record or one of a weapon the attacker carries.
    bool isPossibleDamage(const u8* message) const;
    /// The hit record's report of a damage-sent puppet: kind 35.
    void sendDamageReport();
    /// The table of new actions; true when a message went out.
    bool sendNewAction();
    /// The anchor weapon's target kind, target byte, point and orientation of kind 17.
    void sendAnchor(u8* message);
    /// Sends one message through the network system; the sent-this-frame flag on success.
    bool send(u32 kind, u32 subChannel, bool reliable, const u8* message);
};
