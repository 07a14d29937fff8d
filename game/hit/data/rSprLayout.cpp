/*
 * Reads and writes a table of sprite items in a binary and an XML form, both driven by the
 * published property lists. While reading, the array property's count setter allocates default
 * items, which are then filled in place through getItem. Two counts are kept: the header's, which
 * a document can set, and the number of items really constructed; item access is checked against
 * both. The XML class checks that they agree after a load, and converts by copying its items into
 * an object of the binary class.
 */
#include "rSprLayout.h"

#include "ZeMemory.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"

#include <new>

ZE_CLASS_DEFINE(sprMapHead, ZeObject, Resource)
ZE_CLASS_DEFINE(sprMap, ZeObject, Resource)
ZE_CLASS_DEFINE(rSprLayout, cResource, Resource)
ZE_CLASS_DEFINE(rSprLayoutXml, rSprLayout, Resource)

namespace {

constexpr const char* kSprLayoutDocument = "rSprLayout";
constexpr u16 kSprLayoutFileFlags = ZeProperty::FlagKind2 | ZeProperty::FlagKind0;
constexpr u32 kItemMax = 0xFFFFFFF0u / u32(sizeof(sprMap));  // an array's byte size fits 32 bits

}  // namespace

void sprMapHead::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("version", P::TypeU16, kSprLayoutFileFlags, this, &mVersion));
    list.add(P("sprListId", P::TypeU8, kSprLayoutFileFlags, this, &mSprListId));
    list.add(P("sprNum", P::TypeU32, kSprLayoutFileFlags, this, &mSprNum));
}

void sprMap::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("isDisp", P::TypeBool, kSprLayoutFileFlags, this, &mIsDisp));
    list.add(P("sprStr", P::TypeString, kSprLayoutFileFlags, this, &mSprStr));
    list.add(P("sprId", P::TypeU16, kSprLayoutFileFlags, this, &mSprId));
    list.add(P("rot", P::TypeU16, kSprLayoutFileFlags, this, &mRot));
    list.add(P("rotA", P::TypeU16, kSprLayoutFileFlags, this, &mRotA));
    list.add(P("attrFlag", P::TypeU32, kSprLayoutFileFlags, this, &mAttrFlag));
    list.add(P("prio", P::TypeU32, kSprLayoutFileFlags, this, &mPrio));
    list.add(P("srcAlpha", P::TypeU16, kSprLayoutFileFlags, this, &mSrcAlpha));
    list.add(P("dstAlpha", P::TypeU16, kSprLayoutFileFlags, this, &mDstAlpha));
    list.add(P("opAlpha", P::TypeU16, kSprLayoutFileFlags, this, &mOpAlpha));
    list.add(P("color", P::TypeColor, kSprLayoutFileFlags, this, &mColor));
    list.add(P("posNTSC", P::TypePoint, kSprLayoutFileFlags, this, &mPosNTSC));
    list.add(P("scaleNTSC", P::TypeSize, kSprLayoutFileFlags, this, &mScaleNTSC));
    list.add(P("posHDTV", P::TypePoint, kSprLayoutFileFlags, this, &mPosHDTV));
    list.add(P("scaleHDTV", P::TypeSize, kSprLayoutFileFlags, this, &mScaleHDTV));
}

// The default colours have zero alpha, so both are set to opaque white after the copy; the
// defaults alone would leave 0x00FFFFFF.
void sprMap::clear() {
    const sprMap defaults;
    copyFrom(defaults);
    mColor = mBaseColor = kClearColor;
}

// A field added to the class must be added here too, since saveNative builds its output from these
// copies and clear resets through them.
void sprMap::copyFrom(const sprMap& item) {
    mIsDisp = item.mIsDisp;
    mSprId = item.mSprId;
    mRot = item.mRot;
    mRotA = item.mRotA;
    mRotNow = item.mRotNow;
    mAttrFlag = item.mAttrFlag;
    mPrio = item.mPrio;
    mSrcAlpha = item.mSrcAlpha;
    mDstAlpha = item.mDstAlpha;
    mOpAlpha = item.mOpAlpha;
    mColor = item.mColor;
    mBaseColor = item.mBaseColor;
    mPosHDTV = item.mPosHDTV;
    mBasePosHDTV = item.mBasePosHDTV;
    mScaleHDTV = item.mScaleHDTV;
    mBaseScaleHDTV = item.mBaseScaleHDTV;
    mPosNTSC = item.mPosNTSC;
    mScaleNTSC = item.mScaleNTSC;
    mSprStr = item.mSprStr;
}

