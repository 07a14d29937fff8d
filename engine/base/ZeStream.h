#pragma once
// Abstract byte stream; the plain class does nothing. Positions, sizes and counts are 32-bit.
#include "ZeObject.h"

class ZeStream : public ZeObject {
    ZE_CLASS(ZeStream, ZeObject)
public:
    enum Origin : u32 { OriginBegin = 0, OriginCurrent = 1, OriginEnd = 2 };  // OriginEnd counts back

    virtual bool isReadable() const { return false; }
    virtual bool isWritable() const { return false; }
    /// True when `seek` can be used in place of reading.
    virtual bool isSeekable() const { return false; }
    /// True when reads complete later (see `wait`).
    virtual bool isAsync() const { return false; }
    virtual u32 tell() { return 0; }
    virtual void close() {}
    virtual void flush() {}
    /// The bytes delivered; 0 from a stream that is not readable.
    virtual u32 read(void*, u32) { return 0; }
    /// The bytes requested; they may land after the return, up to `wait`.
    virtual u32 readAsync(void*, u32) { return 0; }
    virtual void wait() {}
    /// The bytes taken; 0 for a stream that is not writable.
    virtual u32 write(const void*, u32) { return 0; }
    virtual void resize(u32) {}
    virtual u32 getSize() { return 0; }
    /// The new position; origins are `Origin` values, others return 0.
    virtual u32 seek(s32, u32) { return 0; }
};

/// Moves `stream` on by `n` bytes: by seeking when it can, else by reading and dropping (up to its end).
void skipStream(ZeStream& stream, s32 n);
