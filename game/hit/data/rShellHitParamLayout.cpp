#include "rShellHitParamLayout.h"

ZE_CLASS_DEFINE(rShellHitParamLayout, cResource, Resource)
// Records live only in their table's array: the registry makes none.
ZE_CLASS_DEFINE_EX(rShellHitParamLayout::LayoutInfo, ZeObject, Resource, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(rShellHitParamLayoutXml, rShellHitParamLayout, Resource)

void rShellHitParamLayout::LayoutInfo::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    publish(list, this);
}
