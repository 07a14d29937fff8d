// What the weapon classes share when they fire: shot types, network ids, bullets, debris, sounds,
// muzzle effects, the attack records of hit node 0 and the class page.
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cResMan.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uOm8201.h"
#include "uShellEffect00.h"
#include "uShellEffect04.h"
#include "uVelderEffectEdit.h"
#include "uWeapon.h"

namespace {

constexpr u32 kMuzzlePriority = 18;
constexpr const char* kWeaponCommonBank = "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00";
// Slots 0 and 1 take a weapon's own banks. requestClassResources loads the common bank into this
// slot and applyClassResources binds it from there, so both must use the same number.
constexpr u32 kWeaponCommonSlot = 3;

}  // namespace

namespace {

// A row of the infantry weapons' hit-node records by power and attribute bits.
constexpr cHitParamRecord infantryAttack(s32 point, u32 high) {
    cHitParamRecord record;
    record.Point = point;
    record.ShrinkPoint = 700;
    record.HitStopTimer = 3;
    record.HitBackTimer = 2;
    record.HitBackSpeed = 10.0f;
    record.MutekiTimer = 1;
    // The caller's bits fill the upper half of the 64-bit attribute and 48 the lower, so 0x401
    // gives 0x0000040100000030. The cast has to come before the shift, because shifting a 32-bit
    // value by 32 is undefined.
    record.Attribute = u64(high) << 32 | 48;
    record.DestructionLevel = 0x100;
    return record;
}

// A row of the mech weapons' hit-node records by power, attribute bits and invulnerability frames.
constexpr cHitParamRecord mechAttack(s32 point, u32 high, s16 muteki) {
    cHitParamRecord record;
    record.Point = point;
    record.ShrinkPoint = 100;
    record.BlownPoint = 1000;
    record.HitStopTimer = 4;
    record.HitBackTimer = 2;
    record.HitBackSpeed = 2.0f;
    record.MutekiTimer = muteki;
    record.Attribute = u64(high) << 32 | 48;
    record.DestructionLevel = 0x100;
    return record;
}

}  // namespace

// Two groups of three rows, each ordered player, online play, computer. setHitEnableFrom adds at
// most 2 to the pointer it is given, so the second group is reached by passing the address of row
// 3.
const cHitParamRecord uWeapon::kInfantryAttack[6] = {
    infantryAttack(190, 0x401), infantryAttack(150, 0x1), infantryAttack(100, 0x1),
    infantryAttack(290, 0x401), infantryAttack(250, 0x1), infantryAttack(150, 0x1),
};

// Laid out for setMechHitEnable: rows 0 to 2 are for the upper node, rows 3 to 5 for the lower.
const cHitParamRecord uWeapon::kVulcanAttack[6] = {
    mechAttack(500, 0x401, 3), mechAttack(350, 0x1, 3), mechAttack(200, 0x1, 3),
    mechAttack(600, 0x401, 3), mechAttack(450, 0x1, 3), mechAttack(250, 0x1, 3),
};

// Same layout, powers and attribute bits as kVulcanAttack, with 1 invulnerability frame in place
// of 3.
const cHitParamRecord uWeapon::kMechAttack[6] = {
    mechAttack(500, 0x401, 1), mechAttack(350, 0x1, 1), mechAttack(200, 0x1, 1),
    mechAttack(600, 0x401, 1), mechAttack(450, 0x1, 1), mechAttack(250, 0x1, 1),
};

// Only switches parts on. A part whose bit is clear keeps its state, which is why applyPartSet
// hides everything first.
void uWeapon::showParts(u64 mask) {
    for (u32 part = 0; part < 64; ++part) {
        // The 1 is widened to 64 bits before the shift so that parts 32 to 63 can be tested too.
        if (mask & (u64(1) << part))
            setPartsDisp(part, true);
    }
}

// The hold side indexes `sets` unchecked, so the table needs an entry for each side the weapon can
// be held on. The muzzle joint changes along with the visible parts because the muzzle effects and
// sounds are placed by it.
void uWeapon::applyPartSet(const PartSet* sets) {
    const PartSet& set = sets[getHoldSide()];
    hideAllParts();
    showParts(set.mParts);
    mMuzzleJntNo = set.mMuzzle;
    mMoveDirJntNo = set.mMoveDir;
}

