#include "sItemManager.h"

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
    return unit ? mRegisterAnswer : RegisterNoItem;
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

bool sItemManager::requestObjectData(cUnit* object, u32 subCode, const u32 (&words)[kObjectDataWordNum]) {
    if (!object)
        return false;
    {
        cSystemLock guard(*this);
        if (mRequestNum >= kRequestMax)
            return false;
        Request& request = mRequest[mRequestNum++];
        request = {CodeObjectData, object, {}, subCode, {}};
        for (u32 i = 0; i < kObjectDataWordNum; ++i)
            request.mWords[i] = words[i];
    }
    if (auto* om = zeCast<uOm>(object))
        om->receiveObjectData(subCode, words);
    return true;
}
