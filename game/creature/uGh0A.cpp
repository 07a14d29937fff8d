/*
 * Sets up and runs one large creature that has two claws, eight blades, a core that opens in
 * steps, and body parts that can break and regrow. Each frame update lets the base class and the
 * current action run first, then derives the core, the tints, the synchro bits and the effects
 * from the state they leave. Hits take another path: damagePartHook splits the damage between a
 * part and the body, onHit picks the sparks and sounds, and breakParts acts on the break requests.
 * Part numbers tie these together: 0 is the left claw, 1 the right claw, 2 to 5 the right blades
 * and 6 to 9 the left blades. Tables of hit nodes, joints and display parts are all computed from
 * those numbers, so a change to one range has to be carried through the others.
 */
#include "uGh0A.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "cObjSetRecord.h"
#include "cObjSetSpawner.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uOm.h"
#include "uOm4012.h"
#include "uOm8304.h"
#include "uOmBossDieIce.h"
#include "uShellEffectA0.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr u32 kGh0AEffectIds[] = {0x77,      0x400006C, 0x400006D, 0x400006E, 0x400006F, 0x4000070, 0x4000071,
                                  0x4000072, 0x4000073, 0x500004F, 0x5000050, 0x5000051, 0x5000052, 0x5000053,
                                  0x5000054, 0x5000055, 0x5000056, 0x5000057, 0x700000B, 0x700000C, 0x700000D,
                                  0x700000E, 0x7000024, 0x800003E, 0x8000040, 0x800003F, 0x400013E, 0x400013F,
                                  0x4000140, 0x4000141, 0x2C,      0x14C};
static_assert(std::size(kGh0AEffectIds) == 32);
constexpr auto kGh0AEffects = packEffectIds(kGh0AEffectIds);

// The stage objects and shells the creature spawns, requested and released with its set.
bool (*const kGh0ASpawnRequest[])() = {
    gharl_model::requestSpawnSet<uOm4012>,
    gharl_model::requestSpawnSet<uOm4022>,
    gharl_model::requestSpawnSet<uOm8304>,
    gharl_model::requestSpawnSet<uOm8308>,
    gharl_model::requestSpawnSet<uOm8309>,
    gharl_model::requestSpawnSet<uOm830B>,
    [] { return uShellEffectA0::requestResources(0); },
    [] { return uShellEffectA0::requestResources(2); },
    [] { return uShellEffectA0::requestResources(1); },
    [] { return uShellEffectA0::requestResources(3); },
};
// Entry by entry the counterpart of the request table above, in the same order; a spawned class
// added to one table needs its partner at the same place in the other.
void (*const kGh0ASpawnRelease[])() = {
    uOm4012::releaseResources,
    uOm4022::releaseResources,
    [] { uOm8304::sResMan.release(); },
    [] { uOm8308::sResMan.release(); },
    [] { uOm8309::sResMan.release(); },
    [] { uOm830B::sResMan.release(); },
    [] { uShellEffectA0::releaseResources(0); },
    [] { uShellEffectA0::releaseResources(2); },
    [] { uShellEffectA0::releaseResources(1); },
    [] { uShellEffectA0::releaseResources(3); },
};
// sFiles carries a single count for both tables, taken from the request table, so a shorter
// release table would be read past its end.
static_assert(std::size(kGh0ASpawnRequest) == std::size(kGh0ASpawnRelease));

// Masks for mSynchroFlag. The lower values 2, 4 and 8 are used as plain numbers in update and
// breakParts, for the left claw, the right claw and the blade pieces, so new bits must avoid those
// as well.
constexpr u32 kGh0ASynchroBody = 1u << 4;
constexpr u32 kSynchroStand = 1u << 5;
constexpr u32 kSynchroCoreOpen = 1u << 6;
constexpr u32 kSynchroDown = 1u << 7;
constexpr u32 kMomentHit = 1u << 11;
constexpr u32 kFlag1Asleep = 1u << 14;
constexpr u32 kGh0ABodyEffect = 0x5000053;
constexpr u32 kStandEffect = 0x5000054;
constexpr u32 kGh0ADownEffect = 0x5000055;
constexpr u32 kGh0ACoreEffect = 0x5000057;
// Display part of core level 0; level n is drawn by part 31 + n, and updateCore shows one of them
// at a time.
constexpr u32 kCorePartFirst = 31;
constexpr f32 kCoreStepFrames = 2.0f;
constexpr f32 kRockInterval = 70.0f;
constexpr f32 kBladeGrowth = 0.1f;
constexpr s32 kChargeSounds[] = {50, 53, 57, 124};
constexpr u32 kHelmetNodeA = 89, kHelmetNodeB = 88;
// The range holds 14 nodes, twice kChainRows, so both halves share the seven rows of kChain.
constexpr u32 kChainNodeFirst = 53, kChainNodeLast = 66, kChainRows = 7;
constexpr u32 kGlanceEffect = 50;
constexpr u32 kGlanceHitEffect = 42;
constexpr u32 kPieceEffect = 43;
constexpr u32 kClawBreakEffect = 332;
constexpr s32 kClawBreakSe = 83;
constexpr s32 kGh0ADieStartSe = 78, kGh0ADieEndSe = 79;
constexpr u32 kGh0APickupPieces = 10;
constexpr f32 kGh0APickupSpeed = 40.0f;
constexpr f32 kGh0APieceSpeed = 18.0f;

