/*
 * Registers the weapon parameter table, its record type and its XML twin, and publishes each
 * record's fields as named properties. A property pairs a name and type tag with the address of a
 * member of this very record, so a list filled here is usable only while the record lives.
 */
#include "rWeaponParamLayout.h"

ZE_CLASS_DEFINE(rWeaponParamLayout, cResource, Resource)
// Records live only in their table's array: the registry makes none.
ZE_CLASS_DEFINE_EX(rWeaponParamLayout::LayoutInfo, ZeObject, Resource, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(rWeaponParamLayoutXml, rWeaponParamLayout, Resource)

void rWeaponParamLayout::LayoutInfo::registerProperties(ZePropertyList& list) {
    // The base class's properties go in first, then the record's own in the order LayoutData
    // declares them.
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    // The type tag must match the member's width and sign, since the list gets just an address:
    // TypeU8 stands for one byte, so a wider tag here would run into mType.
    list.add(P("Wep_Id", P::TypeU8, 0, this, &mWepId));
    list.add(P("Type", P::TypeU8, 0, this, &mType));
    list.add(P("Status", P::TypeU8, 0, this, &mStatus));
    list.add(P("FirePoint", P::TypeU8, 0, this, &mFirePoint));
    list.add(P("DefName", P::TypeString, 0, this, &mDefName));
    list.add(P("IsShotType", P::TypeU8, 0, this, &mIsShotType));
    // Signed, unlike the byte fields around it: the byte 0xFF reads as -1 here, not 255.
    list.add(P("ShootNum", P::TypeS8, 0, this, &mShootNum));
    list.add(P("ShootInterval", P::TypeS16, 0, this, &mShootInterval));
    list.add(P("Range", P::TypeF32, 0, this, &mRange));
    list.add(P("LockRange", P::TypeF32, 0, this, &mLockRange));
    // The group shares its name with the first property inside it; each addGroup needs its
    // addGroupEnd before the next group opens.
    list.addGroup(this, "Durability");
    list.add(P("Durability", P::TypeS32, 0, this, &mDurability));
    list.add(P("DurabilityMax", P::TypeS32, 0, this, &mDurabilityMax));
    list.addGroupEnd(this);
    list.add(P("DestructionLevel", P::TypeU32, 0, this, &mDestructionLevel));
    list.addGroup(this, "Bullet");
    list.add(P("BulletNum", P::TypeS16, 0, this, &mBulletNum));
    list.add(P("BulletReload", P::TypeS16, 0, this, &mBulletReload));
    list.add(P("BulletMax", P::TypeS16, 0, this, &mBulletMax));
    list.add(P("ReloadTime", P::TypeS16, 0, this, &mReloadTime));
    list.addGroupEnd(this);
    list.add(P("TargetShake", P::TypeU16, 0, this, &mTargetShake));
    list.add(P("AccuracyDir", P::TypeU16, 0, this, &mAccuracyDir));
    list.add(P("AccuracyAngle", P::TypeU16, 0, this, &mAccuracyAngle));
    list.add(P("AccuracyArea", P::TypeU16, 0, this, &mAccuracyArea));
    list.add(P("Reaction", P::TypeU16, 0, this, &mReaction));
    list.addGroup(this, "Vibration");
    list.add(P("VibStart", P::TypeU16, 0, this, &mVibStart));
    list.add(P("VibEnd", P::TypeU16, 0, this, &mVibEnd));
    list.add(P("VibTime", P::TypeU16, 0, this, &mVibTime));
    list.add(P("VibLevel", P::TypeU8, 0, this, &mVibLevel));
    list.addGroupEnd(this);
    list.add(P("ZoomType", P::TypeU8, 0, this, &mZoomType));
}
