#include "uWp4D.h"

#include "cResMan.h"

ZE_CLASS_DEFINE_EX(uWp4D, uWeapon, Unit, 0x044D0000, 0)
cResMan uWp4D::sResMan;

namespace {

constexpr u8 kEffects[] = {0x08, 0x00, 0x00, 0x02, 0x0D, 0x00, 0x00, 0x02};
constexpr uWeapon::ClassResources kFiles = {nullptr,
                                            "model\\wp\\wp4d\\wp4d",
                                            "motion\\wp\\wp4d\\wp4d",
                                            "collision\\wp\\wp4d\\wp4d",
                                            "WP\\WP_4D00\\WP_4D00",
                                            nullptr,
                                            kEffects,
                                            sizeof(kEffects),
                                            false,
                                            0};
constexpr cWeaponParam kStandard = {
    2, 0, 22, 2, "Laser-Rifle", 1,     1,  7, 15000.0f, 0.0f, 5000, 5000, 0, -1, -1, -1, 90, 10,
    0, 0, 80, 3, 65000,         10000, 12, 0, 1};

}  // namespace

const cWeaponParam uWp4D::kParam[cWeaponParam::RecordNum] = {
    kStandard,
    kStandard,
    withChanges(kStandard, [](cWeaponParam& r) { r.ShootInterval = 15; }),
    kStandard,
    withChanges(kStandard, [](cWeaponParam& r) { r.ShootInterval = 5; }),
};

uWp4D::uWp4D() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp4D::~uWp4D() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan);
}

void uWp4D::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp4D", "Wp4D Param", sResMan);
}

bool uWp4D::requestResources() { return requestClassResources(sResMan, kFiles); }

bool uWp4D::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp4D::initRoutine() {
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
}
