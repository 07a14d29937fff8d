#include "uWp03.h"

#include "cResMan.h"
#include "uShellEffect04.h"

ZE_CLASS_DEFINE_EX(uWp03, uWeapon, Unit, 0x04030000, 0)
cResMan uWp03::sResMan;

namespace {

constexpr u8 kEffects[] = {0x40, 0x00, 0x00, 0x02, 0x08, 0x00, 0x00, 0x02, 0x41, 0x00,
                           0x00, 0x02, 0x42, 0x00, 0x00, 0x02, 0x42, 0x00, 0x00, 0x02,
                           0x43, 0x00, 0x00, 0x02, 0x9A, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kFiles = {"wp03",
                                            "model\\wp\\wp03\\wp03",
                                            nullptr,
                                            "collision\\wp\\wp03\\wp03",
                                            "WP\\WP_0300\\WP_0300",
                                            "WP\\WP_0600\\WP_0600",
                                            kEffects,
                                            sizeof(kEffects),
                                            false,
                                            0};
constexpr cWeaponParam kStandard = {2,     0,      9,      2, "Energy-Gun", 2,     1,  10, 8000.0f,
                                    12.0f, 100000, 100000, 0, -1,           -1,    -1, 0,  10,
                                    0,     0,      50,     1, 55000,        35000, 10, 0,  2};

}  // namespace

const cWeaponParam uWp03::kParam[cWeaponParam::RecordNum] = {
    kStandard,
    withChanges(kStandard, [](cWeaponParam& r) { r.ShootInterval = 13; }),
    withChanges(kStandard, [](cWeaponParam& r) { r.ShootInterval = 24; }),
    kStandard,
    withChanges(kStandard, [](cWeaponParam& r) { r.ShootInterval = 3; }),
};

uWp03::uWp03() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp03::~uWp03() {
    stopClassSounds();
    if (!(mMomentFlag & kMomentSetReleased)) {
        uShellEffect04::releaseResources(0);
        uShellEffect04::releaseResources(3);
    }
    releaseResourcesOnce(&sResMan);
}

void uWp03::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp03", "Wp03 Param", sResMan);
}

bool uWp03::requestResources() {
    return requestClassResources(sResMan, kFiles) && uShellEffect04::requestResources(0) &&
           uShellEffect04::requestResources(3);
}

bool uWp03::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp03::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 1;
}

void uWp03::onNetCreate() {
    for (u8 type : {1, 4})
        registerParamTable(&uShellEffect04::getRow(type).mParam);
}
