#include "uWp50.h"

#include "cResMan.h"
#include "uOm8201.h"

ZE_CLASS_DEFINE_EX(uWp50, uWeapon, Unit, 0x04500000, 0)
cResMan uWp50::sResMan;

namespace {

constexpr u8 kEffects[] = {0x16, 0x00, 0x00, 0x02, 0xE7, 0x00, 0x00, 0x05, 0xE8, 0x00, 0x00,
                           0x05, 0x5F, 0x00, 0x00, 0x02, 0x60, 0x00, 0x00, 0x02, 0x61, 0x00,
                           0x00, 0x02, 0x62, 0x00, 0x00, 0x02, 0x73, 0x00, 0x00, 0x02, 0x74,
                           0x00, 0x00, 0x02, 0x8D, 0x01, 0x00, 0x05, 0x8E, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kFiles = {"wp50",   "model\\wp\\wp50\\wp50", "motion\\wp\\wp50\\wp50",
                                            nullptr,  "WP\\WP_5000\\WP_5000",  nullptr,
                                            kEffects, sizeof(kEffects),        true,
                                            0};
constexpr cWeaponParam kStandard = {3,    0,      22,     2,       "Cannon", 0,     1,  105, 15000.0f,
                                    0.0f, 500000, 500000, 0x17FFF, 15,       1,     15, 75,  10,
                                    0,    0,      100,    3,       65000,    40000, 20, 1,   0};

}  // namespace

const cWeaponParam uWp50::kParam[cWeaponParam::RecordNum] = {
    kStandard, withChanges(kStandard, [](cWeaponParam& r) { r.Range = 40000.0f; }),   kStandard,
    kStandard, withChanges(kStandard, [](cWeaponParam& r) { r.ShootInterval = 70; }),
};

uWp50::uWp50() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp50::~uWp50() {
    stopClassSounds();
    if (!(mMomentFlag & kMomentSetReleased)) {
        uOm8201::releaseResources();
    }
    releaseResourcesOnce(&sResMan);
}

bool uWp50::requestResources() { return requestClassResources(sResMan, kFiles); }

bool uWp50::bindResources() {
    return requestResources() && applyClassResources(sResMan, kFiles) && loadHit("collision\\wp\\wp50\\wp50");
}

void uWp50::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
    mReloadRno = 0;
}
