#pragma once
// Motions ("MOT"): track records over joints and the root, their key data in seven encodings, and the
// evaluation of a track at any frame. Motion lists ("LMT") share the track layout and the evaluation.
#include "ZeOffset.h"
#include "cResource.h"

class ZeStreamWriter;
struct ZeVector3;
struct ZeQuaternion;
struct TrackCursor;
struct MotionTrack;

class rMotion : public cResource {
    ZE_CLASS(rMotion, cResource)
public:
    static constexpr u32 kMagic = 0x00544F4D;  // "MOT" + 0
    static constexpr u16 kVersion = 41;

    /// Key encodings.
    enum Kind : u8 {
        KindVectorFrames = 1,    // f32 x 3 per frame
        KindVectorConstant = 2,  // one f32 x 3
        KindRotationFrames = 3,  // quaternion x, y, z per frame; w rebuilt
        KindRotationConstant = 4,
        KindVectorHermite = 5,     // variable-length Hermite keys with durations
        KindRotationPacked = 6,    // 8-byte packed quaternion keys with durations
        KindRotationPacked32 = 7,  // one 4-byte packed quaternion per frame
    };
    static constexpr u32 kSampleSize = 12;    // bytes of one f32 x 3 frame
    static constexpr u32 kPackedKeySize = 8;  // bytes of one packed quaternion key
    enum Usage : u8 { UsageRotation, UsageTranslation, UsageScale, UsageRootRotation, UsageRootTranslation };

    struct Header {
        u32 mMagic = 0;
        u16 mVersion = 0;
        u16 mTrackNum = 0;
        u32 mFrameNum = 0;
        s32 mLoopFrame = 0;
        f32 mBaseTrans[3] = {};
        f32 mBaseRot[4] = {};  // quaternion x, y, z, w
    };
    static_assert(sizeof(Header) == 44);

    /// A track record of a motion or motion-list entry.
    struct Track {
        u8 mKind = 0;
        u8 mUsage = 0;
        u8 mJointType = 0;  // 2: the joint keeps its type
        u8 mJointNo = 0;
        f32 mWeight = 0;
        u32 mDataSize = 0;
        Off32<u8> mData;   // from the start of the file
        f32 mEnd[4] = {};  // the value at the motion's frame count
    };
    static_assert(sizeof(Track) == 32);

    rMotion();
    ~rMotion() override;

    const char* getExtension() const override { return "mot"; }
    /// Reads the whole file and checks every track's key data; false for another magic or version, a
    /// size of 0 (nothing read) and data outside the file.
    bool load(ZeStream& stream) override;
    /// Header, track records, then each track's key data padded to 4 bytes with 0x01; false without an
    /// image.
    bool save(ZeStream& stream) override;

    /// The header; null without an image.
    const Header* getHeader() const { return mpHeader; }
    u32 getTrackNum() const { return mpHeader ? mpHeader->mTrackNum : 0; }
    const MotionTrack& getTrack(u32 index) const;

    /// The value of a vector track (kinds 1, 2, 5) at `frame` (≥ 0) of a motion of `frameCount`
    /// frames: `defaultValue` when the cursor holds no track, zeros for other kinds.
    static ZeVector3& evalVectorTrack(const ZeVector3& defaultValue, TrackCursor& cursor, ZeVector3& out,
                                      f32 frame, f32 frameCount);
    /// The value of a rotation track (kinds 3, 4, 6, 7): the identity when the cursor holds no track,
    /// zeros for other kinds.
    static ZeQuaternion& evalRotationTrack(TrackCursor& cursor, ZeQuaternion& out, f32 frame, f32 frameCount);

    /// Decodes a kind-6 key's quaternion with the four-wide polynomial.
    static ZeQuaternion decodePacked(u64 key);
    /// The same decode, one polynomial value at a time.
    static ZeQuaternion decodePackedScalar(u64 key);
    /// The same decode with the library sine and cosine.
    static ZeQuaternion decodePackedLibrary(u64 key);
    /// Decodes a kind-7 value.
    static ZeQuaternion decodePacked32(u32 value);
    /// The odd polynomial that stands for the sine in the kind-6 decode.
    static f32 packedSine(f32 u);

    /// Checks a track's key data once at load: it lies in `file` at a multiple of 4 and holds what its
    /// kind needs (a kind-5 block is walked key by key). Fills `track` on success.
    static bool checkTrack(const ZeByteSpan& file, const Track& record, MotionTrack& track);
    /// Writes a track record with its key data as a forward reference under `keysKey`.
    static void writeTrack(ZeStreamWriter& writer, const MotionTrack& track, const void* keysKey);

private:
    void freeImage();

    u8* mpImage = nullptr;  // the file as read; "Resource" heap, 16-byte aligned
    const Header* mpHeader = nullptr;
    MotionTrack* mpTracks = nullptr;  // one per track record; "Resource" heap
};

/// One track as loaded: its record in the file image and its checked key-data block.
struct MotionTrack {
    const rMotion::Track* mpRecord = nullptr;
    const u8* mpKeys = nullptr;
    u32 mKeySize = 0;
};

inline const MotionTrack& rMotion::getTrack(u32 index) const { return mpTracks[index]; }

/// A motion layer's position in one track: the key last found and the frame it starts at.
struct TrackCursor {
    /// Starts at the first key, frame 0.
    void bind(const MotionTrack& track, f32 weight);
    void unbind() { *this = TrackCursor(); }

    const rMotion::Track* mpTrack = nullptr;  // null: no track
    f32 mStartFrame = 0;                      // where the current key starts
    const u8* mpKey = nullptr;                // the current key
    f32 mWeight = 0;                          // the caller's
    const u8* mpFirstKey = nullptr;           // the key-data block
    const u8* mpEnd = nullptr;
};
