/*
 * Runs the heavy two-clawed creature: its data tables, its breakable arms, antennas and plates,
 * its two weapon charges, and its motions and shots. A hit goes by node number through
 * `damagePartHook` to a part's life; `breakParts` later takes up the break requests, hides the
 * pieces and spawns the debris. From then on the broken state of a part steers tints, sounds,
 * contacts and effects. Each frame `update` runs the shared creature step first, then the synchro
 * flags, the charges, the tints and the slope adjustment. The instances share one static resource
 * set, and the actions keep their step in `mRno3`.
 */
#include "uGh00.h"
#include "GameShared.h"

#include "GameMath.h"
#include "ZeProperty.h"
#include "cHitParam.h"
#include "cObjSetRecord.h"
#include "cObjSetSpawner.h"
#include "cTinyRandom.h"
#include "sNetwork.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uOm.h"
#include "uOmKamaBreakParts.h"
#include "uOmKamaIceBreak.h"

#include <algorithm>
#include <array>
#include <cmath>

ZE_CLASS_DEFINE_EX(uGh00, uGharl, Unit, uGh00::kClassId, 0)

cResMan uGh00::sResMan;

namespace {

constexpr auto kGh00Effects = packEffectIds(uGh00::kEffectIds);

// Entry n here and entry n of the release table below must name the same class: a chain that stops
// partway releases by index as many entries as it had requested.
bool (*const kGh00SpawnRequest[])() = {
    gharl_model::requestSpawnSet<uOm4007>, gharl_model::requestSpawnSet<uOm4008>,
    gharl_model::requestSpawnSet<uOm4016>, gharl_model::requestSpawnSet<uOm4021>};
void (*const kGh00SpawnRelease[])() = {&uOm4007::releaseResources, &uOm4008::releaseResources,
                                       &uOm4016::releaseResources, &uOm4021::releaseResources};

constexpr uCharacter::DamageScale kGh00DamageScale[] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};

const uCharacter::WaterProbe kGh00WaterProbes[] = {
    {0, 7, 8, {}, {}},
    {0, 3, 4, {}, {}},
    {0, 39, 41, {}, {}},
    {0, 35, 37, {}, {}},
    {1, 11, 43, {0.0f, 50.0f, 0.0f}, {}},
};

// The order matters: `registerProperties` picks these by index, and entries 6 to 8 pair with
// `mCoreRatio[0]` to `[2]`.
const char* const kPageNames[] = {
    "LifeMax",           "EnergyMax",       "ShrinkPointMax",  "ShrinkPointRecover", "BlownPointMax",
    "BlownPointRecover", "CoreDamageRatio", "CoreShrinkRatio", "CoreBlownRatio"};

// Maps a shared motion number to this creature's own, by index: 1 becomes 36, 21 becomes 32 and 29
// becomes 105.
constexpr u16 kGh00MotionNo[30] = {0,  36, 35, 1,  7,  28, 27, 8,  29, 31, 30,  37,  38,  39,  40,
                                   41, 42, 43, 44, 45, 46, 32, 18, 34, 33, 132, 133, 134, 104, 105};

// Not in rising order, so the index is no offset from the first id: entry 2 is 0x08000004 and
// entry 4 is 0x08000002.
constexpr u32 kGh00BurstIds[8] = {0x08000000, 0x08000001, 0x08000004, 0x08000006,
                                  0x08000002, 0x08000003, 0x08000005, 0x08000007};

// 15 degrees in radians; the turn value below is half a degree.
constexpr f32 kGh00SlopeTilt = 0.2617994f;
constexpr f32 kGh00SlopeTurn = 0.00872665f;
constexpr u32 kGh00Layers = 4;
constexpr u8 kKindAlone = 5;
constexpr u32 kGh00StatusDead = 1u << 3;
constexpr u32 kFlag1NoAppear = 1u << 18;
constexpr u32 kGh00SynchroAppear = 1u << 3;
constexpr u32 kSynchroShown = 4;
// This pair and the three below are indexed by the charge number. Charge 0 uses bits 0x80 and
// 0x200, charge 1 uses 0x40 and 0x100, so both can run at once without sharing a bit.
constexpr u32 kSynchroCharging[2] = {0x80, 0x40};
constexpr u32 kSynchroCharged[2] = {0x200, 0x100};
constexpr u32 kChargeEffect[2] = {0x060000F2, 0x060000F3};
constexpr u32 kChargedEffect[2] = {0x060000F4, 0x060000F5};
constexpr const char* kGh00SystemBank = "SYSTEM\\SYSTEM_01\\SYSTEM_01";
constexpr s32 kChargedSe = 39;
constexpr s32 kArmorDamageFactor = 10;
constexpr u32 kGh00EventDown2 = 1u << 6;  // "EFC_DOWN2"

}  // namespace

// Filled by position, so the order must follow the struct's fields. The last value is the length
// of both spawn tables and has to change with them; the cloth path is left out and stays null,
// which skips the cloth steps.
const GharlModelFiles uGh00::sFiles = {0,
                                       cGharlFiles::kGh00Model,
                                       cGharlFiles::kGh00Motion,
                                       cGharlFiles::kGh00Collision,
                                       cGharlFiles::kGh00Bank,
                                       kGh00Effects.data(),
                                       u32(kGh00Effects.size()),
                                       kGh00SpawnRequest,
                                       kGh00SpawnRelease,
                                       4};

