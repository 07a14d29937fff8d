/*
 * Runs a mech that is a car or a robot, with mMode telling which: 0 is the car, anything else
 * counts as the robot. The per-frame update clears the ram flags, lets the base run its frame,
 * then reads back what the actions set to drive the hit nodes, the speed and the engine sound.
 * Code that changes mMode relies on applyFormSettings to bring turn speed, collision, camera and
 * water probes into line with it. The boarding, start-up, kneel, drive and jump actions step
 * through mRno3, and the pilot's poses are derived from the mech's own motion numbers. The three
 * variant classes at the end reuse all of this and swap the id, the resource set and some file
 * names.
 */
#include "uRg06.h"
#include "GameShared.h"

#include "ZeProperty.h"
#include "cCharParam.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "rHavokConstraintLayout.h"
#include "rSoundRequest.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uOmRgParts.h"
#include "uWeapon.h"

#include <algorithm>
#include <array>
#include <cmath>

// constinit forces constant initialisation, so the record and its parent pointer are valid before
// any dynamic initialiser runs, in whatever order the program's files are initialised. The three
// variants name this record as their parent, in step with the C++ inheritance.
constinit ZeClassRecord<uRg06> uRg06::sClassRecord{"uRg06", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg06::kClassId, 0};
constinit ZeClassRecord<uRg16> uRg16::sClassRecord{"uRg16", &uRg06::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg16::kClassId, 0};
constinit ZeClassRecord<uRg56> uRg56::sClassRecord{"uRg56", &uRg06::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg56::kClassId, 0};
constinit ZeClassRecord<uRg66> uRg66::sClassRecord{"uRg66", &uRg06::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg66::kClassId, 0};
// Each class owns a separate set. A constructor points mpResMan at its own class's set, and the
// matching destructor releases that same set, so a new variant needs its own static here as well.
cResMan uRg06::sResMan;
cResMan uRg16::sResMan;
cResMan uRg56::sResMan;
cResMan uRg66::sResMan;
// The first two values are the head light effect and synchro bit that updateOnline uses for the
// plain model, here handed to the online helper as data.
const RigantOnlineLights uRg56::kLights = {
    0x05000192, 0x8000000, {0x0600009E, 0x0600009F, 0x060000A0, 0x060000A1}, 0x10000000};

