/*
 * Runs a hovering blade mech: its resources, actions, flight speed, sounds, effects, aiming and
 * death. The actions choose a drift velocity in `mCalcSpeed` and keep their step in `mRno3`. After
 * the base update, `updateHoverMove` lets the body-space `mLocalSpeed` follow that velocity and
 * turns it into `mSpd`, from which `updateEngine` then takes the engine level. Shots, blades and
 * blur are asked for through request flags, so the place that wants them does not start them
 * itself. Lasting effects are tied to bits of `mSynchroFlag`, which are set again each frame while
 * the effect is wanted.
 */
#include "uRg07.h"
#include "GameShared.h"

#include "GameMath.h"
#include "MechQueries.h"
#include "ZeProperty.h"
#include "cCharParam.h"
#include "cHitParam.h"
#include "cMissionStage.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellEffect00.h"
#include "uShellEffect0F.h"
#include "uShellEffect15.h"

#include <algorithm>
#include <array>
#include <cmath>

// `constinit` demands constant initialisation, so the record is ready before the constructor of
// any dynamically initialised static runs.
constinit ZeClassRecord<uRg07> uRg07::sClassRecord{"uRg07", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg07::kClassId, 0};
cResMan uRg07::sResMan;

namespace {

constexpr u32 kRg07ModeDie = 4;
constexpr u32 kModeDamageEnd = 5;
// The value of `mRno3` at which `updateHoverMove` leaves the drift velocity alone and applies the
// climb or sink. `actWalk` and `riseOrDrop` have to use this same number for their loop step, or
// their speed fades while they run.
constexpr u32 kHeldStep = 2;
constexpr f32 kCalcDecay = 0.9f;
constexpr f32 kRg07FollowRate = 0.2f;
constexpr f32 kRiseStep = 60.0f;
constexpr f32 kRiseMax = 150.0f;
constexpr f32 kRiseDecay = 0.93f;
constexpr f32 kRiseSnap = 15.0f;
constexpr u32 kLimitedStage = 0x621;
constexpr f32 kLimitedSpeed = 50.0f;
constexpr s32 kEngineTop = 1023;
constexpr f32 kEngineRise = 36.0f;
constexpr f32 kEngineFall = 24.0f;
constexpr f32 kDriftStart = 150.0f;
constexpr f32 kDriftTop = 200.0f;
constexpr f32 kRiseStart = 100.0f;
constexpr f32 kRiseTop = 180.0f;
constexpr f32 kAccStep = 5.0f;
constexpr f32 kSwitchBlend = 15.0f;
constexpr u32 kRingJoints[uRg07::kRingNum] = {56, 60};
constexpr f32 kRingTop = 16.0f;
// 4096 steps make one full turn, so the rings' top of 16 steps is about 0.0245 radians a frame.
constexpr f32 kRg07AnglePerStep = 2.0f * kPi / 4096.0f;
constexpr f32 kAimHeight = 200.0f;
constexpr f32 kAimWeight = 0.9f;
constexpr u32 kSynchroBody = 0x10000000;
constexpr u32 kRg07SynchroRise = 0x10;
constexpr u32 kSynchroDrop = 0x20;
constexpr u32 kSynchroArm = 0x800000;
constexpr u32 kSynchroArmParticle = 2;
constexpr u32 kWallContact = 1u << 2;
constexpr f32 kWallTime = 10.0f;
constexpr u32 kSequenceShoot = 0x10000;
constexpr u32 kShotArmGun0 = 1u << 1;
constexpr u32 kShotArmGun1 = 1u << 0;
constexpr s32 kExplosionSe = 27;
constexpr u32 kFlagJoints[] = {56, 60, 83, 84};

constexpr u32 kRg07EffectIds[] = {
    effectId(4, 6),  effectId(4, 2),  effectId(6, 12), effectId(6, 13), effectId(6, 24), effectId(6, 14),
    effectId(6, 15), effectId(6, 16), effectId(6, 25), effectId(6, 7),  effectId(6, 8),  effectId(6, 37),
    effectId(6, 9),  effectId(6, 10), effectId(6, 9),  effectId(6, 10), effectId(0, 8),  effectId(4, 7),
    effectId(6, 38), effectId(6, 39), effectId(6, 17), effectId(6, 6),  effectId(6, 40), effectId(6, 41),
    effectId(6, 26), effectId(6, 27), effectId(6, 28), effectId(6, 29), effectId(6, 30), effectId(6, 33),
    effectId(6, 34), effectId(6, 21), effectId(6, 22), effectId(6, 19), effectId(6, 20), effectId(6, 18),
    effectId(6, 23), effectId(2, 16)};
constexpr auto kRg07Effects = packEffectIds(kRg07EffectIds);

constexpr u8 kRg07WeaponJoints[] = {40,   0,    41,   0,    13,   0,    17,   0,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// Views 0 and 1 differ from 2 and 3 only in the second value, 1500 against 0; inside each pair
// only the last one changes, 430 against 390. A view added here needs the count in
// `getCameraViewTable` raised as well.
constexpr CameraViewParam kRg07Views[] = {{1500.0f, 1500.0f, 2500.0f, 180.0f, 430.0f},
                                          {1500.0f, 1500.0f, 2500.0f, 180.0f, 390.0f},
                                          {1500.0f, 0.0f, 2500.0f, 180.0f, 430.0f},
                                          {1500.0f, 0.0f, 2500.0f, 180.0f, 390.0f}};

/// Record 0 the light blades, 1 the heavy blades, 2 the charge attacks.
const std::array<cHitParamRecord, 3> kRg07AttackRecords = [] {
    std::array<cHitParamRecord, 3> records{};
    const s32 points[3] = {600, 900, 1500};
    // Record 1, for example, gets 900 as both `Point` and `BlownPoint`, while `ShrinkPoint` stays
    // 600 in every record. `BlownPoint` is cast to 16 bits, so a value above 32767 would not
    // survive.
    for (u32 i = 0; i < records.size(); ++i) {
        records[i].Point = points[i];
        records[i].ShrinkPoint = 600;
        records[i].BlownPoint = s16(points[i]);
        records[i].HitStopTimer = 4;
        records[i].DestructionLevel = 0x08013E74;
    }
    return records;
}();

cCharParamData bladeRecord() {
    // Designated initialisers have to follow the order in which the fields are declared; a field
    // left out keeps its default.
    return rigant_model::groundRecord({.mLifeMax = 8000,
                                       .mWeight = 3000,
                                       .mShrinkPointMax = 2000,
                                       .mBlownPointMax = 3000,
                                       .mSpirit = 30,
                                       .mEnergyNmlDecTimerMax = 6,
                                       .mEnergyColdDecTimerMax = 6,
                                       .mAttackRange = {1000, 4000, 10000},
                                       .mViewRange = 12000,
                                       .mDetectionRange = 10000,
                                       .mDefeatScore = 1000,
                                       .mSecondScore = 500});
}

const cCharParamData kRg07Param = bladeRecord();

constexpr u8 kShellTypes00[] = {21, 20};
constexpr u8 kShellTypes15[] = {0, 1};

// Stops at the first type whose request fails and reports false, leaving the later types unasked
// in that call. It walks the same lists as `releaseRg07Shells`, so a type added to a list is both
// requested and released.
bool requestRg07Shells() {
    for (u8 type : kShellTypes00) {
        if (!uShellEffect00::requestResources(type))
            return false;
    }
    for (u8 type = 0; type < uShellEffect0F::kTypeNum; ++type) {
        if (!uShellEffect0F::requestResources(type))
            return false;
    }
    for (u8 type : kShellTypes15) {
        if (!uShellEffect15::requestResources(type))
            return false;
    }
    return true;
}

void releaseRg07Shells() {
    for (u8 type : kShellTypes00)
        uShellEffect00::releaseResources(type);
    for (u8 type = 0; type < uShellEffect0F::kTypeNum; ++type)
        uShellEffect0F::releaseResources(type);
    for (u8 type : kShellTypes15)
        uShellEffect15::releaseResources(type);
}

// The 0 given here and the 0 that `bindResources` passes along with `mEngine` belong together;
// change them as a pair.
bool requestEngineSlots(cResMan& set) {
    return RigantEngineSe::requestSlots(set, 0, "EG_RG0700", "EG_RG0700",
                                        "RG_ENGINE\\RG07_ENGINE\\EG_RG0700");
}

bool isRg07Stage(u32 stage) { return cMissionStage::getStageNo() == stage; }

/// (x, z) of `v` turned by a half turn about the vertical axis, scaled by `scale`.
ZeVector3 halfTurned(const ZeVector3& v, f32 scale) {
    // Only the direction of `v` counts, its length is divided out: (3, y, 4) with scale 150 gives
    // (-90, 0, -120). A vector with almost no horizontal part gives zero instead of a division by
    // zero.
    const ZeVector3 flat(v.x, 0.0f, v.z);
    const f32 l = length(flat);
    if (l < 1e-6f)
        return ZeVector3();
    return ZeVector3(-flat.x / l * scale, 0.0f, -flat.z / l * scale);
}

}  // namespace

uRg07::uRg07() {
    mId = 0x07;
    mpResMan = &sResMan;
    mScrAdj.setup(200.0f, 200.0f, ZeVector3(0.0f, -300.0f, 0.0f), 0x106000, 1);
    // Virtual calls made in a constructor reach this class's own versions, or a base's, never
    // those of a class derived from it.
    setupModelParams();
    resetParts();
    setAttackParams(kRg07AttackRecords.data(), u32(kRg07AttackRecords.size()));
    mpWepJointTable = kRg07WeaponJoints;
    mJump.mRno = cJump::PhaseOff;
    mEngine.mHandle.reset();
}

// The engine is stopped through `*this`, so this has to happen while the mech still exists.
uRg07::~uRg07() {
    mEngine.stop(*this);
    releaseResourcesOnce(&sResMan, &releaseRg07Shells);
}

// The request and the bind both build their list here, so a changed name reaches both. The
// pointers lead to literals, functions and tables of static lifetime and stay valid after the list
// is gone.
RigantModelFiles uRg07::files() {
    RigantModelFiles list;
    list.mOtherNum = 3;
    list.mpArchive = "rg07";
    list.mpModel = "model\\rg\\rg07\\rg07";
    list.mpMotion = "motion\\rg\\rg07\\rg07";
    list.mpObjAdj = "collision\\rg\\rg07\\rg07";
    list.mpHit = "collision\\rg\\rg07\\rg07";
    list.mpSound[0] = kBank;
    list.setEffects(kRg07Effects);
    list.mpRequestExtra = &requestRg07Shells;
    list.mpRequestOthers = &requestEngineSlots;
    return list;
}

bool uRg07::requestResources() { return rigant_model::requestResources(sResMan, files()); }

void uRg07::releaseResources() {
    sResMan.release();
    releaseRg07Shells();
    releaseCommonResources();
}

bool uRg07::bindResources() { return rigant_model::bindWithEngineSlots(*this, sResMan, files(), mEngine, 0); }

void uRg07::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    // The base's properties come first, and this class's own are added between `beginPages` and
    // `endPages`. The array entries carry their element count, which has to match the field.
    uRigant::registerProperties(list);
    rigant_model::beginPages(*this, list, "Rg07", "Rg07 Param");
    const auto flag = [&](const char* name, bool* field) { list.add(P(name, P::TypeBool, 0, this, field)); };
    const auto flags = [&](const char* name, bool* field) {
        list.add(P(name, P::TypeBool, P::FlagArray, this, field, kBladeNum));
    };
    const auto real = [&](const char* name, f32* field) { list.add(P(name, P::TypeF32, 0, this, field)); };
    flag("mIsRiseEndReq", &mIsRiseEndReq);
    flag("mIsRiseEnd", &mIsRiseEnd);
    flag("mIsDropEndReq", &mIsDropEndReq);
    flag("mIsDropEnd", &mIsDropEnd);
    flag("mIsBlurAppearReq", &mIsBlurAppearReq);
    flag("mIsBlurOffReq", &mIsBlurOffReq);
    flag("mIsArmEfc", &mIsArmEfc);
    flag("mIsArmPtclEfc", &mIsArmPtclEfc);
    flags("mIsBladeAppearReq", mIsBladeAppearReq);
    flags("mIsBladeOffReq", mIsBladeOffReq);
    flags("mIsBladeBlurAppearReq", mIsBladeBlurAppearReq);
    flags("mIsBladeBlurOffReq", mIsBladeBlurOffReq);
    list.add(P("mHoverEfcDir", P::TypeU8, 0, this, &mHoverEfcDir));
    list.add(P("mRingCnt", P::TypeF32, P::FlagArray, this, mRingCnt, kRingNum));
    list.add(P("mRingInc", P::TypeF32, P::FlagArray, this, mRingInc, kRingNum));
    list.add(P("mBladeParamType", P::TypeU32, 0, this, &mBladeParamType));
    real("mBladeLength", &mBladeLength);
    real("mOffTimer", &mOffTimer);
    real("mValcanInterval", &mValcanInterval);
    real("mHitScrEfcInterval", &mHitScrEfcInterval);
    list.add(P("mCalcSpeed", P::TypeVector3, 0, this, &mCalcSpeed));
    list.add(P("mLocalSpeed", P::TypeVector3, 0, this, &mLocalSpeed));
    list.add(P("mAccele", P::TypeS32, 0, this, &mAccele));
    flag("mIsLockOn", &mIsLockOn);
    flag("mIsSearchLockOnReq", &mIsSearchLockOnReq);
    real("mSearchLockOnTimer", &mSearchLockOnTimer);
    real("mSearchLockOnInterval", &mSearchLockOnInterval);
    rigant_model::endPages(*this, list, sResMan);
}

