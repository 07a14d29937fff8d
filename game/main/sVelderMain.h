#pragma once
// The game's main object.
#include "ZeTypes.h"

class ZeHeapAllocator;

class sVelderMain {
public:
    enum Heap : u32 { Resource, System, Unit, Geom, Area, Effect, Temp, Array, Material, HeapNum };

    /// Creates the nine heaps from the static "Default" allocator and points the slots at them.
    static void createHeaps();
    /// Destroys the heaps in shut-down order; the slots are emptied first.
    static void releaseHeaps();
    static ZeHeapAllocator* getHeap(Heap heap);
};
