/*
 * Hands out a preset registration answer for new units and appends position-reset requests to a
 * fixed array, both under the system lock.
 */
#include "sItemManager.h"

ZE_CLASS_DEFINE(sItemManager, cSystem, System)

sItemManager* sItemManager::spInstance = nullptr;

sItemManager::sItemManager() {
    // Characters are created and deleted on the job threads of parallel lines.
    mIsMultiThread = 1;
    spInstance = this;
}

sItemManager::~sItemManager() {
    // The pointer may already belong to a newer instance, which must stay registered.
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

void sItemManager::holdItem(cUnit* item, cUnit* holder) {
    (void)item;
    (void)holder;
}

bool sItemManager::requestResetPos(cUnit* item, const ZeVector3& position) {
    cSystemLock guard(*this);
    // Requests fill entries 0 to 127 in order; a 129th is refused and changes nothing.
    if (mRequestNum >= kRequestMax)
        return false;
    mRequest[mRequestNum++] = {CodeResetPos, item, position};
    return true;
}
