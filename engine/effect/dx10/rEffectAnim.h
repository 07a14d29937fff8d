#pragma once
// Animation data blocks ("ean") that the frame-rate-free effects read; kept and saved as read.
#if ZE_DX10
#include "ZeOffset.h"
#include "cResource.h"

class rEffectAnim : public cResource {
    ZE_CLASS(rEffectAnim, cResource)
public:
    static constexpr u32 kMagic = 0x004E4145;  // "EAN" + 0
    static constexpr u32 kVersion = 0x20060501;
    static constexpr u32 kHeaderSize = 16;
    static constexpr u32 kPatternSize = 32;  // a pattern set: cell array offset, cell count, cell size

    struct Header {
        u32 mMagic;
        u32 mVersion;
        u32 mDataSize;
        u32 mValue;  // kept with the data
    };
    static_assert(sizeof(Header) == kHeaderSize);

    rEffectAnim();
    ~rEffectAnim() override;

    const char* getExtension() const override { return "ean"; }
    /// False for a wrong magic or version and a data size of 0 or beyond the file.
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    void unload() override;

    ZeByteSpan getData() const { return ZeByteSpan(mpData, mDataSize); }
    /// The cell count of pattern set `set`: the u16 after the cell array's offset in its 32-byte record; 0
    /// when the record lies outside the data.
    u32 getCellNum(u32 set) const {
        u16 count = 0;
        return u64(set) * kPatternSize <= 0xFFFFFFFF && getData().read(set * kPatternSize + 4, count) ? count
                                                                                                      : 0;
    }
    /// Cell `cell` of pattern set `set` (x, y, width, height in texels); false when the set's record, its
    /// cell array or the cell lies outside the data or the cell is not below the set's count.
    bool getCell(u32 set, u32 cell, s16 (&rect)[4]) const;
    /// The nominal cell width and height of pattern set `set` in pixels; false when its record lies outside
    /// the data.
    bool getCellSize(u32 set, u16& width, u16& height) const {
        return u64(set) * kPatternSize <= 0xFFFFFFFF && getData().read(set * kPatternSize + 6, width) &&
               getData().read(set * kPatternSize + 8, height);
    }
    u32 getValue() const { return mValue; }

private:
    u32 mDataSize = 0;
    u32 mValue = 0;
    u8* mpData = nullptr;  // "Resource" heap
};
#endif
