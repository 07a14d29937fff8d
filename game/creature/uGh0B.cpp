/*
 * Builds the wall-walking creature, gives it its starting state and runs its frame-by-frame
 * upkeep. The constructor binds the class-wide records and tables through useClassData, and
 * initRoutine then sets the surface state, timers, part display and effects according to mKind. On
 * each update the base step and any requested action come first, then the root-motion choice from
 * mScrAdjRno, then the current mode, and last the hit and push-apart nodes chosen by the motion's
 * sequence flags. mScrAdjRno and mMomentFlag are the link to the action code, which changes them
 * and which these methods read.
 */
#include "uGh0B.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "sVelderEffect.h"
#include "uGh0BVariants.h"
#include "uGh0D.h"
#include "uGh13.h"
#include "uOm4006.h"

#include <algorithm>

namespace {

constexpr u32 kGh0BEffectIds[uGh0B::kEffectNum] = {0x78,      0x79,      0x7A,      0x5000058,
                                                   0x700000F, 0x9000002, 0x8000019, 0x800001A,
                                                   0xA000003, 0xA000004, 0x5000119, 0x400013C};
// Has to be a constant expression, because the constant-initialised sFiles takes its pointer and
// size from here.
constexpr auto kGh0BEffects = packEffectIds(kGh0BEffectIds);
bool (*const kGh0BSpawnRequest[])() = {gharl_model::requestSpawnSet<uOm4006>};
void (*const kGh0BSpawnRelease[])() = {uOm4006::releaseResources};

constexpr u32 kSynchroKindGlow = 1u << 0;
constexpr u32 kGh0BSynchroBody = 1u << 1;
constexpr u32 kGh0BStatusGone = 1u << 1;
constexpr u32 kKindGlowEffect = 0x5000083;
constexpr f32 kHiddenMuteki = 4.0f;
constexpr u32 kDestructionFixed = 0x2000;
constexpr s32 kFixedDamage = 50;
constexpr u32 kSeqFree0 = 1u << 0, kSeqFree1 = 1u << 1;
// Node numbers of the hit set: these four are on while the motion raises kSeqFree1, and 0 and 6
// are on otherwise. Node 2 is in neither list and keeps its own state.
constexpr u32 kSwapHitOn[] = {1, 3, 4, 5};
constexpr u32 kSwapHitOff[] = {0, 6};

}  // namespace

cCharParamData uGh0B::baseParam() {
    return gharl_model::paramRecord({.mLifeMax = 180,
                                     .mEnergyMax = 15,
                                     .mWeight = 3,
                                     .mAnchorReaction = 1,
                                     .mDestructionLevel = 0x17F77,
                                     .mShrinkPointMax = 200,
                                     .mShrinkPointRecover = 1,
                                     .mBlownPointMax = 75,
                                     .mBlownPointRecover = 75,
                                     .mAttackRange = {1000, 1500, 2000},
                                     .mViewRange = 4000,
                                     .mViewAngle = 1365,
                                     .mDetectionRange = 3000,
                                     .mLostTimeLimit = 360,
                                     .mCoreHitEnergyValue = 15,
                                     .mDieEnergyValue = 15,
                                     .mFearValue = 50,
                                     .mFearLimit = 400,
                                     .mTerritory = 5000,
                                     .mHearingRange = 1500,
                                     .mPatrolArea = 1000,
                                     .mCoreRatio = {1000, 150, 150},
                                     .mDefeatScore = 5,
                                     .mSecondScore = 5});
}

cHitParamRecord uGh0B::baseAttack() { return uGharl::attackRecord(120, 500, 50, 3, 3, 3.0f, 5, 0, 4, 0x10); }

