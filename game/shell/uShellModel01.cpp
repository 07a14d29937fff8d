/*
 * Runs a family of 24 thrown bomb types from throw to explosion. `create` picks the class for a
 * type, `setup` aims the throw, and `initRoutine` then starts either a fall computed here or a
 * flight carried by a Havok body. From there `update` counts the fuse in `mMoveTimer`, applies the
 * requested action and runs it, while attack contacts, physics contacts, received hits and network
 * calls steer the bomb by requesting another action. `mRno2` holds the current action and `mRno3`
 * the step inside it, and several actions do their one-time work while `mRno3` is 0. `setup` must
 * come before `initRoutine`, since the type, the speed and the flight time it stores decide what
 * is started.
 */
#include "uShellModel01.h"

#include "GameMath.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cModelShell.h"
#include "cPlayer.h"
#include "cResMan.h"
#include "cShellResSets.h"
#include "rHavokLinkCollisionLayout.h"
#include "sBattle.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellEffectAE.h"
#include "uShellModel01D.h"
#include "uShellModel01G.h"
#include "uShellModel01H.h"
#include "uShellModel08.h"
#include "uShellModel0B.h"
#include "uShellModel18.h"
#include "uShellModel19.h"

#include <cmath>

ZE_CLASS_DEFINE(uShellModel01, uShellModel, Unit)

bool cModelShell::isBomb(const cUnit* unit) { return zeCast<uShellModel01>(unit) != nullptr; }

// Gives null for a unit of another class; `isBomb` rests on the same cast, so the two agree on
// which units count as bombs.
cModelShell* cModelShell::asBomb(cUnit* unit) { return zeCast<uShellModel01>(unit); }

namespace {

/// The fuse of each shot type in frames.
constexpr s32 kFuseFrames[uShellModel01::kTypeNum] = {
    120, 120, 150, 45, 45, 75, 90, 90, 90, 90, 90, 90, 60, 60, 90, 300, 150, 150, 150, 150, 150, 150, 60, 45};

constexpr u8 kBlastShellType = 15;
constexpr u8 kSh01BlastKind = 2;  // the expanding burst on water
// These bits work in pairs of uses: the bit passed as the mask when a glow is requested is the one
// set in `mSynchroFlag` on the frames that glow belongs to. Changing one side alone would part the
// effect from its bit.
constexpr u32 kSynchroFirst = 2;
constexpr u32 kSynchroFinal = 4;
// Set on a character in `stick` and cleared again on the first step of `actExplode` or `actField`,
// so a new way of ending a stuck bomb has to clear it too.
constexpr u32 kStatusStuck = uCharacter::StatusFamily25;
constexpr u32 kWaterSplash = 0x0400012A;

// A row for the family's bomb types: a light attack with the type's attribute and damage levels, a move
// timer of 10000 frames and the launch speed.
constexpr cShellParam shotRow(u64 attribute, u32 level, f32 speed) {
    // `Point` stays 0 through the value initialisation, and that matters: `onAttackContact`
    // ignores a record whose `Point` is not 0, so a shot row that dealt damage would no longer
    // stick or bounce.
    cShellParam r{};
    r.mParam.ShrinkPoint = 10;
    r.mParam.HitStopTimer = 1;
    r.mParam.HitBackTimer = 1;
    r.mParam.HitBackSpeed = 1.0f;
    r.mParam.Attribute = attribute;
    r.mParam.DestructionLevel = level;
    r.mMoveTimer = 10000.0f;
    r.mHitRadius = 15.0f;
    r.mSpeed = speed;
    return r;
}

/// A blast of the usual values (those of type 0) of kind `kind`.
constexpr cShellA3Param sh01Blast(u32 kind, s32 point, f32 timer, f32 radius, f32 speed = 0.0f) {
    // `kind` is used as a flag, 0 for the plain blast and anything else for the strong one. With
    // kind 1 and 1800 points the record is built from 1800, 9000, 4000, 2, 10 and 6.0; with kind 0
    // the middle values are 4000, 3000, 2, 6 and 5.0.
    cShellA3Param r{};
    r.mParam = cHitParamRecord::attack(point, kind ? 9000 : 4000, kind ? 4000 : 3000, 2, kind ? 10 : 6,
                                       kind ? 6.0f : 5.0f, 20, 0x23, 4);
    r.mMoveTimer = timer;
    r.mHitRadius = radius;
    r.mSpeed = speed;
    return r;
}

/// The plasma grenades' blast: no shrink, blow or hit-back.
constexpr cShellA3Param plasmaBlast(s32 point, f32 radius) {
    cShellA3Param r{};
    r.mParam.Point = point;
    r.mParam.HitStopTimer = 2;
    r.mParam.Attribute = 0x100023;
    r.mParam.DestructionLevel = 65536;
    r.mMoveTimer = 15.0f;
    r.mHitRadius = radius;
    return r;
}

// Starts from the usual blast and then overwrites the hit-back, attribute and destruction level,
// so both kinds share those and still differ in the other values that `sh01Blast` picks by kind.
constexpr cShellA3Param fieldBlast(u32 kind, f32 radius) {
    cShellA3Param r = sh01Blast(kind, 500, 15.0f, radius);
    r.mParam.HitBackTimer = 10;
    r.mParam.HitBackSpeed = 6.0f;
    r.mParam.Attribute = 0x80000000200023ull;
    r.mParam.DestructionLevel = 32;
    return r;
}

constexpr u64 kShotAttr = 0x800000012ull;
constexpr cShellParam kSh01Shot = shotRow(kShotAttr, 4096, 80.0f);
constexpr cShellParam kPlasmaShot = shotRow(kShotAttr, 65536, 80.0f);
constexpr cShellParam kStickShot = shotRow(0x10, 4096, 80.0f);
constexpr cShellParam kMineShot = shotRow(0x1800800000012ull, 4096, 80.0f);
// The 2.0 here ends up in `mSpeed`; the flight itself uses `kDiscSpeed`, which `setup` takes for
// discs in place of the row's speed.
constexpr cShellParam kDiscShot = shotRow(kShotAttr, 4096, 2.0f);

// The order of the pair is fixed by its use: `spawnBlast` and `spawnTurnedBlast` index `mBlast`
// with 0 for the plain blast and 1 for the strong one.
constexpr uShellModel01::ParamRow sh01MakeRow(const cShellParam& shot, s32 point0, s32 point1, f32 timer0,
                                              f32 timer1, f32 radius0, f32 radius1, f32 speed0 = 0.0f,
                                              f32 speed1 = 0.0f) {
    return {shot,
            {sh01Blast(0, point0, timer0, radius0, speed0), sh01Blast(1, point1, timer1, radius1, speed1)}};
}
constexpr uShellModel01::ParamRow plasmaRow(s32 point) {
    return {kPlasmaShot, {plasmaBlast(point, 650.0f), plasmaBlast(point, 800.0f)}};
}
constexpr uShellModel01::ParamRow stickRow() {
    return sh01MakeRow(kStickShot, 1300, 2000, 7.0f, 8.0f, 50.0f, 50.0f, 40.0f, 60.0f);
}

/// What the family's own code does by type.
struct TypeInfo {
    s32 mBodyKind;  // -1: no body of the family's
    u32 mStartEffect;
    u32 mFinalEffect;
    const char* mpContactSe;
};
constexpr const char* kSe0808 = "MT\\MT_HAVOK_WP_0808\\MT_HAVOK_WP_0808";
constexpr const char* kSe080B = "MT\\MT_HAVOK_WP_080B\\MT_HAVOK_WP_080B";
constexpr const char* kSe0814 = "MT\\MT_HAVOK_WP_0814\\MT_HAVOK_WP_0814";
constexpr const char* kSe0816 = "MT\\MT_HAVOK_WP_0816\\MT_HAVOK_WP_0816";
constexpr const char* kSe0818 = "MT\\MT_HAVOK_WP_0818\\MT_HAVOK_WP_0818";
constexpr const char* kSe0819 = "MT\\MT_HAVOK_WP_0819\\MT_HAVOK_WP_0819";
constexpr TypeInfo kSh01Grenade{-1, 0x0600005F, 0x06000060, nullptr};
constexpr TypeInfo kPlasma{-1, 0, 0, kSe0808};
constexpr TypeInfo kSticky{3, 0, 0, nullptr};
constexpr TypeInfo kHeavy{28, 0x06000061, 0x06000062, kSe0814};
constexpr TypeInfo kMine{-1, 0, 0, kSe080B};
constexpr TypeInfo kDisc{29, 0x06000065, 0x06000066, kSe0816};
constexpr TypeInfo kBomb{40, 0x060000EE, 0x060000EF, kSe0818};
constexpr TypeInfo kField{-1, 0, 0, kSe0819};
// Indexed by type and parallel to `kFuseFrames` and `kParamTable`, so a change in the order of
// types has to be made in all three. Type 13, for example, reads a fuse of 60 frames there and the
// heavy entry with body kind 28 here. The ranges tested by number in the code, such as 12 to 14 or
// 19 to 21, follow the same order.
const TypeInfo kTypeInfo[uShellModel01::kTypeNum] = {
    kSh01Grenade, kSh01Grenade, kSh01Grenade, kPlasma, kPlasma, kPlasma, kSticky, kSticky,
    kSticky,      kSticky,      kSticky,      kSticky, kHeavy,  kHeavy,  kHeavy,  kMine,
    kSticky,      kSticky,      kSticky,      kDisc,   kDisc,   kDisc,   kBomb,   kField};
const TypeInfo kNoInfo{-1, 0, 0, nullptr};

// A type past the table gets `kNoInfo` and not a read out of bounds. Its body kind of -1 and zero
// effect ids make such a bomb look like one without a body, glow or contact sound.
const TypeInfo& info(u8 type) { return type < uShellModel01::kTypeNum ? kTypeInfo[type] : kNoInfo; }

bool sh01InRange(u8 type, u8 first, u8 last) { return type >= first && type <= last; }
bool isGrenade(u8 type) { return type <= 2; }
bool isDisc(u8 type) { return sh01InRange(type, 19, 21); }
bool isPlasma(u8 type) { return sh01InRange(type, 3, 5); }

// The ids that `crossWater`, `actLie` and `spawnExplosionEffects` request, held by the set shared
// across the family. An id changed in one of those methods has to be changed here as well to stay
// covered by the set.
const u32 kSh01CommonEffects[] = {0x040000B9, 0x040000D9, 0x040000DA, 0x03000013, 0x040000D7,
                                  0x040000D8, 0x03000012, 0x04000123, 0x04000124, 0x0400012A};
cResMan sCommonSet[1];
const ShellResDesc kCommonDesc[1] = {{nullptr,
                                      {nullptr, nullptr, nullptr, "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00"},
                                      kSh01CommonEffects,
                                      u32(sizeof(kSh01CommonEffects) / sizeof(kSh01CommonEffects[0])),
                                      nullptr,
                                      0}};
// Ties the burst's own resources to the common set, with the same kind that `spawnBlast` passes to
// `addBurst` on water.
const ShellResChain kCommonChain[1] = {
    {&uShellEffectAE::requestResources, &uShellEffectAE::releaseResources, kSh01BlastKind, false}};
const ShellResType kCommonType[1] = {{0, kCommonChain, 1}};
const cShellResSets sCommonSets(sCommonSet, kCommonDesc, kCommonType, false);

}  // namespace