/// (joint A, joint B, t) of the chain nodes 53-59 and 60-66.
struct ChainRow {
    u32 mJointA;
    u32 mJointB;
    // Share of the way from joint A to joint B: 0 would sit on A and 1 on B.
    f32 mT;
};
// Row choice is (node - 53) % 7. Node 56 gives row 3, which is 0.8 of the way from joint 2 to
// joint 3, and node 63 gives (63 - 53) % 7 = 3, the same row.
constexpr ChainRow kChain[kChainRows] = {{2, 3, 0.1f}, {2, 3, 0.2f}, {2, 3, 0.4f}, {2, 3, 0.8f},
                                         {1, 2, 0.3f}, {1, 2, 0.5f}, {1, 2, 0.75f}};

cCharParamData makeGh0AParam() {
    cCharParamData r = gharl_model::paramRecord({.mLifeMax = 32000,
                                                 .mEnergyMax = 1000,
                                                 .mWeight = 20000,
                                                 .mAnchorReaction = 3,
                                                 .mDestructionLevel = 0x3676,
                                                 .mShrinkPointMax = 5000,
                                                 .mShrinkPointRecover = 5,
                                                 .mBlownPointMax = 7000,
                                                 .mBlownPointRecover = 10,
                                                 .mAttackRange = {1000, 1500, 2000},
                                                 .mViewRange = 5000,
                                                 .mViewAngle = 1024,
                                                 .mDetectionRange = 5000,
                                                 .mLostTimeLimit = 180,
                                                 .mCoreHitEnergyValue = 200,
                                                 .mDieEnergyValue = 1000,
                                                 .mFearLimit = 10000,
                                                 .mTerritory = 10000,
                                                 .mHearingRange = 5000,
                                                 .mPatrolArea = 3000,
                                                 .mCoreRatio = {100, 0, 0}});
    // The break scores are an array with one equal value per part, so they are filled after the
    // record is built and follow kPartNum if it changes.
    for (u32 i = 0; i < uGh0A::kPartNum; ++i)
        r.mPartsBreakScore[i] = 500;
    return r;
}

// The attacks differ only in these five values. The rest is fixed here: shrink 3000, speed 3.0,
// muteki 25 and destruction 16, in the argument order that gh0ABlastRecord spells out.
cHitParamRecord gh0AAttackRecord(s32 point, s16 blown, s16 stop, s16 back, u64 attribute) {
    return uGharl::attackRecord(point, 3000, blown, stop, back, 3.0f, 25, 0, attribute, 16);
}

// Builds a mask from bit numbers, which must stay below 64. The shift starts from a 64-bit one
// because numbers such as 41 are used, and shifting a 32-bit value that far is undefined. A number
// given twice changes nothing.
constexpr u64 gh0ABits(std::initializer_list<u32> list) {
    u64 r = 0;
    for (u32 b : list)
        r |= 1ull << b;
    return r;
}

// Joins the hit values, built by the same attackRecord as the body attacks, with the shell's own
// movement values. The value initialisation of r leaves fields not named here at their defaults.
cShellA3Param gh0ABlastRecord(s32 point, s16 shrink, s16 blown, s16 stop, s16 back, f32 speed, s16 muteki,
                              u64 attribute, u32 destruction, f32 frames, f32 radius, f32 moveSpeed,
                              f32 accel) {
    cShellA3Param r{};
    r.mParam =
        uGharl::attackRecord(point, shrink, blown, stop, back, speed, muteki, 0, attribute, destruction);
    r.mMoveTimer = frames;
    r.mHitRadius = radius;
    r.mSpeed = moveSpeed;
    r.mAcceleration = accel;
    return r;
}

}  // namespace

const GharlModelFiles uGh0A::sFiles = {0,
                                       "model\\gh\\gh0a\\gh0a",
                                       "motion\\gh\\gh0a\\gh0a",
                                       "collision\\gh\\gh0a\\gh0a",
                                       "GH\\GH_0A00\\GH_0A00",
                                       kGh0AEffects.data(),
                                       u32(kGh0AEffects.size()),
                                       kGh0ASpawnRequest,
                                       kGh0ASpawnRelease,
                                       u32(std::size(kGh0ASpawnRequest))};
const cCharParamData uGh0A::sParam = makeGh0AParam();
const cHitParamRecord uGh0A::sAttack[kAttackNum] = {gh0AAttackRecord(900, 5000, 5, 10, gh0ABits({0, 2})),
                                                    gh0AAttackRecord(800, 5000, 5, 3, gh0ABits({0, 2})),
                                                    gh0AAttackRecord(600, 5000, 0, 3, gh0ABits({0, 2})),
                                                    gh0AAttackRecord(500, 2000, 5, 40, gh0ABits({0, 2})),
                                                    gh0AAttackRecord(600, 5000, 5, 10, gh0ABits({0, 2})),
                                                    gh0AAttackRecord(900, 5000, 5, 10, gh0ABits({0, 2})),
                                                    gh0AAttackRecord(100, 5000, 5, 10, gh0ABits({0, 41}))};
