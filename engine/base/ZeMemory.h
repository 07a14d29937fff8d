#pragma once
// Allocator slots and the allocation entry points used by the rest of the engine.
#include "ZeTypes.h"

class ZeAllocator;

/// The global allocator slots. `Static` is the static "Default" allocator itself.
enum class ZeHeapSlot : u8 {
    Static,
    Default,  // global object allocation, allocDefault
    Temp,     // scratch buffers
    Text,     // texts and growable arrays
    Unit,
    Geom,
    Resource,
    System,
    Area,
    Effect,
    Material,
    Count
};

/// The allocator a slot points at. Slots from Resource on are null until the game creates its heaps.
ZeAllocator* zeGetSlot(ZeHeapSlot slot);
void zeSetSlot(ZeHeapSlot slot, ZeAllocator* allocator);

/// Allocates from a slot's allocator, or from the static "Default" allocator while the slot is empty.
void* zeAlloc(ZeHeapSlot slot, size_t size, u32 alignment = 16);
/// Frees a block through the allocator that made it, whichever slot it came from; null is ignored.
void zeFree(void* block);
/// Frees a block and clears the pointer that held it.
template <class T>
void zeFreeAndClear(T*& block) {
    zeFree(block);
    block = nullptr;
}

/// The default slot's alloc(size, 16).
void* allocDefault(u32 size);
/// The static "Default" allocator's alloc(size, 16).
void* allocStatic(u32 size);
