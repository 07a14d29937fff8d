// The largest mech's class: its files, tables, pages, start, frame order, parts, hits, survival and death.
#include "uRg42.h"
#include "GameShared.h"
#include "RigantModel.h"
#include "uShellModel0A.h"

#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cObjSetRecord.h"
#include "cObjSetSpawner.h"
#include "cPlayer.h"
#include "rSoundRequest.h"
#include "sCamera.h"
#include "sInfoManager.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCtrlCamera.h"
#include "uOm0002.h"
#include "uOmRgParts.h"
#include "uOmShieldPlate.h"
#include "uShellEffect.h"
#include "uShellEffect00.h"
#include "uShellEffect09.h"
#include "uShellEffect12.h"
#include "uShellEffect15.h"
#include "uShellModel.h"
#include "uShellModel11.h"
#include "uVelderEffectEdit.h"

#include <cmath>
#include <iterator>
#include <utility>

// Constant-initialised, so the record is complete before any dynamic initialisation runs and other
// static objects can refer to it during start-up.
constinit ZeClassRecord<uRg42> uRg42::sClassRecord{"uRg42", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg42::kClassId, 0};
cResMan uRg42::sResMan;

namespace {

// Means "none" in the part table, for a hit node as well as for a display bit; code that reads
// mRemoved or mOffNode has to test for it before using the value as an index.
constexpr u32 kRg42NoNode = 0xFF;
constexpr u32 kShieldNode = 12;
constexpr u32 kFlag0Death = 1u << 28;
constexpr u32 kFlag0NoBlast = 1u << 15;
constexpr const char* kCommonWeaponBank = "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00";

// The effects requested along with the mech's files. The list is packed at compile time into
// kRg42Effects, which files() hands over; the assertion below makes a change in the number of
// entries deliberate.
constexpr u32 kRg42EffectIds[] = {
    effectId(4, 2),   effectId(4, 6),   effectId(4, 7),   effectId(6, 58),  effectId(6, 59),
    effectId(6, 60),  effectId(6, 61),  effectId(0, 8),   effectId(0, 7),   effectId(0, 1),
    effectId(0, 26),  effectId(0, 4),   effectId(6, 68),  effectId(6, 67),  effectId(6, 71),
    effectId(6, 70),  effectId(0, 5),   effectId(0, 6),   effectId(6, 69),  effectId(1, 29),
    effectId(1, 28),  effectId(1, 27),  effectId(1, 26),  effectId(1, 25),  effectId(1, 24),
    effectId(1, 22),  effectId(1, 23),  effectId(1, 21),  effectId(1, 20),  effectId(1, 35),
    effectId(1, 34),  effectId(1, 32),  effectId(1, 33),  effectId(1, 31),  effectId(5, 321),
    effectId(5, 320), effectId(5, 318), effectId(5, 319), effectId(5, 317), effectId(5, 326),
    effectId(5, 325), effectId(5, 323), effectId(5, 324), effectId(5, 322), effectId(5, 327),
    effectId(5, 328), effectId(2, 109), effectId(2, 110), effectId(2, 117)};
static_assert(sizeof(kRg42EffectIds) / sizeof(u32) == 49);
constexpr auto kRg42Effects = packEffectIds(kRg42EffectIds);

constexpr u8 kRg42WeaponJoints[] = {40,   0,    41,   0,    13,   0,    17,   0,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr CameraViewParam kRg42Views[] = {{280.0f, 280.0f, 1000.0f, 180.0f, 430.0f},
                                          {880.0f, 880.0f, 1000.0f, 180.0f, 390.0f},
                                          {280.0f, 0.0f, 1000.0f, 180.0f, 430.0f},
                                          {880.0f, 0.0f, 1000.0f, 180.0f, 390.0f}};
// The ride check records, mode × 3 + wait type: the same pair in every mode.
constexpr f32 kRideFirst[uRigant::kRideCheckNum] = {280.0f, 80.0f, 220.0f, 90.0f,
                                                    180.0f, 75.0f, 180.0f, 75.0f};
constexpr f32 kRideOther[uRigant::kRideCheckNum] = {300.0f, 70.0f, 300.0f, 120.0f,
                                                    120.0f, 90.0f, 120.0f, 90.0f};
// Indexed by getRideCheckTable(). Mode 2 with wait type 1 gives 2 × 3 + 1 = 7, which is
// kRideOther; wait type 0 lands on kRideFirst in each mode.
constexpr const f32* kRideRecords[uRg42::kModeNum * 3] = {kRideFirst, kRideOther, kRideOther, kRideFirst,
                                                          kRideOther, kRideOther, kRideFirst, kRideOther,
                                                          kRideOther, kRideFirst, kRideOther, kRideOther};

/// One part: its display bits, the hit node kind that damages it, the node switched off at its break,
/// its break joint, piece, synchro bit, the blade's effect and its trail (type, request index).
struct Rg42PartEntry {
    // Display bits for the three looks of a part, of which setPartDisplay() shows one at a time. A
    // part without a removed look simply vanishes when it breaks.
    u8 mIntact, mDamaged, mRemoved;
    u8 mNode;
    u8 mOffNode;
    u8 mJoint;
    u8 mPiece;
    // Synchro bit for the effects tied to the broken part; breakParts() starts the burst with it
    // and updateBrokenPartSmoke() reads the same field through a member pointer.
    u32 mSynchro;
    // Besides naming the effect, a non-zero value is the test in breakParts() for whether the part
    // is a blade's cover, so the two fields after it matter only then.
    u32 mBladeEffect;  // 0: no blade
    u8 mTrailType;
    u8 mBladeIndex;
};
// The row number is the part number used for part life, break requests and the masks of broken
// parts, so rows can't be reordered on their own. Parts 2, 3, 7, 8 and 9 cover blades. Parts 4 and
// 7, 5 and 8, and 6 and 9 share a synchro bit pair by pair. The trail types run from 2 to 6, the
// same types requestExtraSets() loads; a new type has to be added there and in releaseExtraSets().
constexpr Rg42PartEntry kRg42Parts[uRg42::kPartNum] = {
    {29, 45, kRg42NoNode, 13, 13, 30, 1, 0x400, 0, 0, 0},
    {24, 44, kRg42NoNode, 14, 14, 35, 0, 0x800, 0, 0, 0},
    {33, 47, 40, 3, kRg42NoNode, 32, 3, 0x1000, 0x06000044, 3, 0},
    {28, 46, 39, 5, kRg42NoNode, 37, 2, 0x2000, 0x06000043, 2, 1},
    {19, 49, kRg42NoNode, 15, 15, 13, 5, 0x4000, 0, 0, 0},
    {13, 48, kRg42NoNode, 16, 16, 18, 4, 0x8000, 0, 0, 0},
    {7, 50, kRg42NoNode, 18, 18, 8, 6, 0x10000, 0, 0, 0},
    {22, 52, 42, 7, kRg42NoNode, 14, 8, 0x4000, 0x06000047, 5, 3},
    {16, 51, 43, 9, kRg42NoNode, 19, 7, 0x8000, 0x06000046, 6, 2},
    {10, 53, 41, 11, kRg42NoNode, 9, 6, 0x10000, 0x06000045, 4, 4}};

// Finds the part that a hit node wears down, or -1 for a node that belongs to no part. Node 7, for
// example, is found in row 7, while node 13 is found in row 0, so node and part numbers must not
// be mixed up.
s32 rg42PartOfNode(u32 node) {
    for (u32 part = 0; part < uRg42::kPartNum; ++part) {
        if (kRg42Parts[part].mNode == node)
            return s32(part);
    }
    return -1;
}

// The largest mech's character record; the story and trial records differ only in `life`.
cCharParamData largeRecord(s32 life) {
    // Value-initialised, so any field not set below is zero.
    cCharParamData record{};
    record.mLifeMax = life;
    record.mEnergyMax = 9999;
    record.mWeight = 10000;
    record.mAnchorReaction = 3;
    record.mDestructionLevel = 0x08013E74;
    record.mShrinkPointMax = 30000;
    record.mShrinkPointRecover = 100;
    record.mBlownPointMax = 30000;
    record.mBlownPointRecover = 10000;
    for (u32 part = 0; part < uRg42::kPartNum; ++part) {
        // Parts 2 and 3 get half as much life again as the others. These values don't depend on
        // `life`, so parts are as tough in a trial battle as in the story.
        record.mPartsLife[part] = part == 2 || part == 3 ? 45000 : 30000;
        record.mPartsBreakScore[part] = 10000;
    }
    record.mSpirit = 10;
    record.mEnergyNmlDec = record.mEnergyColdDec = 1;
    record.mEnergyNmlDecTimerMax = record.mEnergyColdDecTimerMax = 3;
    record.mAttackRange[0] = 5000;
    record.mAttackRange[1] = 7000;
    record.mAttackRange[2] = 10000;
    record.mViewRange = -1;
    record.mViewAngle = 4096;
    record.mDetectionRange = -1;
    record.mLostTimeLimit = 300;
    record.mFearLimit = 30000;
    record.mTerritory = -1;
    record.mAutoGuardRatio = 10;
    record.mHearingRange = -1;
    record.mPatrolArea = 30000;
    record.mDefeatScore = 20000;
    record.mSecondScore = 10000;
    return record;
}

// Both records are static because the mech is given the address of one of them in
// setupModelParams(); the trial record has half the body life.
const cCharParamData kRg42Param = largeRecord(600000);
const cCharParamData kTrialParam = largeRecord(300000);

// Builds one attack record from the values that differ between attacks; the hit-back time and
// speed are the same for all of them.
constexpr cHitParamRecord rg42Attack(s32 point, s16 shrink, s16 blown, s16 stop, s16 muteki, u64 attribute,
                                     u32 level) {
    cHitParamRecord record;
    record.Point = point;
    record.ShrinkPoint = shrink;
    record.BlownPoint = blown;
    record.HitStopTimer = stop;
    record.HitBackTimer = 10;
    record.HitBackSpeed = 3.0f;
    record.MutekiTimer = muteki;
    record.Attribute = attribute;
    record.DestructionLevel = level;
    return record;
}
// Row 0 is for normal play and row 1 for trial battles. The second row halves the damage, such as
// 25000 to 12500, and leaves the other values alone, so an edit to one row usually needs its twin
// changed too.
constexpr cHitParamRecord kAttacks[2][6] = {{rg42Attack(5000, 10000, 10000, 6, 25, 0x100000020ull, 0x100),
                                             rg42Attack(20000, 31000, 31000, 6, 30, 0x20, 0x200),
                                             rg42Attack(5000, 10000, 10000, 6, 30, 0x100000004ull, 0x100),
                                             rg42Attack(25000, 10000, 10000, 6, 30, 0x20, 0x200),
                                             rg42Attack(5000, 5000, 20000, 3, 5, 0x200000004ull, 0x200),
                                             rg42Attack(10000, 10000, 31000, 6, 30, 0x100000004ull, 0x200)},
                                            {rg42Attack(2500, 10000, 10000, 6, 25, 0x100000020ull, 0x100),
                                             rg42Attack(10000, 31000, 31000, 6, 30, 0x20, 0x200),
                                             rg42Attack(2500, 10000, 10000, 6, 30, 0x100000004ull, 0x100),
                                             rg42Attack(12500, 10000, 10000, 6, 30, 0x20, 0x200),
                                             rg42Attack(2500, 5000, 20000, 3, 5, 0x200000004ull, 0x200),
                                             rg42Attack(5000, 10000, 31000, 6, 30, 0x100000004ull, 0x200)}};

// Set record shared by the objects the mech spawns about itself. They differ in type: 0x04 gives a
// shield plate and 0x02 the barrier.
cObjSetRecord setRg42Record(u8 type) {
    cObjSetRecord record;
    record.mState = 3;
    record.mControlStatus = 5;
    record.mEnabled = 1;
    record.mGroup = 0x06;
    record.mId = 0x00;
    record.mType = type;
    return record;
}

}  // namespace

// Settles what depends on the kind of battle: the character record and the attack row are both
// picked here from isTrialBattle(). The plates, the barrier and the start state wait for init().
uRg42::uRg42() {
    mId = 0x42;
    mpResMan = &sResMan;
    mScrAdj.setup(550.0f, 700.0f, ZeVector3(0.0f, -1300.0f, 0.0f), 0x106000, 1);
    setupModelParams();
    resetParts();
    // The count comes from one row, so both rows of kAttacks must keep the same length.
    setAttackParams(kAttacks[cGameAreas::isTrialBattle() ? 1 : 0], u32(std::size(kAttacks[0])));
    mpWepJointTable = kRg42WeaponJoints;
    // Record 0 is mode 0 with wait type 0; getRideCheckTable() gives the record for other modes
    // and wait types.
    setRideCheckRange(kRideRecords[0]);
    mUCharFlag0 |= Flag0NoCull;
    mUCharFlag1 |= Flag1AreaOverForceOff;
    mBladeLength = kBladeLength;
}

uRg42::~uRg42() {
    // The engine and the looping sounds are stopped before the resources go, since the sounds play
    // from banks that belong to them. dieStandard() stops the same set, but a mech can be
    // destroyed without passing through its death.
    mEngine.stop(*this);
    stopSeOfMech(91);
    if (sVelderSound* sound = sounds())
        sound->stopSeByName(kBankName, 83, this);
    stopSeOfMech(111);
    releaseResourcesOnce(&sResMan, &releaseExtraSets);
}

// The one list of the model's files, used both to request them and to bind them, so the two can't
// drift apart.
RigantModelFiles uRg42::files() {
    RigantModelFiles list;
    list.mOtherNum = 3;
    list.mpModel = "model\\rg\\rg42\\rg42";
    list.mpMotion = "motion\\rg\\rg42\\rg42";
    list.mpObjAdj = "collision\\rg\\rg42\\rg42";
    list.mpHit = "collision\\rg\\rg42\\rg42";
    list.mpSound[0] = kBankName;
    list.mpSound[2] = "SWP\\SWP4200\\SWP4200";
    list.setEffects(kRg42Effects);
    list.mpRequestOthers = [](cResMan& set) {
        // The engine sounds start at slot 0 of the other files; bindResources() passes the same 0,
        // and the two must agree.
        return RigantEngineSe::requestSlots(set, 0, "EG_RG4200_01", "EG_RG4200_01",
                                            "RG_ENGINE\\RG42_ENGINE_01\\EG_RG4200_01");
    };
    // The sets of the spawned objects and shells are requested through this hook and are not part
    // of sResMan, which is why they need their own release.
    list.mpRequestExtra = &requestExtraSets;
    return list;
}

bool uRg42::requestResources() { return rigant_model::requestResources(sResMan, files()); }

void uRg42::releaseResources() {
    sResMan.release();
    releaseExtraSets();
    uRigant::releaseCommonResources();
}

// Asks for the sets in order and stops at the first that answers false, so later ones are not
// asked for in that call. True means that each set answered true. Whatever is added here must also
// be released in releaseExtraSets(), with the same type number.
bool uRg42::requestExtraSets() {
    if (!uOmRgParts37::requestResources() || !uOmShieldPlate::requestResources() ||
        !uOm0002::requestResources() || !uShellEffect00::requestResources(24) ||
        !uShellEffect09::requestResources(3) || !uShellEffect12::requestResources(0))
        return false;
    for (u8 type = 2; type <= 6; ++type) {
        if (!uShellEffect15::requestResources(type))
            return false;
    }
    return uShellModel0A::requestResources(2) && uShellModel11::requestResources();
}

// Mirror of requestExtraSets(), type by type. It is reached from releaseResources() and, as a
// callback, from the destructor.
void uRg42::releaseExtraSets() {
    uOmRgParts37::releaseResources();
    uOmShieldPlate::releaseResources();
    uOm0002::releaseResources();
    uShellEffect00::releaseResources(24);
    uShellEffect09::releaseResources(3);
    uShellEffect12::releaseResources(0);
    for (u8 type = 2; type <= 6; ++type)
        uShellEffect15::releaseResources(type);
    uShellModel0A::releaseResources(2);
    uShellModel11::releaseResources();
}

bool uRg42::bindResources() { return rigant_model::bindWithEngineSlots(*this, sResMan, files(), mEngine, 0); }

void uRg42::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uRigant::registerProperties(list);
    // Registers a single flag when no count is given and an array when there is one.
    const auto flag = [&](const char* name, bool* field, u32 count = 0) {
        if (count)
            list.add(P(name, P::TypeBool, 0, this, field, count));
        else
            list.add(P(name, P::TypeBool, 0, this, field));
    };
    const auto real = [&](const char* name, f32* field) { list.add(P(name, P::TypeF32, 0, this, field)); };
    // The properties added from here to endPages() belong to this class's own pages; those of the
    // base are already in the list.
    rigant_model::beginPages(*this, list, "Rg42", "Rg42 Param");
    list.add(P("mMode", P::TypeU8, 0, this, &mMode));
    list.add(P("mHopeMode", P::TypeU8, 0, this, &mHopeMode));
    flag("mIsUpdateHit", &mIsUpdateHit);
    flag("mIsBarrierReq", &mIsBarrierReq);
    flag("mIsRiseEndReq", &mIsRiseEndReq);
    flag("mIsRiseEnd", &mIsRiseEnd);
    flag("mIsDropEndReq", &mIsDropEndReq);
    flag("mIsDropEnd", &mIsDropEnd);
    flag("mIsCastOff", &mIsCastOff);
    flag("mIsBladeAppearReq", mIsBladeAppearReq, kBladeNum);
    flag("mIsBladeBlurAppearReq", mIsBladeBlurAppearReq, kBladeNum);
    flag("mIsBladeBlurOffReq", mIsBladeBlurOffReq, kBladeNum);
    real("mBladeLength", &mBladeLength);
    real("mMissileInterval", &mMissileInterval);
    real("mMineInterval", &mMineInterval);
    real("mHomingLaserInterval", &mHomingLaserInterval);
    real("mSpreadInterval", &mSpreadInterval);
    list.add(P("mShotInterval", P::TypeF32, 0, this, mShotInterval, 2));
    real("mIntMineInterval", &mIntMineInterval);
    real("mMoveBodyCalcRatio", &mMoveBodyCalcRatio);
    real("mOffTimer", &mOffTimer);
    real("mBarrierTimer", &mBarrierTimer);
    real("mUpdateHitInterval", &mUpdateHitInterval);
    list.add(P("mCalcSpeed", P::TypeVector3, 0, this, &mCalcSpeed));
    list.add(P("mHomingTargetPos", P::TypeVector3, 0, this, &mHomingTargetPos));
    flag("mIsJetEfcLegR", &mIsJetEfcLegR);
    flag("mIsJetEfcLegL", &mIsJetEfcLegL);
    flag("mIsJetEfcLegC", &mIsJetEfcLegC);
    flag("mIsJetEfcArmR", &mIsJetEfcArmR);
    flag("mIsJetEfcArmL", &mIsJetEfcArmL);
    // The listed name is mAccele, but the value shown and edited is the engine's level.
    list.add(P("mAccele", P::TypeS32, 0, this, &mEngine.mLevel));
    real("mDieRotY", &mDieRotY);
    flag("mIsGuard", &mIsGuard);
    flag("mIsGuardEfc", &mIsGuardEfc);
    rigant_model::endPages(*this, list, sResMan);
}

