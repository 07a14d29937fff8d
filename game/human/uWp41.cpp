/*
 * Runs a rapid-fire gun whose barrel spin, sounds and flashes follow its shot cycle. A row of one
 * table, picked by the way the gun is held, gives the visible parts, the joints and the number of
 * flashes and casings. Each shot marks the barrels as spinning; the held and reload updates then
 * turn the barrel joint, and clear the mark once the speed has dropped enough. The spin sound
 * follows that mark and not the speed, so the barrel must be updated before the sound.
 */
#include "uWp41.h"

#include "GameMath.h"
#include "GameShared.h"
#include "cResMan.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uOm8201.h"
#include "uShellEffect00.h"

ZE_CLASS_DEFINE_EX(uWp41, uWeapon, Unit, 0x04410000, 0)
cResMan uWp41::sResMan;

namespace {

constexpr u8 kWp41Effects[] = {0x05, 0x00, 0x00, 0x02, 0x06, 0x00, 0x00, 0x02,
                               0x6F, 0x00, 0x00, 0x02, 0x59, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp41Files = {nullptr,
                                                "model\\wp\\wp41\\wp41",
                                                nullptr,
                                                "collision\\wp\\wp41\\wp41",
                                                "WP\\WP_4100\\WP_4100",
                                                nullptr,
                                                kWp41Effects,
                                                sizeof(kWp41Effects),
                                                true,
                                                0};
constexpr cWeaponParam kWp41Standard = {0,    2,      15,     2,       "Vulcan", 1,     1,   4,  10000.0f,
                                        3.0f, 500000, 500000, 0x17FFF, 400,      40,    999, 25, 12,
                                        0,    0,      80,     0,       60000,    45000, 4,   1,  1};

/// The parts, muzzle, move-direction and barrel joints, shots per trigger, casing kind and joint-table entry
/// of one way of holding the gun.
struct Wp41HoldSet {
    // Read as bits, the three values share none: 0x1C0 is bits 6 to 8, the same numbers as that
    // row's three joints.
    u64 mParts;
    s16 mMuzzle;
    u8 mMoveDir;
    u8 mBarrel;
    s8 mCount;
    u8 mCasing;
    u8 mCasingEntry;
};
constexpr Wp41HoldSet kWp41HoldSets[3] = {
    {0x1C0, 8, 6, 7, 2, 1, 12}, {0x1407, 2, 0, 1, 4, 2, 10}, {0x2838, 5, 3, 4, 4, 3, 11}};

}  // namespace

const cWeaponParam uWp41::kParam[cWeaponParam::RecordNum] = {
    kWp41Standard,
    withChanges(kWp41Standard, [](cWeaponParam& r) { r.Status = 7; }),
    withChanges(kWp41Standard,
                [](cWeaponParam& r) {
                    r.Status = 7;
                    r.ShootInterval = 6;
                }),
    withChanges(kWp41Standard, [](cWeaponParam& r) { r.Status = 7; }),
    withChanges(kWp41Standard, [](cWeaponParam& r) { r.BulletNum = 999; }),
};

uWp41::uWp41() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp41::~uWp41() {
    // The sounds stop first, while the class resources they come from are still held.
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] {
        uOm8201::releaseResources();
        uShellEffect00::releaseResources(10);
    });
}

void uWp41::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp41", "Wp41 Param", sResMan);
}

bool uWp41::requestResources() {
    // The request for 10 is made only once the class files report success, so a false result means
    // that the call has to be repeated. 10 is also the base of the bullet types in fire().
    return requestClassResources(sResMan, kWp41Files) && uShellEffect00::requestResources(10);
}

bool uWp41::bindResources() { return requestResources() && applyClassResources(sResMan, kWp41Files); }

void uWp41::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
}

// Row 11 is the type that fire() builds as 10 + getNetMode() when the mode is 1.
void uWp41::onNetCreate() { registerParamTable(&uShellEffect00::getRow(11).mParam); }

void uWp41::applyHoldSet() {
    // getHoldSide() must stay within 0 to 2, since the table has three rows and the index is not
    // checked. Parts are only switched on here; the caller hides the old ones first.
    const Wp41HoldSet& set = kWp41HoldSets[getHoldSide()];
    showParts(set.mParts);
    mMuzzleJntNo = set.mMuzzle;
    mMoveDirJntNo = set.mMoveDir;
    mBarrelJntNo = set.mBarrel;
}

void uWp41::onDrop() {
    uWeapon::onDrop();
    hideAllParts();
    mSpinSpeed = 0.0f;
    stopSpin();
    showParts(kWp41HoldSets[0].mParts);
}

void uWp41::onEquip() {
    uWeapon::onEquip();
    hideAllParts();
    // Stops before applyHoldSet() replaces mMuzzleJntNo, so the spin-down sound is not moved to
    // the new hold's muzzle.
    stopSpin();
    applyHoldSet();
}

// The barrels start to spin, with the spin-up sound.
void uWp41::startSpin() {
    // fire() calls this for each shot; the early return keeps the spin-up sound to the first one.
    if (mIsSpin)
        return;
    // Set before the muzzle check: without a muzzle joint the barrels still count as spinning,
    // only silently.
    mIsSpin = 1;
    if (mMuzzleJntNo < 0)
        return;
    playClassSe(1, mMuzzleJntNo);
    if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getItem())
        sound->setSeParam14(sResMan.getSound(0), 1, this, 1.0f, 0);
}