// Rows 0, 1, 4, 5 and 6 have zero points, shrink and blown, so they matter through their
// attributes and stop values. Row 7 equals row 3 except for destruction 1 in place of 16. The
// position in the table is the row's identity, so new rows belong at the end.
const cShellA3Param uGh0A::sBlast[kBlastNum] = {
    gh0ABlastRecord(0, 0, 0, 5, 3, 3.0f, 0, gh0ABits({4, 25, 41}), 16, 5.0f, 500.0f, 200.0f, -0.2f),
    gh0ABlastRecord(0, 0, 0, 5, 3, 3.0f, 0, gh0ABits({4, 25, 41}), 16, 4.0f, 500.0f, 10.0f, 0.0f),
    gh0ABlastRecord(400, 3000, 5000, 5, 10, 3.0f, 25, gh0ABits({8, 41}), 16, 2.0f, 400.0f, 0.0f, 0.0f),
    gh0ABlastRecord(300, 3000, 5000, 5, 10, 3.0f, 25, gh0ABits({8, 41}), 16, 2.0f, 600.0f, 0.0f, 0.0f),
    gh0ABlastRecord(0, 0, 0, 1, 3, 3.0f, 0, gh0ABits({0, 4, 5, 8, 24, 41}), 16, 20.0f, 10000.0f, 0.0f, 0.0f),
    gh0ABlastRecord(0, 0, 0, 5, 3, 3.0f, 0, gh0ABits({4, 16, 41}), 16, 4.0f, 500.0f, 300.0f, 0.0f),
    gh0ABlastRecord(0, 0, 0, 0, 0, 0.0f, 0, gh0ABits({0, 4, 5, 8, 16, 41}), 16, 8.0f, 10000.0f, 0.0f, 0.0f),
    gh0ABlastRecord(300, 3000, 5000, 5, 10, 3.0f, 25, gh0ABits({8, 41}), 1, 2.0f, 600.0f, 0.0f, 0.0f)};

// The resource manager is a static shared by the whole class, while the tint table is a member of
// this instance. updateTints later addresses entries 2 to 12 of the tints.
uGh0A::uGh0A() {
    mpResMan = &sResMan;
    setBlendNum(1);
    applyParams(&sParam, sAttack, kAttackNum);
    setLightMapScaleTable(mLightMapScaleTable, kTintNum);
}

// The destructor goes through the variant that is given the instance, whereas releaseResources
// below works on the class statics alone; both act on the same sResMan and sFiles.
uGh0A::~uGh0A() { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

void uGh0A::releaseResources() {
    gharl_model::releaseResources(sResMan, sFiles, gharl_model::CommonOrder::BeforeSpawned);
}

void uGh0A::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "Gh0A");
    list.add(P("mIciclePos", P::TypeVector3, 0, this, &mIciclePos));
    list.add(P("mBeHelmet", P::TypeBool, 0, this, &mBeHelmet));
    list.add(P("mPowerUpReq", P::TypeBool, 0, this, &mPowerUpReq));
    list.add(P("mCoreOpenLevel", P::TypeU32, 0, this, &mCoreOpenLevel));
    list.add(P("mCoreOpenTimer", P::TypeF32, 0, this, &mCoreOpenTimer));
    list.add(P("mCoreRno", P::TypeU32, 0, this, &mCoreRno));
    list.add(P("mCoreTimerMax", P::TypeF32, 0, this, &mCoreTimerMax));
    list.add(P("mCoreTimerBase", P::TypeF32, 0, this, &mCoreTimerBase));
    list.add(P("mCoreTimerNow", P::TypeF32, 0, this, &mCoreTimerNow));
    list.add(P("mWaitEfcTimer", P::TypeF32, 0, this, &mWaitEfcTimer));
    list.add(P("mWaitWindTimer", P::TypeF32, 0, this, &mWaitWindTimer));
    list.add(P("mDamageRno", P::TypeU32, 0, this, &mDamageRno));
    // Array members are passed without an address operator, since the name already decays to the
    // first element; the array flag and kBladeNum go with them to describe the length.
    list.add(P("mIsRecoverClawLeft", P::TypeBool, P::FlagArray, this, mIsRecoverClawLeft, kBladeNum));
    list.add(P("mIsRecoverClawRight", P::TypeBool, P::FlagArray, this, mIsRecoverClawRight, kBladeNum));
    list.add(P("mClawScaleLeft", P::TypeF32, 0, this, &mClawScaleLeft));
    list.add(P("mClawScaleRight", P::TypeF32, 0, this, &mClawScaleRight));
    list.add(P("mBreakFrameL", P::TypeF32, 0, this, &mBreakFrameL));
    list.add(P("mBreakFrameR", P::TypeF32, 0, this, &mBreakFrameR));
    list.add(P("mBreakFrameClaw", P::TypeF32, 0, this, &mBreakFrameClaw));
    list.add(P("mSetRockNum", P::TypeU32, 0, this, &mSetRockNum));
    list.add(P("mSetRockTimer", P::TypeF32, 0, this, &mSetRockTimer));
    list.add(P("mDownTimerMax", P::TypeF32, 0, this, &mDownTimerMax));
    list.add(P("mNeedAdjustTurnWaist", P::TypeBool, 0, this, &mNeedAdjustTurnWaist));
    list.add(P("mStaggerTimerMax", P::TypeF32, 0, this, &mStaggerTimerMax));
    list.addPageEnd(this);
}

