/*
 * Registers the vertex layout and its entry type, publishing an entry's position as one
 * four-component property.
 */
#include "rHavokVertexLayout.h"

ZE_CLASS_DEFINE(rHavokVertexLayout, cResource, Resource)
ZE_CLASS_DEFINE(rHavokVertexLayout::LayoutInfo, ZeObject, Resource)

void rHavokVertexLayout::LayoutInfo::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(ZeProperty("mInfo.mSetPos", ZeProperty::TypeVector4, 0, this, &mInfo.mSetPos));
}
