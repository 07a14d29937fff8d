// The drill mech's class: its files, tables, pages, start, frame and fixed answers, and its two variants.
#include "uRg03.h"
#include "GameShared.h"
#include "uShellModelB2.h"

#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "rHavokConstraintLayout.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uOmCater.h"
#include "uOmRgParts.h"
#include "uShellEffect12.h"
#include "uShellModel.h"
#include "uShellModel06.h"

#include <array>
#include <cmath>

constinit ZeClassRecord<uRg03> uRg03::sClassRecord{"uRg03", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg03::kClassId, 0};
constinit ZeClassRecord<uRg13> uRg13::sClassRecord{"uRg13", &uRg03::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg13::kClassId, 0};
constinit ZeClassRecord<uRg53> uRg53::sClassRecord{"uRg53", &uRg03::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg53::kClassId, 0};
// One set per class, shared by its instances. Each constructor points mpResMan at its own class's
// set, and a variant's constructor runs after uRg03's, so the variant's pointer is the one that
// stays.
cResMan uRg03::sResMan;
cResMan uRg13::sResMan;
cResMan uRg53::sResMan;
const RigantOnlineLights uRg53::kLights = {
    0x05000191, 0x20000000, {0x06000099, 0x0600009A, 0x0600009B, 0x0600009C}, 0x40000000};