// The base fills both tables first, then names are overwritten: sequence entries 0 to 5 and event
// entries 4 to 7. Called in the other order, the base could replace these names. The other entries
// keep what the base gave them. Both arrays must have at least eight entries.
void uGh0A::getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                           MotSeqName (&event)[kMotSeqNameNum]) const {
    uGharl::getMotSeqNames(sequence, event);
    static constexpr const char* kWord0[] = {"ACTION", "HOMING", "KAMA_L", "KAMA_R", "Q-HOMING", "NEAR_WIND"};
    static constexpr const char* kWord1[] = {"EFC_SWING_L", "EFC_SWING_R", "EFC_ARM_UP_L", "EFC_ARM_UP_R"};
    for (u32 i = 0; i < std::size(kWord0); ++i)
        sequence[i].mpName = kWord0[i];
    for (u32 i = 0; i < std::size(kWord1); ++i)
        event[4 + i].mpName = kWord1[i];
}

void uGh0A::initRoutine() {
    startRoutine();
    mRno1 = 2;
    mRno2 = 6;
    mRno3 = 0;
    setMotion(144, 0.0f, 0.0f, 0.0f, Motion::AttrNoLoop | Motion::AttrNoRoot);
    mWaistOffset = -5.0f;
    mHeelHeight = 260.0f;
    mAnkleAdjust = false;
    getRenderInfo().mMotionBlurDist = 6000;
    setJumpRno4();
    // chainNodeCallback casts this object straight back to uGh0A without a check, so nothing but a
    // uGh0A may be stored here.
    mHit.mpCallbackObject = this;
    mHit.mpCallback = chainNodeCallback;
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind5(kGh0ABodyEffect, nullptr, nullptr, this, 0, kGh0ASynchroBody, 0, 0, -1);
    // Raised along with the effect request that carries the same bit; from then on update keeps
    // raising it while life is left.
    mSynchroFlag |= kGh0ASynchroBody;
    const f32 half = -0.7853982f;  // a quarter turn back, halved
    // The sine and cosine of the half angle, -0.785 radians, give about (0, -0.707, 0, 0.707), a
    // turn of -90 degrees about the Y axis. It is multiplied onto the rotation already set, so
    // running this twice would turn the creature by 180 degrees.
    setQuat(ZeQuaternion(0.0f, std::sin(half), 0.0f, std::cos(half)) * getQuat());
    // The creature's own sleep flag and the hit object's are separate and are raised together
    // here; code that wakes the creature has both to consider.
    mUCharFlag1 |= kFlag1Asleep;
    mHit.mSleep = true;
    if (cObjAdjTree::Node* body = mObjAdj.getNode(11)) {
        body->mAttr |= 1u << 12;
        body->mRadius = 1100.0f;
        body->mRadiusTimeNow = 0;
    }
    // This loop also reaches node 11; the bit is ORed in, so the attribute bit 12 given to that
    // node just above survives.
    for (u32 i = 0; i < mObjAdj.getNum(); ++i) {
        if (cObjAdjTree::Node* push = mObjAdj.getNode(i))
            push->mAttr |= 1u << 11;
    }
    for (u32 n : {79u, 87u}) {
        if (cHitTree::Node* tip = mHit.getNode(n)) {
            tip->mRadius = 250.0f;
            tip->mRadiusTimeNow = 0;
        }
    }
}

// The order matters: a pending action request is applied before runMode, so the mode already sees
// the new action, and the synchro bits are gathered before they are compared with the previous
// frame's.
void uGh0A::update() {
    uGharl::update();
    applyActionRequest();
    runMode();
    const f32 step = frameStep();
    updateCore();
    // The break timers count frames, scaled by the frame step, for as long as a claw is missing,
    // and the matching synchro bit is renewed on each of those frames.
    if (!isLeftClawIntact()) {
        setSynchroFlag(2);
        mBreakFrameL += step;
    }
    if (!isRightClawIntact()) {
        setSynchroFlag(4);
        mBreakFrameR += step;
    }
    // Raised on each update whatever is broken; breakParts passes the same 8 with a blade's piece
    // effect.
    setSynchroFlag(8);
    // One intact blade among parts 2 to 9 is enough to stop this timer; it does not go back to
    // zero here, it just stops counting.
    bool isAllBlades = true;
    for (u32 part = 2; part <= 9; ++part)
        isAllBlades = isAllBlades && isPartsBreak(part);
    if (isAllBlades)
        mBreakFrameClaw += step;
    // While life is left exactly one of the two bits is added: down as long as mDownTimer is above
    // zero, stand otherwise. With no life left, none of the three is renewed.
    if (mLife > 0.0f)
        mSynchroFlag |= kGh0ASynchroBody | (mDownTimer > 0.0f ? kSynchroDown : kSynchroStand);
    // The stand and down effects start as their synchro bits rise.
    const auto rose = [this](u32 bit) { return (mSynchroFlag & bit) && !(mSynchroOldFlag & bit); };
    // Comparing with the old flags limits the request to the frame in which the bit changes;
    // testing the current bit alone would ask for a new effect each frame.
    if (sVelderEffect* fx = effects()) {
        if (rose(kSynchroStand))
            fx->requestEffectKind5(kStandEffect, nullptr, nullptr, this, 0, kSynchroStand, 0, 0, -1);
        if (rose(kSynchroDown))
            fx->requestEffectKind5(kGh0ADownEffect, nullptr, nullptr, this, 0, kSynchroDown, 0, 0, -1);
    }
    if (!isDyingOrDead())
        updateTints();
    // The icicle falls that a stamp has set come one every `kRockInterval` frames.
    if (mLife > 0.0f && mSetRockNum > 0) {
        if (mSetRockTimer > 0.0f) {
            mSetRockTimer -= step;
        } else {
            dropIcicleSet();
            --mSetRockNum;
            // Added rather than assigned, so that overshoot is carried over: a timer that ended at
            // -0.4 restarts at 69.6 and the rhythm does not drift with the frame step.
            mSetRockTimer += kRockInterval;
        }
    }
    updateRegrowJoints();
    // The charge's sounds stop as its synchro bit drops.
    if ((mSynchroOldFlag & kSynchroCharge) && !(mSynchroFlag & kSynchroCharge)) {
        sVelderSound* sound = sVelderSound::spInstance;
        rSoundRequest* bank = bankOf(*this, 0);
        // Each of the sounds is stopped without asking which ones the charge had started.
        for (s32 no : kChargeSounds) {
            if (sound)
                sound->stopSeNo(bank, no);
        }
    }
}

