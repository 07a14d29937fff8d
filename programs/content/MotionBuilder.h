#pragma once
// Builds motion ("MOT") and motion-list ("LMT") files from small descriptions, in the layout the writers
// use, and encodes keys of every kind.
#include "ByteBuilder.h"
#include "ZeVector.h"
#include "rMotion.h"

#include <array>
#include <string>
#include <vector>

namespace motion_file {

inline void putBytes(std::string& out, const void* bytes, size_t size) {
    out.append(static_cast<const char*>(bytes), size);
}

template <class T>
void put(std::string& out, T value) {
    putBytes(out, &value, sizeof(T));
}

inline void pad(std::string& out, u32 alignment, char fill = 0) {
    while (out.size() % alignment != 0)
        out.push_back(fill);
}

/// Kind 1 to 4 samples: f32 x 3 each.
inline std::string samples(const std::vector<ZeVector3>& values) {
    std::string out;
    for (const ZeVector3& v : values) {
        put(out, v.x);
        put(out, v.y);
        put(out, v.z);
    }
    return out;
}

/// A kind-5 key. Tangent components given as NaN are absent; `sizeByte` 0 means the exact size.
inline std::string hermiteKey(const ZeVector3& value, u16 duration, const std::array<f32, 6>& tangents,
                              u8 sizeByte = 0) {
    std::string out(4, '\0');
    put(out, value.x);
    put(out, value.y);
    put(out, value.z);
    u8 flags = 0;
    for (u32 i = 0; i < 6; ++i) {
        if (tangents[i] == tangents[i]) {
            flags |= u8(1u << i);
            put(out, tangents[i]);
        }
    }
    out[0] = char(sizeByte ? sizeByte : u8(out.size()));
    out[1] = char(flags);
    std::memcpy(out.data() + 2, &duration, 2);
    return out;
}

inline constexpr f32 kAbsent = __builtin_nanf("");
inline const std::array<f32, 6> kNoTangents = {kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent};

/// A kind-6 key; `signs` bits 0-2 negate x, y, z.
inline u64 packedKey(u32 a, u32 b, u32 c, u32 signs, u32 duration) {
    return u64(a & 0x1FFFF) | u64(b & 0x1FFFF) << 17 | u64(c & 0x7FFFF) << 34 | u64(signs & 7) << 53 |
           u64(duration & 0xFF) << 56;
}

/// A kind-7 value.
inline u32 packed32(u32 a, u32 b, u32 c, u32 signs) {
    return (a & 0x1FF) | (b & 0x1FF) << 9 | (c & 0x7FF) << 18 | (signs & 7) << 29;
}

template <class T>
std::string words(const std::vector<T>& values) {
    std::string out;
    for (T value : values)
        put(out, value);
    return out;
}

struct TrackDesc {
    u8 mKind = 1;
    u8 mUsage = 0;
    u8 mJointType = 2;
    u8 mJointNo = 0;
    f32 mWeight = 1.0f;
    std::string mKeys;
    std::array<f32, 4> mEnd = {0, 0, 0, 1};
    s32 mShareKeysOf = -1;  // use the key block of this earlier track of the same array
};

/// A root-translation track moving `step` along z in each of `frameNum` frames: a gait moves by it alone. A
/// clip that loops at `loopFrame` ends on the value it continues from there (its entry's base translation,
/// step x (frameNum - loopFrame), carries the travel over the loop); one played once ends a step past its
/// last sample.
inline TrackDesc rootTravelTrack(f32 step, u32 frameNum, s32 loopFrame) {
    TrackDesc travel;
    travel.mKind = rMotion::KindVectorFrames;
    travel.mUsage = rMotion::UsageRootTranslation;
    std::vector<ZeVector3> steps;
    for (u32 f = 0; f < frameNum; ++f)
        steps.push_back({0.0f, 0.0f, step * f32(f)});
    travel.mKeys = samples(steps);
    travel.mEnd = {0.0f, 0.0f, step * f32(loopFrame < 0 ? frameNum : u32(loopFrame)), 0.0f};
    return travel;
}

/// Writes a record; the key-data offset is filled in later at `recordAt + 12`.
inline void putRecord(std::string& out, const TrackDesc& track) {
    put(out, track.mKind);
    put(out, track.mUsage);
    put(out, track.mJointType);
    put(out, track.mJointNo);
    put(out, track.mWeight);
    put(out, u32(track.mKeys.size()));
    put(out, u32(0));
    for (f32 value : track.mEnd)
        put(out, value);
}

struct MotDesc {
    u32 mFrameNum = 10;
    s32 mLoopFrame = -1;
    std::array<f32, 3> mBaseTrans = {1, 2, 3};
    std::array<f32, 4> mBaseRot = {0, 0, 0, 1};
    std::vector<TrackDesc> mTracks;
};

/// The MOT layout of the writer: header, records, then each track's keys padded to 4 with 0x01.
inline std::string buildMot(const MotDesc& motion) {
    std::string out;
    put(out, u32(0x00544F4D));
    put(out, u16(41));
    put(out, u16(motion.mTracks.size()));
    put(out, motion.mFrameNum);
    put(out, motion.mLoopFrame);
    for (f32 value : motion.mBaseTrans)
        put(out, value);
    for (f32 value : motion.mBaseRot)
        put(out, value);
    for (const TrackDesc& track : motion.mTracks)
        putRecord(out, track);
    for (size_t i = 0; i < motion.mTracks.size(); ++i) {
        putValue<u32>(out, u32(44 + 32 * i + 12), u32(out.size()));
        out += motion.mTracks[i].mKeys;
        pad(out, 4, 0x01);
    }
    return out;
}

struct SequenceDesc {
    std::array<u16, 32> mParam = {};
    std::vector<std::pair<u32, u32>> mEntries;  // flag bits, length
};

struct EntryDesc {
    bool mIsPresent = true;
    u32 mFrameNum = 30;
    s32 mLoopFrame = 0;
    std::array<f32, 3> mBaseTrans = {0, 0, 1};
    std::array<f32, 4> mBaseRot = {0, 0, 0, 1};
    SequenceDesc mSequence[2];
    std::vector<TrackDesc> mTracks;
    s32 mShareTracksOf = -1;     // use the track array of this earlier entry
    bool mIsShareCopied = true;  // a shared array is written again (as the writer does); false: only named
};

/// The LMT layout of the writer: slots; per present entry its header at a multiple of 16; per entry its
/// records, its not yet written key blocks and its sequence entries, each at a multiple of 4.
inline std::string buildLmt(const std::vector<EntryDesc>& entries) {
    std::string out;
    put(out, u32(0x00544D4C));
    put(out, u16(40));
    put(out, u16(entries.size()));
    out.append(4 * entries.size(), '\0');
    std::vector<u32> headerAt(entries.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const EntryDesc& entry = entries[i];
        if (!entry.mIsPresent)
            continue;
        pad(out, 16);
        headerAt[i] = u32(out.size());
        putValue<u32>(out, u32(8 + 4 * i), headerAt[i]);
        const std::vector<TrackDesc>& tracks =
            entry.mShareTracksOf >= 0 ? entries[entry.mShareTracksOf].mTracks : entry.mTracks;
        put(out, u32(0));
        put(out, u32(tracks.size()));
        put(out, entry.mFrameNum);
        put(out, entry.mLoopFrame);
        for (f32 value : entry.mBaseTrans)
            put(out, value);
        put(out, 0.0f);
        for (f32 value : entry.mBaseRot)
            put(out, value);
        for (const SequenceDesc& sequence : entry.mSequence) {
            for (u16 param : sequence.mParam)
                put(out, param);
            put(out, u32(sequence.mEntries.size()));
            put(out, u32(0));
        }
    }
    std::vector<u32> arrayAt(entries.size(), 0);
    std::vector<std::vector<u32>> keysAt(entries.size());
    // An entry's two sequences, each at a 4-byte boundary and named in its header.
    const auto putSequences = [&out](u32 header, const EntryDesc& entry) {
        for (u32 k = 0; k < 2; ++k) {
            pad(out, 4);
            putValue<u32>(out, header + 116 + 72 * k, u32(out.size()));
            for (const auto& [flags, length] : entry.mSequence[k].mEntries) {
                put(out, flags);
                put(out, length);
            }
        }
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        const EntryDesc& entry = entries[i];
        if (!entry.mIsPresent)
            continue;
        pad(out, 4);
        const bool isShared = entry.mShareTracksOf >= 0;
        const std::vector<TrackDesc>& tracks =
            isShared ? entries[entry.mShareTracksOf].mTracks : entry.mTracks;
        // A shared array is written again (as the writer does), its references pointing at the first copy;
        // or, not copied, the entry names the first copy alone.
        arrayAt[i] = isShared ? arrayAt[entry.mShareTracksOf] : u32(out.size());
        putValue<u32>(out, headerAt[i], arrayAt[i]);
        if (isShared && !entry.mIsShareCopied) {
            keysAt[i] = keysAt[entry.mShareTracksOf];
            putSequences(headerAt[i], entry);
            continue;
        }
        const u32 recordsAt = u32(out.size());
        for (const TrackDesc& track : tracks)
            putRecord(out, track);
        keysAt[i].resize(tracks.size());
        for (size_t t = 0; t < tracks.size(); ++t) {
            pad(out, 4);
            if (isShared) {
                keysAt[i][t] = keysAt[entry.mShareTracksOf][t];
            } else if (tracks[t].mShareKeysOf >= 0) {
                keysAt[i][t] = keysAt[i][tracks[t].mShareKeysOf];
            } else {
                keysAt[i][t] = u32(out.size());
                out += tracks[t].mKeys;
            }
            putValue<u32>(out, u32(recordsAt + 32 * t + 12), keysAt[i][t]);
        }
        putSequences(headerAt[i], entry);
    }
    return out;
}

}  // namespace motion_file
