/*
 * Keeps clipboard contents in process memory, lends them to a stream for reading, and replaces
 * them when a written stream closes. A successful openRead holds the clipboard lock until close,
 * so the lent bytes cannot change meanwhile, and the same thread must call close.
 */
#include "ZeClipboardStream.h"

#include <cstring>
#include <mutex>
#include <vector>

// Without a desktop the clipboard is one block per format kept by the process.
namespace {

struct Clip {
    u32 mFormat;
    std::vector<u8> mBytes;
};

std::mutex& clipLock() {
    static std::mutex lock;
    return lock;
}

std::vector<Clip>& clips() {
    static std::vector<Clip> list;
    return list;
}

Clip* findClip(u32 format) {
    for (Clip& clip : clips()) {
        if (clip.mFormat == format)
            return &clip;
    }
    return nullptr;
}

}  // namespace

bool ZeClipboardStream::openRead(u32 format) {
    // This also gives back the lock of an earlier read; the mutex is not recursive, so locking it
    // twice would hang.
    close();
    clipLock().lock();
    Clip* clip = findClip(format);
    if (!clip || clip->mBytes.empty()) {
        clipLock().unlock();
        return false;
    }
    mBlock.mpBuffer = clip->mBytes.data();
    mBlock.mSize = u32(clip->mBytes.size());
    mBlock.mPosition = 0;
    mFormat = format;
    mMode = ModeRead;
    return true;
}

void ZeClipboardStream::close() {
    if (mMode == ModeRead) {
        // The block only borrows the clip's bytes, so it is cleared, not released.
        mBlock = ZeMemoryBlock{};
        clipLock().unlock();
    } else if (mMode == ModeWrite) {
        const u32 length = mBlock.mPosition;
        // The extra byte stays zero: 5 written bytes are stored as 6.
        std::vector<u8> bytes(size_t(length) + 1, 0);
        std::memcpy(bytes.data(), mBlock.mpBuffer, length < mBlock.mSize ? length : mBlock.mSize);
        {
            std::lock_guard<std::mutex> lock(clipLock());
            clips().clear();  // a new text empties the clipboard of every format
            clips().push_back(Clip{mFormat, std::move(bytes)});
        }
        mBlock.release();
    }
    mGlobal = 0;
    mFormat = 0;
    mMode = ModeClosed;
}