// The core opens one level every `kCoreStepFrames` frames up to the full; only then do its nodes take
// hits, and the shell's node (70) stops.
void uGh0A::updateCore() {
    // The timer keeps cycling when the core is fully open, so if other code lowers mCoreOpenLevel
    // the core begins to open again by itself.
    mCoreOpenTimer += frameStep();
    if (mCoreOpenTimer >= kCoreStepFrames) {
        mCoreOpenTimer = 0.0f;
        if (mCoreOpenLevel < kCoreOpenMax) {
            ++mCoreOpenLevel;
            // Reached only on the step up to the maximum, since the outer test shuts out a full
            // core; the effect is therefore requested once per opening.
            if (mCoreOpenLevel == kCoreOpenMax) {
                if (sVelderEffect* fx = effects())
                    fx->requestEffectKind5(kGh0ACoreEffect, nullptr, nullptr, this, 0, kSynchroCoreOpen, 0, 0,
                                           -1);
            }
        }
    }
    // Hides the parts of all levels, then shows the current one. The range includes its last part,
    // so there are kCoreOpenMax + 1 pictures, and swapping the two calls would leave the core
    // unseen.
    setPartsDisp(false, kCorePartFirst, kCorePartFirst + kCoreOpenMax);
    setPartsDisp(kCorePartFirst + mCoreOpenLevel, true);
    const bool isOpen = mCoreOpenLevel == kCoreOpenMax;
    if (isOpen)
        mSynchroFlag |= kSynchroCoreOpen;
    else
        mSynchroFlag &= ~kSynchroCoreOpen;
    for (u32 n : {kCoreNode, 10u, 11u, 12u})
        setHitNodeState(n, 0, isOpen, false, 0);
    // The exact opposite of the core's nodes, so a hit finds either the shell or the core but not
    // both.
    setHitNodeState(70, 0, !isOpen, false, 0);
    // These two push nodes are switched off on each update, whatever the level of the core.
    setObjAdjNodeActive(9, false);
    setObjAdjNodeActive(10, false);
}

void uGh0A::updateTints() {
    const auto tint = [this](u32 entry, f32 ratio) {
        // Green and blue fall with the life ratio while red stays at 255, so a hurt part turns
        // red. A ratio of 1.0 gives 255, 0.6 gives (0.6 - 0.2) * 1.25 = 0.5 and so 127.5, and 0.2
        // or less gives 0. The last value climbs from 10 to 14 as the ratio drops to zero.
        const f32 c = std::clamp((ratio - 0.2f) * 1.25f, 0.0f, 1.0f) * 255.0f;
        setLightMapScale(entry, 255.0f, c, c, 10.0f + 4.0f * (1.0f - ratio));
    };
    tint(2, getLifeRatio());
    // The claws are crossed here: entry 3 belongs to part 1, the right claw, and entry 4 to part
    // 0, the left. Blade parts 2 to 9 follow in order as entries 5 to 12.
    tint(3, getPartLifeRatio(1));
    tint(4, getPartLifeRatio(0));
    for (u32 part = 2; part <= 9; ++part)
        tint(part + 3, getPartLifeRatio(part));
}

// Bit 0 of the joints' attributes mirrors the regrow flags: joints 9 to 13 for the left claw and 4
// to 8 for the right. It is written both ways on each call, so it clears itself once the flag is
// gone, and the joints' other bits are kept.
void uGh0A::updateRegrowJoints() {
    const auto mark = [this](u32 first, u32 last, bool on) {
        for (u32 j = first; j <= last; ++j) {
            if (Joint* joint = getJoint(j))
                joint->mAttr = on ? u8(joint->mAttr | 1u) : u8(joint->mAttr & ~1u);
        }
    };
    mark(9, 13, (mMomentFlag & kMomentRegrowLeft) != 0);
    mark(4, 8, (mMomentFlag & kMomentRegrowRight) != 0);
}

