/*
 * Reads a 2D effect list file, checks its layout, keeps the body as one block and loads the render
 * targets, textures and animations the body names. load checks the entries and records before it
 * allocates the rows, and resolveRefs relies on that when it reads the kept block. The loaded
 * resources live in mpRefs, one row per entry, so the block itself stays unchanged and save can
 * write it back as it was read.
 */
#include "rEffect2D.h"

#if ZE_DX10
#include "EffectFile.h"
#include "EffectTextureLookup.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "rEffectAnim.h"

#include <algorithm>
#include <cstring>
#include <new>

ZE_CLASS_DEFINE(rEffect2D, cResource, Resource)

rEffect2D::rEffect2D() { mAttr = 0x16; }

rEffect2D::~rEffect2D() { unload(); }

void rEffect2D::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mResourceSize", P::TypeU32, P::FlagReadOnly, this,
               zePropertyGetter<&rEffect2D::getResourceSize>, nullptr));
    list.add(
        P("mListNum", P::TypeU32, P::FlagReadOnly, this, zePropertyGetter<&rEffect2D::getListNum>, nullptr));
}

u32 rEffect2D::getResourceSize() const {
    // Counts the rows but not the textures and animations they point to.
    return u32(sizeof(*this)) + mDataSize + mRefsNum * u32(sizeof(Effect2DRefs));
}

void rEffect2D::releaseRefs() {
    for (u32 i = 0; i < 3; ++i) {
        effectRelease(mpRenderTarget[i]);
        effectRelease(mpTexture[i]);
    }
    mRenderTargetNum = 0;
    for (u32 i = 0; i < mRefsNum; ++i) {
        Effect2DRefs& refs = mpRefs[i];
        for (cResource*& texture : refs.mpTexture)
            effectRelease(texture);
        effectRelease(refs.mpAnim);
        refs.mErrorFlags = 0;
    }
}

void rEffect2D::unload() {
    // References go first, as the pointers to release are stored in the rows freed next.
    releaseRefs();
    zeFreeAndClear(mpRefs);
    zeFreeAndClear(mpData);
    mRefsNum = mDataSize = mListNum = 0;
    mFrameRate = 0.0f;
    mAttr = 0x16;
}

bool rEffect2D::load(ZeStream& stream) {
    unload();
    EffectFileImage image;
    Header header;
    const ZeByteSpan data = image.readSized(stream, kMagic, kVersion, header);
    if (data.empty())
        return false;
    // The size test comes first so that the subtraction cannot go below zero, and the product is
    // 64-bit because 0x10000000 entries of 16 bytes would wrap to 0. Three entries need 400 + 48 =
    // 448 bytes.
    if (data.size() < kListHeadSize || u64(header.mListNum) * kEntrySize > data.size() - kListHeadSize)
        return false;
    for (u32 i = 0; i < header.mListNum; ++i) {
        u32 word = 0, record = 0;
        data.read(kListHeadSize + i * kEntrySize + 4, word);
        if (!effectRecordOf(word, record))
            continue;
        // Kinds 0 to 2 hold four 64-byte names from +96, three textures and then the animation at
        // +288, so the record must reach 352. For other kinds it is enough that the offset falls
        // inside the data.
        const u32 need = (word & 0xFF) <= 2 ? kRecordSize : 1;
        if (!data.contains(record, need))
            return false;
    }
    mpRefs = effectNewRecords<Effect2DRefs>(header.mListNum);
    if (!mpRefs)
        return false;
    // Set together with the rows, while mListNum waits for the data: if keeping the data fails,
    // the list counts as empty and the rows stay for the next unload to free.
    mRefsNum = header.mListNum;
    if (!effectKeepData(data, mpData, mDataSize))
        return false;
    mListNum = header.mListNum;
    mFrameRate = header.mFrameRate;
    resolveRefs();
    return true;
}

// Reloads every resource the data names, dropping what was held: the three render targets, the three plain
// textures, and the animation and textures of each entry of kind 0 to 2, misses marked in the entry's
// `mErrorFlags`. Other entries, and those without a record, hold nothing.
void rEffect2D::resolveRefs() {
    const ZeByteSpan data = getData();
    const char* name = nullptr;
    mRenderTargetNum = 0;
    for (u32 i = 0; i < 3; ++i) {
        effectRelease(mpRenderTarget[i]);
        if (effectNameAt(data, 64 * i, name) == EffectName::Valid)
            mpRenderTarget[i] = effectLoadRenderTarget(name);
        // Counts the targets that loaded, not the slots in use: with 0 and 2 loaded and 1 missing
        // it is 2, so it is no bound for getRenderTarget.
        mRenderTargetNum += mpRenderTarget[i] ? 1 : 0;
    }
    for (u32 i = 0; i < 3; ++i) {
        effectRelease(mpTexture[i]);
        // The texture names follow the three render-target names of 64 bytes each, so texture 1 is
        // read at 192 + 64 = 256.
        if (effectNameAt(data, 192 + 64 * i, name) == EffectName::Valid)
            mpTexture[i] = effectLoadTexture(name);
    }
    for (u32 i = 0; i < mListNum; ++i) {
        Effect2DRefs& refs = mpRefs[i];
        for (cResource*& texture : refs.mpTexture)
            effectRelease(texture);
        effectRelease(refs.mpAnim);
        refs.mErrorFlags = 0;
        u32 word = 0, record = 0;
        data.read(kListHeadSize + i * kEntrySize + 4, word);
        if (!effectRecordOf(word, record) || (word & 0xFF) > 2)
            continue;
        effectTakeResource(data, record + 288, &rEffectAnim::sClassRecord, refs.mpAnim, refs.mErrorFlags,
                           Effect2DRefs::ErrorAnim, Effect2DRefs::ErrorAnimEmpty);
        for (u32 slot = 0; slot < 3; ++slot) {
            const EffectName kind = effectNameAt(data, record + 96 + 64 * slot, name);
            if (kind == EffectName::Valid)
                refs.mpTexture[slot] = effectLoadTexture(name);
            // An empty name is an unused slot and no error; a malformed name or a failed load sets
            // the slot's bit, 1 << 2 = 4 for slot 2.
            if (kind != EffectName::Empty && !refs.mpTexture[slot])
                refs.mErrorFlags |= Effect2DRefs::ErrorTexture0 << slot;
        }
    }
}

bool rEffect2D::save(ZeStream& stream) {
    const Header header = {kMagic, kVersion, mDataSize, mListNum, mFrameRate, {}};
    return effectWriteFile(stream, &header, kHeaderSize, mpData, mDataSize);
}
#endif