namespace {

constexpr s32 kRg06EngineJoint = 15;
constexpr f32 kRg06EngineVolume = 3.0f;
// Hit-node indices: the car attacks with node 12, the robot with nodes 6 and 7. updateRamNodes
// switches them by form, so the two sets are not active together.
constexpr u32 kRamNode = 12;
constexpr u32 kChargeNodes[2] = {6, 7};
// Indices into kRg06AttackRecords; they have to follow the order in which that array is filled.
constexpr u32 kRamRecord = 1;
constexpr u32 kChargeRecord = 0;
constexpr f32 kRobotHeight = 170.0f;
constexpr f32 kSinkMax = 30.0f;
constexpr u16 kEnvironmentSink = 1u << 3;
constexpr u32 kSynchroBrake = 0x2000000;
constexpr u32 kSynchroJet = 0x4000000;
constexpr u32 kSynchroHeadLight = 0x8000000;
// Multiplied by mSteer and cut to an integer in updateSpeed: at the unbraked limit of 0.5 the turn
// is 25 (25.5 truncated), at the braking limit of 1 it is 51.
constexpr f32 kSteerTurn = 51.0f;
constexpr f32 kBackFireTime = 10.0f;
constexpr f32 kDriveBusy = 10.0f;
constexpr f32 kRamRepeat = 5.0f;
constexpr f32 kDustTime = 2.0f;
// For an enemy car mHoverAcc holds a speed in these units, up to 60, while setThrottleInput keeps
// the same field between -1 and 1. Code that reads mHoverAcc has to cope with both ranges, as
// updateEngine does by capping its level.
constexpr f32 kEnemyStartSpeed = 30.0f;
constexpr f32 kEnemyTopSpeed = 60.0f;
constexpr f32 kEnemyBrakeFloor = 8.0f;
constexpr f32 kTraceTime = 150.0f;
constexpr f32 kRg06Arrival = 200.0f;
constexpr f32 kBrakeRange = 600.0f;
constexpr f32 kBrakeLimit = 10.0f;
constexpr s32 kDestinationTurn = 32;
constexpr f32 kSteerCorner = 0.35f;
constexpr f32 kGrowTime = 50.0f;
constexpr f32 kStunTime = 90.0f;
constexpr f32 kCaptureTime = 120.0f;
constexpr f32 kRg06ElectricTime = 60.0f;
constexpr u16 kArmPose = 52;
constexpr f32 kJetAhead = 100.0f;
constexpr f32 kJetBack = 50.0f;
constexpr f32 kJetRise = 30.0f;  // the jump's 30 read as its rise

constexpr u32 kRg06EffectIds[] = {
    effectId(4, 33),  effectId(4, 35),  effectId(4, 34),  effectId(5, 207), effectId(4, 36),
    effectId(4, 37),  effectId(5, 208), effectId(5, 210), effectId(0, 3),   effectId(0, 5),
    effectId(0, 6),   effectId(1, 17),  effectId(1, 18),  effectId(1, 19),  effectId(0, 21),
    effectId(0, 10),  effectId(3, 55),  effectId(4, 306), effectId(4, 307), effectId(4, 309),
    effectId(4, 310), effectId(4, 260), effectId(4, 275), effectId(4, 307), effectId(4, 310),
    effectId(0, 300), effectId(4, 333), effectId(5, 390), effectId(4, 342), effectId(4, 343),
    effectId(4, 351), effectId(5, 402), effectId(4, 368), effectId(4, 369)};
// Differs from the plain list in dropping (4, 342) and (4, 343) and adding (6, 158) to (6, 162)
// and (1, 61) to (1, 63). The last three are the lights onPublicReq0 asks for on an online model:
// 0x3D to 0x3F is 61 to 63.
constexpr u32 kOnlineEffectIds[] = {
    effectId(4, 33),  effectId(4, 35),  effectId(4, 34),  effectId(5, 207), effectId(4, 36),
    effectId(4, 37),  effectId(5, 208), effectId(5, 210), effectId(0, 3),   effectId(0, 5),
    effectId(0, 6),   effectId(1, 17),  effectId(1, 18),  effectId(1, 19),  effectId(0, 21),
    effectId(0, 10),  effectId(3, 55),  effectId(4, 306), effectId(4, 307), effectId(4, 309),
    effectId(4, 310), effectId(4, 260), effectId(4, 275), effectId(4, 307), effectId(4, 310),
    effectId(0, 300), effectId(4, 333), effectId(5, 390), effectId(4, 351), effectId(6, 158),
    effectId(6, 159), effectId(6, 160), effectId(6, 161), effectId(6, 162), effectId(1, 61),
    effectId(1, 62),  effectId(1, 63),  effectId(5, 402), effectId(4, 368), effectId(4, 369)};
constexpr auto kRg06Effects = packEffectIds(kRg06EffectIds);
constexpr auto kOnlineEffects = packEffectIds(kOnlineEffectIds);

constexpr u8 kRg06WeaponJoints[] = {31,   0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// Differs from the robot's ranges in the third value alone, 240 against 200. The form changes
// therefore have to call setRideCheckRange again, which applyFormSettings does not do.
constexpr f32 kVehicleRide[uRigant::kRideCheckNum] = {250.0f, 220.0f, 240.0f, 140.0f,
                                                      150.0f, 90.0f,  150.0f, 90.0f};
constexpr f32 kRobotRide[uRigant::kRideCheckNum] = {250.0f, 220.0f, 200.0f, 140.0f,
                                                    150.0f, 90.0f,  150.0f, 90.0f};
// Four rows, because getCameraViewTable reports a count of 4 for either form. Rows 2 and 3 repeat
// rows 0 and 1 with the second value at 0.
constexpr CameraViewParam kVehicleViews[] = {{360.0f, 360.0f, 300.0f, 100.0f, 175.0f},
                                             {360.0f, 360.0f, 300.0f, 100.0f, 175.0f},
                                             {360.0f, 0.0f, 300.0f, 100.0f, 175.0f},
                                             {360.0f, 0.0f, 300.0f, 100.0f, 175.0f}};
constexpr CameraViewParam kRobotViews[] = {{260.0f, 260.0f, 300.0f, 70.0f, 310.0f},
                                           {640.0f, 640.0f, 300.0f, 80.0f, 310.0f},
                                           {260.0f, 0.0f, 300.0f, 70.0f, 310.0f},
                                           {640.0f, 0.0f, 300.0f, 80.0f, 310.0f}};
const uCharacter::WaterProbe kVehicleProbes[1] = {
    {2, 28, 22, ZeVector3(0.0f, -30.0f, 0.0f), ZeVector3(0.0f, 100.0f, -100.0f)}};
const uCharacter::WaterProbe kRobotProbes[3] = {
    {0, 13, 10, ZeVector3(), ZeVector3()},
    {0, 6, 3, ZeVector3(), ZeVector3()},
    {1, 22, 0, ZeVector3(0.0f, -30.0f, 0.0f), ZeVector3(0.0f, 80.0f, 0.0f)},
};
// The corners of a rectangle in order round its edge, 100 wide and reaching further along positive
// z (150) than behind (50).
const ZeVector3 kWheelProbes[cSlopeAdj::kProbeNum] = {
    ZeVector3(50.0f, 0.0f, 150.0f), ZeVector3(-50.0f, 0.0f, 150.0f), ZeVector3(-50.0f, 0.0f, -50.0f),
    ZeVector3(50.0f, 0.0f, -50.0f)};
// Radians: a quarter of pi is 45 degrees, and the turn value below is 2 degrees.
constexpr f32 kRg06SlopeMaxTilt = 0.7853982f;
constexpr f32 kRg06SlopeTurn = 0.0349066f;

/// Record 0 serves the robot's charge nodes, record 1 the car's ram node.
const std::array<cHitParamRecord, 2> kRg06AttackRecords = [] {
    std::array<cHitParamRecord, 2> records{};
    for (cHitParamRecord& record : records) {
        record.ShrinkPoint = 500;
        record.HitStopTimer = 4;
        record.DestructionLevel = 0x08013E74;
    }
    // The robot's charge is the weaker attack, 800 points with 800 blown points against the car's
    // 1500 and 2500. The fields set in the loop above are shared by both. The hit nodes are given
    // pointers to these records, so the array must outlive them.
    records[kChargeRecord].Point = 800;
    records[kChargeRecord].BlownPoint = 800;
    records[kRamRecord].Point = 1500;
    records[kRamRecord].BlownPoint = 2500;
    return records;
}();

// Display bits of the part groups, each list ending at 0xFF.
constexpr u8 kRg06Intact[6][8] = {{2, 4, 5, 6, 7, 47, 48, uRigant::kEnd},
                                  {12, 13, uRigant::kEnd},
                                  {25, 28, uRigant::kEnd},
                                  {29, uRigant::kEnd},
                                  {16, 19, uRigant::kEnd},
                                  {20, uRigant::kEnd}};
// The same six parts as the intact table, row for row, for the damaged look. The longest row has
// five bits plus its end mark, so a sixth bit needs a wider array, or the walk in setPartDisplay
// would run on into the next row.
constexpr u8 kRg06Damaged[6][6] = {{34, 35, 36, 37, 38, uRigant::kEnd},
                                   {41, 42, uRigant::kEnd},
                                   {40, 44, uRigant::kEnd},
                                   {46, uRigant::kEnd},
                                   {39, 43, uRigant::kEnd},
                                   {45, uRigant::kEnd}};
constexpr u8 kRg06AlwaysShown[] = {100, 101};

/// A part's break: the hit nodes switched off, the joint, the pieces and the synchro bit.
struct Rg06PartBreak {
    // Hit nodes to switch off when the part breaks; kRg06NoNode marks an empty place.
    u8 mNodes[2];
    u8 mJoint;
    // How many entries of mPieces count. The unused ones are zero-filled and 0 is itself a valid
    // piece, so the end of the list cannot be told from the values.
    u8 mPieceNum;
    u8 mPieces[7];
    // The synchro bit that ties the part's fire and smoke to the mech: it goes out with the effect
    // request and is set in mSynchroFlag too. The six rows use six different bits, so one part's
    // smoke does not hold up another's.
    u32 mLink;
};
constexpr u8 kRg06NoNode = 0xFF;
// Indexed by part number, in the same order as the display tables and rg06PartOfNode. Parts 2 to 5
// switch off no nodes, so hits on them still arrive after the break; damagePartHook then passes
// the damage to the body alone.
constexpr Rg06PartBreak kRg06Breaks[6] = {{{8, kRg06NoNode}, 28, 7, {0, 1, 2, 3, 4, 5, 6}, 0x400},
                                          {{13, 9}, 18, 2, {9, 10}, 0x800},
                                          {{kRg06NoNode, kRg06NoNode}, 3, 2, {8, 10}, 0x2000},
                                          {{kRg06NoNode, kRg06NoNode}, 29, 1, {14}, 0x8000},
                                          {{kRg06NoNode, kRg06NoNode}, 10, 2, {7, 11}, 0x1000},
                                          {{kRg06NoNode, kRg06NoNode}, 30, 1, {13}, 0x4000}};

/// The part a hit-node kind damages; -1 for none.
s32 rg06PartOfNode(u32 node) {
    // Nodes 9 and 13 both wear part 1, which is why its break switches off both. Nodes 1 to 4 map
    // to parts 2 to 5. A node missing here still damages the body, since damagePartHook answers
    // true for -1.
    switch (node) {
    case 8:
        return 0;
    case 9:
    case 13:
        return 1;
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 4;
    case 4:
        return 5;
    default:
        return -1;
    }
}

cCharParamData wheelRecord() {
    return rigant_model::groundRecord({.mLifeMax = 5000,
                                       .mWeight = 2500,
                                       .mShrinkPointMax = 1500,
                                       .mBlownPointMax = 2500,
                                       .mPartsLife = {2000, 1200, 1000, 1000, 1000, 1000, 400},
                                       .mSpirit = 30,
                                       .mEnergyNmlDecTimerMax = 6,
                                       .mEnergyColdDecTimerMax = 6,
                                       .mAttackRange = {600, 3000, 6000},
                                       .mViewRange = 8000,
                                       .mDetectionRange = 7000,
                                       .mDefeatScore = 500,
                                       .mSecondScore = 250});
}

const cCharParamData kRg06Param = wheelRecord();

// Requests the broken-off pieces together with the model's files; the destructors hand
// releaseRg06Pieces to releaseResourcesOnce as the counterpart.
bool requestRg06Pieces() { return uOmRgParts38::requestResources(); }

/// The two engine sounds in further slots 0-5 and the constraint layout in slot 9.
bool requestWheelSlots(cResMan& set) {
    // Slots 0 to 2 and 3 to 5 must match the bindSlots calls in bindClassSet, and slot 9 the
    // layout index given to bindWithLayout. The highest index, 9, is why files() asks for ten
    // further slots. The chain stops at the first request that fails.
    return RigantEngineSe::requestSlots(set, 0, "EG_RG0600", "EG_RG0600",
                                        "RG_ENGINE\\RG06_ENGINE\\EG_RG0600") &&
           RigantEngineSe::requestSlots(set, 3, "RG06_ENGINE_02", "RG06_ENGINE_02",
                                        "RG_ENGINE\\RG06_ENGINE_02\\EG_RG0600_02") &&
           set.setOther(9, &rHavokConstraintLayout::sClassRecord, "tool\\Havok\\Constraint\\rg06");
}
void releaseRg06Pieces() { uOmRgParts38::releaseResources(); }

// Ground kinds on which a car driving straight plays motion 2; the others give motion 3. The range
// 21 to 25 includes both ends.
bool isSmoothGround(s32 kind) {
    return kind == 2 || kind == 3 || kind == 6 || kind == 8 || kind == 18 || (kind >= 21 && kind <= 25);
}

// The car's turning motions: 160 to 163 belong to positive steering, 164 to 167 to negative
// steering.
bool isCornerMotion(u16 motion) { return motion >= 160 && motion <= 167; }

}  // namespace

// Virtual calls made from here reach uRg06's own versions even while a variant is being built, so
// setupModelParams and resetParts work on the plain model's data. The variant's constructor body
// runs afterwards and replaces mId and mpResMan. The ride ranges start as the car's;
// applyStartForm sets them again for the placed form.
uRg06::uRg06() {
    mId = 0x06;
    mpResMan = &sResMan;
    mScrAdj.setup(100.0f, 0.0f, ZeVector3(), 0x107000, 1);
    setupModelParams();
    resetParts();
    setAttackParams(kRg06AttackRecords.data(), u32(kRg06AttackRecords.size()));
    mpWepJointTable = kRg06WeaponJoints;
    setRideCheckRange(kVehicleRide);
}

uRg06::~uRg06() {
    // The engine has to stop before the release, because stopEngine still looks up the sound bank
    // in the set that is about to go.
    stopEngine();
    releaseResourcesOnce(&sResMan, &releaseRg06Pieces);
}

// The variants call this first and then change single entries, so motion, collision, hit and sound
// files stay common to the family. A file changed here changes for them too.
RigantModelFiles uRg06::files() {
    RigantModelFiles list;
    list.mOtherNum = 10;
    list.mpArchive = "rg06";
    list.mpModel = "model\\rg\\rg06\\rg06";
    list.mpMotion = "motion\\rg\\rg06\\rg06";
    list.mpObjAdj = "collision\\rg\\rg06\\rg06";
    list.mpHit = "collision\\rg\\rg06\\rg06";
    list.mpSound[0] = "RG\\RG06\\RG_0600";
    list.setEffects(kRg06Effects);
    list.mpRequestExtra = &requestRg06Pieces;
    list.mpRequestOthers = &requestWheelSlots;
    return list;
}

bool uRg06::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg06::bindResources() { return bindClassSet(sResMan, files()); }

// Binds one class's set, so that the variants can pass their own. When the base files do not bind,
// it returns before the engines are touched and they keep whatever they held.
bool uRg06::bindClassSet(cResMan& set, const RigantModelFiles& list) {
    if (!rigant_model::bindWithLayout(*this, set, list, 9))
        return false;
    mEngine[0].bindSlots(set, 0, 1, 2);
    mEngine[1].bindSlots(set, 3, 4, 5);
    return true;
}

void uRg06::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uRigant::registerProperties(list);
    rigant_model::beginPages(*this, list, "Rg06", "Rg06 Param");
    list.add(P("mMode", P::TypeU8, 0, this, &mMode));
    list.add(P("mIsNotTargetMove", P::TypeBool, 0, this, &mIsNotTargetMove));
    list.add(P("mIsNotTargetTurn", P::TypeBool, 0, this, &mIsNotTargetTurn));
    list.add(P("mIsMoveAtck", P::TypeBool, 0, this, &mIsMoveAtck));
    list.add(P("mIsUpdateMoveAtck", P::TypeBool, 0, this, &mIsUpdateMoveAtck));
    list.add(P("mIsBrakeEfc", P::TypeBool, 0, this, &mIsBrakeEfc));
    list.add(P("mIsJetEfc", P::TypeBool, 0, this, &mIsJetEfc));
    list.add(P("mIsFrontRoboEfc", P::TypeBool, 0, this, &mIsFrontRoboEfc));
    list.add(P("mIsCantChange", P::TypeBool, 0, this, &mIsCantChange));
    list.add(P("mIsAccel", P::TypeBool, 0, this, &mIsAccel));
    list.add(P("mIsBrake", P::TypeBool, 0, this, &mIsBrake));
    list.add(P("mOffTimer", P::TypeF32, 0, this, &mOffTimer));
    list.add(P("mRunEfcTimer", P::TypeF32, 0, this, &mRunEfcTimer));
    list.add(P("mDestination", P::TypeVector3, 0, this, &mDestination));
    list.add(P("mComBrake", P::TypeF32, 0, this, &mComBrake));
    list.add(P("mTraceTimer", P::TypeF32, 0, this, &mTraceTimer));
    list.add(P("mCalcSpeed", P::TypeVector3, 0, this, &mCalcSpeed));
    list.add(P("mIsHeadLightEfcReq", P::TypeBool, 0, this, &mIsHeadLightEfcReq));
    list.add(P("mIsHeadLightEfc", P::TypeBool, 0, this, &mIsHeadLightEfc));
    list.add(P("mIsBackFireReq", P::TypeBool, 0, this, &mIsBackFireReq));
    list.add(P("mBackFireInterval", P::TypeF32, 0, this, &mBackFireInterval));
    // Published under names that differ from the fields: "Accel" is mHoverAcc and "Steer" is
    // mSteer.
    list.add(P("Accel", P::TypeF32, 0, this, &mHoverAcc));
    list.add(P("Steer", P::TypeF32, 0, this, &mSteer));
    list.add(P("mTurnSpeedMode", P::TypeU8, 0, this, &mTurnSpeedMode));
    list.add(P("mObjAdjMode", P::TypeU8, 0, this, &mObjAdjMode));
    list.add(P("mScrAdjMode", P::TypeU8, 0, this, &mScrAdjMode));
    list.add(P("mHitMode", P::TypeU8, 0, this, &mHitMode));
    list.addPageEnd(this);
    list.add(P("mSlopeAdj", P::TypeClass, 0, this, &mSlopeAdj));
    // Registers whatever set mpResMan points at when this runs. On a finished variant that is the
    // variant's own set, not uRg06's.
    list.add(P("mResMan", P::TypeClass, 0, this, mpResMan));
    list.addPageEnd(this);
}

void uRg06::setupModelParams() { rigant_model::applyParams(*this, kRg06Param); }

// Brings the settings that depend on the form into line with mMode. Seven blocks each remember the
// form they last applied and do nothing while it is unchanged, so update can call this each frame
// and still pick up an mMode written through the property list. Passing true forces all seven, for
// a deliberate form change or a reset.
void uRg06::applyFormSettings(bool all) {
    const bool vehicle = isVehicle();
    // A written form above 1 counts as the robot: the tables read "vehicle 0, robot otherwise".
    const u8 form = mMode;
    if (all || mTurnSpeedMode != form) {
        mTurnSpeedMode = form;
        // This block also depends on who controls the mech, which the remembered form does not
        // reveal. After a change of control alone it has to be forced, as actStartUp does. A
        // player gets 64 in the car and 128 in the robot; other controllers get 8 in either form.
        mTurnSpeed = mControlStatus == ControlPlayer ? (vehicle ? 64 : 128) : 8;
    }
    if (all || mObjAdjMode != form) {
        mObjAdjMode = form;
        // The form is noted before the lookup, so a missing node is simply skipped and not looked
        // for again until the form changes or all settings are forced. The hit node below works
        // the same way.
        if (cObjAdjTree::Node* node = mObjAdj.getNode(0)) {
            node->mY0 = vehicle ? 0.0f : 30.0f;
            node->mY1 = vehicle ? 0.0f : -60.0f;
        }
    }
    if (all || mScrAdjMode != form) {
        mScrAdjMode = form;
        mScrAdj.mRadius = 100.0f;
        mScrAdj.mHeight = vehicle ? 0.0f : kRobotHeight;
    }
    if (all || mHitMode != form) {
        mHitMode = form;
        if (cHitTree::Node* node = mHit.getNode(11)) {
            node->mX0 = 0.0f;
            node->mY0 = vehicle ? 10.0f : 60.0f;
            node->mZ0 = vehicle ? 0.0f : -50.0f;
        }
    }
    if (all || mCameraMode != form) {
        mCameraMode = form;
        // Clearing the set table makes getCameraViewTable fall through to the form's own, so a
        // table put in place from outside lasts until the next form change.
        setCameraViewTable(nullptr);  // the form's own table
    }
    if (all || mWaterProbeMode != form) {
        mWaterProbeMode = form;
        // The second argument is the table's size in bytes, not its number of rows, which lets the
        // one-row and three-row tables share the call.
        if (vehicle)
            setWaterProbes(kVehicleProbes, u32(sizeof(kVehicleProbes)));
        else
            setWaterProbes(kRobotProbes, u32(sizeof(kRobotProbes)));
    }
    if (all || mFootAdjustMode != form) {
        mFootAdjustMode = form;
        mFootAdjust = !vehicle;
    }
}

