#include "uIdMissionSelect00.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(uIdMissionSelect00, cUnit, Unit)

void uIdMissionSelect00::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mMode", P::TypeU8, 0, this, &mMode));
    list.add(P("mStatus", P::TypeU8, 0, this, &mStatus));
    list.add(P("mStageNo", P::TypeU32, 0, this, &mStageNo));
    list.add(P("mIsAddictive", P::TypeBool, 0, this, &mIsAddictive));
}
