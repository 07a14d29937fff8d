/*
 * Records the pointers one object load puts in place, so that a load that fails midway can be
 * undone. `create` makes and marks the objects, `store` notes the elements it fills in one hash
 * table, and `claim` uses the marks in a second one to give an object a single owner. `deleteMade`
 * then walks the elements to null them and the list of made objects to free them. The destructor
 * frees just the tables, so after a good load the objects live on.
 */
#include "ZePointerStore.h"

#include "ZeArray.h"
#include "ZeClassInfo.h"
#include "ZeObject.h"

#include <cstring>

namespace {

constexpr u32 kFirstCapacity = 64;
// Sets a count's key apart from that of element 0, which has the same address in a field array.
constexpr u32 kCountIndex = 0xFFFFFFFF;  // the index of an array's count in the element table

constexpr const char* kSecondObject = "a pointer gets a second object";
constexpr const char* kSecondOwner = "an object gets a second owner";
constexpr const char* kOwnedReplaced = "an element its list owns is replaced before the list's count";

u64 hashPointer(uintptr_t place) { return u64(place) * 0xFF51AFD7ED558CCDull; }

/// Doubles an open-addressing table (to 64 entries at first) and puts each old entry back through
/// `reinsert`; false, changing nothing, when no memory is left.
template <class T, class Reinsert>
bool growTable(T*& table, u32& capacity, Reinsert reinsert) {
    // The capacity must stay a power of two, because the probes wrap with `capacity - 1` as a
    // mask.
    const u32 grown = capacity ? 2 * capacity : kFirstCapacity;
    auto* entries = static_cast<T*>(zeAlloc(ZeHeapSlot::Temp, grown * sizeof(T), 16));
    if (!entries)
        return false;
    std::memset(static_cast<void*>(entries), 0, grown * sizeof(T));
    T* old = table;
    const u32 oldCapacity = capacity;
    // The new table has to be in place before the loop: `reinsert` looks up each slot through the
    // members that `table` and `capacity` refer to.
    table = entries;
    capacity = grown;
    for (u32 i = 0; i < oldCapacity; ++i)
        reinsert(old[i]);
    zeFree(old);
    return true;
}

/// An element of a list that deletes its elements.
bool isOwned(const ZeProperty& entry) {
    const ZeArray* list = entry.isArray() ? zeCast<ZeArray>(entry.getOwner()) : nullptr;
    return list && list->isAutoDelete();
}

}  // namespace

ZePointerStore::~ZePointerStore() {
    zeFree(mpElement);
    zeFree(mpMark);
    zeFree(mppMade);
}

bool ZePointerStore::canHold(const ZeProperty& entry, const ZeClassInfo* record) {
    if (!record || (entry.getObjectClass() && !record->derivesFrom(entry.getObjectClass())))
        return false;
    return entry.isAccessor() ? entry.getSetter() != nullptr : entry.elementAddress() != nullptr;
}

// A field element is known by its address alone, so two entries over the same memory share one
// key. Place 0 stands for an element that cannot be stored to, such as an index outside the field
// or an accessor with no setter.
ZePointerStore::Key ZePointerStore::keyOf(const ZeProperty& entry) {
    if (!entry.isAccessor())
        return Key{reinterpret_cast<uintptr_t>(entry.elementAddress()), nullptr, 0};
    if (!entry.getSetter())
        return Key{0, nullptr, 0};
    return Key{reinterpret_cast<uintptr_t>(entry.getOwner()), entry.getSetter(),
               entry.isArray() ? entry.getIndex() : 0};
}

ZePointerStore::Element* ZePointerStore::find(const Key& key) const {
    if (!mpElement)
        return nullptr;
    const u64 setter = reinterpret_cast<uintptr_t>(key.mpSetter);
    const u64 hash = (u64(key.mPlace) ^ setter * 0x9E3779B97F4A7C15ull ^ key.mIndex) * 0xFF51AFD7ED558CCDull;
    const u32 mask = mCapacity - 1;
    // A free slot ends the probe. `insert` keeps at least half of the table free, so one is met.
    for (u32 at = u32(hash >> 32) & mask;; at = (at + 1) & mask) {
        Element& slot = mpElement[at];
        if (!slot.mKey.mPlace || slot.mKey == key)
            return &slot;
    }
}

bool ZePointerStore::isFilled(const ZeProperty& entry) const {
    const Key key = keyOf(entry);
    const Element* slot = key.mPlace ? find(key) : nullptr;
    return slot && slot->mKey.mPlace;
}

// The order of the cases matters. A refill is judged first, and `claim` runs only once the element
// itself has passed, since it marks the object as owned for good.
bool ZePointerStore::store(ZeProperty& entry, ZeObject* object) {
    const Key key = keyOf(entry);
    if (!key.mPlace)
        return true;  // an element outside the field holds nothing
    Element* slot = find(key);
    if (slot && slot->mKey.mPlace) {
        if (entry.getObject() != object) {
            mpRefusal = kSecondObject;
            return false;
        }
    } else if (isOwned(entry) && entry.getObject() && entry.getObject() != object) {
        // Only a count lets a list drop what it owns; the element's object would be lost.
        mpRefusal = kOwnedReplaced;
        return false;
    } else if (object && isOwned(entry) && !claim(object)) {
        mpRefusal = kSecondOwner;
        return false;
    } else if (const bool isKept = entry.getObject() == object; !insert(key, isKept)) {
        // The pointer is stored even though the table could not grow, and `mUnnoted` remembers it
        // so that `deleteMade` can reset it too.
        entry.setObject(object);
        mUnnoted = Element{key, isKept};
        return false;
    }
    entry.setObject(object);
    return true;
}

