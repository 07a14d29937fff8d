#include "rFacialAnimation.h"

#include "ModelStream.h"
#include "ZeStream.h"
#include "ZeStreamWriter.h"

ZE_CLASS_DEFINE(rFacialAnimation, cResource, Resource)

namespace {

ZeKeyRecord toRecord(const rFacialAnimation::Key& key) {
    return {f32(key.mFrame), key.mInterpolation, key.mValue, key.mRTanY, key.mLTanY,
            key.mRight,      key.mLeft,          key.mRTanX, key.mLTanX};
}

}  // namespace

rFacialAnimation::rFacialAnimation() { mAttr = 0x12; }

rFacialAnimation::~rFacialAnimation() { unload(); }

void rFacialAnimation::unload() {
    zeFreeAndClear(mppKeys);
    zeFreeAndClear(mpImage);
    mpHeader = nullptr;
    mpTracks = nullptr;
}

// Keeps the file as one image with a key pointer per track. An empty stream is refused and leaves what
// was loaded before; otherwise the old data goes, a wrong magic or version is refused without a report
// and any other fault is reported.
bool rFacialAnimation::load(ZeStream& stream) {
    if (stream.getSize() == 0)
        return false;
    unload();
    auto fail = [&](u32 offset, const char* reason) {
        unload();
        return fileRefused("rFacialAnimation", mPath, offset, reason);
    };
    ZeByteSpan file;
    const Header* header = readImageHeader<Header>(stream, mpImage, file, kMagic, kVersion);
    if (!header)
        return false;
    const u32 trackNum = header->mTrackNum;
    const Track* tracks = nullptr;
    if (const char* error =
            readHeaderRecords<Header>(file, trackNum, tracks, mppKeys, "more tracks than the file holds",
                                      "no room for the track table"))
        return fail(8, error);
    for (u32 t = 0; t < trackNum; ++t) {
        mppKeys[t] = tracks[t].mKeys.get(file, tracks[t].mKeyNum);
        if (!mppKeys[t])
            return fail(u32(sizeof(Header)) + t * u32(sizeof(Track)), "a track's keys lie outside the file");
    }
    mpHeader = header;
    mpTracks = tracks;
    return true;
}

// Writes the header and the tracks as loaded, with each track's key offset laid out anew: the keys follow
// the track table in track order. False with nothing loaded or a file too large.
bool rFacialAnimation::save(ZeStream& stream) {
    if (!mpHeader)
        return false;
    const u32 trackNum = mpHeader->mTrackNum;
    u64 end = sizeof(Header) + u64(trackNum) * sizeof(Track);
    for (u32 t = 0; t < trackNum; ++t)
        end += u64(mpTracks[t].mKeyNum) * sizeof(Key);
    if (!fileSizeFits("rFacialAnimation", mPath, end))
        return false;
    ZeStreamWriter writer(stream);
    writer.writeU32(mpHeader->mMagic);
    writer.writeU32(mpHeader->mVersion);
    writer.writeU32(trackNum);
    writer.writeU32(mpHeader->mFrameNum);
    writer.writeS32(mpHeader->mEyeJointNum[0]);
    writer.writeS32(mpHeader->mEyeJointNum[1]);
    u32 keysAt = u32(sizeof(Header)) + trackNum * u32(sizeof(Track));
    for (u32 t = 0; t < trackNum; ++t) {
        writer.writeU32(mpTracks[t].mKeyNum);
        writer.writeF32(mpTracks[t].mDefault);
        writer.writeU32(keysAt);
        keysAt += mpTracks[t].mKeyNum * u32(sizeof(Key));
    }
    for (u32 t = 0; t < trackNum; ++t)
        writeTable(writer, mppKeys[t], mpTracks[t].mKeyNum * u32(sizeof(Key)));
    writer.flush();
    return true;
}

u32 rFacialAnimation::findKey(u32 track, f32 frame) const {
    const Track* entry = getTrack(track);
    if (!entry)
        return 0;
    const Key* keys = mppKeys[track];
    const u32 above = findKeySegment(
        entry->mKeyNum, [keys](u32 k) { return f32(keys[k].mFrame); }, frame);
    return above > 0 ? above - 1 : 0;
}

f32 rFacialAnimation::evalSegment(u32 key, u32 nextKey, u32 track, f32 frame) const {
    const Track* entry = getTrack(track);
    if (!entry || key >= entry->mKeyNum || nextKey >= entry->mKeyNum)
        return 0.0f;
    const Key* keys = mppKeys[track];
    return evalKeySegment(toRecord(keys[key]), toRecord(keys[nextKey]), frame, entry->mDefault);
}

// The value at `frame` between key `key` and the next; the last key's value from the last key on, the
// default for a track without keys and 0 for an unknown track.
f32 rFacialAnimation::evalTrack(u32 track, u32 key, f32 frame) const {
    const Track* entry = getTrack(track);
    if (!entry)
        return 0.0f;
    const u32 keyNum = entry->mKeyNum;
    if (keyNum == 0)
        return entry->mDefault;
    if (key + 1 < keyNum)
        return evalSegment(key, key + 1, track, frame);
    return mppKeys[track][keyNum - 1].mValue;
}