cCharParamData uGh00::makeParam() {
    cCharParamData r = gharl_model::paramRecord({.mLifeMax = 18000,
                                                 .mEnergyMax = 350,
                                                 .mWeight = 1500,
                                                 .mAnchorReaction = 3,
                                                 .mDestructionLevel = 95863,
                                                 .mShrinkPointMax = 4000,
                                                 .mShrinkPointRecover = 4,
                                                 .mBlownPointMax = 3300,
                                                 .mBlownPointRecover = 550,
                                                 .mAttackRange = {1000, 1500, 2000},
                                                 .mViewRange = 6000,
                                                 .mViewAngle = 1024,
                                                 .mDetectionRange = 3000,
                                                 .mLostTimeLimit = 360,
                                                 .mCoreHitEnergyValue = 50,
                                                 .mDieEnergyValue = 150,
                                                 .mFearLimit = 400,
                                                 .mTerritory = 10000,
                                                 .mHearingRange = 5000,
                                                 .mPatrolArea = 3000,
                                                 .mCoreRatio = {400, 150, 100},
                                                 .mDefeatScore = 200,
                                                 .mSecondScore = 200});
    // The row type has no field for these scores, so they are filled in after `paramRecord` has
    // zeroed them.
    for (u32 i = 0; i < 4; ++i)
        r.mPartsBreakScore[i] = 150;
    return r;
}

const cCharParamData uGh00::sParam = makeParam();

// Rows are known by index, so a row put in the middle renumbers those after it; the constructor
// hands the table over together with `kAttackNum`.
const cHitParamRecord uGh00::sAttack[kAttackNum] = {
    uGh00::attackRecord(400, 4000, 3500, 3, 10, 3.0f, 25, 0, 0x8000006, 2048),
    uGh00::attackRecord(700, 5000, 2000, 5, 10, 3.0f, 25, 0, 0x8000006, 2048),
    uGh00::attackRecord(500, 2000, 1000, 3, 10, 4.0f, 25, 0, 0x8000006, 2048),
    uGh00::attackRecord(550, 2000, 2000, 4, 10, 4.0f, 25, 100, 0x2, 2048),
    uGh00::attackRecord(500, 4000, 3500, 3, 10, 3.0f, 25, 0, 0x8000006, 2048),
    uGh00::attackRecord(500, 2000, 1000, 0, 0, 0.0f, 25, 0, 0x6, 0x80000000),
    uGh00::attackRecord(300, 2000, 1000, 4, 10, 3.0f, 25, 10, 0x100000006, 256),
    uGh00::attackRecord(480, 4000, 2000, 4, 10, 3.0f, 25, 10, 0x2, 2048),
    uGh00::attackRecord(800, 1000, 500, 4, 10, 3.0f, 25, 10, 0x6, 2048),
    uGh00::attackRecord(300, 1000, 1000, 4, 10, 3.0f, 25, 10, 0x6, 2048),
    uGh00::attackRecord(0, 0, 0, 0, 0, 0.0f, 0, 0, 0x6, 2048),
};

const cShellA3Param uGh00::sBlast[kBlastNum] = {
    uGh00::blastRecord(uGh00::attackRecord(0, 0, 0, 1, 3, 3.0f, 0, 0, 0x10011, 16), 15.0f, 250.0f, 16.0f),
    uGh00::blastRecord(uGh00::attackRecord(0, 0, 0, 1, 3, 3.0f, 0, 0, 0x20000111, 16), 12.0f, 270.0f, 8.0f),
    uGh00::blastRecord(uGh00::attackRecord(100, 5000, 4000, 0, 5, 5.0f, 25, 0, 0x101, 16), 60.0f, 800.0f,
                       0.0f),
    uGh00::blastRecord(uGh00::attackRecord(0, 0, 0, 0, 0, 0.0f, 0, 0, 0x20000131, 16), 12.0f, 2860.0f, 0.0f),
    uGh00::blastRecord(uGh00::attackRecord(0, 0, 0, 1, 3, 3.0f, 0, 0, 0x1000131, 16), 15.0f, 1000.0f, 0.0f),
    uGh00::blastRecord(uGh00::attackRecord(0, 0, 0, 1, 3, 3.0f, 0, 0, 0x1000111, 16), 5.0f, 2000.0f, 0.0f),
};

uGh00::uGh00() {
    // Points at the set all instances share, not at a copy. `initRoutine` kills a creature that
    // finds this pointer null.
    mpResMan = &sResMan;
    setBlendNum(kGh00Layers);
    mScrAdj.setup(380.0f, 1.0f, ZeVector3(0.0f, 0.0f, 236.0f), getCollisionMask(), 1);
    setLightMapScaleTable(mGh00LightMapScale, kTintNum);
    applyParams(&sParam, sAttack, kAttackNum);
    mpDamageScale = kGh00DamageScale;
    // Must equal the number of rows in `kGh00DamageScale`, as the pointer alone carries no length.
    mDamageScaleNum = 2;
    // The size goes over in bytes, not in rows, so a row added to the table needs no change here.
    setWaterProbes(kGh00WaterProbes, sizeof(kGh00WaterProbes));
    // The probe pair ahead, mirrored behind: the adjuster takes four corners.
    mSlopeProbe[0] = ZeVector3(200.0f, 0.0f, 400.0f);
    mSlopeProbe[1] = ZeVector3(-200.0f, 0.0f, 400.0f);
    mSlopeProbe[2] = ZeVector3(-200.0f, 0.0f, -400.0f);
    mSlopeProbe[3] = ZeVector3(200.0f, 0.0f, -400.0f);
}

