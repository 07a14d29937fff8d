/*
 * Passes reads and writes on to a memory block, each only in the mode that allows it, and
 * otherwise reports 0 bytes.
 */
#include "ZeClipboardStream.h"

#include "ZeMemory.h"

ZE_CLASS_DEFINE(ZeClipboardStream, ZeStream, Default)

ZeClipboardStream::~ZeClipboardStream() { ZeClipboardStream::close(); }

// Closing first ends an earlier session, so bytes already written go out before the new block
// starts.
bool ZeClipboardStream::openWrite(u32 format) {
    close();
    mBlock.mpBuffer = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, kWriteSize, 16));
    if (!mBlock.mpBuffer)
        return false;
    mBlock.mSize = kWriteSize;
    mFormat = format;
    mMode = ModeWrite;
    return true;
}

u32 ZeClipboardStream::read(void* destination, u32 size) {
    return isReadable() ? mBlock.read(destination, size) : 0;
}

u32 ZeClipboardStream::write(const void* source, u32 size) {
    return isWritable() ? mBlock.writeGrowing(source, size) : 0;
}

void ZeClipboardStream::resize(u32 size) {
    if (mMode == ModeWrite)
        mBlock.grow(size);
}
