#pragma once
// The stream that inflates one archive entry, shared by the loader's archive pass and the reading on the
// calling thread; the two differ only in the input that hands the inflater its packed bytes.
#include "ZeStream.h"

#include <zlib.h>

/// Makes zlib allocate from the "Temp" heap.
void fwZlibUseTempHeap(z_stream& zlib);

/// Hands an entry's packed bytes to the inflater, one block at a time.
class FwInflateInput {
public:
    virtual ~FwInflateInput() = default;
    /// The entry's next packed bytes; false when none are left or they cannot be read.
    virtual bool next(const u8*& data, u32& size) = 0;
    /// After each read of the stream: `unread` bytes of the last block are not inflated yet.
    virtual void settle(u32 unread) { (void)unread; }
};

/// Inflates one entry at a time; made on the stack of the thread that loads the entry's resource.
class FwInflateStream : public ZeStream {
    ZE_CLASS(FwInflateStream, ZeStream)
public:
    FwInflateStream() = default;
    ~FwInflateStream() override;

    bool isReadable() const override { return true; }
    u32 tell() override { return mDelivered; }
    /// Ends the entry's inflater.
    void close() override;
    /// The bytes inflated into `destination`; none when the entry's data are broken, cannot be read, or
    /// do not end exactly at the unpacked size with their checksum.
    u32 read(void* destination, u32 size) override;
    u32 getSize() override { return mUnpackedSize; }

    /// Starts an entry of `unpackedSize` bytes whose packed bytes come from `input`; false when the
    /// inflater cannot be set up (the stream then reads nothing).
    bool begin(FwInflateInput* input, u32 unpackedSize);

private:
    /// Gives the inflater the input's next block when it has used up the last; false at the input's end.
    bool feed();
    /// Inflates on past the entry's last byte: true when the zlib stream ends there with its checksum and
    /// no further byte.
    bool endsHere();

    FwInflateInput* mpInput = nullptr;
    z_stream mZlib = {};
    u32 mDelivered = 0;
    u32 mUnpackedSize = 0;
    bool mIsInflating = false;
    bool mIsBroken = false;
};

/// The input of the reading on the calling thread: reads the archive in 128 KB blocks into two buffers,
/// requesting the next block while the inflater consumes the other.
class FwBlockInput final : public FwInflateInput {
public:
    static constexpr u32 kBlockSize = 0x20000;

    explicit FwBlockInput(ZeStream& source);
    /// Waits for the outstanding read and frees the buffers.
    ~FwBlockInput() override;
    FwBlockInput(const FwBlockInput&) = delete;
    FwBlockInput& operator=(const FwBlockInput&) = delete;

    /// Starts the entry of `packedSize` bytes at `offset` of the source; false without buffers.
    bool setEntry(u32 offset, u32 packedSize);
    bool next(const u8*& data, u32& size) override;

private:
    /// Makes buffer `mCurrent` hold the block with `position`; false when the source cannot.
    bool fetch(u32 position);
    /// Requests the block after the current one into the other buffer.
    void requestNext();
    /// Moves the source to `position`: by seeking, or forward by reading when it cannot seek.
    bool moveSource(u32 position);
    void waitPending();
    bool holds(u32 buffer, u32 position) const;

    ZeStream& mSource;
    u32 mOffset = 0;  // of the entry's zlib stream
    u32 mPackedSize = 0;
    u32 mPackedLeft = 0;   // packed bytes not yet handed to the inflater
    u8* mpBuffer[2] = {};  // kBlockSize bytes each, sector-aligned, from the "Temp" heap
    u32 mBlockOffset[2] = {};
    u32 mFill[2] = {};
    u32 mCurrent = 0;         // the buffer the inflater reads
    bool mIsPending = false;  // a read into the other buffer may still be landing
    u32 mSourceSize = 0;
    u32 mSourcePosition = 0;  // where the source's next read starts
};
