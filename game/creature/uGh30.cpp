/*
 * Builds a stack of rings and walls at fixed heights above one point and then runs it through the
 * pointers it keeps. initRoutine spawns the pieces and arms the weapon rings; each update checks
 * the cores, stops the tower once mIsLive is false and serves requests for guns. The pieces are
 * units of their own, so start and updateCollision null the pointers of those no longer enabled,
 * and the other methods test for null before use. The resource functions take this creature's set
 * together with the sets of everything it spawns.
 */
#include "uGh30.h"
#include "GharlModel.h"

#include "ZeProperty.h"
#include "cObjSetSpawner.h"
#include "sUnit.h"
#include "uOmEvRing.h"
#include "uOmEvWall.h"
#include "uShellEffect00.h"
#include "uWeapon.h"
#include "uWp49.h"
#include "uWp4A.h"

#include <iterator>

namespace {

constexpr u32 kGh30CarriedLine = 14;
constexpr u32 kMechLine = 12;
constexpr u8 kTowerId = 0x83, kRingType = 0x13, kGh30WallType = 0x0F;
constexpr u8 kMechId = 0x42;
constexpr u8 kSpreadGun = 0x49, kFixedGun = 0x4A;
constexpr u8 kGh30ShellType = 19;
constexpr u32 kGh30Flag1NoBody = 1u << 9;
constexpr u32 kGh30Flag0Hidden = 1u << 30;
constexpr u32 kStatusWeaponEnemy = 1u << 31;
// The weapon state words of a ring's gun.
constexpr u32 kCarriedOwner = uWeapon::OwnerMech, kCarriedHand = 1;
// Ring slots that carry the two guns of a weapon ring.
constexpr u32 kArmedSlots[2] = {0, 2};

// The sets the controller's rings, walls and guns use, requested and released with its own.
bool (*const kGh30SpawnRequest[])() = {
    gharl_model::requestSpawnSet<uOmEvWall>, gharl_model::requestSpawnSet<uOmEvRing>,
    gharl_model::requestSpawnSet<uWp49>, gharl_model::requestSpawnSet<uWp4A>,
    [] { return uShellEffect00::requestResources(kGh30ShellType); }};
// releaseResources walks this whole table, so a kind added to the request table needs its entry
// here too.
void (*const kGh30SpawnRelease[])() = {uOmEvWall::releaseResources, uOmEvRing::releaseResources,
                                       [] { uWp49::sResMan.release(); }, [] { uWp4A::sResMan.release(); },
                                       [] { uShellEffect00::releaseResources(kGh30ShellType); }};

// Takes the pointer by reference so that the member itself is cleared. The unit is not ended here.
template <class T>
void gh30Forget(T*& unit) {
    if (unit && !unit->isEnable())
        unit = nullptr;
}

// The pointer is dropped along with the end request, so a second call on the same member does
// nothing.
template <class T>
void endHeld(T*& unit) {
    if (unit)
        unit->end();
    unit = nullptr;
}

// The wall gets its break request once: the pointer is nulled right after it, and later calls
// return at the null test. From then on the destructor no longer ends this wall either.
void breakWall(uOmEvWall*& wall) {
    if (!wall)
        return;
    wall->mIsMove = false;
    wall->mIsBreakReq = true;
    wall = nullptr;
}

}  // namespace

// Values the controller's records leave open: a body that nothing reaches.
const cCharParamData uGh30::sParam = gharl_model::untouchableParam();

uGh30::uGh30() {
    mpResMan = &sResMan;
    setBlendNum(1);
    mUCharFlag1 &= ~kFlag1Fall;
    mUCharFlag1 |= kGh30Flag1NoBody;
    mUCharFlag0 |= kGh30Flag0Hidden;
    applyCharParam(&sParam);
    mJump.mRno = cJump::PhaseOff;
}

// The walls and rings are ended before the resource sets they use are released.
uGh30::~uGh30() {
    for (uOmEvWall*& wall : mpWall)
        endHeld(wall);
    for (uOmEvRing*& ring : mpCoreRing)
        endHeld(ring);
    for (uOmEvRing*& ring : mpWepRing)
        endHeld(ring);
    releaseChainOnce(releaseResources);
}

bool uGh30::requestResources() {
    // Taken before the first request, so that a failure halfway goes back to this point. The loop
    // below stops at the first set that is refused.
    const cResLoadMark mark;
    bool isTaken = sResMan.create(0) && sResMan.setSe(kCommonBank, kCommonSoundSlot);
    for (u32 n = 0; isTaken && n < std::size(kGh30SpawnRequest); ++n)
        isTaken = kGh30SpawnRequest[n]();
    if (isTaken)
        return true;
    mark.restore();
    return false;
}

