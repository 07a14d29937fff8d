/*
 * Keeps a heap copy of one element parameter block together with the layout computed for it and
 * the resources resolved from it. The file header is not stored: loading uses it to compute the
 * layout, and saving rebuilds it from the block. References depend on both block and layout, so
 * they are resolved last and released first.
 */
#include "rEffectSetData.h"

#include "EffectFile.h"
#include "ZeMemory.h"
#include "ZeProperty.h"

ZE_CLASS_DEFINE(rEffectSetData, cResource, Resource)

namespace {

/// The header rebuilt from the block's layout bytes.
void headerOf(const ZeByteSpan& block, rEffectSetData::Header& header) {
    // Also zeroes the mZero fields, which no read below fills.
    header = {};
    header.mMagic = rEffectSetData::kMagic;
    header.mVersion = rEffectSetData::kVersion;
    block.read(ElementParam::kType, header.mType);
    block.read(ElementParam::kKindA, header.mKindA);
    block.read(ElementParam::kShapeKind, header.mShapeKind);
    block.read(ElementParam::kOffsetNum, header.mOffsetNum);
    block.read(ElementParam::kTextureSetNum, header.mTextureSetNum);
    block.read(ElementParam::kKeyTableSize, header.mSizeD);
    block.read(ElementParam::kSectionESize, header.mSizeE);
}

}  // namespace

rEffectSetData::rEffectSetData() { mAttr = 0x16; }

rEffectSetData::~rEffectSetData() { unload(); }

void rEffectSetData::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    list.add(ZeProperty("mParamBuffSize", ZeProperty::TypeU32,
                        ZeProperty::FlagReadOnly | ZeProperty::FlagNoWrite, this, &mParamBuffSize));
}

void rEffectSetData::unload() {
    // Comes before the free because the references were resolved against this buffer.
    mRefs.release();
    zeFreeAndClear(mpBuffer);
    mParamBuffSize = 0;
    mLayout = ElementParam::Layout();
    mAttr = 0x16;
}

bool rEffectSetData::load(ZeStream& stream) {
    // Whatever was loaded before is gone even if a check below fails.
    unload();
    EffectFileImage image;
    Header header;
    if (!image.readHeader(stream, kMagic, kVersion, header))
        return false;
    ElementParam::Shape shape;
    shape.mType = header.mType;
    shape.mKindA = header.mKindA;
    shape.mShapeKind = header.mShapeKind;
    shape.mOffsetNum = header.mOffsetNum;
    shape.mTextureSetNum = header.mTextureSetNum;
    shape.mSizeD = header.mSizeD;
    shape.mSizeE = header.mSizeE;
    ElementParam::Layout layout, blockLayout;
    ElementParam::Shape blockShape;
    const ZeByteSpan block = image.body(kHeaderSize);
    // The header's layout must match the block size exactly, compared in 64 bits so that neither
    // side is cut short. The shape read from the block must give a layout too, but only the
    // header's layout is kept.
    if (!ElementParam::layout(shape, layout) || u64(layout.mTotal) != block.size() ||
        !ElementParam::readShape(block, blockShape) || !ElementParam::layout(blockShape, blockLayout))
        return false;
    mpBuffer = effectCopyData(block.data(), layout.mTotal);
    if (!mpBuffer)
        return false;
    mParamBuffSize = layout.mTotal;
    mLayout = layout;
    // getBlock() builds its span from mpBuffer and mParamBuffSize, so both have to be set by now.
    mRefs.resolve(getBlock(), mLayout);
    return true;
}

bool rEffectSetData::save(ZeStream& stream) {
    Header header;
    // Shape fields come from the block's current bytes, not from mLayout.
    headerOf(getBlock(), header);
    return effectWriteFile(stream, &header, kHeaderSize, mpBuffer, mParamBuffSize);
}
