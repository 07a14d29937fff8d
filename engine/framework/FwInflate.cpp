#include "FwInflate.h"

#include "ZeFile.h"
#include "ZeMemory.h"

ZE_CLASS_DEFINE(FwInflateStream, ZeStream, Temp)

namespace {

voidpf zlibAlloc(voidpf, uInt items, uInt size) {
    return zeAlloc(ZeHeapSlot::Temp, size_t(items) * size, 16);
}

void zlibFree(voidpf, voidpf block) { zeFree(block); }

}  // namespace

void fwZlibUseTempHeap(z_stream& zlib) {
    zlib.zalloc = &zlibAlloc;
    zlib.zfree = &zlibFree;
    zlib.opaque = nullptr;
}

FwInflateStream::~FwInflateStream() { close(); }

void FwInflateStream::close() {
    if (mIsInflating)
        inflateEnd(&mZlib);
    mIsInflating = false;
}

bool FwInflateStream::begin(FwInflateInput* input, u32 unpackedSize) {
    close();
    mpInput = input;
    mUnpackedSize = unpackedSize;
    mDelivered = 0;
    mZlib = {};
    fwZlibUseTempHeap(mZlib);
    mIsInflating = inflateInit(&mZlib) == Z_OK;
    mIsBroken = !mIsInflating;
    return mIsInflating;
}

bool FwInflateStream::feed() {
    const u8* data = nullptr;
    u32 size = 0;
    if (!mpInput || !mpInput->next(data, size))
        return false;
    mZlib.next_in = const_cast<Bytef*>(data);  // zlib reads it only
    mZlib.avail_in = size;
    return true;
}

bool FwInflateStream::endsHere() {
    unsigned char extra = 0;
    for (;;) {
        mZlib.next_out = &extra;
        mZlib.avail_out = 1;
        if (mZlib.avail_in == 0 && !feed())
            return false;
        const int status = inflate(&mZlib, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            return mZlib.avail_out == 1;
        if ((status != Z_OK && status != Z_BUF_ERROR) || mZlib.avail_out == 0)
            return false;
    }
}

// Never reads past the unpacked size, and the compressed data must end exactly there: ending sooner or
// later breaks the stream. A broken stream, this read included, gives nothing.
u32 FwInflateStream::read(void* destination, u32 size) {
    if (size == 0 || mDelivered >= mUnpackedSize || mIsBroken || !mIsInflating)
        return 0;
    if (size > mUnpackedSize - mDelivered)
        size = mUnpackedSize - mDelivered;
    mZlib.next_out = static_cast<Bytef*>(destination);
    mZlib.avail_out = size;
    bool isEnd = false;
    while (mZlib.avail_out != 0) {
        if (mZlib.avail_in == 0 && !feed()) {
            mIsBroken = true;
            break;
        }
        const int status = inflate(&mZlib, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            isEnd = true;
            break;
        }
        if (status != Z_OK && status != Z_BUF_ERROR) {
            mIsBroken = true;
            break;
        }
    }
    const u32 produced = size - mZlib.avail_out;
    mDelivered += produced;
    if (!mIsBroken && (mDelivered == mUnpackedSize ? !(isEnd || endsHere()) : isEnd))
        mIsBroken = true;
    if (mpInput)
        mpInput->settle(mZlib.avail_in);
    return mIsBroken ? 0 : produced;
}

FwBlockInput::FwBlockInput(ZeStream& source)
    : mSource(source), mSourceSize(source.getSize()), mSourcePosition(source.tell()) {
    for (u8*& buffer : mpBuffer)
        buffer = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, kBlockSize, ZeFile::kSectorSize));
}

FwBlockInput::~FwBlockInput() {
    waitPending();
    for (u8* buffer : mpBuffer)
        zeFree(buffer);
}

bool FwBlockInput::setEntry(u32 offset, u32 packedSize) {
    mOffset = offset;
    mPackedSize = packedSize;
    mPackedLeft = packedSize;
    return mpBuffer[0] && mpBuffer[1];
}

bool FwBlockInput::holds(u32 buffer, u32 position) const {
    return position >= mBlockOffset[buffer] && position - mBlockOffset[buffer] < mFill[buffer];
}

void FwBlockInput::waitPending() {
    if (mIsPending)
        mSource.wait();
    mIsPending = false;
}

bool FwBlockInput::moveSource(u32 position) {
    if (position == mSourcePosition)
        return true;
    if (mSource.isSeekable()) {
        if (mSource.seek(s32(position), ZeStream::OriginBegin) != position)
            return false;
        mSourcePosition = position;
        return true;
    }
    // A stream that cannot seek only moves forward; the buffer about to be refilled takes the skipped bytes.
    while (mSourcePosition < position) {
        const u32 left = position - mSourcePosition;
        const u32 got = mSource.read(mpBuffer[mCurrent], left < kBlockSize ? left : kBlockSize);
        if (got == 0)
            return false;
        mSourcePosition += got;
    }
    return mSourcePosition == position;
}

void FwBlockInput::requestNext() {
    const u32 other = mCurrent ^ 1;
    const u32 next = mBlockOffset[mCurrent] + mFill[mCurrent];
    mFill[other] = 0;
    if (mFill[mCurrent] < kBlockSize)
        return;
    if (next >= mSourceSize || !moveSource(next))
        return;
    const u32 left = mSourceSize - next;
    const u32 want = left < kBlockSize ? left : kBlockSize;
    mBlockOffset[other] = next;
    mFill[other] = mSource.readAsync(mpBuffer[other], want);
    mSourcePosition = next + mFill[other];
    mIsPending = mFill[other] != 0;
}

bool FwBlockInput::fetch(u32 position) {
    if (holds(mCurrent, position))
        return true;
    const u32 other = mCurrent ^ 1;
    if (holds(other, position)) {
        // The block requested ahead: switch to it and request the one after.
        waitPending();
        mCurrent = other;
        requestNext();
        return true;
    }
    waitPending();
    mFill[other] = 0;
    mFill[mCurrent] = 0;
    const u32 start = mSource.isSeekable() ? position / kBlockSize * kBlockSize : position;
    if (start >= mSourceSize || !moveSource(start))
        return false;
    const u32 left = mSourceSize - start;
    const u32 got = mSource.read(mpBuffer[mCurrent], left < kBlockSize ? left : kBlockSize);
    mBlockOffset[mCurrent] = start;
    mFill[mCurrent] = got;
    mSourcePosition = start + got;
    if (!holds(mCurrent, position))
        return false;
    requestNext();
    return true;
}

bool FwBlockInput::next(const u8*& data, u32& size) {
    if (mPackedLeft == 0)
        return false;
    const u32 position = mOffset + (mPackedSize - mPackedLeft);
    if (!fetch(position))
        return false;
    const u32 inBlock = position - mBlockOffset[mCurrent];
    const u32 available = mFill[mCurrent] - inBlock;
    size = available < mPackedLeft ? available : mPackedLeft;
    data = mpBuffer[mCurrent] + inBlock;
    mPackedLeft -= size;
    return true;
}
