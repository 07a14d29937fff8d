#pragma once
// One heap slot served by a heap that hands out nothing for as long as the object lives.
#include "ZeHeapAllocator.h"
#include "ZeMemory.h"

class ZeFullHeap {
public:
    explicit ZeFullHeap(ZeHeapSlot slot) : mSlot(slot), mpSaved(zeGetSlot(slot)) { zeSetSlot(slot, &mHeap); }
    ~ZeFullHeap() { zeSetSlot(mSlot, mpSaved); }
    ZeFullHeap(const ZeFullHeap&) = delete;
    ZeFullHeap& operator=(const ZeFullHeap&) = delete;

private:
    ZeHeapAllocator mHeap{"Full", 7, 0};
    ZeHeapSlot mSlot;
    ZeAllocator* mpSaved;
};
