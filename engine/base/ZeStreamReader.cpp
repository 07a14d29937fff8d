/*
 * Serves values, strings and raw blocks from a window of bytes read ahead of the caller. The
 * unread part runs from mPosition to mHeld; when it runs short, refill compacts it and reads more.
 * The stream therefore usually stands past the logical position, and moving it directly would
 * leave the buffered bytes out of step.
 */
#include "ZeStreamReader.h"

#include "ZeMemory.h"
#include "ZeStream.h"

#include <cstring>

namespace {

constexpr u32 kCapacityMin = 8;  // room for the widest value

}  // namespace

ZeStreamReader::ZeStreamReader(ZeStream& stream, u32 capacity)
    : mStream(stream), mCapacity(capacity < kCapacityMin ? kCapacityMin : capacity) {
    mpBuffer = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, mCapacity, 128));
    // With capacity 0, refill requests nothing and returns false, so typed reads give 0.
    if (!mpBuffer)
        mCapacity = 0;
}

ZeStreamReader::~ZeStreamReader() { zeFree(mpBuffer); }

template <class T>
T ZeStreamReader::readValue() {
    // One refill is tried; if fewer than sizeof(T) bytes are held after it, they stay unread.
    if (mPosition + sizeof(T) > mHeld && (!refill() || mHeld < sizeof(T)))
        return 0;
    T value;
    // The position need not be aligned for T, hence the copy.
    std::memcpy(&value, mpBuffer + mPosition, sizeof(T));
    mPosition += sizeof(T);
    return value;
}

u16 ZeStreamReader::readU16() { return readValue<u16>(); }
u32 ZeStreamReader::readU32() { return readValue<u32>(); }
u64 ZeStreamReader::readU64() { return readValue<u64>(); }
s16 ZeStreamReader::readS16() { return readValue<s16>(); }
s32 ZeStreamReader::readS32() { return readValue<s32>(); }
s64 ZeStreamReader::readS64() { return readValue<s64>(); }
f32 ZeStreamReader::readF32() { return readValue<f32>(); }
f64 ZeStreamReader::readF64() { return readValue<f64>(); }

u8 ZeStreamReader::readU8() {
    u8 value = 0;
    return nextByte(value) ? value : 0;
}

bool ZeStreamReader::nextByte(u8& value) {
    if (mPosition >= mHeld && !refill())
        return false;
    value = mpBuffer[mPosition++];
    return true;
}

bool ZeStreamReader::refill() {
    const u32 unread = mHeld - mPosition;
    // The unread tail may overlap its destination, which memcpy does not allow.
    std::memmove(mpBuffer, mpBuffer + mPosition, unread);
    const u32 previous = mHeld ? mHeld : mCapacity;
    // With 4096 held and mPosition at 4094, 2 bytes move to the front and 4094 are requested.
    const u32 wanted = previous - unread;
    const u32 arrived = wanted ? mStream.read(mpBuffer + unread, wanted) : 0;
    mHeld = unread + arrived;
    mPosition = 0;
    return mHeld > 0;
}

u32 ZeStreamReader::read(void* destination, u32 size) {
    const u32 unread = mHeld - mPosition;
    if (unread > size) {
        std::memcpy(destination, mpBuffer + mPosition, size);
        mPosition += size;
        return size;
    }
    std::memcpy(destination, mpBuffer + mPosition, unread);
    const u32 direct =
        size > unread ? mStream.read(static_cast<u8*>(destination) + unread, size - unread) : 0;
    // Marking the buffer as used up first keeps refill from preserving bytes already delivered.
    mPosition = mHeld;
    refill();
    return unread + direct;
}

u32 ZeStreamReader::readString(char* buffer, u32 limit) {
    u32 stored = 0;
    u8 c = 0;
    while (nextByte(c) && c != 0) {
        // Characters past the limit are still consumed, so the next read starts after the zero
        // byte.
        if (stored < limit)
            buffer[stored++] = char(c);
    }
    buffer[stored] = '\0';
    return stored;
}

void ZeStreamReader::skip(u32 size) {
    while (size > 0) {
        if (mPosition >= mHeld && !refill())
            return;
        const u32 unread = mHeld - mPosition;
        const u32 step = size < unread ? size : unread;
        mPosition += step;
        size -= step;
    }
}

void ZeStreamReader::align(u32 alignment) {
    u8 discard = 0;
    while (alignment && tell() % alignment != 0 && nextByte(discard)) {
    }
}

// With the stream at 8192, 4096 bytes held and mPosition 10, the result is 4106.
u32 ZeStreamReader::tell() { return mStream.tell() - mHeld + mPosition; }
