#pragma once
// What one object load stores into pointer properties: only objects of the class a pointer was declared
// with, and never a second object into an element the load filled before (the first would be lost).
// It also makes the load's objects, so that a failed load nobody holds can free them.
#include "ZeProperty.h"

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
    /// A new object of the class, noted as made by this load. Null when the class cannot be made, and
    /// when no memory was left to note one (`isOutOfMemory`).
    ZeObject* create(const ZeClassInfo& record);
    bool isOutOfMemory() const { return mIsOutOfMemory; }
    /// For a failed load whose objects nobody else holds: every element the load filled with an object
    /// it made is reset to null, then each object it made is deleted once. Destructors that delete what
    /// their pointers hold thus see neither a freed object nor one another's objects.
    void deleteMade();

private:
    /// A field element by its address; an accessor element by its owner, setter and index.
    struct Key {
        uintptr_t mPlace;
        ZeProperty::Setter mpSetter;  // null for a field element
        u32 mIndex;

        bool operator==(const Key&) const = default;
    };
    struct Element {
        Key mKey;
        ZeObject* mpObject;  // what the load stored there
    };

    static Key keyOf(const ZeProperty& entry);
    /// The table entry holding the key, or the free entry where it goes; null while the table is empty.
    Element* find(const Key& key) const;
    bool grow();
    /// Whether the object is one this load made; `mppMade` is sorted.
    bool isMade(const ZeObject* object) const;
    static void reset(const Key& key);

    Element* mpElement = nullptr;  // open addressing; mKey.mPlace 0 marks a free entry
    u32 mCapacity = 0;             // a power of two
    u32 mCount = 0;
    Element mUnnoted = {};  // the element stored when the table could not grow (the load fails there)
    ZeObject** mppMade = nullptr;
    u32 mMadeNum = 0;
    u32 mMadeCapacity = 0;
    bool mIsOutOfMemory = false;
};
