#pragma once
// A character's record in the item manager's tables: what kind of item it is, where it is listed and who
// holds it.
#include "ZeObject.h"

class cUnit;

class cItemStatus : public ZeObject {
    ZE_CLASS(cItemStatus, ZeObject)
public:
    /// `mItemKind`: the table the unit is listed in.
    enum Kind : s32 {
        KindNone = 0,
        KindWeapon = 1,
        KindMech = 2,
        KindBomb = 3,
        KindObject = 4,
        KindNoItem = 5
    };
    /// `mRegisterStatus`: the item manager's answer; 3 means the unit took a place in a table.
    enum Register : s32 { RegisterStored = 3 };
    /// `mHoldStatus`.
    enum Hold : s32 { HoldFree = 0, HoldReserved = 1, HoldHeld = 2 };
    static constexpr f32 kReserveTime = 899.0970f;  // 30 seconds

    cItemStatus() = default;
    ~cItemStatus() override = default;

    void registerProperties(ZePropertyList& list) override;

    s32 mItemKind = KindNone;
    s8 mItemIndex = -1;
    u8 mOwner = 0;        // the owning player, or the owner given at registration
    s32 mHoldStatus = 0;  // 0 free, 1 reserved, 2 held
    s32 mRegisterStatus = 0;
    cUnit* mpParent = nullptr;  // the holding controller; not owned
    f32 mReserveTimeOutFrame = kReserveTime;
};