// The barrels stop, with the spin-down sound.
void uWp41::stopSpin() {
    if (!mIsSpin)
        return;
    mIsSpin = 0;
    // Cuts the spin-up sound, class sound 1, in case the barrels stop while it still plays.
    onResetStart();
    if (mMuzzleJntNo < 0)
        return;
    playClassSe(2, mMuzzleJntNo);
    if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getItem())
        sound->setSeParam14(sResMan.getSound(0), 2, this, 1.0f, 0);
}

// The barrel spins at full speed while the gun cycles, then slows and stops (with its spin sound); an
// unheld gun stops at once.
void uWp41::updateBarrel() {
    if (mControlStatus == ControlNone) {
        mSpinSpeed = 0.0f;
        stopSpin();
    } else if (mShootInterval > 0.0f) {
        mSpinSpeed = kCyclingSpeed;
    } else {
        // The test uses the speed of the previous update. With a frame step of 1, 2048 falls to
        // 1998 in five updates and the sixth calls stopSpin(). The barrel itself turns on,
        // silently, until the 204th update.
        if (mSpinSpeed < kSpinDownSpeed)
            stopSpin();
        mSpinSpeed -= kSlowDown * frameStep();
        // Catches the last step as well: 8 becomes 0, so the speed is never left negative.
        if (mSpinSpeed <= kSlowDown)
            mSpinSpeed = 0.0f;
    }
    if (Joint* joint = mSpinSpeed > 0.0f ? getJoint(mBarrelJntNo) : nullptr)
        rotateQuatZ(joint->mQuat, mSpinSpeed);
}

// The spin sound at the muzzle; on a mech whose other hand spins too, the pair plays at a lower volume.
void uWp41::updateSpinSound() {
    const auto* parent = zeCast<uCharacter>(getParent());
    sVelderSound* sound = sVelderSound::spInstance;
    if (!mIsSpin || mMuzzleJntNo < 0 || !getJoint(u32(mMuzzleJntNo)) || !parent || !sound ||
        !sResMan.getItem())
        return;
    playClassSe(0, mMuzzleJntNo);
    sound->setSeParam14(sResMan.getSound(0), 0, this, 1.0f, 0);
    if (mOwnerKind != OwnerMech)
        return;
    // Hand type 1 finds its partner in slot 1, the other hand in slot 0. The slot may be empty,
    // hold another weapon or hold this gun, hence the checks below.
    const auto* pair = zeCast<uWp41>(parent->mpWp[mHandType == 1 ? 1 : 0]);
    if (!pair || pair == this || !pair->mIsSpin)
        return;
    // Lowers the sounds of this gun only; the partner does the same for its own in its own update.
    for (s32 no : {0, 16, 17, 18, 19, 20})
        sound->setSeVolume(sResMan.getSound(0), no, this, kPairVolume, 0);
}

void uWp41::updateHeldIdle() {
    uWeapon::updateHeldIdle();
    // May clear mIsSpin, so it runs before the sound; the other way round the loop would be
    // requested once more after the spin-down sound.
    updateBarrel();
    updateSpinSound();
}

void uWp41::updateReload() {
    uWeapon::updateReload();
    updateBarrel();
}

void uWp41::fire() {
    if (!getHolderChar())
        return;
    ZeVector3 from, to;
    getAimPos(from);
    spreadShot(to, from, mTargetPos, getHoldSide());
    shootBullet(u8(10 + getNetMode()), from, to, true, takeShotIds(1));
    startSpin();
}

// The muzzle flash: online its under-water form where the muzzle is wet, the computer's own flash, and the
// remote form for the player's mech.
void uWp41::fireMuzzle() {
    u32 id = 0x2000005;
    bool remote = true;
    if (sNetwork::isOnlinePlay()) {
        ZeVector3 muzzle;
        if (isMuzzleUnderWater(muzzle)) {
            id = 0x200006F;
            remote = false;
        }
    } else if (mControlStatus != ControlPlayer) {
        id = 0x2000006;
        remote = false;
    } else {
        remote = mOwnerKind != OwnerHuman;
    }
    requestMuzzleEffect(id, remote);
}

void uWp41::ejectCartridge() {
    const Wp41HoldSet& set = kWp41HoldSets[getHoldSide()];
    ejectDebris(set.mCasing, set.mCasingEntry);
}

void uWp41::playReloadSound() {
    stopSpin();
    const auto* parent = zeCast<uCharacter>(getParent());
    const cUnit* first = parent ? parent->mpWp[0] : nullptr;
    // Hand type 0 of a mech with another vulcan in slot 0 plays sound 6 and the other hand 5, so a
    // pair does not play the same sound twice.
    const bool pair = mOwnerKind == OwnerMech && mHandType == 0 && first && zeCast<uWp41>(first);
    playClassSe(pair ? 6 : 5);
}

void uWp41::startMuzzle() {
    // 2 flashes for the first row and 4 for the other two; startCartridge() reads the same count,
    // so casings match flashes.
    mMuzzleNum = kWp41HoldSets[getHoldSide()].mCount;
    mMuzzleInterval = mMuzzleIntervalOrg = 2.0f;
}

void uWp41::startCartridge() {
    mCartridgeNum = kWp41HoldSets[getHoldSide()].mCount;
    mCartridgeInterval = mCartridgeIntervalOrg = 2.0f;
}