// One row per type, the shot first and then the plain and strong blast. Type 0 deals 1000 points
// in a radius of 360, or 1800 in 420 when set off strongly. Types 3 to 5 deal the same points
// either way and differ only in radius, 650 against 800.
const uShellModel01::ParamRow uShellModel01::kParamTable[kTypeNum] = {
    sh01MakeRow(kSh01Shot, 1000, 1800, 2.0f, 2.0f, 360.0f, 420.0f),
    sh01MakeRow(kSh01Shot, 1000, 1800, 2.0f, 2.0f, 300.0f, 360.0f),
    sh01MakeRow(kSh01Shot, 700, 1500, 2.0f, 2.0f, 300.0f, 360.0f),
    plasmaRow(300),
    plasmaRow(150),
    plasmaRow(100),
    stickRow(),
    stickRow(),
    stickRow(),
    stickRow(),
    stickRow(),
    stickRow(),
    sh01MakeRow(kSh01Shot, 1300, 2000, 3.0f, 5.0f, 460.0f, 600.0f),
    sh01MakeRow(kSh01Shot, 1300, 2000, 3.0f, 5.0f, 390.0f, 530.0f),
    sh01MakeRow(kSh01Shot, 1000, 1700, 3.0f, 5.0f, 390.0f, 430.0f),
    sh01MakeRow(kMineShot, 1300, 2000, 5.0f, 5.0f, 330.0f, 480.0f),
    stickRow(),
    stickRow(),
    stickRow(),
    sh01MakeRow(kDiscShot, 1000, 1800, 3.0f, 5.0f, 510.0f, 720.0f),
    sh01MakeRow(kDiscShot, 1000, 1800, 3.0f, 5.0f, 400.0f, 530.0f),
    sh01MakeRow(kDiscShot, 700, 1500, 3.0f, 5.0f, 400.0f, 430.0f),
    sh01MakeRow(kSh01Shot, 1300, 2000, 6.0f, 10.0f, 500.0f, 700.0f),
    {kSh01Shot, {fieldBlast(0, 650.0f), fieldBlast(1, 800.0f)}},
};

uShellModel01::uShellModel01() { mpResMan = sCommonSets.getSet(0); }

uShellModel01::uShellModel01(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             u8 type, bool isCopy)
    : uShellModel01() {
    (void)start;
    (void)target;
    (void)owner;
    (void)type;
    (void)isCopy;
    // Only the group is kept here. Start, owner, type and the copy flag are taken in by `setup`,
    // so a bomb built this way is not ready for `initRoutine` until that has run.
    mpGroupUnit = group;
}

uShellModel01::~uShellModel01() {
    // The hold is given back even after a request that failed part way, because the flag is raised
    // before requesting. Derived destructors run before this one, so a class that has already
    // marked the moment bit turns this call into a no-op.
    releaseOnce(mIsResRequested, [] { releaseCommonResources(); });
    mpLinkCollision = nullptr;
}

uShellModel* uShellModel01::create(const ZeVector3& start, const ZeVector3& target, cUnit* owner,
                                   cUnit* group, u8 type, u8 controlStatus, bool isCopy) {
    // Each class's own allocation: the "Unit" heap, 16-byte aligned.
    uShellModel* shell = nullptr;
    // Types not named in the chain fall to the last branch: 0 to 2, 6 to 11 and 16 to 18, and also
    // any number past the table. Type 13 becomes a `uShellModel01H`, type 17 a `uShellModel01G`.
    if (isPlasma(type))
        shell = new uShellModel08(start, target, owner, group, type, isCopy);
    else if (sh01InRange(type, 12, 14))
        shell = new uShellModel01H(start, target, owner, group, type, isCopy);
    else if (type == 15)
        shell = new uShellModel0B(start, target, owner, group, isCopy);
    else if (isDisc(type))
        shell = new uShellModel01D(start, target, owner, group, type, isCopy);
    else if (type == 22)
        shell = new uShellModel18(start, target, owner, group, type, isCopy);
    else if (type == 23)
        shell = new uShellModel19(start, target, owner, group, type, isCopy);
    else
        shell = new uShellModel01G(start, target, owner, group, type, isCopy);
    if (!shell)
        return nullptr;
    // For this class the control status and its status bit are written directly, without going
    // through `setControlStatus`: a status other than 0 sets `StatusControlled`, and 0 clears it.
    if (zeCast<uShellModel01G>(shell)) {
        shell->mControlStatus = controlStatus;
        shell->mStatus =
            controlStatus ? shell->mStatus | StatusControlled : shell->mStatus & ~StatusControlled;
    } else {
        shell->setControlStatus(controlStatus);
    }
    if (sUnit* units = sUnit::spInstance)
        units->addUnit(kMoveLine, shell);
    return shell;
}

bool uShellModel01::requestCommonResources() { return sCommonSets.request(0); }

void uShellModel01::releaseCommonResources() { sCommonSets.release(0); }

// The fuse for a fresh start, used again when the bomb lands, sticks or is moved by a network
// update. Type 15 gives 300 frames and type 3 gives 45; an unknown type gives 0, which
// `countDownTimers` treats as already run out.
f32 uShellModel01::getFuse(u8 type) { return type < kTypeNum ? f32(kFuseFrames[type]) : 0.0f; }

// True for types 6 to 14 and 16 to 22. Types 0 to 5, 15 and 23 have body kind -1, so `initRoutine`
// creates no body for them.
bool uShellModel01::hasFamilyBody(u8 type) { return info(type).mBodyKind >= 0; }

