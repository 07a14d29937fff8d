#include "uWp40.h"

ZE_CLASS_DEFINE_EX(uWp40, uWeapon, Unit, 0x04400000, 0)

namespace {

constexpr cWeaponParam kStandard = {16, 0,  10, 1, "RG-Anchor", 0, 1, 3, 1500.0f, 6.0f, 5000, 5000, 0, -1,
                                    -1, -1, 0,  0, 0,           0, 0, 3, 0,       0,    0,    0,    0};

}  // namespace

const cWeaponParam uWp40::kParam[cWeaponParam::RecordNum] = {
    kStandard, kStandard, kStandard, kStandard, kStandard,
};

uWp40::uWp40() { setParamTable(kParam); }

uWp40::~uWp40() {
    stopClassSounds();
    mMomentFlag |= kMomentSetReleased;  // it binds nothing, so it holds no load of the shared set
}

void uWp40::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
}
