#pragma once
// The part of a weapon that the folders below the human read and set: the active parameter record, the
// holder's kind and hand, the bullets, the charge level, the drop and reset state, the fox mark, the holder's
// operations on it and the item manager's. The weapon (uWeapon) derives from it.
#include "ZeVector.h"
#include "cWeaponParam.h"

class ZeObject;
class cUnit;

class cWeaponState {
public:
    /// `mOwnerKind`: the kind of character that holds the weapon.
    enum OwnerKind : u32 { OwnerNone = 0, OwnerHuman = 1, OwnerMech = 2 };
    static constexpr u8 kAnchorParam = 16;  // `Wep_Id` of an anchor's record

    // Defined with the weapon, without a virtual call.
    /// `unit` as a weapon's state when it is a weapon; null otherwise.
    static cWeaponState* of(ZeObject* unit);
    static const cWeaponState* of(const ZeObject* unit);
    /// Selects again and copies the record's values except the damage mask.
    const cWeaponParam* selectParam();
    /// The holder let go: the weapon lies at `position`.
    void dropAt(const ZeVector3& position);

    // The holder's operations on its weapons.
    /// The family's set-up of a weapon with `mId` 8.
    virtual void setupFamily() {}
    /// The charge operation: the weapon's charge level.
    virtual void setCharge(u8 level) { mChargeLevel = level; }
    void resetCharge() { setCharge(0); }
    /// Put away into a holder's spare slot.
    virtual void holster() {}
    /// Taken off its holder.
    virtual void takeOff() {}
    virtual void onDrop() = 0;
    /// Whether the item manager lists the weapon and lets controllers hold it; the anchors stay with their
    /// holder.
    virtual bool isItem() const { return true; }
    virtual bool isInTakeablePosition() const { return mIsInTakeablePosition; }
    /// An online item message; only kind 4 is taken.
    virtual void receiveItemState(u32 kind, f32 x, f32 y, f32 z, s32 status, u32 packed) = 0;

    /// The record's `Status` bit 1 (a large weapon); false without a record.
    bool isParamFlag2() const { return mpParam && (mpParam->Status & cWeaponParam::StatusLarge); }
    bool isAnchor() const { return mpParam && u8(mpParam->Wep_Id) == kAnchorParam; }

    const cWeaponParam* mpParam = nullptr;  // the active record; not owned
    u32 mOwnerKind = OwnerNone;
    u32 mHandType = 1;   // 0 in the holder's other hand (slots 1 and 3)
    s16 mBulletNum = 0;  // in the magazine
    s16 mBulletMax = 0;  // in total, magazine included; -1: unlimited
    u8 mChargeLevel = 0;
    u8 mRelease = 0;   // set when the holder let go of it
    u8 mDropKind = 0;  // the spawn-position mode of a model-100 weapon's drop
    bool mIsInTakeablePosition = true;
    bool mIsTaken = false;
    bool mIsPuppetLastReleaser = false;
    bool mIsResetWait = false;
    bool mIsFoxMark = false;        // dropped by a fox-team player: hidden from the others
    cUnit* mpHolderLink = nullptr;  // a holder given explicitly; not owned

protected:
    ~cWeaponState() = default;
};