// The form the placement asks for (car, robot, or a robot that cannot change); the standing-only models are
// always robots without their car nodes.
void uRg06::applyStartForm() {
    // A value other than 0, 1 or 2 leaves mMode as it is. mIsCantChange is set here but not
    // cleared, so once a mech is fixed in its form a reset does not free it.
    switch (getUserWork(1)) {
    case 0:
        mMode = 0;
        break;
    case 1:
        mMode = 1;
        break;
    case 2:
        mMode = 1;
        mIsCantChange = true;
        break;
    default:
        break;
    }
    // Comes after the switch so that it overrides the placement's choice for these models.
    if (isStandingOnly()) {
        mMode = 1;
        mIsCantChange = true;
        for (u32 index : {13u, 9u})
            switchOffHitNode(index);
    }
    // Forced, because on a first start or a reset the remembered forms may already equal mMode
    // while the settings themselves do not match it.
    applyFormSettings(true);
    setRideCheckRange(getRideCheckTable());
}

// Once at start, after the base: the placed form with its idle motion, and the wheels' slope adjuster.
void uRg06::init() {
    uRigant::init();
    // The base's init may leave the object no longer live, so nothing more is set up on it.
    if (!isLive(this))
        return;
    ++mRno0;
    // The qualified name calls uCharacter's version directly and skips any override of
    // requestAction. A mech without a controller starts in mode 5, the mode updateSpeed holds
    // still.
    if (mControlStatus == ControlNone)
        uCharacter::requestAction(5, 0);
    applyStartForm();
    if (isVehicle())
        startMotion(1, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    else
        startMotion(0, kBlend, 0.0f, mBaseMotSpd, kAttrLoop);
    mSlopeAdj.setup(kWheelProbes, kRg06SlopeMaxTilt, kRg06SlopeTurn);
}

// Puts the placed form back without starting a motion; only init does that.
void uRg06::resetModelState() { applyStartForm(); }

void uRg06::update() {
    // These flags last one frame and are cleared before the base's frame. An action that wants
    // them must set them again each frame it runs, and the steps after the base's frame read the
    // result.
    mIsNotTargetMove = mIsNotTargetTurn = isVehicle();
    mIsMoveAtck = mIsUpdateMoveAtck = false;
    // Must come before the base's frame: action 97 overwrites this height with a growing one while
    // the car stands up, and setting it afterwards would undo that.
    mScrAdj.mHeight = isVehicle() ? 0.0f : kRobotHeight;
    uRigant::update();
    updateRamNodes();
    updateSpeed();
    updateEngine();
    if (isVehicle()) {
        mSlopeAdj.move(*this, mScrAdj.mCollisionAttr, true);
        // Plays sound 73 when the ram begins and 74 when it ends, with mIsMoveAtckSe remembering
        // the state so that neither repeats each frame. The memory changes even when no sound
        // system or bank is there. On a change to the robot it is dropped without the end sound.
        if (!isPuppet()) {
            rSoundRequest* bank = mpResMan ? mpResMan->getSound(kOwnBank) : nullptr;
            sVelderSound* sound = sVelderSound::spInstance;
            if (mIsMoveAtck && !mIsMoveAtckSe) {
                mIsMoveAtckSe = true;
                if (sound && bank)
                    sound->playSeAt(bank, 73, this, getPos(), this, 0);
            } else if (!mIsMoveAtck && mIsMoveAtckSe) {
                mIsMoveAtckSe = false;
                if (sound && bank)
                    sound->playSeAt(bank, 74, this, getPos(), this, 0);
            }
        }
        updateBackFire();
        mScrAdj.mPreciseCheck = false;
    } else {
        mIsMoveAtckSe = false;
        // The player's robot takes the precise ground contact.
        mScrAdj.mPreciseCheck = mControlStatus == ControlPlayer;
    }
    // Counts down in both forms, although only the car fires back, so a wait begun as a car can
    // run out while it is a robot.
    if (mBackFireInterval > 0.0f)
        mBackFireInterval -= frameStep();
    mScrAdj.OfsX = 0.0f;
    // Uses the depth worked out on the previous frame, since updateSinkDepth runs last. The sink
    // is a downward offset of the ground contact, not a change of position.
    mScrAdj.OfsY = -mSinkDepth;
    mScrAdj.OfsZ = 0.0f;
    applyFormSettings(false);
    updateSinkDepth();
}

// Sinks the car by 3 a call and raises it by 5, held between 0 and 30: ten calls to the bottom,
// six back up. The steps are not scaled by frameStep. A robot standing in the same surroundings
// rises, because the form is part of the test.
void uRg06::updateSinkDepth() {
    if ((mEnvironment & kEnvironmentSink) && isVehicle())
        mSinkDepth += 3.0f;
    else
        mSinkDepth -= 5.0f;
    mSinkDepth = std::clamp(mSinkDepth, 0.0f, kSinkMax);
}

void uRg06::updateRamNodes() {
    // Turns the attack nodes on or off from the flags the actions set this frame, so an attack
    // ends by itself on the first frame no action asks for it. The car's node also needs
    // mMoveVec.z at or below 0, which means no ramming with the stick back.
    const bool ridden = mControlStatus != ControlNone && (mStatus & kStatusPiloted);
    const bool ram = ridden && isVehicle() && mIsMoveAtck && mMoveVec.z <= 0.0f;
    const bool charge = ridden && !isVehicle() && mIsMoveAtck;
    const auto apply = [&](u32 index, bool active, u32 record) {
        cHitTree::Node* node = mHit.getNode(index);
        if (!node)
            return;
        node->mEntry = active;
        if (!active)
            return;
        node->setAtckParam(&kRg06AttackRecords[record]);
        // A new hit id is given only on the frames the repeat timer marks, every kRamRepeat
        // frames; between them the node keeps its id, so those frames count as one and the same
        // attack.
        if (mIsUpdateMoveAtck)
            node->mUniqueID = cHitUniqueID::newId();
    };
    apply(kRamNode, ram, kRamRecord);
    for (u32 index : kChargeNodes)
        apply(index, charge, kChargeRecord);
}

// Turns the two pedals into mHoverAcc between -1 and 1. The brake wins over the accelerator and
// takes off 0.018 a call, on past zero into reverse. The accelerator adds 0.05, so 20 calls lead
// from 0 to 1. With neither, the value loses 3.5 percent a call, 1 becoming 0.965.
void uRg06::setThrottleInput(bool accelerator, bool brake) {
    const f32 change = brake ? -0.018f : accelerator ? 0.05f : mHoverAcc * -0.035f;
    mHoverAcc = std::clamp(mHoverAcc + change, -1.0f, 1.0f);
    mIsBrake = brake;
    // Compares with the previous call's accelerator, so the back-fire is asked for on the press
    // and not while it is held. mIsAccel therefore has to be stored after this test.
    if (accelerator && !mIsAccel)
        mIsBackFireReq = true;
    mIsAccel = accelerator;
}

// Steering outward adds 0.1 a call, while steering against the present side first drops nine
// tenths of it: from 0.4 with a negative direction the change is -0.36 - 0.1, giving -0.06. With
// no direction 0.4 falls to 0.04.
void uRg06::setSteerInput(s32 direction) {
    f32 change = mSteer * -0.9f;
    if (direction < 0)
        change = mSteer <= 0.0f ? -0.1f : mSteer * -0.9f - 0.1f;
    else if (direction > 0)
        change = mSteer >= 0.0f ? 0.1f : mSteer * -0.9f + 0.1f;
    // Braking doubles the steering range. It reads the mIsBrake that setThrottleInput stores, so
    // the throttle should be set first for both to belong to the same frame. When the brake is let
    // go, a steer of 0.8 is cut to 0.5 at once.
    const f32 limit = mIsBrake ? 1.0f : 0.5f;
    mSteer = std::clamp(mSteer + change, -limit, limit);
}

// Each frame after the base update. The robot only coasts while it stands up from the car (action 97). The
// empty or dying car, one in the ride mode and one folding into the car (96) stand still. Otherwise the
// action decides whether the car brakes, fires its jets or coasts, and the steering turns it.
void uRg06::updateSpeed() {
    const f32 step = frameStep();
    // mCalcSpeed is the goal and mSpd the real speed, which closes a tenth of the gap per call
    // unless the gap is within kFollowBand. Only x and z are handled; the vertical speed is left
    // alone.
    const auto follow = [&] {
        const auto toward = [](f32 goal, f32& value) {
            const f32 difference = goal - value;
            if (std::fabs(difference) > kFollowBand)
                value += difference * 0.1f;
        };
        toward(mCalcSpeed.x, mSpd.x);
        toward(mCalcSpeed.z, mSpd.z);
    };
    // Takes a tenth off the goal for a full frame step, so 100 becomes 90. The real speed then
    // trails behind it through follow, which makes the coasting smooth.
    const auto decay = [&] {
        mCalcSpeed.x += (mCalcSpeed.x * 0.9f - mCalcSpeed.x) * step;
        mCalcSpeed.z += (mCalcSpeed.z * 0.9f - mCalcSpeed.z) * step;
    };
    if (!isVehicle()) {
        if (mRno1 == 0 && mRno2 == 97) {
            decay();
            follow();
        }
        return;
    }
    // Also clears throttle and steering, so a new pilot does not inherit the last one's input, and
    // the effect flags, so the next brake or jet requests its effect afresh.
    const auto reset = [&] {
        mCalcSpeed = mSpd = ZeVector3();
        mIsBrakeEfc = mIsJetEfc = false;
        mHoverAcc = mSteer = 0.0f;
    };
    if (!(mStatus & kStatusPiloted) || mRno1 == ModeDie || mRno1 == 5 || isAction(0, 96)) {
        reset();
        return;
    }
    bool brake = false;
    bool jet = false;
    bool decays = false;
    // mMoveVec.z above 0 is the stick pulled back. The goal itself is turned round, not a copy,
    // and the car counts as braking.
    const auto backward = [&] {
        if (mMoveVec.z > 0.0f) {
            mCalcSpeed.x = -mCalcSpeed.x;
            mCalcSpeed.z = -mCalcSpeed.z;
            brake = true;
        }
    };
    // Damage and other modes brake, and so does standing up; the drive actions fire the jets, and driving
    // with the stick back brakes; a jump fires them only in the air.
    if (mRno1 != 0 || mRno2 == 97) {
        decays = brake = true;
    } else if (mRno2 == 1 || mRno2 == 2 || mRno2 == 19 || mRno2 == 20) {
        jet = true;
        backward();
    } else if (mRno2 == 3 || mRno2 == 10) {
        jet = mJump.mRno != cJump::PhaseGround;
        decays = !jet;
    } else {
        decays = true;
        if (mRno2 == 0)
            backward();
    }
    // Has to come before follow, so that the real speed chases this frame's goal.
    if (decays)
        decay();
    sVelderEffect* effect = effects();
    // The effect is requested once, with mIsBrakeEfc remembering it, while the synchro bit is set
    // again on each braking frame. The jet below follows the same pattern.
    if (brake) {
        if (!mIsBrakeEfc) {
            mIsBrakeEfc = true;
            if (effect)
                effect->requestEffectKind5(0x050000D2, nullptr, nullptr, this, 0, kSynchroBrake, 0,
                                           kEffectLine, -1);
        }
        mSynchroFlag |= kSynchroBrake;
    } else {
        mIsBrakeEfc = false;
    }
    if (jet) {
        // The jet effect does not start while the brake effect is on, which is why the brake is
        // settled first. If the brake ends while the jets still run, the request is made then.
        if (!mIsJetEfc && !mIsBrakeEfc) {
            mIsJetEfc = true;
            if (effect)
                effect->requestEffectKind5(0x050000D0, nullptr, nullptr, this, 0, kSynchroJet, 255,
                                           kEffectLine, -1);
        }
        mSynchroFlag |= kSynchroJet;
    } else {
        mIsJetEfc = false;
    }
    // Below a speed of 1 the car stops and does not turn.
    follow();
    // From rest one follow step gives a tenth of the goal, so a goal below 10 yields less than 1,
    // is set back to 0 here, and the car does not creep away. Leaving before rotateY also keeps a
    // standing car from turning on the spot.
    if (length(mSpd) < 1.0f) {
        mSpd = ZeVector3();
        return;
    }
    // The sign flips with the throttle, so that when reversing the same steering swings the car
    // the other way round. The product is cut to an integer: a steer of 0.01 gives 0.51 and thus
    // no turn.
    rotateY(s32(mSteer * (mHoverAcc >= 0.0f ? -kSteerTurn : kSteerTurn)));
}

// The request is used up even while the interval is still running, so a quick second press is
// dropped and not played late.
void uRg06::updateBackFire() {
    if (!mIsBackFireReq)
        return;
    mIsBackFireReq = false;
    if (mBackFireInterval > 0.0f)
        return;
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind5(0x050000CF, nullptr, nullptr, this, 0, 0, 0, kEffectLine, -1);
    // Added rather than assigned, so the part of a frame by which the interval overran counts
    // toward the next wait.
    mBackFireInterval += kBackFireTime;
}

// Each frame: the car's engine level (0 to 1023) follows the throttle, rising slowly and falling fast until
// low; the robot idles low and an empty mech is silent. Only the player hears the second engine, and the
// ground tick plays while the level rises or the mech moves faster than 10.
void uRg06::updateEngine() {
    if (!(mStatus & kStatusPiloted)) {
        // Runs on each frame without a pilot, which also silences an engine that was running when
        // the pilot left by some other way than actAlight.
        mAccele = 0;
        stopEngine();
        return;
    }
    mAcceleOld = mAccele;
    if (!isVehicle()) {
        mAccele = 10;
    } else {
        // The level climbs 5 a call, 205 calls from 0 to 1023. It falls 24 a call while at least
        // 196, reaching 183 after 35 calls, and then 1 a call. std::min and std::max keep it from
        // stepping past the target.
        const s32 target = s32(std::fabs(mHoverAcc) * 1023.0f);
        if (mAccele < target)
            mAccele = std::min(target, mAccele + 5);
        else if (mAccele > target)
            mAccele = std::max(target, mAccele - (mAccele >= 196 ? 24 : 1));
    }
    // Needed for the enemy car, whose mHoverAcc is a speed: at 30 the target is 30690, far above
    // the top level.
    mAccele = std::min(mAccele, 1023);
    sVelderSound* sound = sVelderSound::spInstance;
    if (!sound)
        return;
    for (u32 i = 0; i < kEngineNum; ++i) {
        // The second engine, bound from slots 3 to 5, plays for the player's mech alone.
        if (i == 1 && mControlStatus != ControlPlayer)
            break;
        RigantEngineSe& engine = mEngine[i];
        engine.mLevel = mAccele;
        sound->playLayeredSe(engine.mpWed, engine.mpRrd, engine.mpRequest, mAccele, &engine.mHandle, this,
                             kRg06EngineJoint, 0, kRg06EngineVolume);
    }
    // An unchanged level passes the test too, so a robot idling at 10 keeps its ground tick; a
    // falling level needs a speed above 10.
    if (mAccele != 0 && (mAcceleOld <= mAccele || length(mSpd) > 10.0f))
        sound->playGroundTickSe(mAccele, mEngineRevHandle, 0, this, kRg06EngineJoint);
}

// Stops both engine loops and then this unit's sound 0 from the model's own bank, the zoom loop
// that onZoomStart plays. The bank is reached only while the set has its item, since destructors
// call this as well.
void uRg06::stopEngine() {
    for (RigantEngineSe& engine : mEngine)
        engine.stop(*this);
    if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan && mpResMan->getItem())
        sound->stopSeOfUnit(mpResMan->getSound(kOwnBank), 0, this);
}

