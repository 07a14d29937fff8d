#pragma once
// A table of records that starts at its nominal size and grows from the "System" heap when it is full,
// so that no entry is ever written past its end.
#include "ZeMemory.h"

#include <new>
#include <utility>

template <class T>
class cRenderTable {
public:
    explicit cRenderTable(u32 capacity) { reserve(capacity); }
    ~cRenderTable() {
        clear();
        zeFree(mpItem);
    }
    cRenderTable(const cRenderTable&) = delete;
    cRenderTable& operator=(const cRenderTable&) = delete;

    /// A new default record at the end; a full table first doubles.
    T& append() {
        if (mNum == mCapacity)
            reserve(mCapacity * 2);
        return *new (&mpItem[mNum++]) T();
    }
    /// The last record takes the place of record `index`.
    void removeSwap(u32 index) {
        if (index + 1 != mNum)
            mpItem[index] = std::move(mpItem[mNum - 1]);
        mpItem[--mNum].~T();
    }
    /// Keeps the first `num` records.
    void truncate(u32 num) {
        while (mNum > num)
            mpItem[--mNum].~T();
    }
    void clear() { truncate(0); }

    u32 num() const { return mNum; }
    u32 capacity() const { return mCapacity; }
    T& operator[](u32 index) { return mpItem[index]; }
    const T& operator[](u32 index) const { return mpItem[index]; }
    T* begin() { return mpItem; }
    T* end() { return mpItem + mNum; }
    const T* begin() const { return mpItem; }
    const T* end() const { return mpItem + mNum; }

private:
    void reserve(u32 capacity) {
        T* items = static_cast<T*>(
            zeAlloc(ZeHeapSlot::System, capacity * sizeof(T), alignof(T) < 16 ? 16 : alignof(T)));
        for (u32 i = 0; i < mNum; ++i) {
            new (&items[i]) T(std::move(mpItem[i]));
            mpItem[i].~T();
        }
        zeFree(mpItem);
        mpItem = items;
        mCapacity = capacity;
    }

    T* mpItem = nullptr;
    u32 mNum = 0;
    u32 mCapacity = 0;
};
