/*
 * Puts the stream interface over a ZeMemoryBlock that is either owned or lent by the caller. The
 * access bits are set at construction. They decide whether writes and resizes may grow the block
 * and whether close() frees it.
 */
#include "ZeMemoryStream.h"

#include "ZeMemory.h"

ZE_CLASS_DEFINE(ZeMemoryStream, ZeStream, Default)

ZeMemoryStream::ZeMemoryStream() : mAccess(AccessOwned) {
    mBlock.mpBuffer = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, kOwnedSize, 16));
    // A failed allocation leaves no buffer, so isWritable() is false and writes return 0.
    mBlock.mSize = mBlock.mpBuffer ? kOwnedSize : 0;
}

ZeMemoryStream::ZeMemoryStream(void* buffer, u32 size, u32 access) : mAccess(access) {
    mBlock.mpBuffer = static_cast<u8*>(buffer);
    mBlock.mSize = size;
}

ZeMemoryStream::~ZeMemoryStream() { ZeMemoryStream::close(); }

bool ZeMemoryStream::isReadable() const { return (mAccess & AccessRead) && mBlock.mpBuffer && mBlock.mSize; }

bool ZeMemoryStream::isWritable() const { return (mAccess & (AccessWrite | AccessOwned)) && mBlock.mpBuffer; }

void ZeMemoryStream::close() {
    // Only an owned block is freed; a caller's buffer is just forgotten.
    if (mAccess & AccessOwned)
        mBlock.release();
    else
        mBlock = ZeMemoryBlock{};
}

u32 ZeMemoryStream::read(void* destination, u32 size) {
    return isReadable() ? mBlock.read(destination, size) : 0;
}

u32 ZeMemoryStream::write(const void* source, u32 size) {
    if (!isWritable())
        return 0;
    return (mAccess & AccessOwned) ? mBlock.writeGrowing(source, size) : mBlock.writeFixed(source, size);
}

void ZeMemoryStream::resize(u32 size) {
    if (mAccess & AccessOwned)
        mBlock.grow(size);
}