void uRg06::resetParts() {
    for (u32 part = 0; part < 6; ++part)
        setPartDisplay(part, 0);
}

// State 0 shows the intact shapes and 1 the damaged ones. Any other value, such as the 2 that
// breakParts passes, matches neither and hides both. Parts from 6 up have no shapes and are
// ignored, so callers may pass the cockpit's number.
void uRg06::setPartDisplay(u32 part, u8 state) {
    if (part >= 6)
        return;
    for (const u8* bit = kRg06Intact[part]; *bit != kEnd; ++bit)
        setPartsDisp(*bit, state == 0);
    for (const u8* bit = kRg06Damaged[part]; *bit != kEnd; ++bit)
        setPartsDisp(*bit, state == 1);
    if (part == 0) {
        for (u8 bit : kRg06AlwaysShown)
            setPartsDisp(bit, true);
    }
}

// A hit on a part node wears that part down as well as the body, its damage showing below half its life. The
// cockpit's node 11 wears the cockpit and reaches the body only for attack flags 1 or 2.
bool uRg06::damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) {
    (void)flags2;
    // The answer tells the caller whether the body takes the hit too. For the cockpit that needs
    // attack flag 1 or 2, even when the cockpit part is already broken.
    if (node == 11) {
        if (!isPartsBreak(kCockpitPart))
            damagePart(kCockpitPart, -damage);
        return (flags & 3u) != 0;
    }
    const s32 part = rg06PartOfNode(node);
    // A broken part no longer wears down, but the hit still counts against the body.
    if (part < 0 || isPartsBreak(u32(part)))
        return true;
    // With a maximum of 2000 the damaged look appears once the life drops below 1000. damagePart
    // takes a signed change of life, hence the minus.
    if (damagePart(u32(part), -damage) && getPartsLife(u32(part)) < getPartsLifeMax(u32(part)) / 2)
        setPartDisplay(u32(part), 1);
    return true;
}

// Breaks each part whose break was requested this frame: nodes off, broken look, the broken-off parts thrown
// from its joint, and bubbles under water or fire and smoke in the air, the first part's fire set off to a
// random side behind the mech. Each break ends with a blast and a pad vibration.
void uRg06::breakParts() {
    sVelderEffect* effect = effects();
    for (u32 part = 0; part < kPartNum; ++part) {
        // Taking the request also consumes it, so a part's break plays out once. The loop covers
        // the parts beyond the first six as well; those get just the blast and the vibration, at
        // joint 0.
        if (!takePartBreakReq(part))
            continue;
        const u32 joint = part < 6 ? kRg06Breaks[part].mJoint : 0;
        if (part < 6) {
            const Rg06PartBreak& entry = kRg06Breaks[part];
            for (u8 index : entry.mNodes) {
                if (index != kRg06NoNode)
                    switchOffHitNode(index);
            }
            // Hides both looks of the part before its pieces fly off, so that the piece and the
            // part are not seen together.
            setPartDisplay(part, 2);
            if (hasJoint(joint)) {
                const ZeMatrix& matrix = *getWorldMatrix(s32(joint));
                for (u32 i = 0; i < entry.mPieceNum; ++i)
                    uOmRgParts::spawnFromCharacter(this, entry.mPieces[i], 2, matrix);
            }
            // Under water the part's synchro bit is not set here, since the bubbles are requested
            // without it.
            if (isJointUnderWater(joint)) {
                if (effect) {
                    effect->requestEffect(310, nullptr, nullptr, this, joint, 0, 0, kEffectLine);
                    effect->requestEffect(311, nullptr, nullptr, this, joint, 0, 0, kEffectLine);
                }
            } else {
                if (effect) {
                    effect->requestEffect(6, nullptr, nullptr, this, joint, entry.mLink, 0, kEffectLine);
                    if (part == 0) {
                        sVelderMain* main = sVelderMain::getInstance();
                        // In benchmark mode, or with no main object, the place is fixed to keep
                        // runs repeatable: r is 10 and the side positive, so 40 to one side.
                        // Otherwise it is 30 to 49 to either side. The fixed test also keeps the
                        // null main pointer from being used in the lines below.
                        const bool fixed = !main || (main->mSystemFlag & sVelderMain::SystemBenchmark);
                        const u32 r = fixed ? 10u : main->getRandom().next() % 20u;
                        const bool positive = fixed || (main->getRandom().next() & 1u);
                        const f32 side = (30.0f + f32(r)) * (positive ? 1.0f : -1.0f);
                        const ZeMatrix* world = getWorldMatrix(-1);
                        ZeVector3 place = getPos();
                        if (world) {
                            place = place + ZeVector3(world->m[0][0], world->m[0][1], world->m[0][2]) * side;
                            place = place - ZeVector3(world->m[2][0], world->m[2][1], world->m[2][2]) * 20.0f;
                        }
                        // The first part's fire is placed at a point in the world and not hung on
                        // a joint as the other parts' fires are; the point lies 20 behind the
                        // mech, or at its own position when there is no matrix.
                        effect->requestEffect(5, &place, nullptr, nullptr, 0, entry.mLink, 0, kEffectLine);
                    } else {
                        effect->requestEffect(5, nullptr, nullptr, this, joint, entry.mLink, 0, kEffectLine);
                    }
                }
                mSynchroFlag |= entry.mLink;
            }
            if (part == 0)
                playBankSe45(0);
            else
                playBankSe47(0);
        }
        if (effect)
            effect->requestEffect(3, nullptr, nullptr, this, joint, 0, 0, kEffectLine);
        // Starts as the mech's position so that the vibration has a place even when the model
        // lacks the joint.
        ZeVector3 at = getPos();
        if (hasJoint(joint))
            getJointWorldPos(at, joint);
        requestPadVibAt(0, 50000, 40000, 15, at, 0, 500.0f);
    }
}

void uRg06::updateBrokenPartSmoke() {
    // The two member pointers tell the shared helper where the joint and the synchro bit lie in
    // this model's own break records.
    rigant_model::smokeBrokenParts(*this, 6, kRg06Breaks, &Rg06PartBreak::mJoint, &Rg06PartBreak::mLink);
}

void uRg06::checkMovePartsBreak() {
    if (countBrokenParts(2, 5) >= 3)
        mIsMovePartsBreak = true;
}

void uRg06::checkJumpPartsBreak() {
    if (mIsPartsBreakEnd[1])
        mIsJumpPartsBreak = true;
}

// Part 1 counts here and in checkJumpPartsBreak, so losing it sets both flags. These checks only
// set their flags and do not clear them.
void uRg06::checkDurabilityPartsBreak() {
    if (mIsPartsBreakEnd[0] || mIsPartsBreakEnd[1])
        mIsDurabilityPartsBreak = true;
}

// actStartUp calls this, so each new pilot begins with a whole cockpit whatever the last one
// suffered.
void uRg06::onStartUp() { restorePart(kCockpitPart); }