// Aims the throw from `start` at `target`: the direction, the speed and `mFTimer0`, the frames the flight
// should take to get there (discs fly at their own steady speed).
bool uShellModel01::setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                          u8 type, bool isCopy) {
    mpHitParent = owner;
    mShellType = type;
    mScrHitAttr = 0;
    mIsBounced = 0;
    mpGroupUnit = group;
    setPos(start);
    mStartPos = start;
    mLaunchSpd = ZeVector3();
    const ParamRow* record = row();
    // Without a parameter row there is no speed to aim with and no attack record, so the bomb is
    // killed before either is read. The caller learns of it through the false result.
    if (!record) {
        kill();
        return false;
    }
    const ZeVector3 span = target - start;
    if (isDisc(type)) {
        mDir = normalisedOrSelf(span);
        mSpd = mDir * kDiscSpeed;
        const f32 speed = length(mSpd);
        // A throw whose start equals its target has no length, which leaves the speed at zero; the
        // test then gives a flight time of 0 and avoids a division by zero.
        mFTimer0 = speed > 0.0f ? length(span) / speed : 0.0f;
    } else {
        mDir = span;
        // `mDir` still holds the whole span here, so the flight time has to be taken before the
        // next line normalises it. A target 1600 away at speed 80 gives 20 frames, during which
        // the computed fall adds no gravity.
        mFTimer0 = length(mDir) / record->mShot.mSpeed;
        mDir = normalisedOrSelf(mDir);
        mSpd = mDir * record->mShot.mSpeed;
    }
    setQuat(arcRotation(ZeVector3(0.0f, 0.0f, 1.0f), mDir));
    mJump.mRno = cJump::PhaseOff;
    mUCharFlag1 &= ~Flag1Alive;
    mRate.y = 0.0f;
    setAttackParam(&record->mShot.mParam);
    // The row's 10000 frames stand in until the real fuse is set: 180 frames for grenades or
    // `getFuse` for types with a family body, both in `initRoutine`, or `getFuse` in `throwBody`.
    mMoveTimer = record->mShot.mMoveTimer;
    mSpeed = record->mShot.mSpeed;
    mAcceleration = record->mShot.mAcceleration;
    mSoundLevel = record->mShot.mSoundLevel;
    mExplosionVec = kUp;
    // Cleared here because `detonate` and `applyBombUpdate` raise it. While it is set,
    // `initRoutine` requests no first action and `onAttackContact` does nothing, so a forced state
    // is not overwritten by local events.
    mIsForce = false;
    mIsEfcChange = false;
    mChangeCtrlTimer = 10.0f;
    registerThrow(start, target, isCopy);
    return true;
}

void uShellModel01::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uShellModel::registerProperties(list);
    list.addGroup(this, "ShellModel01");
    list.addPage(this, "ShellModel01 Param", P::FlagNoWrite);
    list.add(P("mMoveTimer", P::TypeF32, 0, this, &mMoveTimer));
    list.add(P("mChangeCtrlTimer", P::TypeF32, 0, this, &mChangeCtrlTimer));
    list.add(P("mNoHitSeTimer", P::TypeF32, 0, this, &mNoHitSeTimer));
    list.add(P("mDir", P::TypeVector3, P::FlagReadOnly, this, &mDir));
    list.add(P("mSpeed", P::TypeF32, 0, this, &mSpeed));
    list.add(P("mAcceleration", P::TypeF32, 0, this, &mAcceleration));
    list.add(P("mExplosionVec", P::TypeVector3, P::FlagReadOnly, this, &mExplosionVec));
    list.add(P("mEmHitJntNo", P::TypeU8, P::FlagReadOnly, this, &mEmHitJntNo));
    list.add(P("mEmHitJntOfs", P::TypeVector3, P::FlagReadOnly, this, &mEmHitJntOfs));
    list.add(P("mIsForce", P::TypeBool, P::FlagReadOnly, this, &mIsForce));
    list.add(P("mIsEfcChange", P::TypeBool, P::FlagReadOnly, this, &mIsEfcChange));
    list.addGroupEnd(this);
    list.add(P("mResMan", P::TypeClass, 0, this, sCommonSets.getSet(0)));
    list.addPageEnd(this);
}

void uShellModel01::registerMemberPage(ZePropertyList& list, const char* group, const char* page,
                                       cResMan* set) {
    using P = ZeProperty;
    list.addGroup(this, group);
    list.addPage(this, page, P::FlagNoWrite);
    list.addGroupEnd(this);
    list.add(P("mResMan", P::TypeClass, 0, this, set));
    list.addPageEnd(this);
}

bool uShellModel01::bindResources() {
    // Held also when the request fails part way: the destructor releases what it filled.
    mIsResRequested = true;
    if (!requestCommonResources())
        return false;
    cResMan* set = sCommonSets.getSet(0);
    return set && set->applySound(this, kCommonSeSlot);
}

// Binds in stages and stops at the first failure: model, sounds, optional impact table, part
// display, then hit nodes. `requested` is the outcome of a request already made by the caller,
// which is why the hold is recorded even when it is false.
bool uShellModel01::bindMember(const MemberBinding& binding, bool requested) {
    // The member's request has run: held also when it failed part way.
    mIsResRequested = true;
    if (!requested)
        return false;
    cResMan& set = *binding.mpSet;
    if (!set.applyModel(this))
        return false;
    for (u32 slot = 0; slot < 4; ++slot) {
        // Bit n of the mask asks for sound slot n, so a mask of 5 binds slots 0 and 2. A slot that
        // is not asked for cannot make the binding fail.
        if ((binding.mSoundMask & (1u << slot)) && !set.applySound(this, slot))
            return false;
    }
    // A negative table number means the member has no such sounds. The collision layout looked up
    // with it is optional: when it is found, it is passed on to the Havok body at its creation, so
    // binding has to come before the body is made.
    if (binding.mSeTable >= 0) {
        set.registerOtherSe(0, this, u32(binding.mSeTable));
        cResource* layout = nullptr;
        if (set.getOtherHavokLinkCollisionLayout(1, &layout))
            mpLinkCollision = static_cast<const rHavokLinkCollisionLayout*>(layout);
    }
    if (binding.mParts == PartsHideTwo) {
        for (u32 part : binding.mHiddenPart)
            setPartsDisp(part, false);
    } else if (binding.mParts == PartsOnlyFirst) {
        setPartsAll(false);
        setPartsDisp(0, true);
    }
    if (bindNodes(binding.mNodeRadius))
        return true;
    // Whether a bomb that could not get its hit nodes is killed on the spot or just reported as
    // failed is the binding's choice. Failures further up only return false.
    if (binding.mIsKilledOnFail)
        kill();
    return false;
}

bool uShellModel01::bindNodes(f32 radius) {
    ZeVector3 from = getPos();
    // The first attack capsule reaches back from the bomb to the thrower's joint 0, so a target
    // standing between the two is covered as well. Without an owner model both ends lie on the
    // bomb.
    if (const auto* owner = zeCast<uModel>(mpHitParent))
        owner->getJointWorldPos(from, 0);
    if (!mHit.init(this, 2, true))
        return false;
    addAttackCapsule(from, getPos(), radius, mpGroupUnit);
    // The order of adding fixes the indices: the attack becomes node 0 and the body node 1, and
    // `afterTransform`, `initRoutine` and `maskDamageNode` reach them by those numbers.
    if (cHitTree::Node* body = mHit.addNode(cHitTree::Node::TypeDamage, cHitTree::Node::ShapeSphere)) {
        body->setPoint(0, getPos());
        body->mAttr |= cHitAttr::LowNoTeam;
        body->mRadius = 40.0f;
        body->mRadiusTimeNow = 0;
        body->mGroup = 0;
        // The body starts closed to hits. `afterTransform` opens it once `mReceiveDelay` has run
        // out, which keeps the bomb from being struck in its first moments.
        body->mEntry = false;
    }
    return true;
}

void uShellModel01::registerThrow(const ZeVector3& start, const ZeVector3& target, bool isCopy) {
    if (isCopy)
        mUCharFlag0 |= Flag0Puppet;
    else
        mUCharFlag0 &= ~Flag0Puppet;
    // Only the machine that threw the bomb registers it and announces the throw. A copy is marked
    // as a puppet above and stays silent here, otherwise a received throw would be announced
    // again.
    if (sNetwork::isOnlinePlay() && !isCopy) {
        const s32 me = sNetwork::spInstance->getMyIndex();
        if (sItemManager* items = sItemManager::spInstance) {
            items->registerItem(this, me, -1);
            items->requestMove(this, me, start, target);
        }
    }
}

void uShellModel01::requestFuseEffect(u32 id, u32 mask, u32 line) {
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind6(id, nullptr, nullptr, this, 0, mask, 0, line, 0);
}