void uGh30::releaseResources() {
    sResMan.release();
    for (auto release : kGh30SpawnRelease)
        release();
}

bool uGh30::bindResources() {
    if (!requestResources())
        return false;
    // Set once all requests have succeeded but before the sound is applied, so a failure there
    // still leaves the chain marked as held.
    mIsChainHeld = true;
    return sResMan.applySound(this, kCommonSoundSlot);
}

void uGh30::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uGharl::registerProperties(list);
    list.addPage(this, "Gh30");
    list.addPage(this, "Gh30 Param", P::FlagNoWrite);
    list.add(P("mIsLive", P::TypeBool, 0, this, &mIsLive));
    list.add(P("mIsCoreRing", P::TypeBool, P::FlagArray, this, mIsCoreRing, kCoreRingNum));
    list.add(P("mIsWepGiveReq", P::TypeBool, P::FlagArray, this, mIsWepGiveReq, kWepKindNum));
    list.add(P("mpWall", P::TypeClassRef, P::FlagArray | P::FlagReference, this, mpWall, kWallNum));
    list.add(
        P("mpCoreRing", P::TypeClassRef, P::FlagArray | P::FlagReference, this, mpCoreRing, kCoreRingNum));
    list.add(P("mpWepRing", P::TypeClassRef, P::FlagArray | P::FlagReference, this, mpWepRing, kWepRingNum));
    // Closes the inner page; the resource set below belongs to the outer one, which the second
    // call closes.
    list.addPageEnd(this);
    list.add(P("mResMan", P::TypeClass, 0, this, &sResMan));
    list.addPageEnd(this);
}

// Runs ahead of the base class's start and collision steps, so that what follows them finds either
// an enabled unit or null.
void uGh30::forgetDeadObjects() {
    for (uOmEvWall*& wall : mpWall)
        gh30Forget(wall);
    for (uOmEvRing*& ring : mpCoreRing)
        gh30Forget(ring);
    for (uOmEvRing*& ring : mpWepRing)
        gh30Forget(ring);
}

void uGh30::start() {
    forgetDeadObjects();
    uCharacter::start();
}

void uGh30::updateCollision() {
    forgetDeadObjects();
    uCharacter::updateCollision();
}

uCharacter* uGh30::spawnTowerObject(u8 type, u8 kind, u32 index, f32 y) {
    cObjSetRecord record;
    record.mEnabled = 1;
    record.mGroup = GroupObject;
    record.mId = kTowerId;
    record.mType = type;
    record.mKind = kind;
    record.mParam[0] = index;
    uCharacter* unit = nullptr;
    if (!spawnFromSetRecord(record, &unit) || !unit)
        return nullptr;
    // The record carries no position, so the unit is placed after the spawn. Pieces share x and z
    // and differ in height only.
    unit->setPos(ZeVector3(kTowerX, y, kTowerZ));
    unit->mDemoMode = mDemoMode;
    if (mDemoMode) {
        unit->setDrawEnable(false);
        unit->mHit.mSleep = true;
        unit->mScrAdj.mSleep = true;
        unit->mObjAdj.mSleep = true;
    }
    return unit;
}

void uGh30::initRoutine() {
    if (mDemoMode)
        return;
    uGharl::initRoutine();
    ++mRno0;
    mObjAdj.mSleep = true;
    setPos(ZeVector3(kTowerX, kTowerY, kTowerZ));
    for (u32 i = 0; i < kCoreRingNum; ++i)
        mpCoreRing[i] = zeCast<uOmEvRing>(spawnTowerObject(kRingType, kCoreRingKind[i], i, kCoreRingY[i]));
    for (u32 i = 0; i < kWepRingNum; ++i)
        mpWepRing[i] =
            zeCast<uOmEvRing>(spawnTowerObject(kRingType, uOmEvRing::kWeaponRing, i, kWepRingY[i]));
    // Wall i takes the height of core ring i. checkCoreRings relies on this pairing when it breaks
    // the wall with the ring's index.
    for (u32 i = 0; i < kWallNum; ++i)
        mpWall[i] = zeCast<uOmEvWall>(spawnTowerObject(kGh30WallType, 0, i, kCoreRingY[i]));
    armWeaponRings();
}

// Each weapon ring takes a gun in every armed slot, spread and fixed guns ring by ring in turn.
void uGh30::armWeaponRings() {
    // Counts the rings that are armed, not their index, so the alternation survives a missing
    // ring. Three rings get spread, fixed, spread; without ring 0, ring 1 gets spread and ring 2
    // fixed.
    u32 armed = 0;
    for (uOmEvRing* ring : mpWepRing) {
        if (!ring || ring->mKind != uOmEvRing::kWeaponRing)
            continue;
        const u8 gun = armed % 2 == 0 ? kSpreadGun : kFixedGun;
        ++armed;
        for (u32 slot : kArmedSlots)
            attachWeapon(ring, slot, zeCast<uWeapon>(uCharacter::create(GroupWeapon, gun, 0, 0)));
    }
}

