/*
 * Loads effect lists, whose entries point at generator, unit, move and extra records in the same
 * block. load goes over them twice: checkRecords proves that the records are large enough, then
 * resolveRefs loads the resources they name into the matching row of mpRefs. Both passes must
 * agree on which fields a type has, so a new field needs its size in unitRecordSize or
 * moveRecordSize as well as its branch in the resolve functions. Move records can name further
 * effect lists, so loading one list can load others.
 */
#include "rEffectList.h"

#if ZE_DX10
#include "EffectFile.h"
#include "EffectKeyTrack.h"
#include "EffectTextureLookup.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "rEffectAnim.h"
#include "rEffectStrip.h"

#include <algorithm>
#include <cstring>
#include <new>

ZE_CLASS_DEFINE(rEffectList, cResource, Resource)

namespace {

using Refs = rEffectList::EffectListRefs;

// Names fill 64-byte fields, so the unit textures at 96, 160 and 224 end at 224 + 64 = 288, where
// the animation name starts.
constexpr u32 kNameSize = 64;
constexpr u32 kGeneratorStrip = 224;
constexpr u32 kUnitAnim = 288;
constexpr u32 kUnitTextures = 96;  // then +160, +224
constexpr u32 kUnitMode = 352;     // type 6: bits 0-3 pick whether its names are read
constexpr u32 kFlareAnim = 144;    // types 7 and 8
constexpr u32 kFlareTexture = 80;
constexpr u32 kUnitModel = 64;   // type 5
constexpr u32 kMoveStrip = 128;  // move type 3
// A u16 in the move record; 0 means that the record has no extension.
constexpr u32 kMoveExtension = 6;
constexpr u32 kChildLists[2] = {48, 112};

/// Bytes a unit record of this type must hold for the fields the loader reads.
u32 unitRecordSize(u32 type) {
    // Each size ends at the furthest field resolveUnit reads: 288 + 64 = 352 for the textured
    // types, 352 + 4 = 356 for type 6, 144 + 64 = 208 for flares and 64 + 64 = 128 for a model.
    // Other types have no field read, so one byte is enough to prove the offset lies inside the
    // data.
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 12:
    case 13:
    case 15:
    case 16:
        return kUnitAnim + kNameSize;
    case 6:
        return kUnitMode + 4;
    case 7:
    case 8:
        return kFlareAnim + kNameSize;
    case 5:
        return kUnitModel + kNameSize;
    default:
        return 1;
    }
}

u32 moveRecordSize(u32 type) {
    // The strip name ends at 128 + 64 = 192, which also covers the extension field at 6; the other
    // known types need 6 + 2 = 8 bytes.
    if (type == 3)
        return kMoveStrip + kNameSize;
    return type < rEffectList::kMoveTypeNum ? kMoveExtension + 2 : 1;
}

void resolveTexture(const ZeByteSpan& data, u32 offset, u32 slot, Refs& refs, bool skipEmpty) {
    const char* name = nullptr;
    const EffectName kind = effectNameAt(data, offset, name);
    // Without `skipEmpty` an empty name goes on with no texture and is marked as an error, just
    // like a name that fails to load.
    if (kind == EffectName::Empty && skipEmpty)
        return;
    bool isRenderTarget = false;
    if (kind == EffectName::Valid)
        refs.mpTexture[slot] = effectLoadTextureSlot(name, isRenderTarget);
    // The render target bits share the word with the error bits, so a non-zero mErrorFlags does
    // not by itself mean a failure.
    if (!refs.mpTexture[slot])
        refs.mErrorFlags |= Refs::ErrorTexture0 << slot;
    else if (isRenderTarget)
        refs.mErrorFlags |= Refs::RenderTarget0 << slot;
}

void resolveAnimAndTextures(const ZeByteSpan& data, u32 record, Refs& refs, bool skipEmpty) {
    const char* name = nullptr;
    // With `skipEmpty` the names are optional one by one: an empty one leaves its pointer null and
    // sets no flag.
    if (!skipEmpty || effectNameAt(data, record + kUnitAnim, name) != EffectName::Empty)
        effectTakeResource(data, record + kUnitAnim, &rEffectAnim::sClassRecord, refs.mpAnim,
                           refs.mErrorFlags, Refs::ErrorAnim, Refs::ErrorAnimEmpty);
    for (u32 slot = 0; slot < 3; ++slot)
        resolveTexture(data, record + kUnitTextures + 64 * slot, slot, refs, skipEmpty);
}

