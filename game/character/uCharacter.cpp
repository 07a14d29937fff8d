#include "uCharacter.h"
#include "uCloth.h"

ZE_CLASS_DEFINE(uCharacter, uHavokModel, Unit)

uCharacter::~uCharacter() { delete mpCloth; }

uCharacter* uCharacter::create(u8 group, u8 id, u8 type, u8 kind) {
    const ZeClassInfo* record = ZeClassInfo::findById(u32(group) << 24 | u32(id) << 16 | u32(type) << 8);
    ZeObject* object = record ? record->create() : nullptr;
    uCharacter* character = static_cast<uCharacter*>(ZeClassInfo::dynamicCast(object, &sClassRecord));
    if (!character) {
        delete object;
        return nullptr;
    }
    character->mGroup = group;
    character->mId = id;
    character->mType = type;
    character->mKind = kind;
    return character;
}

void uCharacter::createCloth() {
    if (mpCloth)
        return;
    mpCloth = new uCloth();
    mpCloth->setModel(this);
}

void uCharacter::clothCall(rCloth* cloth) {
    if (mpCloth)
        mpCloth->setInfoFile(cloth);
}

void uCharacter::equipWeapon(u32 slot, uCharacter* weapon) {
    if (slot < kWeaponSlotNum)
        mpWp[slot] = weapon;
}

void uCharacter::setControlStatus(u8 value) {
    mControlStatus = value;
    mStatus = value ? mStatus | kControlledBit : mStatus & ~kControlledBit;
}

void uCharacter::applyObjAdjWeight() {
    for (u32 i = 0; i < mObjAdj.getNum(); ++i) {
        if (cObjAdjTree::Node* node = mObjAdj.getNode(i))
            node->mWeight = mWeight;
    }
}

s8 uCharacter::getTargetGroup() const {
    if (mGroup == 3) {
        switch (mId) {
        case 0x12:
        case 0x20:
        case 0x21:
        case 0x30:
            return 2;
        case 0x31:
            return 6;
        default:
            break;
        }
    }
    return s8(mGroup);
}

bool uCharacter::isHitIdListed(u32 id) const {
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    if (!info)
        return false;
    for (u32 i = 0; i < info->mHitIdNum && i < cHit::DmgInfo::kHitIdNum; ++i) {
        if (info->mHitId[i] == id)
            return true;
    }
    return false;
}

void uCharacter::addHitId(u32 id) {
    cHit::DmgInfo* info = mHit.mpDmgInfo;
    if (!info)
        return;
    info->mHitId[info->mHitIdNext & (cHit::DmgInfo::kHitIdNum - 1)] = id;
    ++info->mHitIdNext;
    if (info->mHitIdNum < cHit::DmgInfo::kHitIdNum)
        ++info->mHitIdNum;
}