namespace {

// Some ids appear more than once, such as the first two entries. Dropping a repeat would shift the
// index of each later entry and break the count check below.
constexpr u32 kRg03EffectIds[] = {
    effectId(4, 6),   effectId(4, 6),   effectId(4, 7),   effectId(4, 7),   effectId(4, 2),
    effectId(4, 2),   effectId(4, 4),   effectId(4, 3),   effectId(4, 3),   effectId(0, 4),
    effectId(0, 5),   effectId(0, 6),   effectId(5, 316), effectId(2, 13),  effectId(2, 15),
    effectId(2, 14),  effectId(6, 2),   effectId(6, 3),   effectId(4, 16),  effectId(4, 24),
    effectId(4, 17),  effectId(1, 8),   effectId(1, 6),   effectId(1, 7),   effectId(1, 9),
    effectId(1, 10),  effectId(4, 15),  effectId(4, 11),  effectId(4, 12),  effectId(4, 13),
    effectId(4, 14),  effectId(0, 16),  effectId(4, 287), effectId(4, 358), effectId(4, 359),
    effectId(4, 360), effectId(4, 361), effectId(4, 362), effectId(4, 363), effectId(5, 426),
    effectId(4, 300), effectId(4, 301), effectId(4, 303), effectId(4, 304), effectId(4, 260),
    effectId(4, 275), effectId(4, 301), effectId(4, 304), effectId(4, 329), effectId(4, 325),
    effectId(4, 326), effectId(4, 327), effectId(4, 328), effectId(5, 387), effectId(5, 401)};
constexpr u32 kVariantEffectIds[] = {
    effectId(4, 6),   effectId(4, 6),   effectId(4, 7),   effectId(4, 7),   effectId(4, 2),
    effectId(4, 2),   effectId(4, 4),   effectId(4, 3),   effectId(4, 3),   effectId(0, 4),
    effectId(0, 5),   effectId(0, 6),   effectId(5, 316), effectId(2, 13),  effectId(2, 15),
    effectId(2, 14),  effectId(6, 2),   effectId(6, 3),   effectId(4, 16),  effectId(4, 24),
    effectId(4, 17),  effectId(1, 8),   effectId(1, 6),   effectId(1, 7),   effectId(1, 9),
    effectId(1, 10),  effectId(4, 15),  effectId(4, 11),  effectId(4, 12),  effectId(4, 13),
    effectId(4, 14),  effectId(0, 16),  effectId(4, 287), effectId(4, 358), effectId(4, 359),
    effectId(4, 360), effectId(4, 361), effectId(4, 362), effectId(4, 363), effectId(4, 300),
    effectId(4, 301), effectId(4, 303), effectId(4, 304), effectId(4, 260), effectId(4, 275),
    effectId(4, 301), effectId(4, 304), effectId(4, 329), effectId(4, 325), effectId(4, 326),
    effectId(4, 327), effectId(4, 328), effectId(5, 387), effectId(2, 120), effectId(2, 119),
    effectId(5, 426), effectId(6, 153), effectId(6, 154), effectId(6, 155), effectId(6, 156),
    effectId(6, 157), effectId(1, 56),  effectId(1, 57),  effectId(1, 58),  effectId(1, 59),
    effectId(1, 60),  effectId(5, 401)};
constexpr auto kRg03Effects = packEffectIds(kRg03EffectIds);
constexpr auto kVariantEffects = packEffectIds(kVariantEffectIds);
// The counts are also part of familyFiles()'s parameter types, 55 * 4 = 220 and 67 * 4 = 268
// bytes. Adding an id means changing the assert and that signature together.
static_assert(sizeof(kRg03EffectIds) / sizeof(u32) == 55);
static_assert(sizeof(kVariantEffectIds) / sizeof(u32) == 67);

// The camera views of the caterpillar form, and those a standing start takes instead (the same heights
// raised for the taller body).
constexpr CameraViewParam kRg03Views[] = {
    {280.0f, 280.0f, 1000.0f, 200.0f, 300.0f},
    {800.0f, 800.0f, 1000.0f, 200.0f, 320.0f},
    {280.0f, 0.0f, 1000.0f, 200.0f, 300.0f},
    {800.0f, 0.0f, 1000.0f, 200.0f, 320.0f},
};
constexpr CameraViewParam kStandingViews[] = {
    {330.0f, 330.0f, 1000.0f, 200.0f, 340.0f},
    {850.0f, 850.0f, 1000.0f, 200.0f, 360.0f},
    {330.0f, 0.0f, 1000.0f, 200.0f, 340.0f},
    {850.0f, 0.0f, 1000.0f, 200.0f, 360.0f},
};
// Counted from the tracked table but reported for the standing one as well, so both tables must
// keep the same number of rows.
constexpr u32 kRg03ViewNum = sizeof(kRg03Views) / sizeof(kRg03Views[0]);

constexpr f32 kStandingRide[uRigant::kRideCheckNum] = {480.0f, 240.0f, 520.0f, 120.0f,
                                                       230.0f, 90.0f,  230.0f, 90.0f};
constexpr f32 kCaterpillarRide[uRigant::kRideCheckNum] = {470.0f, 250.0f, 430.0f, 110.0f,
                                                          150.0f, 90.0f,  150.0f, 90.0f};
const uCharacter::WaterProbe kCaterpillarProbes[1] = {
    {2, 21, 22, ZeVector3(0.0f, -80.0f, 0.0f), ZeVector3(0.0f, 150.0f, 0.0f)}};
const uCharacter::WaterProbe kStandingProbes[5] = {
    {0, 5, 3, ZeVector3(), ZeVector3()},
    {0, 10, 8, ZeVector3(), ZeVector3()},
    {0, 20, 18, ZeVector3(), ZeVector3()},
    {0, 14, 19, ZeVector3(), ZeVector3()},
    {1, 21, 22, ZeVector3(0.0f, -80.0f, 0.0f), ZeVector3(0.0f, 150.0f, 0.0f)}};

constexpr ZeVector3 kRg03SlopeProbes[4] = {ZeVector3(100.0f, 0.0f, 100.0f), ZeVector3(-100.0f, 0.0f, 100.0f),
                                           ZeVector3(-100.0f, 0.0f, -100.0f),
                                           ZeVector3(100.0f, 0.0f, -100.0f)};
constexpr f32 kRg03SlopeMaxTilt = 0.78539816f;
constexpr f32 kRg03SlopeTurn = 0.035f;
constexpr ZeVector3 kScriptedStart(-54966.0f, -12728.0f, 137100.0f);
constexpr u32 kScriptedMusic = 21;
constexpr u32 kMaskNoWall = 0x4000;
// Nodes switched on whatever the kind or form. 23 and 24 are left out because init() switches 23
// off for kinds other than 3, and update() sets 24 from the form each frame; 22 gets an attribute
// bit instead.
constexpr u32 kPushNodes[] = {1, 2, 4, 5, 6, 8, 9, 12, 15, 16, 17, 18, 19, 20, 21};
constexpr u32 kPushNodeKind3 = 23;
constexpr u32 kPushNodeForm = 24;
constexpr u32 kPushNodeFlagged = 22;
constexpr u64 kPushFlag = 0x2000;
constexpr u32 kCaterJoint = 42;
constexpr s32 kKind3RouteMesh = 2;
constexpr u16 kKind3ParamWord = 7800;
constexpr u32 kFlag1GroundExempt = 1u << 14;
constexpr u32 kSystemFreeShells = sVelderMain::SystemFreeAmmo;

/// The caterpillar form's record; `mId` 0x13 has its own.
cCharParamData drillRecord(s32 life) {
    // Life is the one value that differs between the two records built below, so a change to
    // another number here reaches both.
    return rigant_model::groundRecord({.mLifeMax = life,
                                       .mWeight = 4000,
                                       .mShrinkPointMax = 2000,
                                       .mBlownPointMax = 3000,
                                       .mPartsLife = {2500, 2500, 2000, 2000, 3000, 3000, 500},
                                       .mSpirit = 30,
                                       .mEnergyNmlDecTimerMax = 5,
                                       .mEnergyColdDecTimerMax = 5,
                                       .mAttackRange = {800, 5000, 10000},
                                       .mViewRange = 10000,
                                       .mDetectionRange = 8000,
                                       .mDefeatScore = 600,
                                       .mSecondScore = 300});
}

const cCharParamData kRg03Param = drillRecord(7000);
const cCharParamData kParam13 = drillRecord(9000);

// Each engine sound takes three consecutive further slots.
static_assert(uRg03::kSlotEngineRrd == uRg03::kSlotEngineWed + 1 &&
              uRg03::kSlotEngineSe == uRg03::kSlotEngineWed + 2);
static_assert(uRg03::kSlotCaterRrd == uRg03::kSlotCaterWed + 1 &&
              uRg03::kSlotCaterSe == uRg03::kSlotCaterWed + 2);

/// The other slots every class set of the family fills.
bool requestOtherSlots(cResMan& set) {
    // Just the first slot of each engine sound is passed, which is why the asserts above tie the
    // other two slots to it. The chain stops at the first request that fails, and the later slots
    // are then not requested.
    return RigantEngineSe::requestSlots(set, uRg03::kSlotEngineWed, "EG_RG0300", "EG_RG0300",
                                        "RG_ENGINE\\RG03_ENGINE\\EG_RG0300") &&
           RigantEngineSe::requestSlots(set, uRg03::kSlotCaterWed, "EG_catp", "EG_catp",
                                        "RG_ENGINE\\CATRPILER_ENGINE\\EG_RG_CATERPLLER") &&
           set.setOtherSe(uRg03::kSlotWeaponSe, "WP\\WP_4300\\WP_4300") &&
           set.setOther(uRg03::kSlotConstraint, &rHavokConstraintLayout::sClassRecord,
                        "tool\\Havok\\Constraint\\rg03");
}

// Exactly one of the two effect tables should be given: with `effects55` null, `effects67` is
// dereferenced without a test, and with both given the 55 entry table wins. Model, effects and
// `extra` vary by class, while the motion, collision and sound paths are the same for the family.
RigantModelFiles familyFiles(const char* model, const std::array<u8, 55 * 4>* effects55,
                             const std::array<u8, 67 * 4>* effects67, bool (*extra)()) {
    RigantModelFiles list;
    list.mOtherNum = uRg03::kOtherSlotNum;
    list.mpModel = model;
    list.mpMotion = "motion\\rg\\rg03\\rg03";
    list.mpObjAdj = "collision\\rg\\rg03\\rg03";
    list.mpHit = "collision\\rg\\rg03\\rg03";
    list.mpSound[0] = uRg03::kBankName;
    list.mpSound[2] = "SWP\\SWP0300\\SWP0300";
    if (effects55)
        list.setEffects(*effects55);
    else
        list.setEffects(*effects67);
    list.mpRequestExtra = extra;
    return list;
}

/// The further sets of the tracked models after their own slots: the pieces, the tracks, the beam and the
/// launcher shells of type `launcher`.
bool requestTrackedSets(u8 launcher) {
    return uOmRgParts31::requestResources() && uOmCater::requestResources() &&
           uShellEffect12::requestResources(0) && uShellModelB2::requestResources(launcher);
}

// Mirrors requestTrackedSets() with the same four sets. A set added to one belongs in the other,
// and `launcher` must be the value used for the request.
void releaseTrackedSets(u8 launcher) {
    uOmRgParts31::releaseResources();
    uOmCater::releaseResources();
    uShellEffect12::releaseResources(0);
    uShellModelB2::releaseResources(launcher);
}

}  // namespace

