/*
 * Copies bytes in and out of one buffer at a position that each copy advances. Fixed writes stop
 * at the block's end, while growing writes enlarge the buffer through grow() first and copy
 * nothing if that fails. Seeking may leave the position past the end, where fixed writes copy
 * nothing.
 */
#include "ZeMemoryBlock.h"

#include "ZeMemory.h"
#include "ZeStream.h"

#include <cstring>

namespace {

constexpr u32 kSizeMax = 0x80000000u;

}  // namespace

u32 ZeMemoryBlock::read(void* destination, u32 n) {
    // A position past the end (seeks are not clamped) reads nothing.
    const u32 left = mPosition < mSize ? mSize - mPosition : 0;
    if (n > left)
        n = left;
    std::memcpy(destination, mpBuffer + mPosition, n);
    mPosition += n;
    return n;
}

u32 ZeMemoryBlock::writeFixed(const void* source, u32 n) {
    const u32 left = mPosition < mSize ? mSize - mPosition : 0;
    if (n > left)
        n = left;
    std::memcpy(mpBuffer + mPosition, source, n);
    mPosition += n;
    return n;
}

u32 ZeMemoryBlock::writeGrowing(const void* source, u32 n) {
    // Doubling a size of 0 would never end, and the cap keeps the sum and the doubled size within
    // 32 bits.
    if (mSize == 0 || u64(mPosition) + n >= kSizeMax)
        return 0;
    u32 size = mSize;
    // A write that exactly fills the block also doubles it: at position 4000 of 4096, 96 bytes
    // give 8192.
    while (mPosition + n >= size)
        size *= 2;
    grow(size);
    if (mSize != size)
        return 0;
    std::memcpy(mpBuffer + mPosition, source, n);
    mPosition += n;
    return n;
}

void ZeMemoryBlock::grow(u32 n) {
    if (n <= mSize)
        return;
    u8* buffer = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, n, 16));
    // The old block and size stay intact here, which is how writeGrowing() detects the failure.
    if (!buffer)
        return;
    if (mpBuffer)
        std::memcpy(buffer, mpBuffer, mSize);
    zeFree(mpBuffer);
    mpBuffer = buffer;
    mSize = n;
}

u32 ZeMemoryBlock::seek(s32 offset, u32 origin) {
    switch (origin) {
    case ZeStream::OriginBegin:
        mPosition = u32(offset);
        break;
    case ZeStream::OriginCurrent:
        mPosition += u32(offset);
        break;
    case ZeStream::OriginEnd:
        mPosition = mSize - u32(offset);
        break;
    default:
        return 0;
    }
    return mPosition;
}

void ZeMemoryBlock::release() {
    zeFree(mpBuffer);
    *this = ZeMemoryBlock{};
}
