/*
 * Gathers strings, resource references and tracks, then lays them out as the image
 * `rScheduler::load` reads; offsets from `string` and `resource` and indices from `add` go into
 * later specs and values.
 */
#include "rSchedulerWriter.h"

u32 rSchedulerWriter::string(const std::string& text) {
    const u32 at = u32(mStrings.size());
    mStrings += text;
    mStrings.push_back('\0');
    return at;
}

u32 rSchedulerWriter::resource(u32 classId, const std::string& path) {
    const u32 at = u32(mStrings.size());
    // No padding precedes the id, so it may be unaligned; the loader reads it at this offset and
    // the path 4 bytes on.
    append(mStrings, classId);
    mStrings += path;
    mStrings.push_back('\0');
    return at;
}

u32 rSchedulerWriter::add(const TrackSpec& track) {
    mTracks.push_back(track);
    return u32(mTracks.size() - 1);
}

// The file's bytes: the header, the track records, the strings, then each track's keys (the frame with the
// mode in the top byte) followed by its values.
std::string rSchedulerWriter::build() const {
    constexpr u32 kHeaderSize = 20;
    constexpr u32 kTrackSize = 24;
    std::string out;
    append(out, rScheduler::kMagic);
    append(out, mVersion);
    append(out, u16(mTracks.size()));
    append(out, mFrameNum | (mIsFloorFrame ? rScheduler::kFloorFrame : 0));
    append(out, mMarkerTrack);
    // Two tracks give 20 + 24 * 2 = 68. String offsets count from here, key and value offsets from
    // the file's start.
    const u32 strings = u32(kHeaderSize + kTrackSize * mTracks.size());
    append(out, strings);
    std::string arrays;
    const u32 arraysAt = strings + u32(mStrings.size());
    for (const TrackSpec& track : mTracks) {
        const u32 keys = arraysAt + u32(arrays.size());
        for (const Key& key : track.mKeys)
            append(arrays, key.mFrame | u32(key.mMode) << 24);
        // Taken after the keys are appended: 3 keys put the values 12 bytes past `keys`.
        const u32 valuesAt = arraysAt + u32(arrays.size());
        arrays += track.mValues;
        append(out, track.mType);
        append(out, track.mPropertyType);
        append(out, u16(track.mKeys.size()));
        append(out, track.mLineOrParent);
        append(out, track.mName);
        append(out, track.mClassOrIndex);
        append(out, keys);
        append(out, valuesAt);
    }
    return out + mStrings + arrays;
}
