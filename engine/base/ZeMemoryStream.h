#pragma once
// Stream over a block of memory: the caller's, or its own growing block.
#include "ZeMemoryBlock.h"
#include "ZeStream.h"

class ZeMemoryStream : public ZeStream {
    ZE_CLASS(ZeMemoryStream, ZeStream)
public:
    enum Access : u32 {
        AccessRead = 1,
        AccessWrite = 2,
        AccessOwned = 4,  // the stream owns a block from the temporary allocator and grows it
    };
    static constexpr u32 kOwnedSize = 4096;

    /// An owning stream with a 4,096-byte block.
    ZeMemoryStream();
    /// A stream over the caller's `size` bytes; it never grows. Its size is the buffer's size.
    ZeMemoryStream(void* buffer, u32 size, u32 access = AccessRead | AccessWrite);
    ~ZeMemoryStream() override;

    bool isReadable() const override;
    bool isWritable() const override;
    bool isSeekable() const override { return true; }
    u32 tell() override { return mBlock.mPosition; }
    /// An owning stream frees its block; buffer, position and size become 0.
    void close() override;
    u32 read(void* destination, u32 size) override;
    u32 readAsync(void* destination, u32 size) override { return read(destination, size); }
    u32 write(const void* source, u32 size) override;
    /// An owning stream grows its block to `size` bytes when it is shorter; never shrinks.
    void resize(u32 size) override;
    /// The block's size (the stream keeps no separate count of bytes written).
    u32 getSize() override { return mBlock.mSize; }
    u32 seek(s32 offset, u32 origin) override { return mBlock.seek(offset, origin); }
    virtual u8* getBuffer() const { return mBlock.mpBuffer; }

private:
    ZeMemoryBlock mBlock;
    u32 mAccess = 0;
};