// Gives back the loads only when this instance's chain holds them, and only once, even if the
// release already ran before destruction.
uGh00::~uGh00() { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

// The unguarded form: it releases on every call, so each call needs a completed request to match
// it.
void uGh00::releaseResources() { gharl_model::releaseResources(sResMan, sFiles); }

void uGh00::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    // Opens the outer page. "Gh00 Local" sits inside it and is closed before "Gh00 Param" opens;
    // `endPages` then closes the parameter page and this one.
    list.addPage(this, "Gh00");
    list.addPage(this, "Gh00 Local", P::FlagNoWrite);
    list.add(P("mIsDieDown", P::TypeBool, 0, this, &mIsDieDown));
    list.add(P("mCheckTateStick", P::TypeBool, 0, this, &mCheckTateStick));
    list.add(P("mIsTateStick", P::TypeBool, 0, this, &mIsTateStick));
    list.add(P("mIsBgmSet", P::TypeBool, 0, this, &mIsBgmSet));
    list.add(P("mIsGroundMove", P::TypeBool, 0, this, &mIsGroundMove));
    list.add(P("mGroundPos", P::TypeVector3, 0, this, &mGroundPos));
    list.add(P("mShotRand", P::TypeVector3, 0, this, &mShotRand));
    list.add(P("mAntenna", P::TypeClass, 0, this, &mAntenna));
    list.add(P("mAliveTimer", P::TypeF32, 0, this, &mAliveTimer));
    list.addGroup(this, "LightMapScale");
    list.add(P("mGh00LightMapScale", P::TypeVector4, P::FlagArray, this, mGh00LightMapScale, kTintNum));
    list.addGroupEnd(this);
    list.add(P("mSlopeAdj", P::TypeClass, 0, this, &mSlopeAdj));
    list.addPageEnd(this);
    // The class's record, read only.
    auto& record = const_cast<cCharParamData&>(sParam);
    // This flag has to stay on every entry of the page: `record` is `sParam` with its const cast
    // away, and writing through it to an object defined const is undefined behaviour.
    constexpr u16 kRead = P::FlagReadOnly;
    list.addPage(this, "Gh00 Param", P::FlagNoWrite);
    list.add(P(kPageNames[0], P::TypeS32, kRead, this, &record.mLifeMax));
    list.add(P(kPageNames[1], P::TypeS32, kRead, this, &record.mEnergyMax));
    list.add(P(kPageNames[2], P::TypeS16, kRead, this, &record.mShrinkPointMax));
    list.add(P(kPageNames[3], P::TypeS16, kRead, this, &record.mShrinkPointRecover));
    list.add(P(kPageNames[4], P::TypeS16, kRead, this, &record.mBlownPointMax));
    list.add(P(kPageNames[5], P::TypeS16, kRead, this, &record.mBlownPointRecover));
    for (u32 i = 0; i < 3; ++i)
        list.add(P(kPageNames[6 + i], P::TypeS16, kRead, this, &record.mCoreRatio[i]));
    for (s32& life : record.mPartsLife)
        list.add(P("PartsLife", P::TypeS32, kRead, this, &life));
    gharl_model::endPages(*this, list, sResMan);
}

void uGh00::getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                           MotSeqName (&event)[kMotSeqNameNum]) const {
    // The base goes first, so that the names set below replace its names for the same slots.
    uGharl::getMotSeqNames(sequence, event);
    sequence[0].mpName = "ACTION";
    sequence[1].mpName = "HOMING";
    sequence[2].mpName = "IK_CHG";
    sequence[8].mpName = "ATCK_LEFT";
    sequence[9].mpName = "ATCK_RIGHT";
    event[4].mpName = "EFC_ARM_L";
    event[5].mpName = "EFC_ARM_R";
    event[6].mpName = "EFC_DOWN2";
}

// Once at the start; kinds 2-7 start hidden and unhurt. Killed without a resource set.
void uGh00::initRoutine() {
    startRoutine();
    uModel::setMotion(0, 0, 10.0f, 0.0f, 1.0f, Motion::AttrNoRoot);
    // Kind 5 keeps its size; every other kind gets a random one.
    if (mKind != kKindAlone)
        setRandomSize();
    mWaistOffset = -5.0f;
    mWaistAdjustFactor = 180.0f;
    mWaistAdjustCurve = ZeEaseCurve{0.33333f, 0.66666f};
    mWaistAdjustSpeed = 2.0f;
    mHeelHeight = 37.0f;
    mAnkleAdjust = false;
    mAntenna.setup(*this);
    if (mKind >= 2 && mKind <= 7) {
        setTrans(false);
        // `max` keeps a longer time that is already running: 30 stays 30, while 0 becomes 10.
        mMutekiTimer = std::max(mMutekiTimer, 10.0f);
    }
    // The model carries its breakable pieces twice, with display numbers 30 apart (15 and 45, 19
    // and 49). One of the two sets is hidden here, chosen by the creature's number.
    if (mId == 0x80 || mId == 0x96)
        setPartsDisp(false, 0, 20);
    else
        setPartsDisp(false, 30, 50);
    // Nodes 16 and 17 start in the same state that `breakParts` gives them when parts 3 and 2
    // break.
    setHitNodeState(16, 0, false, false, 0);
    setHitNodeState(17, 0, false, false, 0);
    mSlopeAdj.setup(mSlopeProbe, kGh00SlopeTilt, kGh00SlopeTurn);
    if (mKind == kKindAlone || mUserWork[3] != 0)
        mScrAdj.mRadius = 320.0f;
    if (!mpResMan) {
        kill();
        return;
    }
    // Numbers 0x16, 0x96 and 0xA1: light-map entries 0 and 1 white at factor 5; online, their three plates
    // break at the first hit.
    if (mId == 0x16 || mId == 0x96 || mId == 0xA1) {
        setLightMapScale(0, 255.0f, 255.0f, 255.0f, 5.0f);
        setLightMapScale(1, 255.0f, 255.0f, 255.0f, 5.0f);
        if (sNetwork::isOnlinePlay()) {
            for (u32 part : {6u, 4u, 5u})
                setPartsLife(part, 1);
        }
    }
}

bool uGh00::isShown() const {
    // Compares with the whole mask, since a plain non-zero test would pass with only some of the
    // `kDrawn` bits set.
    return getState() == StateAlive && (getAttr() & kDrawn) == kDrawn && !(mUCharFlag1 & kFlag1NoAppear);
}

