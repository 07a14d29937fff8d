#include "uIdRecord00.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(uIdRecord00, cUnit, Unit)

void uIdRecord00::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mStatus", P::TypeU8, 0, this, &mStatus));
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
    list.add(P("mpFade", P::TypeClassRef, 0, this, &mpFade));
    list.add(P("mBlinkAlpha", P::TypeS32, 0, this, &mBlinkAlpha));
    list.add(P("mBlinkVal", P::TypeS8, 0, this, &mBlinkVal));
}
