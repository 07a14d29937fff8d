#pragma once
// Effect lists ("efl") of the frame-rate-free effects: entries of generator, unit, extra and move record
// words into the data, a list-level generator and move record, and the resources the records name.
#if ZE_DX10
#include "ZeOffset.h"
#include "cResource.h"

class rEffectStrip;

class rEffectList : public cResource {
    ZE_CLASS(rEffectList, cResource)
public:
    static constexpr u32 kMagic = 0x004C4645;  // "EFL" + 0
    static constexpr u32 kVersion = 0x20070402;
    static constexpr u32 kHeaderSize = 32;
    static constexpr u32 kEntrySize = 16;
    static constexpr u32 kMoveTypeNum = 7;

    struct Header {
        u32 mMagic;
        u32 mVersion;
        u32 mDataSize;
        u32 mListNum;
        u32 mGeneratorWord;  // bits 0-7 generator type, 8-31 record offset
        u32 mMoveWord;       // bits 0-7 move type, 8-31 record offset
        f32 mFrameRate;
        u32 mZero;
    };
    static_assert(sizeof(Header) == kHeaderSize);
    /// Record words of one entry.
    struct Entry {
        u32 mGenerator;
        u32 mUnit;  // type byte: unit type 0-16
        u32 mExtra;
        u32 mMove;  // type byte: move type 0-6
    };
    static_assert(sizeof(Entry) == kEntrySize);

    /// The resources one entry's records name; a side table of the data.
    struct EffectListRefs {
        enum Error : u32 {
            ErrorTexture0 = 0x1,  // 0x2, 0x4: slots 1 and 2
            ErrorAnim = 0x8,
            ErrorModel = 0x10,
            ErrorStrip = 0x20,
            ErrorMoveStrip = 0x40,
            ErrorChild0 = 0x80,
            ErrorChild1 = 0x100,
            ErrorAnimEmpty = 0x200,
            ErrorModelEmpty = 0x400,
            ErrorMoveStripEmpty = 0x800,
            RenderTarget0 = 0x10000,  // 0x20000, 0x40000: slots 1 and 2
        };
        u32 mErrorFlags = 0;
        cResource* mpTexture[3] = {};  // textures or render-target textures
        cResource* mpAnim = nullptr;   // animation data, or the model of unit type 5
        rEffectStrip* mpStrip = nullptr;
        rEffectStrip* mpMoveStrip = nullptr;
        rEffectList* mpChildList[2] = {};
        f32 mTexelSize[2] = {1.0f, 1.0f};

        /// Gives every reference back and clears the error bits.
        void release();
    };

    rEffectList();
    ~rEffectList() override;

    void registerProperties(ZePropertyList& list) override;
    const char* getExtension() const override { return "efl"; }
    /// False for a wrong magic or version, a data size of 0 or beyond the file, entries beyond the data, or
    /// a record or extension block outside the data or too short for the fields its type reads.
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    void unload() override;

    f32 getFrameRate() const { return mFrameRate; }
    u32 getListNum() const { return mListNum; }
    u32 getUnitGeneratorType() const { return mGeneratorWord & 0xFF; }
    u32 getUnitMoveType() const { return mMoveWord & 0xFF; }
    u32 getGeneratorWord() const { return mGeneratorWord; }
    u32 getMoveWord() const { return mMoveWord; }
    ZeByteSpan getData() const { return ZeByteSpan(mpData, mDataSize); }
    /// Entry `i`'s record words; false outside the list.
    bool getEntry(u32 i, Entry& entry) const;
    /// Entry `i`'s references, and record `mListNum` the list's own when there is one; null past them.
    const EffectListRefs* getRefs(u32 i) const { return i < mRefsNum ? mpRefs + i : nullptr; }
    u32 getRefsNum() const { return mRefsNum; }
    /// The object, the data and the reference records.
    u32 getResourceSize() const;

private:
    /// True when every record and extension the entries and the list name fits the data.
    static bool checkRecords(const ZeByteSpan& data, u32 listNum, u32 generatorWord, u32 moveWord);
    void resolveRefs();
    void freeRefs();

    f32 mFrameRate = 0.0f;
    u8* mpData = nullptr;  // "Resource" heap
    u32 mDataSize = 0;
    u32 mListNum = 0;
    u32 mGeneratorWord = 0;
    u32 mMoveWord = 0;
    EffectListRefs* mpRefs = nullptr;  // "Resource" heap
    u32 mRefsNum = 0;
};
#endif
