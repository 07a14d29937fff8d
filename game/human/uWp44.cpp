#include "uWp44.h"

#include "cResMan.h"
#include "uOm8201.h"
#include "uShellEffect00.h"

ZE_CLASS_DEFINE_EX(uWp44, uWeapon, Unit, 0x04440000, 0)
cResMan uWp44::sResMan;

namespace {

constexpr u8 kEffects[] = {0x17, 0x00, 0x00, 0x02, 0x5C, 0x01, 0x00, 0x05, 0x71, 0x00, 0x00, 0x02,
                           0x6B, 0x01, 0x00, 0x05, 0x6C, 0x01, 0x00, 0x05, 0x6D, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kFiles = {"wp44",
                                            "model\\wp\\wp44\\wp44",
                                            "motion\\wp\\wp44\\wp44",
                                            "collision\\wp\\wp44\\wp44",
                                            "WP\\WP_4400\\WP_4400",
                                            nullptr,
                                            kEffects,
                                            sizeof(kEffects),
                                            true,
                                            0};
constexpr cWeaponParam kStandard = {1,    2,      7,      2,       "Shotgun", 0,     15,  40, 2500.0f,
                                    0.0f, 500000, 500000, 0x17FFF, 25,        8,     100, 40, 20,
                                    0,    0,      10,     2,       55000,     40000, 12,  1,  1};

}  // namespace

const cWeaponParam uWp44::kParam[cWeaponParam::RecordNum] = {
    kStandard,
    kStandard,
    kStandard,
    kStandard,
    withChanges(kStandard,
                [](cWeaponParam& r) {
                    r.ShootInterval = 27;
                    r.BulletNum = 100;
                }),
};

uWp44::uWp44() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp44::~uWp44() {
    stopClassSounds();
    if (!(mMomentFlag & kMomentSetReleased)) {
        uOm8201::releaseResources();
        uShellEffect00::releaseResources(13);
    }
    releaseResourcesOnce(&sResMan);
}

void uWp44::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp44", "Wp44 Param", sResMan);
}

bool uWp44::requestResources() {
    return requestClassResources(sResMan, kFiles) && uShellEffect00::requestResources(13);
}

bool uWp44::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp44::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
}

void uWp44::onNetCreate() { registerParamTable(&uShellEffect00::getRow(14).mParam); }
