#include "uIdTrialBattle00.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(uIdTrialBattle00, cUnit, Unit)

void uIdTrialBattle00::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    list.add(ZeProperty("mStatus", ZeProperty::TypeS32, 0, this, &mStatus));
}
