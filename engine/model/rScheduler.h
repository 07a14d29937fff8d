#pragma once
// Timelines ("SDL"): tracks of keyed values over a frame range that the scheduler unit plays over units,
// systems and their published properties.
#include "ZeOffset.h"
#include "cResource.h"

class rScheduler : public cResource {
    ZE_CLASS(rScheduler, cResource)
public:
    static constexpr u32 kMagic = 0x004C4453;  // "SDL" + 0
    static constexpr u16 kVersion = 9;
    static constexpr u32 kLineNum = 32;

    enum TrackType : u8 {
        TypeNamed = 1,  // a name, no behaviour
        TypeUnit,       // creates a unit of its class on its move line
        TypeSystem,     // binds the system of its class
        TypeBlank,      // no name, no behaviour
        TypeObject,     // binds the object a property of the parent designates
        TypeInteger,    // s32 values
        TypeVector,     // f32 x 4 values
        TypeFloat,      // f32 values
        TypeBool,       // u8 values, bit 0
        TypeObjectRef,  // u32 track indices, 0 = null
        TypeResource,   // u32 string-area offsets of resource references, 0 = null
        TypeString,     // u32 string-area offsets of strings, 0 = null
        TypeEvent,      // u32 event arguments
        TypeNum
    };
    enum KeyMode : u8 { ModeStep, ModeRamp, ModeTrigger, ModeLinear, ModeRamp2, ModeSpline };
    static constexpr u32 kFloorFrame = 0x01000000;  // bit of the frame word

    struct Header {
        u32 mMagic = 0;
        u16 mVersion = 0;
        u16 mTrackNum = 0;
        u32 mFrameWord = 0;    // frame count in bits 0-23, flags above
        u32 mMarkerTrack = 0;  // 0: no markers
        u32 mStrings = 0;      // offset of the string area
    };
    static_assert(sizeof(Header) == 20);

    struct TrackRecord {
        u8 mType = 0;
        u8 mPropertyType = 0;  // the type code the bound property should have
        u16 mKeyNum = 0;
        u32 mLineOrParent = 0;  // unit tracks: the move line; value tracks: the parent track's index
        u32 mName = 0;          // string-area offset
        u32 mClassOrIndex = 0;  // unit and system tracks: the class id; value tracks: the array index
        u32 mKeys = 0;          // u32 keys: frame in bits 0-23, mode above
        u32 mValues = 0;
    };
    static_assert(sizeof(TrackRecord) == 24);

    /// One track as loaded: its record and what its offsets name, each checked at load.
    struct Track {
        const TrackRecord* mpRecord = nullptr;
        const char* mpName = nullptr;        // null for blank tracks
        ZeClassInfo* mpClass = nullptr;      // unit and system tracks; null when not registered
        const u8* mpKeys = nullptr;          // keyed tracks: mKeyNum u32 keys
        const u8* mpValues = nullptr;        // keyed tracks: mKeyNum values of the type's size
        cResource** mppResources = nullptr;  // resource tracks: one per key, each holding a reference
        const char** mppStrings = nullptr;   // string tracks: one per key

        u32 getType() const { return mpRecord->mType; }
        u32 getKeyNum() const { return mpRecord->mKeyNum; }
        u32 getKeyFrame(u32 key) const { return getKey(key) & 0xFFFFFF; }
        u32 getKeyMode(u32 key) const { return getKey(key) >> 24; }
        u32 getKey(u32 key) const;
        /// Value `key` as a u32 word (integer, float bits, track index, argument).
        u32 getWord(u32 key) const;
        f32 getFloat(u32 key) const;
        /// Component `component` of vector value `key`.
        f32 getComponent(u32 key, u32 component) const;
        u8 getByte(u32 key) const { return mpValues[key]; }
    };

    rScheduler();
    /// Releases the referenced resources and frees the image.
    ~rScheduler() override;

    const char* getExtension() const override { return "sdl"; }
    /// Reads the whole file, checks every offset and requests the resources it references; false for
    /// another magic or version and for anything outside the file, with every reference given back.
    bool load(ZeStream& stream) override;

    u32 getTrackNum() const { return mpHeader ? mpHeader->mTrackNum : 0; }
    u32 getFrameNum() const { return mpHeader ? mpHeader->mFrameWord & 0xFFFFFF : 0; }
    bool isFloorFrame() const { return mpHeader && (mpHeader->mFrameWord & kFloorFrame) != 0; }
    /// The marker track's index; 0 without markers.
    u32 getMarkerTrack() const { return mpHeader ? mpHeader->mMarkerTrack : 0; }
    const Track& getTrack(u32 index) const { return mpTracks[index]; }
    /// Bytes of one value of a keyed track type; 0 for other types.
    static u32 valueSize(u32 type);

private:
    /// Fills the track table; false (with a message) at the first bad record.
    bool build(const ZeByteSpan& file);
    bool buildValues(const ZeByteSpan& strings, Track& track, u32 index);
    /// The zero-terminated string at `offset` of the string area, or null.
    static const char* stringAt(const ZeByteSpan& strings, u32 offset);
    void freeImage();

    u8* mpImage = nullptr;  // the file as read; "Resource" heap, 16-byte aligned
    const Header* mpHeader = nullptr;
    Track* mpTracks = nullptr;  // one per track; "Resource" heap, as are the per-key pointer arrays
};
