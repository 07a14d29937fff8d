#pragma once
// Effect set data lists ("esl"): the element blocks of an effect with their build values, the root
// mover's block with its two shape sections, a tail section, and the resources they name.
#include "ElementParam.h"
#include "SetDataRefs.h"
#include "cResource.h"

class rEffectSetDataList : public cResource {
    ZE_CLASS(rEffectSetDataList, cResource)
public:
    static constexpr u32 kMagic = 0x004C5345;  // "ESL" + 0
    static constexpr u32 kVersion = 0x20060714;
    static constexpr u32 kHeaderSize = 32;
    static constexpr u32 kEntrySize = 64;
    static constexpr u32 kRootSize = 176;
    static constexpr u32 kRootTailSize = 56;  // u32 in the root block
    static constexpr u32 kRootStripName = 64;

    struct Header {
        u32 mMagic;
        u32 mVersion;
        u32 mSetDataNum;
        u8 mShapeKindA;
        u8 mShapeKindB;
        u8 mGeneratorMode;
        u8 mZero0;
        u32 mSetAreaSize;
        u32 mTailSize;
        u32 mZero1[2];
    };
    static_assert(sizeof(Header) == kHeaderSize);
    /// One set: where its block lies, the group and material it belongs to, and its build values.
    struct SetDataEntry {
        u32 mBlock;       // from the start of the data, inside the set area
        s32 mGroupNo;     // -1 matches any
        s32 mMaterialNo;  // -1 matches any
        u8 mBuildValues[52];
    };
    static_assert(sizeof(SetDataEntry) == kEntrySize);

    rEffectSetDataList();
    ~rEffectSetDataList() override;

    void registerProperties(ZePropertyList& list) override;
    const char* getExtension() const override { return "esl"; }
    /// The header decides the layout. False for a wrong magic or version, a file that is not the header
    /// plus that layout, entries beyond the set area, a block outside it or not fitting it, a type, kind or
    /// shape kind out of range; nothing is resolved then.
    bool load(ZeStream& stream) override;
    /// The header rebuilt from the root block.
    bool save(ZeStream& stream) override;
    void unload() override;

    u32 getSetDataNum() const { return mSetDataNum; }
    u32 getParamBuffSize() const { return mParamBuffSize; }
    bool getGeneratorMode() const { return mGeneratorMode; }
    ZeByteSpan getData() const { return ZeByteSpan(mpBuffer, mParamBuffSize); }
    /// Entry `i`; false outside the list.
    bool getEntry(u32 i, SetDataEntry& entry) const;
    /// Set `i`'s block and its layout; false outside the list.
    bool getBlock(u32 i, ZeByteSpan& block, ElementParam::Layout& layout) const;
    /// Offsets in the data of the root block and its sections (0 for a section of size 0).
    u32 getRootParam() const { return mRootParam; }
    u32 getRootShape(u32 index) const { return index < 2 ? mRootShape[index] : 0; }
    u32 getTail() const { return mTail; }
    /// Set `i`'s references; record `mSetDataNum` and `mSetDataNum` + 1 are the root shapes A and B.
    const SetDataRefs* getRefs(u32 i) const { return i < mRefsNum ? mpRefs + i : nullptr; }
    u32 getRefsNum() const { return mRefsNum; }

private:
    /// True when every entry's block lies inside the set area with a valid layout.
    static bool checkSets(const ZeByteSpan& data, u32 setNum, u32 setAreaSize);
    void freeRefs();

    u32 mSetDataNum = 0;
    u32 mSetAreaSize = 0;
    u32 mParamBuffSize = 0;
    u8* mpBuffer = nullptr;  // "Resource" heap
    bool mGeneratorMode = false;
    u32 mRootParam = 0;
    u32 mRootShape[2] = {};
    u32 mRootShapeSize[2] = {};
    u32 mTail = 0;
    SetDataRefs* mpRefs = nullptr;  // mSetDataNum + 2, "Resource" heap
    u32 mRefsNum = 0;
};