uRg03::uRg03() {
    mId = 0x03;
    mpResMan = &sResMan;
    mScrAdj.setup(240.0f, 200.0f, ZeVector3(), getCollisionMask(), 1);
    // A virtual call made here reaches uRg03's version even when a variant is being built, because
    // the variant's part doesn't exist yet. uRg13 therefore repeats the call in its own
    // constructor.
    setupModelParams();
    resetParts();
    mpWepJointTable = kWeaponJoints;
    // Uses the form the object has at construction. init() applies the tables again once the user
    // work has settled the starting form.
    applyFormTables();
}

uRg03::~uRg03() {
    // Sounds stop before the release because they play from a bank held in the set. For a uRg13 or
    // uRg53 this destructor runs second, after the variant's own has passed the variant's set to
    // releaseResourcesOnce().
    stopAllSe();
    releaseResourcesOnce(&sResMan, &releaseExtraSets);
}

// The request for the further sets travels in the list as a function pointer, so each variant
// supplies its own while sharing familyFiles().
RigantModelFiles uRg03::files() {
    return familyFiles("model\\rg\\rg03\\rg03", &kRg03Effects, nullptr, &requestExtraSets);
}

bool uRg03::requestResources() { return rigant_model::requestResources(sResMan, files()); }

// The launcher type is 2 here, 3 for uRg53 and 4 for uRg13. releaseExtraSets() has to name the
// same one.
bool uRg03::requestExtraSets() { return requestOtherSlots(sResMan) && requestTrackedSets(2); }

void uRg03::releaseExtraSets() { releaseTrackedSets(2); }

bool uRg03::bindResources() { return bindClassSet(sResMan, files()); }

// Takes the set and list as arguments so that the variants can bind their own files through the
// same steps. The two engine sounds are bound after the model bind succeeds; on failure they are
// left untouched and the caller gets false.
bool uRg03::bindClassSet(cResMan& set, const RigantModelFiles& list) {
    if (!rigant_model::bindWithLayout(*this, set, list, kSlotConstraint))
        return false;
    mEngine.bindSlots(set, kSlotEngineWed, kSlotEngineRrd, kSlotEngineSe);
    mCaterpillar.bindSlots(set, kSlotCaterWed, kSlotCaterRrd, kSlotCaterSe);
    return true;
}

