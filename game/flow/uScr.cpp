/*
 * Hands the addresses of the four thermal-look members to the property list, on a page that
 * follows the base class's pages, and refreshes both matrices on every move.
 */
#include "uScr.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(uScr, uModel, Unit)

void uScr::registerProperties(ZePropertyList& list) {
    uModel::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "Thermo");
    list.add(P("mThermoCurve", P::TypeEaseCurve, 0, this, &mThermoCurve));
    list.add(P("mThermoScale", P::TypeF32, 0, this, &mThermoScale));
    list.add(P("mThermoOffset", P::TypeF32, 0, this, &mThermoOffset));
    list.add(P("mThermoCoreScale", P::TypeF32, 0, this, &mThermoCoreScale));
    list.addPageEnd(this);
}

void uScr::move() {
    updateLocalMatrix();
    updateWorldMatrix();
}
