#pragma once
// The online match's items: the tables that name weapons and mechs across machines, and the queue of
// requests on them.
#include "ZeVector.h"
#include "cSystem.h"

class cUnit;

class sItemManager : public cSystem {
    ZE_CLASS(sItemManager, cSystem)
public:
    static constexpr u32 kDataPostNum = 16;
    static constexpr u32 kRequestMax = 128;
    /// `registerItem`'s answers: 0 no item, 2 refused (the creator deletes the unit).
    enum Register : s32 { RegisterNoItem = 0, RegisterRefused = 2 };
    /// Request codes.
    enum Code : s32 { CodeResetPos = 4 };

    /// One queued request.
    struct Request {
        s32 mCode = 0;
        cUnit* mpItem = nullptr;
        ZeVector3 mPosition;
    };

    sItemManager();
    ~sItemManager() override;

    void move() override {}

    /// Offers a new unit as an item of `owner` (-1 none) in `slot` (-1 any free one). No table takes a unit
    /// yet: the answer is `mRegisterAnswer`, which the tests set.
    s32 registerItem(cUnit* unit, s32 owner, s32 slot);
    /// Takes the unit out of the table its item status names; false when it is listed nowhere, as every unit
    /// is while no table takes one.
    bool unregisterItem(cUnit* unit);
    /// Marks `item` held by `holder`. No table takes a unit yet: nothing is recorded.
    void holdItem(cUnit* item, cUnit* holder);
    /// Queues sending `item` back to `position`; false when the queue is full.
    bool requestResetPos(cUnit* item, const ZeVector3& position);

    /// The team of the player owning data post `post`; -1 when none.
    s32 getDataPostTeam(u32 post) const { return post < kDataPostNum ? mDataPostTeam[post] : -1; }
    u32 getRequestNum() const { return mRequestNum; }
    const Request& getRequest(u32 index) const { return mRequest[index]; }

    /// The item manager; set by the constructor, cleared by the destructor.
    static sItemManager* spInstance;

    s32 mDataPostTeam[kDataPostNum] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    s32 mRegisterAnswer = RegisterNoItem;

private:
    Request mRequest[kRequestMax];
    u32 mRequestNum = 0;
};
