#pragma once
// Pool of equal blocks handed out from a stack of free blocks.
#include "ZeAllocator.h"

class ZeBlockAllocator : public ZeAllocator {
    ZE_CLASS(ZeBlockAllocator, ZeAllocator)
public:
    /// The class factory's pool: unnamed and empty, so it hands out nothing.
    ZeBlockAllocator();
    ~ZeBlockAllocator() override;

    void* alloc(u32 size, u32 alignment) override;
    void free(void* block) override;
    u32 getSize(void* block) override;
    void registerProperties(ZePropertyList& list) override;

    u32 getEmptyPt() const { return mEmptyPt; }

private:
    u8* mpRegion = nullptr;
    u32 mBlockSize = 0;
    u32 mBlockNum = 0;
    u32 mEmptyPt = 0;           // free blocks on the stack
    void** mppEmpty = nullptr;  // stack of free blocks
};
