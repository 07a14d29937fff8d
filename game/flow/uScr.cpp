#include "uScr.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(uScr, uModel, Unit)

void uScr::registerProperties(ZePropertyList& list) {
    uModel::registerProperties(list);
    using P = ZeProperty;
    list.add(P("Thermo", P::TypePageBegin, P::FlagNoWrite | P::FlagSection, this));
    list.add(P("mThermoCurve", P::TypeEaseCurve, 0, this, &mThermoCurve));
    list.add(P("mThermoScale", P::TypeF32, 0, this, &mThermoScale));
    list.add(P("mThermoOffset", P::TypeF32, 0, this, &mThermoOffset));
    list.add(P("mThermoCoreScale", P::TypeF32, 0, this, &mThermoCoreScale));
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, this));
}

void uScr::move() {
    updateLocalMatrix();
    updateWorldMatrix();
}