void uGh00::update() {
    // No tint table is passed: `updateTints` sets this creature's entries further down, with its
    // own pairing of entries and parts.
    gharl_model::update(*this, nullptr, 0, [] {});
    mFootAdjust = true;
    if (!(mStatus & kGh00StatusDead))
        mAntenna.mEntry = true;
    const bool isShowing = !isDeadState() && !(mStatus & kGh00StatusDead) && isShown();
    if (isShowing) {
        // The bit is raised in every frame the creature shows, but the effect is requested only
        // when the old flags lack it. Without this test a new effect would be requested each
        // frame.
        const bool rising = !(mSynchroOldFlag & kGh00SynchroAppear);
        mSynchroFlag |= kGh00SynchroAppear;
        setSynchroFlag(kSynchroShown);
        if (rising) {
            if (sVelderEffect* fx = effects())
                fx->requestEffectKind5(getAppearEffectId(), nullptr, nullptr, this, 0, kGh00SynchroAppear, 0,
                                       0, -1);
        }
    }
    // Runs outside the `isShowing` test, so a charge goes on counting while the creature is not
    // shown.
    updateCharge();
    if (!isDyingOrDead())
        updateTints();
    // Counts only frames in which the creature shows, scaled by the frame step, so it is not the
    // age of the object.
    if (isShowing)
        mAliveTimer += frameStep();
    mSlopeAdj.move(*this, mScrAdj.mCollisionAttr, true);
}

void uGh00::updateWorldMatrix() {
    uGharl::updateWorldMatrix();
    mAntenna.update(*this);
}

// The two weapon charges: a request starts one with its effect; after `kChargeFrames` it is fully charged
// with its effect and sound, and a shot releases it at either stage (level 1 charging, 2 charged).
void uGh00::updateCharge() {
    for (u32 n = 0; n < 2; ++n) {
        // The same bit stands for this charge in the charge request, the shot request and the
        // charge state: 1 for charge 0, 2 for charge 1.
        const u8 bit = u8(1u << n);
        u8& step = mChargeStep[n];
        f32& timer = mChargeTimer[n];
        // The request is taken off only when the charge is idle. One that comes in during a charge
        // is left standing by this method and can start the next charge after the release.
        if (step == ChargeIdle && (mChargeReq & bit)) {
            mChargeReq &= u8(~bit);
            mChargeState |= bit;
            if (sVelderEffect* fx = effects())
                fx->requestEffectKind6(kChargeEffect[n], nullptr, nullptr, this, 0, kSynchroCharging[n], 0, 0,
                                       -1);
            mSynchroFlag |= kSynchroCharging[n];
            mWepChargeLevel[n] = 1;
            step = ChargeCharging;
            timer = 1.0f;
            // The rest of the steps wait for the next frame, so a shot requested in the starting
            // frame is not looked at until then.
            continue;
        }
        switch (step) {
        case ChargeCharging:
            // Tested before the timer, so a shot in the frame that would complete the charge still
            // releases it at level 1.
            if (mShotReq & bit) {
                step = ChargeReleased;
                break;
            }
            mSynchroFlag |= kSynchroCharging[n];
            // Held at `kChargeFrames`, so the comparison below is met exactly once the time is up.
            // In that frame both the charging and the charged bit are raised; afterwards only the
            // charged one is.
            timer = std::min(timer + frameStep(), kChargeFrames);
            if (timer < kChargeFrames)
                break;
            if (sVelderEffect* fx = effects())
                fx->requestEffectKind6(kChargedEffect[n], nullptr, nullptr, this, 0, kSynchroCharged[n], 0, 0,
                                       -1);
            mSynchroFlag |= kSynchroCharged[n];
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->playSeByNameAt(kGh00SystemBank, kChargedSe, this, getPos(), this, 0);
            mWepChargeLevel[n] = 2;
            step = ChargeCharged;
            break;
        case ChargeCharged:
            if (mShotReq & bit)
                step = ChargeReleased;
            else
                mSynchroFlag |= kSynchroCharged[n];
            break;
        case ChargeReleased:
            // Release takes two calls: the one that sees the shot leaves the level at 1 or 2, and
            // this one clears it. Clearing it at once would hide the level from code that reads it
            // in between.
            mWepChargeLevel[n] = 0;
            step = ChargeIdle;
            break;
        default:
            break;
        }
    }
}

// The pairing is crossed: entry 3 shows part 1 and entry 4 shows part 0, while entries 1 and 2
// both show the whole body's life.
void uGh00::updateTints() {
    const f32 life = getLifeRatio();
    setPartTint(1, life);
    setPartTint(2, life);
    setPartTint(3, getPartLifeRatio(1));
    setPartTint(4, getPartLifeRatio(0));
}

// A number past the table falls back to the first id, so 9 gives 0x08000000 rather than a read
// beyond the end.
u32 uGh00::getBurstEffectId(u32 n) const { return n < 8 ? kGh00BurstIds[n] : kGh00BurstIds[0]; }

// Only an armless creature with time left on its down timer takes the tenfold damage: 120 becomes
// 1200. The node and the attack record play no part.
s32 uGh00::filterDamageByNode(s32 damage, u32 /*node*/, const cHitParam& /*record*/) {
    return isArmless() && mDownTimer > 0.0f ? damage * kArmorDamageFactor : damage;
}

bool uGh00::isCoreHit(u32 node) const {
    u32 plate = 0;
    switch (node) {
    case 0:
    case 35:
        plate = 6;
        break;
    case 8:
        plate = 5;
        break;
    case 12:
        plate = 4;
        break;
    default:
        return false;
    }
    // Offline, a core under a whole plate does not count as one: on an armoured creature, node 8
    // gives false until part 5 is broken. Without armour, or in online play, the four nodes count
    // whatever their plate's state.
    return !(isArmored() && !sNetwork::isOnlinePlay() && !isPartsBreak(plate));
}

