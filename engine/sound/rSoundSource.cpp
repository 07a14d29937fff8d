#include "rSoundSource.h"

#include "ZeError.h"
#include "ZeMemoryStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

ZE_CLASS_DEFINE(rSoundSource, cResource, Resource)

rSoundSource::rSoundSource() { mAttr = AttrNative; }

rSoundSource::~rSoundSource() { unload(); }

void rSoundSource::unload() {
    if (mIsOwnData)
        zeFree(const_cast<u8*>(mpData));
    mpData = nullptr;
    mMemorySize = 0;
    mIsOwnData = false;
    mFilePath[0] = '\0';
    mWholeSize = mChannelNum = mBitsPerSample = mBitRate = mSampleNum = mDataSize = 0;
    mDuration = 0.0f;
    mLoopStart = mLoopEnd = -1;
}

// A file stream is kept by path and read from the file when played; a memory stream's buffer is used where
// it lies; any other stream is copied into a block of the source's own. Then the header is parsed.
bool rSoundSource::load(ZeStream& stream) {
    unload();
    if (const auto* fileStream = zeCast<ZeFileStream>(&stream); fileStream && fileStream->getFile()) {
        std::snprintf(mFilePath, sizeof(mFilePath), "%s", fileStream->getFile()->getPath());
        mWholeSize = stream.getSize();
    } else if (auto* memoryStream = zeCast<ZeMemoryStream>(&stream)) {
        mpData = memoryStream->getBuffer();
        mMemorySize = mWholeSize = memoryStream->getSize();
    } else {
        const u32 size = stream.getSize();
        u8* block = size ? static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, size, 16)) : nullptr;
        if (size && !block)
            return fail("no memory for the source's bytes", 0);
        mpData = block;
        mIsOwnData = true;
        const u32 got = size ? stream.read(block, size) : 0;
        if (got != size)
            return fail("stream ends early", got);
        mMemorySize = mWholeSize = size;
    }
    resetReadPosition();
    return parseHeader();
}

void rSoundSource::open() {
    if (mFilePath[0] != '\0' && mOpenCount == 0) {
        mFile.open(mFilePath, ZeFile::ModeRead);
        mLastFilePosition = ~0u;  // the first read seeks
    }
    ++mOpenCount;
}

void rSoundSource::close() {
    if (mOpenCount > 0 && --mOpenCount == 0 && mFilePath[0] != '\0')
        mFile.close();
}

// Reads from the bytes in memory, or from the file (opened by `open`), seeking only when the position
// differs from where the last read ended. `position` null reads at the source's own position.
u32 rSoundSource::read(u32* position, u32 count, void* destination) {
    u32& at = position ? *position : mReadPosition;
    const u32 left = at < mWholeSize ? mWholeSize - at : 0;
    u32 got = 0;
    if (mpData) {
        got = std::min(count, at < mMemorySize ? mMemorySize - at : 0u);
        if (got)
            std::memcpy(destination, mpData + at, got);
    } else if (mFilePath[0] != '\0') {
        if (!mFileStream.isReadable() || left == 0)
            return 0;
        if (at != mLastFilePosition)
            mFileStream.seek(s32(at), ZeStream::OriginBegin);
        got = mFileStream.read(destination, std::min(count, left));
    }
    at += got;
    mLastFilePosition = at;
    return got;
}

// Writes the source's bytes as they were loaded; a source kept by path is copied from its file through a
// scratch buffer. False when a read or a write falls short.
bool rSoundSource::save(ZeStream& stream) {
    if (mpData)
        return stream.write(mpData, mMemorySize) == mMemorySize;
    if (mFilePath[0] == '\0')
        return false;
    u8* buffer = static_cast<u8*>(zeAlloc(ZeHeapSlot::Temp, kSaveBufferSize, 16));
    if (!buffer)
        return false;
    open();
    mReadPosition = 0;
    bool isGood = true;
    while (isGood && mReadPosition < mWholeSize) {
        const u32 got = read(nullptr, std::min(kSaveBufferSize, mWholeSize - mReadPosition), buffer);
        isGood = got != 0 && stream.write(buffer, got) == got;
    }
    close();
    zeFree(buffer);
    return isGood;
}

bool rSoundSource::fail(const char* what, u32 offset) const {
    debugPrintf("%s: %s: %s at byte %u\n", getClassInfo()->getName(), mFilePath[0] ? mFilePath : mPath, what,
                offset);
    return false;
}
