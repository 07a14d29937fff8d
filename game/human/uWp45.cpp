#include "uWp45.h"

#include "cResMan.h"
#include "uOm8201.h"
#include "uShellModel.h"

ZE_CLASS_DEFINE_EX(uWp45, uWeapon, Unit, 0x04450000, 0)
cResMan uWp45::sResMan;

namespace {

constexpr u8 kEffects[] = {0x18, 0x00, 0x00, 0x02, 0xE2, 0x00, 0x00, 0x05, 0xE3, 0x00, 0x00, 0x05,
                           0xE4, 0x00, 0x00, 0x05, 0x5D, 0x01, 0x00, 0x05, 0x72, 0x00, 0x00, 0x02,
                           0x6E, 0x01, 0x00, 0x05, 0x6F, 0x01, 0x00, 0x05, 0x70, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kFiles = {"wp45",
                                            "model\\wp\\wp45\\wp45",
                                            "motion\\wp\\wp45\\wp45",
                                            "collision\\wp\\wp45\\wp45",
                                            "WP\\WP_4500\\WP_4500",
                                            nullptr,
                                            kEffects,
                                            sizeof(kEffects),
                                            true,
                                            0};
constexpr cWeaponParam kStandard = {5,    0,      7,      2,       "Grenade", 0,     1,  90, 5000.0f,
                                    0.0f, 500000, 500000, 0x17FFF, 10,        5,     20, 75, 0,
                                    0,    0,      0,      3,       65000,     50000, 15, 1,  1};

}  // namespace

const cWeaponParam uWp45::kParam[cWeaponParam::RecordNum] = {
    kStandard,
    kStandard,
    kStandard,
    kStandard,
    withChanges(kStandard,
                [](cWeaponParam& r) {
                    r.ShootInterval = 60;
                    r.BulletNum = 20;
                }),
};

uWp45::uWp45() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp45::~uWp45() {
    stopClassSounds();
    if (!(mMomentFlag & kMomentSetReleased)) {
        uOm8201::releaseResources();
        uShellModel06::releaseResources(0);
    }
    releaseResourcesOnce(&sResMan);
}

void uWp45::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp45", "Wp45 Param", sResMan);
}

bool uWp45::requestResources() {
    return requestClassResources(sResMan, kFiles) && uShellModel06::requestResources(0);
}

bool uWp45::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp45::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
}
