#pragma once
// The online match's items: the tables that name weapons and mechs across machines, and the queue of
// requests on them.
#include "ZeVector.h"
#include "cNetReceivedList.h"
#include "cSystem.h"

class cCharacterState;
class cThink;
class cUnit;
class ZeClassInfo;
class ZePropertyList;
class uCharacter;
class uControl;
class uOm7101;

class sItemManager : public cSystem {
    ZE_CLASS(sItemManager, cSystem)
public:
    static constexpr u32 kDataPostNum = 16;
    static constexpr u32 kRequestMax = 128;
    static constexpr u32 kTableSize = 128;  // entries of the largest item table
    static constexpr u32 kWeaponNum = 128;
    static constexpr u32 kRigantNum = 64;
    static constexpr u32 kBCObjectModelNum = 64;
    static constexpr u32 kBombOwnerNum = 16;  // one row of bombs per owning player
    static constexpr u32 kBombNum = 16;
    static constexpr s32 kNoIndex = 255;
    static constexpr f32 kRelocationInterval = 1048.9465f;  // frames; the check runs twice a frame
    static constexpr u8 kRuleWeaponId = 100;
    /// The tables, by item kind.
    enum Table : s32 { TableWeapon = 1, TableMech = 2, TableBomb = 3, TableObject = 4 };
    /// `registerItem`'s answers: 0 not taken, 1 no item, 2 refused (the creator deletes the unit), 3 stored.
    enum Register : s32 { RegisterNoItem = 0, RegisterOther = 1, RegisterRefused = 2, RegisterStored = 3 };
    /// Request codes.
    /// The object data sub-code of a weapon's state.
    static constexpr u32 kWeaponStateSubCode = 4;
    enum Code : s32 {
        CodeHold = 0,
        CodeConfirmHold = 1,
        CodeRelease = 2,
        CodeGiveBack = 3,
        CodeResetPos = 4,
        CodeHoldAny = 5,
        CodeMove = 7,
        CodeBombUpdate = 8,
        CodeBombTrigger = 9,
        CodeObjectData = 10,
        CodeStateBroadcast = 12
    };
    /// Item message types.
    enum Type : u32 {
        TypeHold = 36,
        TypeGiveBack = 37,
        TypeAnswer = 38,
        TypeHoldState = 39,
        TypeResetPos = 40,
        TypeHoldAny = 41,
        TypeMove = 43,
        TypeBombUpdate = 44,
        TypeBombTrigger = 45,
        TypeObjectData = 46,
        TypeStateBroadcast = 48
    };
    static constexpr u32 kObjectDataWordNum = 5;
    static constexpr u32 kReceivedMax = 512;

    /// What a bomb touched: a player's character (by player number), a mech or a weapon (by table index).
    enum Touched : s32 { TouchedPlayer = 0, TouchedMech = 1, TouchedWeapon = 2, TouchedNone = 3 };

    /// One queued request.
    struct Request {
        s32 mCode = 0;
        cUnit* mpItem = nullptr;
        ZeVector3 mPosition;
        u32 mSubCode = 0;
        u32 mWords[kObjectDataWordNum] = {};
        uControl* mpControl = nullptr;  // the requesting controller
        cUnit* mpChar = nullptr;        // the requesting character
        u8 mSerial = 0;
        // Bombs: the row and slot, the throw's target, a landing's rotation, what was touched.
        u8 mOwner = 0;
        u8 mIndex = 0;
        ZeVector3 mDirection;
        ZeQuaternion mRotation;
        s32 mTouchedType = TouchedNone;
        u8 mTouchedIndex = 0;
        u8 mValue = 0;  // a landing's joint; the trigger's byte
        bool mIsHeavy = false;
        bool mIsRelayed = false;  // made from a message the host already answered
    };

    sItemManager();
    ~sItemManager() override;

    /// The received item messages while the session processes them, the reservation timers, the request
    /// queue (then emptied), and the object data queued for this machine's objects, in their order.
    void move() override;

