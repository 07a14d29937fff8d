/*
 * Loads, saves and serves texture-pattern tables held in one heap block. A load copies everything
 * after the header into that block and points the later sections into it, so one free releases
 * them all. The counts fix the section offsets and also bound the accessors, so block, pointers
 * and counts must change together.
 */
#include "rEffectAnimation.h"

#include "EffectFile.h"
#include "ZeMemory.h"
#include "ZeProperty.h"

ZE_CLASS_DEFINE(rEffectAnimation, cResource, Resource)

namespace {

// Rounds up to a multiple of 16: 20 becomes 32, while 0 and 16 stay as they are.
u32 roundUp16(u32 value) { return (value + 15) & ~15u; }

}  // namespace

rEffectAnimation::rEffectAnimation() { mAttr = 0x16; }

rEffectAnimation::~rEffectAnimation() { unload(); }

void rEffectAnimation::registerProperties(ZePropertyList& list) { cResource::registerProperties(list); }

void rEffectAnimation::registerHeaderProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.addGroup(this, "Header", P::FlagNoWrite);
    list.add(P("mPatNum", P::TypeU16, P::FlagReadOnly, this, &mPatNum));
    list.add(P("mSeqNum", P::TypeU8, P::FlagReadOnly, this, &mSeqNum));
    list.add(P("mSeqDataNum", P::TypeU16, P::FlagReadOnly, this, &mSeqDataNum));
    list.add(P("mPatListNum", P::TypeU32, P::FlagReadOnly, this, &mPatListNum));
    list.addGroupEnd(this);
}

void rEffectAnimation::unload() {
    zeFreeAndClear(mpData);
    // These point into the block just freed, so they are cleared and never freed themselves.
    mpSeqTable = nullptr;
    mpSeqData = nullptr;
    mpPatList = nullptr;
    mPatNum = mSeqDataNum = 0;
    mSeqNum = 0;
    mPatListNum = mDataSize = 0;
    mAttr = 0x16;
}

u32 rEffectAnimation::sectionsSize(u32 patNum, u32 seqNum, u32 seqDataNum, u32 patListNum) {
    // Only the 4-byte tables need padding. Counts 2, 3, 5 and 1 give 32 + 16 + 32 + 16 = 96.
    return patNum * 16 + roundUp16(seqNum * 4) + roundUp16(seqDataNum * 4) + patListNum * 16;
}

bool rEffectAnimation::load(ZeStream& stream) {
    // Dropping the old tables first means a failed load leaves the resource empty.
    unload();
    EffectFileImage image;
    Header header;
    if (!image.readHeader(stream, kMagic, kVersion, header))
        return false;
    const u32 total = sectionsSize(header.mPatNum, header.mSeqNum, header.mSeqDataNum, header.mPatListNum);
    if (total == 0 || total != image.span().size() - kHeaderSize)
        return false;
    mpData = effectCopyData(image.body(kHeaderSize).data(), total);
    if (!mpData)
        return false;
    mDataSize = total;
    mPatNum = header.mPatNum;
    mSeqNum = header.mSeqNum;
    mSeqDataNum = header.mSeqDataNum;
    mPatListNum = header.mPatListNum;
    // Must follow the same order and rounding as sectionsSize(). With 2 patterns, 3 animations and
    // 5 frame entries, the offsets are 32, 48 and 80.
    const u32 seqAt = mPatNum * 16, dataAt = seqAt + roundUp16(mSeqNum * 4),
              listAt = dataAt + roundUp16(mSeqDataNum * 4);
    mpSeqTable = reinterpret_cast<u32*>(mpData + seqAt);
    mpSeqData = reinterpret_cast<FrameEntry*>(mpData + dataAt);
    mpPatList = mPatListNum > 0 ? mpData + listAt : nullptr;
    return true;
}

bool rEffectAnimation::save(ZeStream& stream) {
    // The narrowing of mPatListNum loses nothing, as load() takes it from a u16 field.
    const Header header = {kMagic, kVersion, mPatNum, mSeqDataNum, mSeqNum, 0, u16(mPatListNum)};
    return effectWriteFile(stream, &header, kHeaderSize, mpData, mDataSize);
}

bool rEffectAnimation::getFirstFrame(u32 s, u32& entry) const {
    // A failed call leaves 0 here, not the caller's old value.
    entry = 0;
    if (!mpSeqTable || s >= mSeqNum)
        return false;
    entry = mpSeqTable[s];
    return true;
}

const u8* rEffectAnimation::getPatternList(u32 i) const {
    return mpPatList && i < mPatListNum ? mpPatList + i * 16 : nullptr;
}