// On the start-up signal: the body light (the online model's own), and with the first part whole its light
// and, for the robot, the front light.
void uRg06::onPublicReq0() {
    // Three consecutive effects from this base are used: 0x11 to 0x13 for the plain models, 0x3D
    // to 0x3F for the online ones. A new base needs the two ids after it as well.
    const u32 base = isOnlineModel() ? 0x0100003D : 0x01000011;
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind1(base, nullptr, nullptr, this, 0, 1, 255, 0, kEffectLine);
    mSynchroFlag |= 1u;
    if (mIsPartsBreakEnd[0])
        return;
    if (sVelderEffect* effect = effects()) {
        effect->requestEffectKind1(base + 1, nullptr, nullptr, this, 0, 1, 0, 0, kEffectLine);
        if (!isVehicle())
            effect->requestEffectKind1(base + 2, nullptr, nullptr, this, 0, 2, 0, 0, kEffectLine);
    }
    if (!isVehicle()) {
        // Noting the front light as lit keeps keepPilotedEffects from requesting a second one on a
        // later frame.
        mSynchroFlag |= 2u;
        mIsFrontRoboEfc = true;
    }
}

// Each frame while piloted and alive: the body light stays on, and for the robot with its first part whole
// the front light too (made again when the robot comes back).
void uRg06::keepPilotedEffects() {
    if (!(mStatus & kStatusPiloted) || mRno1 == ModeDie)
        return;
    if (mIsPartsBreakEnd[0] || isVehicle()) {
        mSynchroFlag |= 1u;
        // Forgetting the front light here is what makes it come on again when the car turns back
        // into a robot.
        mIsFrontRoboEfc = false;
        return;
    }
    if (!mIsFrontRoboEfc) {
        mIsFrontRoboEfc = true;
        if (sVelderEffect* effect = effects())
            effect->requestEffectKind1(0x01000013, nullptr, nullptr, this, 0, 2, 0, 0, kEffectLine);
    }
    mSynchroFlag |= 3u;
}

// Each frame: the head light lit once when asked for and kept while piloted; an empty car's goes out.
void uRg06::updateOnline() {
    // The request is used up whether or not the light is already on, so asking twice does not
    // light it twice.
    if (mIsHeadLightEfcReq) {
        mIsHeadLightEfcReq = false;
        if (!mIsHeadLightEfc) {
            mIsHeadLightEfc = true;
            if (sVelderEffect* effect = effects())
                effect->requestEffectKind5(0x05000192, nullptr, nullptr, this, 0, kSynchroHeadLight, 0,
                                           kEffectLine, -1);
        }
    }
    if (!(mStatus & kStatusPiloted))
        mIsHeadLightEfc = false;
    if (mIsHeadLightEfc)
        mSynchroFlag |= kSynchroHeadLight;
}

bool uRg06::requestLightOff() {
    // Drops a request still waiting as well; otherwise updateOnline would switch the light
    // straight back on.
    mIsHeadLightEfcReq = mIsHeadLightEfc = false;
    return false;
}

void uRg06::startDeathMotion() { startMotion(isVehicle() ? 1 : 113, kBlend, 0.0f, mBaseMotSpd, kAttrPlay); }

void uRg06::getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const {
    if (isVehicle()) {
        motion = mRideWaitType == 2 ? 2105 : 2100;
        offset = ZeVector3(120.0f, 0.0f, 50.0f);
        return;
    }
    // For ride-wait type 2 a model that fits neither case leaves motion and offset as the caller
    // passed them, so the caller should give both a usable value first.
    if (mRideWaitType == 2) {
        if (mId == 0x06 || mId == 0x56) {
            motion = 2105;
            offset = ZeVector3(150.0f, 0.0f, 0.0f);
        } else if (isStandingOnly()) {
            motion = 2184;
            offset = ZeVector3(150.0f, 0.0f, 0.0f);
        }
        return;
    }
    const bool left = (sides & kBoardFromLeft) != 0;
    motion = left ? 2103 : 2134;
    // The two sides are mirrored: 123 to the left or right, with the same 33 forward.
    offset = ZeVector3(left ? -123.0f : 123.0f, 0.0f, 33.0f);
}

u16 uRg06::getRideWaitMotion() const {
    if (isVehicle())
        return mRideWaitType == 2 ? 151 : 146;
    if (mRideWaitType != 2)
        return 117;
    // The two results lead to different endings: actBoard folds the robot into the car after
    // motion 149, whereas after 150 it stays a robot.
    return mId == 0x06 || mId == 0x56 ? 149 : 150;
}

u16 uRg06::getKneelMotion() const {
    if (isVehicle())
        return mRideWaitType == 2 ? 8 : 1;
    return mRideWaitType == 2 ? 6 : 117;
}

const f32* uRg06::getRideCheckTable() const { return isVehicle() ? kVehicleRide : kRobotRide; }

const CameraViewParam* uRg06::getCameraViewTable(u32& count) const {
    // The count is set before either return, so a table set from outside must have four rows as
    // well.
    count = 4;
    if (const CameraViewParam* set = getSetCameraViewTable())
        return set;
    return mCameraMode == 0 ? kVehicleViews : kRobotViews;
}

void uRg06::playLandingMotion() {
    const u16 motion = isVehicle() ? 136 : 112;
    const Motion& body = getMotion(0);
    // A landing motion already playing goes on from its present frame and is not thrown back to
    // the start when this is called again.
    if (body.mMotionNo == motion)
        startMotion(motion, 0.0f, body.mFrame, mBaseMotSpd, kAttrPlay);
    else
        startMotion(motion, 0.0f, 0.0f, mBaseMotSpd, kAttrPlay);
    if (sVelderEffect* effect = effects())
        effect->requestEffect(300, nullptr, nullptr, this, 0, 0, 0, kEffectLine);
    // Ends whatever the upper layers were playing so that the landing shows on the whole body.
    // Layer 7 just has its motion number cleared. The tests against getBlendNum allow for models
    // with fewer layers.
    for (u32 layer = 1; layer <= 6 && layer < getBlendNum(); ++layer)
        stopLayer(layer, 0.0f);
    if (getBlendNum() > 7)
        getMotion(7).setMotionNo(kNoMotion);
}

void uRg06::playLandEffect() {
    ZeVector3 point = getPos() + ZeVector3(0.0f, 300.0f, 0.0f);
    const s32 kind = checkGround(point, -500.0f, 500.0f);
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind4(isVehicle() ? 0x04000170 : 0x04000171, kind, &point, &up, nullptr, 0, 0, 0,
                                   kEffectLine);
}

void uRg06::onZoomStart() {
    if (mpResMan && mpResMan->getItem())
        playBankSeAtJoint(mpResMan->getSound(kOwnBank), 0, 0, -1.0f);
}

void uRg06::onZoomEnd() {
    // The loop is stopped first, so that it does not run on under the closing sound.
    stopZoomSe();
    if (mpResMan && mpResMan->getItem())
        playBankSeAtJoint(mpResMan->getSound(kOwnBank), 1, 0, -1.0f);
}

void uRg06::stopZoomSe() {
    if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan && mpResMan->getItem())
        sound->stopSeOfUnit(mpResMan->getSound(kOwnBank), 0, this);
}

void uRg06::dispatchAction() {
    if (mRno2 == 96)
        actChangeFormVehicle();
    else if (mRno2 == 97)
        actChangeFormStand();
    else
        uRigant::dispatchAction();
    // The two form changes skip the base's dispatch, so the step after an action is run for them
    // here. mRno2 is read again because the action itself may have changed it.
    if (mRno2 == 96 || mRno2 == 97)
        afterAction();
}

void uRg06::requestFormEffect(u32 id, u32 deepId) {
    const cGameAreas* area = cGameAreas::getInstance();
    const bool deep = area && area->isDeepUnderWater(getPos());
    ZeVector3 point = getPos();
    // Deep under water the ground is not checked and kind 33 is used, as in the jump and the dust.
    const s32 kind = deep ? 33 : checkGround(point, -500.0f, 500.0f);
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind4(deep ? deepId : id, kind, nullptr, nullptr, this, 0, 0, 0, kEffectLine);
}

// Action 96, the robot folding into the car: the car's form and ride ranges at once, with the change effect,
// locked until the motion ends.
void uRg06::actChangeFormVehicle() {
    // Set on every frame of the action, since update resets it to the form's default first.
    mIsNotTargetMove = true;
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mSpd = ZeVector3();
        startMotion(144, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        // The form changes at the start of the motion, not its end, so collision, camera and ride
        // ranges are the car's during the fold. mMode must be written before applyFormSettings and
        // getRideCheckTable, which both read it.
        mMode = 0;
        requestFormEffect(0x04000024, 0x04000156);
        applyFormSettings(true);
        setRideCheckRange(getRideCheckTable());
    }
    unlockAtMotionEnd();
}

// Action 97, the car standing up into the robot: upright at once with its form's settings, while the
// ground contact's height grows from 1 to the robot's over `kGrowTime` frames.
void uRg06::actChangeFormStand() {
    mIsNotTargetMove = true;
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        startMotion(145, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mMode = 1;
        requestFormEffect(0x04000025, 0x04000157);
        // Keeps only the turn about the vertical axis: x and z are dropped and the rest is scaled
        // back to length 1. With y 0.3 and w 0.4 the length is 0.5, giving 0.6 and 0.8. The size
        // test avoids dividing by zero.
        ZeQuaternion upright = getQuat();
        upright.x = upright.z = 0.0f;
        const f32 size = std::sqrt(upright.y * upright.y + upright.w * upright.w);
        if (size > kZeEpsilon) {
            upright.y /= size;
            upright.w /= size;
        }
        setQuat(upright);
        applyFormSettings(true);
        setRideCheckRange(getRideCheckTable());
        mFTimer1 = mFTimer0 = kGrowTime;
    }
    if (mFTimer0 > 0.0f) {
        mFTimer0 = std::max(0.0f, mFTimer0 - frameStep());
        // g runs from 1 down to 0. After 25 of the 50 frames it is 0.5 and the height 0.5 * 170 +
        // 0.5, or 85.5. Growing slowly, the contact shape does not appear at full height at once.
        // This replaces the full height that applyFormSettings has just set.
        const f32 g = mFTimer1 > 0.0f ? mFTimer0 / mFTimer1 : 0.0f;
        mScrAdj.mHeight = (1.0f - g) * kRobotHeight + g;
    } else {
        mScrAdj.mHeight = kRobotHeight;
    }
    unlockAtMotionEnd();
}