// The result holds pointers into this mech, not copies: whoever receives it works on the live
// request flags and must not keep it beyond the mech's life. The values are positional, so their
// order has to match the struct's members.
cPilotedMech::BladeRequests uRg07::getBladeRequests() {
    return {BladeRequests::KindArm, kBladeNum,          mIsBladeAppearReq, mIsBladeOffReq,
            mIsBladeBlurAppearReq,  mIsBladeBlurOffReq, &mBladeLength,     &mBladeParamType,
            &mIsBlurAppearReq,      &mIsBlurOffReq};
}

void uRg07::setupModelParams() { rigant_model::applyParams(*this, kRg07Param); }

// Only hides the listed parts. A part that is not listed keeps whatever display state it had.
void uRg07::resetParts() {
    constexpr u8 kHidden[] = {0,  1,  2,  7,  8,  9,  14, 18, 19, 20, 21, 22, 23, 24, 27,
                              31, 32, 33, 34, 35, 36, 37, 44, 45, 46, 47, 48, 49, 50, 51};
    for (u8 bit : kHidden)
        setPartsDisp(bit, false);
}

const CameraViewParam* uRg07::getCameraViewTable(u32& count) const {
    count = 4;
    return kRg07Views;
}

// Once at start (not in a demo), after the base: the idle loop, the body, arm and particle effects, the
// blades sheathed; a controlled mech of a normal placement raises its global event the first time.
void uRg07::init() {
    if (mDemoMode)
        return;
    uRigant::init();
    // The base's `init` may leave the mech no longer live; nothing below may then start motions or
    // effects on it.
    if (!isLive(this))
        return;
    mEngine.mHandle.reset();
    ++mRno0;
    if (mControlStatus == ControlNone) {
        uCharacter::requestAction(5, 0);
    } else if (sVelderMain* main = sVelderMain::getInstance();
               main && getUserWork(11) == 0 && !(main->mGlobalEventFlag[1] & 0x1000000u)) {
        main->setGlobalEvent1Flag(0x1000000u);
    }
    startMotion(0, kBlend, 0.0f, mBaseMotSpd, kAttrLoop);
    requestOnMech(0x06000011, kSynchroBody);
    createEffectUnits();
    startArmEffects();
    startArmParticles();
    // The off requests are raised although the blades are already marked as off, so that both the
    // blades and their blur are put away from a known state.
    for (u32 blade = 0; blade < kBladeNum; ++blade) {
        mIsBladeOn[blade] = false;
        mIsBladeOffReq[blade] = mIsBladeBlurOffReq[blade] = true;
    }
    // Joints 56 and 60 are also the two that `rotateRing` turns. A joint that the model lacks is
    // skipped.
    for (u32 joint : kFlagJoints) {
        if (Joint* entry = getJoint(joint))
            entry->mAttr |= 1u;
    }
}

