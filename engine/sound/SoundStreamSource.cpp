#include "rSoundSource.h"
#include "rSoundStreamRequest.h"
#include "sResource.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using StreamSource = rSoundStreamRequest::StreamSource;

constexpr u32 kDecodeFramesMax = 1024;
constexpr u32 kDataAlignment = 128;
constexpr u32 kAttrOwnFile = 0x400;  // the source streams from the file it was loaded from

size_t vorbisRead(void* buffer, size_t size, size_t count, void* datasource) {
    auto* reader = static_cast<StreamSource::Reader*>(datasource);
    return reader->mpSource->read(reader->mpPosition, u32(size * count), buffer);
}

// Offsets are taken as 32-bit values; a target at or past the end is stored one byte short and reported as
// a failed seek.
int vorbisSeek(void* datasource, ogg_int64_t offset, int whence) {
    auto* reader = static_cast<StreamSource::Reader*>(datasource);
    const u32 size = reader->mpSource->getDataSize();
    u32& position = *reader->mpPosition;
    u32 target = 0;
    if (whence == SEEK_SET)
        target = u32(offset);
    else if (whence == SEEK_CUR)
        target = position + u32(offset);
    else if (whence == SEEK_END)
        target = size + u32(offset);
    position = target < size ? target : size - 1;
    return position == target ? int(position) : -1;
}

int vorbisClose(void*) { return 0; }

long vorbisTell(void* datasource) {
    return long(*static_cast<StreamSource::Reader*>(datasource)->mpPosition);
}

}  // namespace

StreamSource::~StreamSource() {
    if (mIsOwnData)
        zeFree(const_cast<u8*>(mpData));
    if (mpSourceResource)
        mpSourceResource->release();
}

void StreamSource::setSource(rSoundSource* source, u32 readType) {
    cResource::holdRef(mpSourceResource, source);
    mReadType = readType;
}

// The source's sizes and loop points from the request's record, or from the source resource without one;
// with neither they stay as they are.
void StreamSource::setInfo(const SourceRecord* record) {
    if (record) {
        mDataSize = record->mDataSize;
        mSampleNum = record->mSampleNum;
        mChannelNum = record->mChannelNum;
        mLoopStart = record->mLoopStart;
        mLoopEnd = record->mLoopEnd;
    } else if (mpSourceResource) {
        mDataSize = mpSourceResource->getWholeSize();
        mSampleNum = mpSourceResource->getSampleNum();
        mChannelNum = mpSourceResource->getChannelNum();
        mLoopStart = mpSourceResource->getLoopStart();
        mLoopEnd = mpSourceResource->getLoopEnd();
    }
}

void StreamSource::prepare() {
    if (mIsPrepared)
        return;
    mIsPrepared = true;
    if (mIsOwnData)
        zeFree(const_cast<u8*>(mpData));
    mpData = nullptr;
    mIsOwnData = false;
    mPath[0] = '\0';
    if (mpSourceResource && mpSourceResource->getMemoryData()) {
        mpData = mpSourceResource->getMemoryData();
    } else if (mpSourceResource && mReadType == 0) {
        auto* block = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, mDataSize + 2, kDataAlignment));
        if (block) {
            u32 position = 0;
            mpSourceResource->open();
            mpSourceResource->read(&position, mDataSize, block);
            mpSourceResource->close();
            mpData = block;
            mIsOwnData = true;
        }
    } else if (mpSourceResource) {
        // A source read through the hard-disk cache streams from where it was read; others from their path.
        if ((mpSourceResource->getAttr() & (cResource::AttrCache | kAttrOwnFile)) || !sResource::spInstance)
            std::snprintf(mPath, sizeof(mPath), "%s", mpSourceResource->getFilePath());
        else
            sResource::spInstance->makePath(mpSourceResource, mPath, sizeof(mPath), false);
    }
    mReadPosition = 0;
    mLastFilePosition = 0;
    mpReadPosition = &mReadPosition;
}

void StreamSource::open() {
    prepare();
    if (mPath[0] != '\0' && mOpenCount == 0) {
        mFile.open(mPath, ZeFile::ModeRead);
        mFileStream.setFile(&mFile);
        mLastFilePosition = 0;
    }
    ++mOpenCount;
}

void StreamSource::close() {
    if (mOpenCount > 0 && --mOpenCount == 0 && mPath[0] != '\0')
        mFileStream.close();
}

int StreamSource::openVorbis(Reader* reader, OggVorbis_File* file) {
    open();
    u32* position = reader->mpPosition ? reader->mpPosition : &mReadPosition;
    reader->mpSource = this;
    reader->mpPosition = position;
    *position = mDataSize ? 0 : ~0u;
    const ov_callbacks callbacks{vorbisRead, vorbisSeek, vorbisClose, vorbisTell};
    return ov_open_callbacks(reader, file, nullptr, 0, callbacks);
}

// The decoder's read: from the data in memory, or from the file, seeking only when the position differs
// from where the last read ended. `position` null reads at the source's own position.
u32 StreamSource::read(u32* position, u32 count, void* destination) {
    u32& at = position ? *position : *mpReadPosition;
    u32 got = 0;
    if (mpData) {
        got = at < mDataSize ? std::min(count, mDataSize - at) : 0;
        if (got)
            std::memcpy(destination, mpData + at, got);
    } else {
        if (!mFileStream.isReadable())
            return 0;
        if (at != mLastFilePosition) {
            mFileStream.seek(s32(at), ZeStream::OriginBegin);
            ++mSeekCount;
        }
        got = mFileStream.read(destination, count);
    }
    at += got;
    mLastFilePosition = at;
    return got;
}

// Decodes up to `frames` frames into up to six channel buffers; channels the stream lacks are silent.
// Stops early at the end of the stream or on an error; the frames decoded.
u32 StreamSource::decode(OggVorbis_File* file, f32* const* outputs, u32 frames) {
    f32* out[6] = {};
    const u32 channels = std::min(mChannelNum, 6u);
    for (u32 c = 0; c < channels; ++c)
        out[c] = outputs[c];
    u32 remaining = frames;
    while (remaining > 0) {
        float** pcm = nullptr;
        const long got = ov_read_float(file, &pcm, int(std::min(remaining, kDecodeFramesMax)), &mBitstream);
        if (got <= 0)
            break;
        const vorbis_info* info = ov_info(file, -1);
        const u32 decoded = info ? u32(info->channels) : 0;
        for (u32 c = 0; c < channels; ++c) {
            if (c < decoded)
                std::memcpy(out[c], pcm[c], size_t(got) * sizeof(f32));
            else
                std::memset(out[c], 0, size_t(got) * sizeof(f32));
            out[c] += got;
        }
        remaining -= u32(got);
    }
    return frames - remaining;
}
