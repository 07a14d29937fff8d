#pragma once
// Heaps of a test's own, to see what a piece of code leaves allocated.
#include "ZeHeapAllocator.h"
#include "ZeMemory.h"

/// Heaps of their own in the resource, temporary and text slots while it lives.
class ScopedHeaps {
public:
    ScopedHeaps() {
        for (u32 i = 0; i < kSlotNum; ++i) {
            mpSaved[i] = zeGetSlot(kSlot[i]);
            zeSetSlot(kSlot[i], &mHeap[i]);
        }
    }
    ~ScopedHeaps() {
        for (u32 i = 0; i < kSlotNum; ++i)
            zeSetSlot(kSlot[i], mpSaved[i]);
    }
    ScopedHeaps(const ScopedHeaps&) = delete;
    ScopedHeaps& operator=(const ScopedHeaps&) = delete;

    u32 used(u32 slot) const { return mHeap[slot].getUsedSize(); }
    u32 used() const { return used(0) + used(1) + used(2); }

private:
    static constexpr u32 kSlotNum = 3;
    static constexpr ZeHeapSlot kSlot[kSlotNum] = {ZeHeapSlot::Resource, ZeHeapSlot::Temp, ZeHeapSlot::Text};
    ZeHeapAllocator mHeap[kSlotNum] = {
        {"Resource", 3, 0x1000000}, {"Temp", 3, 0x1000000}, {"Text", 3, 0x100000}};
    ZeAllocator* mpSaved[kSlotNum] = {};
};
