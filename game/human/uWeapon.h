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
        s16 mLoadMax = 0;
        s16 mTotalLimit = 0;  // negative: unlimited
        f32 mFalloff = 0.0f;  // damage lost per 1000 of distance beyond the first 1000
        u8 mSuppress = 0;     // 1: the victim's cockpit never shows where the hit came from

        void setByte23(u8 value) { mByte23 = value; }
    };

    uWeapon() = default;
    ~uWeapon() override = default;

    /// The selected record's flag bit 1; false without a record.
    bool isParamFlag2() const { return mpParam && (mpParam->mFlag & ParamFlag2); }
    bool isAnchor() const { return mpParam && mpParam->mFirst == kAnchorParam; }
    /// Byte 23 of the selected record; 0 without one.
    u8 getParamByte23() const { return mpParam ? mpParam->mByte23 : 0; }
    /// True when the selected record allows more total bullets than `mBulletMax`.
    bool canAddBullets() const { return mpParam && mpParam->mTotalLimit > mBulletMax; }
    /// Takes -`n` bullets away or adds `n` within the record's limits; false when that cannot be done.
    bool addBullets(s16 n);
    /// Entry `index` of the weapon's table; -1 without a table or past its end.
    s32 getSubTableEntry(u32 index) const {
        return mpSubTable && index < mSubTableNum ? mpSubTable[index] : -1;
    }
    /// Selects the parameter record again for the weapon's state.
    virtual void selectParam() {}
    /// The family's set-up of a weapon with `mId` 8.
    virtual void setupFamily() {}
    /// The charge operation: the weapon's charge level.
    virtual void setCharge(u8 level) { mCharge = level; }
    void resetCharge() { setCharge(0); }
    /// Put away into a holder's spare slot.
    virtual void holster() {}
    /// Taken off its holder.
    virtual void takeOff() {}
    /// Dropped by its holder.
    virtual void onDrop() {}
    /// Back to the first zoom step; the weapons with a scope keep the steps.
    virtual void resetZoom() {}
    /// Laid on the ground at `position`.
    virtual void placeAt(const ZeVector3& position) { setPos(position); }

    u16 mAmmoA = 0;  // ammunition counts kept with the player's equipment
    u16 mAmmoB = 0;
    u8 mOwnerKind = OwnerNone;
    u8 mHandFlag = 1;  // 0 in the second hand (slots 1 and 3)
    s16 mBulletNum = 0;
    s16 mBulletMax = 0;               // -1: unlimited
    const Param* mpParam = nullptr;   // not owned
    const s16* mpSubTable = nullptr;  // not owned
    u32 mSubTableNum = 0;
    u8 mCharge = 0;
    u8 mRelease = 0;   // set when the holder let go of it
    u8 mDropKind = 0;  // the spawn-position mode of a model-100 weapon's drop
    bool mIsPickable = true;
    bool mIsTaken = false;
    bool mIsFoxMark = false;  // dropped by a fox-team player: hidden from the others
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