// Each frame after the base: the arm gun fired on the attack motions' shoot marks, this frame's shots, the
// hover move, the blades, the blur while it attacks or hovers, the arm effects while it does not attack,
// the engine and the lock-on search.
void uRg07::update() {
    // Set before the base update, so that a motion started there at the base speed does not use a
    // value left from the last frame.
    mBaseMotSpd = 1.0f;
    uRigant::update();
    // The mark in the motion only raises the request bit; the loop below fires it in this same
    // frame.
    if ((getMotion(0).mSequence[0] & kSequenceShoot) && (isAction(1, 0) || isAction(1, 7))) {
        mShotReq |= kShotArmGun0;
        saveKeySeed();
    }
    constexpr struct {
        u8 mBit;
        bool mIsMount;
        u32 mNo;
    } kShots[] = {{kShotArmGun0, false, 0}, {kShotArmGun1, false, 1}, {1u << 5, true, 0},
                  {1u << 4, true, 1},       {1u << 3, true, 2},       {1u << 2, true, 3}};
    for (const auto& shot : kShots) {
        if (!(mShotReq & shot.mBit))
            continue;
        // Cleared before firing, so one request gives one shot, and a request raised during the
        // firing is kept for the next update. Bits that are not in the table stay set.
        mShotReq &= u8(~shot.mBit);
        if (shot.mIsMount)
            fireShotMount(shot.mNo);
        else
            fireArmGun(shot.mNo);
    }
    // Has to come before `updateEngine`, which reads the `mSpd` made here.
    updateHoverMove();
    updateBoostSe();
    updateBlades();
    mSynchroFlag |= kBlurLink | kSynchroBody;
    // Attacks from 14 up do not count as attacking here: they ask for the blur to go off and keep
    // the arm effects.
    const bool attacking = mRno1 == 1 && mRno2 < 14;
    const bool hovering = mRno1 == 0 && (mRno2 == 1 || mRno2 == 3 || mRno2 == 10);
    if (attacking || hovering)
        mIsBlurAppearReq = true;
    else
        mIsBlurOffReq = true;
    if (attacking) {
        // Dropping the flag makes the first frame after the attack start the arm effects anew. The
        // arm particles below work the same way with the pilot leaving or the mech dying.
        mIsArmEfc = false;
    } else {
        if (!mIsArmEfc)
            startArmEffects();
        mSynchroFlag |= kSynchroArm;
    }
    if ((mStatus & kStatusPiloted) && mRno1 != kRg07ModeDie) {
        if (!mIsArmPtclEfc)
            startArmParticles();
        mSynchroFlag |= kSynchroArmParticle;
    } else {
        mIsArmPtclEfc = false;
    }
    if (mScrAdj.mHitFlag & kWallContact) {
        mHitScrEfcInterval -= frameStep();
        if (mHitScrEfcInterval <= 0.0f)
            mHitScrEfcInterval += kWallTime;
    } else {
        mHitScrEfcInterval = 0.0f;
    }
    updateEngine();
    updateSearchLockOn();
    updateLockOn();
}

