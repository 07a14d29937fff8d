/*
 * Registers the shell hit table, its record and its XML twin; a record's fields are published
 * through publish.
 */
#include "rShellHitParamLayout.h"

ZE_CLASS_DEFINE(rShellHitParamLayout, cResource, Resource)
ZE_CLASS_DEFINE(rShellHitParamLayout::LayoutInfo, ZeObject, Resource)
ZE_CLASS_DEFINE(rShellHitParamLayoutXml, rShellHitParamLayout, Resource)

void rShellHitParamLayout::LayoutInfo::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    publish(list, this);
}
