#pragma once
// Lays out timeline ("SDL") files: header, track records, the string area, then each keyed track's key
// and value arrays.
#include "rScheduler.h"

#include <string>
#include <vector>

class rSchedulerWriter {
public:
    struct Key {
        u32 mFrame;
        u8 mMode;
    };

    struct TrackSpec {
        u8 mType = rScheduler::TypeNamed;
        u8 mPropertyType = 0;
        u32 mLineOrParent = 0;
        u32 mName = 0;  // string-area offset (`string`)
        u32 mClassOrIndex = 0;
        std::vector<Key> mKeys;
        std::string mValues;  // the value array's bytes
    };

    /// The string area starts with a byte of its own, so no string lies at offset 0 (a null value).
    rSchedulerWriter() : mStrings(1, '\0') {}

    /// Adds `text` to the string area; its offset.
    u32 string(const std::string& text);
    /// A resource reference: the class id, then the path.
    u32 resource(u32 classId, const std::string& path);
    /// Adds a track; its index.
    u32 add(const TrackSpec& track);
    /// The file's bytes.
    std::string build() const;

    /// Appends the bytes of `value` (little-endian).
    template <class T>
    static void append(std::string& out, T value) {
        out.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
    /// The bytes of a value array.
    template <class T>
    static std::string values(const std::vector<T>& list) {
        std::string out;
        for (const T& value : list)
            append(out, value);
        return out;
    }

    u32 mFrameNum = 60;
    bool mIsFloorFrame = false;
    u32 mMarkerTrack = 0;
    u16 mVersion = rScheduler::kVersion;
    std::vector<TrackSpec> mTracks;

private:
    std::string mStrings;
};
