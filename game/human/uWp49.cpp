#include "uWp49.h"

#include "cResMan.h"

ZE_CLASS_DEFINE_EX(uWp49, uWeapon, Unit, 0x04490000, 0)
cResMan uWp49::sResMan;

namespace {

constexpr u8 kEffects[] = {0x39, 0x00, 0x00, 0x02, 0x50, 0x01, 0x00, 0x05, 0x51, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kFiles = {nullptr,  "model\\wp\\wp49\\wp49", "motion\\wp\\wp49\\wp49",
                                            nullptr,  "WP\\WP_4900\\WP_4900",  nullptr,
                                            kEffects, sizeof(kEffects),        false,
                                            0};
constexpr cWeaponParam kStandard = {
    2, 0, 2,  0, "Spread-beam", 0,     1,  75, 15000.0f, 0.0f, 5000, 5000, 0, -1, -1, -1, 90, 10,
    0, 0, 80, 3, 65000,         10000, 12, 0,  1};

}  // namespace

const cWeaponParam uWp49::kParam[cWeaponParam::RecordNum] = {
    kStandard,
    kStandard,
    withChanges(kStandard, [](cWeaponParam& r) { r.ReloadTime = 30; }),
    kStandard,
    withChanges(kStandard, [](cWeaponParam& r) { r.ShootInterval = 50; }),
};

uWp49::uWp49() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp49::~uWp49() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan);
}

void uWp49::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "uWp49", "uWp49 Param", sResMan);
}

bool uWp49::requestResources() { return requestClassResources(sResMan, kFiles); }

bool uWp49::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp49::initRoutine() {
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
}