bool ZePointerStore::insert(const Key& key, bool isKept) {
    // A table of 64 takes 32 keys; the 33rd makes it 128. The key must be absent, or `mCount`
    // would count it twice.
    if (2 * (mCount + 1) > mCapacity && !grow())
        return false;
    *find(key) = Element{key, isKept};
    ++mCount;
    return true;
}

bool ZePointerStore::noteCount(const ZeProperty& entry) {
    const Key key = entry.isAccessor()
                        ? Key{reinterpret_cast<uintptr_t>(entry.getOwner()), entry.getSetter(), kCountIndex}
                        : Key{reinterpret_cast<uintptr_t>(entry.getAddress()), nullptr, kCountIndex};
    if (!key.mPlace)
        return true;
    const Element* slot = find(key);
    if (slot && slot->mKey.mPlace) {
        mpRefusal = "an array is given twice";
        return false;
    }
    // Marked as kept, so `deleteMade` leaves it alone: the key holds the array's address or owner,
    // and a reset would treat that as an element and null it.
    return insert(key, true);
}

ZeArray* ZePointerStore::autoDeleteOf(const ZeProperty& entry) {
    ZeArray* list = zeCast<ZeArray>(entry.getOwner());
    return list && std::strcmp(entry.getName(), "mAutoDelete") == 0 ? list : nullptr;
}

bool ZePointerStore::setAutoDelete(ZeArray& list, bool isOn) {
    if (!isOn || list.isAutoDelete())
        return true;
    // Elements stored before the flag was on have not been claimed by `store`, so they are claimed
    // here, before the list may delete them.
    for (u32 i = 0; i < list.getLength(); ++i) {
        const ZeObject* element = list.get(i);
        // An element twice in the list is claimed twice, and refused the second time.
        if (element && !claim(element)) {
            mpRefusal = kSecondOwner;
            return false;
        }
    }
    list.setAutoDelete(true);
    return true;
}

ZePointerStore::Mark* ZePointerStore::findMark(const ZeObject* object) const {
    if (!mpMark)
        return nullptr;
    const u32 mask = mMarkCapacity - 1;
    for (u32 at = u32(hashPointer(reinterpret_cast<uintptr_t>(object)) >> 32) & mask;; at = (at + 1) & mask) {
        Mark& slot = mpMark[at];
        if (!slot.mpObject || slot.mpObject == object)
            return &slot;
    }
}

bool ZePointerStore::growMarks() {
    if (growTable(mpMark, mMarkCapacity, [this](const Mark& mark) {
            if (mark.mpObject)
                *findMark(mark.mpObject) = mark;
        }))
        return true;
    mIsOutOfMemory = true;
    return false;
}

bool ZePointerStore::claim(const ZeObject* object) {
    Mark* mark = object ? findMark(object) : nullptr;
    if (!mark || !mark->mpObject || mark->mIsOwned)
        return false;
    mark->mIsOwned = true;
    return true;
}

bool ZePointerStore::grow() {
    if (growTable(mpElement, mCapacity, [this](const Element& element) {
            if (element.mKey.mPlace)
                *find(element.mKey) = element;
        }))
        return true;
    mIsOutOfMemory = true;
    return false;
}

ZeObject* ZePointerStore::create(const ZeClassInfo& record) {
    // Room for the mark and the list entry is secured before the object exists, so an object is
    // never made without being noted.
    if (2 * (mMadeNum + 1) > mMarkCapacity && !growMarks())
        return nullptr;
    if (mMadeNum == mMadeCapacity) {
        const u32 capacity = mMadeCapacity ? 2 * mMadeCapacity : kFirstCapacity;
        auto* made = static_cast<ZeObject**>(zeAlloc(ZeHeapSlot::Temp, capacity * sizeof(ZeObject*), 16));
        if (!made) {
            mIsOutOfMemory = true;
            return nullptr;
        }
        if (mMadeNum)
            std::memcpy(static_cast<void*>(made), mppMade, mMadeNum * sizeof(ZeObject*));
        zeFree(mppMade);
        mppMade = made;
        mMadeCapacity = capacity;
    }
    ZeObject* object = record.create();
    if (object) {
        mppMade[mMadeNum++] = object;
        *findMark(object) = Mark{object, false};
    }
    return object;
}

// For an accessor the place is the owner, which is handed to its setter, so the owner must still
// be alive.
void ZePointerStore::reset(const Key& key) {
    ZeObject* const none = nullptr;
    if (key.mpSetter)
        key.mpSetter(reinterpret_cast<ZeObject*>(key.mPlace), &none, key.mIndex);
    else
        std::memcpy(reinterpret_cast<void*>(key.mPlace), &none, sizeof(none));
}

void ZePointerStore::deleteMade() {
    // An element that kept its object (one a constructor made, reused by the load) keeps it, so that
    // its owner still frees it; any other place the load put that object is reset with the rest.
    for (u32 i = 0; i < mCapacity; ++i) {
        const Element& element = mpElement[i];
        if (element.mKey.mPlace && !element.mIsKept)
            reset(element.mKey);
    }
    if (mUnnoted.mKey.mPlace && !mUnnoted.mIsKept)
        reset(mUnnoted.mKey);
    // Deleting starts only after the resets are done, since a reset can write into one of these
    // objects or call its setter.
    for (u32 i = 0; i < mMadeNum; ++i)
        delete mppMade[i];
    mMadeNum = 0;
}