void uRg42::setupModelParams() { applyCharParam(cGameAreas::isTrialBattle() ? &kTrialParam : &kRg42Param); }

const f32* uRg42::getRideCheckTable() const {
    // Combines mode and wait type into one index; a result past the table gives null, which the
    // caller has to expect.
    const u32 record = u32(mMode) * 3 + mRideWaitType;
    return record < kModeNum * 3 ? kRideRecords[record] : nullptr;
}

const CameraViewParam* uRg42::getCameraViewTable(u32& count) const {
    count = u32(sizeof(kRg42Views) / sizeof(kRg42Views[0]));
    return kRg42Views;
}

void uRg42::setPartDisplay(u32 part, u8 state) {
    if (part >= kPartNum)
        return;
    // State 0 is intact, 1 damaged and 2 broken. Each bit is set from a comparison, so turning one
    // look on turns the others off in the same call. For part 2, state 1 shows bit 47 and hides 33
    // and 40.
    const Rg42PartEntry& entry = kRg42Parts[part];
    setPartsDisp(entry.mIntact, state == 0);
    setPartsDisp(entry.mDamaged, state == 1);
    if (entry.mRemoved != kRg42NoNode)
        setPartsDisp(entry.mRemoved, state == 2);
}

void uRg42::resetParts() {
    for (u32 part = 0; part < kPartNum; ++part)
        setPartDisplay(part, 0);
}