// Once, when the bomb enters the stage: by type, the fuse and its effect, the first action, and for the
// types with a body the rigid body that carries them, launched by an impulse or, for discs, a velocity.
void uShellModel01::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
    mReceiveDelay = kReceiveDelay;
    // A bomb without a resource set is killed before any effect, body or action is started.
    if (!mpResMan) {
        kill();
        return;
    }
    const u8 type = mShellType;
    const TypeInfo& kind = info(type);
    // Grenades fly a ballistic path on a fuse of 180 frames.
    if (isGrenade(type)) {
        requestFuseEffect(kind.mStartEffect, kSynchroFirst, kEffectLine);
        mSynchroFlag |= kSynchroFirst;
        mMoveTimer = 180.0f;
        // The first action is left out when a network update or detonation has already requested
        // one before the bomb's first frame.
        if (!mIsForce)
            requestAction(ModeAction, ActFall);
    } else if (isPlasma(type) || type == 23) {
        if (!mIsForce)
            requestAction(ModeAction, ActPhysics);
    } else if (hasFamilyBody(type)) {
        sHavok* havok = sHavok::spInstance;
        mCharMaterial = u32(kind.mBodyKind);
        mpHavokBody = havok ? havok->createShapeBody(kind.mBodyKind, mpLinkCollision, -1.0f, getPos(),
                                                     getAngle(), 0, -1.0f, -1.0f, -1.0f, -1.0f)
                            : nullptr;
        // Types with a family body cannot fly without it, since their own speed is cleared below,
        // so a failed creation ends the bomb.
        if (!mpHavokBody) {
            kill();
            return;
        }
        havok->addContactListener(mpHavokBody, this, 0, 0);
        mMoveTimer = getFuse(type);
        if (isDisc(type)) {
            // The launch velocity is kept in `mLaunchSpd` because `update` applies it again each
            // frame of the aimed flight. `mSpd` is then cleared, so the unit's own movement does
            // not add to that of the body.
            mLaunchSpd = mSpd;
            havok->setLinearVelocity(mLaunchSpd, mpHavokBody);
            mSpd = ZeVector3();
            mChangeCtrlTimer = 20.0f;
        } else {
            havok->applyLinearImpulse(mSpd, mpHavokBody);
            mSpd = ZeVector3();
            // The sticky types' two looks: flattened pads and small ones.
            if (sh01InRange(type, 9, 11))
                setScale(ZeVector3(7.0f, 7.0f, 2.5f));
            else if (sh01InRange(type, 16, 18))
                setScale(ZeVector3(0.5f, 0.5f, 0.5f));
        }
        if (kind.mStartEffect) {
            requestFuseEffect(kind.mStartEffect, kSynchroFirst, kEffectLine);
            mSynchroFlag |= kSynchroFirst;
        }
        if (!mIsForce)
            requestAction(ModeAction, ActPhysics);
    }
    // Bit 40 on the attack node of grenades and discs and on the body node of types up to 21.
    if (type < kTypeNum) {
        if (isGrenade(type) || isDisc(type)) {
            if (cHitTree::Node* node = mHit.getNode(0))
                node->mAttr |= kNodeAttrBit40;
        }
        if (type <= 21) {
            if (cHitTree::Node* node = mHit.getNode(1))
                node->mAttr |= kNodeAttrBit40;
        }
    }
    // The launch speed is kept for the flight; the unit's own speed starts at rest.
    mFlySpd = mSpd;
    mSpd = ZeVector3();
}

void uShellModel01::countDownTimers(f32 step) {
    // The fuse stands still during an explosion, so its end cannot request a second one. With 2
    // frames left and a step of 1 the timer falls to 1, then to 0, and the third call requests the
    // explosion.
    if (!isExploding()) {
        if (mMoveTimer > 0.0f)
            mMoveTimer -= step;
        else
            requestAction(ModeAction, ActExplode);
    }
    countDownControl(mChangeCtrlTimer, step);
    if (mNoHitSeTimer > 0.0f)
        mNoHitSeTimer -= step;
}

// Each frame: the fuse and the action; the body-carried types follow their rigid body while it flies and
// drop it once they stick or lie. Grenades and discs switch to their warning glow in the last 60 frames.
void uShellModel01::update() {
    const f32 step = frameStep();
    const u8 type = mShellType;
    countDownTimers(step);
    // Applied before the body is handled, so the test of `mRno2` below sees the new action. A bomb
    // that has just stuck drops its body in this frame and does not take one more position from
    // it.
    applyActionRequest();
    sHavok* havok = sHavok::spInstance;
    if (mpHavokBody && havok && (sh01InRange(type, 6, 14) || sh01InRange(type, 16, 22))) {
        if (mRno2 == ActPhysics)
            readBodyTransform();
        else
            havok->removeBody(&mpHavokBody);
    }
    // A disc keeps its launch speed until it first bounces or its flight time is over.
    if (isDisc(type) && mpHavokBody && havok && !mIsBounced && mMoveTimer > getFuse(type) - mFTimer0)
        havok->setLinearVelocity(mLaunchSpd, mpHavokBody);
    runMode();
    if (mReceiveDelay > 0.0f)
        mReceiveDelay -= step;
    if (!isExploding() && (isGrenade(type) || isDisc(type))) {
        if (mMoveTimer > 60.0f) {
            // Landing and sticking restart the fuse, so the timer can climb above 60 again after
            // the warning has begun. `mIsEfcChange` keeps the final glow in that case and also
            // limits its request to one.
            mSynchroFlag |= mIsEfcChange ? kSynchroFinal : kSynchroFirst;
        } else {
            if (!mIsEfcChange) {
                requestFuseEffect(info(type).mFinalEffect, kSynchroFinal, kEffectLine);
                mIsEfcChange = true;
            }
            mSynchroFlag |= kSynchroFinal;
        }
    }
}

void uShellModel01::updateCollision() {
    uShellModel::updateCollision();
    if (!isExploding())
        reportShot();
}

// Offline, the bomb goes into the battle's shot list along this frame's move.
void uShellModel01::reportShot() {
    sBattle* battle = sBattle::spInstance;
    if (sNetwork::isOnlinePlay() || !battle)
        return;
    sBattle::Shot shot;
    shot.mpOwner = mpHitParent;
    shot.mKind = 2;
    shot.mLife = 1.0f;
    shot.mPosition = getPos();
    // The direction is this frame's displacement and is not normalised, so its length carries the
    // distance moved.
    shot.mDirection = getPos() - mOldPos;
    battle->addShot(shot, true);
}

// After the move: the attack capsule spans this frame's path, and the body can be struck once the receive
// delay is over.
void uShellModel01::afterTransform() {
    if (isExploding())
        return;
    const ZeVector3 move = normalisedOrSelf(getPos() - mOldPos);
    if (cHitTree::Node* attack = mHit.getNode(0)) {
        // Spanning the whole path lets a bomb moving 80 a frame meet something it would otherwise
        // jump over between two positions.
        attack->setPoint(0, mOldPos);
        attack->setPoint(1, getPos());
        if (attack->mType == cHitTree::Node::TypeContact || attack->mType == cHitTree::Node::TypeDamage) {
            if (cHitParam* block = attack->mpAtckParam)
                block->mVec = move;
        }
    }
    if (cHitTree::Node* body = mHit.getNode(1)) {
        body->setPoint(0, getPos());
        body->setPoint(1, getPos());
        if (body->mType == cHitTree::Node::TypeDamage && body->mpAtckParam)
            body->mpAtckParam->mVec = move;
        // Rewritten on each pass until the explosion begins, so closing the body by hand elsewhere
        // would not last. The attack node's own entry is left alone here, which lets `actLie` and
        // `actStick` switch it off for good.
        body->mEntry = mReceiveDelay <= 0.0f;
    }
}

// The ballistic path of `step` frames: whole frames of gravity first, then the fraction of a frame along
// the speed. Gravity starts once `mFTimer0`, the aimed flight time, has run out.
void uShellModel01::stepBallistic(f32 step, ZeVector3& out) {
    out = ZeVector3();
    const auto gravityStep = [&] {
        if (mFTimer0 > 0.0f)
            mFTimer0 -= frameStep();
        else
            mRate.y = getGravity();
    };
    const s32 whole = s32(step);
    // With a step below one frame the loop does not run, so the flight timer and the switch to
    // gravity are handled here once.
    if (whole == 0)
        gravityStep();
    for (s32 i = 0; i < whole; ++i) {
        gravityStep();
        mFlySpd.y += mRate.y;
        out = out + mFlySpd;
    }
    // The part of the step beyond whole frames, cut to ten-thousandths. For a step of 2.5 the loop
    // adds two full moves, then 25000 % 10000 gives 5000 and so 0.5: half of the gravity goes into
    // the speed and half of the new speed into the displacement.
    const f32 fraction = f32(s32(step * 10000.0f) % 10000) * 0.0001f;
    if (fraction != 0.0f) {
        mFlySpd.y += mRate.y * fraction;
        const f32 distance = length(mFlySpd) * fraction;
        if (distance != 0.0f)
            out = out + normalisedOrSelf(mFlySpd) * distance;
    }
}

bool uShellModel01::isExploding() const {
    return mRno2 == ActExplode || mRno2 == ActExplodeStrong || mRno2 == ActDetonated;
}

