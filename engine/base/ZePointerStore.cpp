#include "ZePointerStore.h"

#include "ZeClassInfo.h"
#include "ZeProperty.h"

#include <cstring>

namespace {

constexpr u32 kFirstCapacity = 64;

}  // namespace

ZePointerStore::~ZePointerStore() { zeFree(mpKey); }

bool ZePointerStore::canHold(const ZeProperty& entry, const ZeClassInfo* record) {
    if (!record || (entry.getObjectClass() && !record->derivesFrom(entry.getObjectClass())))
        return false;
    return entry.isAccessor() ? entry.getSetter() != nullptr : entry.elementAddress() != nullptr;
}

ZePointerStore::Key ZePointerStore::keyOf(const ZeProperty& entry) {
    if (!entry.isAccessor())
        return Key{reinterpret_cast<uintptr_t>(entry.elementAddress()), 0, 0};
    return Key{reinterpret_cast<uintptr_t>(entry.getOwner()), reinterpret_cast<uintptr_t>(entry.getSetter()),
               entry.isArray() ? entry.getIndex() : 0};
}

ZePointerStore::Key* ZePointerStore::find(const Key& key) const {
    if (!mpKey)
        return nullptr;
    const u64 hash =
        (u64(key.mPlace) ^ u64(key.mSetter) * 0x9E3779B97F4A7C15ull ^ key.mIndex) * 0xFF51AFD7ED558CCDull;
    const u32 mask = mCapacity - 1;
    for (u32 at = u32(hash >> 32) & mask;; at = (at + 1) & mask) {
        Key& slot = mpKey[at];
        if (!slot.mPlace || slot == key)
            return &slot;
    }
}

bool ZePointerStore::isFilled(const ZeProperty& entry) const {
    const Key key = keyOf(entry);
    const Key* slot = key.mPlace ? find(key) : nullptr;
    return slot && slot->mPlace;
}

bool ZePointerStore::store(ZeProperty& entry, ZeObject* object) {
    const Key key = keyOf(entry);
    if (!key.mPlace)
        return true;  // an element outside the field holds nothing
    Key* slot = find(key);
    if (slot && slot->mPlace) {
        if (entry.getObject() != object)
            return false;
    } else if (2 * (mCount + 1) > mCapacity && !grow()) {
        entry.setObject(object);
        return false;
    } else {
        *find(key) = key;
        ++mCount;
    }
    entry.setObject(object);
    return true;
}

bool ZePointerStore::grow() {
    const u32 capacity = mCapacity ? 2 * mCapacity : kFirstCapacity;
    auto* keys = static_cast<Key*>(zeAlloc(ZeHeapSlot::Temp, capacity * sizeof(Key), 16));
    if (!keys) {
        mIsOutOfMemory = true;
        return false;
    }
    std::memset(static_cast<void*>(keys), 0, capacity * sizeof(Key));
    Key* old = mpKey;
    const u32 oldCapacity = mCapacity;
    mpKey = keys;
    mCapacity = capacity;
    for (u32 i = 0; i < oldCapacity; ++i) {
        if (old[i].mPlace)
            *find(old[i]) = old[i];
    }
    zeFree(old);
    return true;
}
