#pragma once
// The resources one element of an effect set names (its animation or model, strips, child effects and
// texture sets) with an error bit for each name that found nothing; a side table of the loaded data.
#include "ElementParam.h"

class cResource;
class rEffectSetDataList;
class rEffectStrip;

struct SetDataRefs {
    enum Error : u32 {
        ErrorModelEmpty = 0x80000000,
        ErrorAnimEmpty = 0x40000000,
        ErrorChild1 = 0x20000000,
        ErrorChild0 = 0x10000000,
        ErrorShapeStrip = 0x08000000,
        ErrorStrip = 0x04000000,
        ErrorModel = 0x02000000,
        ErrorAnim = 0x01000000,
        // Texture name i missing: bit i mod 32.
    };

    /// Resolves the names of an element block laid out as `layout`; what the record held before is given
    /// back first.
    void resolve(const ZeByteSpan& block, const ElementParam::Layout& layout);
    /// Resolves a set list's root: the strip named in the root block at `root` and the names of the root
    /// shape section of `shapeKind` at `shape` (`shapeSize` bytes).
    void resolveRoot(const ZeByteSpan& data, u32 root, u32 shapeKind, u32 shape, u32 shapeSize);
    /// Gives every reference back, frees the texture array and clears the error bits.
    void release();

    /// Texture `slot` (0-2) of set `set`; null outside the sets.
    cResource* getTexture(u32 set, u32 slot) const {
        return set < mTextureSetNum && slot < 3 ? mppTextureSet[set * 3 + slot] : nullptr;
    }

    cResource* mpAnim = nullptr;  // the pattern animation, or the model of type 5
    rEffectStrip* mpStrip = nullptr;
    rEffectStrip* mpShapeStrip = nullptr;
    rEffectSetDataList* mpChildList[2] = {};
    cResource** mppTextureSet = nullptr;  // 3 x mTextureSetNum, "Resource" heap
    u32 mTextureSetNum = 0;
    u32 mErrorFlags = 0;

private:
    /// The shape section's names: its strip and its two child effects.
    void resolveShape(const ZeByteSpan& data, u32 shape, u32 shapeSize, u32 shapeKind, bool isRoot);
};
