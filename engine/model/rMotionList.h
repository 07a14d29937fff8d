#pragma once
// Motion lists ("LMT"): a table of motions, each a 192-byte entry header with its frame count, loop frame,
// root displacement per loop and two sequence tables, over track records and key data laid out as in
// motions. Entries may share track arrays and tracks may share key data.
#include "rMotion.h"

class rMotionList : public cResource {
    ZE_CLASS(rMotionList, cResource)
public:
    static constexpr u32 kMagic = 0x00544D4C;  // "LMT" + 0
    static constexpr u16 kVersion = 40;
    static constexpr u32 kSequenceNum = 2;
    static constexpr u32 kSequenceParamNum = 32;

    struct Header {
        u32 mMagic = 0;
        u16 mVersion = 0;
        u16 mEntryNum = 0;  // M; M u32 entry-header offsets follow, 0 = no motion
    };
    static_assert(sizeof(Header) == 8);

    /// A span of frames with flag bits for the game's character code.
    struct SequenceEntry {
        u32 mFlags = 0;
        u32 mLength = 0;  // frames
    };
    static_assert(sizeof(SequenceEntry) == 8);

    struct SequenceTable {
        u16 mParam[kSequenceParamNum] = {};
        u32 mEntryNum = 0;
        Off32<SequenceEntry> mEntries;
    };
    static_assert(sizeof(SequenceTable) == 72);

    struct EntryHeader {
        Off32<rMotion::Track> mTracks;
        u32 mTrackNum = 0;
        u32 mFrameNum = 0;
        s32 mLoopFrame = 0;      // negative: the motion does not loop
        f32 mBaseTrans[3] = {};  // root translation over one loop
        f32 mUnused = 0;         // written as 0
        f32 mBaseRot[4] = {};    // root rotation over one loop, quaternion x, y, z, w
        SequenceTable mSequence[kSequenceNum];
    };
    static_assert(sizeof(EntryHeader) == 192);

    /// One motion of the list as loaded.
    struct Motion {
        const EntryHeader* mpHeader = nullptr;
        const MotionTrack* mpTracks = nullptr;  // mpHeader->mTrackNum of them
        const SequenceEntry* mpSequence[kSequenceNum] = {};
        u32 mAttr = 0;  // the game's attribute bits of the motion; not in the file

        u32 getTrackNum() const { return mpHeader->mTrackNum; }
        u32 getFrameNum() const { return mpHeader->mFrameNum; }
        s32 getLoopFrame() const { return mpHeader->mLoopFrame; }
    };

    rMotionList();
    ~rMotionList() override;

    const char* getExtension() const override { return "lmt"; }
    /// Reads the whole file and checks every offset, alignment and key block once; false for another
    /// magic or version, a size of 0 (nothing read) and anything outside the file.
    bool load(ZeStream& stream) override;
    /// The list in its file layout; shared key data is written once. False without an image, and when
    /// the writer cannot get its reference table.
    bool save(ZeStream& stream) override;
    void unload() override;

    /// M.
    u32 getMotionNum() const { return mpHeader ? mpHeader->mEntryNum : 0; }
    /// The motion in slot `index`; null for an empty slot and an index ≥ M.
    const Motion* getMotion(u32 index) const;
    /// The motion a motion number names in this list (its low byte; the bank bits are the caller's); null
    /// for 0xFFFF. Entries from 256 on are never named.
    const Motion* findMotion(u32 number) const;
    /// ORs `bits` into the attribute word of the motion in slot `index`; nothing for an empty slot or an
    /// index ≥ M.
    void addMotionAttr(u32 index, u32 bits);

private:
    /// Fills the motions and the shared track tables; false (with a message) at the first bad offset.
    bool build(const ZeByteSpan& file);
    bool buildTracks(const ZeByteSpan& file, u32 motionNum);

    u8* mpImage = nullptr;  // the file as read; "Resource" heap, 16-byte aligned
    const Header* mpHeader = nullptr;
    Motion* mpMotions = nullptr;      // M of them; "Resource" heap
    MotionTrack* mpTracks = nullptr;  // one per record of each distinct track array; "Resource" heap
};
