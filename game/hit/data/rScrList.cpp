/*
 * Creates, loads, saves and looks up a list of script resource entries held in one owning array.
 * The serializer is handed that array directly as the root object, so loading and saving do not
 * start from this class's own property list. Readers go through getEntry, which copies the fields
 * out.
 */
#include "rScrList.h"

#include "ZeProperty.h"
#include "ZeSerializer.h"

ZE_CLASS_DEFINE(rScrList, cResource, Resource)
ZE_CLASS_DEFINE(rScrList::ScrListTable, ZeObject, Resource)

void rScrList::ScrListTable::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mType", P::TypeU32, 0, this, &mType));
    list.add(P("mListName", P::TypeString, 0, this, &mListName));
    list.add(P("mPara1", P::TypeS32, 0, this, &mPara1));
    list.add(P("mPara2", P::TypeS32, 0, this, &mPara2));
    list.add(P("mPara3", P::TypeS32, 0, this, &mPara3));
    list.add(P("mPara4", P::TypeS32, 0, this, &mPara4));
}

rScrList::rScrList() {
    mAttr = 0x12;
    mScrListTable.setAutoDelete(true);
}

bool rScrList::create() {
    unload();
    mScrListTable.setAutoDelete(true);
    for (u32 i = 0; i < kEntryNum; ++i) {
        auto* entry = new ScrListTable;
        if (!entry)
            return false;
        mScrListTable.add(entry);
    }
    // The loop does not look at how each add went; a list that ended up short, say at 63, is
    // caught here.
    return mScrListTable.getLength() == kEntryNum;
}

bool rScrList::load(ZeStream& stream) {
    // The length read is not compared with kEntryNum, so loops over a loaded list should be
    // bounded by getEntryNum.
    return ZeSerializer().loadBinary(stream, kVersion, &mScrListTable) != nullptr;
}

bool rScrList::save(ZeStream& stream) { return ZeSerializer().saveBinary(stream, kVersion, &mScrListTable); }

void rScrList::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "ResourceList", P::FlagNoWrite);
    list.add(P("mScrListTable", P::TypeClass, 0, this, &mScrListTable));
    list.addGroupEnd(this);
}

bool rScrList::getEntry(u32 index, ScrListTable& out) const {
    // The cast gives null for a missing element or one of another class, and `out` is then left
    // untouched.
    const auto* entry = zeCast<ScrListTable>(mScrListTable.get(index));
    if (!entry)
        return false;
    out.mType = entry->mType;
    out.mListName = entry->mListName;
    out.mPara1 = entry->mPara1;
    out.mPara2 = entry->mPara2;
    out.mPara3 = entry->mPara3;
    out.mPara4 = entry->mPara4;
    return true;
}