void uRg03::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uRigant::registerProperties(list);
    rigant_model::beginPages(*this, list, "Rg03 State", "Rg03 Param");
    list.add(P("mMode", P::TypeU8, 0, this, &mMode));
    list.add(P("mIsNotTargetMove", P::TypeBool, 0, this, &mIsNotTargetMove));
    list.add(P("mIsNotTargetTurn", P::TypeBool, 0, this, &mIsNotTargetTurn));
    list.add(P("mIsDrillAtck", P::TypeBool, 0, this, &mIsDrillAtck));
    list.add(P("mIsUpdateDrillAtck", P::TypeBool, 0, this, &mIsUpdateDrillAtck));
    list.add(P("mIsDrillEndReq", P::TypeBool, 0, this, &mIsDrillEndReq));
    list.add(P("mIsDrillEnd", P::TypeBool, 0, this, &mIsDrillEnd));
    list.add(P("mCtrlCommand", P::TypeS8, 0, this, &mCtrlCommand));
    list.add(P("mIsValcanEfc", P::TypeBool, 0, this, &mIsValcanEfc));
    // The last argument is the element count of the array behind the pointer, so it must follow
    // the field's size if that changes. The entries without it publish a single value.
    list.add(P("mIsHitScr", P::TypeBool, 0, this, mIsHitScr, 2));
    list.add(P("mIsHitRg", P::TypeBool, 0, this, mIsHitRg, 2));
    list.add(P("mCaterRotDir", P::TypeU8, 0, this, mCaterRotDir, 2));
    list.add(P("mIsMoveAtck", P::TypeBool, 0, this, &mIsMoveAtck));
    list.add(P("mIsUpdateMoveAtck", P::TypeBool, 0, this, &mIsUpdateMoveAtck));
    list.add(P("mLaserValcanCnt", P::TypeU8, 0, this, &mLaserValcanCnt));
    list.add(P("mBulletNum", P::TypeS16, 0, this, &mBulletNum));
    list.add(P("mCaterRotSpd", P::TypeF32, 0, this, mCaterRotSpd, 2));
    list.add(P("mOffTimer", P::TypeF32, 0, this, &mOffTimer));
    list.add(P("mModeKeepTimer", P::TypeF32, 0, this, &mModeKeepTimer));
    list.add(P("mModeKeepDamage", P::TypeF32, 0, this, &mModeKeepDamage));
    list.add(P("mCaterEfcInterval", P::TypeF32, 0, this, &mCaterEfcInterval));
    list.add(P("mShootInterval", P::TypeF32, 0, this, mShootInterval, kTimerNum));
    list.add(P("mHitScrInterval", P::TypeF32, 0, this, mHitScrInterval, 2));
    list.add(P("mHitRgInterval", P::TypeF32, 0, this, mHitRgInterval, 2));
    list.add(P("mCalcSpeed", P::TypeVector3, 0, this, &mCalcSpeed));
    // The two engine levels are published under names of their own, though the values live in the
    // mLevel fields of mEngine and mCaterpillar.
    list.add(P("mAccele", P::TypeS32, 0, this, &mEngine.mLevel));
    list.add(P("mCaterAccele", P::TypeS32, 0, this, &mCaterpillar.mLevel));
    list.add(P("mIsWaitR", P::TypeBool, 0, this, &mIsWaitR));
    list.add(P("mIsWaitL", P::TypeBool, 0, this, &mIsWaitL));
    list.add(P("mIsWaitLRSe", P::TypeBool, 0, this, &mIsWaitLRSe));
    list.addPageEnd(this);
    list.add(P("mSlopeAdj", P::TypeClass, 0, this, &mSlopeAdj));
    // Goes through mpResMan rather than the static member, so a variant shows its own set here.
    list.add(P("mResMan", P::TypeClass, 0, this, mpResMan));
    list.addPageEnd(this);
}

void uRg03::setupModelParams() {
    rigant_model::applyParams(*this, kRg03Param);
    // Applying the parameters also refills the rounds, so a later call discards whatever had been
    // used up.
    mBulletNum = kBulletNum;
}

// Walks each line of the unit manager and counts live mechs of kind 3 in the mech group that
// aren't in demo mode. Without a unit manager the answer is 0.
u32 uRg03::countKind3() {
    sUnit* units = sUnit::spInstance;
    if (!units)
        return 0;
    u32 count = 0;
    for (u32 line = 0; line < sUnit::kLineNum; ++line) {
        for (cUnit* unit = units->getLine(line).getTop(); unit; unit = unit->getNext()) {
            const auto* mech = zeCast<uRg03>(unit);
            if (!isLive(mech))
                continue;
            // The cast also accepts derived classes, so the id narrows the count. A mech with mId
            // 0x33, which other methods here handle as well, is not counted.
            const bool family = mech->mId == 0x03 || mech->mId == 0x13 || mech->mId == 0x53;
            if (mech->mGroup == GroupMech && family && !mech->mDemoMode && mech->mKind == 3)
                ++count;
        }
    }
    return count;
}

