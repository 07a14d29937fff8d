/*
 * Works out where each section of an element parameter block starts from a few bytes of its
 * header. readShape copies those bytes without judging them, and layout turns them into offsets
 * through the size tables, refusing indices the tables do not cover.
 */
#include "ElementParam.h"

namespace ElementParam {

namespace {

constexpr u16 kMainSizes[kTypeNum] = {320, 336, 368, 304, 208, 352, 416, 304,
                                      208, 320, 448, 256, 352, 368, 384, 256};
constexpr u16 kShapeSizes[kShapeKindNum] = {0, 48, 208, 48, 208, 144, 48, 128, 304, 208, 288};

}  // namespace

u32 mainSize(u32 type) { return type < kTypeNum ? kMainSizes[type] : 0; }

u32 sectionASize(u32 kindA) { return kindA == 1 || kindA == 2 ? 16 : 0; }

u32 shapeSize(u32 shapeKind) { return shapeKind < kShapeKindNum ? kShapeSizes[shapeKind] : 0; }

bool layout(const Shape& shape, Layout& out) {
    if (shape.mType >= kTypeNum || shape.mKindA >= kKindANum || shape.mShapeKind >= kShapeKindNum)
        return false;
    // From here on the caller's layout is overwritten, even when the total is refused below.
    out = Layout();
    out.mMain = mainSize(shape.mType);
    out.mSizeA = sectionASize(shape.mKindA);
    out.mSizeB = shapeSize(shape.mShapeKind);
    const u64 textures = align16(u64(shape.mTextureSetNum) * kTextureSetSize);
    const u64 sizeC = u64(shape.mOffsetNum) * kOffsetRecordSize + textures;
    // Summed in 64 bits because the D and E sizes are full 32-bit header values whose sum could
    // wrap.
    const u64 total = u64(out.mMain) + out.mSizeA + out.mSizeB + sizeC + shape.mSizeD + shape.mSizeE;
    if (total > 0xFFFFFFFFu)
        return false;
    out.mSizeC = u32(sizeC);
    out.mSizeD = shape.mSizeD;
    out.mSizeE = shape.mSizeE;
    out.mA = out.mMain;
    out.mB = out.mA + out.mSizeA;
    out.mC = out.mB + out.mSizeB;
    // For type 0, A kind 1, shape kind 1, two offset records and one texture set: A is at 320, B
    // at 336, C at 384, the textures at 416 and D at 608.
    out.mTextures = out.mC + shape.mOffsetNum * kOffsetRecordSize;
    out.mD = out.mC + out.mSizeC;
    out.mE = out.mD + out.mSizeD;
    out.mTotal = u32(total);
    return true;
}

bool readShape(const ZeByteSpan& block, Shape& shape) {
    if (!block.contains(0, kHeaderSize))
        return false;
    const u8* bytes = block.data();
    shape.mType = bytes[kType];
    shape.mKindA = bytes[kKindA];
    shape.mShapeKind = bytes[kShapeKind];
    shape.mOffsetNum = bytes[kOffsetNum];
    shape.mTextureSetNum = bytes[kTextureSetNum];
    // Both sizes lie inside the header checked above, so the results of the reads are not tested.
    block.read(kKeyTableSize, shape.mSizeD);
    block.read(kSectionESize, shape.mSizeE);
    return true;
}

}  // namespace ElementParam