void uShellModel01::modeAction() {
    switch (mRno2) {
    case ActFall:
        actFall(false);
        break;
    case ActPhysics:
        actPhysics();
        break;
    case ActLie:
        actLie();
        break;
    case ActStick:
        actStick();
        break;
    case ActExplode:
        explode();
        break;
    case ActExplodeStrong:
        explodeStrong();
        break;
    case ActSimpleFall:
        actFall(true);
        break;
    // `ActDetonated` ends up here. It counts as exploding, so fuse and contacts are ignored, yet
    // this switch does no work for it.
    default:
        break;
    }
}

void uShellModel01::crossWater(const ZeVector3& from, const ZeVector3& to) {
    const cGameAreas* area = cGameAreas::getInstance();
    ZeVector3 crossing;
    // The tests run in this order because the later calls need an area, and `crossing` is used
    // only once a crossing was found.
    if (!area || !area->hasWater() || !area->getWaterCrossing(crossing, from, to))
        return;
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind4(kWaterSplash, 9, &crossing, nullptr, nullptr, 0, 0, 0, kEffectLine);
    if (sVelderSound* sound = sVelderSound::spInstance) {
        sound->playSeByNameAt(kShellWaterBank, 20, this, crossing + ZeVector3(0.0f, 10.0f, 0.0f), this, 0);
        sound->playSeByNameAt(kShellWaterBank, 31, this, crossing - ZeVector3(0.0f, 10.0f, 0.0f), this, 0);
    }
}

// Lands on the surface the attack met: the bomb lies there, turned onto it, on a fresh fuse; on water it
// goes off instead. Online, the other machines learn where.
void uShellModel01::land(const cAtckParam& block, bool toWater) {
    requestAction(ModeAction, toWater ? ActExplode : ActLie);
    setQuat(arcRotation(kUp, block.mScrNormal));
    mExplosionVec = block.mScrNormal;
    // The bomb is lifted off the surface along its normal by `kStickOffset`. The same normal is
    // kept in `mExplosionVec` and later orients the landing mark and the flash.
    setPos(block.mScrHitPos + normalisedOrSelf(block.mScrNormal) * kStickOffset);
    mSpd = ZeVector3();
    // Touching down restarts the countdown in full: a type 0 grenade has 120 frames again, however
    // much of its flight timer was used up.
    mMoveTimer = getFuse(mShellType);
    sItemManager* items = sItemManager::spInstance;
    if (!sNetwork::isOnlinePlay() || !items)
        return;
    // The first number after the bomb says what it rests on, in the scheme `sendStickUpdate` uses:
    // 3 stands for the stage, sent with a world position and no joint.
    if (toWater)
        items->requestBombTrigger(this, 3, 0, 0, getPos(), 0);
    else
        items->requestBombUpdate(this, 3, 0, 0, getPos(), getQuat());
}

// The fall of a bomb without a body, ballistic or (`simple`) under plain gravity, until the attack node
// meets a floor or wall and the bomb lands.
void uShellModel01::actFall(bool simple) {
    const f32 step = frameStep();
    if (simple) {
        if (mFTimer0 > 0.0f)
            mFTimer0 -= step;
        else
            mRate.y = getGravity();
        mSpd.y += mRate.y;
    } else {
        // After this call `mSpd` holds the displacement of the whole step and not a speed.
        // `crossWater` below relies on that when it adds it to the position, so the conversion at
        // the end must stay last.
        stepBallistic(step, mSpd);
    }
    cHitTree::Node* attack = mHit.getNode(0);
    const cAtckParam* block =
        attack && (attack->mType == cHitTree::Node::TypeContact || attack->mType == cHitTree::Node::TypeRay)
            ? attack->getAtckParam()
            : nullptr;
    if (block) {
        if (simple) {
            mSynchroFlag |= kSynchroFirst;
        } else {
            crossWater(getPos(), getPos() + mSpd);
        }
        mScrHitAttr = block->mScrAttr;
        // The low four bits of the attribute have to be set for the bomb to land. Water sets it
        // off only in the ballistic fall; in the simple fall the bomb lies down on it like on
        // other ground.
        if (block->mScrHitFlag && (block->mScrAttr & 0xF))
            land(*block, !simple && block->mScrMaterial == s32(kWaterMaterial));
    }
    // Turns the displacement back into a speed per frame: 20 covered in a step of 0.5 becomes 40.
    // A step of zero is left out to avoid the division.
    if (!simple && step != 0.0f)
        mSpd = mSpd * (1.0f / step);
}

// The body-carried flight: a splash where it crosses water; types 12 to 14 and 22 switch to their warning
// glow once the fuse is down to 30 frames.
void uShellModel01::actPhysics() {
    crossWater(mOldPos, getPos());
    const u8 type = mShellType;
    if (isExploding() || !(sh01InRange(type, 12, 14) || type == 22))
        return;
    const f32 threshold = type == 22 ? 30.0f * frameStep() : 30.0f;
    // Step 0 lasts until the threshold is reached. Moving on to 1 makes the request for the final
    // glow happen once, and from then on the final bit is set without looking at the timer again.
    if (mRno3 == 0) {
        if (mMoveTimer > threshold) {
            mSynchroFlag |= kSynchroFirst;
            return;
        }
        mRno3 = 1;
        requestFuseEffect(info(type).mFinalEffect, kSynchroFinal, kEffectLine);
    }
    mSynchroFlag |= kSynchroFinal;
}

// Lying on the stage: the landing mark and sound once; online a bomb whose target was destroyed goes off.
void uShellModel01::actLie() {
    if (const auto* target = zeCast<uCharacter>(mpTarget);
        target && sNetwork::isOnlinePlay() && target->isDestroyed())
        requestAction(ModeAction, ActExplode);
    ZeVector3 ground = getPos();
    const s32 material = checkGround(ground, -100.0f, 100.0f);
    // The destroyed-target test above runs on every frame of lying; what follows is done on the
    // first one, after which `mRno3` is no longer 0.
    if (mRno3 != 0)
        return;
    if (cHitTree::Node* attack = mHit.getNode(0))
        attack->mEntry = false;
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind4(0x040000B9, material, &ground, &mExplosionVec, this, 0, 0, 0, kEffectLine);
    // This flag is separate from the step counter because `stick` and `actStick` share it: a bomb
    // that has already sounded on a unit does not sound again when it lies down.
    if (!mIsLandSePlayed) {
        if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan)
            if (rSoundRequest* request = mpResMan->getSound(kLandSeSlot))
                sound->playSeJoint(request, 0, this, this, -1, this, 0);
        mIsLandSePlayed = 1;
    }
    ++mRno3;
}

void uShellModel01::actStick() {
    auto* target = zeCast<uCharacter>(mpTarget);
    if (!mpTarget || (target && (target->isDestroyed() || (target->mStatus & StatusBodyHidden)))) {
        requestAction(ModeAction, ActExplode);
        // With a target that is gone there is nothing to follow. With one that is merely destroyed
        // or hidden, the bomb keeps its place on it for the rest of this frame.
        if (!mpTarget)
            return;
    }
    if (!mIsLandSePlayed) {
        if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan)
            if (rSoundRequest* request = mpResMan->getSound(kLandSeSlot))
                sound->playSeJoint(request, 0, this, this, -1, this, 0);
        mIsLandSePlayed = 1;
    }
    if (cHitTree::Node* attack = mHit.getNode(0))
        attack->mEntry = false;
    const auto* coord = zeCast<uCoord>(mpTarget);
    // The space of the stored offset depends on the joint number: a world position for
    // `kJointWorld`, the unit's own matrix for `kJointMatrix`, a joint's matrix for the rest.
    // Number and offset therefore have to be set as a pair, as `stick` and `applyBombUpdate` do.
    if (mEmHitJntNo == kJointWorld) {
        setPos(mEmHitJntOfs);
    } else if (coord && mEmHitJntNo == kJointMatrix) {
        setPos(transformPoint(mEmHitJntOfs, coord->getOwnWorldMatrix()));
    } else if (const auto* model = zeCast<uModel>(mpTarget)) {
        // A joint number the unit's model does not map leaves the bomb where it is.
        if (const uModel::Joint* joint = model->getJoint(mEmHitJntNo))
            setPos(transformPoint(mEmHitJntOfs, joint->mWorldMat));
    }
    // What follows concerns online play with characters or mechs, where a target can drop out
    // without being destroyed. Bombs on other targets stay until their fuse ends.
    if (!sNetwork::isOnlinePlay() || !target || (target->mGroup != GroupHuman && target->mGroup != GroupMech))
        return;
    if (target->mControlStatus == ControlPlayer) {
        // The bomb goes off when the player it sticks to has left the session.
        const s32 player = cPlayer::findNoByChar(target);
        const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
        if (player < 0 || !rules || !rules->isValidPlayer(u32(player)))
            requestAction(ModeAction, ActExplode);
    } else if (target->mGroup == GroupMech && (target->mStatus & StatusHidden)) {
        requestAction(ModeAction, ActExplode);
    }
}

