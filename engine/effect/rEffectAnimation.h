#pragma once
// Texture-pattern tables ("efa"): patterns, pattern animations as runs of frame entries, and pattern lists.
#include "ZeOffset.h"
#include "cResource.h"

class rEffectAnimation : public cResource {
    ZE_CLASS(rEffectAnimation, cResource)
public:
    static constexpr u32 kMagic = 0x00414645;  // "EFA" + 0
    static constexpr u32 kVersion = 0x20051116;
    static constexpr u32 kHeaderSize = 16;

    struct Header {
        u32 mMagic;
        u32 mVersion;
        u16 mPatNum;
        u16 mSeqDataNum;
        u8 mSeqNum;
        u8 mZero;
        u16 mPatListNum;
    };
    static_assert(sizeof(Header) == kHeaderSize);
    /// A texture cell with its pivot and texture-set number.
    struct Pattern {
        u16 mX, mY, mW, mH;
        s16 mPivotX, mPivotY;
        u8 mTextureSet;
        u8 mUnused[3];
    };
    static_assert(sizeof(Pattern) == 16);
    /// One frame of an animation: a pattern held for a count, with jump and end bits.
    struct FrameEntry {
        u16 mPattern;
        u8 mFlags;  // bits 0-4 hold count, 5 backward jump, 6 forward jump, 7 end
        u8 mJump;   // entries
    };
    static_assert(sizeof(FrameEntry) == 4);

    rEffectAnimation();
    ~rEffectAnimation() override;

    void registerProperties(ZePropertyList& list) override;
    /// Group "Header" with the four counts.
    virtual void registerHeaderProperties(ZePropertyList& list);
    const char* getExtension() const override { return "efa"; }
    /// False for a wrong magic or version, sections adding up to 0 or a file whose size is not the header
    /// plus the sections.
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    void unload() override;

    /// Bytes of the sections of these counts.
    static u32 sectionsSize(u32 patNum, u32 seqNum, u32 seqDataNum, u32 patListNum);

    // Checked accessors: null (or false) outside their counts.
    const Pattern* getPattern(u32 i) const {
        return mpData && i < mPatNum ? reinterpret_cast<const Pattern*>(mpData) + i : nullptr;
    }
    /// The number of the first frame entry of animation `s`.
    bool getFirstFrame(u32 s, u32& entry) const;
    const FrameEntry* getFrameEntry(u32 i) const {
        return mpSeqData && i < mSeqDataNum ? mpSeqData + i : nullptr;
    }
    /// Pattern list `i` (16 bytes).
    const u8* getPatternList(u32 i) const;

    u16 getPatNum() const { return mPatNum; }
    u16 getSeqDataNum() const { return mSeqDataNum; }
    u8 getSeqNum() const { return mSeqNum; }
    u32 getPatListNum() const { return mPatListNum; }

private:
    u16 mPatNum = 0;
    u16 mSeqDataNum = 0;
    u8 mSeqNum = 0;
    u32 mPatListNum = 0;
    u8* mpData = nullptr;       // the patterns; the sections in file order, "Resource" heap
    u32* mpSeqTable = nullptr;  // into mpData
    FrameEntry* mpSeqData = nullptr;
    u8* mpPatList = nullptr;  // null without pattern lists
    u32 mDataSize = 0;
};
