#include "uWp47.h"

#include "cResMan.h"
#include "uShellEffect09.h"

ZE_CLASS_DEFINE_EX(uWp47, uWeapon, Unit, 0x04470000, 0)
cResMan uWp47::sResMan;

namespace {

constexpr u8 kEffects[] = {
    0x29, 0x00, 0x00, 0x02, 0x21, 0x00, 0x00, 0x02, 0x25, 0x00, 0x00, 0x02, 0x35, 0x00, 0x00, 0x02,
    0x2D, 0x00, 0x00, 0x02, 0x31, 0x00, 0x00, 0x02, 0x36, 0x00, 0x00, 0x02, 0x2E, 0x00, 0x00, 0x02,
    0x32, 0x00, 0x00, 0x02, 0x37, 0x00, 0x00, 0x02, 0x2F, 0x00, 0x00, 0x02, 0x33, 0x00, 0x00, 0x02,
    0x38, 0x00, 0x00, 0x02, 0x30, 0x00, 0x00, 0x02, 0x34, 0x00, 0x00, 0x02, 0x5F, 0x01, 0x00, 0x05,
    0x74, 0x01, 0x00, 0x05, 0x75, 0x01, 0x00, 0x05, 0x76, 0x01, 0x00, 0x05, 0x77, 0x01, 0x00, 0x05,
    0x78, 0x01, 0x00, 0x05, 0x79, 0x01, 0x00, 0x05, 0x7A, 0x01, 0x00, 0x05, 0x7B, 0x01, 0x00, 0x05,
    0x7C, 0x01, 0x00, 0x05, 0x7D, 0x01, 0x00, 0x05, 0x7E, 0x01, 0x00, 0x05, 0x7F, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kFiles = {"wp47",
                                            "model\\wp\\wp47\\wp47",
                                            "motion\\wp\\wp47\\wp47",
                                            "collision\\wp\\wp47\\wp47",
                                            "WP\\WP_4700\\WP_4700",
                                            nullptr,
                                            kEffects,
                                            sizeof(kEffects),
                                            false,
                                            0};
constexpr cWeaponParam kStandard = {
    2, 0, 11, 1, "Horming-Laser", 2,     1,  90, 15000.0f, 15.0f, 500000, 500000, 0x17FFF, -1, -1, -1, 90, 5,
    0, 0, 80, 2, 65000,           40000, 15, 0,  1};

}  // namespace

const cWeaponParam uWp47::kParam[cWeaponParam::RecordNum] = {
    kStandard,
    kStandard,
    kStandard,
    kStandard,
    withChanges(kStandard, [](cWeaponParam& r) { r.ShootInterval = 60; }),
};

uWp47::uWp47() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp47::~uWp47() {
    stopClassSounds();
    if (!(mMomentFlag & kMomentSetReleased)) {
        uShellEffect09::releaseResources(0);
    }
    releaseResourcesOnce(&sResMan);
}

void uWp47::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp47", "Wp47 Param", sResMan);
}

bool uWp47::requestResources() {
    return requestClassResources(sResMan, kFiles) && uShellEffect09::requestResources(0);
}

bool uWp47::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp47::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
}