// Once at start (not in demo mode 1), after the base: afloat, its twelve shield plates and its barrier; a
// boss also fogs the arena's view.
void uRg42::init() {
    // Leaves before the base start as well, so in this demo mode the mech has no plates, no
    // barrier and no advance of mRno0.
    if (mDemoMode == 1)
        return;
    // Drops any old engine sound handle before the base start runs.
    mEngine.mHandle.reset();
    uRigant::init();
    ++mRno0;
    if (mControlStatus == ControlNone)
        uCharacter::requestAction(5, 0);
    // Keeps the jump out of its rise and ground phases while the mech hovers; dieStandard() later
    // moves it out of this phase to make the mech fall.
    mJump.mRno = cJump::PhaseOff;
    spawnPlates();
    spawnBarrier();
    if (isBossUse()) {
        if (sCamera* camera = sCamera::spInstance)
            camera->getViewport(0).setFog(ZeVector4(0.0f, 0.0f, 0.0f, 0.8f), 10000.0f, 30000.0f);
    }
}

// The twelve shield plates about the mech, six of each of the two kinds.
void uRg42::spawnPlates() {
    // One record serves for all twelve: only its two parameters change, the place from 0 to 5 and
    // the kind, 0 or 1.
    cObjSetRecord record = setRg42Record(0x04);
    for (u32 kind = 0; kind < 2; ++kind) {
        for (u32 i = 0; i < 6; ++i) {
            record.mParam[0] = i;
            record.mParam[1] = kind;
            uCharacter* unit = nullptr;
            // A failed spawn loses that one plate and the loop goes on with the next.
            if (!spawnFromSetRecord(record, &unit) || !unit)
                continue;
            if (auto* plate = zeCast<uOmShieldPlate>(unit)) {
                // The link back to the mech is set after the spawn has returned, so a plate's own
                // code can't count on mpMaster while it is being spawned.
                plate->mpMaster = this;
                plate->mDemoMode = mDemoMode;
            }
        }
    }
}