void uGh0A::updateWorldMatrix() {
    uGharl::updateWorldMatrix();
    // Adds 0.1 per call, independent of the frame step, so a claw grows from 0 to full in about
    // ten calls. Reaching 1 clears the flags of that whole side at once. A scale already at 1
    // returns before that, so code that raises a flag must also set the scale below 1.
    const auto grow = [](f32& scale, bool(&recovering)[kBladeNum]) {
        if (scale >= 1.0f)
            return;
        scale += kBladeGrowth;
        if (scale >= 1.0f) {
            scale = 1.0f;
            std::fill(std::begin(recovering), std::end(recovering), false);
        }
    };
    grow(mClawScaleRight, mIsRecoverClawRight);
    grow(mClawScaleLeft, mIsRecoverClawLeft);
    // A regrowing blade's joints are drawn at its growing size: their rotations are scaled by it.
    const auto scaleJoint = [this](u32 j, f32 scale) {
        if (Joint* joint = getJoint(j)) {
            // Normalising first makes the scale replace the one from an earlier call; without it a
            // scale of 0.5 applied twice to the same rotation would become 0.25.
            const ZeQuaternion q = normalize(joint->mQuat);
            joint->mQuat = ZeQuaternion(q.x * scale, q.y * scale, q.z * scale, q.w * scale);
        }
    };
    // Blade i owns two joints in a row: 33 + 2i and 34 + 2i on the right, 41 + 2i and 42 + 2i on
    // the left, which are the joints isJointPresent maps to parts 2 to 9.
    for (u32 i = 0; i < kBladeNum; ++i) {
        if (mIsRecoverClawRight[i]) {
            scaleJoint(33 + 2 * i, mClawScaleRight);
            scaleJoint(34 + 2 * i, mClawScaleRight);
        }
        if (mIsRecoverClawLeft[i]) {
            scaleJoint(41 + 2 * i, mClawScaleLeft);
            scaleJoint(42 + 2 * i, mClawScaleLeft);
        }
    }
}

// breakParts does nothing visible for parts above 9, so the hit nodes of parts 10 and 11 are
// switched off here, again on each call while the part is broken.
void uGh0A::beforeJointUpdate() {
    uGharl::beforeJointUpdate();
    if (isPartsBreak(10))
        setHitNodeState(kHelmetNodeA, 0, false, false, 0);
    if (isPartsBreak(11))
        setHitNodeState(kHelmetNodeB, 0, false, false, 0);
}

// The chain's hit nodes follow the arm: each node's two ends are placed between its row's two joints at
// the row's share of the way.
void uGh0A::chainNodeCallback(void* object, u32 index, cHitTree::Node* node) {
    // Nodes outside the chain return with their shape untouched, so the callback may be run for
    // any hit node.
    if (!object || !node || index < kChainNodeFirst || index > kChainNodeLast)
        return;
    auto* self = static_cast<uGh0A*>(object);
    const ChainRow& row = kChain[(index - kChainNodeFirst) % kChainRows];
    const Joint* a = self->getJoint(row.mJointA);
    const Joint* b = self->getJoint(row.mJointB);
    if (!a || !b)
        return;
    // The same local point is carried by both joints and the two results are blended in a straight
    // line. With t = 0.1, pa at x = 0 and pb at x = 100, the end lands at x = 10.
    const auto place = [&](const ZeVector3& local) {
        const ZeVector3 pa = transformPoint(local, a->mWorldMat);
        const ZeVector3 pb = transformPoint(local, b->mWorldMat);
        return pa + (pb - pa) * row.mT;
    };
    const ZeVector3 p0 = place(ZeVector3(node->mX0, node->mY0, node->mZ0));
    const ZeVector3 p1 = place(ZeVector3(node->mX1, node->mY1, node->mZ1));
    node->setShape(node->mRadius, &p0, &p1);
}

// Joints 4 and 9, where the claws begin, count as present even when the claw is broken. A blade
// has two joints, so joint 36 gives 2 + (36 - 33) / 2 = 3, the same part as joint 35.
bool uGh0A::isJointPresent(u32 jointNo) const {
    if (jointNo >= 5 && jointNo <= 8)
        return isRightClawIntact();
    if (jointNo >= 10 && jointNo <= 13)
        return isLeftClawIntact();
    if (jointNo >= 33 && jointNo <= 48)
        return !isPartsBreak(2 + (jointNo - 33) / 2);
    return true;
}

bool uGh0A::acceptContactKind(u32 kind) const {
    if (kind == 7)
        return isRightClawIntact();
    if (kind == 12)
        return isLeftClawIntact();
    return false;
}

// The kind is used directly as a joint number, which is why only 7 and 12 are let through. They
// are the right and left claw joints of acceptContactKind, but here a broken claw is not refused.
// When false is returned, out is left as it was.
bool uGh0A::getEffectOffset(u32 kind, ZeVector3& out) const {
    if (kind != 7 && kind != 12)
        return false;
    ZeMatrix m;
    out = getJointMatrix(m, kind).row(2);
    return true;
}

// These are the nodes that gh0APartOfNode assigns to a part, together with the core's. onHit uses
// the answer to exempt them from the test that makes a hit glance off.
bool uGh0A::isCoreHit(u32 node) const {
    switch (node) {
    case 13:
    case 22:
    case 31:
    case 33:
    case 35:
    case 37:
    case 39:
    case 41:
    case 43:
    case 45:
    case kCoreNode:
        return true;
    default:
        return false;
    }
}

// The two ranges are the left and right claw's nodes, the same ones breakParts switches off when
// that claw breaks.
bool uGh0A::isTableNode(u32 value, u32 node) const {
    return (value == 0 && node >= 13 && node <= 21) || (value == 1 && node >= 22 && node <= 30);
}

// Being down takes precedence over staggering, so the factors never combine. The product is formed
// in 32 bits and clamped: a blown value of 5000 while staggering becomes 35000 and is cut to
// 32767, where a plain cast would turn it negative.
s16 uGh0A::filterBlown(s16 value, u32 /*node*/, const cHitParam& /*record*/) {
    s32 scaled = value;
    if (mDownTimer > 0.0f)
        scaled *= 2;
    else if (mMomentFlag & kMomentStagger)
        scaled *= 7;
    return s16(std::clamp(scaled, -32768, 32767));
}

