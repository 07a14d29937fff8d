#include "uModel2Light.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(uModel2Light, uModel, Unit)

void uModel2Light::registerProperties(ZePropertyList& list) {
    uModel::registerProperties(list);
    using P = ZeProperty;
    list.add(P("LightMap Animation", P::TypeGroup, P::FlagNoWrite | P::FlagSection, this));
    list.add(P("mBlendRate", P::TypeF32, 0, this, &mBlendRate));
}
