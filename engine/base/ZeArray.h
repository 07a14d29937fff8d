#pragma once
// Growable array of object pointers, published as a class-reference array.
#include "ZeObject.h"

class ZeArray : public ZeObject {
    ZE_CLASS(ZeArray, ZeObject)
public:
    ZeArray() = default;
    /// Deletes the elements when auto-delete is set; frees the entries in any case.
    ~ZeArray() override;

    /// Deletes every element through its deleting destructor and frees the entries.
    void clear();
    /// Entries for `n` objects from the array allocator; the first min(length, n) are kept, the rest null.
    void setCapacity(u32 n);
    /// Appends; a full array first grows to twice its capacity plus two.
    void add(ZeObject* object);
    /// With auto-delete set every element is deleted first. Entries from the old length on become null.
    void setLength(u32 n);
    /// Null when `index` is not below the length.
    ZeObject* get(u32 index) const { return index < mLength ? mppArray[index] : nullptr; }
    /// Nothing happens when `index` is not below the length.
    void set(u32 index, ZeObject* object);
    /// The index of the first element that is `object`; the length when none is.
    u32 indexOf(const ZeObject* object) const {
        u32 index = 0;
        while (index < mLength && mppArray[index] != object)
            ++index;
        return index;
    }
    /// Orders the elements by first * 65536 + second (unsigned, wrapping), where first and second are the
    /// element class's first two u32 fields, declared directly after the root's virtual table pointer.
    void sortByKey();
    void registerProperties(ZePropertyList& list) override;

    u32 getLength() const { return mLength; }
    u32 getCapacity() const { return mCapacity; }
    bool isAutoDelete() const { return mAutoDelete; }
    void setAutoDelete(bool autoDelete) { mAutoDelete = autoDelete; }

private:
    u32 mLength = 0;
    u32 mCapacity = 0;
    bool mAutoDelete = false;       // the array owns its elements
    ZeObject** mppArray = nullptr;  // mCapacity entries from the text/array slot
};

/// The same array under a class record of its own.
class ZeHeapArray : public ZeArray {
    ZE_CLASS(ZeHeapArray, ZeArray)
public:
    ZeHeapArray() = default;
};