// The three side-dependent sounds are for a holder under player control on this machine. A missing
// holder, a computer holder and a puppet all get `remote`.
s32 uWeapon::pickShotSe(s32 remote, s32 human, s32 main, s32 other) const {
    const uCharacter* holder = getHolderChar();
    if (!holder || holder->mControlStatus != ControlPlayer || holder->isPuppet())
        return remote;
    const u32 side = getHoldSide();
    return side == 0 ? human : side == 1 ? main : other;
}

// A mech weapon's upper (`mode` 1) or lower attack node, with the record for the player, online play or
// the computer; off switches both.
void uWeapon::setMechHitEnable(const cHitParamRecord* records, bool enable, u32 mode) {
    cHitTree::Node* upper = mHit.getNode(3);
    cHitTree::Node* lower = mHit.getNode(4);
    if (!enable) {
        if (upper)
            upper->mEntry = false;
        if (lower)
            lower->mEntry = false;
        return;
    }
    cHitTree::Node* node = mode ? upper : lower;
    if (!node)
        return;
    node->mEntry = enable;
    // Online play is tested first, so even the player's own mech uses row 1 there. The lower node
    // adds 3: an offline computer mech with `mode` 0 reads row 2 + 3 = 5, the last of the six.
    const u32 index = sNetwork::isOnlinePlay() ? 1 : mControlStatus == ControlPlayer ? 0 : 2;
    node->setAtckParam(&records[index + (mode ? 0 : 3)]);
    // An id is drawn only while the node has none. Switching off leaves the id in place, so a node
    // keeps it from one activation to the next.
    if (node->mUniqueID == 0)
        node->mUniqueID = cHitUniqueID::newId();
}

// The numbering differs from the attack rows: offline, any status but ControlEnemy gives 0 here,
// while the rows keep 0 for the player and use 2 for the rest.
u8 uWeapon::getNetMode() const {
    if (sNetwork::isOnlinePlay())
        return 1;
    return mControlStatus == ControlEnemy ? 2 : 0;
}

bool uWeapon::isHolderPuppet() const {
    const uCharacter* holder = getHolderChar();
    return holder && holder->isPuppet();
}

// A puppet's shot carries the id already stored in the weapon, so no new one is allocated here for
// a shot that another machine owns. Without a holder the result is 0.
u32 uWeapon::takeShotIds(u32 count) {
    if (isHolderPuppet())
        return mNetUniqueId;
    const uCharacter* holder = getHolderChar();
    return holder ? allocNetUniqueId(holder, count) : 0;
}

// One bullet of `type` from `from` toward `to`; the player's bullets draw their trail from the muzzle.
uShellEffect00* uWeapon::shootBullet(u8 type, const ZeVector3& from, const ZeVector3& to, bool withId,
                                     u32 netId) {
    // The bullet is built by placement new in memory from the effect allocator. When that has none
    // to give, nothing is created and the caller gets null.
    void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect00));
    if (!memory)
        return nullptr;
    auto* bullet = new (memory) uShellEffect00(from, to, getHolderChar(), getParent(), type);
    if (mControlStatus == ControlPlayer) {
        getMuzzlePos(bullet->mFirePos);
    }
    if (withId)
        bullet->mNetUniqueId = netId;
    // The id and the control status are written before addUnit, so the bullet is complete when it
    // enters the shot line.
    bullet->mControlStatus = mControlStatus;
    sUnit::spInstance->addUnit(kShotLine, bullet);
    return bullet;
}

// One bullet at the aim with its own shot id and the local or remote shot sound.
void uWeapon::fireAimedBullet(u8 type, s32 localSe, s32 remoteSe) {
    uCharacter* holder = getHolderChar();
    if (!holder)
        return;
    ZeVector3 from, to;
    aimAtTarget(from, to);
    // The bullet is fired before the muzzle joint is looked at, so a weapon with no such joint
    // still shoots, only silently. The id is taken while the arguments are evaluated and is used
    // up even if no bullet can be allocated.
    if (!shootBullet(type, from, to, true, takeShotIds(1)) || mMuzzleJntNo < 0 || !getJointNum())
        return;
    const Joint* joint = getJoint(u32(mMuzzleJntNo));
    if (!joint)
        return;
    playClassSeAt(isLocalPlayer(holder) ? localSe : remoteSe, joint->mWorldMat.translation());
}

