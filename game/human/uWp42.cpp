#include "uWp42.h"

#include "cResMan.h"
#include "uShellEffect02.h"

ZE_CLASS_DEFINE_EX(uWp42, uWeapon, Unit, 0x04420000, 0)
cResMan uWp42::sResMan;

namespace {

constexpr u8 kEffects[] = {0x08, 0x00, 0x00, 0x02, 0x09, 0x00, 0x00, 0x02, 0x0A, 0x00, 0x00,
                           0x02, 0x0C, 0x00, 0x00, 0x02, 0x5A, 0x01, 0x00, 0x05, 0x65, 0x01,
                           0x00, 0x05, 0x66, 0x01, 0x00, 0x05, 0x67, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kFiles = {"wp42",
                                            "model\\wp\\wp42\\wp42",
                                            "motion\\wp\\wp42\\wp42",
                                            "collision\\wp\\wp42\\wp42",
                                            "WP\\WP_4200\\WP_4200",
                                            nullptr,
                                            kEffects,
                                            sizeof(kEffects),
                                            false,
                                            0};
constexpr cWeaponParam kStandard = {
    2, 0, 3,  2, "Laser-Rifle", 2,     1,  40, 20000.0f, 0.0f, 500000, 500000, 0x17FFF, -1, -1, -1, 60, 8,
    0, 0, 50, 3, 65000,         30000, 12, 0,  1};

}  // namespace

const cWeaponParam uWp42::kParam[cWeaponParam::RecordNum] = {
    kStandard,
    kStandard,
    kStandard,
    kStandard,
    withChanges(kStandard, [](cWeaponParam& r) { r.ShootInterval = 27; }),
};

uWp42::uWp42() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp42::~uWp42() {
    stopClassSounds();
    if (!(mMomentFlag & kMomentSetReleased)) {
        uShellEffect02::releaseResources(0);
        uShellEffect02::releaseResources(6);
    }
    releaseResourcesOnce(&sResMan);
}

void uWp42::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp42", "Wp42 Param", sResMan);
}

bool uWp42::requestResources() {
    return requestClassResources(sResMan, kFiles) && uShellEffect02::requestResources(0) &&
           uShellEffect02::requestResources(6);
}

bool uWp42::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp42::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
}

void uWp42::onNetCreate() {
    for (u8 type : {1, 4, 7})
        registerParamTable(&uShellEffect02::getRow(type).mParam);
}
