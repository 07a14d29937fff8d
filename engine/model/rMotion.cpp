#include "rMotion.h"

#include "ModelStream.h"
#include "ZeError.h"
#include "ZeStreamWriter.h"

#include <bit>
#include <cstring>

ZE_CLASS_DEFINE(rMotion, cResource, Resource)

namespace {

constexpr u32 kPacked32Size = 4;
constexpr u32 kHermiteKeySize = 16;  // size, flags, duration and the value, before the tangents

/// A kind-5 block: a chain of keys, each inside the block and long enough for its tangents, that ends
/// in a key of duration 0.
bool isHermiteChain(const u8* keys, u32 size) {
    for (u32 at = 0;;) {
        if (size - at < kHermiteKeySize)
            return false;
        const u32 keySize = keys[at];
        const u32 tangents = u32(std::popcount(u32(keys[at + 1] & 0x3F)));
        if (keySize < kHermiteKeySize + 4 * tangents || keySize > size - at)
            return false;
        u16 duration = 0;
        std::memcpy(&duration, keys + at + 2, sizeof(duration));
        if (duration == 0)
            return true;
        at += keySize;
    }
}

}  // namespace

rMotion::rMotion() { mAttr = AttrNative | 0x02; }

rMotion::~rMotion() { freeImage(); }

void rMotion::freeImage() {
    zeFreeAndClear(mpTracks);
    zeFreeAndClear(mpImage);
    mpHeader = nullptr;
}

bool rMotion::checkTrack(const ZeByteSpan& file, const Track& record, MotionTrack& track) {
    const u32 offset = record.mData.raw();
    const u32 size = record.mDataSize;
    if (offset % 4 != 0 || !file.contains(offset, size))
        return false;
    const u8* keys = file.data() + offset;
    switch (record.mKind) {
    case KindVectorFrames:
    case KindVectorConstant:
    case KindRotationFrames:
    case KindRotationConstant:
        if (size < rMotion::kSampleSize)
            return false;
        break;
    case KindVectorHermite:
        if (!isHermiteChain(keys, size))
            return false;
        break;
    case KindRotationPacked:
        if (size < rMotion::kPackedKeySize)
            return false;
        break;
    case KindRotationPacked32:
        if (size < kPacked32Size)
            return false;
        break;
    default:  // evaluated as zeros, never read
        break;
    }
    track = MotionTrack{&record, keys, size};
    return true;
}

// Reads the whole file as one image and keeps it; each track record's key data is checked for its kind
// and gets a `MotionTrack` pointing into the image. A wrong magic or version is refused without
// a report; misplaced records are printed. Any fault frees the image.
bool rMotion::load(ZeStream& stream) {
    freeImage();
    ZeByteSpan file;
    const Header* header = readImageHeader<Header>(stream, mpImage, file, kMagic, kVersion);
    if (!header)
        return false;
    const Track* records = Off32<Track>(sizeof(Header)).get(file, header->mTrackNum);
    if (!records) {
        debugPrintf("rMotion: %s: %u track records at offset %u run past the end of the file (%u bytes)\n",
                    mPath, header->mTrackNum, u32(sizeof(Header)), file.size());
        freeImage();
        return false;
    }
    if (header->mTrackNum > 0) {
        mpTracks = static_cast<MotionTrack*>(
            zeAlloc(ZeHeapSlot::Resource, sizeof(MotionTrack) * header->mTrackNum, 16));
        if (!mpTracks) {
            freeImage();
            return false;
        }
    }
    for (u32 i = 0; i < header->mTrackNum; ++i) {
        if (!checkTrack(file, records[i], mpTracks[i])) {
            debugPrintf(
                "rMotion: %s: the key data of track %u (record at offset %u) is misplaced or too short\n",
                mPath, i, u32(sizeof(Header) + sizeof(Track) * i));
            freeImage();
            return false;
        }
    }
    mpHeader = header;
    return true;
}

void rMotion::writeTrack(ZeStreamWriter& writer, const MotionTrack& track, const void* keysKey) {
    const Track& record = *track.mpRecord;
    writer.writeU8(record.mKind);
    writer.writeU8(record.mUsage);
    writer.writeU8(record.mJointType);
    writer.writeU8(record.mJointNo);
    writer.writeF32(record.mWeight);
    writer.writeU32(record.mDataSize);
    writer.writeObjectRef(keysKey);
    for (f32 value : record.mEnd)
        writer.writeF32(value);
}

bool rMotion::save(ZeStream& stream) {
    if (!mpHeader)
        return false;
    ZeStreamWriter writer(stream, 4096, 4096);
    writer.writeU32(mpHeader->mMagic);
    writer.writeU16(mpHeader->mVersion);
    writer.writeU16(mpHeader->mTrackNum);
    writer.writeU32(mpHeader->mFrameNum);
    writer.writeS32(mpHeader->mLoopFrame);
    for (f32 value : mpHeader->mBaseTrans)
        writer.writeF32(value);
    for (f32 value : mpHeader->mBaseRot)
        writer.writeF32(value);
    // Each track writes its own key data, keyed by its side-table entry: tracks of a file may share key
    // data at one offset with different sizes.
    for (u32 i = 0; i < mpHeader->mTrackNum; ++i)
        writeTrack(writer, mpTracks[i], &mpTracks[i].mpKeys);
    for (u32 i = 0; i < mpHeader->mTrackNum; ++i) {
        const MotionTrack& track = mpTracks[i];
        writer.resolveObjectRef(&track.mpKeys);
        writeTable(writer, track.mpKeys, track.mKeySize);
        for (u32 pad = track.mKeySize; pad % 4 != 0; ++pad)
            writer.writeU8(0x01);
    }
    writer.flush();
    return true;
}

void TrackCursor::bind(const MotionTrack& track, f32 weight) {
    mpTrack = track.mpRecord;
    mStartFrame = 0;
    mpKey = track.mpKeys;
    mWeight = weight;
    mpFirstKey = track.mpKeys;
    mpEnd = track.mpKeys ? track.mpKeys + track.mKeySize : nullptr;
}
