#include "uWp4f.h"

#include "cResMan.h"

ZE_CLASS_DEFINE_EX(uWp4f, uWeapon, Unit, 0x044F0000, 0)
cResMan uWp4f::sResMan;

namespace {

constexpr u8 kEffects[] = {0x17, 0x01, 0x00, 0x05, 0x11, 0x00, 0x00, 0x03, 0x10, 0x00, 0x00, 0x03};
constexpr uWeapon::ClassResources kFiles = {nullptr,
                                            "model\\wp\\wp4f\\wp4f",
                                            "motion\\wp\\wp4f\\wp4f",
                                            "collision\\wp\\wp4f\\wp4f",
                                            "WP\\WP_4F00\\WP_4F00",
                                            nullptr,
                                            kEffects,
                                            sizeof(kEffects),
                                            false,
                                            0};
constexpr cWeaponParam kStandard = {6,  0,  18, 2, "Craw00", 2, 1, 1, 1000.0f, 0.0f,  500000, 500000, 0, -1,
                                    -1, -1, 60, 0, 0,        0, 0, 3, 50000,   40000, 10,     0,      0};

}  // namespace

const cWeaponParam uWp4f::kParam[cWeaponParam::RecordNum] = {
    kStandard, kStandard, kStandard, kStandard, kStandard,
};

uWp4f::uWp4f() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp4f::~uWp4f() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan);
}

bool uWp4f::requestResources() { return requestClassResources(sResMan, kFiles); }

bool uWp4f::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp4f::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
}
