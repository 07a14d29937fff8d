/*
 * Queues up to four kind-and-index entries for the item manager and looks up the unit the post
 * itself names.
 */
#include "cItemPost.h"

#include "sItemManager.h"

ZE_CLASS_DEFINE(cItemPost, ZeObject, Default)

bool cItemPost::addEntry(s32 kind, s32 index) {
    if (mEntryNum >= kEntryNum)
        return false;
    mEntry[mEntryNum++] = {kind, index};
    return true;
}

cUnit* cItemPost::getItem() const {
    const sItemManager* items = sItemManager::spInstance;
    return items ? items->getItem(mKind, mIndex) : nullptr;
}