rSprLayout::rSprLayout() { mAttr = 0x12; }

rSprLayout::~rSprLayout() { freeItems(); }

bool rSprLayout::load(ZeStream& stream) {
    return ZeSerializer().loadBinary(stream, kVersion, this) != nullptr;
}

void rSprLayout::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mSprMapHead", P::TypeClass, kSprLayoutFileFlags, this, &mSprMapHead));
    list.add(P("mpSprMap", P::TypeClassRef, P::FlagArray | kSprLayoutFileFlags, this,
               zePropertyGetter<&rSprLayout::getItem>, zePropertySetter<&rSprLayout::setItem>,
               zePropertyCountGetter<&rSprLayout::getItemNum>, &setItemCount));
}

sprMap* rSprLayout::getItem(u32 index) const {
    // After freeItems the header count may still be above zero; the allocated count is what makes
    // this return null then.
    return index < mSprMapHead.mSprNum && index < mItemAllocNum ? mpSprMap + index : nullptr;
}

bool rSprLayout::resizeItems(u32 num) {
    // The old items go first, so no item pointer survives a resize, even one to the same count.
    freeItems();
    if (num == 0 || num > kItemMax)
        return false;
    auto* items = static_cast<sprMap*>(zeAlloc(ZeHeapSlot::Resource, num * u32(sizeof(sprMap)), 16));
    if (!items)
        return false;
    // zeAlloc gives raw memory, so each item is constructed in place, and freeItems runs the
    // destructors by hand before freeing the block.
    for (u32 i = 0; i < num; ++i)
        new (items + i) sprMap;
    mpSprMap = items;
    mItemAllocNum = num;
    mSprMapHead.mSprNum = num;
    return true;
}

// A failed resize leaves no items; the count follows the array, so that a header count the readers read
// never names items that are not there.
void rSprLayout::setItemCount(ZeObject* owner, u32 num) {
    auto* layout = static_cast<rSprLayout*>(owner);
    if (!layout->resizeItems(num))
        layout->mSprMapHead.mSprNum = 0;
}

bool rSprLayout::checkLoaded() {
    // The counts differ when, for example, the header says 5 and the document has no array: 5
    // against 0 fails the load. Two zero counts match, so a document without items still loads.
    if (mSprMapHead.mSprNum == mItemAllocNum)
        return true;
    freeItems();
    mSprMapHead.mSprNum = 0;
    return false;
}

void rSprLayout::freeItems() {
    // The allocated count says how many items were constructed; the header count can come from a
    // file and must not steer the destructors.
    for (u32 i = 0; i < mItemAllocNum; ++i)
        mpSprMap[i].~sprMap();
    zeFreeAndClear(mpSprMap);
    mItemAllocNum = 0;
}

rSprLayoutXml::rSprLayoutXml() { mAttr = 0x0F; }

bool rSprLayoutXml::load(ZeStream& stream) {
    return ZeSerializer().loadXml(stream, kSprLayoutDocument, this) != nullptr && checkLoaded();
}

bool rSprLayoutXml::save(ZeStream& stream) {
    return ZeSerializer().saveXml(stream, kSprLayoutDocument, this);
}

bool rSprLayoutXml::saveNative(ZeStream& stream) {
    rSprLayout* copy = new rSprLayout;
    if (!copy)
        return false;
    sprMapHead& head = copy->mSprMapHead;
    head.mVersion = mSprMapHead.mVersion;
    head.mSprListId = mSprMapHead.mSprListId;
    head.mReserved = mSprMapHead.mReserved;
    const u32 num = getItemNum();
    // Fails for 0 items, so an empty layout writes nothing to the stream.
    bool isSaved = copy->resizeItems(num);
    for (u32 i = 0; isSaved && i < num; ++i) {
        const sprMap* item = getItem(i);
        // getItem gives null when the header count is above the constructed items; the save is
        // then given up instead of writing default items in their place.
        isSaved = item != nullptr;
        if (item)
            copy->getItem(i)->copyFrom(*item);
    }
    isSaved = isSaved && ZeSerializer().saveBinary(stream, kVersion, copy);
    delete copy;
    return isSaved;
}
