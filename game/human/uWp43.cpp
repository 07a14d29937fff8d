/*
 * Runs a launcher that fires one model missile per shot and shows the missiles still loaded.
 * Dropping or equipping selects a row of the hold table for parts and joints and records the owner
 * kind and hand. The held update reads that record, not the current hold, to decide which missile
 * parts are visible, so the record must be renewed whenever the hold changes. Firing, smoke and
 * shot sounds look up the current hold instead.
 */
#include "uWp43.h"

#include "cGameAreas.h"
#include "cResMan.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "uShellModelB4.h"

ZE_CLASS_DEFINE_EX(uWp43, uWeapon, Unit, 0x04430000, 0)
cResMan uWp43::sResMan;

namespace {

constexpr u8 kWp43Effects[] = {0x16, 0x00, 0x00, 0x02, 0xE6, 0x00, 0x00, 0x05, 0xE7, 0x00, 0x00, 0x05,
                               0xE8, 0x00, 0x00, 0x05, 0x5B, 0x01, 0x00, 0x05, 0x70, 0x00, 0x00, 0x02,
                               0x68, 0x01, 0x00, 0x05, 0x69, 0x01, 0x00, 0x05, 0x6A, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp43Files = {"wp43",
                                                "model\\wp\\wp43\\wp43",
                                                "motion\\wp\\wp43\\wp43",
                                                "collision\\wp\\wp43\\wp43",
                                                "WP\\WP_4300\\WP_4300",
                                                nullptr,
                                                kWp43Effects,
                                                sizeof(kWp43Effects),
                                                false,
                                                0};
constexpr cWeaponParam kWp43Standard = {3,    0,      7,      2,       "Missile", 0,     1,  105, 15000.0f,
                                        0.0f, 500000, 500000, 0x17FFF, 6,         1,     20, 75,  10,
                                        0,    0,      100,    3,       65000,     40000, 20, 1,   1};

/// The parts, muzzle and move-direction joints, the two loaded-missile parts, the shot sounds of a local
/// holder and the wet and dry smoke of one way of holding the launcher.
struct Wp43HoldSet {
    // Has no bit for the row's own missiles: 0x3F covers bits 0 to 5, while that row's missiles
    // are parts 6 and 21. updateHeld() switches those.
    u64 mParts;
    s16 mMuzzle;
    u8 mMoveDir;
    u8 mLoaded[2];
    s32 mShotSe[2];
    u32 mWetSmoke;
    u32 mDrySmoke;
};
constexpr Wp43HoldSet kWp43HoldSets[3] = {{0xFC000, 13, 12, {20, 23}, {20, 25}, 0x5000168, 0x50000E6},
                                          {0x3F, 1, 0, {6, 21}, {21, 16}, 0x5000169, 0x50000E7},
                                          {0x1F80, 7, 6, {13, 22}, {20, 15}, 0x500016A, 0x50000E8}};
// All mLoaded numbers of the three rows together. A part added to a row must be added here too, or
// updateHeld() will not touch it.
constexpr u32 kLoadedParts[] = {6, 13, 20, 21, 22, 23};

}  // namespace

const cWeaponParam uWp43::kParam[cWeaponParam::RecordNum] = {
    kWp43Standard,
    withChanges(kWp43Standard, [](cWeaponParam& r) { r.Range = 40000.0f; }),
    kWp43Standard,
    kWp43Standard,
    withChanges(kWp43Standard,
                [](cWeaponParam& r) {
                    r.ShootInterval = 70;
                    r.BulletNum = 20;
                }),
};

uWp43::uWp43() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp43::~uWp43() {
    // Sounds end before the resources they play from are released.
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] { uShellModelB4::releaseResources(); });
}

void uWp43::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp43", "Wp43 Param", sResMan);
}

bool uWp43::requestResources() {
    // The missile's own resources are requested only after the launcher's files report success, so
    // bindResources() fails until both have.
    return requestClassResources(sResMan, kWp43Files) && uShellModelB4::requestResources();
}

bool uWp43::bindResources() { return requestResources() && applyClassResources(sResMan, kWp43Files); }

void uWp43::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
}

// Online the launcher fires selector 1.
void uWp43::onNetCreate() { registerParamTable(&uShellModel40::getHitRow(uShellModelB4::getTypeOf(1))); }

void uWp43::recordHold() {
    // Called after the base class has handled the drop or equip, so it stores the owner and hand
    // as they stand afterwards.
    mLastOwnerKind = s32(mOwnerKind);
    mLastHandType = s32(mHandType);
}

