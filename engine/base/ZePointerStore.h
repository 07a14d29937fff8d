#pragma once
// What one object load stores into pointer properties: only objects of the class a pointer was declared
// with, and never a second object into an element the load filled before (the first would be lost).
// It also makes the load's objects, so that a failed load can free them, and notes which of them have an
// owner, so that no object gets two.
#include "ZeProperty.h"

class ZeArray;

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
    /// another object there before, or when the element belongs to a list that deletes its elements and
    /// holds another object (only the list's count may drop that) or the object is not one this load made
    /// or has an owner already; false after storing when no memory was left to note the element.
    bool store(ZeProperty& entry, ZeObject* object);
    /// A new object of the class, noted as made by this load. Null when the class cannot be made, and
    /// when no memory was left to note one (`isOutOfMemory`).
    ZeObject* create(const ZeClassInfo& record);
    /// Notes `object` as owned (by an element that deletes it, or by the caller). False when the load did
    /// not make it or it has an owner already.
    bool claim(const ZeObject* object);
    /// Notes that the load gave the array entry its count. False when it did so before: a second count
    /// would resize, and might delete, what the load put there.
    bool noteCount(const ZeProperty& entry);
    /// The list whose auto-delete flag the entry is, or null.
    static ZeArray* autoDeleteOf(const ZeProperty& entry);
    /// A load may let a list own its elements (each must then be an object the load made with no other
    /// owner; false, changing nothing, when one is not), but never takes that from a list.
    bool setAutoDelete(ZeArray& list, bool isOn);
    /// Why the last call that returned false refused.
    const char* getRefusal() const { return mIsOutOfMemory ? "out of memory" : mpRefusal; }
    bool isOutOfMemory() const { return mIsOutOfMemory; }
    /// For a failed load: every element the load filled is reset to null (in a given root too) unless
    /// the load kept the object the element held before, then each object the load made is deleted once.
    /// Destructors that delete what their pointers hold thus see neither a freed object nor one another's
    /// objects, and an object a constructor made stays only where it was made.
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
        bool mIsKept;  // the load stored the object the element held before (a count holds none)
    };

    /// An object the load made, and whether it has an owner.
    struct Mark {
        const ZeObject* mpObject;  // null marks a free entry
        bool mIsOwned;
    };

    static Key keyOf(const ZeProperty& entry);
    /// Stores the key into a free entry; false when the table cannot grow.
    bool insert(const Key& key, bool isKept);
    /// The table entry holding the key, or the free entry where it goes; null while the table is empty.
    Element* find(const Key& key) const;
    bool grow();
    static void reset(const Key& key);
    /// The mark of the object, or the free entry where it goes; null while the table is empty.
    Mark* findMark(const ZeObject* object) const;
    bool growMarks();

    Element* mpElement = nullptr;  // open addressing; mKey.mPlace 0 marks a free entry
    u32 mCapacity = 0;             // a power of two
    u32 mCount = 0;
    Element mUnnoted = {};   // the element stored when the table could not grow (the load fails there)
    Mark* mpMark = nullptr;  // open addressing, one per made object
    u32 mMarkCapacity = 0;   // a power of two
    ZeObject** mppMade = nullptr;
    u32 mMadeNum = 0;
    u32 mMadeCapacity = 0;
    const char* mpRefusal = "";
    bool mIsOutOfMemory = false;
};