void uRg42::spawnBarrier() {
    uCharacter* unit = nullptr;
    // Without a barrier object the mech still runs; its barrier requests are kept in its own
    // fields.
    if (!spawnFromSetRecord(setRg42Record(0x02), &unit) || !unit)
        return;
    if (auto* barrier = zeCast<uOm0002>(unit)) {
        barrier->mpMech = this;
        barrier->mDemoMode = mDemoMode;
    }
}

// Each frame after the base: shots, ready timers, hover speed, the guard, the body and blade hit nodes, the
// jets and the layer-3 pose. A boss starts the cast-off music once its delay runs out.
void uRg42::update() {
    const f32 step = frameStep();
    // Cleared ahead of the base update, so a guard holds after this frame only if something sets
    // it again during the frame. isHitBlocked() reads the result.
    mIsGuard = false;
    uRigant::update();
    updateShots();
    updateReadyTimers();
    updateHoverSpeed();
    // The attack nodes take new hit ids at an interval that shortens with the difficulty.
    mUpdateHitInterval -= step;
    if (mUpdateHitInterval <= 0.0f) {
        mIsUpdateHit = true;
        // Added rather than assigned, so the overshoot is kept and the average interval stays
        // exact. At difficulty 0, with 0.5 frames left and a step of 1, the timer reaches -0.5 and
        // restarts at 19.5.
        mUpdateHitInterval += difficultyValue(20.0f, 10.0f, 7.0f, 5.0f, 10.0f);
    }
    // The guard and the nodes come after mIsUpdateHit has been decided and before it is cleared
    // below; moved outside that span, the node updates would miss the frame on which new hit ids
    // are due.
    updateGuard();
    updateBodyNodes();
    updateBladeNodes();
    if (mMode == 2)
        mSynchroFlag |= 0x8000000;
    updateHoverDashEffect();
    updateJets();
    updateLayer3Pose();
    // Makes the signal last one frame. Left set, it would ask for new hit ids on each frame and
    // defeat the interval.
    mIsUpdateHit = false;
    if (isBossUse() && mIsCastOffBgmReq && !mIsCastOffBgm) {
        mCastOffBgmTimer -= step;
        if (mCastOffBgmTimer <= 0.0f) {
            if (sVelderSound* sound = sounds()) {
                if (sound->prepareBgm(-1, 97))
                    sound->startBgm(-1, nullptr);
                sound->setBgmVolume(-1, 127, 0, 0);
                sound->checkBgmState();
            }
            // Latches even when there is no sound system, so the music is tried once and the timer
            // stops counting.
            mIsCastOffBgm = true;
        }
    }
}