namespace {

cShellA3Param makeBlast(f32 frame, s16 critical) {
    cShellA3Param r{};
    // The flag argument is one 64-bit value built from two halves, 0x0010000000000023 in all; the
    // ull suffix is needed because shifting a 32-bit value by 32 is undefined.
    r.mParam = uGharl::attackRecord(500, 3000, 3000, 3, 6, 5.0f, 25, critical,
                                    0x23ull | (0x00100000ull << 32), 0x40);
    r.mMoveTimer = frame;
    r.mHitRadius = 80.0f;
    r.mSpeed = 40.0f;
    r.mAcceleration = 0.0f;
    return r;
}

void setNodeActive(cHit& set, u32 n, bool on) {
    // A node number the set does not have is skipped silently.
    if (cHitTree::Node* node = set.getNode(n))
        node->mEntry = on;
}

}  // namespace

// Constant-initialised, so that uGh8B can copy it while other files start up.
constinit const GharlModelFiles uGh0B::sFiles = {0,
                                                 "model\\gh\\gh0B\\gh0B",
                                                 "motion\\gh\\gh0B\\gh0B",
                                                 "collision\\gh\\gh0B\\gh0B",
                                                 "GH\\GH_0B00\\GH_0B00",
                                                 kGh0BEffects.data(),
                                                 u32(kGh0BEffects.size()),
                                                 kGh0BSpawnRequest,
                                                 kGh0BSpawnRelease,
                                                 1};
cCharParamData uGh0B::sParam = baseParam();
const cHitParamRecord uGh0B::sAttack[1] = {baseAttack()};
const uCharacter::DamageScale uGh0B::sDamageScale[1] = {{2.0f, 3.0f, 3.0f}};
// The two records differ only in the move timer and the critical value: 6 and 25 for the plain
// blast, 7 and 0 for the one after a full swelling.
cShellA3Param uGh0B::sBlast[kBlastNum] = {makeBlast(6.0f, 25), makeBlast(7.0f, 0)};

uGh0B::uGh0B() {
    setBlendNum(2);
    mScrAdj.setup(70.0f, 100.0f, ZeVector3(), getCollisionMask(), 1);
    // Base constructors run first, so a variant that calls useClassData in its own constructor
    // replaces this binding.
    useClassData(sResMan, sParam, sAttack, sDamageScale);
    setLightMapScaleTable(mTints, kTintNum);
    resetPartTint(1);
    resetPartTint(3);
    setLightMapScale(2, 255.0f, 255.0f, 255.0f, 6.0f);
    mUCharFlag0 |= Flag0NoCull;
}

