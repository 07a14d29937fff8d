/*
 * Hands out attack ids from a counter shared by the whole process and publishes the id ring as
 * read-only properties.
 */
#include "cHitUniqueID.h"

#include "ZeCriticalSection.h"
#include "ZeProperty.h"

ZE_CLASS_DEFINE(cHitUniqueID, ZeObject, Default)

namespace {

ZeCriticalSection sIdLock;
u32 sNextId = 0;  // guarded by sIdLock

}  // namespace

void cHitUniqueID::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    ZeObject::registerProperties(list);
    list.add(P("mQueue", P::TypeU32, P::FlagReadOnly | P::FlagArray, this, mQueue, kQueueNum));
    list.add(P("mStart", P::TypeU8, P::FlagReadOnly, this, &mStart));
    list.add(P("mRegistNum", P::TypeU8, P::FlagReadOnly, this, &mRegistNum));
}

u32 cHitUniqueID::newId() {
    // Held across read and increment, so two threads cannot draw the same id.
    ZeScopedLock lock(sIdLock);
    return sNextId++;
}
