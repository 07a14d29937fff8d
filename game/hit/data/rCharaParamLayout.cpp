/*
 * Registers the character parameter table, its record and its XML twin, and publishes a record's
 * fields by name. The field list sits in the plain data struct and takes its owner separately, so
 * another record type with the same fields can reuse it.
 */
#include "rCharaParamLayout.h"

ZE_CLASS_DEFINE(rCharaParamLayout, cResource, Resource)
// Records live only in their table's array: the registry makes none.
ZE_CLASS_DEFINE_EX(rCharaParamLayout::LayoutInfo, ZeObject, Resource, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(rCharaParamLayoutXml, rCharaParamLayout, Resource)

void rCharaParamLayout::LayoutData::publish(ZePropertyList& list, ZeObject* owner) {
    using P = ZeProperty;
    list.add(P("Id", P::TypeU8, 0, owner, &mId));
    list.add(P("Type", P::TypeU8, 0, owner, &mType));
    list.add(P("Kind", P::TypeU8, 0, owner, &mKind));
    list.add(P("Dummy8", P::TypeU8, 0, owner, &mDummy8));
    list.add(P("DefName", P::TypeString, 0, owner, &mDefName));
    list.add(P("Status", P::TypeU32, 0, owner, &mStatus));
    list.add(P("LifeMax", P::TypeU32, 0, owner, &mLifeMax));
}

void rCharaParamLayout::LayoutInfo::registerProperties(ZePropertyList& list) {
    // The base's properties go in first, then the fields, with this record as their owner.
    ZeObject::registerProperties(list);
    publish(list, this);
}