    /// Offers a new unit as an item of `owner` (-1 none) in `slot` (-1 any free one; bombs only): weapons,
    /// mechs, bombs in their owner's row and, online, the shared stage objects take a table entry.
    s32 registerItem(cUnit* unit, s32 owner, s32 slot);
    u32 getRegisterNum() const { return mRegisterNum; }
    /// The stage-object classes whose objects are shared items online, by class name.
    static bool isBCObjectModelClass(const ZeClassInfo* record);
    void registerProperties(ZePropertyList& list) override;
    /// Queues the throw of `bomb` by `owner` from `start` toward `target`, which the other machines copy;
    /// false for a network-driven bomb or a full queue.
    bool requestMove(cUnit* bomb, s32 owner, const ZeVector3& start, const ZeVector3& target);
    /// Queues a landing of `bomb` on what `touchedType` and `touchedIndex` name, at `position` (an offset
    /// from `joint` on a unit) turned by `rotation`, for the host to decide; false when the queue is full.
    bool requestBombUpdate(cUnit* bomb, s32 touchedType, s32 touchedIndex, u8 joint,
                           const ZeVector3& position, const ZeQuaternion& rotation);
    /// Queues a detonation of `bomb` at `position` (`heavy`: the strong blast) for the host to decide; false
    /// when the queue is full.
    bool requestBombTrigger(cUnit* bomb, s32 touchedType, s32 touchedIndex, u8 value,
                            const ZeVector3& position, s32 heavy);
    /// Takes the unit out of its table and the data posts; false when it is listed nowhere. Weapons and
    /// mechs stay while a match is played.
    bool unregisterItem(cUnit* unit);
    /// Queues sending `item` back to `position` on every machine; false alone or when the queue is full.
    bool requestResetPos(cUnit* item, const ZeVector3& position);
    /// Queues asking the session where `weapon` resets to; false alone, for an item that is not a weapon
    /// or when the queue is full.
    bool requestStateBroadcast(cUnit* weapon);

    /// Queues a block of object data for `object` on the machines of the session and for this machine's
    /// object, which receives it at the next move; false for no object or a full queue.
    bool requestObjectData(cUnit* object, u32 subCode, const u32 (&words)[kObjectDataWordNum]);
    /// A unit being deleted: out of the tables and the data posts, its queued requests and object data
    /// dropped, and what it held as a controller free.
    void forgetUnit(const cUnit* unit);
    u32 getDeliveryNum() const { return mDeliveryNum; }
    /// Entry `index` of the table of item kind `kind` (bombs: in `owner`'s row); null for no such table, an
    /// index past it, an empty entry or, unless `isAnyState`, a unit that is neither created nor alive.
    cUnit* getItem(s32 kind, s32 index, s32 owner = 0, bool isAnyState = false) const;
    /// Puts `unit` into entry `index` of the table of `kind` (null empties it); false outside the tables.
    bool setItem(s32 kind, s32 index, cUnit* unit, s32 owner = 0);
    /// The entry holding `unit` in the table of `kind` (bombs: in `owner`'s row); 255 when none does.
    s32 findItemIndex(s32 kind, const cUnit* unit, s32 owner = 0) const;
    /// The units in the table of `kind`.
    u32 getItemNum(s32 kind, s32 owner = 0) const;
    /// Holds a free character item for `controller` at once, with no message; refused for the weapons that
    /// are never items, no controller and an item that is not free.
    bool holdItem(cUnit* item, uControl* controller);
    /// Every item reserved for `controller` becomes free.
    void releaseAllHeldBy(const cUnit* controller);

    // The requests of the thinks' posts.
    /// Asks for `item` (code 0, message 36 from a client); false while the think must give back first.
    bool requestHold(cUnit* item, uControl* controller, cUnit* character);
    /// Asks for any free weapon like `item` (code 5, message 41).
    bool requestHoldAny(cUnit* item, uControl* controller, cUnit* character);
    /// `requestHoldAny` for the last weapon of `id` whose fox mark is `isFox` (kind 1 only).
    bool requestHoldAnyOfId(s32 kind, u8 id, u8 kindFlag, uControl* controller, cUnit* character, bool isFox);
    /// Gives back a reserved item (code 3, message 37); false unless the think holds a request.
    bool requestGiveBack(cUnit* item, uControl* controller, cUnit* character);
    /// The reservation becomes a hold (code 1).
    bool requestConfirmHold(cUnit* item, uControl* controller, cUnit* character);
    /// Drops a held item (code 2); a left player's puppet frees it at once.
    bool requestRelease(cUnit* item, uControl* controller, cUnit* character);
    /// The item is registered and `controller` is a player controller.
    bool isControllerItem(const cUnit* item, const uControl* controller) const;
    /// Whether `controller` may confirm its hold of `item`: reserved for it, or its character is driven by
    /// another machine.
    static bool isConfirmable(const cUnit* item, const uControl* controller);
    /// Player slot `player`'s controller and its character while they live; else null.
    static uControl* getControllerOf(s32 player);
    static uCharacter* getCharacterOf(s32 player);
    /// Appends a received item message (network thread); false when the list is full.
    bool appendReceived(const u8* message);
    cNetReceivedList<kReceivedMax>& getReceived() { return mReceived; }

