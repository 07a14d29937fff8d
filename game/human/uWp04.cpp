#include "uWp04.h"

#include "cResMan.h"
#include "uShellModelB3.h"

ZE_CLASS_DEFINE_EX(uWp04, uWeapon, Unit, 0x04040000, 0)
cResMan uWp04::sResMan;

namespace {

constexpr u8 kEffects[] = {0x46, 0x00, 0x00, 0x02, 0xE5, 0x00, 0x00, 0x05, 0x63, 0x00,
                           0x00, 0x02, 0x16, 0x01, 0x00, 0x05, 0x9B, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kFiles = {"wp04",
                                            "model\\wp\\wp04\\wp04",
                                            "motion\\wp\\wp04\\wp04",
                                            "collision\\wp\\wp04\\wp04",
                                            "WP\\WP_0400\\WP_0400",
                                            nullptr,
                                            kEffects,
                                            sizeof(kEffects),
                                            false,
                                            0};
constexpr cWeaponParam kStandard = {
    3, 0, 5,  2, "Anti-RG-Gun", 0,     1,  90, 15000.0f, 0.0f, 100000, 100000, 0, 6, 1, 20, 75, 10,
    0, 0, 80, 3, 55000,         35000, 15, 1,  3};

}  // namespace

const cWeaponParam uWp04::kParam[cWeaponParam::RecordNum] = {
    kStandard,
    withChanges(kStandard,
                [](cWeaponParam& r) {
                    r.Range = 40000.0f;
                    r.BulletNum = 10;
                }),
    kStandard,
    kStandard,
    withChanges(kStandard,
                [](cWeaponParam& r) {
                    r.IsShotType = 1;
                    r.ShootInterval = 40;
                    r.BulletNum = 20;
                    r.Reaction = 1;
                }),
};

uWp04::uWp04() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp04::~uWp04() {
    stopClassSounds();
    if (!(mMomentFlag & kMomentSetReleased)) {
        uShellModelB3::releaseResources(0);
    }
    releaseResourcesOnce(&sResMan);
}

void uWp04::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp04", "Wp04 Param", sResMan);
}

bool uWp04::requestResources() {
    return requestClassResources(sResMan, kFiles) && uShellModelB3::requestResources(0);
}

bool uWp04::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp04::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 1;
}
