/*
 * Fires single bolts that home on the holder's current lock target and are paid for with the
 * holder's energy. Unlike wp03 there is no charge here: fire checks the energy, aims, creates the
 * bolt, and only then plays the effects and takes the payment. The bolt type is 6 plus the net
 * mode, so the resources are held for type 6.
 */
#include "uWp06.h"

#include "cResMan.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "uShellEffect04.h"

ZE_CLASS_DEFINE_EX(uWp06, uWeapon, Unit, 0x04060000, 0)
cResMan uWp06::sResMan;

namespace {

constexpr u8 kWp06Effects[] = {0x42, 0x00, 0x00, 0x02, 0x44, 0x00, 0x00, 0x02, 0x9D, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp06Files = {"wp06",
                                                "model\\wp\\wp06\\wp06",
                                                nullptr,
                                                "collision\\wp\\wp06\\wp06",
                                                "WP\\WP_0600\\WP_0600",
                                                nullptr,
                                                kWp06Effects,
                                                sizeof(kWp06Effects),
                                                false,
                                                0};
constexpr cWeaponParam kWp06Standard = {2,    0,      9,      2, "Plasma-Gun", 0,     1,  30, 20000.0f,
                                        3.0f, 100000, 100000, 0, -1,           -1,    -1, 0,  10,
                                        0,    0,      10,     1, 55000,        35000, 12, 0,  4};

}  // namespace

// Records 0 and 2 are the standard. Record 1 extends the range, record 3 sets Status, and record 4
// changes the shot type and interval.
const cWeaponParam uWp06::kParam[cWeaponParam::RecordNum] = {
    kWp06Standard,
    withChanges(kWp06Standard, [](cWeaponParam& r) { r.Range = 40000.0f; }),
    kWp06Standard,
    withChanges(kWp06Standard, [](cWeaponParam& r) { r.Status = 1; }),
    withChanges(kWp06Standard,
                [](cWeaponParam& r) {
                    r.IsShotType = 1;
                    r.ShootInterval = 20;
                }),
};

uWp06::uWp06() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp06::~uWp06() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] { uShellEffect04::releaseResources(6); });
}

void uWp06::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp06", "Wp06 Param", sResMan);
}

bool uWp06::requestResources() {
    return requestClassResources(sResMan, kWp06Files) && uShellEffect04::requestResources(6);
}

bool uWp06::bindResources() { return requestResources() && applyClassResources(sResMan, kWp06Files); }

void uWp06::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 1;
}

// Row 7 is what fire reaches with net mode 1, as 6 + 1.
void uWp06::onNetCreate() { registerParamTable(&uShellEffect04::getRow(7).mParam); }

// One homing bolt at the holder's lock target, paid from the holder's energy; a holder without enough
// energy fires nothing.
void uWp06::fire() {
    uCharacter* holder = getHolderChar();
    // The null test must stay first, because the energy check dereferences the holder.
    if (!holder || isRefusedForEnergy(*holder))
        return;
    ZeVector3 from, to;
    aimAtTarget(from, to);
    // If no bolt is created the holder keeps the energy, and neither flash nor sound is played.
    if (!shootBolt(u8(6 + getNetMode()), from, to, holder->mpLockTarget, holder->mLockTargetJntNo))
        return;
    const bool local = isLocalPlayer(holder);
    requestMuzzleEffect(0x2000044, sNetwork::isOnlinePlay() || holder->mControlStatus != ControlPlayer);
    // Shots by others use sound 0. The local player hears 16 when zoomed in and 23 at zoom level
    // 0.
    playClassSeAt(!local ? 0 : mZoomLevel != 0 ? 16 : 23, from);
    consumeChargeEnergy(holder);
}
