#pragma once
// Lays out timeline ("SDL") files: header, track records, the string area, then each keyed track's key
// and value arrays.
#include "rScheduler.h"

#include <cstring>
#include <string>
#include <vector>

namespace timeline_test {

struct Key {
    u32 mFrame;
    u8 mMode;
};

struct TrackSpec {
    u8 mType = rScheduler::TypeNamed;
    u8 mPropertyType = 0;
    u32 mLineOrParent = 0;
    u32 mName = 0;  // string-area offset (`TimelineBuilder::string`)
    u32 mClassOrIndex = 0;
    std::vector<Key> mKeys;
    std::string mValues;  // the value array's bytes
};

template <class T>
void append(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

template <class T>
std::string values(const std::vector<T>& list) {
    std::string out;
    for (const T& value : list)
        append(out, value);
    return out;
}

class TimelineBuilder {
public:
    /// The string area starts with a byte of its own, so no string lies at offset 0 (a null value).
    TimelineBuilder() : mStrings(1, '\0') {}

    u32 string(const std::string& text) {
        const u32 at = u32(mStrings.size());
        mStrings += text;
        mStrings.push_back('\0');
        return at;
    }
    /// A resource reference: the class id, then the path.
    u32 resource(u32 classId, const std::string& path) {
        const u32 at = u32(mStrings.size());
        append(mStrings, classId);
        mStrings += path;
        mStrings.push_back('\0');
        return at;
    }
    /// Adds a track; its index.
    u32 add(const TrackSpec& track) {
        mTracks.push_back(track);
        return u32(mTracks.size() - 1);
    }

    u32 mFrameNum = 60;
    bool mIsFloorFrame = false;
    u32 mMarkerTrack = 0;
    u16 mVersion = 9;
    std::vector<TrackSpec> mTracks;

    std::string build() const {
        std::string out;
        append(out, rScheduler::kMagic);
        append(out, mVersion);
        append(out, u16(mTracks.size()));
        append(out, mFrameNum | (mIsFloorFrame ? rScheduler::kFloorFrame : 0));
        append(out, mMarkerTrack);
        const u32 strings = u32(20 + 24 * mTracks.size());
        append(out, strings);
        std::string arrays;
        const u32 arraysAt = strings + u32(mStrings.size());
        for (const TrackSpec& track : mTracks) {
            const u32 keys = arraysAt + u32(arrays.size());
            for (const Key& key : track.mKeys)
                append(arrays, key.mFrame | u32(key.mMode) << 24);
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

private:
    std::string mStrings;
};

}  // namespace timeline_test
