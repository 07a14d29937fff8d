#pragma once
// Buffered little-endian reader in front of a stream; every read checks the bytes held.
#include "ZeTypes.h"

class ZeStream;

class ZeStreamReader {
public:
    static constexpr u32 kDefaultCapacity = 4096;

    /// The buffer (`capacity` bytes, at least 8) comes from the temporary allocator.
    explicit ZeStreamReader(ZeStream& stream, u32 capacity = kDefaultCapacity);
    virtual ~ZeStreamReader();
    ZeStreamReader(const ZeStreamReader&) = delete;
    ZeStreamReader& operator=(const ZeStreamReader&) = delete;

    // A value whose bytes the stream can no longer supply reads as 0. The signed and float reads
    // return the raw bits of their unsigned twins.
    virtual u16 readU16();
    virtual u32 readU32();
    virtual u64 readU64();
    virtual s16 readS16();
    virtual s32 readS32();
    virtual s64 readS64();
    virtual f32 readF32();
    virtual f64 readF64();
    /// 0 at the end of the stream, without moving.
    u8 readU8();

    /// Moves the unread bytes to the front and tops the buffer up with one stream read of (bytes held
    /// before − unread bytes), the capacity when nothing was held: a short read shrinks later requests.
    /// True when the buffer holds anything.
    bool refill();
    /// Copies `size` bytes, the bulk straight from the stream; the bytes delivered.
    u32 read(void* destination, u32 size);
    /// Takes bytes up to a zero byte or the end of the stream; keeps at most `limit` characters in
    /// `buffer` (which holds `limit` + 1 bytes) and always terminates them. The characters kept.
    u32 readString(char* buffer, u32 limit);
    /// Consumes `size` bytes (fewer at the end of the stream).
    void skip(u32 size);
    /// Consumes bytes until the stream position of the next unread byte is a multiple of `alignment`
    /// (a power of two).
    void align(u32 alignment);
    /// The stream position of the next unread byte.
    u32 tell();

private:
    template <class T>
    T readValue();
    /// The next byte into `value`; false at the end of the stream.
    bool nextByte(u8& value);

    ZeStream& mStream;  // not owned
    u8* mpBuffer = nullptr;
    u32 mPosition = 0;  // next unread byte in the buffer
    u32 mHeld = 0;      // bytes in the buffer
    u32 mCapacity = 0;
};
