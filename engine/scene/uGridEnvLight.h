#pragma once
// The light unit that adds a stage's baked grid lighting to the ambient sum.
#include "uLight.h"

class cResource;
class rGridEnvLight;

class uGridEnvLight : public uLight {
    ZE_CLASS(uGridEnvLight, uLight)
public:
    uGridEnvLight();
    /// Releases the resource.
    ~uGridEnvLight() override;

    void registerProperties(ZePropertyList& list) override;
    /// The resource's record at `position` tinted by `mColor`; false (with `out` untouched) without a
    /// resource or where it has no record.
    bool getInfluence(const ZeVector3& position, SHCoef& out) const override;
    bool overlapsBox(const ZeAabb&) const override { return false; }
    bool overlapsSphere(const ZeSphere&) const override { return false; }

    /// Holds one reference to `resource`; the resource held already changes nothing.
    void setGridEnvLight(rGridEnvLight* resource);

    f32 mAffectiveRadius = 1000.0f;  // published only

private:
    cResource* getResource() const;
    void setResource(cResource* resource);

    rGridEnvLight* mpGridEnvLight = nullptr;
};
