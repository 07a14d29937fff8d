#pragma once
// Allocator that takes every block from the operating system.
#include "ZeAllocator.h"

class ZeDefaultAllocator : public ZeAllocator {
    ZE_CLASS(ZeDefaultAllocator, ZeAllocator)
public:
    /// The class factory's allocator: named "Default", locked always.
    ZeDefaultAllocator();
    ZeDefaultAllocator(const char* name, u16 type);

    void* alloc(u32 size, u32 alignment) override;
    void free(void* block) override;
    u32 getSize(void* block) override;
};
