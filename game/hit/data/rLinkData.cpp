/*
 * Loads, edits and saves a table of signed 16-bit links through the property system. The
 * serializer works on the table through four static callbacks registered for `mpLinkData`, most of
 * which go on to the member functions. Two counts are kept, the header's `mDataNum` and the
 * allocated `mLinkAllocNum`, and a load succeeds only when they agree at the end. The XML class
 * shares this storage and adds writing, as a document or in the binary form.
 */
#include "rLinkData.h"

#include "ZeMemory.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"

#include <cstring>

ZE_CLASS_DEFINE(linkDataHead, ZeObject, Resource)
ZE_CLASS_DEFINE(rLinkData, cResource, Resource)
ZE_CLASS_DEFINE(rLinkDataXml, rLinkData, Resource)

namespace {

constexpr const char* kLinkDataDocument = "rLinkData";
constexpr u16 kLinkDataFileFlags = ZeProperty::FlagKind2 | ZeProperty::FlagKind0;
// At two bytes a link this caps the table at 32 MiB, so the byte size in `resizeLinks` cannot
// overflow 32 bits.
constexpr u32 kLinkMax = 1u << 24;

}  // namespace

void linkDataHead::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mVersion", P::TypeU16, kLinkDataFileFlags, this, &mVersion));
    list.add(P("mDataNum", P::TypeU32, kLinkDataFileFlags, this, &mDataNum));
}

rLinkData::rLinkData() { mAttr = 0x12; }

rLinkData::~rLinkData() { freeLinks(); }

bool rLinkData::load(ZeStream& stream) {
    return ZeSerializer().loadBinary(stream, kVersion, this) != nullptr && checkLoaded();
}

void rLinkData::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mLinkDataHead", P::TypeClass, kLinkDataFileFlags, this, &mLinkDataHead));
    list.add(P("mpLinkData", P::TypeS16, P::FlagArray | kLinkDataFileFlags, this, &fetchLink, &storeLink,
               &countLinks, &setLinkCount));
}

// Both counts are tested because they can differ, during a load or after the table was freed while
// the header kept its count.
s16 rLinkData::getLink(u32 index) const {
    return mpLinkData && index < mLinkDataHead.mDataNum && index < mLinkAllocNum ? mpLinkData[index] : 0;
}

void rLinkData::setLink(u32 index, s16 value) {
    if (mpLinkData && index < mLinkDataHead.mDataNum && index < mLinkAllocNum)
        mpLinkData[index] = value;
}

bool rLinkData::resizeLinks(u32 num) {
    if (num == 0 || num > kLinkMax)
        return false;
    // A refused count has returned above with the old table intact; from here on the old table is
    // gone even if the allocation fails.
    freeLinks();
    auto* links = static_cast<s16*>(zeAlloc(ZeHeapSlot::Resource, num * u32(sizeof(s16)), 16));
    if (!links)
        return false;
    std::memset(links, 0, num * sizeof(s16));
    mpLinkData = links;
    mLinkAllocNum = num;
    mLinkDataHead.mDataNum = num;
    return true;
}

bool rLinkData::checkLoaded() {
    // A table of no links fails too: the counts match at 0, but there is no block.
    if (mLinkDataHead.mDataNum == mLinkAllocNum && mpLinkData)
        return true;
    freeLinks();
    return false;
}

const void* rLinkData::fetchLink(ZeObject* owner, u32 index, void* scratch) {
    const s16 value = static_cast<rLinkData*>(owner)->getLink(index);
    // The link is a local value, so it is handed back through the caller's buffer, which needs
    // room for two bytes.
    std::memcpy(scratch, &value, sizeof(value));
    return scratch;
}

void rLinkData::storeLink(ZeObject* owner, const void* value, u32 index) {
    s16 link = 0;
    std::memcpy(&link, value, sizeof(link));
    static_cast<rLinkData*>(owner)->setLink(index, link);
}

u32 rLinkData::countLinks(ZeObject* owner) { return static_cast<rLinkData*>(owner)->mLinkDataHead.mDataNum; }

// The readers size the table before they read its links; the header keeps the count it read, so that
// `checkLoaded` can hold the two against each other.
void rLinkData::setLinkCount(ZeObject* owner, u32 num) {
    auto* table = static_cast<rLinkData*>(owner);
    const u32 headerNum = table->mLinkDataHead.mDataNum;
    // For 0 or too many links `resizeLinks` returns before it frees anything, so the old table is
    // dropped here.
    if (!table->resizeLinks(num))
        table->freeLinks();
    // With 100 in the header and 80 links to read, `resizeLinks` has just stored 80; putting 100
    // back makes `checkLoaded` fail.
    table->mLinkDataHead.mDataNum = headerNum;
}

void rLinkData::freeLinks() {
    zeFreeAndClear(mpLinkData);
    mLinkAllocNum = 0;
}

rLinkDataXml::rLinkDataXml() { mAttr = 0x0F; }

bool rLinkDataXml::load(ZeStream& stream) {
    return ZeSerializer().loadXml(stream, kLinkDataDocument, this) != nullptr && checkLoaded();
}

bool rLinkDataXml::save(ZeStream& stream) { return ZeSerializer().saveXml(stream, kLinkDataDocument, this); }

bool rLinkDataXml::saveNative(ZeStream& stream) {
    const u32 num = mLinkDataHead.mDataNum;
    if (num == 0)
        return false;
    rLinkData* copy = new rLinkData;
    if (!copy)
        return false;
    copy->mLinkDataHead.mVersion = mLinkDataHead.mVersion;
    copy->mLinkDataHead.mReserved[0] = mLinkDataHead.mReserved[0];
    copy->mLinkDataHead.mReserved[1] = mLinkDataHead.mReserved[1];
    // This sets the copy's `mDataNum` as well, so the count is not copied with the other header
    // fields.
    bool isSaved = copy->resizeLinks(num);
    for (u32 i = 0; isSaved && i < num; ++i)
        copy->setLink(i, getLink(i));
    isSaved = isSaved && ZeSerializer().saveBinary(stream, kVersion, copy);
    delete copy;
    return isSaved;
}
