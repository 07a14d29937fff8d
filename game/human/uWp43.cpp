#include "uWp43.h"

#include "cResMan.h"
#include "uShellModelB4.h"

ZE_CLASS_DEFINE_EX(uWp43, uWeapon, Unit, 0x04430000, 0)
cResMan uWp43::sResMan;

namespace {

constexpr u8 kEffects[] = {0x16, 0x00, 0x00, 0x02, 0xE6, 0x00, 0x00, 0x05, 0xE7, 0x00, 0x00, 0x05,
                           0xE8, 0x00, 0x00, 0x05, 0x5B, 0x01, 0x00, 0x05, 0x70, 0x00, 0x00, 0x02,
                           0x68, 0x01, 0x00, 0x05, 0x69, 0x01, 0x00, 0x05, 0x6A, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kFiles = {"wp43",
                                            "model\\wp\\wp43\\wp43",
                                            "motion\\wp\\wp43\\wp43",
                                            "collision\\wp\\wp43\\wp43",
                                            "WP\\WP_4300\\WP_4300",
                                            nullptr,
                                            kEffects,
                                            sizeof(kEffects),
                                            false,
                                            0};
constexpr cWeaponParam kStandard = {3,    0,      7,      2,       "Missile", 0,     1,  105, 15000.0f,
                                    0.0f, 500000, 500000, 0x17FFF, 6,         1,     20, 75,  10,
                                    0,    0,      100,    3,       65000,     40000, 20, 1,   1};

}  // namespace

const cWeaponParam uWp43::kParam[cWeaponParam::RecordNum] = {
    kStandard,
    withChanges(kStandard, [](cWeaponParam& r) { r.Range = 40000.0f; }),
    kStandard,
    kStandard,
    withChanges(kStandard,
                [](cWeaponParam& r) {
                    r.ShootInterval = 70;
                    r.BulletNum = 20;
                }),
};

uWp43::uWp43() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp43::~uWp43() {
    stopClassSounds();
    if (!(mMomentFlag & kMomentSetReleased)) {
        uShellModelB4::releaseResources(0);
    }
    releaseResourcesOnce(&sResMan);
}

void uWp43::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp43", "Wp43 Param", sResMan);
}

bool uWp43::requestResources() {
    return requestClassResources(sResMan, kFiles) && uShellModelB4::requestResources(0);
}

bool uWp43::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp43::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
}
