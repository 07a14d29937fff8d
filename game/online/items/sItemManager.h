#pragma once
// The online match's items: the tables that name weapons and mechs across machines, and the queue of
// requests on them.
#include "ZeVector.h"
#include "cNetReceivedList.h"
#include "cSystem.h"

class cUnit;

class sItemManager : public cSystem {
    ZE_CLASS(sItemManager, cSystem)
public:
    static constexpr u32 kDataPostNum = 16;
    static constexpr u32 kRequestMax = 128;
    static constexpr u32 kTableSize = 128;  // entries of each item table
    /// The tables, by item kind.
    enum Table : s32 { TableWeapon = 1, TableMech = 2, TableBomb = 3 };
    /// Answers of `requestWeapon`.
    enum Answer : s32 { AnswerRefused = 0, AnswerAccepted = 1 };
    /// `registerItem`'s answers: 0 no item, 2 refused (the creator deletes the unit).
    enum Register : s32 { RegisterNoItem = 0, RegisterRefused = 2 };
    /// Request codes.
    enum Code : s32 { CodeResetPos = 4, CodeObjectData = 10, CodeStateBroadcast = 12 };
    static constexpr u32 kObjectDataWordNum = 5;
    static constexpr u32 kReceivedMax = 512;

    /// One queued request.
    struct Request {
        s32 mCode = 0;
        cUnit* mpItem = nullptr;
        ZeVector3 mPosition;
        u32 mSubCode = 0;
        u32 mWords[kObjectDataWordNum] = {};
    };

    /// A bomb call queued for the session: the throw, a landing or a detonation.
    struct BombRequest {
        s32 mCode = 0;  // `BombCode`
        cUnit* mpBomb = nullptr;
        s32 mKind = 0;  // the landing's kind: 0 player, 1 mech, 2 weapon, 3 stage; the throw's player
        s32 mIndex = 0;
        u8 mJoint = 0;
        ZeVector3 mPosition;
        ZeVector3 mTarget;
        ZeQuaternion mRotation;
        s32 mValue = 0;
    };
    enum BombCode : s32 { BombMove = 0, BombUpdate = 1, BombTrigger = 2 };

    sItemManager();
    ~sItemManager() override;

    /// Hands the object data queued since the last move to this machine's objects, in their order.
    void move() override;

    /// Offers a new unit as an item of `owner` (-1 none) in `slot` (-1 any free one). No table takes a unit
    /// yet: the answer is `mRegisterAnswer`, which the tests set.
    s32 registerItem(cUnit* unit, s32 owner, s32 slot);
    u32 getRegisterNum() const { return mRegisterNum; }
    /// Queues the throw of `bomb` by `player` from `start` to `target`; false when the queue is full.
    bool requestMove(cUnit* bomb, s32 player, const ZeVector3& start, const ZeVector3& target);
    /// Queues a landing of `bomb` for the host to apply; false when the queue is full.
    bool requestBombUpdate(cUnit* bomb, s32 kind, s32 index, u8 joint, const ZeVector3& position,
                           const ZeQuaternion& rotation);
    /// Queues a detonation of `bomb` (`value` non-zero: set off by a hit); false when the queue is full.
    bool requestBombTrigger(cUnit* bomb, s32 kind, s32 index, u8 joint, const ZeVector3& position, s32 value);
    u32 getBombRequestNum() const { return mBombRequestNum; }
    const BombRequest& getBombRequest(u32 index) const { return mBombRequest[index % kRequestMax]; }
    /// Takes the queued bomb calls off.
    void clearBombRequests() { mBombRequestNum = 0; }
    /// Takes the unit out of the table its item status names; false when it is listed nowhere, as every unit
    /// is while no table takes one.
    bool unregisterItem(cUnit* unit);
    /// Queues sending `item` back to `position`; false when the queue is full.
    bool requestResetPos(cUnit* item, const ZeVector3& position);
    /// Queues asking the session where `weapon` resets to; false when the queue is full.
    bool requestStateBroadcast(cUnit* weapon);

    /// Queues a block of object data for `object` on the machines of the session and for this machine's
    /// object, which receives it at the next move; false for no object or a full queue.
    bool requestObjectData(cUnit* object, u32 subCode, const u32 (&words)[kObjectDataWordNum]);
    /// Drops what is still queued for `unit` on this machine (a unit being deleted).
    void forgetUnit(const cUnit* unit);
    u32 getDeliveryNum() const { return mDeliveryNum; }
    /// Entry `index` of the table of item kind `kind`; null for no such table, an index past it or an empty
    /// entry.
    cUnit* getItem(s32 kind, s32 index) const;
    /// Puts `unit` into entry `index` of the table of `kind` (null empties it); false outside the tables.
    bool setItem(s32 kind, s32 index, cUnit* unit);
    /// The entry holding `unit` in the table of `kind`; -1 when none does.
    s32 findItemIndex(s32 kind, const cUnit* unit) const;
    /// Marks a character item as held by `holder`.
    void holdItem(cUnit* item, cUnit* holder);
    /// Lets `holder` release `item`: it is free again. The releases are counted.
    void requestRelease(cUnit* item, cUnit* holder);
    u32 getReleaseNum() const { return mReleaseNum; }
    /// Frees every item `controller` holds or has reserved.
    void releaseAllHeldBy(const cUnit* controller);
    /// Appends a received item message (network thread); false when the list is full.
    bool appendReceived(const u8* message);
    cNetReceivedList<kReceivedMax>& getReceived() { return mReceived; }
    /// The weapon request of the re-equip sequence: `mWeaponAnswer`, which the tests set.
    s32 requestWeapon(s32 kind, s32 mark);

    /// The team of the player owning data post `post`; -1 when none.
    s32 getDataPostTeam(u32 post) const { return post < kDataPostNum ? mDataPostTeam[post] : -1; }
    /// The player owning data post `post`; -1 when none.
    s32 getDataPostOwner(u32 post) const { return post < kDataPostNum ? mDataPostOwner[post] : -1; }
    u32 getRequestNum() const { return mRequestNum; }
    const Request& getRequest(u32 index) const { return mRequest[index]; }

    /// The item manager; set by the constructor, cleared by the destructor.
    static sItemManager* spInstance;

    u32 getDataPostNum() const { return mDataPostNum; }
    /// No data post registered or owned.
    void clearDataPosts();

    u32 mDataPostNum = 0;  // data posts registered in the match
    s32 mDataPostTeam[kDataPostNum] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    s32 mDataPostOwner[kDataPostNum] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    s32 mRegisterAnswer = RegisterNoItem;
    s32 mWeaponAnswer = AnswerAccepted;

private:
    Request mRequest[kRequestMax];
    Request mDelivery[kRequestMax];  // object data not yet handed to this machine's objects
    u32 mDeliveryNum = 0;
    u32 mRequestNum = 0;
    cUnit* mpItem[TableBomb][kTableSize] = {};
    u32 mReleaseNum = 0;
    u32 mRegisterNum = 0;
    BombRequest mBombRequest[kRequestMax];
    cNetReceivedList<kReceivedMax> mReceived;
    u32 mBombRequestNum = 0;
};
