#pragma once
// Facial animations ("fca"): keyed float tracks over frames; tracks 0-3 turn the right and left eyes,
// tracks from 4 on weigh the facial pattern's values. The file is kept whole and read in place.
#include "ZeKeyTrack.h"
#include "ZeOffset.h"
#include "cResource.h"

class rFacialAnimation : public cResource {
    ZE_CLASS(rFacialAnimation, cResource)
public:
    static constexpr u32 kMagic = 0x00414346;  // "FCA" + 0
    static constexpr u32 kVersion = 2;
    static constexpr s32 kNoJoint = -1;

    struct Header {
        u32 mMagic = 0;
        u32 mVersion = 0;
        u32 mTrackNum = 0;
        u32 mFrameNum = 0;
        s32 mEyeJointNum[2] = {};  // right, left; -1 = none
    };
    static_assert(sizeof(Header) == 24);

    /// A key as stored: the key record with a whole frame.
    struct Key {
        s32 mFrame = 0;
        u32 mInterpolation = 0;
        f32 mValue = 0;
        f32 mRTanY = 0;  // Bezier: value offset of the outgoing handle; Hermite: outgoing slope per frame
        f32 mLTanY = 0;  // Bezier: value offset of the incoming handle; Hermite: incoming slope per frame
        f32 mRight = 0;  // Hermite start value
        f32 mLeft = 0;   // Hermite end value
        f32 mRTanX = 0;  // Bezier: frame offset of the outgoing handle
        f32 mLTanX = 0;  // Bezier: frame offset of the incoming handle
    };
    static_assert(sizeof(Key) == sizeof(ZeKeyRecord));

    struct Track {
        u32 mKeyNum = 0;
        f32 mDefault = 0;
        Off32<Key> mKeys;  // from the start of the file
    };
    static_assert(sizeof(Track) == 12);

    rFacialAnimation();
    ~rFacialAnimation() override;

    const char* getExtension() const override { return "fca"; }
    /// Reads the whole file and checks every track's keys once. False and nothing read for an empty
    /// stream; false with the file freed for another magic or version, and with the path and byte
    /// offset in a debug line for a track table or keys outside the file.
    bool load(ZeStream& stream) override;
    /// The file in table order, keys right after the track table; false without a file.
    bool save(ZeStream& stream) override;
    void unload() override;

    /// The last key of `track` whose frame is not above `frame`; 0 when every key lies after it.
    u32 findKey(u32 track, f32 frame) const;
    /// The value at `frame` between the track's keys `key` and `nextKey`, by `key`'s interpolation.
    f32 evalSegment(u32 key, u32 nextKey, u32 track, f32 frame) const;
    /// The value at `frame` of the segment that starts at `key`: the last key's value from the last key
    /// on, the default of a track without keys.
    f32 evalTrack(u32 track, u32 key, f32 frame) const;

    bool hasData() const { return mpHeader != nullptr; }
    u32 getTrackNum() const { return mpHeader ? mpHeader->mTrackNum : 0; }
    u32 getFrameNum() const { return mpHeader ? mpHeader->mFrameNum : 0; }
    /// Eye 0 the right, 1 the left; -1 without a file.
    s32 getEyeJointNum(u32 eye) const { return mpHeader && eye < 2 ? mpHeader->mEyeJointNum[eye] : kNoJoint; }
    /// Track `track`'s entry, or null past the tracks.
    const Track* getTrack(u32 track) const { return track < getTrackNum() ? mpTracks + track : nullptr; }
    /// Track `track`'s keys (mKeyNum of them), or null past the tracks.
    const Key* getKeys(u32 track) const { return track < getTrackNum() ? mppKeys[track] : nullptr; }

private:
    u8* mpImage = nullptr;  // the file as read; "Resource" heap, 16-byte aligned
    const Header* mpHeader = nullptr;
    const Track* mpTracks = nullptr;
    const Key** mppKeys = nullptr;  // per track its keys in the image; "Resource" heap
};