void uRg42::afterTransform() {
    aimBody();
    updateBounds();
}

f32 uRg42::difficultyValue(f32 d0, f32 d1, f32 d2, f32 d3, f32 other) const {
    const sInfoManager* info = sInfoManager::spInstance;
    // With no info manager the value 255 matches no case and the last argument is used, as it is
    // for any difficulty outside 0 to 3. For the hit interval in update() that means 10 frames.
    switch (info ? info->mGame.mSingleWork.mDifficulty : 255) {
    case 0:
        return d0;
    case 1:
        return d1;
    case 2:
        return d2;
    case 3:
        return d3;
    default:
        return other;
    }
}

ZeVector3 uRg42::jointPos(u32 joint) const {
    ZeVector3 at;
    getJointWorldPos(at, joint);
    return at;
}

void uRg42::playSe(s32 se, s32 joint) {
    // Plays from sound slot 0 of the bound resources, which files() fills with the mech's own
    // bank; before binding there is no item and the call does nothing.
    if (sVelderSound* sound = sounds(); sound && mpResMan && mpResMan->getItem())
        sound->playSeJoint(mpResMan->getSound(0), se, this, this, joint, this, 0);
}

void uRg42::stopSeOfMech(s32 se) {
    if (sVelderSound* sound = sounds())
        sound->stopSeByNameOfUnit(kBankName, se, this);
}

