#pragma once
// A file read whole into one block of the "Resource" heap, for resources that keep their file as it is.
#include "ZeTypes.h"

class ZeStream;

class cFileBlock {
public:
    cFileBlock() = default;
    ~cFileBlock() { release(); }
    cFileBlock(const cFileBlock&) = delete;
    cFileBlock& operator=(const cFileBlock&) = delete;

    /// Reads the stream from its position to its end into a block of `alignment`; false (and nothing held)
    /// for an empty stream, when memory runs out or when the stream gives fewer bytes than its size.
    bool load(ZeStream& stream, u32 alignment = 16);
    void release();

    u8* data() const { return mpData; }
    u32 size() const { return mSize; }

private:
    u8* mpData = nullptr;
    u32 mSize = 0;
};