void uGh30::attachWeapon(uCharacter* carrier, u32 slot, uWeapon* weapon) {
    if (slot >= kCarriedSlotNum || !carrier || !weapon)
        return;
    carrier->mpWp[slot] = weapon;
    weapon->mAllyType = mAllyType;
    weapon->mAreaGroup = mAreaGroup;
    weapon->setControlStatus(mControlStatus);
    if (mControlStatus != 0)
        weapon->mStatus |= kStatusWeaponEnemy;
    else
        weapon->mStatus &= ~kStatusWeaponEnemy;
    weapon->mOwnerKind = kCarriedOwner;
    weapon->mHandType = kCarriedHand;
    weapon->setPos(ZeVector3());
    // Holds the slot plus one: slot 0 gives 1 and slot 2 gives 3.
    weapon->setUserWork(0, slot + 1);
    if (weapon->mGroup == GroupWeapon && (weapon->mId == kSpreadGun || weapon->mId == kFixedGun))
        weapon->setOwnerLink(carrier);
    weapon->requestActionForce(0, 1);
    // The weapon leaves its present line before it is added to the carried one.
    if (sUnit* units = sUnit::spInstance) {
        units->removeUnit(weapon);
        units->addUnit(kGh30CarriedLine, weapon);
    }
}

void uGh30::orderCoreRingShot(u32 index) {
    if (index < kCoreRingNum && mpCoreRing[index])
        mpCoreRing[index]->mIsWepShotReq = true;
}

void uGh30::orderWepRingShot(u32 index) {
    if (index < kWepRingNum && mpWepRing[index])
        mpWepRing[index]->mIsWepShotReq = true;
}

// Searched anew on each update instead of keeping a pointer, so a mech that has ended is not held
// on to.
uCharacter* uGh30::findTargetMech() {
    sUnit* units = sUnit::spInstance;
    if (!units)
        return nullptr;
    for (cUnit* unit = units->getLine(kMechLine).getTop(); unit; unit = unit->getNext()) {
        auto* mech = zeCast<uCharacter>(unit);
        if (mech && mech->isEnable() && mech->mGroup == GroupMech && mech->mId == kMechId && !mech->mDemoMode)
            return mech;
    }
    return nullptr;
}

void uGh30::checkCoreRings() {
    u32 done = 0;
    for (u32 i = 0; i < kCoreRingNum; ++i) {
        uOmEvRing* ring = mpCoreRing[i];
        // A missing ring counts as broken, whether it ended or was never spawned. One remaining
        // core is enough to keep the ring going.
        if (mIsCoreRing[i] && (!ring || (!ring->mIsCore[0] && !ring->mIsCore[1])))
            mIsCoreRing[i] = false;
        if (mIsCoreRing[i])
            continue;
        breakWall(mpWall[i]);
        if (ring)
            ring->mIsMove = false;
        ++done;
    }
    // With all six broken the tower goes out of service, and update runs shutDown in the same
    // frame.
    if (done == kCoreRingNum)
        mIsLive = false;
}

// The tower stops: its rings no longer turn and every wall breaks.
void uGh30::shutDown() {
    // Repeated on each update after the stop; the flags are cleared again and the wall pointers
    // are already null.
    for (uOmEvRing* ring : mpCoreRing) {
        if (ring)
            ring->mIsMove = false;
    }
    for (uOmEvRing* ring : mpWepRing) {
        if (ring)
            ring->mIsMove = false;
    }
    for (uOmEvWall*& wall : mpWall)
        breakWall(wall);
}

// A mech's asked-for gun: the first weapon ring that can give one of that kind hands it over.
void uGh30::serveWeaponRequests(uCharacter* mech) {
    for (u32 kind = 0; kind < kWepKindNum; ++kind) {
        if (!mIsWepGiveReq[kind])
            continue;
        // The request is used up even when no ring has a gun to give. After a handover the method
        // returns, so with both kinds asked for, kind 0 is served now and kind 1 on the next
        // update.
        mIsWepGiveReq[kind] = false;
        for (uOmEvRing* ring : mpWepRing) {
            if (ring && ring->giveWeapon(kind == 1, mech))
                return;
        }
    }
}

void uGh30::update() {
    uGharl::update();
    if (mIsLive)
        checkCoreRings();
    if (!mIsLive)
        shutDown();
    uCharacter* mech = findTargetMech();
    // Losing the mech stops the tower for good: no method here sets mIsLive back, and the next
    // update shuts the rings and walls down.
    if (!mech) {
        mIsLive = false;
        return;
    }
    serveWeaponRequests(mech);
}