void uRg42::requestEffectKind6OnMech(u32 id, u32 synchro) {
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind6(id, nullptr, nullptr, this, 0, synchro, 0, kEffectLine, -1);
}

// A hit on a part node wears that part down as well as the body: below half its life it shows its damage
// (an arm also starts smoking), and a spent part's node goes off.
bool uRg42::damagePartHook(u32 node, s32 damage, u32, u32) {
    // Every path returns true: the part's wear is an addition and never a reason to refuse the
    // hit.
    const s32 found = rg42PartOfNode(node);
    if (found < 0 || !mpCharParam)
        return true;
    const u32 part = u32(found);
    // A part already broken, or with its break finished, takes no more wear, so further hits can't
    // break it twice.
    if (isPartsBreak(part) || mIsPartsBreakEnd[part])
        return true;
    // Damage is passed negated because damagePart() takes a change in life. True means that life
    // is left.
    const bool whole = damagePart(part, -damage);
    if (whole) {
        // Strictly below half: a part with 30000 life changes its look at 14999 and not at 15000.
        // The integer division gives 22500 for parts 2 and 3.
        if (getPartsLife(part) < getPartsLifeMax(part) / 2) {
            setPartDisplay(part, 1);
            // Only the two arms have smoke. The flag keeps later hits from starting it again, and
            // it also makes keepPilotedEffects() stop raising that arm's light bit.
            if (part <= 1 && !mIsArmSmoke[part]) {
                mIsArmSmoke[part] = true;
                if (sVelderEffect* effect = effects())
                    effect->requestEffectKind1(part == 0 ? 0x0100001D : 0x0100001C, nullptr, nullptr, this, 0,
                                               1, u8(part), 0, kEffectLine);
            }
        }
        return true;
    }
    // Covers name no node to switch off; once they are broken, hits on their node end at the check
    // further up.
    if (kRg42Parts[part].mOffNode != kRg42NoNode)
        switchOffHitNode(kRg42Parts[part].mOffNode);
    return true;
}

// Breaks each part whose break was requested this frame: its node off, its broken look, the broken-off part
// thrown from its joint and a burst; a cover also bares its blade, which gets a trail and its sounds.
void uRg42::breakParts() {
    sVelderEffect* effect = effects();
    // Runs over all the parts a character record can have, not just this mech's. A request for a
    // part past the table is still taken and closed by endPartBreak(), with joint 0, so it doesn't
    // stay pending.
    for (u32 part = 0; part < cCharParamData::kPartsNum; ++part) {
        if (!takePartBreakReq(part))
            continue;
        u32 joint = 0;
        if (part < kPartNum) {
            const Rg42PartEntry& entry = kRg42Parts[part];
            joint = entry.mJoint;
            if (entry.mOffNode != kRg42NoNode)
                switchOffHitNode(entry.mOffNode);
            setPartDisplay(part, 2);
            // Taken from the part's own joint so that the thrown piece starts where the part was,
            // turned the same way.
            ZeMatrix matrix;
            getJointMatrix(matrix, joint);
            uOmRgParts::spawnFromCharacter(this, entry.mPiece, 2, matrix);
            requestPartBurst(effect, joint, entry.mSynchro, false);
            // Part 7, for example, starts effect 0x06000047, a trail of type 5 and blade 3. The
            // blade is requested even if no memory is left for the trail.
            if (entry.mBladeEffect) {
                requestEffectKind6OnMech(entry.mBladeEffect, 0);
                if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect15))) {
                    // Built in place in memory from the unit allocator, then handed to the shell
                    // line, which runs it from there. It takes the mech's control status so that
                    // it counts for the same side.
                    auto* trail = new (memory) uShellEffect15(this, kSynchroBlade, entry.mTrailType);
                    trail->mControlStatus = mControlStatus;
                    if (sUnit* units = sUnit::spInstance)
                        units->addUnit(kShellLine, trail);
                }
                mIsBladeAppearReq[entry.mBladeIndex] = true;
                mSynchroFlag |= kSynchroBlade;
                playSe(60, 0);
                playSe(61, 0);
            } else {
                playBankSe47(0);
            }
        }
        endPartBreak(effect, 4, joint, 0);
    }
}

void uRg42::updateBrokenPartSmoke() {
    rigant_model::linkBrokenParts(*this, kPartNum, kRg42Parts, &Rg42PartEntry::mSynchro);
}

void uRg42::checkMovePartsBreak() {
    // The third broken part in this range sets the flag, and it is not cleared here.
    // checkJumpPartsBreak() uses the same range and limit, so both flags come due on the same
    // break.
    if (countBrokenParts(4, 9) > 2)
        mIsMovePartsBreak = true;
}

void uRg42::checkJumpPartsBreak() {
    if (countBrokenParts(4, 9) > 2)
        mIsJumpPartsBreak = true;
}

void uRg42::checkDurabilityPartsBreak() {
    // Counts the five parts that cover no blade, so losing covers alone never sets this flag.
    if (countBrokenParts({0u, 1u, 4u, 5u, 6u}) > 2)
        mIsDurabilityPartsBreak = true;
}