// Each frame: the body-space velocity follows `mCalcSpeed` across the ground, which fades unless a hover,
// rise or drop holds it, and climbs or sinks in the rise and the drop; otherwise the vertical speed dies
// away. One stage caps the speed. An empty or dying mech, or one in `kModeDamageEnd`, stops.
void uRg07::updateHoverMove() {
    // With no pilot, or in these two modes, the wanted velocity is dropped too, so no old drift
    // order is left to follow when control returns.
    if (!(mStatus & kStatusPiloted) || mRno1 == kRg07ModeDie || mRno1 == kModeDamageEnd) {
        mCalcSpeed = ZeVector3();
        mSpd = ZeVector3();
        return;
    }
    const bool stepped = mRno1 == 0 && mRno3 == kHeldStep;
    const bool held = stepped && (mRno2 == 1 || mRno2 == 3 || mRno2 == 10);
    const bool rise = stepped && mRno2 == 3;
    const bool drop = stepped && mRno2 == 10;
    // Without a holding action the wanted velocity loses a tenth each update: 200 becomes 180,
    // then 162. This is what lets the mech glide out after the drift instead of stopping dead.
    if (!held) {
        mCalcSpeed.x *= kCalcDecay;
        mCalcSpeed.z *= kCalcDecay;
    }
    for (f32 ZeVector3::*axis : {&ZeVector3::x, &ZeVector3::z}) {
        // A fifth of the gap is closed per update: from rest toward a steady 150 the speed goes to
        // 30, then 54. A gap within `kFollowBand` is left as it is, so the speed can settle
        // slightly off its goal.
        const f32 gap = mCalcSpeed.*axis - mLocalSpeed.*axis;
        if (std::fabs(gap) > kFollowBand)
            mLocalSpeed.*axis += gap * kRg07FollowRate;
    }
    if (rise) {
        // At one frame per update the climb goes 60, 120, 150 and stays there; the drop mirrors
        // it.
        mLocalSpeed.y = std::min(mLocalSpeed.y + kRiseStep * frameStep(), kRiseMax);
    } else if (drop) {
        mLocalSpeed.y = std::max(mLocalSpeed.y - kRiseStep * frameStep(), -kRiseMax);
    } else {
        // From 150 this takes about 32 updates to fall under 15, where it is cut to zero; the
        // decay alone would never quite reach it.
        mLocalSpeed.y *= kRiseDecay;
        if (mLocalSpeed.y > -kRiseSnap && mLocalSpeed.y < kRiseSnap)
            mLocalSpeed.y = 0.0f;
    }
    if (isRg07Stage(kLimitedStage)) {
        // The whole vector is scaled, vertical part included, so the direction is kept: a speed of
        // 100 is halved.
        const f32 l = length(mLocalSpeed);
        if (l > kLimitedSpeed)
            mLocalSpeed = mLocalSpeed * (kLimitedSpeed / l);
    }
    // The speed is kept in body space and turned here each frame, so a turning mech carries its
    // drift round with it.
    mSpd = transformVector(mLocalSpeed, *getWorldMatrix(-1));
}