void uWp43::onDrop() {
    uWeapon::onDrop();
    hideAllParts();
    showParts(kWp43HoldSets[0].mParts);
    recordHold();
}

void uWp43::onEquip() {
    uWeapon::onEquip();
    // Also hides the missile parts; the next updateHeld() brings back those of the new hold.
    hideAllParts();
    const Wp43HoldSet& set = kWp43HoldSets[getHoldSide()];
    showParts(set.mParts);
    mMuzzleJntNo = set.mMuzzle;
    mMoveDirJntNo = set.mMoveDir;
    recordHold();
}

void uWp43::updateHeld() {
    uWeapon::updateHeld();
    // The recorded hold turned into a table row: 0 for a human, 1 for hand type 1, 2 for the rest.
    // The initial values, no owner and hand type 1, give row 1.
    const u32 side = mLastOwnerKind == OwnerHuman ? 0 : mLastHandType == 1 ? 1 : 2;
    const Wp43HoldSet& set = kWp43HoldSets[side];
    // Goes through all six parts so that missiles of other holds are switched off as well. In row
    // 1 with three missiles left, 6 and 21 show and 13, 20, 22 and 23 are hidden; with none left
    // all six are hidden.
    for (u32 part : kLoadedParts)
        setPartsDisp(part, mBulletNum != 0 && (part == set.mLoaded[0] || part == set.mLoaded[1]));
}

// One missile toward the aim, with the shot motion; the local player hears the hand's two shot sounds.
void uWp43::fire() {
    uCharacter* holder = getHolderChar();
    if (!holder)
        return;
    // The motion starts once there is a holder, before the missile is made, so it does not depend
    // on the missile.
    setMotion(0, 1, 0.0f, 0.0f, mBaseMotSpd, 0);
    ZeVector3 from, to;
    getAimPos(from);
    spreadShot(to, from, mTargetPos, getHoldSide());
    auto* missile = new uShellModelB4(from, to, holder, getParent(), u8(getNetMode()));
    if (!missile)
        return;
    // Reserves two ids in one call, and the missile carries the returned one. Reserving a single
    // id would let the next shot take the second.
    missile->mNetUniqueId = takeShotIds(2);
    missile->setControlStatus(mControlStatus);
    sUnit::spInstance->addUnit(kShotLine, missile);
    if (isLocalPlayer(holder)) {
        const Wp43HoldSet& set = kWp43HoldSets[getHoldSide()];
        playClassSeAt(set.mShotSe[0], from);
        playClassSeAt(set.mShotSe[1], from);
    } else {
        // Anyone but the local player is heard with the common sound 0, whatever the hold.
        playClassSeAt(0, from);
    }
}

// The flash needs the muzzle joint; a model whose joint table has no entry for it makes none.
void uWp43::fireMuzzle() {
    // The joint number is signed and must be tested before the cast: -1 would become a huge
    // unsigned index.
    const Joint* joint = mMuzzleJntNo >= 0 && getJointNum() ? getJoint(u32(mMuzzleJntNo)) : nullptr;
    if (!joint)
        return;
    const cGameAreas* area = cGameAreas::getInstance();
    // Without area data the muzzle counts as dry.
    const bool wet = area && area->isUnderWater(joint->mWorldMat.translation());
    requestMuzzleEffect(wet ? 0x2000070 : 0x2000016, false);
}

void uWp43::playReloadSound() {
    const auto* parent = zeCast<uCharacter>(getParent());
    const cUnit* first = parent ? parent->mpWp[0] : nullptr;
    // Only hand type 0 of a mech with another launcher in slot 0 uses sound 6; a single launcher
    // and the other hand use 5.
    const bool pair = mOwnerKind == OwnerMech && mHandType == 0 && first && zeCast<uWp43>(first);
    playClassSe(pair ? 6 : 5);
}

void uWp43::playMotion(u32 motion) {
    setMotion(0, motion, 0.0f, 0.0f, mBaseMotSpd, 0);
    ZeVector3 muzzle;
    // Called for the position as much as for the answer: muzzle is used for the dry smoke too.
    const bool wet = isMuzzleUnderWater(muzzle);
    const Wp43HoldSet& set = kWp43HoldSets[getHoldSide()];
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(wet ? set.mWetSmoke : set.mDrySmoke, &muzzle, nullptr, this, 0, 0, 0, 18,
                                    -1);
    if (wet)
        playWaterSeAt(muzzle);
}
