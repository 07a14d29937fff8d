/*
 * Implements a weapon that fires one aimed bullet a shot and drops a magazine during its reload.
 * Its files and those of its shot type are requested together and held through one static manager
 * for all instances. Casings and magazines share the same ejection counters: startCartridge arms
 * them for a casing, updateReload for a magazine, and ejectCartridge throws whichever kind
 * mCasingKind holds at that moment.
 */
#include "uWp0C.h"

#include "GameShared.h"
#include "cResMan.h"
#include "sVelderMain.h"
#include "uOm8201.h"
#include "uShellEffect00.h"

ZE_CLASS_DEFINE_EX(uWp0C, uWeapon, Unit, 0x040C0000, 0)
cResMan uWp0C::sResMan;

namespace {

constexpr u8 kWp0CShotType = 25;
constexpr s32 kCasing = 23;
constexpr s32 kMagazine = 24;
constexpr f32 kMagazineDropTime = 8.0f;
constexpr u8 kWp0CEffects[] = {0x7D, 0x00, 0x00, 0x02, 0x64, 0x00, 0x00, 0x02, 0x99, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp0CFiles = {"Wp0C",
                                                "model\\wp\\Wp0c\\Wp0c",
                                                "motion\\wp\\Wp0c\\Wp0c",
                                                "collision\\wp\\Wp0c\\Wp0c",
                                                "WP\\WP_0C00\\WP_0C00",
                                                nullptr,
                                                kWp0CEffects,
                                                sizeof(kWp0CEffects)};
constexpr cWeaponParam kWp0CStandard = {4,    0,      5,      2, "Hand Gun", 0,     1,   5,  1000.0f,
                                        8.0f, 100000, 100000, 0, 24,         12,    100, 25, 15,
                                        0,    0,      80,     0, 25000,      15000, 2,   0,  2};

}  // namespace

const cWeaponParam uWp0C::kParam[cWeaponParam::RecordNum] = {
    kWp0CStandard,
    withChanges(kWp0CStandard,
                [](cWeaponParam& r) {
                    // Only record 1 differs. Fields not set here keep their value from
                    // kWp0CStandard, so an edit to the standard record reaches this one too.
                    r.ShootInterval = 8;
                    r.Range = 3500.0f;
                    r.BulletNum = 100;
                    r.BulletReload = 20;
                    r.BulletMax = 200;
                    r.TargetShake = 7;
                    r.AccuracyArea = 20;
                    r.Reaction = 1;
                }),
    kWp0CStandard,
    kWp0CStandard,
    kWp0CStandard,
};

uWp0C::uWp0C() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp0C::~uWp0C() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] {
        uOm8201::releaseResources();
        uShellEffect00::releaseResources(kWp0CShotType);
    });
}

void uWp0C::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp0C", "Wp0C Param", sResMan);
}

bool uWp0C::requestResources() {
    // The shot type is requested only once the class files report true, so bindResources applies
    // nothing until both have succeeded.
    return requestClassResources(sResMan, kWp0CFiles) && uShellEffect00::requestResources(kWp0CShotType);
}

bool uWp0C::bindResources() { return requestResources() && applyClassResources(sResMan, kWp0CFiles); }

void uWp0C::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 2;
    mDropTime = 0.0f;
    mCasingKind = kCasing;
    mDropStep = 0;
}

void uWp0C::startReload() {
    uWeapon::startReload();
    mDropTime = 0.0f;
    mDropStep = 0;
}

// The empty magazine drops once `kMagazineDropTime` frames of the reload have passed.
void uWp0C::updateReload() {
    // Step 2 rests until startReload or initRoutine sets the step back to 0. With a frame step of
    // 1.0 the eighth update reaches exactly 8.0, which is not above the limit; the ninth moves to
    // step 1 and the tenth arms the magazine.
    if (mDropStep == 0) {
        mDropTime += frameStep();
        if (mDropTime > kMagazineDropTime)
            mDropStep = 1;
    } else if (mDropStep == 1) {
        // The kind stays on the magazine until startCartridge or initRoutine puts the casing back.
        mCasingKind = kMagazine;
        mCartridgeNum = 1;
        mCartridgeInterval = mCartridgeIntervalOrg = 1.0f;
        mDropStep = 2;
    }
    // Runs last, so the base reload already sees counters armed in this same update.
    uWeapon::updateReload();
}

void uWp0C::fire() { fireAimedBullet(kWp0CShotType, 0, 1); }

void uWp0C::fireMuzzle() {
    requestMuzzleEffect(isMuzzleInOnlineWater() ? 0x2000064 : 0x200007D, isMuzzleRemoteVariant());
}

void uWp0C::ejectCartridge() { ejectDebris(u8(mCasingKind)); }

void uWp0C::playReloadSound() { playClassSe(5); }

void uWp0C::startCartridge() {
    mCartridgeNum = 1;
    mCartridgeInterval = mCartridgeIntervalOrg = 1.0f;
    mCasingKind = kCasing;
}

void uWp0C::playMotion(u32 motion) { setMotion(0, motion, 0.0f, 0.0f, mBaseMotSpd, 0); }

// The row has to match kWp0CShotType, or the registered record would belong to another shot type.
void uWp0C::onNetCreate() { registerParamTable(&uShellEffect00::getRow(25).mParam); }
