/*
 * Implements a weapon that ejects nothing for a single shot and throws six casings together during
 * the reload. startCartridge arms the ejection counters with zero pieces, and updateReload arms
 * them with the full number once its timer has run out. The reload sound depends on the holder's
 * state, while the motion is the same whatever the caller asks for. The class files and the shot
 * type's resources are requested as a pair and shared by all instances.
 */
#include "uWp0D.h"
#include "GameShared.h"

#include "cResMan.h"
#include "sVelderMain.h"
#include "uOm8201.h"
#include "uShellEffect00.h"

ZE_CLASS_DEFINE_EX(uWp0D, uWeapon, Unit, 0x040D0000, 0)
cResMan uWp0D::sResMan;

namespace {

constexpr u8 kWp0DShotType = 26;
constexpr u8 kCasingNum = 6;
constexpr f32 kCasingDropTime = 7.9919734f;
constexpr u8 kWp0DEffects[] = {0x7E, 0x00, 0x00, 0x02, 0x64, 0x00, 0x00, 0x02, 0x99, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp0DFiles = {"Wp0D",
                                                "model\\wp\\Wp0d\\Wp0D",
                                                "motion\\wp\\Wp0d\\Wp0d",
                                                "collision\\wp\\Wp0d\\Wp0d",
                                                "WP\\WP_0D00\\WP_0D00",
                                                nullptr,
                                                kWp0DEffects,
                                                sizeof(kWp0DEffects)};
constexpr cWeaponParam kWp0DStandard = {4,    0,      5,      2, "Revolver", 0,     1,   28, 4000.0f,
                                        8.0f, 100000, 100000, 0, 12,         6,     100, 40, 15,
                                        0,    0,      80,     0, 40000,      35000, 10,  1,  2};

}  // namespace

const cWeaponParam uWp0D::kParam[cWeaponParam::RecordNum] = {
    kWp0DStandard,
    withChanges(kWp0DStandard,
                [](cWeaponParam& r) {
                    // Record 1 alone departs from the standard; fields left out here follow
                    // kWp0DStandard.
                    r.ShootInterval = 25;
                    r.Range = 3500.0f;
                    r.BulletNum = 30;
                    r.TargetShake = 5;
                    r.AccuracyArea = 10;
                    r.Reaction = 1;
                    r.VibStart = 60000;
                    r.VibEnd = 50000;
                    r.VibTime = 6;
                }),
    kWp0DStandard,
    kWp0DStandard,
    kWp0DStandard,
};

uWp0D::uWp0D() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp0D::~uWp0D() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] {
        uOm8201::releaseResources();
        uShellEffect00::releaseResources(kWp0DShotType);
    });
}

void uWp0D::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp0D", "Wp0D Param", sResMan);
}

bool uWp0D::requestResources() {
    // A false result from the class files skips the shot type's request, so a later call has to
    // make it.
    return requestClassResources(sResMan, kWp0DFiles) && uShellEffect00::requestResources(kWp0DShotType);
}

bool uWp0D::bindResources() { return requestResources() && applyClassResources(sResMan, kWp0DFiles); }

void uWp0D::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 2;
}

void uWp0D::startReload() {
    uWeapon::startReload();
    mDropTime = 0.0f;
    mDropStep = 0;
}

// The spent casings drop once `kCasingDropTime` frames of the reload have passed.
void uWp0D::updateReload() {
    // The limit is tested in one update and the drop is armed in the next. With a frame step of
    // 1.0 the eighth update reaches 8.0, just above 7.99, and the ninth arms the casings.
    if (mDropStep == 0) {
        mDropTime += frameStep();
        if (mDropTime > kCasingDropTime)
            mDropStep = 1;
    } else if (mDropStep == 1) {
        // Moving on to step 2 keeps this to one arming a reload; without it the count would be set
        // back to six in every later update.
        mCartridgeNum = kCasingNum;
        mCartridgeInterval = mCartridgeIntervalOrg = 1.0f;
        mDropStep = 2;
    }
    uWeapon::updateReload();
}

void uWp0D::fire() { fireAimedBullet(kWp0DShotType, 16, 0); }

void uWp0D::fireMuzzle() {
    requestMuzzleEffect(isMuzzleInOnlineWater() ? 0x2000064 : 0x200007E, isMuzzleRemoteVariant());
}

void uWp0D::ejectCartridge() { ejectDebris(0); }

void uWp0D::playReloadSound() {
    const uCharacter* holder = getHolderChar();
    const bool alive = isLive(holder);
    // The flag is read only behind the live check, which keeps a missing holder from being
    // dereferenced. Without a live holder the choice falls to sound 5, as it does for a reload
    // without the flag.
    playClassSe(alive && (holder->mUCharFlag0 & kFlag0RunReload) ? 6 : 5);
}

void uWp0D::startCartridge() {
    // Zero pieces, because the casings leave in updateReload instead.
    mCartridgeNum = 0;
    mCartridgeInterval = mCartridgeIntervalOrg = 1.0f;
}

// The requested motion is ignored: motion 1 plays for every request.
void uWp0D::playMotion(u32 /*motion*/) { setMotion(0, 1, 0.0f, 0.0f, mBaseMotSpd, 0); }

// Row 26 is the row of kWp0DShotType, and the two have to change together.
void uWp0D::onNetCreate() { registerParamTable(&uShellEffect00::getRow(26).mParam); }