// A weapon is ready when its timer is at or below zero, and an unknown kind is never ready. Shells
// have a timer per form, slot 1 standing and slot 2 tracked: with 20 left in slot 1 and 0 in slot
// 2, the standing form must wait while the tracked form may fire.
bool uRg03::isShootIntervalReady(u32 kind) const {
    switch (kind) {
    case WeaponLaser:
        return mShootInterval[0] <= 0.0f;
    case WeaponShell:
        return mShootInterval[isStanding() ? 1 : 2] <= 0.0f;
    case WeaponVulcan:
        return mShootInterval[5] <= 0.0f;
    case WeaponMissile:
        return mShootInterval[3] <= 0.0f;
    case WeaponGrenade:
        return mShootInterval[4] <= 0.0f;
    default:
        return false;
    }
}

// The joint numbers sit five higher for mId 0x33: 67 and 68 in place of 62 and 63.
void uRg03::getMuzzlePos(ZeVector3& out, bool caterpillar) const {
    const bool derived = mId == 0x33;
    out = getFirePoint(caterpillar ? (derived ? 68u : 63u) : (derived ? 67u : 62u));
}

ZeVector3 uRg03::getFirePoint(u32 joint) const {
    if (!hasJoint(joint))
        return ZeVector3(0.0f, 0.0f, 10.0f);
    ZeVector3 point;
    getJointWorldPos(point, joint);
    // The direction comes from the third row of the matrix fetched with -1, not from the joint, so
    // a turned joint doesn't bend the offset. Normalizing keeps the distance at 10 whatever the
    // scale: a joint at (100, 50, 0) on a mech facing +X gives (110, 50, 0).
    const ZeMatrix* world = getWorldMatrix(-1);
    ZeVector3 axis = world ? ZeVector3(world->m[2][0], world->m[2][1], world->m[2][2]) : ZeVector3(0, 0, 1);
    return point + normalize(axis) * 10.0f;
}

// Must run again whenever the form changes, since ride ranges and water probes are handed over
// once and not looked up per frame here. getRideCheckTable() picks between the same two ride
// tables and has to stay in step.
void uRg03::applyFormTables() {
    if (isStanding()) {
        setRideCheckRange(kStandingRide);
        setWaterProbes(kStandingProbes, u32(sizeof(kStandingProbes)));
    } else {
        setRideCheckRange(kCaterpillarRide);
        setWaterProbes(kCaterpillarProbes, u32(sizeof(kCaterpillarProbes)));
    }
}

void uRg03::setFormTurnSpeed() {
    const bool player = mControlStatus == ControlPlayer;
    // A player turns four times as fast as other controllers, and the standing form twice as fast
    // as the tracked one: 128 and 32 standing, 64 and 16 tracked.
    mTurnSpeed = isStanding() ? (player ? 128 : 32) : (player ? 64 : 16);
}

// Switches nodes on and never off, so it can run again on a reset and leaves nodes 23 and 24 as
// they are. An index without a node is passed over, and the flag is or-ed in to keep the node's
// other attributes.
void uRg03::setupPushApart() {
    for (u32 index : kPushNodes) {
        if (cObjAdjTree::Node* node = mObjAdj.getNode(index))
            node->mEntry = true;
    }
    if (cObjAdjTree::Node* node = mObjAdj.getNode(kPushNodeFlagged))
        node->mAttr |= kPushFlag;
}

void uRg03::init() {
    uRigant::init();
    // The base init can leave the unit no longer live, in which case nothing below may start
    // motions or spawn tracks for it.
    if (!isLive(this))
        return;
    if (mKind == 1) {
        // Raises the timer to at least 5 without shortening a longer one: 3 becomes 5, 8 stays 8.
        if (mMutekiTimer < 5.0f)
            mMutekiTimer = 5.0f;
        setAngle(ZeVector3());
        setPos(kScriptedStart);
        // The old position moves along with the new one. Otherwise the first frame would see the
        // whole jump to the scripted start as movement.
        mOldPos = kScriptedStart;
        // Replaces the constructor's setup with the same sizes but one mask bit cleared, which
        // applies to kind 1 alone.
        mScrAdj.setup(240.0f, 200.0f, ZeVector3(), getCollisionMask() & ~kMaskNoWall, 1);
        // The volume is set and the music started after prepareBgm() has accepted the track. A
        // missing sound manager or a refused track leaves the start silent and the rest of init()
        // unaffected.
        if (sVelderSound* sound = sVelderSound::spInstance;
            sound && sound->prepareBgm(0, s32(kScriptedMusic))) {
            sound->setBgmVolume(0, 127, 0, 0);
            sound->startBgm(0, nullptr);
        }
    } else {
        mScrAdj.setup(240.0f, 200.0f, ZeVector3(), getCollisionMask(), 1);
    }
    mRno0 = RoutineUpdate;
    mIsZoomSe = false;
    if (mControlStatus == ControlNone)
        uCharacter::requestAction(5, 0);
    mModeKeepTimer = mModeKeepDamage = 0.0f;
    // User work 1 picks the starting form. This has to come before the motion, the form tables and
    // the turn speed below, which all ask isStanding(). mMode is written for the standing case
    // alone.
    if (getUserWork(1) == 1) {
        mMode = kModeStanding;
        mFootAdjust = true;
    } else {
        mFootAdjust = false;
    }
    if (isStanding())
        startMotion(0, kBlend, 0.0f, mBaseMotSpd, 0);
    else
        startMotion(145, kBlend, 0.0f, mBaseMotSpd, 16);
    applyFormTables();
    mBulletNum = kBulletNum;
    mSlopeAdj.setup(kRg03SlopeProbes, kRg03SlopeMaxTilt, kRg03SlopeTurn);
    // One track per side, on joints 42 and 43.
    for (u32 side = 0; side < 2; ++side)
        uOmCater::spawnFor(this, u8(side), kCaterJoint + side);
    // Node 23 takes part for kind 3 alone. setupPushApart() further down doesn't list it, so the
    // switch-off made here holds.
    if (mKind != 3) {
        if (cObjAdjTree::Node* node = mObjAdj.getNode(kPushNodeKind3))
            node->mEntry = false;
    } else if ((mStatus & kStatusPiloted) && mControlStatus == ControlEnemy) {
        // The drill think reads the parameter word as its patrol range.
        mCharParam.mPatrolArea = kKind3ParamWord;
        mPathMeshNo = kKind3RouteMesh;
    }
    if (mId == 0x33) {
        mDashAccel = 7.0f;
        mDashSpeedMax = 150.0f;
        mDashTime = 90.0f;
        mDashSpeedInit = 30.0f;
        mDashDecay = 0.9f;
    }
    mDrillDashTurned = mDrillDashPhase = false;
    mDrillDashQuakeTime = mDrillDashQuakeCount = 0.0f;
    setFormTurnSpeed();
    setupPushApart();
}

