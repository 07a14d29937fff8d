/*
 * Runs a gun that fires one effect bullet per call and swaps in another projectile when one of two
 * special characters holds it outside online play. Firing aims first, then tries the model shot,
 * then the homing bolt, and otherwise falls through to the bullet. Muzzle flash, cartridge and
 * model scale ask the same holder test, so they follow that choice. The class files sit in one
 * static manager shared by the instances, and binding goes through the request step before the
 * files are applied.
 */
#include "uWp01.h"

#include "GameShared.h"
#include "cResMan.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uOm8201.h"
#include "uShellEffect00.h"
#include "uShellEffect04.h"
#include "uShellModel12.h"
#include "uVelderEffectEdit.h"

ZE_CLASS_DEFINE_EX(uWp01, uWeapon, Unit, 0x04010000, 0)
cResMan uWp01::sResMan;

namespace {

// Base of the bullet type: fire() adds getNetMode() to it, so mode 1 gives type 1, the row
// onNetCreate() registers.
constexpr u8 kWp01ShotType = 0;
constexpr u8 kBoltType = 0;
constexpr u32 kBoltEffect = 0x2000042;
constexpr f32 kBoltEnergy = 2.0f;  // a frame step
// Small enough to make the model vanish, yet not zero, so a matrix scaled by it can still be
// inverted.
constexpr f32 kHiddenScale = 0.0001f;
constexpr const char* kSystemBank = "SYSTEM\\SYSTEM_00\\SYSTEM_00";
constexpr s32 kSpecialSound = 23;
constexpr u8 kWp01Effects[] = {0x01, 0x00, 0x00, 0x00, 0x3E, 0x00, 0x00, 0x02,
                               0x98, 0x01, 0x00, 0x05, 0x42, 0x00, 0x00, 0x02};
constexpr uWeapon::ClassResources kWp01Files = {"wp01",
                                                "model\\wp\\wp01\\wp01",
                                                nullptr,
                                                "collision\\wp\\wp01\\wp01",
                                                "WP\\WP_0100\\WP_0100",
                                                "WP\\WP_0300\\WP_0300",
                                                kWp01Effects,
                                                sizeof(kWp01Effects)};
constexpr cWeaponParam kWp01Standard = {0,    0,      13,     2, "Machine-Gun", 1,     1,   3,  3800.0f,
                                        8.0f, 100000, 100000, 0, 300,           50,    999, 15, 15,
                                        0,    0,      80,     0, 30000,         25000, 3,   0,  2};

}  // namespace

// Each changed record starts again from the standard one, so changes do not add up: the 40 in
// BulletReload of the second record is not carried into the third.
const cWeaponParam uWp01::kParam[cWeaponParam::RecordNum] = {
    kWp01Standard,
    withChanges(kWp01Standard,
                [](cWeaponParam& r) {
                    r.Status = 5;
                    r.BulletReload = 40;
                }),
    withChanges(kWp01Standard, [](cWeaponParam& r) { r.Status = 5; }),
    withChanges(kWp01Standard, [](cWeaponParam& r) { r.Status = 5; }),
    kWp01Standard,
};

uWp01::uWp01() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp01::~uWp01() {
    stopClassSounds();
    // The type numbers given back here must match those requestResources() asks for.
    releaseResourcesOnce(&sResMan, [] {
        uOm8201::releaseResources();
        uShellEffect00::releaseResources(kWp01ShotType);
        uShellEffect04::releaseResources(kBoltType);
        uShellModel12::releaseResources();
    });
}

void uWp01::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp01", "Wp01 Param", sResMan);
}

bool uWp01::requestResources() {
    // The chain stops at the first false, so the projectile resources are not asked for until the
    // class files report true. bindResources() likewise applies nothing until the whole chain
    // holds.
    return requestClassResources(sResMan, kWp01Files) && uShellEffect00::requestResources(kWp01ShotType) &&
           uShellEffect04::requestResources(kBoltType) && uShellModel12::requestResources();
}

bool uWp01::bindResources() { return requestResources() && applyClassResources(sResMan, kWp01Files); }

void uWp01::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mMuzzleJntNo = 1;
}

void uWp01::updateFree() {
    uWeapon::updateFree();
    // Undoes the shrinking of updateHeld(), which would otherwise stay on the gun after the second
    // special character lets go of it.
    setScale(1.0f, 1.0f, 1.0f, 1.0f);
}

void uWp01::updateReset() {
    uWeapon::updateReset();
    setScale(1.0f, 1.0f, 1.0f, 1.0f);
}

void uWp01::updateHeld() {
    uWeapon::updateHeld();
    // Worked out anew on each held update, so a change of holder shows at once.
    const f32 scale = mpHolder && isHeldBySpecial(true) ? kHiddenScale : 1.0f;
    setScale(scale, scale, scale, 1.0f);
}

bool uWp01::isHeldBySpecial(bool mode3) const {
    const sVelderMain* main = sVelderMain::getInstance();
    const uCharacter* holder = getHolderChar();
    // Online play, a missing main object or a missing holder all answer false, which leaves the
    // gun with its ordinary bullet, flash and cartridge.
    if (sNetwork::isOnlinePlay() || !main || !holder)
        return false;
    return mode3 ? main->isSpChar2(holder) : main->isSpChar1(holder);
}