// Returns false when a plate took the hit and true otherwise. The plate takes the full damage and
// nothing carries over: if 50 life is left and 300 comes in, the arm underneath loses nothing in
// that call.
bool uGh00::damagePartHook(u32 node, s32 damage, u32 /*flags*/, u32 /*flags2*/) {
    // Skips a part that is already broken; the hit still returns true. `damagePart` is given the
    // change in life, hence the minus sign.
    const auto wear = [this, damage](u32 part) {
        if (!isPartsBreak(part))
            damagePart(part, -damage);
    };
    switch (node) {
    case 0:
    case 35:
        if (isArmored() && !isPartsBreak(6)) {
            damagePart(6, -damage);
            return false;
        }
        // Reached only with the plate off or without armour, so the core-hit mark is never set by
        // a hit that a plate took.
        mMomentFlag |= kMomentCoreHit;
        return true;
    case 8:
        if (isArmored() && !isPartsBreak(5)) {
            damagePart(5, -damage);
            return false;
        }
        wear(1);
        return true;
    case 12:
        if (isArmored() && !isPartsBreak(4)) {
            damagePart(4, -damage);
            return false;
        }
        wear(0);
        return true;
    // Nodes and parts cross over here: node 16 is part 3 and node 17 is part 2, and `breakParts`
    // relies on the same pairing.
    case 16:
        wear(3);
        return true;
    case 17:
        wear(2);
        return true;
    default:
        return true;
    }
}

void uGh00::breakParts() {
    const bool isPlayer = mControlStatus == ControlPlayer;
    // Under player control the loop starts at 4, so only plates come off; requests for the arms
    // and antennas are not even taken up.
    for (u32 part = isPlayer ? 4 : 0; part < kBreakablePartNum; ++part) {
        if (!takePartsBreakRequest(part))
            continue;
        if (isPlayer)
            setPartsBreak(part, true);
        switch (part) {
        case 0:
        case 1:
            breakArm(part);
            break;
        case 2:
            setHitNodeState(17, 0, false, false, 0);
            mAntenna.relaxSecond();
            break;
        case 3:
            setHitNodeState(16, 0, false, false, 0);
            mAntenna.relaxFirst();
            break;
        default:
            // Everything from part 4 on lands here, and `breakPlate` has tables for three parts,
            // so `kBreakablePartNum` must not go above 7.
            breakPlate(part);
            break;
        }
    }
}

void uGh00::breakArm(u32 part) {
    // Part 0 is the arm at joint 38, part 1 the arm at joint 34.
    const bool isFirst = part == 0;
    const u32 wordA = isFirst ? 15 : 12, wordB = isFirst ? 13 : 10;
    // Hides three pieces in both display sets, since either may be the visible one. For part 0
    // these are 15 to 17 and 45 to 47, for part 1 12 to 14 and 42 to 44.
    for (u32 i = 0; i < 3; ++i) {
        setPartsDisp(wordA + i, false);
        setPartsDisp(32 + wordB + i, false);
    }
    // Turns off the arm's four hit nodes: 12 to 15 for part 0, 8 to 11 for part 1. The first of
    // them is also the arm's core node.
    const u32 firstNode = isFirst ? 12 : 8;
    for (u32 node = firstNode; node < firstNode + 4; ++node)
        setHitNodeState(node, 0, false, false, 0);
    for (u32 node : isFirst ? std::array<u32, 2>{4, 8} : std::array<u32, 2>{3, 7})
        setObjAdjNodeActive(node, false);
    // A break can come without damage data; the direction is then a zero vector and the pickups
    // get no push.
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    const ZeVector3 direction = info ? info->DmgVec : ZeVector3();
    if (cHitTree::Node* node = mHit.getNode(firstNode)) {
        ZeVector3 from;
        node->getShapeCenter(from);
        uOm::spawnPickups(from, 50, direction * 20.0f, 16);
    }
    spawnBrokenArm(part, direction);
    const u32 joint = isFirst ? 38 : 34;
    const Joint* armJoint = getJoint(joint);
    ZeVector3 offset = armJoint ? armJoint->mTrans : ZeVector3();
    u32 effect = 43;
    // With armour on, the effect changes and a fixed offset of 80 to the arm's side replaces the
    // arm joint's own translation.
    if (isArmored()) {
        effect = 119;
        offset = ZeVector3(isFirst ? 80.0f : -80.0f, 0.0f, 0.0f);
    }
    if (getJoint(11))
        requestJointEffect(nullptr, effect, 11, 0, 0, ZeVector3(isFirst ? 1.0f : -1.0f, 0.0f, 0.0f), &offset);
    playCommonSeAt(3, this, s32(joint), -1.0f);
    playCommonSeAt(8, this, s32(joint), -1.0f);
}

namespace {

/// The object-set record of the stage object `classId` with a stage-object controller at `position`.
cObjSetRecord armRecord(u32 classId, const ZeVector3& position) {
    cObjSetRecord r = gharl_model::stageObjectRecord(classId);
    gharl_model::setRecordPosition(r, position);
    return r;
}

}  // namespace

void uGh00::spawnBrokenArm(u32 part, const ZeVector3& direction) {
    // Arm part 0 leaves the second side's class, arm part 1 the first's.
    const bool isArmour = isArmored();
    const u32 classId = part == 0 ? (isArmour ? uOm401F::kClassId : uOm4008::kClassId)
                                  : (isArmour ? uOm401E::kClassId : uOm4007::kClassId);
    uCharacter* unit = nullptr;
    // The arm's pieces are hidden by now, so a failed spawn costs only the debris and needs no
    // undoing.
    if (!spawnFromSetRecord(armRecord(classId, getPos()), &unit) || !unit)
        return;
    auto* arm = zeCast<uOmKamaBreakParts>(unit);
    if (!arm)
        return;
    arm->mpGenerator = this;
    // Only the direction of the hit counts: it is brought to unit length first, so the speed does
    // not depend on the size of the damage vector.
    arm->mSpd = normalize(direction) * 5.0f;
    arm->setPos(getPos());
    arm->setQuat(mQuat);
    arm->setScale(getScale());
    arm->setLightMapScale(getLightMapScale());
}

