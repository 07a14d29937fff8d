#include "uIdStaffRoll00.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(uIdStaffRoll00, cUnit, Unit)

void uIdStaffRoll00::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    list.add(ZeProperty("mStatus", ZeProperty::TypeS32, 0, this, &mStatus));
}