    /// Whether player `player`'s living character carries the rule weapon in its first slot in a way that
    /// counts: not blocked from it, not dead or in a damage reaction, and, when another machine drives it,
    /// with a player controller that is not waiting to be reborn.
    static bool isCarrier(u32 player);
    /// The first valid player who is a carrier; 255 when none.
    static s32 findCarrierPlayer();
    /// The carrier's team; -1 when there is none.
    static s32 getCarrierTeam();
    /// The team of the player owning data post `post`; -1 when none.
    s32 getDataPostTeam(u32 post) const;
    /// The player owning data post `post`; -1 when none.
    s32 getDataPostOwner(u32 post) const;
    /// The requests made since the manager was created, and request `index` of them while it is one of the
    /// last 128: what the units asked, whether or not a move has processed it.
    u32 getRequestNum() const { return mRequestMadeNum; }
    const Request& getRequest(u32 index) const { return mRequestMade[index % kRequestMax]; }
    /// The requests waiting for the next move.
    u32 getQueuedNum() const { return mRequestNum; }

    /// The item manager; set by the constructor, cleared by the destructor.
    static sItemManager* spInstance;

    u32 getDataPostNum() const { return mDataPostNum; }
    /// No data post registered or owned.
    void clearDataPosts();
    /// The host's periodic request that the item states be sent again: from the next move on, a few items a
    /// move, the hold state of every free and every held weapon and mech goes to the other machines.
    void requestItemStateResend();
    /// Lists every live data post object of the unit system (at most 16), counting them.
    void rebuildDataPosts();
    /// Data post `post`; null beyond the count.
    uOm7101* getDataPost(u32 post) const;
    /// The index of `post` among the listed data posts; -1 when it is not listed.
    s32 findDataPost(const cUnit* post) const;

