/*
 * Carries a think's queued item requests to the item manager and routes the replies back.
 * `processPost` remembers which think had a hold accepted, and `deliverReply` compares against
 * that id, so the two depend on the shared `mUniqueID`.
 */
#include "cItemMediate.h"

#include "ZeProperty.h"
#include "cItemPost.h"
#include "sItemManager.h"

ZE_CLASS_DEFINE(cItemMediate, ZeObject, Default)

void cItemMediate::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mUniqueID", P::TypeU32, P::FlagReadOnly, this, &mUniqueID));
    list.add(P("mSerial", P::TypeU8, P::FlagReadOnly, this, &mSerial));
}

// Runs at the end of the controller's think step, so the item requests the think posted reach the item
// manager the same frame, in their order.
void cItemMediate::processPost(uControl& controller, cItemPost& post, u32 thinkId) {
    sItemManager* items = sItemManager::spInstance;
    // Without a manager no request is made, yet the post is still emptied below, so its entries
    // are dropped and not kept for a later frame.
    for (u32 i = 0; items && i < post.mEntryNum && i < cItemPost::kEntryNum; ++i) {
        const cItemPost::Entry entry = post.mEntry[i];
        switch (entry.mCode) {
        case cItemPost::CodeHold:
        case cItemPost::CodeHoldAny: {
            const bool isAccepted = entry.mCode == cItemPost::CodeHold
                                        ? items->requestHold(entry.mpItem, &controller, entry.mpChar)
                                        : items->requestHoldAny(entry.mpItem, &controller, entry.mpChar);
            if (isAccepted) {
                // A refused hold leaves the earlier id in place, so replies still match the think
                // whose hold was last accepted.
                mUniqueID = thinkId;
                post.mIsNeedCancel = true;
            }
            break;
        }
        case cItemPost::CodeRelease:
            if (items->requestGiveBack(entry.mpItem, &controller, entry.mpChar))
                post.mIsNeedCancel = false;
            break;
        case cItemPost::CodeTake:
            items->requestConfirmHold(entry.mpItem, &controller, entry.mpChar);
            break;
        case cItemPost::CodeDrop:
            items->requestRelease(entry.mpItem, &controller, entry.mpChar);
            break;
        default:
            break;
        }
    }
    post.clearEntries();
}

bool cItemMediate::deliverReply(cItemPost& post, u32 thinkId, bool isPuppet, s32 kind, s8 index,
                                s32 status) const {
    // With 7 stored, think 7 gets the reply and think 9 does not, while a puppet gets it whatever
    // its id.
    if (!isPuppet && thinkId != mUniqueID)
        return false;
    post.mItemKind = kind;
    post.mItemIndex = index;
    post.mReplyStatus = status;
    return true;
}
