#include "uWp62.h"

#include "cResMan.h"
#include "uShellEffect00.h"

ZE_CLASS_DEFINE_EX(uWp62, uWeapon, Unit, 0x04620000, 0)
cResMan uWp62::sResMan;

namespace {

constexpr u8 kEffects[] = {0xF6, 0x00, 0x00, 0x06, 0xF7, 0x00, 0x00, 0x06, 0xF8, 0x00, 0x00, 0x06,
                           0xF9, 0x00, 0x00, 0x06, 0xFA, 0x00, 0x00, 0x06, 0x99, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kFiles = {"Wp62",
                                            "model\\wp\\Wp62\\Wp62",
                                            "motion\\wp\\Wp62\\Wp62",
                                            "collision\\wp\\Wp62\\Wp62",
                                            "WP\\WP_6200\\WP_6200",
                                            nullptr,
                                            kEffects,
                                            sizeof(kEffects),
                                            false,
                                            0};
constexpr cWeaponParam kStandard = {
    2, 0, 3, 2, "Laser-Lance", 1,     1,  4, 1500.0f, 0.0f, 500000, 500000, 0x17FFF, -1, -1, -1, 60, 10,
    0, 0, 0, 0, 65000,         30000, 12, 0, 1};

}  // namespace

const cWeaponParam uWp62::kParam[cWeaponParam::RecordNum] = {
    kStandard,
    withChanges(kStandard,
                [](cWeaponParam& r) {
                    r.Range = 2000.0f;
                    r.VibStart = 50000;
                    r.VibTime = 7;
                }),
    kStandard,
    kStandard,
    kStandard,
};

uWp62::uWp62() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp62::~uWp62() {
    stopClassSounds();
    if (!(mMomentFlag & kMomentSetReleased)) {
        uShellEffect00::releaseResources(29);
    }
    releaseResourcesOnce(&sResMan);
}

void uWp62::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp62", "Wp62 Param", sResMan);
}

bool uWp62::requestResources() {
    return requestClassResources(sResMan, kFiles) && uShellEffect00::requestResources(29);
}

bool uWp62::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp62::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 13;
    mIsBeam = 0;
}
