/*
 * Holds object pointers in one heap block that setCapacity replaces whole; add and setLength grow
 * through it. A failed allocation leaves the old entries and capacity in place, so both compare
 * the capacity again before they write. With auto-delete set the array owns its elements and
 * deletes them on destruction and in setLength; without it, shortening merely forgets pointers.
 * The element and count accessors let the property list read, resize and fill the array by index.
 */
#include "ZeArray.h"

#include "ZeProperty.h"

#include <cstring>

ZE_CLASS_DEFINE(ZeArray, ZeObject, Default)
ZE_CLASS_DEFINE(ZeHeapArray, ZeArray, Default)

namespace {

// The key words are the element class's first two u32 fields, which follow the virtual table pointer.
u32 sortKey(const ZeObject* object) {
    if (!object)
        return 0;
    u32 word[2];
    std::memcpy(word, reinterpret_cast<const u8*>(object) + sizeof(void*), sizeof(word));
    // Unsigned arithmetic wraps at 32 bits: words 2 and 5 give 131077, while a first word of 65536
    // adds nothing.
    return word[0] * 65536u + word[1];
}

const void* getElement(ZeObject* owner, u32 index, void* scratch) {
    ZeObject* object = static_cast<ZeArray*>(owner)->get(index);
    std::memcpy(scratch, &object, sizeof(object));
    return scratch;
}

void setElement(ZeObject* owner, const void* value, u32 index) {
    ZeObject* object;
    std::memcpy(&object, value, sizeof(object));
    static_cast<ZeArray*>(owner)->set(index, object);
}

}  // namespace

ZeArray::~ZeArray() {
    if (mAutoDelete)
        clear();
    zeFreeAndClear(mppArray);
    mLength = mCapacity = 0;
}

void ZeArray::clear() {
    for (u32 i = 0; i < mLength; ++i)
        delete mppArray[i];
    zeFreeAndClear(mppArray);
    mLength = mCapacity = 0;
}

void ZeArray::setCapacity(u32 n) {
    ZeObject** entries = nullptr;
    if (n > 0) {
        entries = static_cast<ZeObject**>(zeAlloc(ZeHeapSlot::Text, size_t(n) * sizeof(ZeObject*), 16));
        if (!entries)
            return;
        std::memset(entries, 0, size_t(n) * sizeof(ZeObject*));
    }
    // Callers never pass less than the length; should one, the length shrinks so no read passes the end.
    if (mLength > n)
        mLength = n;
    if (mLength > 0)
        std::memcpy(entries, mppArray, size_t(mLength) * sizeof(ZeObject*));
    zeFree(mppArray);
    mppArray = entries;
    mCapacity = n;
}

void ZeArray::add(ZeObject* object) {
    // The capacity runs 0, 2, 6, 14 and so on. When growth fails the array stays full and the
    // object is not stored.
    if (mLength >= mCapacity)
        setCapacity(mCapacity * 2 + 2);
    if (mLength < mCapacity)
        mppArray[mLength++] = object;
}

void ZeArray::setLength(u32 n) {
    // clear leaves a length of 0, so with auto-delete the loop below nulls every entry, even when
    // n equals the old length.
    if (mAutoDelete)
        clear();
    if (mCapacity < n)
        setCapacity(n);
    if (mCapacity < n)
        return;
    for (u32 i = mLength; i < n; ++i)
        mppArray[i] = nullptr;
    mLength = n;
}

void ZeArray::set(u32 index, ZeObject* object) {
    if (index < mLength)
        mppArray[index] = object;
}

// Null elements sort with key 0. Elements with equal keys may change their relative order. Five
// elements are sorted with gaps 2 and 1.
void ZeArray::sortByKey() {
    // Shell's sort with halving gaps; an element moves past every earlier one whose key is not smaller.
    for (u32 gap = mLength / 2; gap > 0; gap /= 2) {
        for (u32 i = gap; i < mLength; ++i) {
            ZeObject* moving = mppArray[i];
            const u32 key = sortKey(moving);
            u32 j = i;
            for (; j >= gap && sortKey(mppArray[j - gap]) >= key; j -= gap)
                mppArray[j] = mppArray[j - gap];
            mppArray[j] = moving;
        }
    }
}

void ZeArray::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(ZeProperty("mAutoDelete", ZeProperty::TypeBool, 0, this, &mAutoDelete));
    list.add(ZeProperty("mLength", ZeProperty::TypeU32, ZeProperty::FlagReadOnly | ZeProperty::FlagNoWrite,
                        this, &mLength));
    list.add(ZeProperty("mpArray", ZeProperty::TypeClassRef, ZeProperty::FlagArray, this, &getElement,
                        &setElement, zePropertyCountGetter<&ZeArray::getLength>,
                        zePropertyCountSetter<&ZeArray::setLength>));
}