// The wait of action 0: the car idles on motion 1; the robot steps around on its turn motions toward a target
// outside its dead zone and turns to face it. Either form unlocks every `kDriveBusy` frames.
bool uRg06::actWait() {
    lockUnlessComputer();
    if (isVehicle() && mRno3 == 0) {
        mRno3 = 1;
        setActionCategory(0);
        startMotion(1, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        // Ends the car's first frame early; from the next frame on, only the unlock cycle at the
        // bottom runs for it.
        mOffTimer = kDriveBusy;
        return false;
    }
    if (!isVehicle()) {
        if (mRno3 == 0) {
            mRno3 = 1;
            setActionCategory(0);
            mSpd = ZeVector3();
            startMotion(0, kBlend, 0.0f, mBaseMotSpd, kAttrLoop);
            mOffTimer = kDriveBusy;
        }
        bool turning = false;
        const s32 a = getSignedAngleTo(mTargetPos);
        if (!(mStatus & kStatusDamageKeep) && (mStatus & kStatusPiloted) && a != 0) {
            const s32 d = s32(getAngleTo(mTargetPos));
            // Angles run to 4096 for a full turn, so the dead zone lies on both sides of zero.
            // With a zone of 200 the mech steps round while the difference is between 200 and
            // 3896.
            turning = getTurnDeadZone() < d && d < 4096 - getTurnDeadZone();
        }
        const u16 motion = turning ? (a < 0 ? 10 : 11) : 0;
        // Started only on a change; otherwise the motion would begin again each frame and stay on
        // its first one.
        if (getMotion(0).mMotionNo != motion)
            startMotion(motion, kBlend, 0.0f, mBaseMotSpd, turning ? 1 : kAttrLoop);
        // The body turns even inside the dead zone; the zone decides only whether the stepping
        // motion is shown. A puppet or an empty mech does not turn by itself.
        if (!isPuppet() && mControlStatus != ControlNone)
            turnToward(mTargetPos, mTurnSpeed, 0);
    }
    cycleUnlock(mOffTimer, kDriveBusy);
    return false;
}

void uRg06::tickRam() {
    mIsNotTargetMove = true;
    mIsMoveAtck = true;
    if (tickTimer1()) {
        // Adds the interval rather than setting it, so the hits keep their rhythm when a frame
        // step overshoots. The action has to load mFTimer1 at its start.
        mFTimer1 += kRamRepeat;
        mIsUpdateMoveAtck = true;
    }
}

// The car's landing: its landing motion, the dust along the ground contact (after a jet jump the deep
// water's stir deep under water), the sound, pad vibration, a shock wave and the quake.
void uRg06::landCar(bool deepStir) {
    mMomentFlag |= kMomentLanded;
    startMotion(172, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    const cGameAreas* area = cGameAreas::getInstance();
    // Only the jet jump passes true; after a plain fall the dust uses the floor's material even in
    // deep water.
    const bool deep = deepStir && area && area->isDeepUnderWater(getPos());
    const ZeVector3 at = getPos();
    const ZeVector3 contact = mScrAdj.mAdjVec;
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind4(deep ? 0x0400015F : 0x04000023, deep ? 33 : mScrAdj.mFloorMaterial, &at,
                                   &contact, nullptr, 0, 0, 0, kEffectLine);
    if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan && mpResMan->getItem())
        sound->playSeAt(mpResMan->getSound(kOwnBank), 66, this, at, this, 0);
    requestPadVibration(0);
    spawnLandingShock();
    requestCameraQuake(false);
}

// The car's jet jump: it leaves along its heading with a back-fire and dust (bubbles deep under water), rams
// all the way and lands with `landCar`; the robot jumps as the base.
void uRg06::actJump() {
    if (!isVehicle()) {
        uRigant::actJump();
        return;
    }
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        beginJumpStand();
        startMotion(1, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        // 4096 units make a full turn, so a heading of 1024 is a quarter turn and the goal becomes
        // (100, 0, 0). With the stick back the leap still goes forward, at 50. updateSpeed does
        // not let the goal decay in the air, so the push lasts until the landing.
        const f32 yaw = f32(getDirAngle()) * 6.28318531f / 4096.0f;
        const f32 speed = mMoveVec.z > 0.0f ? kJetBack : kJetAhead;
        mCalcSpeed = ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw)) * speed;
        const cGameAreas* area = cGameAreas::getInstance();
        const bool deep = area && area->isDeepUnderWater(getPos());
        const ZeMatrix* world = getWorldMatrix(-1);
        ZeVector3 forward =
            world ? ZeVector3(world->m[2][0], world->m[2][1], world->m[2][2]) : ZeVector3(0, 0, 1);
        if (length(forward) > kZeEpsilon)
            forward = normalize(forward);
        const ZeVector3 at = getPos();
        if (sVelderEffect* effect = effects()) {
            effect->requestEffectKind4(deep ? 0x0400011D : 0x04000022, deep ? 33 : mScrAdj.mFloorMaterial,
                                       &at, &forward, nullptr, 0, 0, 0, kEffectLine);
            effect->requestEffectKind5(0x050000CF, nullptr, nullptr, this, 0, 0, 0, kEffectLine, -1);
        }
        if (mpResMan && mpResMan->getItem())
            playBankSeAtJoint(mpResMan->getSound(kOwnBank), 4, 0, -1.0f);
        mJump.mSpd = kJetRise;
        // The phase must leave the ground here; otherwise the next step would take the jump for
        // landed at once.
        mJump.mRno = cJump::PhaseRise;
        mUCharFlag0 |= kFlag0Falling;
        mOffTimer = kDriveBusy;
        mFTimer1 = kRamRepeat;
    } else if (mRno3 == 1) {
        if (mJump.mRno == cJump::PhaseGround) {
            mRno3 = 2;
            landCar(true);
        }
    } else if (getMotion(0).mState & 1u) {
        startMotion(1, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mStatus &= ~kStatusLocked;
    }
    // Runs in all three steps, so the car goes on ramming through its landing motion as well.
    tickRam();
}

// The car's fall: it turns toward the target in the air and lands with `landCar`, free once the landing
// motion ends; the robot falls as the base.
void uRg06::actFall() {
    if (!isVehicle()) {
        uRigant::actFall();
        return;
    }
    // Unlike the jump, the fall does not set the ram flag, so a car that merely drops does not
    // attack with its ram node.
    mIsNotTargetMove = true;
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        setActionCategory(11);
        startMotion(1, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    } else if (mRno3 == 1) {
        if (mJump.mRno == cJump::PhaseGround) {
            mRno3 = 2;
            mSpd = ZeVector3();
            mOffTimer = kDriveBusy;
            landCar(false);
        }
    } else if (getMotion(0).mState & 1u) {
        startMotion(1, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mStatus &= ~kStatusLocked;
    }
    if ((mJump.mRno == cJump::PhaseRise || mJump.mRno == cJump::PhaseFall) && !isPuppet())
        turnToward(mTargetPos, mTurnSpeed, 0);
}

namespace {

// Gives the pilot's pose for a damage motion of the car, or 0 where there is none, which
// mapPilotLayers reads as a layer to skip. Motions 100 to 103 keep their order, so 102 gives 2122.
u16 vehicleDamagePose(u16 motion) {
    switch (motion) {
    case 96:
    case 108:
    case 133:
        return 2116;
    case 97:
    case 109:
    case 134:
        return 2117;
    case 98:
    case 135:
        return 2118;
    case 99:
    case 136:
        return 2119;
    case 100:
    case 101:
    case 102:
    case 103:
        return u16(2120 + motion - 100);
    default:
        return 0;
    }
}

u16 standDamagePose(u16 motion) {
    // The robot has poses of its own for these two, 2124 and 2125, where the car shares those of
    // 96 and 97. The rest are common to both forms.
    if (motion == 108 || motion == 109)
        return u16(2124 + motion - 108);
    return vehicleDamagePose(motion);
}

u16 walkPose(u16 motion) { return motion >= 16 && motion <= 19 ? u16(2145 + motion - 16) : 0; }

u16 runPose(u16 motion) { return motion >= 20 && motion <= 23 ? u16(2106 + motion - 20) : 0; }

}  // namespace

void uRg06::playPilot(uCharacter& pilot, u16 motion, u32 attr) const {
    pilot.setMotion(0, motion, kBlend, 0.0f, mBaseMotSpd, attr);
    // Fades out the second layer, so that a pose mapPilotLayers put there does not linger over the
    // new one.
    if (pilot.getBlendNum() > 1)
        pilot.setMotion(1, kNoMotion, 10.0f, 0.0f, 1.0f, 0);
}

void uRg06::mapPilotLayers(uCharacter& pilot, u16 (*poseOf)(u16 motion), bool movement, u16 idle,
                           u32 idleAttr) const {
    bool any = false;
    const u32 layers = pilot.getBlendNum() < 2 ? pilot.getBlendNum() : 2;
    for (u32 layer = 0; layer < layers; ++layer) {
        const Motion& body = getMotion(layer);
        const u16 pose = poseOf(body.mMotionNo);
        if (pose == 0)
            continue;
        any = true;
        // For walking and running this is called each frame, so a pose starts only when it
        // changes, and the frame copied below keeps the pilot in step with the mech. For damage it
        // is called once per new action and restarts the pose even if it is the same.
        if (!movement || pilot.getMotion(layer).mMotionNo != pose)
            pilot.setMotion(layer, pose, kBlend, 0.0f, mBaseMotSpd, movement ? 0 : kAttrPlay);
        pilot.getMotion(layer).mBlend = body.mBlend;
        if (movement)
            pilot.getMotion(layer).mFrame = body.mFrame;
    }
    // The idle pose is used only when neither layer had a match; one match is enough to leave the
    // pilot's other layer alone.
    if (!any && pilot.getMotion(0).mMotionNo != idle)
        playPilot(pilot, idle, idleAttr);
}

void uRg06::syncPilotMotion(uCharacter* pilot) {
    if (!pilot)
        return;
    if (isVehicle())
        syncPilotMotionVehicle(*pilot);
    else
        syncPilotMotionStand(*pilot);
    pilot->setPos(ZeVector3());
    pilot->setQuat(ZeQuaternion::identity());
}

// The pilot's pose in the car, each frame: on a new action the idle, form-change or damage pose; otherwise
// the steering, jump and landing poses that match the car's body motion.
void uRg06::syncPilotMotionVehicle(uCharacter& pilot) {
    const u16 current = pilot.getMotion(0).mMotionNo;
    if (mActNo != mActOldNo) {
        if (isIdleAction() && current != 2099)
            playPilot(pilot, 2099, 0);
        if (isChangingForm() && current != 2097)
            playPilot(pilot, 2097, kAttrPlay);
        if (isDamageMode())
            mapPilotLayers(pilot, &vehicleDamagePose, false, 2099, 0);
    }
    if (isDamageMode())
        return;
    const u16 body = getMotion(0).mMotionNo;
    // Read a second time because playPilot may just have changed the pose; the value taken at the
    // top would be out of date.
    const u16 now = pilot.getMotion(0).mMotionNo;
    u16 pose = 0;
    f32 blend = kBlend;
    u32 attr = 0;
    if (body == 2 || body == 3) {
        pose = u16(2167 + body - 2);
        blend = 18.0f;
    } else if (body == 160 || body == 164) {
        pose = body == 160 ? 2208 : 2212;
        const u16 other = body == 160 ? 2212 : 2208;
        // Changing straight from one side's turning poses (three numbers from its entry) to the
        // other's takes the longer blend of 18, which softens the swing across.
        blend = now >= other && now <= other + 2 ? 18.0f : kBlend;
        attr = kAttrPlay;
    } else if (body == 161 || body == 162 || body == 165 || body == 166) {
        pose = u16(body < 164 ? 2209 + body - 161 : 2213 + body - 165);
    } else if (body >= 168 && body <= 172) {
        // 172 is the motion landCar starts, so a landing gives the pilot pose 2220. A body motion
        // with no match leaves pose at 0 and the pilot as he is.
        pose = u16(2216 + body - 168);
    }
    if (pose != 0 && pose != now)
        pilot.setMotion(0, pose, blend, 0.0f, mBaseMotSpd, attr);
}

void uRg06::syncPilotMotionStand(uCharacter& pilot) {
    const u16 current = pilot.getMotion(0).mMotionNo;
    if (mActNo != mActOldNo) {
        if (isIdleAction() && current != 2096)
            playPilot(pilot, 2096, 0);
        if (isChangingForm() && current != 2098)
            playPilot(pilot, 2098, kAttrPlay);
        if (isJumpAction() && current != 2126)
            playPilot(pilot, 2126, kAttrPlay);
        if (isDamageMode())
            mapPilotLayers(pilot, &standDamagePose, false, 2096, 0);
    }
    const u16 now = pilot.getMotion(0).mMotionNo;
    if (mJump.mRno == cJump::PhaseFall && !isDamageMode() && now != 2126 && now != 2096)
        playPilot(pilot, 2096, kAttrFollow);
    if (isWalkAction())
        mapPilotLayers(pilot, &walkPose, true, 2096, kAttrFollow);
    if (isRunAction())
        mapPilotLayers(pilot, &runPose, true, 2096, kAttrFollow);
    // Comes last so that the landing pose wins over a walk or run pose chosen earlier in the same
    // call.
    if ((mMomentFlag & kMomentLanded) && pilot.getMotion(0).mMotionNo != 2127)
        playPilot(pilot, 2127, kAttrPlay);
}

// Mode 2's boarding: the ride-wait motion with the boarding voice and sound; a robot in ride-wait pose 149
// becomes the car once it ends.
void uRg06::actBoard() {
    if (mRno3 == 0) {
        mRno3 = 1;
        // Forgets the old sound handles, so that updateEngine starts fresh loops for the new
        // pilot.
        for (RigantEngineSe& engine : mEngine)
            engine.mHandle.reset();
        mStatus = (mStatus & ~kStatusBoardable) | kStatusLocked;
        mSpd = ZeVector3();
        startMotion(getRideWaitMotion(), 0.0f, 0.0f, mBaseMotSpd, kAttrPlay);
        mObjAdj.setNodeType(1);
        playCommonVoice(0);
        if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan && mpResMan->getItem())
            sound->playSeAt(mpResMan->getSound(kOwnBank), isVehicle() ? 6 : 7, this, getPos(), this, 0);
    }
    if (!(getMotion(0).mState & 1u))
        return;
    // Motion 149 is what getRideWaitMotion gives ids 0x06 and 0x56 in ride-wait type 2. The motion
    // number is the only sign that the fold was chosen, so the two places must change together.
    if (!isVehicle() && getMotion(0).mMotionNo == 149) {
        mMode = 0;
        applyFormSettings(true);
        setRideCheckRange(getRideCheckTable());
    }
    mStatus &= ~kStatusLocked;
    // Cleared last, since the ride-wait motion was picked from it in the first step.
    mRideWaitType = 0;
}

