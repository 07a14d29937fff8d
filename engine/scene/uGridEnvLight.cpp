/*
 * Answers ambient queries from one reference-counted grid resource, tinting the record found at
 * the asked position. The destructor and the property setter both go through setGridEnvLight, so
 * the reference is taken and given up in one place.
 */
#include "uGridEnvLight.h"

#include "ZeProperty.h"
#include "rGridEnvLight.h"

ZE_CLASS_DEFINE(uGridEnvLight, uLight, Unit)

uGridEnvLight::uGridEnvLight() { mAttr = ATTR_SH; }

uGridEnvLight::~uGridEnvLight() { setGridEnvLight(nullptr); }

void uGridEnvLight::registerProperties(ZePropertyList& list) {
    uLight::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mAffectiveRadius", P::TypeF32, 0, this, &mAffectiveRadius));
    list.addResource(this, "mpGridEnvLight", zePropertyGetter<&uGridEnvLight::getResource>,
                     zePropertySetter<&uGridEnvLight::setResource>);
}

cResource* uGridEnvLight::getResource() const { return mpGridEnvLight; }

// A resource of another class casts to null, so assigning one leaves the light without a resource.
void uGridEnvLight::setResource(cResource* resource) { setGridEnvLight(zeCast<rGridEnvLight>(resource)); }

void uGridEnvLight::setGridEnvLight(rGridEnvLight* resource) {
    if (resource == mpGridEnvLight)
        return;
    cResource::replaceRef(mpGridEnvLight, resource);
    if (resource)
        resource->addRef();
}

bool uGridEnvLight::getInfluence(const ZeVector3& position, SHCoef& out) const {
    SHCoef record;
    if (!mpGridEnvLight || !mpGridEnvLight->getSH(record, position))
        return false;
    tint(record, mColor, out);
    return true;
}
