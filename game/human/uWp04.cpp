/*
 * Fires one rocket per shot and keeps the launcher's model, effects and sounds in step with it.
 * fire creates the rocket, gives it its network ids and control status, and hands it to the unit
 * manager. fireMuzzle and playMotion share one water test, which selects dry or wet effects and
 * supplies the depth for the wet ones. Motion 0 is the resting pose set at start and on drop, 4 is
 * played on equip and 1 on a shot.
 */
#include "uWp04.h"
#include "GameShared.h"

#include "cGameAreas.h"
#include "cResMan.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "uShellModelB3.h"

ZE_CLASS_DEFINE_EX(uWp04, uWeapon, Unit, 0x04040000, 0)
cResMan uWp04::sResMan;

namespace {

constexpr u8 kWp04Effects[] = {0x46, 0x00, 0x00, 0x02, 0xE5, 0x00, 0x00, 0x05, 0x63, 0x00,
                               0x00, 0x02, 0x16, 0x01, 0x00, 0x05, 0x9B, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp04Files = {"wp04",
                                                "model\\wp\\wp04\\wp04",
                                                "motion\\wp\\wp04\\wp04",
                                                "collision\\wp\\wp04\\wp04",
                                                "WP\\WP_0400\\WP_0400",
                                                nullptr,
                                                kWp04Effects,
                                                sizeof(kWp04Effects),
                                                false,
                                                0};
constexpr cWeaponParam kWp04Standard = {
    3, 0, 5,  2, "Anti-RG-Gun", 0,     1,  90, 15000.0f, 0.0f, 100000, 100000, 0, 6, 1, 20, 75, 10,
    0, 0, 80, 3, 55000,         35000, 15, 1,  3};

}  // namespace

// Records 0, 2 and 3 are the plain standard. Record 1 changes range and magazine, and record 4
// changes the shot type, interval, magazine and reaction.
const cWeaponParam uWp04::kParam[cWeaponParam::RecordNum] = {
    kWp04Standard,
    withChanges(kWp04Standard,
                [](cWeaponParam& r) {
                    r.Range = 40000.0f;
                    r.BulletNum = 10;
                }),
    kWp04Standard,
    kWp04Standard,
    withChanges(kWp04Standard,
                [](cWeaponParam& r) {
                    r.IsShotType = 1;
                    r.ShootInterval = 40;
                    r.BulletNum = 20;
                    r.Reaction = 1;
                }),
};

uWp04::uWp04() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp04::~uWp04() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] { uShellModelB3::releaseResources(0); });
}

void uWp04::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp04", "Wp04 Param", sResMan);
}

bool uWp04::requestResources() {
    // Shell type 0 is the only one requested, and the destructor releases that same type.
    return requestClassResources(sResMan, kWp04Files) && uShellModelB3::requestResources(0);
}

bool uWp04::bindResources() { return requestResources() && applyClassResources(sResMan, kWp04Files); }

void uWp04::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 1;
    startMotion(0);
}

// Online the rockets fly type 1.
void uWp04::onNetCreate() { registerParamTable(&uShellModel40::getHitRow(1)); }

void uWp04::onDrop() {
    uWeapon::onDrop();
    startMotion(0);
}

void uWp04::onEquip() {
    uWeapon::onEquip();
    startMotion(4);
}

void uWp04::updateHeld() {
    uWeapon::updateHeld();
    // The part follows the bullet count on each held update, so neither firing nor reloading has
    // to touch it.
    setPartsDisp(kRocketPart, mBulletNum != 0);
}

bool uWp04::isUnderOnlineWater(const ZeVector3& origin, s32& depth) {
    depth = 0;
    const cGameAreas* area = cGameAreas::getInstance();
    // Offline this is false even under water, so the dry effects are used there.
    if (!sNetwork::isOnlinePlay() || !area || !area->hasWater() || !area->isUnderWater(origin))
        return false;
    ZeVector3 crossing;
    // The probe runs from 100 units above the origin down to it. A surface 50 units up gives a
    // depth of 50 * 0.6 = 30, and the probe's reach limits the result to about 60.
    if (area->getWaterCrossing(crossing, origin + ZeVector3(0.0f, 100.0f, 0.0f), origin))
        depth = s32((crossing.y - origin.y) * 0.6f);
    return true;
}

// The muzzle flash by the water at the aim point: the under-water one, with the depth, when it is submerged.
void uWp04::fireMuzzle() {
    ZeVector3 origin;
    getAimPos(origin);
    s32 depth = 0;
    const bool wet = isUnderOnlineWater(origin, depth);
    // A negative joint must be stopped here, because the cast to u32 below would turn it into a
    // huge joint number.
    if (mMuzzleJntNo < 0)
        return;
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind2(wet ? 0x2000063 : 0x2000046, nullptr, nullptr, this, u32(mMuzzleJntNo), 0,
                                    0, u32(depth), 18, -1);
}

void uWp04::playMotion(u32 motion) {
    startMotion(motion);
    ZeVector3 origin;
    getAimPos(origin);
    s32 depth = 0;
    const bool wet = isUnderOnlineWater(origin, depth);
    // The motion has already started by now; the water only adds a splash sound and changes the
    // smoke.
    if (wet)
        playWaterSeAt(origin);
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(wet ? 0x5000116 : 0x50000E5, nullptr, nullptr, this, 0, 0, u32(depth), 18,
                                    -1);
}

void uWp04::playReloadSound() {
    const uCharacter* holder = getHolderChar();
    const bool alive = isLive(holder);
    // The live test comes first so that the flag is read only from a holder that passed it.
    // Without a live holder the sound is 5.
    playClassSe(alive && (holder->mUCharFlag0 & (1u << 29)) ? 6 : 5);
}

// One rocket toward the aim, with the shot motion and sounds.
void uWp04::fire() {
    uCharacter* holder = getHolderChar();
    if (!holder)
        return;
    ZeVector3 from, to;
    getAimPos(from);
    // The shot motion starts at frame 12 instead of at its beginning.
    startMotion(1, 12.0f);
    spreadShot(to, from, mTargetPos, 0);
    auto* rocket = new uShellModelB3(from, to, holder, getParent(), u8(getNetMode()));
    if (!rocket)
        return;
    // Two ids are reserved and the rocket carries the value returned. Id and control status are
    // set before addUnit, so the rocket is complete when the manager receives it.
    rocket->mNetUniqueId = takeShotIds(2);
    rocket->setControlStatus(mControlStatus);
    sUnit::spInstance->addUnit(kShotLine, rocket);
    // The local player hears one sound of their own; a shot by anyone else plays two different
    // sounds at the aim position.
    if (isLocalPlayer(holder)) {
        playClassSeAt(16, from);
    } else {
        playClassSeAt(1, from);
        playClassSeAt(0, from);
    }
}