// Tells which arms are still on: 1 for both, 2 for part 1 alone, 3 for part 0 alone, 0 for none.
// `spawnDeathArms` spawns nothing for 0.
u32 uGh00::getDeathArmsKind() const {
    const bool arm0 = !isPartsBreak(0), arm1 = !isPartsBreak(1);
    if (arm0 && arm1)
        return 1;
    if (arm1)
        return 2;
    return arm0 ? 3 : 0;
}

void uGh00::spawnDeathArms(u32 kind) {
    constexpr u32 kJoints[6] = {34, 35, 36, 38, 40, 40};
    if (kind < 1 || kind > 3)
        return;
    // The joint table holds arm part 1 in its first three entries and arm part 0 in its last
    // three. Kind 3 therefore starts at 3, and kind 1 takes all six.
    const u32 first = kind == 3 ? 3 : 0, count = kind == 1 ? 6 : 3;
    ZeMatrix matrices[6];
    // The matrices are packed from index 0: kind 3 puts joint 38 into `matrices[0]`. For kinds 2
    // and 3 only the first three are filled, and `setup` gets the kind along with them.
    for (u32 i = 0; i < count; ++i)
        getJointMatrix(matrices[i], kJoints[first + i]);
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    const ZeVector3 direction = info ? normalize(info->DmgVec) : ZeVector3();
    const bool isFrozen = (mStatus & kStatusFrozen) != 0;
    uCharacter* unit = nullptr;
    // Both classes are in this creature's spawn request table, so its chain holds their sets
    // whichever one the frozen state picks.
    if (!spawnFromSetRecord(armRecord(isFrozen ? uOm4021::kClassId : uOm4016::kClassId, getPos()), &unit) ||
        !unit)
        return;
    auto* shards = zeCast<uOmKamaIceBreak>(unit);
    if (!shards)
        return;
    shards->setup(kind, getScale(), direction, matrices);
    shards->setPos(getPos());
}

void uGh00::breakPlate(u32 part) {
    // Valid for parts 4 to 6 only. Part 5 gives index 1, which hides pieces 18 and 48, requests
    // effect 174 and plays the sound at joint 34.
    const u32 index = part - 4;
    constexpr u32 kWordA[] = {19, 18, 20}, kWordB[] = {17, 16, 18};
    constexpr u32 kEffect[] = {175, 174, 176};
    constexpr s32 kJoint[] = {38, 34, 43};
    setPartsDisp(kWordA[index], false);
    setPartsDisp(32 + kWordB[index], false);
    if (getJoint(u32(kJoint[index])))
        requestJointEffect(nullptr, kEffect[index], u32(kJoint[index]), 0, 0, ZeVector3(), nullptr);
    if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan)
        sound->playSeJoint(mpResMan->getSound(0), 49, this, this, kJoint[index], this, 0);
}

void uGh00::hitEffect(cHitTree::Node* node, bool isTraced) {
    // A negative index means the node is not in this creature's hit tree, and nothing is shown for
    // it.
    const s32 index = mHit.indexOf(node);
    if (index < 0)
        return;
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    const u64 attribute = info ? info->Attribute : 0;
    const u32 n = u32(index);
    // An attack the creature's destruction level does not take glances off a node that is no core.
    const bool isPiercing = info && canDamageKind(info->AtckDestructionLevel, index);
    // Also taken when there is no damage data, because `isPiercing` is then false. That is why the
    // position falls back to the creature's own and the direction to zero.
    if (!isPiercing && !isCoreHit(n)) {
        const ZeVector3 at = info ? info->DmgPos : getPos();
        if (attribute & kAttackSpark) {
            const ZeVector3 back = info ? -info->DmgVec : ZeVector3();
            if (sVelderEffect* fx = effects())
                fx->requestEffect(50, &at, &back, this, 0, 0, 0, 0);
        } else if (isTraced) {
            uCharacter::spawnHitEffect(node, 42, nullptr);
        } else {
            spawnAttackHitEffect(node, 42, nullptr);
        }
        playCommonSe(1, at);
        return;
    }
    // The sound that follows the general hit sound: 7 by default, 2 when a bare core is struck.
    u32 kind = 7;
    ZeVector3 at;
    bool isPlaced = false;
    if (n == 16 || n == 17) {
        isPlaced = spawnHitSmoke(index, &at);
    } else if (n == 0 || n == 35 || n == 8 || n == 12) {
        const u32 plate = n == 8 ? 5 : n == 12 ? 4 : 6;
        // The last case treats a puppet's core as bare for an untraced hit even though its plate
        // is still on.
        const bool isBare = !isArmored() || isPartsBreak(plate) || (!isTraced && (mUCharFlag0 & Flag0Puppet));
        if (isBare) {
            kind = 2;
            isPlaced = spawnHitSmoke(index, &at);
        } else {
            isPlaced = spawnHitEffect(index, 0, &at);
        }
    } else {
        isPlaced = spawnHitEffect(index, 0, &at);
    }
    // `at` is filled by the spawn calls, so without a placed effect there is no point to play the
    // sounds at.
    if (!isPlaced)
        return;
    playCommonSe(3, at);
    playCommonSe(kind, at);
}

