#pragma once
// A weapon: a character that another character holds, with the ammunition it carries.
#include "uCharacter.h"

class uWeapon : public uCharacter {
    ZE_CLASS(uWeapon, uCharacter)
public:
    /// `mOwnerKind`: the kind of character that holds the weapon.
    enum OwnerKind : u8 { OwnerNone = 0, OwnerHuman = 1, OwnerMech = 2 };
    /// The selected parameter record's flag bits.
    enum ParamFlag : u32 { ParamFlag2 = 1u << 1, ParamNoRepick = 0x10 };
    static constexpr u8 kAnchorParam = 16;  // the first byte of an anchor weapon's record
    static constexpr u8 kChargeShared = 2;  // byte 23: the charge level is the holder's

    /// The selected parameter record.
    struct Param {
        u8 mFirst = 0;
        u32 mFlag = 0;
        u8 mByte23 = 0;
        u16 mLoadMax = 0;
        u16 mTotalLimit = 0;
    };

    uWeapon() = default;
    ~uWeapon() override = default;

    /// The selected record's flag bit 1; false without a record.
    bool isParamFlag2() const { return mpParam && (mpParam->mFlag & ParamFlag2); }
    bool isAnchor() const { return mpParam && mpParam->mFirst == kAnchorParam; }
    /// The charge operation: the weapon's charge level.
    virtual void setCharge(u8 level) { mCharge = level; }
    void resetCharge() { setCharge(0); }
    /// Put away into a holder's spare slot.
    virtual void holster() {}
    /// Taken off its holder.
    virtual void takeOff() {}
    /// Dropped by its holder.
    virtual void onDrop() {}
    /// Laid on the ground at `position`.
    virtual void placeAt(const ZeVector3& position) { setPos(position); }

    u16 mAmmoA = 0;  // ammunition counts kept with the player's equipment
    u16 mAmmoB = 0;
    u8 mOwnerKind = OwnerNone;
    u8 mHandFlag = 1;  // 0 in the second hand (slots 1 and 3)
    u16 mBulletNum = 0;
    u16 mBulletMax = 0;
    const Param* mpParam = nullptr;  // not owned
    u8 mCharge = 0;
    u8 mRelease = 0;   // set when the holder let go of it
    u8 mDropKind = 0;  // the spawn-position mode of a model-100 weapon's drop
    bool mIsPickable = true;
    bool mIsTaken = false;
};

/// The anchor weapon, whose rope holds its holder.
class uWp00 : public uWeapon {
    ZE_CLASS(uWp00, uWeapon)
public:
    uWp00() = default;
    ~uWp00() override = default;

    /// Actions 3, 4 and 5: the anchor placed at `position` with `turn`.
    virtual void placeAnchor(u8 action, const ZeVector3& position, const ZeQuaternion& turn);
    /// Action 6: the anchor hooked at joint `joint` of `unit`, at `position` with `turn` from the joint.
    virtual void hookAnchor(cUnit* unit, u8 joint, const ZeVector3& position, const ZeQuaternion& turn);

    ZeQuaternion mAnchorQuat = ZeQuaternion::identity();
    cUnit* mpAnchorHook = nullptr;  // the unit hooked by action 6; not owned
    u8 mAnchorJoint = 0;
    ZeVector3 mAnchorHookPos;  // the hook's point and turn in the joint's frame
    ZeQuaternion mAnchorHookQuat = ZeQuaternion::identity();
};