// On the start-up signal: the lights of the parts still whole (an arm's smoke cleared) and the body's light.
void uRg42::onPublicReq0() {
    sVelderEffect* effect = effects();
    // Parts 4, 5 and 6 have no light. The arms get synchro bits of their own, 2 and 4, so each can
    // go out alone; the others follow bit 1.
    const struct {
        u32 mPart, mId, mSynchro;
    } lights[] = {{0, 0x0100001A, 2}, {1, 0x0100001B, 4}, {2, 0x01000019, 1}, {3, 0x01000018, 1},
                  {7, 0x01000016, 1}, {8, 0x01000017, 1}, {9, 0x01000015, 1}};
    for (const auto& light : lights) {
        if (mIsPartsBreakEnd[light.mPart])
            continue;
        // Forgetting the smoke lets the arm's light bit be raised again, and a later hit that
        // finds the arm below half its life will start the smoke anew.
        if (light.mPart <= 1)
            mIsArmSmoke[light.mPart] = false;
        if (effect)
            effect->requestEffectKind1(light.mId, nullptr, nullptr, this, 0, light.mSynchro, u8(light.mPart),
                                       0, kEffectLine);
    }
    // The body's light belongs to no part and passes 255 where the others pass their part number.
    if (effect)
        effect->requestEffectKind1(0x01000014, nullptr, nullptr, this, 0, 1, 255, 0, kEffectLine);
    mSynchroFlag |= 1;
}

void uRg42::keepPilotedEffects() {
    // Stops raising the bits once nobody pilots the mech or its death has begun.
    if (!(mStatus & kStatusPiloted) || mRno1 == ModeDie)
        return;
    mSynchroFlag |= 1;
    // An arm's light bit is raised only while the arm isn't smoking. The smoke itself was
    // requested on bit 1, so it goes on while the light's bit is left out.
    if (!mIsArmSmoke[0])
        mSynchroFlag |= 2;
    if (!mIsArmSmoke[1])
        mSynchroFlag |= 4;
}

void uRg42::onAttackHitEffect(cHitTree::Node* node) {
    const s32 index = mHit.indexOf(node);
    // A node that is not in this mech's own hit tree gets neither sound nor effect.
    if (index < 0)
        return;
    const bool shield = u32(index) == kShieldNode;
    // Besides the armoured kinds of node, any node counts as armour while either of the two flags
    // is set. The shield is tested first below, so it keeps its own effect and sound in that case
    // too.
    const bool armour = isArmourNodeKind(u32(index)) || (mUCharFlag0 & (Flag0ShrinkOut | Flag0BlownOut));
    const u32 id = shield ? 0x1A : armour ? 0x01 : 0x07;
    if (sVelderSound* sound = sounds())
        sound->playSeByNameJoint(kBankName, shield ? 114 : 116, this, this, -1, this, 0);
    spawnAttackHitEffect(node, id, nullptr);
}

void uRg42::receiveHit(cHitTree::Node* damage, cHitTree::Node* rg42Attack, cUnit* attacker) {
    // The base deals with the hit first; the flag is then added for shots that strike a piloted
    // mech, whatever came of the hit.
    uRigant::receiveHit(damage, rg42Attack, attacker);
    if ((mStatus & kStatusPiloted) && attacker && rigant_model::isProjectile(attacker))
        mMomentFlag |= kMomentShellHit;
}

// Whether a hit is turned away: always on the shield node or while guarding; a shell (not a blade's trail)
// by the barrier at the record's auto-guard chance, which raises the barrier for 4 frames.
bool uRg42::isHitBlocked(u32 node, const cUnit* attacker) const {
    if (node == kShieldNode || mIsGuard)
        return true;
    const bool shell = zeCast<uShellEffect>(attacker) && !zeCast<uShellEffect15>(attacker);
    if (!shell && !zeCast<uShellModel>(attacker))
        return false;
    sVelderMain* main = sVelderMain::getInstance();
    const s32 ratio = mpCharParam ? mpCharParam->mAutoGuardRatio : 0;
    // With a ratio of 10, rolls 0 to 9 out of 100 block the shell, one in ten. Without the main
    // system the fixed 10 is not below that ratio, so the shell gets through; without a character
    // record the ratio is 0 and no roll blocks.
    const u32 roll = main ? main->rand() : 10u;
    if (ratio <= s32(roll % 100u))
        return false;
    // The request is raised although the method is const, so asking whether a hit is blocked has
    // an effect: a second call for the same hit would roll again and could raise the barrier.
    mIsBarrierReq = true;
    mBarrierTimer = 4.0f;
    return true;
}

bool uRg42::keepsAliveOnLethalHit(u32 flags, u32 flags2) {
    // The mech can die only after its cast-off, and then only from a hit carrying one of these two
    // flags. Any other lethal hit leaves it alive and raises the barrier, as a blocked shell does.
    if (mIsCastOff && ((flags & (1u << 13)) || (flags2 & (1u << 1))))
        return false;
    mIsBarrierReq = true;
    mBarrierTimer = 4.0f;
    return true;
}