// Repeats the part of init() that restores values: mode timers, starting form, rounds, turn speed
// and push nodes. Spawning the tracks, starting a motion and placing the unit are left to init().
void uRg03::resetModelState() {
    mModeKeepTimer = mModeKeepDamage = 0.0f;
    if (getUserWork(1) == 1) {
        mMode = kModeStanding;
        mFootAdjust = true;
    } else {
        mFootAdjust = false;
    }
    mBulletNum = kBulletNum;
    setFormTurnSpeed();
    setupPushApart();
}

// Each frame, around the base update: the drill and ram hits, the weapons fired on this frame's shot
// requests (a player's shell uses up a round), the enemy's aim, the tracks, the engines and the pivot sound.
void uRg03::update() {
    const f32 step = frameStep();
    // These flags are cleared ahead of the base update so that they describe this frame alone. The
    // pivot check near the end reads mIsWaitR and mIsWaitL, so a pivot lasts just as long as
    // something raises one of them again each frame.
    mIsNotTargetMove = false;
    mIsNotTargetTurn = mMode == kModeCaterpillar;
    mIsDrillAtck = mIsUpdateDrillAtck = mIsMoveAtck = mIsUpdateMoveAtck = false;
    mIsWaitR = mIsWaitL = false;
    uRigant::update();
    updateDrillHits();
    // Cleared after the base update, not with the flags above, so getMoveTurnStep() still sees the
    // previous frame's value if it is asked during that update.
    mIsLaserFired = false;
    if (mShotReq & kShotLaserVulcan) {
        // Each request bit is taken down before its weapon runs, so a request raised again while
        // firing is kept and not wiped.
        mShotReq &= u8(~kShotLaserVulcan);
        fireLaserVulcan();
    }
    if (mShotReq & kShotShell) {
        mShotReq &= u8(~kShotShell);
        // The request is already used up here, so one made with no rounds left is dropped rather
        // than held for later. With 1 round, a player's shot brings the count to 0 and the next
        // request does nothing.
        if (mBulletNum > 0) {
            fireShell();
            if (mControlStatus == ControlPlayer && takesShell())
                --mBulletNum;
        }
    }
    if (mShotReq & kShotMissile) {
        mShotReq &= u8(~kShotMissile);
        fireMissile();
    }
    if (mShotReq & kShotGrenade) {
        mShotReq &= u8(~kShotGrenade);
        fireGrenade();
    }
    if (mShotReq & kShotSubAction2) {
        mShotReq &= u8(~kShotSubAction2);
        runSubAction2();
    }
    if (mMechHitTimer > 0.0f) {
        mMechHitTimer -= step;
        // The hit count lasts as long as the timer. Setting the timer to exactly zero keeps this
        // reset from running again until a new time is set.
        if (mMechHitTimer <= 0.0f) {
            mMechHitTimer = 0.0f;
            mMechHitCount = 0;
        }
    }
    // A held aim needs no request, while kind 1 also aims on a request. That request is cleared
    // further down, so it must be raised again for each frame of aiming.
    if (mControlStatus == ControlEnemy && (mStatus & kStatusPiloted) &&
        (mIsAimHold || (mKind == 1 && mIsAimReq)))
        aimAtLocalPlayer();
    updateWeaponTimers();
    updateMoveAttackHits();
    if (!isStanding())
        updateVelocityFollow();
    updateCaterpillarRotation();
    if (!isStanding())
        updateCaterpillarDust();
    // Stops adding once 30000 is reached, so the timer can't grow without end in a mech that stays
    // in one form.
    if (mModeKeepTimer < 30000.0f)
        mModeKeepTimer += step;
    updateEngineLevels();
    mIsAimReq = false;
    // mId 0x33 and enemy mechs of kind 3 skip the slope adjustment that init() set up.
    if (mId != 0x33 && !(mControlStatus == ControlEnemy && mKind == 3))
        mSlopeAdj.move(*this, getCollisionMask(), usesSlopeGround());
    // The pivot loop plays while the tracked form turns in place, with its stop sound after.
    const bool pivot = !isStanding() && (mIsWaitR || mIsWaitL);
    rSoundRequest* bank = getBank();
    if (pivot) {
        // mIsWaitLRSe remembers that the loop is running, so the start and the stop happen once
        // per pivot and not each frame. The stop must name the number the start used, 96 for mId
        // 0x33 and 109 otherwise; the closing sound is the next number up.
        if (!mIsWaitLRSe) {
            playBankLoopSe(kLoopPivot, bank, mId == 0x33 ? 96 : 109, 0, -1.0f);
            mIsWaitLRSe = true;
        }
    } else if (mIsWaitLRSe) {
        stopBankLoopSe(kLoopPivot, bank, mId == 0x33 ? 96 : 109, this);
        if (sVelderSound* sound = sVelderSound::spInstance; sound && bank)
            sound->playSeAt(bank, mId == 0x33 ? 97 : 110, this, getPos(), this, 0);
        mIsWaitLRSe = false;
    }
    // Only the tracked form pushes other units apart with its form's push node.
    if (cObjAdjTree::Node* node = mObjAdj.getNode(kPushNodeForm))
        node->mEntry = !isStanding();
    updateLaserSight();
}

