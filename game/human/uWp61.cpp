#include "uWp61.h"

#include "cResMan.h"

ZE_CLASS_DEFINE_EX(uWp61, uWeapon, Unit, 0x04610000, 0)
cResMan uWp61::sResMan;

namespace {

constexpr u8 kEffects[] = {0x83, 0x00, 0x00, 0x02, 0x84, 0x00, 0x00, 0x02, 0xBB, 0x01, 0x00, 0x05,
                           0xBC, 0x01, 0x00, 0x05, 0x87, 0x00, 0x00, 0x02, 0x88, 0x00, 0x00, 0x02};
constexpr uWeapon::ClassResources kFiles = {"Wp61",
                                            "model\\wp\\Wp61\\Wp61",
                                            "motion\\wp\\Wp61\\Wp61",
                                            "collision\\wp\\Wp61\\Wp61",
                                            "WP\\WP_6100\\WP_6100",
                                            nullptr,
                                            kEffects,
                                            sizeof(kEffects),
                                            false,
                                            0};
constexpr cWeaponParam kStandard = {
    3,  0,  7, 2, "Missile Pod", 0, 1,     105,   15000.0f, 0.0f, 500000, 500000, 0x17FFF, 8, 1, 20,
    75, 10, 0, 0, 100,           3, 65000, 40000, 20,       1,    1};

}  // namespace

const cWeaponParam uWp61::kParam[cWeaponParam::RecordNum] = {
    kStandard,
    withChanges(kStandard, [](cWeaponParam& r) { r.Range = 40000.0f; }),
    kStandard,
    kStandard,
    withChanges(kStandard,
                [](cWeaponParam& r) {
                    r.ShootInterval = 70;
                    r.BulletNum = 20;
                }),
};

uWp61::uWp61() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp61::~uWp61() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan);
}

void uWp61::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp61", "Wp61 Param", sResMan);
}

bool uWp61::requestResources() { return requestClassResources(sResMan, kFiles); }

bool uWp61::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp61::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 2;
}