void uWeapon::ejectDebris(u8 kind, u32 entry) {
    // The entry names a joint of the weapon's own model through the model's joint table.
    const Joint* joint = entry < kNoJoint ? getJoint(entry) : nullptr;
    if (joint)
        uOm8201::spawn(kind, joint->mWorldMat, false, 0.0f);
}

void uWeapon::playClassSe(s32 no, s32 joint) {
    sVelderSound* sound = sVelderSound::spInstance;
    // A sound needs the sound system, a resource set and that set's loaded item. If one is missing
    // the request is dropped without an error, as in the other class sound methods.
    if (sound && mpResMan && mpResMan->getItem())
        sound->playSeJoint(mpResMan->getSound(0), no, this, this, joint, this, 0);
}

void uWeapon::stopClassSe(s32 no) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (sound && mpResMan && mpResMan->getItem())
        sound->stopSe(mpResMan->getSound(0), no, this);
}

bool uWeapon::isRefusedForEnergy(const uCharacter& holder) {
    const cGameAreas* area = cGameAreas::getInstance();
    // The mode lifts the energy rule offline only; online its value is ignored.
    const bool addictive =
        !sNetwork::isOnlinePlay() && area && area->mGameMode == cGameAreas::GameModeAddictive;
    // Energy of exactly 0 already refuses the shot, while a computer holder is never refused.
    return !addictive && holder.mControlStatus != ControlEnemy && holder.mEnergy <= 0.0f;
}

// The holder when it can pay for the shot, the cost paid; online a refused shot is left out of the record.
uCharacter* uWeapon::takeEnergyHolder() {
    // Null means either no holder or a refused shot. The test only asks for energy above zero and
    // does not compare it with the cost, so a holder with 0.1 left can still fire.
    uCharacter* holder = getHolderChar();
    if (!holder)
        return nullptr;
    if (isRefusedForEnergy(*holder)) {
        if (sNetwork::isOnlinePlay())
            mSkipShotRecord = true;
        return nullptr;
    }
    consumeChargeEnergy(holder);
    return holder;
}

// Counts the charge up to `limit` frames while the trigger is held and ends the shot at its release; true
// once the charge has lasted `full` frames.
bool uWeapon::holdCharge(f32 limit, f32 full) {
    if (mShotReadyReq) {
        // The limit is tested before the step is added, so the timer can end one step beyond it:
        // with a limit of 60 and a step of 1, 60 still counts and becomes 61.
        if (mFTimer1 <= limit)
            mFTimer1 += frameStep();
        setSynchroFlag(kChargeSynchro);
    } else {
        mRno3 = StepSustainEnd;
    }
    // The timer is not reset on release, so the frame that ends the shot can still report a full
    // charge.
    return mFTimer1 >= full;
}

void uWeapon::aimAtTarget(ZeVector3& from, ZeVector3& to) {
    // `from` has to be filled first, since the spread is computed from it toward the target.
    getAimPos(from);
    spreadShot(to, from, mTargetPos, 0);
}

bool uWeapon::isMuzzleInOnlineWater() const {
    ZeVector3 muzzle;
    getMuzzlePos(muzzle);
    const cGameAreas* area = cGameAreas::getInstance();
    return sNetwork::isOnlinePlay() && area && area->hasWater() && area->isUnderWater(muzzle);
}

// `muzzle` is filled in even when there is no area and the result is false; requestMuzzleSmoke
// relies on that.
bool uWeapon::isMuzzleUnderWater(ZeVector3& muzzle) const {
    getMuzzlePos(muzzle);
    const cGameAreas* area = cGameAreas::getInstance();
    return area && area->isUnderWater(muzzle);
}

void uWeapon::requestMuzzleSmoke(u32 dry, u32 wet) {
    ZeVector3 muzzle;
    const bool underWater = isMuzzleUnderWater(muzzle);
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(underWater ? wet : dry, &muzzle, nullptr, this, 0, 0, 0, 18, -1);
}