void uGh0A::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    uGharl::receiveHit(damage, attack, attacker);
    mMomentFlag |= kMomentHit;
}

namespace {

/// The part a claw's or blade's damage node hurts; -1 for other nodes.
s32 gh0APartOfNode(u32 node) {
    if (node == 13)
        return 0;
    if (node == 22)
        return 1;
    // Only the odd node of each blade's pair has a part: node 35 gives 2 + 4 / 2 = 4 and node 41
    // gives 6 + 2 / 2 = 7. The even nodes fall through to -1, although breakParts switches off
    // both.
    if (node >= 31 && node <= 45 && (node & 1))
        return node <= 37 ? s32(2 + (node - 31) / 2) : s32(6 + (node - 39) / 2);
    return -1;
}

}  // namespace

// A claw's or blade's node hurts its part (an eighth while regrowing); a claw's hit always goes on to the
// body, a blade's only once the blade is broken; the core's always; other nodes' only for armour-passing
// attacks.
bool uGh0A::damagePartHook(u32 node, s32 damage, u32 /*flags*/, u32 flags2) {
    const s32 part = gh0APartOfNode(node);
    if (part >= 0) {
        // Parts take damage as a negative amount. The division drops the remainder towards zero,
        // so while regrowing 100 becomes -12 and anything below 8 does nothing to the part.
        const s32 amount = (mMomentFlag & kMomentRegrowing) ? -damage / 8 : -damage;
        const bool isIntact = damagePart(u32(part), amount);
        return part <= 1 || !isIntact;
    }
    if (node == kCoreNode)
        return true;
    // flags2 is tested against the upper 32 bits of the 64-bit attribute, so the shift works only
    // while kAttrPassing lies in that upper half; onHit tests the same constant on the full value.
    return (flags2 & u32(kAttrPassing >> 32)) != 0;
}

// Claw and blade nodes pass on a third, rounded down, so 100 becomes 33; the core and other nodes
// pass on the full damage.
s32 uGh0A::getBodyDamage(u32 node, s32 damage) const {
    return gh0APartOfNode(node) >= 0 ? damage / 3 : damage;
}

// The info pointer can be set while its Flag is zero, so both are tested, and callers have to
// handle null as the case of no current hit.
const cHit::DmgInfo* uGh0A::activeHit() const {
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    return info && info->Flag ? info : nullptr;
}

// Falls back to the creature's own position when the joint does not exist, so callers get a usable
// place in either case.
ZeVector3 uGh0A::jointPos(u32 joint) const {
    ZeVector3 at = getPos();
    if (getJoint(joint))
        getJointWorldPos(at, joint);
    return at;
}

void uGh0A::switchHitNodes(u32 first, u32 last, bool on) {
    for (u32 n = first; n <= last; ++n)
        setHitNodeState(n, 0, on, false, 0);
}

void uGh0A::switchPushNodes(u32 first, u32 last, bool on) {
    for (u32 n = first; n <= last; ++n)
        setObjAdjNodeActive(n, on);
}

// The sparks and sounds of a hit: a kind the node does not take glances off (not on core nodes); the
// claws, blades and core, and armour-passing hits anywhere, show the hit effect; other nodes glance.
void uGh0A::onHit(cHitTree::Node* node) {
    // A null node and one that is not in this hit tree both end as -1, and nothing is shown or
    // played.
    const s32 index = node ? mHit.indexOf(node) : -1;
    if (index < 0)
        return;
    const u32 n = u32(index);
    const cHitParam* block = node->mpAtckParam;
    // Without an attack block the creature's position stands in for the contact point, the kind
    // test is skipped and the hit counts as not passing.
    const ZeVector3 at = block ? block->mPos : getPos();
    bool isPassing = false;
    if (block) {
        if (!canDamageKind(block->mParam.DestructionLevel, index) && !isCoreHit(n)) {
            if (block->mParam.DestructionLevel & kAttackSpark) {
                const ZeVector3 back = -block->mVec;
                if (sVelderEffect* fx = effects())
                    fx->requestEffect(kGlanceEffect, &block->mPos, &back, this, 0, 0, 0, 0);
            } else {
                spawnAttackHitEffect(node, kGlanceHitEffect, nullptr);
            }
            playCommonSe(1, at);
            return;
        }
        isPassing = (block->mParam.Attribute & kAttrPassing) != 0;
    }
    // Sound kind 3 is for claws and blades; 0 remains for the core and for armour-passing hits on
    // other nodes.
    u32 kind = 0;
    if (gh0APartOfNode(n) >= 0) {
        kind = 3;
    } else if (n != kCoreNode && !isPassing) {
        spawnAttackHitEffect(node, kGlanceHitEffect, nullptr);
        playCommonSe(1, at);
        return;
    }
    ZeVector3 contact;
    // The contact point is filled in by the effect call, so the sounds depend on its success.
    if (spawnHitEffect(index, 2, &contact)) {
        playCommonSe(kind, contact);
        playCommonSe(2, contact);
    }
}

void uGh0A::dropPickupsAt(const ZeVector3& at, u32 amount) {
    const cHit::DmgInfo* info = activeHit();
    if (!info)
        return;
    // Pickups fly back against the hit at speed 40, and a downward part is removed: a hit moving
    // straight up would give (0, -40, 0) and ends as no speed at all. Without a current hit, the
    // return above means nothing is dropped.
    ZeVector3 velocity = -normalize(info->DmgVec) * kGh0APickupSpeed;
    velocity.y = std::max(velocity.y, 0.0f);
    uOm::spawnPickups(at, amount, velocity, kGh0APickupPieces);
}

