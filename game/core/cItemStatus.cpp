/*
 * Lists the item record's fields, except `mOwner`, as read-only properties after those of the base
 * class, each by the member's address and a matching type tag.
 */
#include "cItemStatus.h"

#include "ZeProperty.h"
#include "cUnit.h"

ZE_CLASS_DEFINE(cItemStatus, ZeObject, Default)

void cItemStatus::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mItemKind", P::TypeS32, P::FlagReadOnly, this, &mItemKind));
    list.add(P("mItemIndex", P::TypeS8, P::FlagReadOnly, this, &mItemIndex));
    list.add(P("mHoldStatus", P::TypeS32, P::FlagReadOnly, this, &mHoldStatus));
    list.add(P("mRegisterStatus", P::TypeS32, P::FlagReadOnly, this, &mRegisterStatus));
    list.add(P("mpParent", P::TypeClassRef, P::FlagReadOnly, this, &mpParent));
    // Counted in frames: the default 899.097 for 30 seconds comes to about 29.97 frames a second.
    list.add(P("mReserveTimeOutFrame", P::TypeF32, P::FlagReadOnly, this, &mReserveTimeOutFrame));
}