void uShellModel01::explode() { actExplode(0); }

void uShellModel01::explodeStrong() { actExplode(1); }

// The explosion of `kind`: on its first step the bomb hides, lets go of the unit it stuck to and sets off
// its effects and blast (online the other machines are told); it ends ten frames later.
void uShellModel01::actExplode(u8 kind) {
    // The block runs on the first step alone, while `mRno3` is 0; later frames count the ten-frame
    // wait down and end the shell. An explosion entered with another step would skip its effects
    // and blast.
    hideThenEnd(10.0f, [&] {
        if (auto* target = zeCast<uCharacter>(mpTarget))
            target->mStatus &= ~kStatusStuck;
        spawnExplosionEffects(kind);
        spawnBlast(kind);
        if (sItemManager* items = sItemManager::spInstance; items && sNetwork::isOnlinePlay())
            items->requestBombTrigger(this, 3, 0, 0, getPos(), kind);
    });
}

// The flash, the sound and the pad shake of a blast of `kind` (1 the strong one): under water a bubble
// burst and a splash on the surface above, else the ground's effect by material and by the side it lies on.
void uShellModel01::spawnExplosionEffects(u8 kind) {
    ZeVector3 ground = getPos();
    const s32 material = checkGround(ground, 100.0f, -50.0f);
    // Types 12 to 14 first probe the surface they lie against.
    if (sh01InRange(mShellType, 12, 14))
        probeSurface(ZeVector3(), 100.0f);
    const ZeVector3 pos = getPos();
    sVelderEffect* effect = effects();
    sVelderSound* sound = sVelderSound::spInstance;
    const cGameAreas* area = cGameAreas::getInstance();
    if (area && area->isUnderWater(pos)) {
        const u32 id = kind ? 0x04000124 : 0x04000123;
        if (effect)
            effect->requestEffectKind4(id, 33, &pos, nullptr, nullptr, 0, 0, 0, kEffectLine);
        if (sound)
            sound->playSeByNameAt(kShellWaterBank, 25, this, pos, this, 0);
        ZeVector3 crossing;
        // Searches from 10000 above the bomb down to it for the surface, so the splash appears
        // over a bomb that lies deep. When no crossing is found, the bubble burst stays alone.
        if (area->getWaterCrossing(crossing, pos + ZeVector3(0.0f, 10000.0f, 0.0f), pos)) {
            if (effect)
                effect->requestEffectKind4(id, 9, &crossing, nullptr, nullptr, 0, 0, 0, kEffectLine);
            if (sound)
                sound->playSeByNameAt(kShellWaterBank, 22, this, crossing + ZeVector3(0.0f, 10.0f, 0.0f),
                                      this, 0);
        }
    } else if (material != s32(kWaterMaterial) && effect) {
        const u32 flags = mScrHitAttr;
        const u32 groundId = kind ? 0x040000D9 : 0x040000D7;
        const u32 bareId = kind ? 0x03000013 : 0x03000012;
        const auto ground4 = [&](u32 id) {
            if (material != -1)
                effect->requestEffectKind4(id, material, &pos, &mExplosionVec, nullptr, 0, 0, 0, kEffectLine);
            else
                effect->requestEffectKind3(bareId, &pos, nullptr, nullptr, 0, 0, 0, kEffectLine);
        };
        // Bit 0: on a floor; bit 2: against a wall; neither: in the air, the flash turned level.
        if (flags & 1) {
            ground4(groundId);
        } else if (flags & 4) {
            ground4(kind ? 0x040000DA : 0x040000D8);
        } else if (flags == 0 || material == -1) {
            const ZeVector3 flat = normalisedOrSelf(ZeVector3(mExplosionVec.x, 0.0f, mExplosionVec.z));
            effect->requestEffectKind3(bareId, &pos, &flat, nullptr, 0, 0, 0, kEffectLine);
        } else {
            ground4(groundId);
        }
    }
    if (sound) {
        // Taken from the common set and not from `mpResMan`, so the explosion sounds the same
        // whatever set a member has bound.
        if (rSoundRequest* request = sCommonSets.getSet(0)->getSound(kCommonSeSlot))
            sound->playSeJoint(request, kind ? 11 : 10, this, this, -1, this, 0);
    }
    if (kind)
        requestPadVibAt(1, 55000, 45000, 18, pos, 0, 500.0f);
    else
        requestPadVibAt(1, 50000, 40000, 15, pos, 0, 500.0f);
}

// The blast of `kind` 10 above the bomb (grenades also 20 along their own up, type 15 10 more); on water
// only a burst of spray, except for the plasma types and type 23.
void uShellModel01::spawnBlast(u8 kind) {
    ZeVector3 ground = getPos();
    const s32 material = checkGround(ground, -100.0f, 100.0f);
    const u8 type = mShellType;
    ZeVector3 offset;
    // An upright grenade puts its blast 30 above itself, 20 along its own up and 10 along the
    // world's. Type 15 puts it 20 above and the others 10. A grenade stuck to a wall has its 20
    // pointing away from that wall.
    if (isGrenade(type))
        offset = transformPoint(ZeVector3(0.0f, 20.0f, 0.0f), quatToMatrix(getQuat()));
    else if (type == 15)
        offset = ZeVector3(0.0f, 10.0f, 0.0f);
    const ZeVector3 point = getPos() + offset + ZeVector3(0.0f, 10.0f, 0.0f);
    const bool alwaysBlast = isPlasma(type) || type == 23;
    if (material == s32(kWaterMaterial) && !alwaysBlast)
        addBurst(point, kUp, kSh01BlastKind);
    else if (const ParamRow* record = row())
        addBlast(point, point, &record->mBlast[kind ? 1 : 0], kBlastShellType, alwaysBlast ? 0 : 1);
    // The shell stays for its waiting time after the blast, hidden, and must neither strike nor be
    // struck meanwhile.
    switchOffHits();
}

void uShellModel01::probeSurface(const ZeVector3& offset, f32 radius) {
    const sCollision* collision = sCollision::spInstance;
    if (!collision)
        return;
    const ZeVector3 at = getPos() + transformPoint(offset, quatToMatrix(getQuat()));
    const ZeCapsule from(at, at + kUp, radius);
    ZeCapsule moved = from;
    sCollision::MoveParam param;
    param.mMode = 0;
    param.mListMask = 2;
    // Start and end capsule are the same, so any movement comes from being pushed out of the
    // stage, and its direction is that of the surface. Pushed out by (0, 3, 0), the bomb gets (0,
    // 1, 0). Without contact the attribute is overwritten but the old direction stays.
    mScrHitAttr = collision->moveCapsule(from, moved, 0, param, kCollisionMask, true);
    if (mScrHitAttr & 0xF)
        mExplosionVec = normalisedOrSelf(moved.p0 - at);
}

void uShellModel01::maskDamageNode() {
    // `receiveHit` drops a hit when this block shares no bit with `kDestructionMask`; setting the
    // level to the mask makes the node pass that test.
    if (cHitTree::Node* body = mHit.getNode(1); body && body->mpAtckParam)
        body->mpAtckParam->mParam.DestructionLevel = kDestructionMask;
}

bool uShellModel01::throwBody(u32 glow) {
    constexpr s32 kThrownBody = 27;
    sHavok* havok = sHavok::spInstance;
    mCharMaterial = u32(kThrownBody);
    mpHavokBody = havok ? havok->createShapeBody(kThrownBody, mpLinkCollision, -1.0f, getPos(), getAngle(), 0,
                                                 -1.0f, -1.0f, -1.0f, -1.0f)
                        : nullptr;
    if (!mpHavokBody) {
        kill();
        return false;
    }
    havok->addContactListener(mpHavokBody, this, 0, 0);
    // Uses `mFlySpd` because `initRoutine` has moved the launch speed there and cleared `mSpd`.
    // Called before it, this would throw the body with the wrong speed. Both speeds are cleared
    // afterwards, since the body now carries the motion.
    havok->applyLinearImpulse(mFlySpd, mpHavokBody);
    mSpd = ZeVector3();
    mFlySpd = ZeVector3();
    mMoveTimer = getFuse(mShellType);
    requestFuseEffect(glow, kSynchroFirst, getMoveLine() + 1);
    mSynchroFlag |= kSynchroFirst;
    return true;
}

