/*
 * Runs a gun that fires one bullet per call and picks its shot and reload sounds by whether the
 * holder is the local player and is zoomed in. Control goes from aiming to the bullet to the
 * sound, each step depending on the one before. The class files and the bullet's resources are
 * requested together, and both must be there before anything is applied to the instance.
 */
#include "uWp02.h"

#include "cResMan.h"
#include "uOm8201.h"
#include "uShellEffect00.h"

ZE_CLASS_DEFINE_EX(uWp02, uWeapon, Unit, 0x04020000, 0)
cResMan uWp02::sResMan;

namespace {

// Base of the bullet type: fire() adds getNetMode(), so mode 1 gives 3 + 1 = 4, the row registered
// in onNetCreate(). Change both together.
constexpr u8 kWp02ShotType = 3;
constexpr u8 kWp02Effects[] = {0x3F, 0x00, 0x00, 0x02, 0x64, 0x00, 0x00, 0x02, 0x99, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp02Files = {"wp02",
                                                "model\\wp\\wp02\\wp02",
                                                "motion\\wp\\wp02\\wp02",
                                                "collision\\wp\\wp02\\wp02",
                                                "WP\\WP_0200\\WP_0200",
                                                nullptr,
                                                kWp02Effects,
                                                sizeof(kWp02Effects)};
constexpr cWeaponParam kWp02Standard = {4,    0,      5,      2, "Rifle", 0,     1,   18, 20000.0f,
                                        3.0f, 100000, 100000, 0, 25,      6,     100, 40, 5,
                                        0,    0,      10,     1, 60000,   50000, 6,   1,  4};

}  // namespace

// Every variant is a copy of the standard record with just the named fields replaced; the first
// and fourth are the standard itself.
const cWeaponParam uWp02::kParam[cWeaponParam::RecordNum] = {
    kWp02Standard,
    withChanges(kWp02Standard,
                [](cWeaponParam& r) {
                    r.ShootInterval = 30;
                    r.Range = 40000.0f;
                }),
    withChanges(kWp02Standard, [](cWeaponParam& r) { r.ReloadTime = 90; }),
    kWp02Standard,
    withChanges(kWp02Standard,
                [](cWeaponParam& r) {
                    r.IsShotType = 1;
                    r.ShootInterval = 15;
                    r.BulletNum = 100;
                }),
};

uWp02::uWp02() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp02::~uWp02() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] {
        uOm8201::releaseResources();
        uShellEffect00::releaseResources(kWp02ShotType);
    });
}

void uWp02::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp02", "Wp02 Param", sResMan);
}

bool uWp02::requestResources() {
    // The bullet's resources are not requested until the class files report true.
    return requestClassResources(sResMan, kWp02Files) && uShellEffect00::requestResources(kWp02ShotType);
}

bool uWp02::bindResources() { return requestResources() && applyClassResources(sResMan, kWp02Files); }

void uWp02::initRoutine() {
    uWeapon::initRoutine();
    // The base routine runs first; the step counter is then moved on by one and the muzzle joint
    // set for this model.
    ++mRno0;
    mMuzzleJntNo = 2;
}

// One bullet at the aim; the local player hears the scoped or the plain shot.
void uWp02::fire() {
    uCharacter* holder = getHolderChar();
    if (!holder)
        return;
    ZeVector3 from, to;
    aimAtTarget(from, to);
    // A refused bullet makes no sound, and a negative muzzle joint leaves a fired one silent.
    if (!shootBullet(u8(kWp02ShotType + getNetMode()), from, to, true, takeShotIds(1)) || mMuzzleJntNo < 0)
        return;
    const bool local = isLocalPlayer(holder);
    // Another character's shot plays sound 0; the local player hears 30 at any zoom level other
    // than 0, and 34 at level 0.
    playClassSe(!local ? 0 : mZoomLevel != 0 ? 30 : 34, mMuzzleJntNo);
}

void uWp02::fireMuzzle() {
    requestMuzzleEffect(isMuzzleInOnlineWater() ? 0x2000064 : 0x200003F, isMuzzleRemoteVariant());
}

void uWp02::playReloadSound() {
    const uCharacter* holder = getHolderChar();
    // Both conditions must hold for sound 37, so a zoomed gun in other hands still plays 5.
    const bool scoped = isLocalPlayer(holder) && mZoomLevel != 0;
    playClassSe(scoped ? 37 : 5);
}

void uWp02::startCartridge() {
    mCartridgeNum = 1;
    mCartridgeInterval = mCartridgeIntervalOrg = 1.0f;
}

void uWp02::playMotion(u32 motion) { setMotion(0, motion, 0.0f, 0.0f, mBaseMotSpd, 0); }

void uWp02::onNetCreate() { registerParamTable(&uShellEffect00::getRow(4).mParam); }
