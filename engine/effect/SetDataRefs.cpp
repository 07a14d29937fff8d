/*
 * Turns the resource names stored in an element block or a set list's root into held references,
 * and collects an error bit for those that fail. Both entry points release the old references
 * first, then take the resources named directly in the block, then those of its shape section.
 * Which names exist depends on the element type and shape kind, so the offsets are chosen from
 * these before anything is read. Texture names come last and need an array sized from the header.
 */
#include "SetDataRefs.h"

#include "EffectFile.h"
#include "ZeMemory.h"
#include "rEffectAnimation.h"
#include "rEffectSetDataList.h"
#include "rEffectStrip.h"

#include <cstring>

namespace {

constexpr u32 kAnimName = 192;
constexpr u32 kModelName = 288;  // type 5; type 10's animation lies there too
constexpr u32 kMeshAnimMode = 364;
constexpr u32 kShapeStripName = 48;
constexpr u32 kRootStripName = 64;

// Type 10 is left out because its animation also depends on a mode byte, which resolve tests
// itself.
bool takesAnimation(u32 type) {
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 9:
    case 12:
    case 13:
    case 14:
        return true;
    default:
        return false;
    }
}

/// Offsets of the two child-effect names in a shape section of this kind; false when it names none.
bool childNames(u32 shapeKind, bool isRoot, u32& first, u32& second) {
    switch (shapeKind) {
    case 2:
    case 4:
    case 9:
        first = 80, second = 144;
        return true;
    case 8:
        first = 176, second = 240;
        return true;
    case 10:
        // Kind 10 has child names in an element's shape section but not in a root's; the offsets
        // are then set but the caller ignores them.
        first = 160, second = 224;
        return !isRoot;
    default:
        return false;
    }
}

}  // namespace

void SetDataRefs::release() {
    effectRelease(mpAnim);
    effectRelease(mpStrip);
    effectRelease(mpShapeStrip);
    effectRelease(mpChildList[0]);
    effectRelease(mpChildList[1]);
    // The array holds three entries per set; it is tested because a record without texture sets
    // has none.
    for (u32 i = 0; mppTextureSet && i < 3 * mTextureSetNum; ++i)
        effectRelease(mppTextureSet[i]);
    zeFreeAndClear(mppTextureSet);
    mTextureSetNum = 0;
    mErrorFlags = 0;
}

void SetDataRefs::resolveShape(const ZeByteSpan& data, u32 shape, u32 shapeSize, u32 shapeKind, bool isRoot) {
    if (shapeSize == 0)
        return;
    const ZeByteSpan section = data.sub(shape, shapeSize);
    const char* name = nullptr;
    // An empty optional name is skipped before the lookup, so it leaves the reference null and
    // sets no error.
    if ((shapeKind == 5 || shapeKind == 8) &&
        effectNameAt(section, kShapeStripName, name) != EffectName::Empty)
        effectTakeResource(section, kShapeStripName, &rEffectStrip::sClassRecord, mpShapeStrip, mErrorFlags,
                           ErrorShapeStrip, 0);
    u32 first = 0, second = 0;
    if (!childNames(shapeKind, isRoot, first, second))
        return;
    const u32 names[2] = {first, second};
    for (u32 c = 0; c < 2; ++c) {
        if (effectNameAt(section, names[c], name) != EffectName::Empty)
            effectTakeResource(section, names[c], &rEffectSetDataList::sClassRecord, mpChildList[c],
                               mErrorFlags, ErrorChild0 << c, 0);
    }
}

void SetDataRefs::resolve(const ZeByteSpan& block, const ElementParam::Layout& layout) {
    // Must come first: the references below are written over, and the error bits are only added
    // to.
    release();
    u8 type = 0, shapeKind = 0, mode = 0, textureSetNum = 0;
    block.read(ElementParam::kType, type);
    block.read(ElementParam::kShapeKind, shapeKind);
    block.read(ElementParam::kTextureSetNum, textureSetNum);
    // Unlike the other names, an animation or model name is looked up even when empty, since its
    // absence has an error bit of its own. Both kinds share mpAnim, so the type decides what it
    // points to.
    if (takesAnimation(type) || (type == 10 && block.read(kMeshAnimMode, mode) && (mode == 1 || mode == 3)))
        effectTakeResource(block, type == 10 ? kModelName : kAnimName, &rEffectAnimation::sClassRecord,
                           mpAnim, mErrorFlags, ErrorAnim, ErrorAnimEmpty);
    else if (type == 5)
        effectTakeResource(block, kModelName, ZeClassInfo::findByName("rModel"), mpAnim, mErrorFlags,
                           ErrorModel, ErrorModelEmpty);
    const char* name = nullptr;
    if (effectNameAt(block, ElementParam::kSpawnPathName, name) != EffectName::Empty)
        effectTakeResource(block, ElementParam::kSpawnPathName, &rEffectStrip::sClassRecord, mpStrip,
                           mErrorFlags, ErrorStrip, 0);
    resolveShape(block, layout.mB, layout.mSizeB, shapeKind, false);
    if (textureSetNum == 0)
        return;
    const u32 count = 3 * textureSetNum;
    mppTextureSet = static_cast<cResource**>(zeAlloc(ZeHeapSlot::Resource, count * sizeof(cResource*), 16));
    if (!mppTextureSet)
        return;
    // The entries are nulled and the count set before the lookups, so release and getTexture never
    // meet an unset pointer. If the allocation fails the count stays 0 and getTexture returns
    // null.
    std::memset(mppTextureSet, 0, count * sizeof(cResource*));
    mTextureSetNum = textureSetNum;
    // Names past section C (a header that disagrees with the block) are not found.
    const ZeByteSpan names = block.sub(layout.mTextures, layout.mD - layout.mTextures);
    const ZeClassInfo* texture = ZeClassInfo::findByName("rTexture");
    // Names are 64 bytes apart, three to a set: slot 2 of set 1 is entry 5, at byte 320 of the
    // names.
    for (u32 i = 0; i < count; ++i)
        effectTakeResource(names, 64 * i, texture, mppTextureSet[i], mErrorFlags, 1u << (i % 32), 0);
}

void SetDataRefs::resolveRoot(const ZeByteSpan& data, u32 root, u32 shapeKind, u32 shape, u32 shapeSize) {
    release();
    const char* name = nullptr;
    if (effectNameAt(data, root + kRootStripName, name) != EffectName::Empty)
        effectTakeResource(data, root + kRootStripName, &rEffectStrip::sClassRecord, mpStrip, mErrorFlags,
                           ErrorStrip, 0);
    resolveShape(data, shape, shapeSize, shapeKind, true);
}
