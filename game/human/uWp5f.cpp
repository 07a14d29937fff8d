#include "uWp5f.h"

#include "cResMan.h"

ZE_CLASS_DEFINE_EX(uWp5f, uWp4f, Unit, 0x045F0000, 0)
cResMan uWp5f::sResMan;

namespace {

constexpr u8 kWp5fEffects[] = {0x17, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp5fFiles = {nullptr,
                                                "model\\wp\\wp5f\\wp5f",
                                                "motion\\wp\\wp4f\\wp4f",
                                                "collision\\wp\\wp4f\\wp4f",
                                                "WP\\WP_4F00\\WP_4F00",
                                                nullptr,
                                                kWp5fEffects,
                                                sizeof(kWp5fEffects),
                                                false,
                                                0};

}  // namespace

uWp5f::uWp5f() { mpResMan = &sResMan; }

uWp5f::~uWp5f() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan);
}

void uWp5f::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "uWp5f", "uWp5f Param", sResMan);
}

bool uWp5f::requestResources() { return requestClassResources(sResMan, kWp5fFiles); }

bool uWp5f::bindResources() { return requestResources() && applyClassResources(sResMan, kWp5fFiles); }

void uWp5f::playOpenSe() {
    mIsLoopSe = 1;
    playClassSe(1);
}

void uWp5f::stopOpenSe() {
    if (!mIsLoopSe)
        return;
    stopClassSe(1);
    mIsLoopSe = 0;
}
