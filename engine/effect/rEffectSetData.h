#pragma once
// Effect set data ("esd"): one element parameter block with its trailing sections, and the resources it
// names.
#include "ElementParam.h"
#include "SetDataRefs.h"
#include "cResource.h"

class rEffectSetData : public cResource {
    ZE_CLASS(rEffectSetData, cResource)
public:
    static constexpr u32 kMagic = 0x00445345;  // "ESD" + 0
    static constexpr u32 kVersion = 0x20060714;
    static constexpr u32 kHeaderSize = 32;

    struct Header {
        u32 mMagic;
        u32 mVersion;
        u8 mType;
        u8 mKindA;
        u8 mShapeKind;
        u8 mOffsetNum;
        u8 mTextureSetNum;
        u8 mZero0[3];
        u32 mSizeD;
        u32 mSizeE;
        u32 mZero1[2];
    };
    static_assert(sizeof(Header) == kHeaderSize);

    rEffectSetData();
    ~rEffectSetData() override;

    void registerProperties(ZePropertyList& list) override;
    const char* getExtension() const override { return "esd"; }
    /// The header decides the layout. False for a wrong magic or version, a type, section A kind or shape
    /// kind out of range in the header or the block, or a file that is not the header plus that layout.
    bool load(ZeStream& stream) override;
    /// The header rebuilt from the block.
    bool save(ZeStream& stream) override;
    void unload() override;

    u32 getParamBuffSize() const { return mParamBuffSize; }
    ZeByteSpan getBlock() const { return ZeByteSpan(mpBuffer, mParamBuffSize); }
    const ElementParam::Layout& getLayout() const { return mLayout; }
    const SetDataRefs& getRefs() const { return mRefs; }

private:
    u32 mParamBuffSize = 0;
    u8* mpBuffer = nullptr;  // "Resource" heap
    ElementParam::Layout mLayout;
    SetDataRefs mRefs;
};
