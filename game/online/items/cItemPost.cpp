/*
 * Holds a think's item requests until the mediator runs them, and turns the item named by the last
 * reply back into a unit.
 */
#include "cItemPost.h"

#include "ZeProperty.h"
#include "cItemStatus.h"
#include "cUnit.h"
#include "sItemManager.h"

ZE_CLASS_DEFINE(cItemPost, ZeObject, Default)

void cItemPost::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mItemKind", P::TypeS32, P::FlagReadOnly, this, &mItemKind));
    list.add(P("mItemIndex", P::TypeS8, P::FlagReadOnly, this, &mItemIndex));
    list.add(P("mReplyStatus", P::TypeS32, P::FlagReadOnly, this, &mReplyStatus));
    list.add(P("mIsNeedCancel", P::TypeBool, P::FlagReadOnly, this, &mIsNeedCancel));
}

bool cItemPost::addEntry(u32 code, cUnit* item, cUnit* character) {
    // A full post refuses the new entry and keeps the four it has, so the caller must check the
    // result.
    if (mEntryNum >= kEntryNum)
        return false;
    mEntry[mEntryNum++] = {code, item, character};
    return true;
}

cUnit* cItemPost::getItem() const {
    const sItemManager* items = sItemManager::spInstance;
    // Bombs give null even when the manager exists.
    if (!items || mItemKind == cItemStatus::KindBomb)
        return nullptr;
    // The cast turns index -1 into 255.
    cUnit* item = items->getItem(mItemKind, u8(mItemIndex));
    return item && item->isEnable() ? item : nullptr;
}
