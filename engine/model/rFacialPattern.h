#pragma once
// Facial patterns ("fcp"): entries that bind a joint channel to a base value and, in per-track layouts,
// one target value per weight track of a facial animation. The file is kept whole and read in place.
#include "ZeOffset.h"
#include "cResource.h"

class rFacialPattern : public cResource {
    ZE_CLASS(rFacialPattern, cResource)
public:
    static constexpr u32 kMagic = 0x00504346;  // "FCP" + 0
    static constexpr u16 kVersion = 1;

    enum Channel : u8 { ChannelRotation = 0, ChannelTranslation = 1, ChannelScale = 2 };

    struct Header {
        u32 mMagic = 0;
        u16 mVersion = 0;
        u16 mEntryNum = 0;
        u32 mKept[4] = {};
    };
    static_assert(sizeof(Header) == 24);

    struct Entry {
        u8 mLayout = 0;  // 3 (rotation) or 1 (translation, scale): a value per weight track follows the base
        u8 mChannel = 0;
        u8 mKept0 = 0;
        u8 mJointNo = 0;
        u32 mKept1 = 0;
        u32 mDataSize = 0;  // bytes
        Off32<f32> mData;   // from the start of the file
    };
    static_assert(sizeof(Entry) == 16);

    /// Bytes of one value of a channel: a quaternion for rotations, a vector for the others.
    static u32 valueSize(u32 channel) { return channel == ChannelRotation ? 16 : 12; }
    /// True when the entry holds a value per weight track after its base value.
    static bool isPerTrack(const Entry& entry) {
        return entry.mLayout == (entry.mChannel == ChannelRotation ? 3 : 1);
    }

    rFacialPattern();
    ~rFacialPattern() override;

    const char* getExtension() const override { return "fcp"; }
    /// Reads the whole file and checks every entry's data once. False and nothing read for an empty
    /// stream; false with the file freed for another magic or version, and with the path and byte offset
    /// in a debug line for an entry table or data outside the file, or data that are not whole values
    /// (at least the base value).
    bool load(ZeStream& stream) override;
    /// The file in table order, data blocks right after the entry table; false without a file.
    bool save(ZeStream& stream) override;
    void unload() override;

    bool hasData() const { return mpHeader != nullptr; }
    u32 getEntryNum() const { return mpHeader ? mpHeader->mEntryNum : 0; }
    /// Entry `index`, or null past the entries.
    const Entry* getEntry(u32 index) const { return index < getEntryNum() ? mpEntries + index : nullptr; }
    /// Values in entry `index`'s data block: the base and its targets.
    u32 getValueNum(u32 index) const {
        return index < getEntryNum() ? mpEntries[index].mDataSize / valueSize(mpEntries[index].mChannel) : 0;
    }
    /// Value `value` of entry `index` (four floats for rotations, three for the others), or null past
    /// the entry's values.
    const f32* getValue(u32 index, u32 value) const {
        return value < getValueNum(index) ? mppData[index] + value * valueSize(mpEntries[index].mChannel) / 4
                                          : nullptr;
    }

private:
    u8* mpImage = nullptr;  // the file as read; "Resource" heap, 16-byte aligned
    const Header* mpHeader = nullptr;
    const Entry* mpEntries = nullptr;
    const f32** mppData = nullptr;  // per entry its data block in the image; "Resource" heap
};