// Each frame: the boost's start and loop sounds while action 15 or 16 of any mode or the attack table's
// charge 14 runs, and its end sound once that is over.
void uRg07::updateBoostSe() {
    sVelderSound* sound = sounds();
    if (mRno2 == 15 || mRno2 == 16 || isAction(1, 14)) {
        // The flag makes the start and the loop sound once per boost. It is set even without a
        // sound system, so the end branch stays in step.
        if (!mIsHoverSe) {
            mIsHoverSe = true;
            if (sound) {
                sound->playSeByName(kBank, 86, this, this, 1);
                sound->playSeByName(kBank, 87, this, this, 1);
            }
        }
    } else if (mIsHoverSe) {
        mIsHoverSe = false;
        if (sound) {
            sound->playSeByName(kBank, 88, this, this, 1);
            sound->stopSeByNameOfUnit(kBank, 87, this);
        }
    }
}

// Each frame: the engine level follows the speed (full at 320 for the player, 360 for others); only the
// player's engine is heard, and an empty mech's sounds stop.
void uRg07::updateEngine() {
    const bool ridden = (mStatus & kStatusPiloted) != 0;
    if (!ridden) {
        mAccele = 0;
    } else {
        const f32 top = mControlStatus == ControlPlayer ? 320.0f : 360.0f;
        // The player at speed 160 gets 160 / 320 * 1023, cut to 511. The level climbs there by at
        // most 36 an update, 15 updates from zero, and falls more slowly, by at most 24.
        const s32 target = s32(length(mSpd) / top * f32(kEngineTop));
        if (mAccele < target)
            mAccele = std::min(target, mAccele + s32(kEngineRise));
        else if (mAccele > target)
            mAccele = std::max(target, mAccele - s32(kEngineFall));
    }
    // A speed above the top gives a target over 1023, so the level has to be limited here.
    mAccele = std::clamp(mAccele, 0, kEngineTop);
    mEngine.mLevel = mAccele;
    if (!ridden) {
        mEngine.stop(*this);
        // The boost loop is stopped here as well, whatever action the mech was left in.
        if (sVelderSound* sound = sounds())
            sound->stopSeByNameOfUnit(kBank, 87, this);
        return;
    }
    if (mControlStatus == ControlPlayer)
        mEngine.feed(*this, -1, kEngineVolume);
}

