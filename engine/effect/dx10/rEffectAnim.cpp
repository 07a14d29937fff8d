/*
 * Keeps an animation block as read and looks up cell rectangles in it through the offsets it
 * stores; load does not look inside the block, so getCell checks those offsets itself.
 */
#include "rEffectAnim.h"

#if ZE_DX10
#include "EffectFile.h"
#include "ZeMemory.h"

ZE_CLASS_DEFINE(rEffectAnim, cResource, Resource)

rEffectAnim::rEffectAnim() { mAttr = 0x16; }

rEffectAnim::~rEffectAnim() { unload(); }

void rEffectAnim::unload() {
    zeFreeAndClear(mpData);
    mDataSize = mValue = 0;
    mAttr = 0x16;
}

bool rEffectAnim::load(ZeStream& stream) {
    unload();
    EffectFileImage image;
    Header header;
    const ZeByteSpan data = image.readSized(stream, kMagic, kVersion, header);
    if (data.empty())
        return false;
    if (!effectKeepData(data, mpData, mDataSize))
        return false;
    mValue = header.mValue;
    return true;
}

bool rEffectAnim::getCell(u32 set, u32 cell, s16 (&rect)[4]) const {
    const ZeByteSpan data = getData();
    u32 cells = 0;
    // getCellNum gives 0 for a set outside the data, so any cell index is refused there.
    if (u64(set) * kPatternSize > 0xFFFFFFFF || cell >= getCellNum(set) ||
        !data.read(set * kPatternSize, cells))
        return false;
    // A cell is four s16, 8 bytes: with the array at 96, cell 3 is at 96 + 24 = 120. The 64-bit
    // sum makes a bad offset fail instead of wrapping.
    const u64 at = u64(cells) + u64(cell) * 8;
    return at <= 0xFFFFFFFF && data.read(u32(at), rect);
}

bool rEffectAnim::save(ZeStream& stream) {
    const Header header = {kMagic, kVersion, mDataSize, mValue};
    return effectWriteFile(stream, &header, kHeaderSize, mpData, mDataSize);
}
#endif
