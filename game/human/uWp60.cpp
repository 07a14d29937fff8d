#include "uWp60.h"

#include "cResMan.h"
#include "uOm8201.h"
#include "uShellEffect00.h"

ZE_CLASS_DEFINE_EX(uWp60, uWeapon, Unit, 0x04600000, 0)
cResMan uWp60::sResMan;

namespace {

constexpr u8 kEffects[] = {0x81, 0x00, 0x00, 0x02, 0x82, 0x00, 0x00, 0x02, 0xB9, 0x01,
                           0x00, 0x05, 0xBA, 0x01, 0x00, 0x05, 0x99, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kFiles = {"Wp60",
                                            "model\\wp\\Wp60\\Wp60",
                                            "motion\\wp\\Wp60\\Wp60",
                                            "collision\\wp\\Wp60\\Wp60",
                                            "WP\\WP_6000\\WP_6000",
                                            nullptr,
                                            kEffects,
                                            sizeof(kEffects),
                                            true,
                                            0};
constexpr cWeaponParam kStandard = {
    6, 0, 7, 2, "Pile Bunker", 0,     1,  90, 1500.0f, 0.0f, 500000, 500000, 0, 3, 1, 10, 90, 10,
    0, 0, 0, 3, 65000,         40000, 12, 0,  1};

}  // namespace

const cWeaponParam uWp60::kParam[cWeaponParam::RecordNum] = {
    kStandard,
    withChanges(kStandard,
                [](cWeaponParam& r) {
                    r.BulletNum = 5;
                    r.ReloadTime = 110;
                    r.VibTime = 20;
                    r.VibLevel = 1;
                }),
    kStandard,
    kStandard,
    kStandard,
};

uWp60::uWp60() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp60::~uWp60() {
    stopClassSounds();
    if (!(mMomentFlag & kMomentSetReleased)) {
        uOm8201::releaseResources();
        uShellEffect00::releaseResources(28);
    }
    releaseResourcesOnce(&sResMan);
}

void uWp60::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp60", "Wp60 Param", sResMan);
}

bool uWp60::requestResources() {
    return requestClassResources(sResMan, kFiles) && uShellEffect00::requestResources(28);
}

bool uWp60::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp60::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 2;
}