// 0 is within 45 degrees of the yaw, 1 beyond 135, 2 the negative side and 3 the positive one. An
// angle of -90 degrees gives 2; exactly 45 or 135 counts as a side.
u32 uRg07::getMoveDirClass() const {
    const f32 a = getAngleYDiff(getAngleToPos(mMoveVec));
    const f32 m = std::fabs(a);
    if (m < kPi / 4.0f)
        return 0;
    if (m > 3.0f * kPi / 4.0f)
        return 1;
    return a < 0.0f ? 2 : 3;
}

// Leaves `y` alone, as the height is driven by `updateHoverMove`. The stick sets only the
// direction, `mHoverAcc` the speed; with the stick centred the drift velocity becomes zero.
void uRg07::applyDriftSpeed() {
    const ZeVector3 v = halfTurned(mMoveVec, mHoverAcc);
    mCalcSpeed.x = v.x;
    mCalcSpeed.z = v.z;
}

// Actions 131 and 132 exist only in this class, and each is followed by `afterAction`. Everything
// else goes to the base.
void uRg07::dispatchAction() {
    switch (mRno2) {
    case 131:
        actPose131();
        afterAction();
        break;
    case 132:
        actMoveEnd();
        afterAction();
        break;
    default:
        uRigant::dispatchAction();
        break;
    }
}

