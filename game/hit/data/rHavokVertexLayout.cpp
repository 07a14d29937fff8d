#include "rHavokVertexLayout.h"

ZE_CLASS_DEFINE(rHavokVertexLayout, cResource, Resource)
// Records live only in their table's array: the registry makes none.
ZE_CLASS_DEFINE_EX(rHavokVertexLayout::LayoutInfo, ZeObject, Resource, 0, ZeClassInfo::FlagAbstract)

void rHavokVertexLayout::LayoutInfo::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(ZeProperty("mInfo.mSetPos", ZeProperty::TypeVector4, 0, this, &mInfo.mSetPos));
}
