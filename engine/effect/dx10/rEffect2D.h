#pragma once
// 2D screen effect lists ("e2d"): a list head naming three render-target textures and three textures, and
// entries whose records name an animation data block and textures.
#if ZE_DX10
#include "ZeOffset.h"
#include "cResource.h"

class rEffectAnim;

class rEffect2D : public cResource {
    ZE_CLASS(rEffect2D, cResource)
public:
    static constexpr u32 kMagic = 0x00443245;  // "E2D" + 0
    static constexpr u32 kVersion = 0x20070314;
    static constexpr u32 kHeaderSize = 32;
    static constexpr u32 kListHeadSize = 400;
    static constexpr u32 kEntrySize = 16;
    static constexpr u32 kRecordSize = 352;  // through the animation name at +288

    struct Header {
        u32 mMagic;
        u32 mVersion;
        u32 mDataSize;
        u32 mListNum;
        f32 mFrameRate;
        u32 mZero[3];
    };
    static_assert(sizeof(Header) == kHeaderSize);

    /// The resources an entry's record names; a side table of the data.
    struct Effect2DRefs {
        enum Error : u32 {
            ErrorTexture0 = 0x1,  // 0x2, 0x4: textures 1 and 2
            ErrorAnim = 0x8,
            ErrorAnimEmpty = 0x10,
        };
        u32 mErrorFlags = 0;
        cResource* mpTexture[3] = {};
        rEffectAnim* mpAnim = nullptr;
    };

    rEffect2D();
    ~rEffect2D() override;

    void registerProperties(ZePropertyList& list) override;
    const char* getExtension() const override { return "e2d"; }
    /// False for a wrong magic or version, a data size of 0 or beyond the file, entries beyond the data, or
    /// a record outside the data or too short for the names it holds.
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    void unload() override;

    f32 getFrameRate() const { return mFrameRate; }
    u32 getListNum() const { return mListNum; }
    ZeByteSpan getData() const { return ZeByteSpan(mpData, mDataSize); }
    /// Entry `i`'s references; null outside the list.
    const Effect2DRefs* getRefs(u32 i) const { return i < mRefsNum ? mpRefs + i : nullptr; }
    cResource* getRenderTarget(u32 i) const { return i < 3 ? mpRenderTarget[i] : nullptr; }
    u32 getRenderTargetNum() const { return mRenderTargetNum; }
    cResource* getTexture(u32 i) const { return i < 3 ? mpTexture[i] : nullptr; }
    /// The object, the data and the reference records.
    u32 getResourceSize() const;

private:
    void releaseRefs();
    void resolveRefs();

    f32 mFrameRate = 0.0f;
    u8* mpData = nullptr;  // "Resource" heap
    u32 mDataSize = 0;
    u32 mListNum = 0;
    Effect2DRefs* mpRefs = nullptr;  // mListNum records, "Resource" heap
    u32 mRefsNum = 0;
    cResource* mpRenderTarget[3] = {};
    u32 mRenderTargetNum = 0;
    cResource* mpTexture[3] = {};
};
#endif
