#pragma once
// Arrays of simulation records (chain joints, strip vertices): one block from the "Unit" heap, 32-byte
// aligned, a 16-byte header holding the element count, then the constructed elements.
#include "ZeMemory.h"

#include <new>

constexpr u32 kSimArrayHeader = 16;

/// `count` constructed elements; null for a count of 0 or when memory runs out.
template <class T>
T* simArrayCreate(u32 count) {
    static_assert(alignof(T) <= kSimArrayHeader);
    if (count == 0)
        return nullptr;
    void* block = zeAlloc(ZeHeapSlot::Unit, kSimArrayHeader + size_t(count) * sizeof(T), 32);
    if (!block)
        return nullptr;
    *static_cast<u32*>(block) = count;
    T* elements = reinterpret_cast<T*>(static_cast<u8*>(block) + kSimArrayHeader);
    for (u32 i = 0; i < count; ++i)
        new (&elements[i]) T();
    return elements;
}

/// Destroys the elements by the header's count and frees the block; nothing for null.
template <class T>
void simArrayDestroy(T* elements) {
    if (!elements)
        return;
    u8* block = reinterpret_cast<u8*>(elements) - kSimArrayHeader;
    const u32 count = *reinterpret_cast<const u32*>(block);
    for (u32 i = 0; i < count; ++i)
        elements[i].~T();
    zeFree(block);
}
