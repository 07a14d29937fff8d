/*
 * Defines two mech bodies that share their weapon joints, camera views and most of their
 * parameters but load differently. uRgE1 binds its set step by step, a model plus the common sound
 * bank, while uRgE2 lists its files once and leaves requesting and binding to the rigant_model
 * helpers. Each class keeps one static set, which its objects bind to and hand back in their
 * destructors. The constructors read parameter records filled by a function call, so no object may
 * be built before this file's statics are initialised.
 */
#include "uRgE1.h"
#include "GameShared.h"

#include "cCharParam.h"

constinit ZeClassRecord<uRgE1> uRgE1::sClassRecord{"uRgE1", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRgE1::kClassId, 0};
constinit ZeClassRecord<uRgE2> uRgE2::sClassRecord{"uRgE2", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRgE2::kClassId, 0};
cResMan uRgE1::sResMan;
cResMan uRgE2::sResMan;

namespace {

constexpr u8 kRgE1WeaponJoints[] = {37,   0,    38,   0,    0xFF, 0xFF, 0xFF, 0xFF,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// All zeros, so uRgE1 answers ride types 0 to 2 with a valid table of empty ranges and not with
// null.
constexpr f32 kZeroRides[3][uRigant::kRideCheckNum] = {};
constexpr f32 kE2Rides[3][uRigant::kRideCheckNum] = {{0.0f, 0.0f, 0.0f, 0.0f, 200.0f, 75.0f, 200.0f, 75.0f},
                                                     {0.0f, 0.0f, 0.0f, 0.0f, 120.0f, 90.0f, 120.0f, 90.0f},
                                                     {0.0f, 0.0f, 0.0f, 0.0f, 210.0f, 75.0f, 180.0f, 75.0f}};
constexpr CameraViewParam kRgE1Views[] = {
    {350.0f, 350.0f, 1000.0f, 150.0f, 470.0f},
    {350.0f, 350.0f, 1000.0f, 150.0f, 470.0f},
    {350.0f, 0.0f, 1000.0f, 150.0f, 470.0f},
    {350.0f, 0.0f, 1000.0f, 150.0f, 470.0f},
};
// Derived from the array, so an added view reaches both classes' getCameraViewTable without
// another edit.
constexpr u32 kRgE1ViewNum = sizeof(kRgE1Views) / sizeof(kRgE1Views[0]);

/// The record both bodies share but for their life, spirit, drain interval and further values.
cCharParamData bodyRecord(s32 life, s16 spirit, s16 interval, u16 further) {
    // The interval fills both energy timers and the last argument both scores, so the two values
    // of a pair cannot be set apart from here.
    cCharParamData record = rigant_model::groundRecord({.mLifeMax = life,
                                                        .mWeight = 2000,
                                                        .mShrinkPointMax = 2000,
                                                        .mBlownPointMax = 2000,
                                                        .mSpirit = spirit,
                                                        .mEnergyNmlDecTimerMax = interval,
                                                        .mEnergyColdDecTimerMax = interval,
                                                        .mAttackRange = {1000, 3000, 4500},
                                                        .mViewRange = 6000,
                                                        .mDetectionRange = 4000,
                                                        .mDefeatScore = further,
                                                        .mSecondScore = further});
    // Assigned after groundRecord returns, so these four values replace whatever it put there, for
    // both bodies.
    record.mAnchorReaction = 3;
    record.mShrinkPointRecover = 1;
    record.mBlownPointRecover = 1000;
    record.mLostTimeLimit = 180;
    return record;
}

// In order: life 1500, spirit 20, both energy intervals 30, both scores 50.
const cCharParamData kE1Param = bodyRecord(1500, 20, 30, 50);
const cCharParamData kE2Param = bodyRecord(3000, 0, 10, 400);

// The bound check keeps the index inside the three rows: type 2 gives the last row, type 3 or more
// gives null, which callers have to expect.
const f32* rideRecord(const f32 (&table)[3][uRigant::kRideCheckNum], u16 type) {
    return type < 3 ? table[type] : nullptr;
}

}  // namespace

uRgE1::uRgE1() {
    mId = 0xE1;
    mpResMan = &sResMan;
    mScrAdj.setup(130.0f, 0.0f, ZeVector3(0.0f, 0.0f, -20.0f), getCollisionMask(), 1);
    setupModelParams();
    mpWepJointTable = kRgE1WeaponJoints;
    setBlendNum(1);
}

uRgE1::~uRgE1() { releaseResourcesOnce(&sResMan); }

bool uRgE1::bindResources() {
    // Noted before create, because afterwards a set made by this call looks the same as one that
    // was there already. On failure just a set that was empty at the start is released; one that
    // other objects may be using stays.
    const bool fresh = sResMan.getItem() == nullptr;
    if (!sResMan.create(0) || !sResMan.setModel("model\\rg\\rge1\\rge1") ||
        !sResMan.setSe(kCommonBank, kCommonSoundSlot)) {
        if (fresh)
            sResMan.release();
        return false;
    }
    // Marked as held before the applies, so the mark stands even if one of them fails.
    mHeldSets |= kHeldClassSet;
    return sResMan.applyModel(this) && sResMan.applySound(this, kCommonSoundSlot);
}

void uRgE1::registerProperties(ZePropertyList& list) {
    uRigant::registerProperties(list);
    rigant_model::plainPages(*this, list, "RgE1", "RgE1 Param", sResMan);
}

void uRgE1::setupModelParams() { applyCharParam(&kE1Param); }

// The result can be dropped because nothing follows that depends on it.
void uRgE1::init() { initUpdateRoutine(); }

const f32* uRgE1::getRideCheckTable() const { return rideRecord(kZeroRides, mRideWaitType); }

const CameraViewParam* uRgE1::getCameraViewTable(u32& count) const {
    count = kRgE1ViewNum;
    return kRgE1Views;
}

uRgE2::uRgE2() {
    mId = 0xE2;
    mpResMan = &sResMan;
    mScrAdj.setup(130.0f, 0.0f, ZeVector3(0.0f, 0.0f, -20.0f), getCollisionMask(), 1);
    setupModelParams();
    mpWepJointTable = kRgE1WeaponJoints;
    // Starts with the row of ride type 0; getRideCheckTable picks the row by mRideWaitType when
    // asked.
    setRideCheckRange(kE2Rides[0]);
    setBlendNum(1);
}

uRgE2::~uRgE2() { releaseResourcesOnce(&sResMan); }

RigantModelFiles uRgE2::files() {
    RigantModelFiles list;
    list.mpModel = "model\\rg\\rg04\\rg04";
    list.mpMotion = "motion\\rg\\rg04\\rg04_mot";
    list.mpObjAdj = "collision\\rg\\rge2\\rge2";
    list.mpHit = "collision\\rg\\rge2\\rge2";
    return list;
}

// Static, so it can run before any uRgE2 exists; it fills the same class set that bindResources
// uses later.
bool uRgE2::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRgE2::bindResources() { return rigant_model::bindResources(*this, sResMan, files()); }

void uRgE2::registerProperties(ZePropertyList& list) {
    uRigant::registerProperties(list);
    rigant_model::plainPages(*this, list, "RgE2", "RgE2 Param", sResMan);
}

void uRgE2::setupModelParams() { rigant_model::applyParams(*this, kE2Param); }

void uRgE2::init() {
    // A failed start leaves before the motion is begun and before the nodes are changed.
    if (!initUpdateRoutine())
        return;
    startMotion(255, 5.0f, 0.0f, mBaseMotSpd, 0);
    for (u32 i = 0; i < mObjAdj.getNum(); ++i) {
        if (cObjAdjTree::Node* node = mObjAdj.getNode(i))
            node->mType = 1;
    }
}

const f32* uRgE2::getRideCheckTable() const { return rideRecord(kE2Rides, mRideWaitType); }

const CameraViewParam* uRgE2::getCameraViewTable(u32& count) const {
    count = kRgE1ViewNum;
    return kRgE1Views;
}
