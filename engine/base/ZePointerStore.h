#pragma once
// What one object load stores into pointer properties: only objects of the class a pointer was declared
// with, and never a second object into an element the load filled before (the first would be lost).
#include "ZeTypes.h"

class ZeClassInfo;
class ZeObject;
class ZeProperty;

class ZePointerStore {
public:
    ZePointerStore() = default;
    ~ZePointerStore();
    ZePointerStore(const ZePointerStore&) = delete;
    ZePointerStore& operator=(const ZePointerStore&) = delete;

    /// Whether the entry's current element can hold an object of the class: the class is the declared
    /// one or derives from it, and the element is a field element or has a setter.
    static bool canHold(const ZeProperty& entry, const ZeClassInfo* record);
    /// Whether this load stored into the entry's current element before.
    bool isFilled(const ZeProperty& entry) const;
    /// Stores `object` into the entry's current element. False, storing nothing, when this load stored
    /// another object there before; false after storing when no memory was left to note the element.
    bool store(ZeProperty& entry, ZeObject* object);
    bool isOutOfMemory() const { return mIsOutOfMemory; }

private:
    /// A field element by its address; an accessor element by its owner, setter and index.
    struct Key {
        uintptr_t mPlace;
        uintptr_t mSetter;
        u32 mIndex;

        bool operator==(const Key&) const = default;
    };

    static Key keyOf(const ZeProperty& entry);
    /// The table entry holding the key, or the free entry where it goes; null while the table is empty.
    Key* find(const Key& key) const;
    bool grow();

    Key* mpKey = nullptr;  // open addressing; mPlace 0 marks a free entry
    u32 mCapacity = 0;     // a power of two
    u32 mCount = 0;
    bool mIsOutOfMemory = false;
};