// Loads the resources an entry's unit record names, by its unit type in the low byte of `word`: the
// animation and textures, a flare's animation and texture, or a model; misses are marked in `mErrorFlags`.
// The texel size comes from the first texture found (1 by 1 without one).
void resolveUnit(const ZeByteSpan& data, u32 word, Refs& refs) {
    u32 record = 0;
    if (!effectRecordOf(word, record))
        return;
    const char* name = nullptr;
    switch (word & 0xFF) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 12:
    case 13:
        resolveAnimAndTextures(data, record, refs, false);
        break;
    case 6: {
        u32 mode = 0;
        data.read(record + kUnitMode, mode);
        // Only the low four bits count: 0x21 gives 1 and reads the names, while 0x22 gives 2 and
        // loads nothing.
        mode &= 15;
        if (mode == 1 || mode == 3 || mode == 5)
            resolveAnimAndTextures(data, record, refs, false);
        break;
    }
    // The animation name decides for the whole record: if it is empty the textures are not read,
    // and if it is set an empty texture name is an error.
    case 15:
        if (effectNameAt(data, record + kUnitAnim, name) != EffectName::Empty)
            resolveAnimAndTextures(data, record, refs, false);
        break;
    case 16:
        resolveAnimAndTextures(data, record, refs, true);
        break;
    case 7:
    case 8:
        effectTakeResource(data, record + kFlareAnim, &rEffectAnim::sClassRecord, refs.mpAnim,
                           refs.mErrorFlags, Refs::ErrorAnim, Refs::ErrorAnimEmpty);
        resolveTexture(data, record + kFlareTexture, 0, refs, false);
        break;
    case 5: {
        const EffectName kind = effectNameAt(data, record + kUnitModel, name);
        // The model is held in mpAnim, so the unit type must be known before that pointer is used
        // as an animation.
        if (kind == EffectName::Valid)
            refs.mpAnim = effectLoadModel(name);
        if (kind == EffectName::Empty)
            refs.mErrorFlags |= Refs::ErrorModelEmpty;
        else if (!refs.mpAnim)
            refs.mErrorFlags |= Refs::ErrorModel;
        break;
    }
    default:
        break;
    }
    refs.mTexelSize[0] = refs.mTexelSize[1] = 1.0f;
    for (cResource* texture : refs.mpTexture) {
        if (texture) {
            effectTexelSize(texture, refs.mTexelSize[0], refs.mTexelSize[1]);
            break;
        }
    }
}

void resolveGenerator(const ZeByteSpan& data, u32 word, Refs& refs) {
    u32 record = 0;
    const char* name = nullptr;
    // A generator without a strip is normal, so an empty name is filtered out first and the flag
    // for empty names is passed as 0.
    if (effectRecordOf(word, record) &&
        effectNameAt(data, record + kGeneratorStrip, name) != EffectName::Empty)
        effectTakeResource(data, record + kGeneratorStrip, &rEffectStrip::sClassRecord, refs.mpStrip,
                           refs.mErrorFlags, Refs::ErrorStrip, 0);
}

void resolveMove(const ZeByteSpan& data, u32 word, Refs& refs) {
    u32 record = 0, ext = 0;
    const u32 type = word & 0xFF;
    // For types outside the known range checkRecords proves a single byte, so no field of theirs
    // may be read.
    if (!effectRecordOf(word, record) || type >= rEffectList::kMoveTypeNum)
        return;
    if (type == 3)
        effectTakeResource(data, record + kMoveStrip, &rEffectStrip::sClassRecord, refs.mpMoveStrip,
                           refs.mErrorFlags, Refs::ErrorMoveStrip, Refs::ErrorMoveStripEmpty);
    if (!effectRecordExt(data, record, ext))
        return;
    const char* name = nullptr;
    for (u32 c = 0; c < 2; ++c) {
        if (effectNameAt(data, ext + kChildLists[c], name) != EffectName::Empty)
            effectTakeResource(data, ext + kChildLists[c], &rEffectList::sClassRecord, refs.mpChildList[c],
                               refs.mErrorFlags, Refs::ErrorChild0 << c, 0);
    }
}

}  // namespace

void rEffectList::EffectListRefs::release() {
    for (cResource*& texture : mpTexture)
        effectRelease(texture);
    effectRelease(mpAnim);
    effectRelease(mpStrip);
    effectRelease(mpMoveStrip);
    effectRelease(mpChildList[0]);
    effectRelease(mpChildList[1]);
    // The resolve functions add bits with OR, so flags not cleared here would survive into the
    // row's next resolve.
    mErrorFlags = 0;
}

rEffectList::rEffectList() { mAttr = 0x16; }

rEffectList::~rEffectList() { unload(); }

void rEffectList::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mResourceSize", P::TypeU32, P::FlagReadOnly, this,
               zePropertyGetter<&rEffectList::getResourceSize>, nullptr));
    list.add(P("mListNum", P::TypeU32, P::FlagReadOnly, this, zePropertyGetter<&rEffectList::getListNum>,
               nullptr));
    list.add(P("mUnitGeneratorType", P::TypeU32, P::FlagReadOnly, this,
               zePropertyGetter<&rEffectList::getUnitGeneratorType>, nullptr));
    list.add(P("mUnitMoveType", P::TypeU32, P::FlagReadOnly, this,
               zePropertyGetter<&rEffectList::getUnitMoveType>, nullptr));
}

u32 rEffectList::getResourceSize() const {
    return u32(sizeof(*this)) + mDataSize + mRefsNum * u32(sizeof(EffectListRefs));
}

