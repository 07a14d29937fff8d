#include "uWp64.h"

#include "cResMan.h"
#include "rTexture.h"

ZE_CLASS_DEFINE_EX(uWp64, uWeapon, Unit, 0x04640000, 0)
cResMan uWp64::sResMan;

namespace {

constexpr u8 kEffects[] = {0xB7, 0x01, 0x00, 0x05, 0xB8, 0x01, 0x00, 0x05, 0xC1, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kFiles = {"Wp64",
                                            "model\\wp\\Wp64\\Wp64",
                                            nullptr,
                                            "collision\\wp\\Wp64\\Wp64",
                                            "WP\\WP_6400\\WP_6400",
                                            nullptr,
                                            kEffects,
                                            sizeof(kEffects),
                                            false,
                                            3};
constexpr cWeaponParam kStandard = {6,    0,      3,      2,       "GHE", 3,     0,  50, 20000.0f,
                                    0.0f, 500000, 500000, 0x17FFF, -1,    -1,    -1, 60, 8,
                                    0,    0,      50,     3,       65000, 30000, 12, 0,  0};

}  // namespace

const cWeaponParam uWp64::kParam[cWeaponParam::RecordNum] = {
    kStandard, kStandard, kStandard, kStandard, kStandard,
};

uWp64::uWp64() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp64::~uWp64() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan);
}

void uWp64::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp64", "Wp64 Param", sResMan);
}

bool uWp64::requestResources() {
    return requestClassResources(sResMan, kFiles) &&
           sResMan.setOther(0, &rTexture::sClassRecord, "model\\wp\\wp64\\wp64_BM-00_A") &&
           sResMan.setOther(1, &rTexture::sClassRecord, "model\\wp\\wp64\\wp64_BM-00_B") &&
           sResMan.setOther(2, &rTexture::sClassRecord, "model\\wp\\wp64\\wp64_BM-00_C");
}

bool uWp64::bindResources() { return requestResources() && applyClassResources(sResMan, kFiles); }

void uWp64::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mKeepTime = 0.0f;
}
