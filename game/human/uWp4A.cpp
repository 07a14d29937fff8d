#include "uWp4A.h"

#include "cResMan.h"

ZE_CLASS_DEFINE_EX(uWp4A, uWeapon, Unit, 0x044A0000, 0)
cResMan uWp4A::sResMan;

namespace {

constexpr u8 kEffects[] = {0x3A, 0x00, 0x00, 0x02, 0x3C, 0x00, 0x00, 0x02, 0x3B, 0x00,
                           0x00, 0x02, 0x50, 0x01, 0x00, 0x05, 0x51, 0x01, 0x00, 0x05,
                           0x52, 0x01, 0x00, 0x05, 0x53, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kFiles = {nullptr,  "model\\wp\\wp49\\wp49", "motion\\wp\\wp49\\wp49",
                                            nullptr,  "WP\\WP_4A00\\WP_4A00",  nullptr,
                                            kEffects, sizeof(kEffects),        false,
                                            0};
constexpr cWeaponParam kStandard = {2,    0,    2,    0, "Fixed-beam", 0,     1,  75, 15000.0f,
                                    0.0f, 5000, 5000, 0, -1,           -1,    -1, 90, 10,
                                    0,    0,    80,   3, 65000,        10000, 12, 0,  1};

}  // namespace

const cWeaponParam uWp4A::kParam[cWeaponParam::RecordNum] = {
    kStandard,
    kStandard,
    withChanges(kStandard, [](cWeaponParam& r) { r.ReloadTime = 30; }),
    kStandard,
    withChanges(kStandard, [](cWeaponParam& r) { r.ShootInterval = 50; }),
};

uWp4A::uWp4A() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp4A::~uWp4A() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan);
}

void uWp4A::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "uWp4A", "uWp4A Param", sResMan);
}

bool uWp4A::requestResources() { return requestClassResources(sResMan, kFiles); }

bool uWp4A::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp4A::initRoutine() {
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
    mMuzzleJntNo = 13;
}
