#pragma once
// A standard-library allocator over the static slot: the blocks of a container that outlives the game's
// heaps come from the system, whichever heap the default slot names when it grows.
#include "ZeMemory.h"

#include <cstddef>
#include <new>

template <class T>
struct ZeStaticAllocator {
    using value_type = T;

    ZeStaticAllocator() = default;
    template <class U>
    ZeStaticAllocator(const ZeStaticAllocator<U>&) {}

    T* allocate(size_t count) {
        void* block = zeAlloc(ZeHeapSlot::Static, count * sizeof(T), alignof(T) < 16 ? 16 : u32(alignof(T)));
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { zeFree(block); }

    template <class U>
    bool operator==(const ZeStaticAllocator<U>&) const {
        return true;
    }
};