// One bullet toward the aim; in the hands of the special characters the gun fires their own shot or homing
// bolt instead.
void uWp01::fire() {
    uCharacter* holder = getHolderChar();
    if (!holder)
        return;
    ZeVector3 from, to;
    aimAtTarget(from, to);
    // A shot that could not be made falls through to the ordinary bullet below.
    if (isHeldBySpecial(false) && fireSpecialModel(to))
        return;
    // Unlike the model shot, the bolt never falls back to a bullet: without energy or memory this
    // call fires nothing.
    if (isHeldBySpecial(true)) {
        fireSpecialBolt(*holder);
        return;
    }
    // Shot ids are drawn for a gun under ControlPlayer; for other control states the bullet
    // carries id 0 and no number is used up.
    const bool local = mControlStatus == ControlPlayer;
    if (!shootBullet(u8(kWp01ShotType + getNetMode()), from, to, local, local ? takeShotIds(1) : 0))
        return;
    const auto* parent = zeCast<uCharacter>(getParent());
    if (mMuzzleJntNo >= 0 && parent)
        playClassSe(isLocalPlayer(parent) ? 0 : 1, mMuzzleJntNo);
}

// The first special character's own shot; false when it cannot be made, so the gun fires as usual.
bool uWp01::fireSpecialModel(const ZeVector3& to) {
    ZeVector3 muzzle;
    getMuzzlePos(muzzle);
    auto* shot = new uShellModel12(muzzle, to, getHolderChar(), getParent());
    if (!shot)
        return false;
    // Id and control status are set before addUnit(), so the shot enters the unit list complete.
    if (mControlStatus == ControlPlayer)
        shot->mNetUniqueId = takeShotIds(1);
    shot->setControlStatus(mControlStatus);
    sUnit::spInstance->addUnit(kShotLine, shot);
    sVelderSound* sound = sVelderSound::spInstance;
    if (sound && mMuzzleJntNo >= 0 && getParent())
        sound->playSeByNameJoint(kSystemBank, kSpecialSound, this, this, mMuzzleJntNo, this, 0);
    return true;
}

// The second special character's homing bolt, paid from its energy: it flies from the muzzle toward the
// aim point and homes on the slot's first lock, which a local holder first sets to its own lock target.
void uWp01::fireSpecialBolt(uCharacter& holder) {
    // Any remainder above zero is enough for a bolt, even one smaller than its cost.
    if (holder.mEnergy <= 0.0f)
        return;
    const u32 slot = getSlotNo();
    // These stay as they are when the slot number is out of range, and the bolt then starts
    // without a target.
    cUnit* target = nullptr;
    s32 joint = -1;
    if (slot < kWeaponSlotNum) {
        // A puppet or disabled holder keeps the lock already stored in the slot, and the bolt
        // homes on that.
        if (holder.isEnable() && !holder.isPuppet()) {
            holder.mpMultiLockTarget[slot][0] = holder.mpLockTarget;
            holder.mMultiLockJntNo[slot][0] = s16(holder.mLockTargetJntNo);
        }
        target = holder.mpMultiLockTarget[slot][0];
        joint = holder.mMultiLockJntNo[slot][0];
    }
    ZeVector3 muzzle, end;
    getMuzzlePos(muzzle);
    spreadShot(end, muzzle, mTargetPos, 0);
    // Memory comes first: if it runs out, the return below leaves energy, muzzle effect, sound and
    // shot ids untouched.
    void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect04));
    if (!memory)
        return;
    auto* bolt = new (memory) uShellEffect04(muzzle, end, target, joint, &holder, getParent(), kBoltType);
    requestMuzzleEffect(kBoltEffect, isMuzzleRemoteVariant());
    if (sVelderSound* sound = sVelderSound::spInstance; sound && mMuzzleJntNo >= 0 && sResMan.getItem())
        sound->playSeJoint(sResMan.getSound(1), 0, this, this, mMuzzleJntNo, this, 0);
    if (mControlStatus == ControlPlayer)
        bolt->mNetUniqueId = takeShotIds(1);
    bolt->mControlStatus = mControlStatus;
    sUnit::spInstance->addUnit(kShotLine, bolt);
    // The cost scales with the frame step: 2 energy at a step of 1, 1 at a step of 0.5.
    holder.addEnergy(-kBoltEnergy * frameStep());
}

void uWp01::fireMuzzle() {
    // The bolt requests its own muzzle effect in fireSpecialBolt(), so the ordinary one must not
    // be added to it.
    if (isHeldBySpecial(false) || isHeldBySpecial(true))
        return;
    requestMuzzleEffect(0x200003E, isMuzzleRemoteVariant());
}

void uWp01::ejectCartridge() {
    if (!isHeldBySpecial(false) && !isHeldBySpecial(true))
        ejectDebris(0);
}

void uWp01::startCartridge() {
    mCartridgeNum = 1;
    mCartridgeInterval = mCartridgeIntervalOrg = 1.0f;
}

void uWp01::onNetCreate() { registerParamTable(&uShellEffect00::getRow(1).mParam); }
