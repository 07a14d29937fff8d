#include "cItemPost.h"

#include "sItemManager.h"

ZE_CLASS_DEFINE(cItemPost, ZeObject, Default)

bool cItemPost::addEntry(u32 code, cUnit* item, uCharacter* character) {
    if (mEntryNum >= kEntryNum)
        return false;
    mEntry[mEntryNum++] = {code, item, character};
    return true;
}

cUnit* cItemPost::getItem() const {
    const sItemManager* items = sItemManager::spInstance;
    return items ? items->getItem(mKind, mIndex) : nullptr;
}
