#include "uIdContinue00.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(uIdContinue00, cUnit, Unit)

void uIdContinue00::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    list.add(ZeProperty("mStatus", ZeProperty::TypeS32, 0, this, &mStatus));
    list.add(ZeProperty("mSelect", ZeProperty::TypeS32, 0, this, &mSelect));
}
