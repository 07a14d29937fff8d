/*
 * Reads a whole file into one aligned block, replacing the block held before.
 */
#include "rHkCollision.h"

#include "ZeStream.h"

ZE_CLASS_DEFINE(rHkCollision, cResource, Resource)

rHkCollision::~rHkCollision() { unload(); }

bool rHkCollision::load(ZeStream& stream) {
    unload();
    const u32 size = stream.getSize();
    // An empty file still gets one byte, so it loads with a non-null block and size 0.
    mpData = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, size ? size : 1, 16));
    if (!mpData)
        return false;
    mSize = stream.read(mpData, size);
    return mSize == size;
}

void rHkCollision::unload() {
    zeFree(mpData);
    mpData = nullptr;
    mSize = 0;
}