void uGh0A::spawnBrokenPiece(u32 kind, u32 joint) {
    uCharacter* unit = nullptr;
    if (!spawnFromSetRecord(gharl_model::stageObjectRecord(uOm4012::kClassId), &unit) || !unit)
        return;
    unit->mpGenerator = this;
    const cHit::DmgInfo* info = activeHit();
    // The piece flies along the hit, unlike the pickups, which fly against it. With no current hit
    // it is still created, but with zero speed.
    unit->mSpd = info ? normalize(info->DmgVec) * kGh0APieceSpeed : ZeVector3();
    unit->setPos(jointPos(joint));
    if (auto* piece = zeCast<uOm4012>(unit))
        piece->mSetPartsNo = s8(kind);
}

void uGh0A::breakParts() {
    sVelderSound* sound = sVelderSound::spInstance;
    for (u32 part = 0; part < kPartsNum; ++part) {
        // The request is taken before the part number is tested, so requests for parts above 9 are
        // used up here too, with no piece or pickup.
        if (!takePartsBreakRequest(part))
            continue;
        if (part > 9)
            continue;
        if (part <= 1) {
            const bool isLeft = part == 0;
            setPartsDisp(isLeft ? 8u : 7u, false);
            switchPushNodes(isLeft ? 6 : 3, isLeft ? 8 : 5, false);
            switchHitNodes(isLeft ? 13 : 22, isLeft ? 21 : 30, false);
            spawnBrokenPiece(part, isLeft ? 9 : 4);
            ZeMatrix m;
            getJointMatrix(m, 3);
            // A point in the space of joint 3, mirrored in X for the two claws. The effect gets
            // the local point along with the joint number, while the sounds and pickups need the
            // world position worked out from it.
            const ZeVector3 local(isLeft ? 340.0f : -340.0f, 15.0f, 187.0f);
            const ZeVector3 at = transformPoint(local, m);
            const ZeVector3 dir(isLeft ? 1.0f : -1.0f, 0.0f, 0.0f);
            // Kept while the broken claw's synchro bit stands.
            if (sVelderEffect* fx = effects())
                fx->requestEffect(kClawBreakEffect, &local, &dir, this, 3, isLeft ? 2 : 4, 0, 0);
            playCommonSe(3, at);
            playCommonSe(8, at);
            if (sound)
                sound->playSeAt(bankOf(*this, 0), kClawBreakSe, this, at, this, 0);
            dropPickupsAt(at, kClawPickup);
            continue;
        }
        // Blade index 0 to 7 from which the other numbers follow. Part 6 gives i = 4: display part
        // 13, hit nodes 39 and 40, and joint 41.
        const u32 i = part - 2;
        setPartsDisp(9 + i, false);
        switchHitNodes(31 + 2 * i, 32 + 2 * i, false);
        const u32 joint = 33 + 2 * i;
        spawnBrokenPiece(part, joint);
        const ZeVector3 up(0.0f, 1.0f, 0.0f);
        if (sVelderEffect* fx = effects())
            fx->requestEffect(kPieceEffect, nullptr, &up, this, joint, 8, 300, 0);
        const ZeVector3 at = jointPos(joint);
        playCommonSe(3, at);
        playCommonSe(8, at);
        dropPickupsAt(at, kBladePickup);
    }
}

void uGh0A::onDieStart() {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSe(bankOf(*this, 0), kGh0ADieStartSe, this, this, 0);
    if (sVelderEffect* fx = effects()) {
        fx->requestEffectKind7(0x7000024, this, 0, 0);
        // A claw that has already broken off gets no effect of its own; onDieBody makes the same
        // choice.
        if (isLeftClawIntact())
            fx->requestEffectKind7(0x700000C, this, 0, 0);
        if (isRightClawIntact())
            fx->requestEffectKind7(0x700000B, this, 0, 0);
    }
}

void uGh0A::onDieBody(const ZeVector3* /*position*/) {
    uCharacter* unit = nullptr;
    if (spawnFromSetRecord(gharl_model::stageObjectRecord(uOm4022::kClassId), &unit) && unit) {
        unit->mpGenerator = this;
        unit->setPos(getPos());
        unit->setQuat(getQuat());
        auto* ice = zeCast<uOm4022>(unit);
        const cHit::DmgInfo* info = activeHit();
        if (ice && info) {
            u32 mask = 0;
            // Bit n stands for part n still being whole: with nothing broken the mask is 0x3FF,
            // and with both claws gone it is 0x3FC. It is handed over only together with a current
            // hit; otherwise the spawned object keeps its own values.
            for (u32 part = 0; part <= 9; ++part)
                mask |= isPartsBreak(part) ? 0u : 1u << part;
            ice->setDamage(info->DmgPos, info->DmgVec);
            ice->mIntactMask = mask;
        }
    }
    // The sound and effects do not depend on the spawn above, so they still run when no object
    // could be created.
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSe(bankOf(*this, 0), kGh0ADieEndSe, this, this, 0);
    if (sVelderEffect* fx = effects()) {
        fx->requestEffectKind8(0x800003E, this, nullptr, 0);
        if (isLeftClawIntact())
            fx->requestEffectKind8(0x8000040, this, nullptr, 0);
        if (isRightClawIntact())
            fx->requestEffectKind8(0x800003F, this, nullptr, 0);
    }
}