uGh0B::~uGh0B() { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

// Keeps the addresses of the resource set and the scale table, so both must outlive the creature,
// as static members do. The scale table is taken to be one entry long.
void uGh0B::useClassData(cResMan& set, const cCharParamData& param, const cHitParamRecord* attack,
                         const DamageScale* scale) {
    mpResMan = &set;
    applyParams(&param, attack, 1);
    mpDamageScale = scale;
    mDamageScaleNum = 1;
}

void uGh0B::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    // The pages nest: the first addPageEnd closes "GH0B PRIVATE", so the parameter group sits
    // directly on the "Gh0B" page, which the last one closes.
    list.addPage(this, "Gh0B");
    list.addPage(this, "GH0B PRIVATE");
    // The first entry's std::pair fixes the element type of the whole list, so a loop can only
    // take fields of one type; other types need a loop or a line of their own.
    for (auto [name, field] : {std::pair{"mTurnTgt", &mTurnTgt},
                               {"mTurnUp", &mTurnUp},
                               {"mPosFT", &mPosFT},
                               {"mPosFB", &mPosFB},
                               {"mPosLT", &mPosLT},
                               {"mPosLB", &mPosLB},
                               {"mPosRT", &mPosRT},
                               {"mPosRB", &mPosRB}})
        list.add(P(name, P::TypeVector3, 0, this, field));
    list.add(P("mWallQuatOld", P::TypeQuaternion, 0, this, &mWallQuatOld));
    list.add(P("mWallQuatNew", P::TypeQuaternion, 0, this, &mWallQuatNew));
    list.add(P("mWallHokanTimer", P::TypeF32, 0, this, &mWallHokanTimer));
    list.add(P("mWallHokanTimerMax", P::TypeF32, 0, this, &mWallHokanTimerMax));
    list.add(P("mScrAdjRno", P::TypeU32, 0, this, &mScrAdjRno));
    for (auto [name, field] : {std::pair{"mFallTimer", &mFallTimer},
                               {"mRotTimer", &mRotTimer},
                               {"mAliveTimer", &mAliveTimer},
                               {"mDmgRadiusOrg", &mDmgRadiusOrg},
                               {"mDmgOfsOrg", &mDmgOfsOrg},
                               {"mFallRotSpd", &mFallRotSpd}})
        list.add(P(name, P::TypeF32, 0, this, field));
    list.add(P("mIsDieHang", P::TypeBool, 0, this, &mIsDieHang));
    list.add(P("mIsDieJump", P::TypeBool, 0, this, &mIsDieJump));
    list.addPageEnd(this);
    list.addGroup(this, "Gh0B Param");
    // Listed under this creature, but the pointers lead into the static record, so an edit made on
    // one creature changes the record for all that share it. baseParam() still returns the built
    // values.
    list.add(P("LifeMax", P::TypeS32, 0, this, &sParam.mLifeMax));
    list.add(P("EnergyMax", P::TypeS32, 0, this, &sParam.mEnergyMax));
    for (auto [name, field] : {std::pair{"ShrinkPointMax", &sParam.mShrinkPointMax},
                               {"ShrinkPointRecover", &sParam.mShrinkPointRecover},
                               {"BlownPointMax", &sParam.mBlownPointMax},
                               {"BlownPointRecover", &sParam.mBlownPointRecover},
                               {"CoreDamageRatio", &sParam.mCoreRatio[0]},
                               {"CoreShrinkRatio", &sParam.mCoreRatio[1]},
                               {"CoreBlownRatio", &sParam.mCoreRatio[2]}})
        list.add(P(name, P::TypeS16, 0, this, field));
    list.add(P("PartsLife", P::TypeS32, P::FlagArray, this, sParam.mPartsLife, cCharParamData::kPartsNum));
    list.addGroupEnd(this);
    list.addPageEnd(this);
}

void uGh0B::initRoutine() {
    startRoutine();
    uModel::setMotion(0, 0, 0.0f, 0.0f, mBaseMotSpd, 0);
    mUCharFlag1 &= ~Flag1Alive;
    mTurnTgt = ZeVector3();
    mTurnUp = ZeVector3(0.0f, 1.0f, 0.0f);
    mWallHokanTimer = 0.0f;
    mScrAdjRno = SurfaceAir;
    mFallTimer = 0.0f;
    mRotTimer = 0.0f;
    // Kinds 1 and 2 wait hidden and unhurt, off every surface, until they emerge.
    sVelderEffect* fx = sVelderEffect::getInstance();
    if (mKind == 1 || mKind == 2) {
        setTrans(false);
        // Only ever lengthens the timer: 0 becomes 4, while a remaining 10 stays 10.
        mMutekiTimer = std::max(mMutekiTimer, kHiddenMuteki);
        mScrAdjRno = SurfaceOff;
    } else if (mKind == 3) {
        setSynchroFlag(kSynchroKindGlow);
        if (fx)
            fx->requestEffectKind5(kKindGlowEffect, nullptr, nullptr, this, 0, kSynchroKindGlow, 0, 0, -1);
    }
    // The model has two sets of parts, 0 to 14 and 30 to 44, and one of them is hidden: the first
    // for these two variants, the second for the rest.
    if (zeCast<uGh8B>(this) || zeCast<uGh97>(this))
        setPartsDisp(false, 0, 14);
    else
        setPartsDisp(false, 30, 44);
    setSynchroFlag(kGh0BSynchroBody);
    // The virtual getBodyEffectId gives the variant's answer here; called from the constructor it
    // would give this class's own id.
    if (fx)
        fx->requestEffectKind5(getBodyEffectId(), nullptr, nullptr, this, 0, kGh0BSynchroBody, 0, 0, -1);
    if (Joint* joint = getJoint(kBodyJoint))
        joint->mAttr = 1;
}