void uRg06::actAbandoned() {
    // A request to vanish counts only on the action's first step. end() closes the object, so the
    // base's handling must not run after it.
    if (mRno3 == 0 && mIsVanishReq) {
        if (sVelderEffect* effect = effects())
            effect->requestEffectKind3(0x03000037, nullptr, nullptr, this, 0, 0, 0, kEffectLine);
        end();
        return;
    }
    uRigant::actAbandoned();
}

// The held damage reactions (stun, electric and the like) for `frames` frames: the car plays `carMotion`
// and may keep sliding when `slides`, the robot idles; `electric` adds the shock effect and sound.
bool uRg06::holdDamage(f32 frames, u16 carMotion, bool slides, bool electric) {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked | kStatusDamageKeep;
        mRno3 = 1;
        // A sliding car keeps its speed here and is slowed by updateSpeed, which brakes and decays
        // the goal in any mode but 0. The robot and the captured car stop dead.
        if (!isVehicle() || !slides)
            mSpd = ZeVector3();
        if (electric)
            startElectric();
        if (isVehicle())
            startMotion(carMotion, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        else
            startMotion(0, kBlend, 0.0f, mBaseMotSpd, kAttrLoop);
        mFTimer1 = frames;
        if (electric)
            playNamedSe(kCommonBank, kElectricSe, -1, -1.0f);
        return false;
    }
    return endHeldDamage();
}

bool uRg06::dmgStun() { return holdDamage(kStunTime, 3, true, false); }

bool uRg06::dmgCaptured() { return holdDamage(kCaptureTime, 1, false, false); }

bool uRg06::dmgElectric() { return holdDamage(kRg06ElectricTime, 3, true, true); }

// Does not rearm the timer, so once it has run out it answers true on each further call. Callers
// step mRno3 on where the follow-up must happen once.
bool uRg06::tickOffTimer() {
    mOffTimer -= frameStep();
    return mOffTimer <= 0.0f;
}

void uRg06::startSpecialPose(u32 attr) { startSpecialMotion(0, kBlend, 0.0f, attr); }

void uRg06::actSpecial0() {
    if (mRno3 == 0)
        startSpecialPose(kAttrPlay);
    // Set to 1 anew each frame, so the protection runs out by itself soon after the action ends.
    mMutekiTimer = 1.0f;
    unlockAtMotionEnd();
}

void uRg06::actSpecial1() {
    // Holds its pose and does not unlock itself; something else has to end this action.
    if (mRno3 == 0)
        startSpecialPose(kAttrHold);
    mMutekiTimer = 1.0f;
}

void uRg06::actSpecial2() {
    if (mRno3 == 0) {
        startSpecialPose(kAttrLoop);
        mpGetReservedWep = nullptr;
    }
    unlockAtMotionEnd();
}

void uRg06::startArmShootMotion() {
    constexpr u32 kLayer = 2;
    // Needs the robot form, the first weapon and its trigger bit, a model with layer 2, and the
    // pose not yet playing; without the last test the pose would restart on each shot frame.
    if (!(mShotReq & 1u) || !mpWp[0] || isVehicle() || kLayer >= getBlendNum() ||
        getMotion(kLayer).mMotionNo == kArmPose)
        return;
    playLayer(kLayer, kArmPose, 0.0f, 0.0f, mBaseMotSpd, 5);
    const bool airborne = mJump.mRno == cJump::PhaseRise || mJump.mRno == cJump::PhaseFall;
    // Weaker in the air, 0.1 against 0.5, so the arm pose hardly covers the jump motion. The
    // weight is chosen when the pose starts and is not adjusted here afterwards.
    getMotion(kLayer).mBlend = airborne ? 0.1f : 0.5f;
}

bool uRg06::endArmShootMotion() {
    constexpr u32 kLayer = 2;
    auto* weapon = zeCast<uWeapon>(mpWp[0]);
    if (!weapon)
        return false;
    // The arm motion must run to its end first. In the car, or without that layer, there is
    // nothing to wait for and the weapon alone decides.
    if (!isVehicle() && kLayer < getBlendNum() && isLayerPlaying(kLayer) && !(getMotion(kLayer).mState & 1u))
        return false;
    // Stays in the pose while the trigger is held, or while a weapon with mReaction 0 still waits
    // out its shooting interval, so the arm does not drop between two shots.
    if ((mShotReq & 1u) || (weapon->mReaction == 0 && weapon->mShootInterval > 0.0f))
        return false;
    if (kLayer < getBlendNum() && isLayerPlaying(kLayer))
        startMotionOnLayer(kLayer, kNoMotion, 0.0f, 0.0f, 1.0f, 0);
    mStatus &= ~kStatusArmShoot;
    return true;
}

void uRg06::actWaitRider() {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mSpd = ZeVector3();
        mOffTimer = kDriveBusy;
        mObjAdj.setNodeType(1);
        startMotion(getRideWaitMotion(), kBlend, 0.0f, mBaseMotSpd, kAttrHold);
        return;
    }
    if (tickOffTimer())
        mStatus &= ~kStatusLocked;
}

void uRg06::actStartUp() {
    if (mRno3 == 0) {
        mRno3 = 1;
        setTrans(true);
        mStatus &= ~(kStatusBodyOff | kStatusCountsDead);
        mSpd = ZeVector3();
        mOffTimer = kDriveBusy;
        mStatus |= kStatusLocked | kStatusPiloted;
        mObjAdj.setNodeType(1);
        mPublicReq |= kPublicStartUp;
        playCommonVoice(1);
        onStartUp();
        return;
    }
    if (mRno3 == 1 && tickOffTimer()) {
        mRno3 = 2;
        // The inverted value, 255 for form 0 and 254 for form 1, cannot equal mMode, so the
        // unforced call below redoes that block. This is needed because the speed depends on who
        // controls the mech, which may have changed while the form did not.
        mTurnSpeedMode = u8(~mMode);  // only the turn speed is made again
        applyFormSettings(false);
        mObjAdj.setNodeType(0);
        mMomentFlag |= kMomentStartUp;
        mStatus &= ~kStatusLocked;
    }
}

// Mode 2's alighting: the pilot's voice, the engine off and the alight motion; after `kDriveBusy` frames the
// mech settles as an empty one.
void uRg06::actAlight() {
    if (mRno3 == 0) {
        playAlightVoice();
        stopEngine();
        if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan && mpResMan->getItem())
            sound->playSeAt(mpResMan->getSound(kOwnBank), 8, this, getPos(), this, 0);
        mRno3 = 1;
        mOffTimer = kDriveBusy;
        // The mech stops counting as piloted in the first step here, whereas actKneel keeps the
        // bit until its timer ends.
        mStatus = (mStatus & ~kStatusPiloted) | kStatusBoardable | kStatusLocked;
        startMotion(getAlightMotion(), kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mObjAdj.setNodeType(1);
        mSpd = mAdjVec = ZeVector3();
        return;
    }
    if (mRno3 == 1 && tickOffTimer()) {
        mRno3 = 2;
        settleEmpty();
    }
}

// Mode 5's kneel as the pilot leaves: the kneel motion and voice, then after `kDriveBusy` frames the held
// stand-up pose, no longer piloted.
void uRg06::actKneel() {
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusLocked;
        startMotion(getKneelMotion(), kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mSpd = ZeVector3();
        mOffTimer = kDriveBusy;
        mObjAdj.setNodeType(1);
        resetWeaponCharge();
        playKneelVoice();
        return;
    }
    if (mRno3 == 1 && tickOffTimer()) {
        mRno3 = 2;
        // The stand-up motion must be fetched before mRideWaitType is cleared below, as the choice
        // may depend on it.
        startMotion(getStandUpMotion(), kBlend, 0.0f, mBaseMotSpd, kAttrHold);
        mStatus &= ~(kStatusLocked | kStatusPiloted);
        mRideWaitType = 0;
    }
}

u16 uRg06::straightMotion() const {
    ZeVector3 point = getPos();
    return isSmoothGround(checkGround(point, -500.0f, 500.0f)) ? 2 : 3;
}

