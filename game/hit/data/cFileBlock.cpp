/*
 * Fills one heap block from a stream, all or nothing: a load drops the previous block first, and a
 * short read drops the new one.
 */
#include "cFileBlock.h"

#include "ZeMemory.h"
#include "ZeStream.h"

bool cFileBlock::load(ZeStream& stream, u32 alignment) {
    release();
    const u32 size = stream.getSize();
    if (size == 0)
        return false;
    mpData = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, size, alignment));
    if (!mpData)
        return false;
    mSize = stream.read(mpData, size);
    if (mSize == size)
        return true;
    release();
    return false;
}

void cFileBlock::release() {
    zeFreeAndClear(mpData);
    mSize = 0;
}