void uWeapon::playWaterSeAt(const ZeVector3& at) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt("EF\\EF_WATER\\EF_WATER", 27, this, at, this, 0);
}

// Plays two neighbouring sounds, such as 4 and 5, so the bank must hold the pair side by side. The
// parameter is set on the first one only, once it has been started.
void uWeapon::playChargeSePair(s32 no) {
    playClassSe(no, mMuzzleJntNo);
    if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan && mpResMan->getItem())
        sound->setSeParam14(mpResMan->getSound(0), no, this, 0.0f, 0);
    playClassSe(no + 1, mMuzzleJntNo);
}

// The holder's lock target for this weapon's slot: a local holder copies its current lock into the slot,
// a puppet keeps the one its owner sent.
void uWeapon::takeSlotLock(uCharacter& holder, cUnit*& target, s32& joint) const {
    // Both outputs start as "no target", so a slot out of range returns null and -1.
    target = nullptr;
    joint = -1;
    const u32 slot = getSlotNo();
    if (slot >= kWeaponSlotNum)
        return;
    // A disabled holder is not refreshed either, and the slot then yields whatever it last held.
    if (holder.isEnable() && !holder.isPuppet()) {
        holder.mpMultiLockTarget[slot][0] = holder.mpLockTarget;
        holder.mMultiLockJntNo[slot][0] = s16(holder.mLockTargetJntNo);
    }
    target = holder.mpMultiLockTarget[slot][0];
    joint = holder.mMultiLockJntNo[slot][0];
}

uShellEffect04* uWeapon::shootBolt(u8 type, const ZeVector3& from, const ZeVector3& to, cUnit* target,
                                   s32 joint) {
    void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect04));
    if (!memory)
        return nullptr;
    auto* bolt = new (memory) uShellEffect04(from, to, target, joint, getHolderChar(), getParent(), type);
    // Unlike in shootBullet, the id is taken after the memory, so a failed allocation uses none
    // up.
    bolt->mNetUniqueId = takeShotIds(1);
    bolt->mControlStatus = mControlStatus;
    bolt->setNoFogMode(true);
    sUnit::spInstance->addUnit(kShotLine, bolt);
    return bolt;
}

void uWeapon::playClassSeAt(s32 no, const ZeVector3& position) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (sound && mpResMan && mpResMan->getItem())
        sound->playSeAt(mpResMan->getSound(0), no, this, position, this, 0);
}

void uWeapon::requestMuzzleEffect(u32 id, bool remoteVariant, u32 synchro) {
    // The joint number is cast to unsigned below, where -1 would turn into 4294967295, so a
    // negative one must leave here.
    if (mMuzzleJntNo < 0)
        return;
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind2(id, nullptr, nullptr, this, u32(mMuzzleJntNo), synchro,
                                    remoteVariant ? 1 : 0, 0, kMuzzlePriority, -1);
}

bool uWeapon::isMuzzleRemoteVariant() const {
    return sNetwork::isOnlinePlay() || mControlStatus != ControlPlayer;
}

// Switches the weapon's attack node, with the record for the player, online play or the computer.
void uWeapon::setHitEnableFrom(const cHitParamRecord* records, bool enable) {
    cHitTree::Node* node = mHit.getNode(0);
    if (!node)
        return;
    node->mEntry = enable;
    const u32 index = sNetwork::isOnlinePlay() ? 1 : mControlStatus == ControlPlayer ? 0 : 2;
    node->setAtckParam(&records[index]);
    // An id is drawn only when a node without one is switched on.
    if (node->mUniqueID == 0 && enable)
        node->mUniqueID = cHitUniqueID::newId();
}

void uWeapon::registerClassPage(ZePropertyList& list, const char* page, const char* paramPage, cResMan& set) {
    beginClassPage(list, page, paramPage);
    endClassPage(list, set);
}

void uWeapon::beginClassPage(ZePropertyList& list, const char* page, const char* paramPage) {
    // Qualified so that the base version runs. A subclass's registerProperties that uses this
    // helper would otherwise be entered again from here.
    uWeapon::registerProperties(list);
    // Two pages are left open, `paramPage` inside `page`, and endClassPage closes both, so the two
    // calls must stay paired.
    list.addPage(this, page);
    list.addPage(this, paramPage);
}