void rEffectList::freeRefs() {
    for (u32 i = 0; i < mRefsNum; ++i)
        mpRefs[i].release();
    zeFreeAndClear(mpRefs);
    mRefsNum = 0;
}

void rEffectList::unload() {
    freeRefs();
    zeFreeAndClear(mpData);
    mDataSize = mListNum = mGeneratorWord = mMoveWord = 0;
    mFrameRate = 0.0f;
    mAttr = 0x16;
}

bool rEffectList::checkRecords(const ZeByteSpan& data, u32 listNum, u32 generatorWord, u32 moveWord) {
    auto fits = [&](u32 word, u32 need) {
        u32 record = 0;
        return !effectRecordOf(word, record) || data.contains(record, need);
    };
    auto moveFits = [&](u32 word) {
        u32 record = 0, ext = 0;
        const u32 type = word & 0xFF;
        // Has to come before the extension field is read: for the known types it proves that at
        // least 8 bytes are there.
        if (!fits(word, moveRecordSize(type)))
            return false;
        if (!effectRecordOf(word, record) || type >= kMoveTypeNum)
            return true;
        u16 delta = 0;
        data.read(record + kMoveExtension, delta);
        // An extension must reach the end of the second child name, 112 + 64 = 176 bytes, even
        // when both names are empty.
        return delta == 0 ||
               (effectRecordExt(data, record, ext) && data.contains(ext, kChildLists[1] + kNameSize));
    };
    for (u32 i = 0; i < listNum; ++i) {
        Entry entry;
        data.read(i * kEntrySize, entry);
        if (!fits(entry.mGenerator, kGeneratorStrip + kNameSize) ||
            !fits(entry.mUnit, unitRecordSize(entry.mUnit & 0xFF)) || !fits(entry.mExtra, 1) ||
            !moveFits(entry.mMove))
            return false;
    }
    // The list-level records are read only when the generator type is not 0.
    return (generatorWord & 0xFF) == 0 ||
           (fits(generatorWord, kGeneratorStrip + kNameSize) && moveFits(moveWord));
}

// Reads an effect list file, checks its entries and records fit, keeps its body and loads what each entry
// names. A list with its own unit generator gets one more refs row, after the entries'.
bool rEffectList::load(ZeStream& stream) {
    unload();
    EffectFileImage image;
    Header header;
    const ZeByteSpan data = image.readSized(stream, kMagic, kVersion, header);
    if (data.empty())
        return false;
    // The entry table is tested first because checkRecords reads entries without testing each
    // read; the 64-bit product keeps a huge count from wrapping to a small size.
    if (u64(header.mListNum) * kEntrySize > data.size() ||
        !checkRecords(data, header.mListNum, header.mGeneratorWord, header.mMoveWord))
        return false;
    // Three entries and a list generator make four rows, and row 3 is the list's own. The
    // condition matches the one in checkRecords, which leaves both list words unchecked when the
    // generator type is 0.
    const u32 refsNum = header.mListNum + ((header.mGeneratorWord & 0xFF) != 0 ? 1 : 0);
    mpRefs = effectNewRecords<EffectListRefs>(refsNum);
    if (!mpRefs)
        return false;
    // Separate from mListNum, which leaves out the extra row; freeRefs has to go by this count to
    // release that row too.
    mRefsNum = refsNum;
    if (!effectKeepData(data, mpData, mDataSize))
        return false;
    mListNum = header.mListNum;
    mGeneratorWord = header.mGeneratorWord;
    mMoveWord = header.mMoveWord;
    mFrameRate = header.mFrameRate;
    resolveRefs();
    return true;
}

void rEffectList::resolveRefs() {
    const ZeByteSpan data = getData();
    for (u32 i = 0; i < mListNum; ++i) {
        EffectListRefs& refs = mpRefs[i];
        refs.release();
        Entry entry;
        data.read(i * kEntrySize, entry);
        resolveGenerator(data, entry.mGenerator, refs);
        resolveUnit(data, entry.mUnit, refs);
        resolveMove(data, entry.mMove, refs);
    }
    // The list's own row has a generator and a move but no unit, so its textures and texel size
    // are not resolved.
    if (mRefsNum > mListNum) {
        EffectListRefs& refs = mpRefs[mListNum];
        refs.release();
        resolveGenerator(data, mGeneratorWord, refs);
        resolveMove(data, mMoveWord, refs);
    }
}

bool rEffectList::getEntry(u32 i, Entry& entry) const {
    // The index test also keeps the product in range, since load proved that mListNum entries fit
    // the data.
    return i < mListNum && getData().read(i * kEntrySize, entry);
}

bool rEffectList::save(ZeStream& stream) {
    // Only the header is rebuilt, in the field order of Header; the block goes out as kept,
    // without the resolved references.
    const Header header = {kMagic, kVersion, mDataSize, mListNum, mGeneratorWord, mMoveWord, mFrameRate, 0};
    return effectWriteFile(stream, &header, kHeaderSize, mpData, mDataSize);
}
#endif