void uGh00::onShock() {
    // Raised even when there is no effect system, and before the requests below, which are all
    // tied to this bit.
    mSynchroFlag |= kSynchroShocked;
    sVelderEffect* fx = effects();
    if (!fx)
        return;
    const ZeVector3 offset(0.0f, -221.0f, 90.0f);
    fx->requestEffect(52, nullptr, nullptr, this, 0, kSynchroShocked, 0, 0);
    fx->requestEffect(55, &offset, nullptr, this, 0, kSynchroShocked, 0, 0);
    // Effects 53 and 54 belong to the arms of parts 1 and 0, so a lost arm gets none.
    if (!isPartsBreak(1))
        fx->requestEffect(53, nullptr, nullptr, this, 0, kSynchroShocked, 0, 0);
    if (!isPartsBreak(0))
        fx->requestEffect(54, nullptr, nullptr, this, 0, kSynchroShocked, 0, 0);
}

void uGh00::onGroundEffect(u32 kind, s32 /*id*/, const ZeVector3& point) {
    if (kind == kGroundHit)
        requestShake(point, 10, 20.0f, 20000, 10000);
}

void uGh00::downEffect() {
    // Tests the motion's trigger bits, so it acts when the event starts. The event's code picks
    // the effect and the joint, and `kGroundHit` is the kind that `onGroundEffect` answers with a
    // shake.
    if (getMotPrevSeqTri(kEventWord) & kGh00EventDown2) {
        const u32 code = getMotionEventParam(kEventDown2Code);
        requestGroundEffect(kGroundHit, getDownEffectId(code), getDownEffectJoint(code),
                            getDownEffectRange());
    }
    uGharl::downEffect();
}

s32 uGh00::getEffectId(u32 kind) const {
    if (!isMarkedContact(kind))
        return getContactEffectBase();
    if (isDeepUnderWater())
        return 0x0400011C;
    // Bit 25 of the moment flags moves the id on by one: the base itself when the bit is clear,
    // base + 1 when it is set.
    return getContactEffectBase() + s32((mMomentFlag >> 25) & 1);
}

// Deep water overrides everything else. Otherwise code 1 is one id above the other codes, and
// armour adds one more: code 1 gives 0x040000FF bare and 0x04000100 armoured.
s32 uGh00::getDownEffectId(u32 code) const {
    if (isDeepUnderWater())
        return 0x04000120;
    if (isArmored())
        return code == 1 ? 0x04000100 : 0x040000FF;
    return code == 1 ? 0x040000FF : 0x040000FE;
}

bool uGh00::isJointSoundAllowed(u32 jointNo) const {
    // Joints 35 to 37 go silent with part 1, and 39 to 41 with part 0. Joints 34 and 38, where
    // `breakArm` plays its sounds, lie outside both ranges.
    if (jointNo >= 35 && jointNo <= 37)
        return !isPartsBreak(1);
    if (jointNo >= 39 && jointNo <= 41)
        return !isPartsBreak(0);
    return true;
}

bool uGh00::acceptContactKind(u32 kind) const {
    if (kind == 37)
        return !isPartsBreak(1);
    if (kind == 41)
        return !isPartsBreak(0);
    return true;
}

// Numbers from 30 up pass through unchanged, so one that is already the creature's own, such as
// 105, stays 105.
u16 uGh00::getMotionNo(u16 n) const { return n < 30 ? kGh00MotionNo[n] : n; }

void uGh00::requestShake(const ZeVector3& position, u16 frames, f32 amplitude, u16 padStart, u16 padEnd) {
    const bool isPlayer = mControlStatus == ControlPlayer;
    // Armour doubles the shake only under player control: the ground hit's 20 becomes 40.
    const ZeVector3 vector(0.0f, isPlayer && isArmored() ? amplitude * 2.0f : amplitude, 0.0f);
    if (isPlayer) {
        requestCamQuakeIfPlayer(vector, frames, 1.0f, 4);
        requestPadVibIfPlayer(0, padStart, padEnd, frames, 4);
        return;
    }
    // For other control states the shake has a place in the world; the player branch above does
    // not use `position`.
    requestCamQuakeAt(vector, frames, 1.0f, position, 4, 500.0f);
    requestPadVibAt(0, padStart, padEnd, frames, position, 4, 500.0f);
}

// Looks from 100 below to 100 above the creature's position; results 0 and 1 count as ground.
bool uGh00::isOnGround() const { return testGround(getPos(), -100.0f, 100.0f) < 2; }

namespace {

constexpr u32 kGh00MomentLying = 1u << 9;
constexpr f32 kTurnCurveFrames = 20.0f;
// `turnBodyStep` divides each frame's weight by this value.
constexpr f32 kTurnCurveSum = 7.175f;
// One over the 20 curve frames, so the remaining time becomes a weight between 0 and 1.
constexpr f32 kTurnCurveStep = 0.05f;
// 8 degrees in radians, the upper bound that `turnInPlace` puts on its step.
constexpr f32 kTurnInPlaceMax = 0.13962634f;
// About 112.6 degrees, so a target at 100 degrees (1138 units) gets a short turning motion and one
// at 120 (1365) a long one.
constexpr u32 kTurnNear = 1281;  // 12-bit units: the short turning motions
constexpr u32 kMuzzleJoint = 11;

}  // namespace

void uGh00::act0() {
    // `mRno3` is 0 on the first call of an action. Without this test the motion would be set
    // afresh every frame and never play on.
    if (mRno3 != 0)
        return;
    uModel::setMotion(0, 0, 20.0f, 0.0f, mBaseMotSpd, 0);
    mRno3 = 1;
}

void uGh00::act1() {
    if (mRno3 == 0) {
        uModel::setMotion(0, 1, 10.0f, 0.0f, mBaseMotSpd, 0);
        mRno3 = 1;
    }
    turnTowardTargetScaled(8, 0);
}

