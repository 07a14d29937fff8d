#pragma once
// Lays out element parameter blocks with their sections, set data files and set data lists from small
// descriptions; tests, fuzz seeds and benchmarks share it.
#include "EffectFileBuilder.h"
#include "ElementParam.h"

#include <cstring>
#include <string>

namespace effect_test {

/// Stores `value` at byte `at` of a block.
template <class T>
void setAt(std::string& bytes, u32 at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

/// An element block: the layout bytes, names at block offsets, names in section B, the texture-name sets
/// and raw values at block offsets.
struct BlockDesc {
    u8 mType = 0;
    u8 mKindA = 0;
    u8 mShapeKind = 0;
    u8 mOffsetNum = 0;
    u8 mTextureSetNum = 0;
    u32 mSizeD = 0;
    u32 mSizeE = 0;
    std::vector<std::pair<u32, std::string>> mNames;
    std::vector<std::pair<u32, std::string>> mShapeNames;
    std::vector<std::string> mTextures;  // 3 per set
    std::vector<std::pair<u32, u8>> mBytes;
};

inline ElementParam::Layout blockLayout(const BlockDesc& d) {
    ElementParam::Shape shape;
    shape.mType = d.mType;
    shape.mKindA = d.mKindA;
    shape.mShapeKind = d.mShapeKind;
    shape.mOffsetNum = d.mOffsetNum;
    shape.mTextureSetNum = d.mTextureSetNum;
    shape.mSizeD = d.mSizeD;
    shape.mSizeE = d.mSizeE;
    ElementParam::Layout layout;
    ElementParam::layout(shape, layout);
    return layout;
}

inline std::string elementBlock(const BlockDesc& d) {
    const ElementParam::Layout layout = blockLayout(d);
    DataBlock block;
    block.reserve(layout.mTotal);
    block.put<u8>(ElementParam::kType, d.mType);
    block.put<u8>(ElementParam::kKindA, d.mKindA);
    block.put<u8>(ElementParam::kShapeKind, d.mShapeKind);
    block.put<u8>(ElementParam::kOffsetNum, d.mOffsetNum);
    block.put<u8>(ElementParam::kTextureSetNum, d.mTextureSetNum);
    block.put<u32>(ElementParam::kKeyTableSize, d.mSizeD);
    block.put<u32>(ElementParam::kSectionESize, d.mSizeE);
    for (const auto& [at, name] : d.mNames)
        block.name(at, name);
    for (const auto& [at, name] : d.mShapeNames)
        block.name(layout.mB + at, name);
    for (size_t i = 0; i < d.mTextures.size(); ++i)
        block.name(layout.mTextures + 64 * u32(i), d.mTextures[i]);
    for (const auto& [at, value] : d.mBytes)
        block.put(at, value);
    return block.mBytes;
}

/// A set data file: the header copied from the block.
inline std::string buildSetData(const std::string& block) {
    std::string out;
    append(out, u32(0x00445345));
    append(out, u32(0x20060714));
    for (u32 at : {0u, 1u, 2u, 12u, 176u})
        append(out, u8(block[at]));
    out.append(3, '\0');
    u32 sizeD, sizeE;
    std::memcpy(&sizeD, block.data() + 152, 4);
    std::memcpy(&sizeE, block.data() + 156, 4);
    append(out, sizeD);
    append(out, sizeE);
    out.append(8, '\0');
    return out + block;
}

/// One set of a list: its block, group and material numbers and build values (entry bytes 12-63).
struct SetDesc {
    std::string mBlock;
    s32 mGroupNo = -1;
    s32 mMaterialNo = -1;
    std::vector<std::pair<u32, u32>> mBuildWords;  // entry offset, value
};

struct ListDesc {
    std::vector<SetDesc> mSets;
    DataBlock mRoot;        // 176 bytes; bytes 0 and 1 the shape kinds, u32 56 the tail size
    std::string mShape[2];  // the root shape sections, sized by the kinds
    std::string mTail;
    bool mGeneratorMode = false;
};

inline std::string buildSetDataList(ListDesc d) {
    DataBlock area;
    area.reserve(u32(d.mSets.size()) * 64);
    for (size_t i = 0; i < d.mSets.size(); ++i) {
        const u32 at = area.area(u32(d.mSets[i].mBlock.size()));
        std::memcpy(area.mBytes.data() + at, d.mSets[i].mBlock.data(), d.mSets[i].mBlock.size());
        area.put<u32>(u32(i) * 64, at);
        area.put<s32>(u32(i) * 64 + 4, d.mSets[i].mGroupNo);
        area.put<s32>(u32(i) * 64 + 8, d.mSets[i].mMaterialNo);
        for (const auto& [offset, value] : d.mSets[i].mBuildWords)
            area.put<u32>(u32(i) * 64 + offset, value);
    }
    d.mRoot.reserve(176);
    d.mRoot.put<u32>(56, u32(d.mTail.size()));
    std::string out;
    append(out, u32(0x004C5345));
    append(out, u32(0x20060714));
    append(out, u32(d.mSets.size()));
    append(out, u8(d.mRoot.mBytes[0]));
    append(out, u8(d.mRoot.mBytes[1]));
    append(out, u8(d.mGeneratorMode ? 1 : 0));
    append(out, u8(0));
    append(out, u32(area.mBytes.size()));
    append(out, u32(d.mTail.size()));
    out.append(8, '\0');
    return out + area.mBytes + d.mRoot.mBytes + d.mShape[0] + d.mShape[1] + d.mTail;
}

/// A root shape section of `kind` with names at section offsets.
inline std::string rootShape(u32 kind, const std::vector<std::pair<u32, std::string>>& names) {
    DataBlock shape;
    shape.reserve(ElementParam::shapeSize(kind));
    for (const auto& [at, name] : names)
        shape.name(at, name);
    return shape.mBytes;
}

}  // namespace effect_test
