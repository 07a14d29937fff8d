#include "uIdInterMission00.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(uIdInterMission00, cUnit, Unit)

void uIdInterMission00::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    list.add(ZeProperty("mStatus", ZeProperty::TypeS32, 0, this, &mStatus));
}