// An empty mech waits without turning to its target. The motion and the timer are set up only on
// the first call, while `mRno3` is 0.
bool uRg07::actWait() {
    if (mControlStatus != ControlNone)
        turnToTarget();
    lockUnlessComputer();
    if (mRno3 == 0) {
        mRno3 = 1;
        setActionCategory(0);
        startMotion(0, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mOffTimer = kOffTime;
    }
    cycleUnlock(mOffTimer, kOffTime);
    return false;
}

// The hover drift along the stick: the start motions, then the loops blended by the stick's parts, while the
// drift speed builds up to its top with the jets following the direction.
void uRg07::actWalk() {
    turnToTarget();
    lockUnlessComputer();
    const f32 speed = getMoveMotionSpeed();
    // Row 0 holds the start motions and row 1 the loops, each one number higher; layer 0 goes by x
    // and layer 1 by z. With x negative and z positive the pair is 45 and 39, then 46 and 40. Zero
    // counts as positive.
    const u16 wanted[2][2] = {{u16(mMoveVec.x < 0.0f ? 45 : 42), u16(mMoveVec.z < 0.0f ? 36 : 39)},
                              {u16(mMoveVec.x < 0.0f ? 46 : 43), u16(mMoveVec.z < 0.0f ? 37 : 40)}};
    switch (mRno3) {
    case 0:
        setActionCategory(13);
        mOffTimer = kOffTime;
        for (u32 layer = 0; layer < 2; ++layer)
            playLayer(layer, wanted[0][layer], kBlend, 0.0f, speed, kAttrLoop);
        rigant_model::setMoveBlends(*this);
        onFlinchStart(getMoveDirClass());
        mRno3 = 1;
        break;
    case 1:
        if (!isLayer0Ended())
            break;
        mRno3 = 2;
        for (u32 layer = 0; layer < 2; ++layer)
            playLayer(layer, wanted[1][layer], kBlend, 0.0f, speed, kAttrLoop);
        rigant_model::setMoveBlends(*this);
        // No drift speed is given until the start motions have ended. From 150 it then gains 5 a
        // frame and reaches 200 after 10 frames.
        mHoverAcc = kDriftStart;
        applyDriftSpeed();
        updateHoverDashThrust(getMoveDirClass());
        break;
    default:
        // The pair is chosen again from the stick every frame, so a change of direction swaps the
        // loops with a blend while the speed built up so far is kept.
        switchLoopPair(wanted[1], kSwitchBlend, speed);
        rigant_model::setMoveBlends(*this);
        mHoverAcc = std::min(mHoverAcc + kAccStep * frameStep(), kDriftTop);
        applyDriftSpeed();
        updateHoverDashThrust(getMoveDirClass());
        break;
    }
    cycleUnlock(mOffTimer, kOffTime);
}

// Action 131: motions 144 and 145 in turn, standing still, free once the second ends.
void uRg07::actPose131() {
    switch (mRno3) {
    case 0:
        mStatus |= kStatusLocked;
        mSpd = ZeVector3();
        startMotion(144, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mRno3 = 1;
        break;
    case 1:
        if (isLayer0Ended()) {
            startMotion(145, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
            mRno3 = 2;
        }
        break;
    default:
        unlockAtMotionEnd();
        break;
    }
}

// Sets no speed of its own: the action is not a holding one, so the drift fades in
// `updateHoverMove` while the end motions play. The unlock is first tried on the call after they
// start.
void uRg07::actMoveEnd() {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        const f32 speed = getMoveMotionSpeed();
        playDashPair(DashEnd, speed, kAttrLoop);
        rigant_model::setMoveBlends(*this);
        return;
    }
    unlockAtMotionEnd();
}

// The three motions are the start, the loop and the stop, in the order `riseOrDrop` indexes them.
void uRg07::actJump() {
    constexpr u16 kMotions[3] = {30, 31, 32};
    riseOrDrop(kMotions, 0x06000012, kRg07SynchroRise, true);
}

void uRg07::actFall() {
    constexpr u16 kMotions[3] = {33, 34, 35};
    riseOrDrop(kMotions, 0x06000017, kSynchroDrop, false);
}

// The jump and the fall as a hover rise or drop: a start motion (a rise throws dust at the feet), the loop
// with its jet effect while the speed builds up, until the rise or drop end is requested, then the stop.
void uRg07::riseOrDrop(const u16 (&motions)[3], u32 effect, u32 link, bool rising) {
    turnToTarget();
    switch (mRno3) {
    case 0:
        mStatus |= kStatusLocked;
        mRno3 = 1;
        setActionCategory(11);
        startMotion(motions[0], kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        break;
    case 1:
        if (!isLayer0Ended())
            break;
        // From this step on `updateHoverMove` applies the climb or sink; during the start motion
        // the mech gains no height.
        mRno3 = 2;
        startMotion(motions[1], kBlend, 0.0f, mBaseMotSpd, kAttrFollow);
        if (rising) {
            if (sVelderEffect* effect = effects()) {
                for (u32 joint : {getFootJointL(), getFootJointR()}) {
                    ZeVector3 at;
                    getJointWorldPos(at, joint);
                    effect->requestEffectKind4(0x04000002, mScrAdj.mFloorMaterial, &at, nullptr, nullptr, 0,
                                               0, 0, kEffectLine);
                }
            }
        }
        mHoverAcc = kRiseStart;
        requestOnMech(effect, link);
        break;
    case 2:
        // The sideways speed grows from 100 to 180 in 16 frames, and the stick can steer
        // throughout the rise or drop.
        mHoverAcc = std::min(mHoverAcc + kAccStep * frameStep(), kRiseTop);
        applyDriftSpeed();
        // Set again on every frame of the loop; once the stop motion begins, this action no longer
        // sets the effect's bit.
        mSynchroFlag |= link;
        if (rising ? isRiseEnd() : isDropEnd()) {
            mRno3 = 3;
            if (rising)
                clearRiseEnd2();
            else
                clearDropEnd2();
            startMotion(motions[2], kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        }
        break;
    default:
        unlockAtMotionEnd();
        break;
    }
}

// The blade mech's death: it turns to face a hit from ahead, starts to fall on its death motion, explodes 20
// frames into the second motion or on landing, again 30 frames later, and is done 5 frames after that.
bool uRg07::dieStandard() {
    switch (mRno3) {
    case 0:
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mJump.mRno = cJump::PhaseRise;
        mJump.mFallContinueTimer = 0.0f;
        mUCharFlag0 |= kFlag0Falling;
        mSpd = ZeVector3();
        if (std::fabs(getHitSideAngle()) < kPi / 2.0f)
            turnTowardHit(2048);
        if (getMotion(0).mMotionNo != 112)
            startMotion(112, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        return false;
    case 1:
        // Landing ends the first motion early. In the next step a landing also cuts the 20 frame
        // wait short, so a mech that reaches the ground explodes there at once.
        if (isLayer0Ended() || mJump.mMomentLand) {
            mRno3 = 2;
            startMotion(getMotion(0).mMotionNo == 112 ? 113 : 115, kBlend, 0.0f, mBaseMotSpd, kAttrLoop);
            mFTimer0 = 20.0f;
        }
        return false;
    case 2:
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f || mJump.mMomentLand) {
            mRno3 = 3;
            mFTimer0 = 30.0f;
            explode();
        }
        return false;
    case 3:
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            // Puts the jump state back to the value the constructor gives it, so the fall is over
            // before the second explosion.
            mJump.mRno = cJump::PhaseOff;
            mRno3 = 4;
            mSpd = ZeVector3();
            mFTimer0 = 5.0f;
            explode();
        }
        return false;
    default:
        mFTimer0 -= frameStep();
        return mFTimer0 <= 0.0f;
    }
}

// Over the abyss only the explosion's sound is played at the mech's position; elsewhere effect 8
// is requested instead.
void uRg07::explode() {
    const ZeVector3 at = getPos();
    if (mUCharFlag0 & kFlag0Abyss) {
        if (sVelderSound* sound = sounds())
            sound->playSeByNameAt(kWeaponBank, kExplosionSe, this, at, this, 0);
    } else if (sVelderEffect* effect = effects()) {
        effect->requestEffect(8, &at, nullptr, nullptr, 0, 0, 0, kEffectLine);
    }
}

// Before the joints update each frame: the two body rings spin up to their top speed in opposite
// directions while the mech is controlled, and stand still when it is empty.
void uRg07::rotateRing() {
    const f32 step = frameStep();
    for (u32 i = 0; i < kRingNum; ++i) {
        if (!hasJoint(kRingJoints[i]))
            continue;
        if (mControlStatus != ControlNone) {
            // At one frame per update the top of 16 is reached after 16 frames. An empty mech
            // drops to zero at once, with no run-down.
            if (mRingInc[i] < kRingTop)
                mRingInc[i] = std::min(mRingInc[i] + step, kRingTop);
        } else {
            mRingCnt[i] = mRingInc[i] = 0.0f;
        }
    }
    mRingCnt[0] = mRingInc[0];
    // `mRingInc` stays positive for both rings; the opposite direction comes only from this sign.
    mRingCnt[1] = -mRingInc[1];
    for (u32 i = 0; i < kRingNum; ++i) {
        if (mRingInc[i] <= 0.0f)
            continue;
        if (Joint* joint = getJoint(kRingJoints[i]))
            rotateQuatX(joint->mQuat, mRingCnt[i] * step * kRg07AnglePerStep);
    }
}

// The aiming moves the joints, so the bounds have to be taken after it.
void uRg07::afterTransform() {
    aimBody();
    updateBounds();
}

void uRg07::aimBody() {
    ZeVector3 toward = mTargetPos - getPos();
    // Only the player's mech tilts, measured from 200 above its position: with the target at 500
    // and the mech at 100 the vertical part is 200. Other mechs turn level.
    toward.y = mControlStatus == ControlPlayer ? mTargetPos.y - (getPos().y + kAimHeight) : 0.0f;
    // A target at the mech's own place gives no direction to build the axes from, so the frame is
    // left as it is.
    if (length(toward) < 1e-6f)
        return;
    ZeVector3 up(0.0f, 1.0f, 0.0f);
    ZeMatrix aim = ZeMatrix::identity();
    makeBasisFromAxes(aim, toward, up);
    // Copied before the blend overwrites the matrix, then written back afterwards, so that aiming
    // turns the mech without shifting it.
    const ZeVector3 position = mWorldMatrix.translation();
    aim.setRow(3, position, 1.0f);
    blendFrames(mWorldMatrix, aim, mWorldMatrix, kAimWeight, 1.0f - kAimWeight);
    mWorldMatrix.setRow(3, position, 1.0f);
    // The joints were placed with the matrix from before the aim, so they are made again from the
    // new one.
    recalcJoints(-1);
}

f32 uRg07::getBladeTimeScale(u32 kind) const {
    switch (kind) {
    case 0:
        return 1.0f;
    case 1:
        return 10.0f;
    case 2:
        return 60.0f;
    default:
        return 0.0f;
    }
}

// On `kLockStage` the mech survives while its partner is missing or dead. With a live partner
// there, or on another stage, user word 11 decides.
bool uRg07::keepsAliveOnLethalHit() const {
    if (isRg07Stage(kLockStage)) {
        const uCharacter* partner = findLiveRg42();
        if (!partner || partner->isDeadState())
            return true;
    }
    return getUserWork(11) != 0;
}

// The attack actions 7 to 12, 14 and 15; 13 is left out on purpose of the test, not by the range.
bool uRg07::isAttackWithLock() const {
    return mRno1 == 1 && ((mRno2 >= 7 && mRno2 <= 12) || mRno2 == 14 || mRno2 == 15);
}

void uRg07::onPublicReq0() { requestOnMech(0x06000006, kSynchroPilotedBit); }

// Renews the bit that `onPublicReq0` tied to its effect, for as long as the mech has a pilot and
// is not dying.
void uRg07::keepPilotedEffects() {
    if ((mStatus & kStatusPiloted) && mRno1 != kRg07ModeDie)
        mSynchroFlag |= kSynchroPilotedBit;
}

void uRg07::updateModelTimer2() {
    if (mValcanInterval > 0.0f)
        mValcanInterval -= frameStep();
}

void uRg07::requestValcan() {
    mShotReq |= kShotValcan;
    saveKeySeed();
}

// Without an effect system nothing is requested, yet the link bit is still set. The bit covers
// only the current request; a lasting effect needs its caller to set it again each frame.
void uRg07::requestOnMech(u32 id, u32 link) {
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind6(id, nullptr, nullptr, this, 0, link, 0, kEffectLine, -1);
    mSynchroFlag |= link;
}
