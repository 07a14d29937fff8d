/*
 * Offers a long stream while holding one window of bytes in memory, swapping it through a scratch
 * file. read() and write() both go through walk(), which copies piece by piece and calls seek()
 * when a piece reaches the window's end. seek() in turn flushes the window and loads the block
 * holding the target. The window is allocated by the first write, so until then reads return 0,
 * and the scratch file object is made by the first flush.
 */
#include "ZeMemoryCachedStream.h"

#include "ZeFile.h"
#include "ZeMemory.h"

#include <cstring>

ZE_CLASS_DEFINE(ZeMemoryCachedStream, ZeStream, Default)

ZeMemoryCachedStream::ZeMemoryCachedStream(const char* backingPath, u32 windowSize)
    : mWindowSize(windowSize ? windowSize : kDefaultWindowSize), mBackingPath(backingPath) {}

ZeMemoryCachedStream::~ZeMemoryCachedStream() { ZeMemoryCachedStream::close(); }

void ZeMemoryCachedStream::close() {
    flush();
    zeFreeAndClear(mpWindow);
    delete mpFile;
    mpFile = nullptr;
    mPosition = 0;
    mWindowStart = 0;
    mLength = 0;
}

void ZeMemoryCachedStream::flush() {
    if (!mpWindow)
        return;
    if (!mpFile)
        mpFile = new ZeFile(mBackingPath.c_str(), ZeFile::ModeRead | ZeFile::ModeWrite);
    if (!mpFile)
        return;
    mpFile->seek(s32(mWindowStart), ZeFile::OriginBegin);
    mpFile->write(mpWindow, mWindowSize);
}

// `OriginEnd` counts `offset` back from the end. A target outside the stream leaves the position as it
// is. Leaving the window writes it back and loads the window-aligned block holding the target.
u32 ZeMemoryCachedStream::seek(s32 offset, u32 origin) {
    s64 target = 0;
    switch (origin) {
    case OriginBegin:
        target = offset;
        break;
    case OriginCurrent:
        target = s64(mPosition) + offset;
        break;
    case OriginEnd:
        target = s64(mLength) - offset;
        break;
    default:
        break;
    }
    if (target < 0 || target > mLength)
        return mPosition;
    const u32 to = u32(target);
    if (mpWindow && (to < mWindowStart || to - mWindowStart >= mWindowSize)) {
        flush();
        if (!mpFile)
            return mPosition;
        // With a window of 65536, target 70000 gives start 65536.
        mWindowStart = to - to % mWindowSize;
        mpFile->seek(s32(mWindowStart), ZeFile::OriginBegin);
        const u32 fileSize = mpFile->getSize();
        // The file can end before or inside this window, so only what it holds is loaded; the rest
        // of the window keeps its old bytes.
        const u32 available = fileSize > mWindowStart ? fileSize - mWindowStart : 0;
        mpFile->read(mpWindow, available < mWindowSize ? available : mWindowSize);
    }
    mPosition = to;
    return mPosition;
}

template <class Copy>
u32 ZeMemoryCachedStream::walk(u32 size, bool extends, Copy copyChunk) {
    u32 done = 0;
    while (done < size) {
        if (mPosition - mWindowStart == mWindowSize) {
            // The window could not move on before: try again, and stop while it still cannot.
            seek(0, OriginCurrent);
            if (mPosition - mWindowStart == mWindowSize)
                break;
        }
        const u32 offset = mPosition - mWindowStart;
        const u32 room = mWindowSize - offset;
        const u32 chunk = size - done < room ? size - done : room;
        copyChunk(mpWindow + offset, done, chunk);
        done += chunk;
        const u32 end = mPosition + chunk;
        // The length must rise before the seek below, because seek() refuses a target beyond it.
        if (extends && end > mLength)
            mLength = end;
        // A piece that fills the window seeks on to load the next one. If the window cannot move,
        // the position still advances and rests one past the window, the state that the top of the
        // loop retries.
        if (chunk < room || seek(s32(chunk), OriginCurrent) != end)
            mPosition = end;
    }
    return done;
}

u32 ZeMemoryCachedStream::read(void* destination, u32 size) {
    if (!mpWindow)
        return 0;
    const u32 left = mPosition < mLength ? mLength - mPosition : 0;
    if (size > left)
        size = left;
    u8* out = static_cast<u8*>(destination);
    return walk(size, false,
                [out](const u8* window, u32 done, u32 chunk) { std::memcpy(out + done, window, chunk); });
}

u32 ZeMemoryCachedStream::write(const void* source, u32 size) {
    if (!mpWindow) {
        mpWindow = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, mWindowSize, 16));
        if (!mpWindow)
            return 0;
        seek(0, OriginCurrent);
    }
    const u8* in = static_cast<const u8*>(source);
    return walk(size, true, [in](u8* window, u32 done, u32 chunk) { std::memcpy(window, in + done, chunk); });
}

void ZeMemoryCachedStream::resize(u32 size) {
    // The position stays put; if it now lies past the end, read() finds nothing left.
    if (size < mLength)
        mLength = size;
}
