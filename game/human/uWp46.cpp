#include "uWp46.h"

#include "cResMan.h"
#include "uShellEffect02.h"

ZE_CLASS_DEFINE_EX(uWp46, uWeapon, Unit, 0x04460000, 0)
cResMan uWp46::sResMan;

namespace {

constexpr u8 kEffects[] = {0x1B, 0x00, 0x00, 0x02, 0x1C, 0x00, 0x00, 0x02, 0x1E, 0x00, 0x00, 0x02, 0x20,
                           0x00, 0x00, 0x02, 0x55, 0x00, 0x00, 0x02, 0x56, 0x00, 0x00, 0x02, 0x59, 0x00,
                           0x00, 0x02, 0x5B, 0x00, 0x00, 0x02, 0x57, 0x00, 0x00, 0x02, 0x58, 0x00, 0x00,
                           0x02, 0x5C, 0x00, 0x00, 0x02, 0x5E, 0x00, 0x00, 0x02, 0x5E, 0x01, 0x00, 0x05,
                           0x71, 0x01, 0x00, 0x05, 0x72, 0x01, 0x00, 0x05, 0x73, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kFiles = {"wp46",
                                            "model\\wp\\wp46\\wp46",
                                            "motion\\wp\\wp46\\wp46",
                                            "collision\\wp\\wp46\\wp46",
                                            "WP\\WP_4600\\WP_4600",
                                            nullptr,
                                            kEffects,
                                            sizeof(kEffects),
                                            false,
                                            0};
constexpr cWeaponParam kStandard = {
    2, 0, 3,  2, "Laser-Rifle", 2,     1,  40, 20000.0f, 0.0f, 500000, 500000, 0x17FFF, -1, -1, -1, 60, 5,
    0, 0, 80, 3, 65000,         40000, 15, 0,  1};

}  // namespace

const cWeaponParam uWp46::kParam[cWeaponParam::RecordNum] = {
    kStandard,
    kStandard,
    kStandard,
    kStandard,
    withChanges(kStandard, [](cWeaponParam& r) { r.ShootInterval = 27; }),
};

uWp46::uWp46() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp46::~uWp46() {
    stopClassSounds();
    if (!(mMomentFlag & kMomentSetReleased)) {
        uShellEffect02::releaseResources(9);
        uShellEffect02::releaseResources(15);
    }
    releaseResourcesOnce(&sResMan);
}

void uWp46::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp46", "Wp46 Param", sResMan);
}

bool uWp46::requestResources() {
    return requestClassResources(sResMan, kFiles) && uShellEffect02::requestResources(9) &&
           uShellEffect02::requestResources(15);
}

bool uWp46::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp46::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
}

void uWp46::onNetCreate() {
    for (u8 type : {10, 13, 16})
        registerParamTable(&uShellEffect02::getRow(type).mParam);
}
