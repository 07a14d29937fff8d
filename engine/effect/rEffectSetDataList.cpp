/*
 * Keeps the body of a set data list as one buffer and gives views into it. Loading checks the
 * sizes and every set's block first, then resolves one reference record per set plus two for the
 * root shapes. The body has a fixed order: the set area, which starts with the entry table, then
 * the root block, shape A, shape B and the tail. The accessors rely on those checks, so buffer,
 * counts and offsets have to change together.
 */
#include "rEffectSetDataList.h"

#include "EffectFile.h"
#include "ZeMemory.h"
#include "ZeProperty.h"

#include <new>

ZE_CLASS_DEFINE(rEffectSetDataList, cResource, Resource)

rEffectSetDataList::rEffectSetDataList() { mAttr = 0x16; }

rEffectSetDataList::~rEffectSetDataList() { unload(); }

void rEffectSetDataList::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mSetDataNum", P::TypeU32, P::FlagReadOnly, this, &mSetDataNum));
    list.add(P("mParamBuffSize", P::TypeU32, P::FlagReadOnly, this, &mParamBuffSize));
    list.add(P("mGeneratorMode", P::TypeBool, P::FlagReadOnly, this, &mGeneratorMode));
}

void rEffectSetDataList::freeRefs() {
    // The records are released while the array still exists, since it is the only way to reach
    // them.
    for (u32 i = 0; i < mRefsNum; ++i)
        mpRefs[i].release();
    zeFreeAndClear(mpRefs);
    mRefsNum = 0;
}

// load calls this first, so a list can be loaded again, and after a refused header or set getEntry
// and getRefs answer for no number, their counts being 0.
void rEffectSetDataList::unload() {
    freeRefs();
    zeFreeAndClear(mpBuffer);
    mSetDataNum = mSetAreaSize = mParamBuffSize = 0;
    mGeneratorMode = false;
    mRootParam = mTail = 0;
    mRootShape[0] = mRootShape[1] = mRootShapeSize[0] = mRootShapeSize[1] = 0;
    mAttr = 0x16;
}

bool rEffectSetDataList::getEntry(u32 i, SetDataEntry& entry) const {
    return i < mSetDataNum && getData().read(i * kEntrySize, entry);
}

bool rEffectSetDataList::getBlock(u32 i, ZeByteSpan& block, ElementParam::Layout& layout) const {
    SetDataEntry entry;
    ElementParam::Shape shape;
    if (!getEntry(i, entry))
        return false;
    const ZeByteSpan area(mpBuffer, mSetAreaSize);
    // The subtraction can't wrap, because checkSets refused any offset past the set area. The span
    // runs to the area's end as the block's length is known only after its shape is read.
    const ZeByteSpan rest = area.sub(entry.mBlock, mSetAreaSize - entry.mBlock);
    if (!ElementParam::readShape(rest, shape) || !ElementParam::layout(shape, layout))
        return false;
    block = rest.sub(0, layout.mTotal);
    return !block.empty();
}

bool rEffectSetDataList::checkSets(const ZeByteSpan& data, u32 setNum, u32 setAreaSize) {
    // The product is taken in 64 bits: 0x04000000 sets of 64 bytes would come to 0 in 32 bits and
    // pass.
    if (setAreaSize > data.size() || u64(setNum) * kEntrySize > setAreaSize)
        return false;
    const ZeByteSpan area(data.data(), setAreaSize);
    for (u32 i = 0; i < setNum; ++i) {
        u32 at = 0;
        ElementParam::Shape shape;
        ElementParam::Layout layout;
        area.read(i * kEntrySize, at);
        // The offset is tested before the subtraction, which would wrap for a larger one.
        if (at > setAreaSize || !ElementParam::readShape(area.sub(at, setAreaSize - at), shape) ||
            !ElementParam::layout(shape, layout) || !area.contains(at, layout.mTotal))
            return false;
    }
    return true;
}

// Reads a set data list file: checks the header, the sizes and each set, keeps the body, then resolves every
// set's resources and the two root shapes' (their refs follow the sets'). False on any mismatch.
bool rEffectSetDataList::load(ZeStream& stream) {
    unload();
    EffectFileImage image;
    Header header;
    if (!image.readHeader(stream, kMagic, kVersion, header))
        return false;
    if (header.mShapeKindA >= ElementParam::kShapeKindNum ||
        header.mShapeKindB >= ElementParam::kShapeKindNum)
        return false;
    const u32 shapeA = ElementParam::shapeSize(header.mShapeKindA),
              shapeB = ElementParam::shapeSize(header.mShapeKindB);
    // A 64-bit sum, so large header sizes can't wrap round to the real size. The match is exact:
    // surplus bytes are refused like missing ones.
    const u64 total = u64(shapeA) + shapeB + header.mSetAreaSize + header.mTailSize + kRootSize;
    const ZeByteSpan data = image.body(kHeaderSize);
    if (total != data.size() || !checkSets(data, header.mSetDataNum, header.mSetAreaSize))
        return false;
    u8 rootKinds[2] = {};
    data.read(header.mSetAreaSize, rootKinds);
    if (rootKinds[0] >= ElementParam::kShapeKindNum || rootKinds[1] >= ElementParam::kShapeKindNum)
        return false;
    const u32 refsNum = header.mSetDataNum + 2;
    mpRefs = effectNewRecords<SetDataRefs>(refsNum);
    if (!mpRefs)
        return false;
    // Set before the next step can fail, so that a later unload still releases these records.
    mRefsNum = refsNum;
    if (!effectKeepData(data, mpBuffer, mParamBuffSize))
        return false;
    mSetDataNum = header.mSetDataNum;
    mSetAreaSize = header.mSetAreaSize;
    mGeneratorMode = header.mGeneratorMode != 0;
    mRootParam = mSetAreaSize;
    mRootShapeSize[0] = shapeA;
    mRootShapeSize[1] = shapeB;
    // With a set area of 1000, shape A of size 0 and shape B of 48, the root block is at 1000,
    // shape A's offset is 0 and shape B's is 1000 + 176 + 0 = 1176.
    mRootShape[0] = shapeA ? mRootParam + kRootSize : 0;
    mRootShape[1] = shapeB ? mRootParam + kRootSize + shapeA : 0;
    mTail = header.mTailSize ? mRootParam + kRootSize + shapeA + shapeB : 0;
    for (u32 i = 0; i < mSetDataNum; ++i) {
        ZeByteSpan block;
        ElementParam::Layout layout;
        // checkSets has accepted these blocks already. getBlock reads the buffer, set count and
        // area size from the members, so they must be set before this loop.
        getBlock(i, block, layout);
        mpRefs[i].resolve(block, layout);
    }
    for (u32 index = 0; index < 2; ++index)
        mpRefs[mSetDataNum + index].resolveRoot(getData(), mRootParam, rootKinds[index], mRootShape[index],
                                                mRootShapeSize[index]);
    return true;
}

bool rEffectSetDataList::save(ZeStream& stream) {
    Header header = {};
    header.mMagic = kMagic;
    header.mVersion = kVersion;
    header.mSetDataNum = mSetDataNum;
    // Shape kinds and tail size are not members; they are read back from bytes 0, 1 and 56 of the
    // root block.
    getData().read(mRootParam, header.mShapeKindA);
    getData().read(mRootParam + 1, header.mShapeKindB);
    header.mGeneratorMode = mGeneratorMode ? 1 : 0;
    header.mSetAreaSize = mSetAreaSize;
    getData().read(mRootParam + kRootTailSize, header.mTailSize);
    return effectWriteFile(stream, &header, kHeaderSize, mpBuffer, mParamBuffSize);
}
