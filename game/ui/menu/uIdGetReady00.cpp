#include "uIdGetReady00.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(uIdGetReady00, cUnit, Unit)

void uIdGetReady00::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.add(P("uIdGetReady00", P::TypeGroup, 0, this));
    list.add(P("mStatus", P::TypeS32, 0, this, &mStatus));
    list.add(P("mGetReadyRno", P::TypeS32, 0, this, &mGetReadyRno));
}
