#include "uIdResult00.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(uIdResult00, cUnit, Unit)

void uIdResult00::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    list.add(ZeProperty("mType", ZeProperty::TypeU32, 0, this, &mType));
    list.add(ZeProperty("mStatus", ZeProperty::TypeS32, 0, this, &mStatus));
}