// Decides whether a player's shot costs a round. Online play decides first and takes one; after
// that the Addictive mode takes none.
bool uRg03::takesShell() const {
    if (sNetwork::isOnlinePlay())
        return true;
    const cGameAreas* areas = cGameAreas::getInstance();
    if (areas && areas->mGameMode == cGameAreas::GameModeAddictive)
        return false;
    const sVelderMain* main = sVelderMain::getInstance();
    const sInfoManager* info = sInfoManager::spInstance;
    // The system flag frees shells when no trial event is set. With the flag on and
    // mTrialEventFlag at 1, or with either manager missing, the shot costs a round.
    const bool free =
        main && (main->mSystemFlag & kSystemFreeShells) && info && info->mGame.mTrialEventFlag == 0;
    return !free;
}

// False in one case: inside a game area with the mech's position in a stage zone. Having no area
// manager counts as true.
bool uRg03::usesSlopeGround() const {
    const cGameAreas* areas = cGameAreas::getInstance();
    return !areas || !areas->isGameArea() || !cMissionStage::isInStageZone(s32(mControlStatus), getPos());
}

bool uRg03::isDeepWater(const ZeVector3& point) {
    const cGameAreas* areas = cGameAreas::getInstance();
    return areas && areas->hasWater() && areas->isDeepUnderWater(point);
}

// Null without a set or while the set holds no item, so code that plays straight from the bank has
// to test it, as update() does for the closing pivot sound.
rSoundRequest* uRg03::getBank() const {
    return mpResMan && mpResMan->getItem() ? mpResMan->getSound(0) : nullptr;
}

// Pairs with getStandUpMotion(): the tracked form waits in 120 and rises with 124, standing type 2
// uses 119 and 122, and other standing types use 117 and 123. Change both methods together.
u16 uRg03::getRideWaitMotion() const {
    if (!isStanding())
        return 120;
    return mRideWaitType == 2 ? 119 : 117;
}

u16 uRg03::getStandUpMotion() const {
    if (!isStanding())
        return 124;
    return mRideWaitType == 2 ? 122 : 123;
}

s16 uRg03::getMoveTurnStep() const {
    if (mKind != 1)
        return 128;
    // For kind 1 the step falls to 3 after a laser shot, so it can hardly turn while firing. Kinds
    // other than 1 use 128 whatever they fire.
    return mIsLaserFired ? 3 : mAimTurnStep;
}

bool uRg03::facesLocalPlayer() const { return isStanding() && (mId == 0x33 || mKind == 1 || mKind == 3); }

bool uRg03::isArmourNodeKind(u32 node) const {
    switch (node) {
    case 1:
    case 3:
    case 7:
    case 10:
    case 12:
    case 13:
    case 15:
    case 26:
        return true;
    default:
        return false;
    }
}

bool uRg03::isAfterGlowExempt(u16 motion) const {
    // Adds two motions to the base list; 145 is the one init() starts for the tracked form.
    return motion == 144 || motion == 145 || uRigant::isAfterGlowExempt(motion);
}

