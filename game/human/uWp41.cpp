#include "uWp41.h"

#include "cResMan.h"
#include "uOm8201.h"
#include "uShellEffect00.h"

ZE_CLASS_DEFINE_EX(uWp41, uWeapon, Unit, 0x04410000, 0)
cResMan uWp41::sResMan;

namespace {

constexpr u8 kEffects[] = {0x05, 0x00, 0x00, 0x02, 0x06, 0x00, 0x00, 0x02,
                           0x6F, 0x00, 0x00, 0x02, 0x59, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kFiles = {nullptr,
                                            "model\\wp\\wp41\\wp41",
                                            nullptr,
                                            "collision\\wp\\wp41\\wp41",
                                            "WP\\WP_4100\\WP_4100",
                                            nullptr,
                                            kEffects,
                                            sizeof(kEffects),
                                            true,
                                            0};
constexpr cWeaponParam kStandard = {0,    2,      15,     2,       "Vulcan", 1,     1,   4,  10000.0f,
                                    3.0f, 500000, 500000, 0x17FFF, 400,      40,    999, 25, 12,
                                    0,    0,      80,     0,       60000,    45000, 4,   1,  1};

}  // namespace

const cWeaponParam uWp41::kParam[cWeaponParam::RecordNum] = {
    kStandard,
    withChanges(kStandard, [](cWeaponParam& r) { r.Status = 7; }),
    withChanges(kStandard,
                [](cWeaponParam& r) {
                    r.Status = 7;
                    r.ShootInterval = 6;
                }),
    withChanges(kStandard, [](cWeaponParam& r) { r.Status = 7; }),
    withChanges(kStandard, [](cWeaponParam& r) { r.BulletNum = 999; }),
};

uWp41::uWp41() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp41::~uWp41() {
    stopClassSounds();
    if (!(mMomentFlag & kMomentSetReleased)) {
        uOm8201::releaseResources();
        uShellEffect00::releaseResources(10);
    }
    releaseResourcesOnce(&sResMan);
}

void uWp41::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp41", "Wp41 Param", sResMan);
}

bool uWp41::requestResources() {
    return requestClassResources(sResMan, kFiles) && uShellEffect00::requestResources(10);
}

bool uWp41::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp41::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
}

void uWp41::onNetCreate() { registerParamTable(&uShellEffect00::getRow(11).mParam); }
