#include "sItemManager.h"

#include "uCharacter.h"
#include "uOm.h"

ZE_CLASS_DEFINE(sItemManager, cSystem, System)

sItemManager* sItemManager::spInstance = nullptr;

sItemManager::sItemManager() {
    // Characters are created and deleted on the job threads of parallel lines.
    mIsMultiThread = 1;
    spInstance = this;
}

sItemManager::~sItemManager() {
    if (spInstance == this)
        spInstance = nullptr;
}

s32 sItemManager::registerItem(cUnit* unit, s32 owner, s32 slot) {
    (void)owner;
    (void)slot;
    cSystemLock guard(*this);
    if (!unit)
        return RegisterNoItem;
    ++mRegisterNum;
    return mRegisterAnswer;
}

bool sItemManager::requestMove(cUnit* bomb, s32 player, const ZeVector3& start, const ZeVector3& target) {
    cSystemLock guard(*this);
    if (!bomb || mBombRequestNum >= kRequestMax)
        return false;
    BombRequest& r = mBombRequest[mBombRequestNum++];
    r = BombRequest();
    r.mCode = BombMove;
    r.mpBomb = bomb;
    r.mKind = player;
    r.mPosition = start;
    r.mTarget = target;
    return true;
}

bool sItemManager::requestBombUpdate(cUnit* bomb, s32 kind, s32 index, u8 joint, const ZeVector3& position,
                                     const ZeQuaternion& rotation) {
    cSystemLock guard(*this);
    if (!bomb || mBombRequestNum >= kRequestMax)
        return false;
    BombRequest& r = mBombRequest[mBombRequestNum++];
    r = BombRequest();
    r.mCode = BombUpdate;
    r.mpBomb = bomb;
    r.mKind = kind;
    r.mIndex = index;
    r.mJoint = joint;
    r.mPosition = position;
    r.mRotation = rotation;
    return true;
}

bool sItemManager::requestBombTrigger(cUnit* bomb, s32 kind, s32 index, u8 joint, const ZeVector3& position,
                                      s32 value) {
    cSystemLock guard(*this);
    if (!bomb || mBombRequestNum >= kRequestMax)
        return false;
    BombRequest& r = mBombRequest[mBombRequestNum++];
    r = BombRequest();
    r.mCode = BombTrigger;
    r.mpBomb = bomb;
    r.mKind = kind;
    r.mIndex = index;
    r.mJoint = joint;
    r.mPosition = position;
    r.mValue = value;
    return true;
}

bool sItemManager::unregisterItem(cUnit* unit) {
    (void)unit;
    return false;
}

bool sItemManager::requestResetPos(cUnit* item, const ZeVector3& position) {
    cSystemLock guard(*this);
    if (mRequestNum >= kRequestMax)
        return false;
    mRequest[mRequestNum++] = {CodeResetPos, item, position};
    return true;
}

bool sItemManager::requestStateBroadcast(cUnit* weapon) {
    cSystemLock guard(*this);
    if (!weapon || mRequestNum >= kRequestMax)
        return false;
    mRequest[mRequestNum++] = {CodeStateBroadcast, weapon, ZeVector3()};
    return true;
}

bool sItemManager::requestObjectData(cUnit* object, u32 subCode, const u32 (&words)[kObjectDataWordNum]) {
    if (!object)
        return false;
    cSystemLock guard(*this);
    if (mRequestNum >= kRequestMax || mDeliveryNum >= kRequestMax)
        return false;
    Request& request = mRequest[mRequestNum++];
    request = {CodeObjectData, object, {}, subCode, {}};
    for (u32 i = 0; i < kObjectDataWordNum; ++i)
        request.mWords[i] = words[i];
    // Only stage objects receive object data; each one drops its pending blocks when deleted.
    if (zeCast<uOm>(object))
        mDelivery[mDeliveryNum++] = request;
    return true;
}

void sItemManager::forgetUnit(const cUnit* unit) {
    cSystemLock guard(*this);
    u32 kept = 0;
    for (u32 i = 0; i < mDeliveryNum; ++i) {
        if (mDelivery[i].mpItem != unit)
            mDelivery[kept++] = mDelivery[i];
    }
    mDeliveryNum = kept;
}

void sItemManager::move() {
    // One at a time off the front, so that a receiver may delete units meanwhile; what the receivers queue
    // waits for the next move.
    u32 pending = 0;
    {
        cSystemLock guard(*this);
        pending = mDeliveryNum;
    }
    for (; pending > 0; --pending) {
        Request delivery;
        {
            cSystemLock guard(*this);
            if (mDeliveryNum == 0)
                return;
            delivery = mDelivery[0];
            for (u32 i = 1; i < mDeliveryNum; ++i)
                mDelivery[i - 1] = mDelivery[i];
            --mDeliveryNum;
        }
        static_cast<uOm*>(delivery.mpItem)->receiveObjectData(delivery.mSubCode, delivery.mWords);
    }
}

cUnit* sItemManager::getItem(s32 kind, s32 index) const {
    if (kind < TableWeapon || kind > TableBomb || index < 0 || u32(index) >= kTableSize)
        return nullptr;
    return mpItem[kind - 1][index];
}

bool sItemManager::setItem(s32 kind, s32 index, cUnit* unit) {
    if (kind < TableWeapon || kind > TableBomb || index < 0 || u32(index) >= kTableSize)
        return false;
    cSystemLock guard(*this);
    mpItem[kind - 1][index] = unit;
    return true;
}

s32 sItemManager::findItemIndex(s32 kind, const cUnit* unit) const {
    if (kind < TableWeapon || kind > TableBomb || !unit)
        return -1;
    for (u32 i = 0; i < kTableSize; ++i) {
        if (mpItem[kind - 1][i] == unit)
            return s32(i);
    }
    return -1;
}

void sItemManager::holdItem(cUnit* item, cUnit* holder) {
    auto* character = zeCast<uCharacter>(item);
    if (!character)
        return;
    cSystemLock guard(*this);
    character->mItemStatus.mpParent = holder;
    character->mItemStatus.mHoldStatus = 2;
}

void sItemManager::requestRelease(cUnit* item, cUnit* holder) {
    auto* character = zeCast<uCharacter>(item);
    cSystemLock guard(*this);
    ++mReleaseNum;
    if (!character || (character->mItemStatus.mpParent && character->mItemStatus.mpParent != holder))
        return;
    character->mItemStatus.mpParent = nullptr;
    character->mItemStatus.mHoldStatus = 0;
}

void sItemManager::releaseAllHeldBy(const cUnit* controller) {
    if (!controller)
        return;
    cSystemLock guard(*this);
    for (auto& table : mpItem) {
        for (cUnit* unit : table) {
            auto* character = zeCast<uCharacter>(unit);
            if (!character || character->mItemStatus.mpParent != controller)
                continue;
            character->mItemStatus.mpParent = nullptr;
            character->mItemStatus.mHoldStatus = 0;
        }
    }
}

bool sItemManager::appendReceived(const u8* message) {
    cSystemLock guard(*this);
    return mReceived.append(message);
}

s32 sItemManager::requestWeapon(s32 kind, s32 mark) {
    (void)kind;
    (void)mark;
    return mWeaponAnswer;
}

void sItemManager::clearDataPosts() {
    cSystemLock guard(*this);
    mDataPostNum = 0;
    for (u32 post = 0; post < kDataPostNum; ++post)
        mDataPostTeam[post] = mDataPostOwner[post] = -1;
}
