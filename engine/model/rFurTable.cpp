/*
 * Describes the fur entries to the property system and looks them up by model name. Loading hands
 * the table to the serializer, while the two registration methods list the fields of the table and
 * of each entry. The part flags are packed bits, so they go through accessors that end in one
 * shared bit setter. Lookup then scans the loaded entries in order.
 */
#include "rFurTable.h"

#if ZE_DX10
#include "ZeProperty.h"
#include "ZeSerializer.h"

#include <strings.h>

ZE_CLASS_DEFINE(rFurTable, cResource, Resource)
ZE_CLASS_DEFINE(rFurTable::FurTable, ZeObject, Resource)

void rFurTable::FurTable::setBit(u32 (&bits)[kPartNum / 32], u32 part, bool on) {
    // The array has 8 words, so part 256 would already index word 8, past its end.
    if (part >= kPartNum)
        return;
    // Part 37, for example, is bit 5 of word 1: mask 0x20.
    const u32 mask = 1u << (part % 32);
    bits[part / 32] = on ? bits[part / 32] | mask : bits[part / 32] & ~mask;
}

void rFurTable::FurTable::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    constexpr u16 kParts = P::FlagArray;
    list.add(P("mModelName", P::TypeString, 0, this, &mModelName));
    list.add(P("mLengthMapScale", P::TypeF32, 0, this, &mLengthMapScale));
    list.add(P("mDirMapScale", P::TypeF32, 0, this, &mDirMapScale));
    list.add(P("mDirShift", P::TypeF32, 0, this, &mDirShift));
    list.add(P("mLengthShift", P::TypeF32, 0, this, &mLengthShift));
    list.add(P("mSpecColor1", P::TypeVector3, 0, this, &mSpecColor1));
    list.add(P("mSpecColor2", P::TypeVector3, 0, this, &mSpecColor2));
    list.add(P("mSpecExp1", P::TypeF32, 0, this, &mSpecExp1));
    list.add(P("mSpecExp2", P::TypeF32, 0, this, &mSpecExp2));
    list.add(P("mLength", P::TypeF32, 0, this, &mLength));
    list.add(P("mThick", P::TypeF32, 0, this, &mThick));
    list.addGroup(this, "FurPartsList", P::FlagNoWrite);
    // A packed bit has no bool to point at, so each part is reached by index through getter and
    // setter, with getPartNum giving the count of 256.
    list.add(P("FurParts", P::TypeBool, kParts, this, zePropertyGetter<&FurTable::isFurPart>,
               zePropertySetter<&FurTable::setFurPart>, zePropertyCountGetter<&FurTable::getPartNum>));
    list.addGroupEnd(this);
    list.addGroup(this, "HidePartsList", P::FlagNoWrite);
    list.add(P("HideParts", P::TypeBool, kParts, this, zePropertyGetter<&FurTable::isHidePart>,
               zePropertySetter<&FurTable::setHidePart>, zePropertyCountGetter<&FurTable::getPartNum>));
    list.addGroupEnd(this);
    list.add(P("mLimite", P::TypeF32, 0, this, &mLimite));
    list.add(P("mDepthScale", P::TypeF32, 0, this, &mDepthScale));
}

rFurTable::rFurTable() {
    mAttr = AttrNative;
    mFurTable.setAutoDelete(true);
}

rFurTable::~rFurTable() { unload(); }

void rFurTable::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "FurList", P::FlagNoWrite);
    list.add(P("mFurTable", P::TypeClass, 0, this, &mFurTable));
    list.addGroupEnd(this);
}

bool rFurTable::load(ZeStream& stream) {
    // The old entries go before anything is read, so a failed load does not keep them.
    unload();
    return ZeSerializer().loadBinary(stream, kVersion, this) != nullptr;
}

rFurTable::FurTable* rFurTable::findTable(const char* name) const {
    for (u32 i = 0; i < mFurTable.getLength(); ++i) {
        auto* table = zeCast<FurTable>(mFurTable.get(i));
        // An element that is not a FurTable casts to null and is skipped; a null name is compared
        // as an empty one, since strcasecmp needs a real string.
        if (table && strcasecmp(table->mModelName.c_str(), name ? name : "") == 0)
            return table;
    }
    return nullptr;
}
#endif
