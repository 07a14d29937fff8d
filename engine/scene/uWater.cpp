#include "uWater.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE_EX(uWater, cUnit, Unit, 0, ZeClassInfo::FlagAbstract)

uWater::uWater() {
    setTransMode(1);
    setTransView(15);
}

void uWater::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mFog", P::TypeBool, 0, this, &mFog));
    list.add(P("mRenderType", P::TypeU32, 0, this, &mRenderType));
}