void uShellModel01::updateThrown(u32 warning) {
    const f32 step = frameStep();
    countDownTimers(step);
    applyActionRequest();
    if (sHavok* havok = sHavok::spInstance; mpHavokBody && havok) {
        // The same order as in `update`: the new action is applied first, so the body is read only
        // while the bomb still flies and is given up in the frame it stops.
        if (mRno2 == ActPhysics)
            readBodyTransform();
        else
            havok->removeBody(&mpHavokBody);
    }
    runMode();
    if (mReceiveDelay > 0.0f)
        mReceiveDelay -= step;
    if (isExploding())
        return;
    if (mMoveTimer > 60.0f) {
        mSynchroFlag |= kSynchroFirst;
        return;
    }
    if (!mIsEfcChange) {
        requestFuseEffect(warning, kSynchroFinal, getMoveLine() + 1);
        mIsEfcChange = true;
    }
    mSynchroFlag |= kSynchroFinal;
}

void uShellModel01::actField(u8 kind, u32 field) {
    constexpr u32 kSynchroField = 8;
    // Works like `actExplode` but lasts 90 frames, with a field effect kept up by its own synchro
    // bit. The bit has to be set on each waiting frame, which is why the countdown is written out
    // below.
    if (beginHiddenWait(90.0f)) {
        mFTimer1 = 15.0f;
        if (auto* target = zeCast<uCharacter>(mpTarget))
            target->mStatus &= ~kStatusStuck;
        spawnExplosionEffects(kind);
        spawnBlast(kind);
        requestFuseEffect(field, kSynchroField, kEffectLine);
        mSynchroFlag |= kSynchroField;
        if (sItemManager* items = sItemManager::spInstance; items && sNetwork::isOnlinePlay())
            items->requestBombTrigger(this, 3, 0, 0, getPos(), kind);
        return;
    }
    if (mFTimer0 > 0.0f) {
        mSynchroFlag |= kSynchroField;
        mFTimer0 -= frameStep();
        return;
    }
    endShell();
}

void uShellModel01::spawnTurnedBlast(u8 kind, u8 blastType, u8 isChain) {
    const ParamRow* record = row();
    // The same point a grenade uses in `spawnBlast`, 20 along the bomb's own up and 10 along the
    // world's, but with no test for water. The caller decides the blast type and whether it
    // chains.
    const ZeVector3 point = getPos() + transformPoint(ZeVector3(0.0f, 20.0f, 0.0f), quatToMatrix(getQuat())) +
                            ZeVector3(0.0f, 10.0f, 0.0f);
    if (record) {
        addBlast(point, point, &record->mBlast[kind ? 1 : 0], blastType, isChain);
    }
    switchOffHits();
}

void uShellModel01::detonate(const ZeVector3& position, u8 kind) {
    if (isExploding())
        return;
    mIsForce = true;
    setPos(position);
    mSpd = ZeVector3();
    // The explosion does its work only on step 0, and a bomb that has been lying is already past
    // it. Without this reset it could go straight to the final wait with no blast.
    mRno3 = 0;
    requestAction(ModeAction, kind == 5 ? ActExplodeStrong : kind == 6 ? ActDetonated : ActExplode);
}

void uShellModel01::applyBombUpdate(const ZeVector3& position, const ZeQuaternion& rotation, cUnit* unit,
                                    u8 joint) {
    if (isExploding())
        return;
    mIsForce = true;
    mSpd = ZeVector3();
    setQuat(rotation);
    mMoveTimer = getFuse(mShellType);
    // `position` has two meanings. With a unit it is the offset in the space of `joint`, kept for
    // `actStick` to place the bomb; without one it is the world position where the bomb lies.
    if (unit) {
        mEmHitJntOfs = position;
        mpTarget = unit;
        mEmHitJntNo = joint;
        requestAction(ModeAction, ActStick);
    } else {
        setPos(position);
        requestAction(ModeAction, ActLie);
    }
    if (cHitTree::Node* attack = mHit.getNode(0))
        attack->mEntry = false;
}

// The material's bounce sound at most every ten frames, and only while the bomb moves more than 6 a
// frame, unless `force`; true when it counted.
bool uShellModel01::playBounceSe(const ZeVector3& position, s32 material, bool force) {
    // The distance is compared squared, so 36 stands for 6 units in a frame. `force` skips both
    // the timer and this test.
    if (!force && (mNoHitSeTimer > 0.0f || lengthSq(getPos() - mOldPos) <= 36.0f))
        return false;
    // An unknown material makes no sound of its own, but the contact still counts: the ten-frame
    // pause starts and true is returned, so `bounce` plays the sound of the bomb's type.
    if (material != -1) {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeFromTable(material, 0x600, 0.8f, position);
    }
    mNoHitSeTimer = 10.0f;
    return true;
}

// The bomb's attack touched a unit or object: by type it sticks to it, bounces off it or, where the struck
// node asks for it, goes off. A damaging attack record or a forced move leaves it alone.
void uShellModel01::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    (void)damage;
    if (mIsForce || !attack ||
        (attack->mType != cHitTree::Node::TypeContact && attack->mType != cHitTree::Node::TypeRay))
        return;
    cAtckParam* block = attack->getAtckParam();
    if (!block || block->mParam.Point != 0 || !block->mpDmgNode)
        return;
    cHitTree::Node* struck = block->mpDmgNode;
    auto* other = zeCast<uCharacter>(victim);
    // The material is read only from an enabled character; -1 stands for none and silences the
    // table sound in `playBounceSe`.
    const s32 material = other && other->isEnable() ? s32(other->mCharMaterial) : -1;
    if (struck->mAttr & kStrikeDetonateBit)
        detonate(getPos(), 5);
    ZeVector3 point = block->mPos;
    // Some stage objects never hold a bomb: four of them only make it sound, two make a disc bounce.
    if (other && other->mGroup == GroupObject && other->mId == 0x86) {
        const u8 variant = other->mType;
        if (variant == 71 || variant == 74 || variant == 75 || variant == 76) {
            playBounceSe(point, material, true);
            return;
        }
        if (variant == 25 || variant == 107)
            mIsBounced = 1;
    }
    // A new hit id lets the bouncing types strike again.
    const u8 type = mShellType;
    // Grenades and discs that have not bounced keep their hit id, as a touch makes them stick. A
    // disc that has bounced gets a new one like the other types.
    if (!isGrenade(type) && !(isDisc(type) && !mIsBounced))
        attack->mUniqueID = cHitUniqueID::newId();
    setPos(point);
    sHavok* havok = sHavok::spInstance;
    // The body has to be moved along with the bomb, otherwise the next read of its transform would
    // put the bomb back. Sticky types are left out, since they give their body up once they stick.
    if (havok && mpHavokBody && (isPlasma(type) || sh01InRange(type, 12, 14) || sh01InRange(type, 19, 23)))
        havok->setBodyPosition(point, getQuat(), mpHavokBody);
    if (isGrenade(type)) {
        ZeVector3 away;
        getNodeDirTo(away, struck, point);
        setQuat(arcRotation(kUp, away));
        mExplosionVec = away;
        // The grenade is turned with its up axis away from the struck node and shifted out along
        // it, so it sits on the surface and not at the contact point itself.
        point = point + away * kStickOffset;
        stick(struck, point, material, victim);
    } else if (sh01InRange(type, 6, 11) || sh01InRange(type, 15, 18)) {
        stick(struck, point, material, victim);
    } else if (isDisc(type)) {
        if (!mIsBounced)
            stick(struck, point, material, victim);
        else
            bounce(struck, point, 20.5f, kSe0816, material);
    } else if (sh01InRange(type, 12, 14)) {
        bounce(struck, point, 9.05f, kSe0814, material);
    } else if (type == 22) {
        bounce(struck, point, 9.05f, kSe0818, material);
    } else if (isPlasma(type)) {
        bounce(struck, point, 20.05f, kSe0808, material);
    } else if (type == 23) {
        bounce(struck, point, 20.05f, kSe0819, material);
    }
}

