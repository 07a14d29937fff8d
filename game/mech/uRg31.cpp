/*
 * Sets up a tougher variant of the eight-part mech with a timed run of its own, and an online
 * variant derived from it. Each of the two classes keeps its own static resource set, and its
 * files() copies the parent's list and replaces the entries that differ, so that requesting and
 * binding work from the same list. The constructors assign id, resource set, parameters and
 * tables; init later applies the rules that depend on stage, game mode and control status. The
 * action overrides let the parent act first and then correct the result for enemies, except action
 * 23, which is run here.
 */
#include "uRg31.h"
#include "GameShared.h"

#include "ZeProperty.h"
#include "cCharParam.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cMissionStage.h"
#include "uWeapon.h"
#include "uWp41.h"

#include <array>

constinit ZeClassRecord<uRg31> uRg31::sClassRecord{"uRg31", &uRg04::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg31::kClassId, 0};
constinit ZeClassRecord<uRg81> uRg81::sClassRecord{"uRg81", &uRg31::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg81::kClassId, 0};
cResMan uRg31::sResMan;
cResMan uRg81::sResMan;

namespace {

constexpr u32 kWeaponStage = 0x123;
// Replaces the model record's 6000 on the weapon stage; the record's view range of 8000 is not
// changed along with it.
constexpr s32 kRg31StageDetection = 50000;
constexpr u8 kStageWeapon = 0x41;
// Compare the 30 set in the constructor: a player in a trial battle turns more than eight times as
// fast.
constexpr s16 kTrialTurnSpeed = 256;

constexpr u32 kRg31EffectIds[] = {effectId(0, 4),   effectId(0, 3),   effectId(0, 5),   effectId(0, 6),
                                  effectId(0, 1),   effectId(5, 197), effectId(5, 198), effectId(5, 199),
                                  effectId(5, 200), effectId(5, 201), effectId(5, 202), effectId(5, 203),
                                  effectId(0, 17),  effectId(5, 204), effectId(5, 205), effectId(5, 196),
                                  effectId(0, 18),  effectId(5, 405)};
// Repeats the first seventeen entries of the list above and puts (6, 173) to (6, 180) before the
// closing (5, 405). The shared entries are written out twice, so a change to one list does not
// reach the other.
constexpr u32 kRg81EffectIds[] = {effectId(0, 4),   effectId(0, 3),   effectId(0, 5),   effectId(0, 6),
                                  effectId(0, 1),   effectId(5, 197), effectId(5, 198), effectId(5, 199),
                                  effectId(5, 200), effectId(5, 201), effectId(5, 202), effectId(5, 203),
                                  effectId(0, 17),  effectId(5, 204), effectId(5, 205), effectId(5, 196),
                                  effectId(0, 18),  effectId(6, 173), effectId(6, 174), effectId(6, 175),
                                  effectId(6, 176), effectId(6, 177), effectId(6, 178), effectId(6, 179),
                                  effectId(6, 180), effectId(5, 405)};
constexpr auto kRg31Effects = packEffectIds(kRg31EffectIds);
constexpr auto kRg81Effects = packEffectIds(kRg81EffectIds);

constexpr u8 kRg31WeaponJoints[] = {37,   0,    38,   0,    35,   0,    36,   0,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

/// The eight-part body's records, but record 0 strikes for 300.
const std::array<cHitParamRecord, 3> kRg31AttackRecords = [] {
    // A copy by value, so raising record 0 leaves the eight-part body's own table as it was.
    std::array<cHitParamRecord, 3> records = uRg04::getBodyAttackRecords();
    records[0].Point = 300;
    return records;
}();

/// The stage weapon's table: the weapon's enemy record in every place, firing a third more often.
const std::array<cWeaponParam, cWeaponParam::RecordNum> kStageWeaponTable = [] {
    std::array<cWeaponParam, cWeaponParam::RecordNum> records;
    cWeaponParam record = uWp41::kParam[cWeaponParam::RecordEnemy];
    // The multiplication comes before the integer division, which rounds down: an interval of 30
    // becomes 20, and 10 becomes 6.
    record.ShootInterval = s16(record.ShootInterval * 2 / 3);
    records.fill(record);
    return records;
}();

cCharParamData toughRecord() {
    return rigant_model::groundRecord({.mLifeMax = 5000,
                                       .mWeight = 3000,
                                       .mShrinkPointMax = 2000,
                                       .mBlownPointMax = 3000,
                                       .mPartsLife = {1500, 600, 600, 900, 900, 900, 900, 400},
                                       .mSpirit = 40,
                                       .mEnergyNmlDecTimerMax = 5,
                                       .mEnergyColdDecTimerMax = 5,
                                       .mAttackRange = {600, 2500, 5000},
                                       .mViewRange = 8000,
                                       .mDetectionRange = 6000,
                                       .mDefeatScore = 600,
                                       .mSecondScore = 300});
}

const cCharParamData kRg31Param = toughRecord();

}  // namespace

uRg31::uRg31() {
    mId = 0x31;
    mpResMan = &sResMan;
    mScrAdj.setup(150.0f, 180.0f, ZeVector3(), 0x106000, 1);
    // A virtual call inside a constructor runs the version of the class being built, so this
    // applies kRg31Param even while a uRg81 is under construction.
    setupModelParams();
    resetParts();
    // The table is one static array shared by all instances; changing it at run time would change
    // every mech that points at it.
    mpAttackTable = kRg31AttackRecords.data();
    mpWepJointTable = kRg31WeaponJoints;
    mTurnSpeed = 30;
}

uRg31::~uRg31() {
    stopAllSe();
    releaseResourcesOnce(&sResMan, &releaseExtraSets);
}

RigantModelFiles uRg31::files() {
    RigantModelFiles list = uRg04::files();
    list.mpModel = "model\\rg\\rg31\\rg31";
    list.mpMotion = "motion\\rg\\rg31\\rg31_mot";
    list.setEffects(kRg31Effects);
    return list;
}

// Static, so a derived class hides it instead of overriding it. sResMan and files() are bound to
// this class here, which is why uRg81 needs its own version.
bool uRg31::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg31::bindResources() { return bindClassSet(sResMan, files()); }

void uRg31::registerProperties(ZePropertyList& list) {
    uRg04::registerProperties(list);
    rigant_model::plainPages(*this, list, "Rg31", "Rg31 Param", sResMan);
}

void uRg31::setupModelParams() { rigant_model::applyParams(*this, kRg31Param); }

// Once at start, as the eight-part mech: on its weapon stage the enemy's stage weapon takes its own table
// and the mech a detection range of its own; in a trial battle the player's turns at its own speed.
void uRg31::init() {
    uRg04::init();
    if (mControlStatus == ControlEnemy && cMissionStage::getStageNo() == kWeaponStage) {
        for (uCharacter* carried : mpWp) {
            auto* weapon = zeCast<uWeapon>(carried);
            // The first weapon with this id takes the table and ends the search; a second one
            // would keep its own.
            if (weapon && weapon->mId == kStageWeapon) {
                weapon->setParamTable(kStageWeaponTable.data());
                break;
            }
        }
        // Set whether or not the loop found a stage weapon.
        mCharParam.mDetectionRange = kRg31StageDetection;
    }
    const cGameAreas* area = cGameAreas::getInstance();
    if (area && area->mGameMode == cGameAreas::GameModeTrialBattle && mControlStatus == ControlPlayer)
        mTurnSpeed = kTrialTurnSpeed;
}

void uRg31::dispatchAction() {
    if (mRno2 != 23) {
        uRg04::dispatchAction();
        return;
    }
    // The parent's dispatch is not entered for action 23, so afterAction has to be called here as
    // well.
    actRunTimed();
    afterAction();
}

bool uRg31::actWait() {
    // Taken before the parent's wait, which may turn the mech; restoring it afterwards undoes the
    // turn but keeps the parent's result.
    const ZeQuaternion before = getQuat();
    const bool done = uRg04::actWait();
    if (mControlStatus == ControlEnemy)
        setQuat(before);
    return done;
}

void uRg31::actDash() {
    uRg04::actDash();
    if (mControlStatus == ControlEnemy && !isPuppet())
        turnToward(mTargetPos, kEnemyDashTurn, 0);
}

uRg81::uRg81() {
    // The uRg31 constructor has already run and left its own id and resource set; these two lines
    // replace them, while parameters, attack records and joint table stay shared.
    mId = 0x81;
    mpResMan = &sResMan;
}

uRg81::~uRg81() {
    stopAllSe();
    releaseResourcesOnce(&sResMan, &releaseExtraSets);
}

RigantModelFiles uRg81::files() {
    RigantModelFiles list = uRg31::files();
    // The motion entry is left as inherited, so both models play the rg31 motion file.
    list.mpModel = "model\\rg\\rg81\\rg81";
    list.setEffects(kRg81Effects);
    return list;
}

bool uRg81::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg81::bindResources() { return bindClassSet(sResMan, files()); }

void uRg81::registerProperties(ZePropertyList& list) {
    uRg31::registerProperties(list);
    mOnline.registerPages(*this, list, "uRg81", "uRg81 Param", sResMan);
}
