/*
 * Registers the table of one body's primitive shapes, its record and its XML twin, and publishes
 * each record's fields by name. The list is given the addresses of the record's own fields, so it
 * must not be used after that record is gone.
 */
#include "rHavokLinkCollisionLayout.h"

ZE_CLASS_DEFINE(rHavokLinkCollisionLayout, cResource, Resource)
// Records live only in their table's array: the registry makes none.
ZE_CLASS_DEFINE_EX(rHavokLinkCollisionLayout::LayoutInfo, ZeObject, Resource, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(rHavokLinkCollisionLayoutXml, rHavokLinkCollisionLayout, Resource)

void rHavokLinkCollisionLayout::LayoutInfo::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("p->mShape", P::TypeU32, 0, this, &mShape));
    list.add(P("p->mSetPos", P::TypeVector3, 0, this, &mSetPos));
    list.add(P("p->mSize", P::TypeVector3, 0, this, &mSize));
    list.add(P("p->mSize2", P::TypeVector3, 0, this, &mSize2));
    list.add(P("p->mRadius", P::TypeF32, 0, this, &mRadius));
    list.add(P("p->mWeight", P::TypeF32, 0, this, &mWeight));
    list.add(P("p->mLDamp", P::TypeF32, 0, this, &mLDamp));
    list.add(P("p->mADamp", P::TypeF32, 0, this, &mADamp));
    list.add(P("p->mFric", P::TypeF32, 0, this, &mFric));
    list.add(P("p->mRest", P::TypeF32, 0, this, &mRest));
    list.add(P("p->mSetFlag", P::TypeU32, 0, this, &mSetFlag));
    // Takes effect only with a non-zero mSetFlag, so a turned primitive needs both values set.
    list.add(P("p->mSetAng", P::TypeVector3, 0, this, &mSetAng));
}