// The largest mech's death: the current mode's motion into the fall, a blast where it lands (or after 30
// frames) with its engine, sounds and any boss music stopped, a second blast on landing or after 120 frames,
// then 30 frames on it is removed, or as a boss counts its defeat. A boss circles the death camera about it.
// Never reports the end to the death mode.
bool uRg42::dieStandard() {
    // mRno3 holds the step: 0 picks the way down, 1 and 2 play motions, 3 waits for the first
    // blast, 4 for the second, and 5 counts down to the end.
    const f32 step = frameStep();
    const bool landed = mJump.mRno == cJump::PhaseGround;
    const auto fall = [&] {
        play(109);
        mFTimer0 = 30.0f;
        // The hovering mech has its jump switched off by init(); putting it in the rise phase with
        // no speed lets it drop, and also clears an old ground phase that step 3 would take for a
        // landing.
        mJump.mRno = cJump::PhaseRise;
        mJump.mSpd = 0.0f;
        mUCharFlag0 |= kFlag0Death;
        mRno3 = 3;
    };
    const auto blast = [&] {
        // The flag silences the effect and the sound alike, while the steps and their timers go on
        // as usual.
        if (mUCharFlag0 & kFlag0NoBlast)
            return;
        if (sVelderEffect* effect = effects()) {
            const ZeVector3 at = getPos();
            effect->requestEffect(8, &at, nullptr, this, 0, 0, 0, kEffectLine);
        }
        if (sVelderSound* sound = sounds())
            sound->playSeByNameAt(kCommonWeaponBank, 27, this, getPos(), this, 0);
    };
    switch (mRno3) {
    // Each mode has its own way down: mode 0 falls at once, the others through motion 146 (modes 2 and 3
    // after a motion of their own).
    case 0:
        mStatus |= kStatusLocked;
        switch (mMode) {
        case 0:
            fall();
            break;
        case 1:
            play(146);
            mRno3 = 2;
            break;
        case 2:
            play(147);
            mRno3 = 1;
            break;
        default:
            play(149);
            mRno3 = 1;
            break;
        }
        break;
    case 1:
        if (isLayer0Ended()) {
            play(146);
            mRno3 = 2;
        }
        break;
    case 2:
        if (isLayer0Ended())
            fall();
        break;
    case 3:
        mFTimer0 -= step;
        // The timer is the fallback for a mech still in the air after 30 frames, so the death
        // can't hang on a landing that never comes.
        if (mFTimer0 <= 0.0f || landed) {
            mRno3 = 4;
            mFTimer0 = 120.0f;
            blast();
            mEngine.stop(*this);
            stopSeOfMech(91);
            if (sVelderSound* sound = sounds())
                sound->stopSeByName(kBankName, 83, this);
            stopSeOfMech(111);
            if (isBossUse()) {
                if (sVelderSound* sound = sounds())
                    sound->stopBgm(-1, 0, 30, 1);
            }
        }
        break;
    case 4:
        mFTimer0 -= step;
        // A mech that ended the step before by landing, and is still on the ground, passes here on
        // the next frame; the 120 frames are for one whose first blast went off in the air.
        if (landed || mFTimer0 <= 0.0f) {
            mRno3 = 5;
            blast();
            mFTimer0 = 30.0f;
        }
        break;
    default:
        mFTimer0 -= step;
        if (mFTimer0 <= 0.0f) {
            if (!isBossUse()) {
                end();
            } else if (sInfoManager* info = sInfoManager::spInstance) {
                info->addBossDefeat();
            }
        }
        break;
    }
    // Outside the switch, so the camera circles from the first frame of the death, through the
    // motions and the fall as well.
    if (isBossUse())
        updateDeathCamera();
    return false;
}

// Each frame of a boss's death: the local camera circles the mech's body joint at 2000 across and 1000 up,
// a degree a frame, with the reticle and action prompt hidden.
void uRg42::updateDeathCamera() {
    const cPlayer* player = cPlayer::getLocal();
    uCtrlCamera* camera = player ? player->getCtrlCam() : nullptr;
    if (isLive(camera)) {
        const ZeVector3 centre = jointPos(0);
        // The angle starts from the mech's own heading, and the constant turns degrees into
        // radians. At phi 0 the camera stands 2000 along +Z from the joint, at a quarter turn 2000
        // along +X.
        const f32 phi = getAngle().y + mDieRotY * 0.017453292f;
        camera->setFixedView(centre + ZeVector3(2000.0f * std::sin(phi), 1000.0f, 2000.0f * std::cos(phi)),
                             centre);
        if (sVelderMain* main = sVelderMain::getInstance())
            main->setStatusFlag(sVelderMain::StatusNoReticle | sVelderMain::StatusNoActionPrompt);
    }
    // Advances even when there is no live camera. Subtracting a full turn instead of resetting
    // keeps the motion smooth: 360.5 becomes 0.5.
    mDieRotY += frameStep();
    if (mDieRotY > 360.0f)
        mDieRotY -= 360.0f;
}

// Reads and clears in one step, so a request from isHitBlocked() or keepsAliveOnLethalHit() is
// delivered once.
bool uRg42::takeBarrierRequest() { return std::exchange(mIsBarrierReq, false); }

cPilotedMech::BladeRequests uRg42::getBladeRequests() {
    // Hands out the mech's own arrays and blade length by address, not copies. What breakParts()
    // requests is thus seen through them, and they must not be kept longer than the mech lives.
    return {BladeRequests::KindLarge, kBladeNum,          mIsBladeAppearReq, nullptr,
            mIsBladeBlurAppearReq,    mIsBladeBlurOffReq, &mBladeLength};
}
