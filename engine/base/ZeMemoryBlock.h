#pragma once
// A block of bytes with a position: the storage behind the memory and clipboard streams.
#include "ZeTypes.h"

struct ZeMemoryBlock {
    /// Copies up to the block's end and advances.
    u32 read(void* destination, u32 n);
    /// Copies at most the room left before the block's end and advances.
    u32 writeFixed(const void* source, u32 n);
    /// Doubles the block (from the temporary allocator) until the write lies inside it, then copies;
    /// 0 when memory runs out or the size would pass 2 GB.
    u32 writeGrowing(const void* source, u32 n);
    /// Makes the block `n` bytes long when it is shorter, keeping its contents.
    void grow(u32 n);
    /// Origins of `ZeStream`; the result is not clamped.
    u32 seek(s32 offset, u32 origin);
    /// Frees a block from the temporary allocator and clears everything.
    void release();

    u8* mpBuffer = nullptr;
    u32 mPosition = 0;
    u32 mSize = 0;
};