// Bounces the bomb's body off the struck node, `offset` out along its surface, at three tenths of the
// speed; a wall between the old and new position reflects it again.
void uShellModel01::bounce(cHitTree::Node* damage, const ZeVector3& point, f32 offset, const char* sound,
                           s32 material) {
    sHavok* havok = sHavok::spInstance;
    ZeVector3 velocity;
    if (havok && mpHavokBody)
        havok->getLinearVelocity(velocity, mpHavokBody);
    ZeVector3 away;
    getNodeDirTo(away, damage, point);
    setQuat(arcRotation(kUp, away));
    mExplosionVec = away;
    ZeVector3 pos = point + away * offset;
    ZeVector3 reflected;
    // Each reflection keeps three tenths of the speed, so a head-on 50 leaves at 15, and 4.5
    // remain if the wall test below reflects it again.
    reflectVector(reflected, velocity, away, 0.3f);
    if (const sCollision* collision = sCollision::spInstance) {
        ZeVector3 hit;
        ZePlane plane;
        // Pushing the bomb out of the unit could put it through a wall. The segment from last
        // frame's position finds that wall, and the bomb is set 3 in front of it.
        if (collision->checkSegment(ZeLineSegment(mOldPos, pos), &hit, &plane, nullptr, 0, kCollisionMask)) {
            const ZeVector3 normal = plane.normal();
            pos = hit + normal * 3.0f;
            const ZeVector3 once = reflected;
            reflectVector(reflected, once, normal, 0.3f);
        }
    }
    setPos(pos);
    if (havok && mpHavokBody) {
        // Position and velocity both go to the body, since it drives the flight; changing the unit
        // alone would be undone when the body's transform is next read.
        havok->setBodyPosition(pos, getQuat(), mpHavokBody);
        havok->setLinearVelocity(reflected, mpHavokBody);
    }
    if (playBounceSe(point, material, false)) {
        if (sVelderSound* se = sVelderSound::spInstance)
            se->playSeByNameAt(sound, 2, this, pos, this, 0);
    }
}

// Sticks the bomb to the struck unit at the node's joint, unless it is the thrower or one of its own
// side; a disc that meets the world bounces instead. Online, the other machines learn where.
void uShellModel01::stick(cHitTree::Node* damage, const ZeVector3& point, s32 material, cUnit* unit) {
    s8 joint = 0;
    cHit::toJointLocal(damage, point, joint, mEmHitJntOfs);
    // The joint comes back signed, while the special numbers are compared unsigned: -1 becomes 255
    // here.
    const u8 jointNo = u8(joint);
    // A disc does not stick to the world. Marking it as bounced stops `update` from forcing its
    // launch velocity and sends its later unit contacts to `bounce`.
    if (isDisc(mShellType) && jointNo == kJointWorld) {
        mIsBounced = 1;
        return;
    }
    mpTarget = damage->mpUnit;
    auto* target = zeCast<uCharacter>(mpTarget);
    if (!mpTarget || !mpTarget->isEnable()) {
        mpTarget = nullptr;
        return;
    }
    // Own side means the same control status and either the thrower itself or a unit whose hits
    // count for that thrower. The target is cleared again before leaving, so no later step takes
    // the bomb for a stuck one.
    if (target && target->mControlStatus == mControlStatus &&
        (mpTarget == mpHitParent || target->mpHitParent == mpHitParent)) {
        mpTarget = nullptr;
        return;
    }
    requestAction(ModeAction, ActStick);
    setSpd(ZeVector3());
    setPos(point);
    // Sticking restarts the fuse, so a type 6 bomb gets its full 90 frames from here.
    mMoveTimer = getFuse(mShellType);
    if (!mIsLandSePlayed) {
        if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan)
            if (rSoundRequest* request = mpResMan->getSound(kLandSeSlot))
                sound->playSeJoint(request, 0, this, this, -1, this, 0);
        playBounceSe(point, material, false);
        mIsLandSePlayed = 1;
    }
    mEmHitJntNo = jointNo;
    if (target)
        target->mStatus |= kStatusStuck;
    if (sNetwork::isOnlinePlay())
        sendStickUpdate(unit, jointNo);
}

// Tells the item manager where the bomb stuck: on a player, a mech, a weapon or the stage.
void uShellModel01::sendStickUpdate(cUnit* unit, u8 joint) {
    sItemManager* items = sItemManager::spInstance;
    if (!items)
        return;
    const s32 player = cPlayer::findNoByChar(unit);
    // The number sent first tells the receiver how to read the rest: 0 a player, 1 a mech, 2 a
    // weapon, 3 the stage. The first three carry an offset on a joint, the last a world position.
    if (player >= 0) {
        items->requestBombUpdate(this, 0, player, joint, mEmHitJntOfs, getQuat());
    } else if (isOfClassGroup(unit, GroupMech) || isOfClassGroup(unit, GroupWeapon)) {
        const s32 table =
            isOfClassGroup(unit, GroupMech) ? sItemManager::TableMech : sItemManager::TableWeapon;
        const s32 index = items->findItemIndex(table, unit);
        // Both a negative index and 255 count as not found, and then nothing is sent, as the
        // receiver would have no unit to attach the bomb to.
        if (index >= 0 && index != 255)
            items->requestBombUpdate(this, table == sItemManager::TableMech ? 1 : 2, index, joint,
                                     mEmHitJntOfs, getQuat());
    } else {
        items->requestBombUpdate(this, 3, 0, 0, getPos(), getQuat());
    }
}

// Shots and blasts set the bomb off with the strong blast; low sweeping attacks pass under it, and the
// low stagger kinds only reach it on the ground.
void uShellModel01::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    (void)attacker;
    if (mMutekiTimer > 0 || isExploding())
        return;
    if (attack &&
        (attack->mType == cHitTree::Node::TypeContact || attack->mType == cHitTree::Node::TypeRay)) {
        const cAtckParam* block = attack->getAtckParam();
        if (block && (block->mParam.Attribute & cHitAttr::LowBodyAttack))
            return;
    }
    const cHitParam* received =
        damage && damage->mType == cHitTree::Node::TypeDamage ? damage->mpAtckParam : nullptr;
    // Without a damage block there is nothing to weigh the hit by, so it sets the bomb off at
    // once.
    if (!received) {
        requestAction(ModeAction, ActExplodeStrong);
        return;
    }
    // The level is read from the bomb's own body node, not from the attack, and a hit counts only
    // when the two values share a bit.
    if (!(received->mParam.DestructionLevel & kDestructionMask))
        return;
    if (received->mParam.Attribute & cHitAttr::LowStaggerMask) {
        const sCollision* collision = sCollision::spInstance;
        const ZeVector3 pos = getPos();
        const ZeLineSegment segment(pos + ZeVector3(0.0f, 15.0f, 0.0f), pos - ZeVector3(0.0f, 15.0f, 0.0f));
        // The segment runs from 15 above the bomb to 15 below it. A low stagger hit is dropped
        // when no stage surface lies within that span, so a bomb in flight is not set off by it.
        if (!collision || !collision->checkSegment(segment, nullptr, nullptr, nullptr, 0, kCollisionMask))
            return;
    }
    requestAction(ModeAction, ActExplodeStrong);
}

// The body's contacts: the first plays the type's contact sound, as loud as the bodies move fast, later
// ones the material's impact sound; water and the materials 254 and 255 set the bomb off.
void uShellModel01::onPhysicsContact(const void* record, u32 step) {
    (void)step;
    if (!record)
        return;
    const auto& contact = *static_cast<const sHavok::ContactRecord*>(record);
    // Bit 0 of the contact kind tells which of the two bodies is the other side, and with it whose
    // material decides what happens.
    const u32 material = (contact.mContactKind & 1) ? contact.mMaterialA : contact.mMaterialB;
    if (material == 255 || material == 254) {
        requestAction(ModeAction, ActExplode);
        return;
    }
    sVelderSound* sound = sVelderSound::spInstance;
    if (!mIsContactSePlayed) {
        if (const char* se = info(mShellType).mpContactSe; se && sound) {
            sound->playSeByNameAt(se, 15, this, contact.mPosition, this, 0);
            const f32 wA = contact.mMassA;
            const f32 wB = contact.mMassB;
            // The added 1 keeps the divisor above zero when both bodies rest. With masses of 1
            // each and speeds of 9 and 0 it comes to 10, and the volume to 1 - 3 / 10 = 0.7; at a
            // speed of 29 it is 0.9.
            const f32 moving =
                length(contact.mLinearVelocityA) * wA + length(contact.mLinearVelocityB) * wB + 1.0f;
            sound->setSeVolumeByName(se, 15, this, 1.0f - (wA + wB + 1.0f) / moving, 0);
        }
        // Set even when the type has no contact sound, so from the second contact on the
        // material's impact sound is used in either case.
        mIsContactSePlayed = 1;
    } else if (sound) {
        sound->playShellModelImpactSe(contact, mCharMaterial);
    }
    if (isDisc(mShellType))
        mIsBounced = 1;
    // Only contacts after a rest of five steps or more leave an effect.
    if (contact.mStepsSinceReport >= 5) {
        // Differs from materials 254 and 255 above in two ways: water needs the five steps of rest
        // before it counts, and it asks for the strong explosion.
        if (material == kWaterMaterial) {
            requestAction(ModeAction, ActExplodeStrong);
            return;
        }
        const s32 id = getImpactEffectId(record);
        if (id != -1) {
            if (sVelderEffect* effect = effects())
                effect->requestEffectKind4(u32(id), s32(material), &contact.mPosition, &kUp, nullptr, 0, 0, 0,
                                           kEffectLine);
        }
    }
}