// The first motion of a drive, matched to the steering at that moment. Steering from 0 grows by
// 0.1 a call, so the corner of 0.35 is passed on the fourth, at 0.4.
void uRg06::startDriveMotion() {
    if (mSteer < -kSteerCorner)
        startMotion(164, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    else if (mSteer > kSteerCorner)
        startMotion(160, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    else
        startMotion(straightMotion(), kBlend, 0.0f, mBaseMotSpd, kAttrLoop);
}

void uRg06::updateDriveMotion(bool drift) {
    // A reference to the live motion, so number and end bit are copied before a lambda starts
    // another one.
    const Motion& body = getMotion(0);
    const u16 motion = body.mMotionNo;
    const bool ended = (body.mState & 1u) != 0;
    const auto play = [&](u16 next, u32 attr) { startMotion(next, kBlend, 0.0f, mBaseMotSpd, attr); };
    const auto straight = [&] { play(straightMotion(), kAttrLoop); };
    // Each side's entry into its turn, its hold loops and its way back out, mirrored for the other side.
    const auto corner = [&](u16 entry, u16 hold, u16 drifting, u16 otherEntry) {
        if (!isCornerMotion(motion)) {
            play(entry, kAttrPlay);
        } else if (motion == otherEntry) {
            // When the steering swings over early, within the first 7 frames of the other side's
            // entry, the car straightens at once; later it lets the entry finish. The new side's
            // own entry then starts on a following frame, because the straight motion is not a
            // corner motion.
            if (body.mFrame < 7.0f || ended)
                straight();
        } else if (motion == u16(otherEntry + 1) || motion == u16(otherEntry + 2)) {
            straight();
        } else if (motion == 163 || motion == 167) {
            if (ended)
                play(entry, kAttrPlay);
        } else if (motion == entry && ended) {
            // Hold or drift is chosen once, as the entry ends. Pressing or releasing the brake
            // afterwards does not swap the running loop.
            play(drift ? drifting : hold, kAttrLoop);
        }
    };
    if (mSteer < -kSteerCorner) {
        corner(164, 165, 166, 160);
    } else if (mSteer > kSteerCorner) {
        corner(160, 161, 162, 164);
    } else if (isCornerMotion(motion)) {
        // With the steering back in the middle, the hold loops are left at once, while the motions
        // leading in or out are played to their end.
        const bool entering = motion == 160 || motion == 163 || motion == 164 || motion == 167;
        if (!entering || ended)
            straight();
    }
}

ZeVector3 uRg06::enemyDriveDir() const {
    ZeVector3 move = mMoveVec;
    if (length(move) > kZeEpsilon)
        move = normalize(move);
    // The extra half turn is there because stick forward is negative z. With heading 0 and a move
    // of (0, 0, -1) the cosine is -1 and the result is (0, 0, 1), straight ahead.
    const f32 yaw = f32(getDirAngle()) * 6.28318531f / 4096.0f + 3.14159265f;
    const f32 c = std::cos(yaw);
    const f32 s = std::sin(yaw);
    return ZeVector3(move.x * c + move.z * s, move.y, -move.x * s + move.z * c);
}

void uRg06::startEnemyDrive() {
    if (mRno2 == 1 || mRno2 == 2 || mRno2 == 19 || mRno2 == 20)
        mHoverAcc = kEnemyStartSpeed;
    const ZeVector3 dir = enemyDriveDir();
    ZeVector3 to = mDestination - getPos();
    if (length(to) >= 1.1920929e-7f)
        to = normalize(to);
    // The factor is 1 when heading at the goal, 0.5 at a right angle and 0 when heading away, so a
    // start speed of 30 becomes 30, 15 or 0.
    mHoverAcc *= (dot(to, dir) + 1.0f) * 0.5f;
    mCalcSpeed = dir * mHoverAcc;
    // Drops a brake left from an earlier drive; stepEnemyDrive would otherwise slow the car from
    // its first frame.
    mComBrake = 0.0f;
}

// Each frame of an enemy car's drive: the think's brake slows it (not below a floor while it drives), else
// it speeds up toward its top, faster the more it already heads for `mDestination`.
void uRg06::stepEnemyDrive() {
    const f32 step = frameStep();
    const ZeVector3 dir = enemyDriveDir();
    const bool driving = mRno2 == 1 || mRno2 == 2 || mRno2 == 19 || mRno2 == 20;
    if (mComBrake > 0.0f) {
        mHoverAcc -= mComBrake * step;
        // The floor of 8 keeps a braking car rolling while it is in a drive action.
        if (driving)
            mHoverAcc = std::max(mHoverAcc, kEnemyBrakeFloor);
    } else if (driving) {
        ZeVector3 to = mDestination - getPos();
        if (length(to) >= 1.1920929e-7f)
            to = normalize(to);
        // Headed straight at the goal it gains 2 a frame, 15 frames from 30 to 60; headed directly
        // away it gains nothing and keeps its speed.
        mHoverAcc = std::min(kEnemyTopSpeed, mHoverAcc + (dot(to, dir) + 1.0f) * 0.5f * 2.0f * step);
    }
    mCalcSpeed = dir * mHoverAcc;
}

// Every `kDustTime` frames on the ground: the wheels' dust along the heading, or the deep water's stir;
// none in shallow water.
void uRg06::requestDriveDust() {
    // The call that brings the timer to zero still returns, so with a step of 1 the dust comes on
    // every third call. In the air the timer is wound up again but nothing is shown.
    if (mRunEfcTimer > 0.0f) {
        mRunEfcTimer -= frameStep();
        return;
    }
    mRunEfcTimer += kDustTime;
    if (mJump.mRno != cJump::PhaseGround)
        return;
    const ZeMatrix* world = getWorldMatrix(-1);
    ZeVector3 forward =
        world ? ZeVector3(world->m[2][0], world->m[2][1], world->m[2][2]) : ZeVector3(0, 0, 1);
    if (length(forward) > kZeEpsilon)
        forward = normalize(forward);
    const cGameAreas* area = cGameAreas::getInstance();
    const ZeVector3 at = getPos();
    sVelderEffect* effect = effects();
    if (!effect)
        return;
    if (!area || !area->isUnderWater(at))
        effect->requestEffectKind4(0x04000021, mScrAdj.mFloorMaterial, &at, &forward, nullptr, 0, 0, 0,
                                   kEffectLine);
    else if (area->isDeepUnderWater(at))
        effect->requestEffectKind4(0x0400014D, 33, &at, &forward, nullptr, 0, 0, 0, kEffectLine);
}

// Actions 1 and 2: the robot walks or runs as the base; the car plays its drive motions, with the enemy's own
// steering for an enemy car, and unlocks every `kDriveBusy` frames. Either form rams while it moves.
void uRg06::drive(bool run) {
    if (!isVehicle()) {
        if (run)
            uRigant::actRun();
        else
            uRigant::actWalk();
    } else {
        const f32 step = frameStep();
        // Locked anew on each frame, so for these cars the unlock further down opens a gap of one
        // frame every kDriveBusy frames in which another action can take over. An enemy car is not
        // locked here.
        if (mControlStatus != ControlEnemy)
            mStatus |= kStatusLocked;
        if (mRno3 == 0) {
            mRno3 = 1;
            setActionCategory(run ? 9 : 2);
            mOffTimer = kDriveBusy;
            mFTimer1 = kRamRepeat;
            mRunEfcTimer = 0.0f;
            startDriveMotion();
            if (mControlStatus == ControlEnemy)
                startEnemyDrive();
        } else {
            // Accelerator and brake held together make the drift.
            updateDriveMotion(mIsAccel && mIsBrake);
            if (mControlStatus == ControlEnemy)
                stepEnemyDrive();
            mOffTimer -= step;
            if (mOffTimer <= 0.0f) {
                mStatus &= ~kStatusLocked;
                mOffTimer += kDriveBusy;
            }
        }
        requestDriveDust();
    }
    mIsMoveAtck = true;
    // Shared by both forms, so for the robot it counts on the mFTimer1 the base's walk or run
    // leaves; this branch loads it for the car only.
    if (tickTimer1()) {
        mFTimer1 += kRamRepeat;
        mIsUpdateMoveAtck = true;
    }
}

void uRg06::actWalk() { drive(false); }

void uRg06::actRun() { drive(true); }

// Actions 19 and 20: the drive toward `mDestination`, locked until the mech arrives; the walk also gives up
// after `kTraceTime` frames and, near the goal or its time, caps the computer's brake.
void uRg06::driveToDestination(bool run) {
    // A forced stick forward: it makes enemyDriveDir point along the heading, meets the ram node's
    // condition and keeps updateSpeed from treating the drive as reversing.
    mMoveVec = ZeVector3(0.0f, 0.0f, -1.0f);
    if (!isPuppet())
        turnToward(mDestination, kDestinationTurn, 0);
    // Must be tested before drive, which moves mRno3 on in its first call.
    if (!run && mRno3 == 0)
        mTraceTimer = kTraceTime;
    drive(run);
    setActionCategory(run ? 9 : 2);
    // Set after drive because drive opens the lock from time to time; here it should open on
    // arrival, or for the walk also when its time is up.
    mStatus |= kStatusLocked;
    const f32 distance = length(mDestination - getPos());
    if (run) {
        if (distance < kRg06Arrival)
            mStatus &= ~kStatusLocked;
        return;
    }
    mTraceTimer -= frameStep();
    if (distance < kRg06Arrival || mTraceTimer <= 0.0f) {
        // Caps a strong brake at 10 near the goal or in the last frames, provided it is still
        // below the car's speed: at a distance of 500 with speed 40, a brake of 20 becomes 10. The
        // run has neither this nor the time limit.
        mStatus &= ~kStatusLocked;
    } else if ((distance < kBrakeRange || mTraceTimer < kBrakeLimit) && mComBrake > kBrakeLimit &&
               mComBrake < mHoverAcc) {
        mComBrake = kBrakeLimit;
    }
}

void uRg06::actWalkToTarget() { driveToDestination(false); }

void uRg06::actRunToTarget() { driveToDestination(true); }

// Runs after uRg06's constructor and replaces the id and set it stored. The id also steers
// behaviour: getBoardingMotion and getRideWaitMotion treat 0x06 and 0x56 apart from the others.
uRg16::uRg16() {
    mId = 0x16;
    mpResMan = &sResMan;
}

uRg16::~uRg16() {
    // mpResMan still points at this class's set here, so the engine is stopped through the right
    // bank. uRg06's destructor runs next and makes the same two calls with its own set.
    stopEngine();
    releaseResourcesOnce(&sResMan, &releaseRg06Pieces);
}

RigantModelFiles uRg16::files() {
    RigantModelFiles list = uRg06::files();
    list.mpModel = "model\\rg\\rg16\\rg16";
    return list;
}

// Looks the same in each class but cannot be inherited: sResMan and files() are static and are
// looked up in the class where the function is written, so uRg06's version would load uRg06's set.
bool uRg16::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg16::bindResources() { return bindClassSet(sResMan, files()); }

void uRg16::registerProperties(ZePropertyList& list) {
    uRg06::registerProperties(list);
    rigant_model::plainPages(*this, list, "uRg16", "uRg16 Param", sResMan);
}

uRg56::uRg56() {
    mId = 0x56;
    mpResMan = &sResMan;
}

uRg56::~uRg56() {
    stopEngine();
    releaseResourcesOnce(&sResMan, &releaseRg06Pieces);
}

RigantModelFiles uRg56::files() {
    RigantModelFiles list = uRg06::files();
    list.mpModel = "model\\rg\\rg56\\rg56";
    // Replaces the plain effect list taken over from uRg06; the other files but the model stay
    // shared.
    list.setEffects(kOnlineEffects);
    return list;
}

bool uRg56::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg56::bindResources() { return bindClassSet(sResMan, files()); }

// Static, with the owner and its RigantOnline passed in, because uRg66 derives from uRg06 and not
// from this class yet publishes the same pages.
void uRg56::registerOnlinePages(ZeObject* owner, RigantOnline& online, ZePropertyList& list, const char* page,
                                const char* paramPage, cResMan& set) {
    using P = ZeProperty;
    list.addPage(owner, page, 6);
    list.addPage(owner, paramPage, 2);
    list.addPage(owner, "Online", 2);
    list.add(P("mIsTeamLightEfcReq", P::TypeBool, 0, owner, &online.mIsTeamLightEfcReq));
    list.add(P("mIsTeamLightEfc", P::TypeBool, 0, owner, &online.mIsTeamLightEfc));
    list.add(P("mTeamLightEfcType", P::TypeS8, 0, owner, &online.mTeamLightEfcType));
    list.add(P("mTeamLightEfcChangeTimer", P::TypeF32, 0, owner, &online.mTeamLightEfcChangeTimer));
    // Closes "Online" and then the parameter page, so mResMan is listed directly on the outer
    // page. The three pages opened above need three ends; a page added here needs its own.
    list.addPageEnd(owner);
    list.addPageEnd(owner);
    list.add(P("mResMan", P::TypeClass, 0, owner, &set));
    list.addPageEnd(owner);
}

void uRg56::registerProperties(ZePropertyList& list) {
    uRg06::registerProperties(list);
    registerOnlinePages(this, mOnline, list, "uRg56", "uRg56 Param", sResMan);
}

uRg66::uRg66() {
    mId = 0x66;
    mpResMan = &sResMan;
}

uRg66::~uRg66() {
    stopEngine();
    releaseResourcesOnce(&sResMan, &releaseRg06Pieces);
}

RigantModelFiles uRg66::files() {
    // Built on uRg56's list, not uRg06's, so it keeps the online effects and changes the model
    // alone.
    RigantModelFiles list = uRg56::files();
    list.mpModel = "model\\rg\\rg66\\rg66";
    return list;
}

bool uRg66::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg66::bindResources() { return bindClassSet(sResMan, files()); }

void uRg66::registerProperties(ZePropertyList& list) {
    uRg06::registerProperties(list);
    uRg56::registerOnlinePages(this, mOnline, list, "uRg66", "uRg66 Param", sResMan);
}