// The standing form can't be knocked down at all. The tracked form resists throughout routine 5,
// but in the other listed actions just while locked: routine 0 with action 97 gives false with the
// lock bit set and true without it.
bool uRg03::canBeKnockedDown() const {
    if (isStanding())
        return false;
    const bool busy = (mStatus & kStatusLocked) != 0;
    if (mRno1 == 0 && (mRno2 == 97 || mRno2 == 98) && busy)
        return false;
    if (mRno1 == 1 && mRno2 == 0 && busy)
        return false;
    return mRno1 != 5;
}

f32 uRg03::getSinkDamage() const {
    if (mId == 0x33)
        return 0.0f;
    // With both the armour broken and the cockpit sunk, the amount exceeds the life in either
    // record, 7000 or 9000. Otherwise the loss is small, and larger for a player than for others.
    if (isArmourPartBroken() && isCockpitSunk())
        return -10000.0f;
    return mControlStatus == ControlPlayer ? -5.0f : -3.0f;
}

const f32* uRg03::getRideCheckTable() const { return isStanding() ? kStandingRide : kCaterpillarRide; }

const CameraViewParam* uRg03::getCameraViewTable(u32& count) const {
    // Set before the table is chosen, so a table from getSetCameraViewTable() is also reported
    // with four rows and must have at least that many.
    count = kRg03ViewNum;
    if (const CameraViewParam* set = getSetCameraViewTable())
        return set;
    // Asks for the starting form, not the current one, so changing form during play doesn't switch
    // the views.
    return getUserWork(1) == 1 ? kStandingViews : kRg03Views;
}

// The standing threshold is the sine of 45 degrees, about 0.707, in both methods. The tracked form
// responds to much smaller values, 0.2 here and 0.1 in the second.
f32 uRg03::getMoveThreshold1() const { return isStanding() ? std::sin(0.78539816f) : 0.2f; }

f32 uRg03::getMoveThreshold2() const { return isStanding() ? std::sin(0.78539816f) : 0.1f; }

// The second drill mech.

uRg13::uRg13() {
    mId = 0x13;
    setTrans(false);
    mUCharFlag1 |= kFlag1GroundExempt;
    mpResMan = &sResMan;
    mDeathWait = 90.0f;
    // Needed although the base constructor made the same call: that one could reach just uRg03's
    // version and applied the record with 7000 life. This one replaces it with 9000.
    setupModelParams();
}

uRg13::~uRg13() {
    stopAllSe();
    releaseResourcesOnce(&sResMan, &releaseExtraSets);
}

RigantModelFiles uRg13::files() {
    return familyFiles("model\\rg\\rg13\\rg13", nullptr, &kVariantEffects, &requestExtraSets);
}

bool uRg13::requestResources() { return rigant_model::requestResources(sResMan, files()); }

// Lists its sets itself instead of calling requestTrackedSets(), because it needs uOmCater13 for
// the tracks and uShellModel06 in addition. releaseExtraSets() below has to list the same five
// with the same launcher type.
bool uRg13::requestExtraSets() {
    return requestOtherSlots(sResMan) && uOmRgParts31::requestResources() && uOmCater13::requestResources() &&
           uShellEffect12::requestResources(0) && uShellModelB2::requestResources(4) &&
           uShellModel06::requestResources(4);
}

void uRg13::releaseExtraSets() {
    uOmRgParts31::releaseResources();
    uOmCater13::releaseResources();
    uShellEffect12::releaseResources(0);
    uShellModelB2::releaseResources(4);
    uShellModel06::releaseResources(4);
}

bool uRg13::bindResources() { return bindClassSet(sResMan, files()); }

void uRg13::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    // The inherited pages come first, then this class's own. The Online page is opened without
    // write access and closed with nothing in it.
    uRg03::registerProperties(list);
    rigant_model::beginPages(*this, list, "uRg13", "uRg13 Param");
    list.addPage(this, "Online", P::FlagNoWrite);
    list.addPageEnd(this);
    rigant_model::endPages(*this, list, sResMan);
}

void uRg13::setupModelParams() {
    applyCharParam(&kParam13);
    mBulletNum = kBulletNum;
}

// The online drill mech.

uRg53::uRg53() {
    // No parameters are applied here, so the mech keeps the record with 7000 life that the uRg03
    // constructor gave it.
    mId = 0x53;
    mpResMan = &sResMan;
}

uRg53::~uRg53() {
    stopAllSe();
    releaseResourcesOnce(&sResMan, &releaseExtraSets);
}

RigantModelFiles uRg53::files() {
    return familyFiles("model\\rg\\rg53\\rg53", nullptr, &kVariantEffects, &requestExtraSets);
}

bool uRg53::requestResources() { return rigant_model::requestResources(sResMan, files()); }

// Shares uRg03's tracked sets and differs in the launcher type alone.
bool uRg53::requestExtraSets() { return requestOtherSlots(sResMan) && requestTrackedSets(3); }

void uRg53::releaseExtraSets() { releaseTrackedSets(3); }

bool uRg53::bindResources() { return bindClassSet(sResMan, files()); }

void uRg53::registerProperties(ZePropertyList& list) {
    uRg03::registerProperties(list);
    // The online part registers this class's pages in one call and is handed uRg53's own set, not
    // the one of uRg03.
    mOnline.registerPages(*this, list, "uRg53", "uRg53 Param", sResMan);
}
