/*
 * Serialises animation and pattern descriptions into byte strings. A caller fills a description,
 * partly through its add method, and passes it to the matching build function, which leaves it
 * unchanged. Both builders walk their list twice: the first pass writes the fixed-size table with
 * offsets computed ahead, the second appends the variable-length data those offsets name. Both
 * passes must therefore keep the same order.
 */
#pragma once
// Lays out facial animation ("FCA") and facial pattern ("FCP") files from small descriptions, keys and data
// blocks in table order without gaps.
#include "ByteBuilder.h"
#include "rFacialAnimation.h"
#include "rFacialPattern.h"

#include <string>
#include <vector>

struct FacialAnimationDesc {
    struct Track {
        f32 mDefault = 0.0f;
        std::vector<rFacialAnimation::Key> mKeys;
    };
    u32 mVersion = rFacialAnimation::kVersion;
    u32 mFrameNum = 100;
    s32 mEyeJointNum[2] = {-1, -1};
    std::vector<Track> mTracks;

    // The reference points into `mTracks`, and a later call may reallocate that vector, so finish
    // with one track before adding the next.
    Track& addTrack(f32 defaultValue, std::vector<rFacialAnimation::Key> keys = {}) {
        return mTracks.emplace_back(Track{defaultValue, std::move(keys)});
    }
    static rFacialAnimation::Key key(s32 frame, u32 interpolation, f32 value) {
        rFacialAnimation::Key k;
        k.mFrame = frame;
        k.mInterpolation = interpolation;
        k.mValue = value;
        return k;
    }
};

inline std::string buildFacialAnimation(const FacialAnimationDesc& d) {
    std::string bytes;
    appendBytes(bytes, rFacialAnimation::kMagic);
    appendBytes(bytes, d.mVersion);
    appendBytes(bytes, u32(d.mTracks.size()));
    appendBytes(bytes, d.mFrameNum);
    appendBytes(bytes, d.mEyeJointNum);
    // Offsets count from the start of the file, so the first key block lies behind the header and
    // the whole track table. The fields appended one by one must add up to exactly these struct
    // sizes.
    u32 keysAt = u32(sizeof(rFacialAnimation::Header) + d.mTracks.size() * sizeof(rFacialAnimation::Track));
    for (const FacialAnimationDesc::Track& track : d.mTracks) {
        appendBytes(bytes, u32(track.mKeys.size()));
        appendBytes(bytes, track.mDefault);
        appendBytes(bytes, keysAt);
        // With 2 keys in the first track, the second track's offset lies 2 * sizeof(Key) further
        // on; a track without keys shares its offset with the next one.
        keysAt += u32(track.mKeys.size() * sizeof(rFacialAnimation::Key));
    }
    for (const FacialAnimationDesc::Track& track : d.mTracks) {
        for (const rFacialAnimation::Key& key : track.mKeys)
            appendBytes(bytes, key);
    }
    return bytes;
}

struct FacialPatternDesc {
    struct Entry {
        rFacialPattern::Entry mRecord;
        std::vector<f32> mValues;  // four floats per rotation value, three per other value
    };
    u16 mVersion = rFacialPattern::kVersion;
    u32 mKept[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
    std::vector<Entry> mEntries;

    /// An entry of `channel` on joint `jointNo` with the base value and its targets.
    Entry& addEntry(u8 channel, u8 layout, u8 jointNo, std::vector<f32> values) {
        Entry& entry = mEntries.emplace_back();
        entry.mRecord.mLayout = layout;
        entry.mRecord.mChannel = channel;
        entry.mRecord.mKept0 = 0x5A;
        entry.mRecord.mJointNo = jointNo;
        entry.mRecord.mKept1 = 0x66666666;
        entry.mValues = std::move(values);
        return entry;
    }
};

inline std::string buildFacialPattern(const FacialPatternDesc& d) {
    std::string bytes;
    appendBytes(bytes, rFacialPattern::kMagic);
    appendBytes(bytes, d.mVersion);
    appendBytes(bytes, u16(d.mEntries.size()));
    appendBytes(bytes, d.mKept);
    u32 dataAt = u32(sizeof(rFacialPattern::Header) + d.mEntries.size() * sizeof(rFacialPattern::Entry));
    for (const FacialPatternDesc::Entry& entry : d.mEntries) {
        rFacialPattern::Entry record = entry.mRecord;
        // Size and offset are set on the copy, replacing whatever `mRecord` held: 6 floats give 24
        // bytes, so the next entry's data starts 24 bytes later.
        record.mDataSize = u32(entry.mValues.size() * sizeof(f32));
        record.mData = Off32<f32>(dataAt);
        appendBytes(bytes, record);
        dataAt += record.mDataSize;
    }
    for (const FacialPatternDesc::Entry& entry : d.mEntries) {
        for (f32 value : entry.mValues)
            appendBytes(bytes, value);
    }
    return bytes;
}
