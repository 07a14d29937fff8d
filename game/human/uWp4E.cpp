#include "uWp4E.h"

#include "cResMan.h"

ZE_CLASS_DEFINE_EX(uWp4E, uWeapon, Unit, 0x044E0000, 0)
cResMan uWp4E::sResMan;

namespace {

constexpr u8 kEffects[] = {0x6A, 0x00, 0x00, 0x02, 0x37, 0x01, 0x00, 0x05, 0x38, 0x01, 0x00, 0x05,
                           0x76, 0x00, 0x00, 0x02, 0xA7, 0x01, 0x00, 0x05, 0xA8, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kFiles = {nullptr,
                                            "model\\wp\\wp4e\\wp4e",
                                            nullptr,
                                            "collision\\wp\\wp4e\\wp4e",
                                            "WP\\WP_4E00\\WP_4E00",
                                            nullptr,
                                            kEffects,
                                            sizeof(kEffects),
                                            false,
                                            0};
constexpr cWeaponParam kStandard = {3, 0,  22, 2,  "Missile", 0, 1,   40, 15000.0f, 0.0f,  5000, 5000, 0, 24,
                                    4, 24, 75, 10, 0,         0, 120, 3,  65000,    40000, 10,   1,    1};

}  // namespace

const cWeaponParam uWp4E::kParam[cWeaponParam::RecordNum] = {
    kStandard,
    withChanges(kStandard, [](cWeaponParam& r) { r.Range = 20000.0f; }),
    withChanges(kStandard,
                [](cWeaponParam& r) {
                    r.ShootInterval = 105;
                    r.BulletReload = 1;
                    r.ReloadTime = 105;
                }),
    kStandard,
    withChanges(kStandard, [](cWeaponParam& r) { r.ShootInterval = 27; }),
};

uWp4E::uWp4E() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp4E::~uWp4E() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan);
}

void uWp4E::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp4E", "Wp4E Param", sResMan);
}

bool uWp4E::requestResources() { return requestClassResources(sResMan, kFiles); }

bool uWp4E::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp4E::initRoutine() {
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
}
