#pragma once
// Camera lists ("LCM"): up to 65,535 slots, each empty or a camera track of F frames with a position, a
// target, an orientation and a field of view per frame. The file image stays as read; its records and
// arrays are reached through a table of cuts, one per slot.
#include "ZeOffset.h"
#include "ZeVector.h"
#include "cResource.h"

class rCameraList : public cResource {
    ZE_CLASS(rCameraList, cResource)
public:
    static constexpr u32 kMagic = 0x004D434C;  // "LCM" + 0
    static constexpr u16 kVersion = 1;

    struct Header {
        u32 mMagic = 0;
        u16 mVersion = 0;
        u16 mSlotNum = 0;  // N; N u32 record offsets follow, 0 = an empty slot
    };
    static_assert(sizeof(Header) == 8);

    struct Record {
        u32 mFrameNum = 0;  // F
        u32 mFovType = 0;
        f32 mAspect = 0;
        Off32<ZeFloat3> mPos;     // F positions
        Off32<ZeFloat3> mTarget;  // F target points
        Off32<ZeFloat4> mQuat;    // F orientations x, y, z, w
        Off32<f32> mFov;          // F fields of view
    };
    static_assert(sizeof(Record) == 28);

    /// One slot's track.
    struct Cut {
        u32 mFrameNum = 0;
        u32 mFovType = 0;
        f32 mAspect = 1.0f;
        const ZeFloat3* mpPos = nullptr;  // mFrameNum entries each
        const ZeFloat3* mpTarget = nullptr;
        const ZeFloat4* mpQuat = nullptr;
        const f32* mpFov = nullptr;
    };

    rCameraList();
    /// Frees the image.
    ~rCameraList() override;

    const char* getExtension() const override { return "lcm"; }
    /// Reads the whole file and checks the slot table and every record and array against it once;
    /// false for another magic or version and for anything outside the file, with no image left.
    bool load(ZeStream& stream) override;
    /// The cuts in the file layout; false, with nothing written, without an image and for more than 819
    /// used slots (the writer's 4,096 references).
    bool save(ZeStream& stream) override;
    void unload() override;

    /// The cut of slot `index`; null without an image, for an index at or beyond the slot count and for
    /// an empty slot.
    const Cut* getCut(u32 index) const;
    /// N; 0 without an image.
    u32 getSlotNum() const { return mSlotNum; }
    bool hasImage() const { return mpSlot != nullptr; }

protected:
    /// An image of `slotNum` empty slots and room for `cutNum` cuts, from the "Resource" heap; false when
    /// it cannot be had.
    bool allocImage(u32 slotNum, u32 cutNum);
    /// Frees the slot table, the cuts and the file; not the arrays a built image owns.
    void freeImage();
    /// Cut `cut` of the room taken by `allocImage`, placed in slot `index`.
    Cut& useCut(u32 index, u32 cut);

private:
    /// Fills the cuts from the file; false (with a message) at the first thing outside it.
    bool build(const ZeByteSpan& file, const Header& header);

    u8* mpFile = nullptr;  // the file as read; "Resource" heap, 16-byte aligned
    u32 mSlotNum = 0;
    Cut** mpSlot = nullptr;  // mSlotNum entries, null for an empty slot; the image exists while set
    Cut* mpCut = nullptr;    // the cuts the slots point to
};