void uWeapon::endClassPage(ZePropertyList& list, cResMan& set) {
    using P = ZeProperty;
    list.addPageEnd(this);
    list.add(P("mResMan", P::TypeClass, 0, this, &set));
    list.addPageEnd(this);
}

void uWeapon::registerHeatClassPage(ZePropertyList& list, const char* page, const char* paramPage,
                                    cResMan& set, bool& overHeat, f32& gauge) {
    using P = ZeProperty;
    beginClassPage(list, page, paramPage);
    // Added before endClassPage closes the inner page, so the heat values land on the parameter
    // page and mResMan on the outer one.
    list.add(P("mIsOverHeat", P::TypeBool, 0, this, &overHeat));
    list.add(P("mOverHeatGage", P::TypeF32, 0, this, &gauge));
    endClassPage(list, set);
}

void uWeapon::cancelHeldCharge(f32& recoverTimer) {
    // The charging bit and the trigger request are cleared before onChargeEnd, so that hook sees a
    // weapon that is no longer charging. onChargeCancel comes last and can still change the step
    // and the interval set here.
    mStatus &= ~kStatusCharging;
    mShotReadyReq = false;
    onChargeEnd();
    recoverTimer = 0.0f;
    mRno3 = StepSustainEnd;
    mShootInterval = 10.0f;
    onChargeCancel();
}

void uWeapon::clearHolderChargeLevel() {
    uCharacter* holder = getHolderChar();
    const u32 slot = getSlotNo();
    if (holder && holder->isEnable() && slot < kWeaponSlotNum)
        holder->mWepChargeLevel[slot] = 0;
}

void uWeapon::addHeat(f32& gauge, bool& overHeat, f32 heat) {
    gauge += heat;
    // A gauge exactly at the limit is not overheated. The flag is only raised here; coolGauge
    // drops it once the gauge is back at 0, so the weapon stays overheated all the way down.
    if (gauge > kOverHeatLimit)
        overHeat = true;
}

void uWeapon::coolGauge(f32& gauge, bool& overHeat) {
    if (gauge <= 0.0f)
        return;
    // Takes a fixed 1 per call, whatever the frame step: 2.5 becomes 1.5, then 0.5, then is held
    // at 0 and the overheat ends.
    gauge -= 1.0f;
    if (gauge <= 0.0f) {
        gauge = 0.0f;
        overHeat = false;
    }
}

void uWeapon::stopClassSounds() {
    sVelderSound* sound = sVelderSound::spInstance;
    if (sound && mpResMan && mpResMan->getItem())
        sound->stopUnitSe(mpResMan->getSound(0), this);
}

bool uWeapon::requestClassResources(cResMan& set, const ClassResources& files) {
    // The chain stops at the first request that fails. Motion, collision and the second sound bank
    // are optional, and a null one counts as success; the archive, model and first bank are
    // requested in every case.
    return set.create(files.mOtherNum) && set.setArchive(files.mpArchive) && set.setModel(files.mpModel) &&
           (!files.mpMotion || set.setMotion(files.mpMotion, 0)) &&
           (!files.mpCollision || set.setHit(files.mpCollision)) && set.setSe(files.mpSound0, 0) &&
           (!files.mpSound1 || set.setSe(files.mpSound1, 1)) &&
           set.setSe(kWeaponCommonBank, kWeaponCommonSlot) &&
           set.setEffectList(files.mpEffects, files.mEffectSize) &&
           (!files.mIsDebris || uOm8201::requestResources()) && requestCommonResources();
}

bool uWeapon::applyClassResources(cResMan& set, const ClassResources& files) {
    // The optional parts are tested just as in requestClassResources. The two lists have to change
    // together, or something would be applied that was never requested.
    return set.applyModel(this) && (!files.mpMotion || set.applyMotion(this, 0)) &&
           (!files.mpCollision || set.applyHit(this)) && set.applySound(this, 0) &&
           (!files.mpSound1 || set.applySound(this, 1)) && set.applySound(this, kWeaponCommonSlot);
}