void uGh0B::update() {
    uGharl::update();
    applyActionRequest();
    // Root motion drives the body when all three feet hold (1) and in states 8 to 12. With one or
    // two feet lost (2 to 7), in the air (0) or falling away (13) it is off. The range test relies
    // on the order of the Surface values, so a new state must be placed with care.
    const bool isRooted =
        mScrAdjRno == SurfaceHeld || (mScrAdjRno >= SurfaceLeap && mScrAdjRno <= SurfaceDrop);
    u16& attr = getMotion(0).mAttr;
    attr = isRooted ? u16(attr & ~Motion::AttrNoRoot) : u16(attr | Motion::AttrNoRoot);
    // Runs after the root-motion choice, so a surface state changed by an action affects root
    // motion from the next update.
    runMode();
    // Also through the dissolve: the body effect fades with the body.
    if (!(mStatus & kGh0BStatusGone))
        mSynchroFlag |= kGh0BSynchroBody;
    const u32 seq = mMotPrevSeq[0];
    // The swap is all or nothing: if one of the six nodes is missing, the set stays as it is.
    if (mHit.getNode(0) && mHit.getNode(1) && mHit.getNode(3) && mHit.getNode(4) && mHit.getNode(5) &&
        mHit.getNode(6)) {
        // With the flag up, nodes 1, 3, 4 and 5 go on and 0 and 6 go off. isCoreHit accepts only
        // node 1, so in such a set the core is switched on by this flag alone.
        const bool isSwapped = (seq & kSeqFree1) != 0;
        for (u32 n : kSwapHitOn)
            setNodeActive(mHit, n, isSwapped);
        for (u32 n : kSwapHitOff)
            setNodeActive(mHit, n, !isSwapped);
    }
    cObjAdjTree::Node* push0 = mObjAdj.getNode(0);
    cObjAdjTree::Node* push1 = mObjAdj.getNode(1);
    // Exactly one of the two push-apart nodes is active at a time, and only a set that has both is
    // switched.
    if (push0 && push1) {
        const bool isSwapped = (seq & kSeqFree0) != 0;
        push0->mEntry = !isSwapped;
        push1->mEntry = isSwapped;
    }
    // Advances by the frame step and not by one per call, so it follows game time.
    mAliveTimer += frameStep();
}

void uGh0B::updateCollision() {
    uGharl::updateCollision();
    // The count falls on every call that sees the bit, so a death must raise it for one frame
    // only. A creature without a generator has no count to give back.
    if (!(mMomentFlag & kMomentGone) || !mpGenerator)
        return;
    if (auto* nest = zeCast<uGh0E>(mpGenerator))
        --nest->mGenerationNum;
    else if (auto* walker = zeCast<uGh13>(mpGenerator))
        --walker->mGenerationNum;
}

s32 uGh0B::filterDamageByNode(s32 damage, u32 node, const cHitParam& record) {
    (void)node;
    // Comes before the fixed-damage test, so swelling wins over it: with a maximum life of 180, a
    // hit of 10 turns into 180 even if the attack carries bit 0x2000.
    if (mMomentFlag & kMomentSwelling)
        return s32(mLifeMax);
    // The fixed value replaces the damage in both directions: 10 rises to 50 and 300 falls to 50.
    return (record.mParam.DestructionLevel & kDestructionFixed) ? kFixedDamage : damage;
}

void uGh0B::onShock() {
    mSynchroFlag |= kSynchroShocked;
    requestAttachedEffects({121, 122});
}
