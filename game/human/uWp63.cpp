/*
 * Fires single rifle bullets from a mech arm. `fire` spreads the aim, makes the bullet and sounds
 * the shot, while `startCartridge` queues one spent case for that shot. Resources are kept in a
 * static manager, requested before they are applied and given back in the destructor. `onEquip`
 * and `onDrop` choose which of the weapon's parts are drawn.
 */
#include "uWp63.h"

#include "cGameAreas.h"
#include "cResMan.h"
#include "uOm8201.h"
#include "uShellEffect00.h"

ZE_CLASS_DEFINE_EX(uWp63, uWeapon, Unit, 0x04630000, 0)
cResMan uWp63::sResMan;

namespace {

constexpr u8 kWp63Effects[] = {0x85, 0x00, 0x00, 0x02, 0x86, 0x00, 0x00, 0x02, 0xBD, 0x01,
                               0x00, 0x05, 0xBE, 0x01, 0x00, 0x05, 0x99, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp63Files = {"Wp63",
                                                "model\\wp\\Wp63\\Wp63",
                                                "motion\\wp\\Wp63\\Wp63",
                                                "collision\\wp\\Wp63\\Wp63",
                                                "WP\\WP_6300\\WP_6300",
                                                nullptr,
                                                kWp63Effects,
                                                sizeof(kWp63Effects),
                                                true,
                                                0};
constexpr cWeaponParam kWp63Standard = {4,    0,      7,      2,       "RG-Rifle", 0,     1,  50, 50000.0f,
                                        3.0f, 500000, 500000, 0x17FFF, 6,          2,     20, 60, 10,
                                        0,    0,      0,      3,       65000,      30000, 12, 0,  1};

// Parts 0 to 8, 20 to 27 and 10 to 17: the second and third sets don't follow bit order, and bits
// 9, 18 and 19 belong to no set.
constexpr uWeapon::PartSet kWp63PartSets[3] = {{0x1FF, 8, 6}, {0xFF00000, 2, 0}, {0x3FC00, 5, 3}};
constexpr u8 kBulletType = 30;

}  // namespace

// Only row 1 differs from the standard; its changes are made on a copy.
const cWeaponParam uWp63::kParam[cWeaponParam::RecordNum] = {
    kWp63Standard,
    withChanges(kWp63Standard,
                [](cWeaponParam& r) {
                    r.ShootInterval = 55;
                    r.BulletNum = 10;
                    r.Reaction = 2;
                    r.TargetShake = 0;
                    r.VibStart = 40000;
                }),
    kWp63Standard,
    kWp63Standard,
    kWp63Standard,
};

uWp63::uWp63() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp63::~uWp63() {
    stopClassSounds();
    // The callback holds the resources that are released along with the class's own, under the
    // same once-only call.
    releaseResourcesOnce(&sResMan, [] {
        uOm8201::releaseResources();
        uShellEffect00::releaseResources(30);
    });
}

void uWp63::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp63", "Wp63 Param", sResMan);
}

bool uWp63::requestResources() {
    // Stops at the first request that returns false, so the bullet's resources come second.
    return requestClassResources(sResMan, kWp63Files) && uShellEffect00::requestResources(30);
}

// Nothing is applied to the weapon until every request has returned true.
bool uWp63::bindResources() { return requestResources() && applyClassResources(sResMan, kWp63Files); }

void uWp63::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 2;
}

void uWp63::onNetCreate() { registerParamTable(&uShellEffect00::getRow(kBulletType).mParam); }

void uWp63::onEquip() {
    uWeapon::onEquip();
    applyPartSet(kWp63PartSets);
}

void uWp63::onDrop() {
    uWeapon::onDrop();
    hideAllParts();
    // On the ground the first set is shown, whichever one was in use; the others are hidden by the
    // line above.
    showParts(kWp63PartSets[0].mParts);
}

void uWp63::fire() {
    ZeVector3 from, to;
    getAimPos(from);
    // Without a holder no ids are taken and no bullet is made.
    if (!getHolderChar())
        return;
    spreadShot(to, from, mTargetPos, getHoldSide());
    // The ids are taken before the bullet is made, so a failed bullet uses them up as well. The
    // sound needs the bullet, and plays at the aim's start point instead of at a joint.
    if (shootBullet(kBulletType, from, to, true, takeShotIds(1)))
        playClassSeAt(pickShotSe(0, 21, 17, 16), from);
}

void uWp63::fireMuzzle() {
    ZeVector3 muzzle;
    getMuzzlePos(muzzle);
    const cGameAreas* area = cGameAreas::getInstance();
    // Each test guards the next: an area must exist and have water before the muzzle is checked,
    // otherwise the dry effect is used.
    const bool wet = area && area->hasWater() && area->isUnderWater(muzzle);
    requestMuzzleEffect(wet ? 0x2000086 : 0x2000085, isMuzzleRemoteVariant());
}

// The hold side is added to 17 to pick the debris, so a side of 1 gives 18.
void uWp63::ejectCartridge() { ejectDebris(u8(17 + getHoldSide()), 12); }

void uWp63::startCartridge() {
    // One case per shot, queued when the shot starts.
    mCartridgeNum = 1;
    mCartridgeInterval = mCartridgeIntervalOrg = 2.0f;
}

void uWp63::playMotion(u32 motion) {
    setMotion(0, motion, 0.0f, 0.0f, mBaseMotSpd, 0);
    requestMuzzleSmoke(0x50001BD, 0x50001BE);
}