    u32 mDataPostNum = 0;  // data posts listed by the last rebuild
    f32 mCheckRelocationTimer = kRelocationInterval;
    bool mIsReqItemManageHost = false;  // set by the online flow
    bool mIsItemStateResend = false;    // the item states are to be sent again

private:
    enum BombOnce : u8 { OnceUpdate = 1, OnceTrigger = 2 };
    /// The table of `kind` (bombs: `owner`'s row) with its size and count; null for none.
    cUnit** table(s32 kind, s32 owner, u32& size, u32*& count);
    cUnit* const* table(s32 kind, s32 owner, u32& size) const;
    /// Stores `unit` as item `kind` in `slot` of its table (-1 the first free one) and writes its status.
    s32 store(cUnit* unit, s32 kind, s32 owner, s32 slot);
    /// Takes `unit` out of every table and the data posts whatever the match's state.
    bool removeEverywhere(const cUnit* unit);
    /// Queues `request` under the lock; false when 128 are queued.
    bool queue(const Request& request);
    /// Queues request `code` of `controller` and its character `character` for `item`.
    bool queueFor(s32 code, cUnit* item, uControl* controller, cUnit* character, u8 serial = 0);
    /// The request of object data block `words` under `subCode` for `object`.
    static Request objectDataRequest(cUnit* object, u32 subCode, const u32 (&words)[kObjectDataWordNum]);
    bool requestHoldOf(s32 code, u32 type, cUnit* item, uControl* controller, cUnit* character);
    void processRequest(const Request& request, bool isHost, bool isShared);
    /// Grants or refuses the request (codes 0 and 5): the requester's post, the reservation and message 38.
    void answer(const Request& request, cCharacterState* item, bool isGranted, bool isShared);
    /// The reservation for `controller`; a weapon on `requester` is held at once, one on another character
    /// leaves its slots.
    void grant(cCharacterState* item, uControl* controller, const cCharacterState* requester);
    /// The weapon's state as object data: position, state (1 linked to a holder, 2 waiting for its reset,
    /// else 0), then the bullet total with the reset-bullets bit above it.
    static Request weaponState(cUnit* weapon);
    /// Object data from another machine for `item`.
    static void applyObjectData(cCharacterState* item, u32 subCode, const u32 (&words)[kObjectDataWordNum]);
    /// A free item, or one another machine's player holds, returns to `position`.
    static void applyResetPos(cCharacterState* item, const ZeVector3& position);
    void deliverObjectData();
    /// The first free weapon like `asked` that the requester's team may take; null when none.
    cCharacterState* findFreeWeaponLike(const cCharacterState* asked, const uControl* controller) const;
    /// Hold state `state` for `item` from `holder` (null: free).
    void setHold(cCharacterState* item, uControl* holder, s32 state);
    /// Sends item message `type` about `item` for `actor`'s player and character, with the tail bytes the
    /// caller wrote from body offset 8 on.
    bool sendItemMessage(u32 type, const cCharacterState* item, const uControl* actor, u8* message);
    void handleReceived(const u8* message, bool isHost);
    /// Messages 43-45: a bomb's throw, landing or detonation; dropped when naming no bomb slot.
    void handleBombMessage(const u8* message, u32 type, bool isHost);
    /// A bomb request of `code` for `bomb` in its owner's row; false for a bomb listed nowhere.
    static bool bombRequest(Request& request, s32 code, cUnit* bomb);
    /// Codes 8 and 9: a client tells the host, the host tells everyone once and applies it.
    void processBomb(const Request& request, bool isHost, bool isShared);
    /// Sends bomb message `type` for `request`'s row and slot, the tail written from body offset 8 on.
    bool sendBombMessage(u32 type, const Request& request, u8* message);
    /// The unit a bomb touched; null for none or a missing one.
    cUnit* findTouched(s32 type, s32 index) const;
    void applyBombUpdate(const Request& request);
    void applyBombTrigger(const Request& request);
    /// Message 43: the old bomb of the slot goes, a copy of the throw takes its place.
    void recreateBomb(const u8* message, u8 owner, u8 index);
    /// Object data whose approval the host gives: the byte of the block that holds it, or -1.
    static s32 approvalByte(u32 subCode);
    void countDownReservations();
    /// On the host in a shared session, the next few hold states of a resend.
    void resendItemStates(bool isHost);
    /// On the host in net play: every interval, a free weapon lying where it cannot be taken is sent to a
    /// new place.
    void checkRelocation(bool isHost);

    Request mRequest[kRequestMax];
    Request mRequestMade[kRequestMax];  // the last requests made; never followed
    u32 mRequestMadeNum = 0;
    Request mDelivery[kRequestMax];  // object data not yet handed to this machine's objects
    u32 mDeliveryNum = 0;
    u32 mRequestNum = 0;
    cUnit* mpWeapon[kWeaponNum] = {};
    u32 mWeaponNum = 0;
    cUnit* mpRigant[kRigantNum] = {};
    u32 mRigantNum = 0;
    cUnit* mpBCObjectModel[kBCObjectModelNum] = {};
    u32 mBCObjectModelNum = 0;
    cUnit* mpBomb[kBombOwnerNum][kBombNum] = {};
    u8 mBombOnce[kBombOwnerNum][kBombNum] = {};  // `BombOnce` bits
    u32 mBombNum[kBombOwnerNum] = {};
    s32 mDataPostOwnerTeam[kDataPostNum] = {};
    uOm7101* mpDataPostCopy[kDataPostNum] = {};
    u32 mRegisterNum = 0;
    static constexpr u32 kStateResendIdle = 0xFFFFFFFF;
    static constexpr u32 kStateResendPerMove = 8;
    u32 mStateResendNext = kStateResendIdle;  // the weapon (then mech) entry the resend sends next
    cNetReceivedList<kReceivedMax> mReceived;
};