void uGh00::act2() {
    if (mRno3 == 0) {
        uModel::setMotion(0, 8, 10.0f, 0.0f, mBaseMotSpd, 0);
        mRno3 = 1;
    }
    turnTowardTargetScaled(8, 0);
    // Stands outside the first-call block, so the flag is raised in every frame of the action.
    mMomentFlag |= kMomentSlowWalk;
}

void uGh00::act18() {
    mMomentFlag |= kGh00MomentLying;
    switch (mRno3) {
    case 0:
        mStatus |= kStatusBusy;
        // Under player control the wait is cut to nothing, and the cases fall through: the same
        // call that starts the action also starts the rising motion. Others stay in case 1 until
        // the down timer has run out.
        if (mControlStatus == ControlPlayer)
            setDownTimer(0.0f);
        mRno3 = 1;
        [[fallthrough]];
    case 1:
        if (mDownTimer > 0.0f) {
            tickDownTimer();
            break;
        }
        mRno3 = 2;
        [[fallthrough]];
    case 2:
        // Played without looping, as the next step waits for this motion to end.
        uModel::setMotion(0, 105, 10.0f, 0.0f, mBaseMotSpd, Motion::AttrNoLoop);
        mRno3 = 3;
        break;
    case 3:
        endBusyWithMotion();
        break;
    default:
        break;
    }
}

// Has to run before the first `turnBodyStep`, which counts these two timers down or divides by
// them.
void uGh00::startTurnCurve() {
    mFTimer0 = kTurnCurveFrames;
    mFTimer1 = kTurnCurveSum;
}

void uGh00::turnBody(f32 radians) {
    ZeQuaternion turn = ZeQuaternion::identity();
    rotateQuatY(turn, radians);
    // The turn is multiplied on the right, so it goes about the body's own Y axis; normalising
    // keeps rounding errors from building up over many small turns.
    setQuat(normalize(getQuat() * turn));
}

void uGh00::turnBodyStep(f32 total) {
    mFTimer0 -= frameStep();
    if (mFTimer0 <= 0.0f) {
        mFTimer0 = 0.0f;
        return;
    }
    // The step shrinks as the timer falls. At a frame step of 1 the first call has 19 left and
    // turns 19 * 0.05 / 7.175, about 0.132 of `total`; the call with 1 left turns about 0.007. A
    // zero divisor gives no turn.
    const f32 share = mFTimer1 != 0.0f ? mFTimer0 * kTurnCurveStep / mFTimer1 * total : 0.0f;
    turnBody(share * frameStep());
}

void uGh00::turnInPlace(const ZeVector3& point) {
    if (mRno3 == 0) {
        const f32 a = getSignedAngleAboutAxis(1, 2, point);
        const s32 s = getSignedAngleTo(point);
        const u32 u = getAngleTo(point);
        const bool isNear = u < kTurnNear;
        u16 motion = 0;
        f32 turn = 0.0f;
        // Takes 90 degrees for a short motion or 180 for a long one off the angle and leaves the
        // rest to the code. A target at -100 degrees is near, so -10 remain, spread over the
        // motion's frames. An angle of 0 goes this way too.
        if (s < 1) {
            motion = isNear ? 24 : 21;
            turn = a + (isNear ? kPi * 0.5f : kPi);
        } else {
            motion = isNear ? 25 : 22;
            turn = a - (isNear ? kPi * 0.5f : kPi);
        }
        uModel::setMotion(0, motion, 10.0f, 0.0f, mBaseMotSpd, 0);
        const rMotionList::Motion* record = findMotion(getMotion(0).mMotionNo);
        const u32 frames = record ? record->getFrameNum() : 0;
        // With no motion record the frame count is 0, and the undivided rest is used instead of
        // dividing by it.
        mWork[0] = std::min(frames ? turn / f32(frames) : turn, kTurnInPlaceMax);
        enterBusy(1);
        return;
    }
    if (mRno3 != 1)
        return;
    turnBody(mWork[0]);
    endWithMotion(3);
}

void uGh00::setShotScatter(f32 spread, f32 lift) {
    ZeVector3 scatter;
    if (mControlStatus == ControlPlayer && mpTinyRandom) {
        // Maps a value onto the range from -pi up to, but not including, pi: 0 gives -pi and 2^29
        // gives 0.
        constexpr f32 kPerValue = 2.0f * kPi / f32(1u << 30);  // the generator's values lie below 2^30
        // The two draws stay in separate statements because the order of evaluating function
        // arguments is unspecified, and swapping them would change the angles for the same
        // generator state.
        const f32 x = f32(mpTinyRandom->next()) * kPerValue - kPi;
        const f32 y = f32(mpTinyRandom->next()) * kPerValue - kPi;
        ZeMatrix rotation = ZeMatrix::identity();
        rotation.setRotationXYZ(ZeVector3(x, y, 0.0f));
        scatter = transformVector(ZeVector3(0.0f, 0.0f, spread), rotation);
    } else {
        randomDirection(scatter, spread);
    }
    // `getShotTarget` adds this stored offset on every call, so the target keeps one scatter until
    // the next call here. The lift is added after the rotation and always points up the world's Y
    // axis.
    mShotRand = scatter + ZeVector3(0.0f, lift, 0.0f);
}

ZeVector3 uGh00::getMuzzlePos() const {
    const Joint* joint = getJoint(kMuzzleJoint);
    // A model without joint 11 falls back to the matrix for index -1, and the muzzle is then 150
    // along that frame's Z axis.
    const ZeMatrix& frame = joint ? joint->mWorldMat : *getWorldMatrix(-1);
    return transformPoint(ZeVector3(0.0f, 0.0f, 150.0f), frame);
}

ZeVector3 uGh00::getShotTarget() const {
    return (mControlStatus == ControlPlayer ? mShootTargetPos : mTargetPos) + mShotRand;
}
