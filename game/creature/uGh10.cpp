/*
 * Runs a giant many-footed creature from resource setup through its per-frame actions to its death
 * and ice corpse. The constructor binds the shared tables, and initRoutine then sets the joints,
 * hit nodes, feet and stage-dependent state that update relies on, so it has to come first. Each
 * frame update runs the current mode, whose handler picks an action by mRno2 and steps through it
 * by mRno3. The handlers leave bits in mMomentFlag that the later parts of the same update read to
 * decide on icicles, aiming and footsteps. Effects, sounds and physics go through singletons that
 * are tested for null before use.
 */
#include "uGh10.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "ZeProperty.h"
#include "cHitUniqueID.h"
#include "cMissionStage.h"
#include "cObjSetRecord.h"
#include "cObjSetSpawner.h"
#include "sInfoManager.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderHavok.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uOmBossDieIce.h"
#include "uShellEffectA0.h"
#include "uShellModelB0.h"

#include <iterator>

namespace {

constexpr u32 kGh10EffectIds[] = {
    0x81,      0x82,      0x83,      0x84,      0x85,      0x86,      0x87,      0x88,      0x89,
    0x8a,      0x8b,      0x8c,      0x8d,      0x8e,      0x8f,      0x90,      0x91,      0x92,
    0x93,      0x94,      0x95,      0x2000048, 0x2000049, 0x200004a, 0x200004b, 0x200004c, 0x300002b,
    0x4000069, 0x400006a, 0x500005a, 0x500005b, 0x500005c, 0x500005d, 0x500005e, 0x500005f, 0x5000060,
    0x5000061, 0x5000062, 0x5000063, 0x5000064, 0x5000065, 0x5000066, 0x5000067, 0x5000068, 0x5000069,
    0x500006a, 0x7000012, 0x800001f, 0x8000020, 0x4000103};
// Ties the list to its expected length, so an id dropped or added by accident stops the build; a
// deliberate change has to update the 50 as well.
static_assert(std::size(kGh10EffectIds) == 50);
constexpr auto kGh10Effects = packEffectIds(kGh10EffectIds);

// The spawn tables hold functions without arguments, so these two wrappers fix the argument.
// Request and release must pass the same number to stay a pair.
bool requestGh10Breath() { return uShellEffectA0::requestResources(6); }
void releaseGh10Breath() { uShellEffectA0::releaseResources(6); }
// Request and release entries match by index. sFiles carries a single count, taken from this
// table, so the release table below needs the same length and order.
bool (*const kGh10SpawnRequest[])() = {uShellModelB0::requestResources, gharl_model::requestSpawnSet<uOm4020>,
                                       requestGh10Breath};
void (*const kGh10SpawnRelease[])() = {uShellModelB0::releaseResources, uOm4020::releaseResources,
                                       releaseGh10Breath};

constexpr u32 kChapterPaused = 6;
constexpr u32 kSystemPause = 1u << 27;
// Indexed by the quarter worked out in directionalFlinch: 0 gives 96, 1 gives 98, 2 gives 97 and 3
// gives 99. The order is therefore not numeric.
constexpr u32 kFlinchMotions[4] = {96, 98, 97, 99};

// The attached effects of `init` and the synchro bits that keep each alive.
struct AttachedEffect {
    u32 mId;
    // Passed with the effect request and matched against mSynchroFlag, so a mask must not share a
    // bit with another effect that is to end separately.
    u32 mMask;
};
constexpr AttachedEffect kInitEffects[] = {{0x500005B, 2},      {0x500005C, 64},      {0x500005D, 128},
                                           {0x500005E, 256},    {0x500005F, 512},     {0x5000060, 4},
                                           {0x5000061, 8},      {0x5000062, 16},      {0x5000063, 32},
                                           {0x500006A, 0x4000}, {0x5000069, 0x800000}};

// The shapes of the body's attack nodes 42-45: radius, joints and the two points.
struct NodeShape {
    u32 mNode;
    f32 mRadius;
    // Narrowed to s8 when initRoutine copies them into the hit node, so a joint number here must
    // not exceed 127.
    s32 mJnt0, mJnt1;
    ZeVector3 mP0, mP1;
};
const NodeShape kNodeShapes[] = {
    {42, 675.0f, 48, 16, {525.0f, -315.0f, -300.0f}, {110.0f, -81.0f, 0.0f}},
    {43, 604.0f, 20, 36, {109.0f, -153.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    {44, 675.0f, 46, 14, {-525.0f, -315.0f, -300.0f}, {-261.0f, -98.0f, -307.0f}},
    {45, 604.0f, 18, 34, {-109.0f, -153.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
};

// The offsets of the eight extra adjusters.
const ZeVector3 kScrAdjSpOffsets[uGh10::kScrAdjSpNum] = {
    {0.0f, -200.0f, 1000.0f}, {800.0f, -200.0f, 0.0f}, {-800.0f, -200.0f, 0.0f}, {0.0f, -200.0f, 0.0f},
    {0.0f, -200.0f, 0.0f},    {0.0f, -200.0f, 0.0f},   {0.0f, -200.0f, 0.0f},    {0.0f, -200.0f, -800.0f}};

// The look-at rest angles (radians): x, then z; y is 0.
constexpr f32 kLookRest[uGh10::kLookJointNum][2] = {
    {0.24435f, 0.57596f},  {0.24435f, -0.57596f},  {-0.08727f, 0.66323f}, {-0.08727f, -0.66323f},
    {-0.40143f, 0.54105f}, {-0.40143f, -0.54105f}, {-0.50615f, 0.48869f}, {-0.50615f, -0.48869f},
    {-0.34907f, 0.48869f}, {-0.34907f, -0.48869f}, {-0.22689f, 0.47124f}, {-0.22689f, -0.47124f}};

cCharParamData makeGh10Param() {
    cCharParamData r = gharl_model::paramRecord({.mLifeMax = 29800,
                                                 .mEnergyMax = 5000,
                                                 .mWeight = 4500,
                                                 .mAnchorReaction = 3,
                                                 .mDestructionLevel = 13942,
                                                 .mShrinkPointMax = 30000,
                                                 .mShrinkPointRecover = 30000,
                                                 .mBlownPointMax = 30000,
                                                 .mBlownPointRecover = 30000,
                                                 .mAttackRange = {1000, 1500, 2000},
                                                 .mViewRange = 4000,
                                                 .mViewAngle = 4095,
                                                 .mDetectionRange = -1,
                                                 .mLostTimeLimit = 240,
                                                 .mCoreHitEnergyValue = 300,
                                                 .mDieEnergyValue = 2000,
                                                 .mFearLimit = 1000,
                                                 .mTerritory = 100000,
                                                 .mHearingRange = 5000,
                                                 .mPatrolArea = 3000,
                                                 .mCoreRatio = {130, 130, 130},
                                                 .mDefeatScore = 7000,
                                                 .mSecondScore = 7000});
    // The first eight values belong to the outer parts and the last four, 1400 each, to the core.
    // The array length follows kPartNum, so a new part without a value here would get a life of 0.
    const s32 lives[uGh10::kPartNum] = {2200, 2000, 1800, 1600, 2200, 2000,
                                        1800, 1600, 1400, 1400, 1400, 1400};
    for (u32 i = 0; i < uGh10::kPartNum; ++i) {
        r.mPartsLife[i] = lives[i];
        r.mPartsBreakScore[i] = 2000;
    }
    return r;
}

// Takes just the values that differ between this creature's attacks and fixes the rest. The
// attribute is 64 bits wide because the last row of sAttack uses bits above 32.
cHitParamRecord gh10AttackRecord(s32 point, s16 back, f32 speed, s16 muteki, u64 attribute, u32 destruction) {
    return uGharl::attackRecord(point, 10000, 10000, 0, back, speed, muteki, 0, attribute, destruction);
}

constexpr u32 kCorpseThinkId = 0x1B064020;

/// The fixed object-set record of the ice corpse.
cObjSetRecord corpseRecord() {
    // Starts from the stock stage-object record for the corpse class and overrides two fields;
    // whatever else the record holds stays as the helper filled it.
    cObjSetRecord record = gharl_model::stageObjectRecord(uOm4020::kClassId);
    record.mThinkId = kCorpseThinkId;
    record.mKind = 1;
    return record;
}

// The wait shrinks as the difficulty rises: 150, 120, 100, then 80. Level 1 has no case of its own
// and shares the default with values above 3.
f32 icicleWaitOf(u32 difficulty) {
    switch (difficulty) {
    case 0:
        return 150.0f;
    case 2:
        return 100.0f;
    case 3:
        return 80.0f;
    default:
        return 120.0f;
    }
}

}  // namespace

// Static, so one floor height serves every instance; initRoutine overwrites it with 51, 71 or 0
// depending on the stage.
f32 uGh10::FootEffectControl::mCheckHeight = 0.0f;
const GharlModelFiles uGh10::sFiles = {0,
                                       "model\\gh\\gh10\\gh10",
                                       "motion\\gh\\gh10\\gh10",
                                       "collision\\gh\\gh10\\gh10",
                                       "GH\\GH_1000\\GH_1000",
                                       kGh10Effects.data(),
                                       u32(kGh10Effects.size()),
                                       kGh10SpawnRequest,
                                       kGh10SpawnRelease,
                                       u32(std::size(kGh10SpawnRequest))};
const cCharParamData uGh10::sParam = makeGh10Param();
// Rows are addressed by index, so their order matters: initRoutine asks for record 10, the last
// row, for the contact damage of stage 0x223. Insert new rows at the end and raise kAttackNum with
// them.
const cHitParamRecord uGh10::sAttack[kAttackNum] = {
    gh10AttackRecord(800, 5, 3.0f, 60, 0x20, 0x10),
    gh10AttackRecord(900, 5, 3.0f, 60, 0x10000020, 0x80000010),
    gh10AttackRecord(800, 5, 3.0f, 60, 0x10000020, 0x80000010),
    gh10AttackRecord(150, 0, 3.0f, 60, 0x10000020, 0x80000010),
    gh10AttackRecord(600, 5, 3.0f, 60, 0x10000020, 0x80000010),
    gh10AttackRecord(3000, 10, 0.0f, 0, 0x10000020, 0x10),
    gh10AttackRecord(3500, 10, 0.0f, 0, 0x10000020, 0x80000010),
    gh10AttackRecord(2000, 0, 0.0f, 0, 0x10000020, 0x10),
    gh10AttackRecord(2500, 0, 0.0f, 0, 0x10000020, 0x80000010),
    gh10AttackRecord(1500, 5, 3.0f, 60, 0x10000020, 0x80000010),
    gh10AttackRecord(1500, 0, 0.0f, 0, 0x2000010000020ull, 0x1),
};

uGh10::uGh10() {
    // The manager is a static member shared by every instance, which is why the destructor goes
    // through releaseResourcesOnce and does not free it directly.
    mpResMan = &sResMan;
    // The second layer is the one closeBreath fades out by clearing its blend.
    setBlendNum(2);
    const u32 mask = getCollisionMask();
    mScrAdj.setup(800.0f, 0.0f, ZeVector3(), mask, 1);
    // Both tables are static and outlive the creature.
    applyParams(&sParam, sAttack, kAttackNum);
    for (u32 k = 0; k < kScrAdjSpNum; ++k)
        mScrAdjSp[k].setup(800.0f, 0.0f, kScrAdjSpOffsets[k], mask, 1);
    mScrAdjS223.setup(600.0f, 0.0f, ZeVector3(0.0f, 200.0f, 0.0f), mask, 1);
    const sInfoManager* info = sInfoManager::spInstance;
    // Without an info manager level 1 is assumed, which gives a wait of 120. The result replaces
    // the member's default, and the timer below starts from the full wait.
    mIcicleWait = icicleWaitOf(info ? info->mGame.mSingleWork.mDifficulty : 1);
    mAngerIcicleWaitTimer = mIcicleWait;
    setLightMapScaleTable(mGhTint, kTintNum);
    for (u32 i = 0; i < kLookJointNum; ++i) {
        ZeMatrix m = ZeMatrix::identity();
        // Turns the rest angles into an orientation. Row 0 is about 14 degrees around x and 33
        // around z, and row 1 mirrors it with -33 around z.
        m.setRotationXYZ(ZeVector3(kLookRest[i][0], 0.0f, kLookRest[i][1]));
        // Rest and current orientation start out equal, so the look-at joints begin undeflected.
        mLookRest[i] = mLookNow[i] = matrixToQuat(m);
    }
}

uGh10::~uGh10() {
    for (cScrAdj& adjuster : mScrAdjSp)
        adjuster.mSleep = false;
    mScrAdjS223.mSleep = false;
    // Takes the two object-adjust nodes out of use; a node missing from the tree is skipped.
    for (u32 n : {1u, 2u}) {
        if (cObjAdjTree::Node* node = mObjAdj.getNode(n))
            node->mEntry = false;
    }
    // onDieBody removes these bodies too, so a creature that left a corpse comes through this call
    // a second time.
    if (sVelderHavok* world = getHavok())
        world->removeExtraBodies();
    gharl_model::releaseResourcesOnce(*this, sResMan, sFiles);
}

void uGh10::releaseResources() {
    // Must name the same manager and file record as requestResources in the header, since the two
    // calls form a pair.
    gharl_model::releaseResources(sResMan, sFiles, gharl_model::CommonOrder::BeforeSpawned);
}

void uGh10::registerProperties(ZePropertyList& list) {
    // The base class registers its own properties first, ahead of this class's page.
    uGharl::registerProperties(list);
    using P = ZeProperty;
    // Pages nest: this outer page stays open until the last addPageEnd, and each inner page closes
    // with its own. An unmatched call would shift everything after it to the wrong page.
    list.addPage(this, "Gh10");
    list.addPage(this, "Common", P::FlagNoWrite);
    // Fields are handed over by address with a type tag the compiler cannot check, so changing a
    // member's type means changing its tag here.
    list.add(P("mIsS223", P::TypeBool, 0, this, &mIsS223));
    list.add(P("mIsAngerIcicle", P::TypeBool, 0, this, &mIsAngerIcicle));
    list.add(P("mAngerIcicleInterval", P::TypeF32, 0, this, &mAngerIcicleInterval));
    list.add(P("mAngerIcicleWaitTimer", P::TypeF32, 0, this, &mAngerIcicleWaitTimer));
    list.add(P("mAngerIcicleIndex", P::TypeU32, 0, this, &mAngerIcicleIndex));
    list.add(P("mAliveTimer", P::TypeF32, 0, this, &mAliveTimer));
    list.add(P("mRootTarget", P::TypeVector4, 0, this, &mRootTarget));
    list.add(P("mCoreStatus", P::TypeU32, 0, this, &mCoreStatus));
    list.add(P("mBreathTgtPos", P::TypeVector3, 0, this, &mBreathTgtPos));
    list.add(P("mBreathTblNum", P::TypeU32, 0, this, &mBreathTblNum));
    list.add(P("mBreathMoveSpd", P::TypeF32, 0, this, &mBreathMoveSpd));
    list.add(P("mBreathMoveLenNow", P::TypeF32, 0, this, &mBreathMoveLenNow));
    list.add(P("mBreathMoveLenNext", P::TypeF32, 0, this, &mBreathMoveLenNext));
    list.add(P("mBreathMoveNo", P::TypeU32, 0, this, &mBreathMoveNo));
    list.add(P("mCoreOpenLevel", P::TypeU32, 0, this, &mCoreOpenLevel));
    list.add(P("mCoreOpenTimer", P::TypeF32, 0, this, &mCoreOpenTimer));
    list.add(P("mSeqWorkOld", P::TypeU16, 0, this, &mSeqWorkOld));
    list.add(P("mWalkBackOldPos", P::TypeVector3, 0, this, &mWalkBackOldPos));
    list.addPageEnd(this);
    list.addPage(this, "Dmg Parts", P::FlagNoWrite);
    // An array is registered as the address of its first element, the array flag and the count.
    list.add(
        P("mDmgPartsBreakControl", P::TypeClass, P::FlagArray, this, &mDmgPartsBreakControl[0], kPartNum));
    list.addPageEnd(this);
    list.addPage(this, "Foot Effect", P::FlagNoWrite);
    list.add(P("mFootEffectControl", P::TypeClass, P::FlagArray, this, &mFootEffectControl[0], kFootNum));
    list.addPageEnd(this);
    list.addPage(this, "SCR ADJ PARAM", P::FlagNoWrite);
    list.add(P("mScrAdjActive", P::TypeBool, 0, this, &mScrAdjActive));
    list.add(P("mScrAdjInit", P::TypeBool, 0, this, &mScrAdjInit));
    list.add(P("mScrAdjS223", P::TypeClass, 0, this, &mScrAdjS223));
    list.add(P("mScrAdjSp", P::TypeClass, P::FlagArray, this, &mScrAdjSp[0], kScrAdjSpNum));
    list.add(P("mScrOldPos", P::TypeVector3, P::FlagArray, this, &mScrOldPos[0], kScrAdjSpNum));
    list.add(P("mClimbWallAdjustPos", P::TypeVector3, 0, this, &mClimbWallAdjustPos));
    list.add(P("mClimbWallPos", P::TypeVector3, 0, this, &mClimbWallPos));
    list.add(P("mClimbWallAdjustDir", P::TypeF32, 0, this, &mClimbWallAdjustDir));
    list.add(P("mClimbWallDir", P::TypeF32, 0, this, &mClimbWallDir));
    list.add(P("mAtckUniqueIdResetTimer", P::TypeF32, 0, this, &mAtckUniqueIdResetTimer));
    list.addPageEnd(this);
    list.add(P("mResMan", P::TypeClass, 0, this, &sResMan));
    list.addPageEnd(this);
}

void uGh10::getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                           MotSeqName (&event)[kMotSeqNameNum]) const {
    // The base fills both tables first; the loops below then rename selected slots, so this call
    // cannot move after them.
    uGharl::getMotSeqNames(sequence, event);
    // The position in this list is the bit number in the motion's sequence work: ATCK_SP is entry
    // 2, in line with kSeqAttack being 1 << 2.
    static constexpr const char* kSequence[] = {"ACTION", "HOMING", "ATCK_SP", "FREE3"};
    for (u32 i = 0; i < 4; ++i)
        sequence[i].mpName = kSequence[i];
    static constexpr const char* kEvent[] = {"EFC_FREE0", "EFC_FREE1", "EFC_FREE2", "EFC_FREE3",
                                             "EFC_FREE4", "EFC_FREE5", "EFC_FREE6", "EFC_FREE7"};
    // Eight names go into two separate groups of four: EFC_FREE0 to 3 into slots 4 to 7, EFC_FREE4
    // to 7 into slots 12 to 15. With i = 1, slot 5 gets EFC_FREE1 and slot 13 gets EFC_FREE5.
    // Slots 8 to 11 keep the base names.
    for (u32 i = 0; i < 4; ++i) {
        event[4 + i].mpName = kEvent[i];
        event[12 + i].mpName = kEvent[4 + i];
    }
}

u32 uGh10::getStage() { return cMissionStage::getStageNo(); }

sVelderHavok* uGh10::getHavok() { return zeCast<sVelderHavok>(sHavok::spInstance); }

// Once at the start: the core shut behind its outer nodes (48-55 live, 56-61 not) and the broken looks
// hidden; on the easy level every part starts at 80 % of its life.
void uGh10::initRoutine() {
    startRoutine();
    mCoreStatus = 0;
    // Nodes 48 to 61 are the range isCoreNode treats as core, so both the shell and what lies
    // behind it count as core hits.
    for (u32 n = 48; n <= 61; ++n) {
        if (cHitTree::Node* node = mHit.getNode(n))
            node->mEntry = n <= 55;
    }
    // Display part 26 is left out and keeps whatever state it had.
    for (u32 part = 18; part <= 41; ++part) {
        if (part != 26)
            setPartsDisp(part, false);
    }
    if (sVelderEffect* fx = sVelderEffect::getInstance()) {
        for (const AttachedEffect& e : kInitEffects)
            fx->requestEffectKind5(e.mId, nullptr, nullptr, this, 0, e.mMask, 0, 0, -1);
    }
    // Raises bits 1 to 13 and bit 23. That covers ten of the eleven masks in kInitEffects; bit 14,
    // used by effect 0x500006A, is not raised here.
    mSynchroFlag |= 0x803FFE;
    // The look-at and launch joints are turned by the code, not the motion.
    for (u32 j = kLookJointFirst; j < kLookJointFirst + kLookJointNum; ++j) {
        if (Joint* joint = getJoint(j))
            joint->mAttr = 1;
    }
    // The first ten rows lie on the +x side and the last ten repeat them with x negated, so foot i
    // and foot i + 10 are a mirrored pair.
    static constexpr struct {
        u32 mJoint;
        f32 mX, mY;
    } kFeet[kFootNum] = {{49, 1222, -305},  {45, 1092, -285},  {13, 1075, -211},  {17, 1037, -185},
                         {21, 944, -180},   {25, 920, -178},   {29, 870, -175},   {33, 853, -161},
                         {37, 780, -158},   {41, 655, -130},   {47, -1222, -305}, {43, -1092, -285},
                         {11, -1075, -211}, {15, -1037, -185}, {19, -944, -180},  {23, -920, -178},
                         {27, -870, -175},  {31, -853, -161},  {35, -780, -158},  {39, -655, -130}};
    for (u32 i = 0; i < kFootNum; ++i) {
        FootEffectControl& foot = mFootEffectControl[i];
        foot.mJntNo = kFeet[i].mJoint;
        foot.mOfs = ZeVector3(kFeet[i].mX, kFeet[i].mY, 0.0f);
        // Mirrored feet share a footstep row: feet 3 and 13 both get row 3.
        foot.mSeIndex = i % FootEffectControl::kSeRowNum;
        foot.mOldPos = ZeVector3();
        foot.mSetOffTimer = 0.0f;
        foot.mIsMove = true;
        foot.mIsGround = false;
    }
    // The twelve joints from 73 to 84 take in both launch groups, six from kLaunchJointA and six
    // from kLaunchJointB at 79; kLookJointNum serves here as that total.
    for (u32 j = kLaunchJointA; j < kLaunchJointA + kLookJointNum; ++j) {
        if (Joint* joint = getJoint(j))
            joint->mAttr = 1;
    }
    // Has to run before the stage cases below, because stage 0x224 clears bit 0x1000 again on node
    // 7 and would otherwise have it set back.
    for (u32 n = 0; n < mObjAdj.getNum(); ++n) {
        if (cObjAdjTree::Node* node = mObjAdj.getNode(n))
            node->mAttr |= 0x1800;
    }
    // The floor the feet land on, and the adjusters, by stage; stage 0x223's screen adjuster sleeps.
    f32 height = 0.0f;
    // Fetched once for the three stage cases and possibly null. Node 7 ends up in use on stage
    // 0x224 and out of use on every other stage.
    cObjAdjTree::Node* node7 = mObjAdj.getNode(7);
    const u32 stage = getStage();
    if (stage == kStage223) {
        mIsS223 = true;
        mScrAdj.mSleep = true;
        if (node7)
            node7->mEntry = false;
        height = 51.0f;
    } else if (stage == kStage224) {
        if (node7) {
            node7->mEntry = true;
            // Leaves the 0x800 half of the 0x1800 set above. The constant is widened before it is
            // inverted, so the high bits of the attribute survive.
            node7->mAttr &= ~u64(0x1000);
        }
        height = 71.0f;
    } else if (node7) {
        node7->mEntry = false;
    }
    FootEffectControl::mCheckHeight = height;
    // A horizontal plane stored as normal and offset: a point at y = 80 on stage 0x224 gives 80 -
    // 71 = 9, its height over the floor. Like the height, it is shared by all instances.
    FootEffectControl::mCheckPlane = ZeVector4(0.0f, 1.0f, 0.0f, -height);
    if (sVelderHavok* world = getHavok())
        world->createExtraBodies(this);
    // On stage 0x223 the body itself hurts on contact (record 10).
    if (mIsS223) {
        // One id is drawn before the loop, so the five contact nodes act under the same id and do
        // not each bring their own.
        const u32 id = cHitUniqueID::newId();
        for (u32 n = 63; n <= 67; ++n)
            setHitNode(n, true, true, id, 10);
    }
    if (cHitTree::Node* node = mHit.getNode(39)) {
        node->mRadius = 1187.0f;
        node->mRadiusTimeNow = 0;
    }
    for (const NodeShape& s : kNodeShapes) {
        cHitTree::Node* node = mHit.getNode(s.mNode);
        if (!node)
            continue;
        node->mRadius = s.mRadius;
        node->mRadiusTimeNow = 0;
        node->mJnt0 = s8(s.mJnt0);
        node->mJnt1 = s8(s.mJnt1);
        node->mX0 = s.mP0.x;
        node->mY0 = s.mP0.y;
        node->mZ0 = s.mP0.z;
        node->mX1 = s.mP1.x;
        node->mY1 = s.mP1.y;
        node->mZ1 = s.mP1.z;
    }
    // Scaling starts from the part's maximum and the cast drops any fraction, so a part of 2200
    // starts with 1760. Without an info manager the parts keep their full life.
    const sInfoManager* info = sInfoManager::spInstance;
    if (info && info->mGame.mSingleWork.mDifficulty == 0) {
        for (u32 part = 0; part < cCharParamData::kPartsNum; ++part)
            setPartsLife(part, s32(f32(getPartsLifeMax(part)) * 0.8f));
    }
}

// Each frame after the mode: the anger icicles, the look-at joints, the core and the parts; on stage 0x223
// the parts do not break and the creature is hidden while mission event 5 bit 25 is set without 3 bit 26.
void uGh10::update() {
    uGharl::update();
    applyActionRequest();
    // The handlers raise kMomentAction, kMomentIcicle and kMomentHeavyStep, which the steps below
    // test, so the mode has to run before them.
    runMode();
    // Anger icicles fall between actions: a mode that raised kMomentAction this frame holds them
    // back, as does a life of 0.
    if (mIsAngerIcicle && !(mMomentFlag & kMomentAction) && mLife > 0.0f)
        updateAngerIcicles();
    // Aiming moves with a step of 2 and the return to rest with a step of 1, so the joints settle
    // more slowly than they follow. Losing the target also sends them back.
    if ((mMomentFlag & kMomentIcicle) && mpTarget)
        aimLookJoints(mTargetPos, 40.0f, 2.0f);
    else
        relaxLookJoints(1.0f);
    updateCoreStatus();
    if (mLife > 0.0f)
        updateSynchroFlags();
    if (!isDyingOrDead())
        updatePartTints();
    // Not tied to life, so a display switch still waiting when the creature dies is carried out.
    for (DmgPartsBreakControl& control : mDmgPartsBreakControl)
        control.update(*this);
    for (FootEffectControl& foot : mFootEffectControl)
        foot.update(*this);
    mMomentFlag |= kMomentNoHitStop;
    if (mIsS223) {
        mMomentFlag |= kMomentNoPartBreak;
        const sVelderMain* main = sVelderMain::getInstance();
        if (main && (main->mMissionEventFlag[5] & (1u << 25)) && !(main->mMissionEventFlag[3] & (1u << 26)))
            mMomentFlag |= kMomentHidden;
    }
    // Counts frame steps, not calls, so isCockpitChar's threshold holds at varying frame rates.
    mAliveTimer += frameStep();
    if (mIsS223)
        updateContactNodes();
}

// The comparison is strict: at a frame step of 1 the tenth update gives exactly 10 and is still
// false, the eleventh makes it true.
bool uGh10::isCockpitChar() const { return getStage() == kStage224 && mAliveTimer > 10.0f; }

bool uGh10::isPaused() const {
    // Both conditions are needed: the system bit alone does not pause the creature outside chapter
    // 6.
    const sVelderMain* main = sVelderMain::getInstance();
    return cMissionStage::getChapterNo() == kChapterPaused && main && (main->mSystemFlag & kSystemPause);
}

void uGh10::onDieStart() {
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind7(0x7000012, this, kDieEffectFlags, 0);
    playOwnSe(54, mPos);
}

void uGh10::onDieBody(const ZeVector3* position) {
    // The extra bodies go before the corpse is spawned at the same position and orientation.
    if (sVelderHavok* world = getHavok())
        world->removeExtraBodies();
    uCharacter* unit = nullptr;
    // The corpse is set up only when the spawn reports success and hands back a unit. If it fails,
    // the effect and sound below still play.
    if (spawnFromSetRecord(corpseRecord(), &unit) && unit) {
        unit->mpGenerator = this;
        unit->setPos(mPos);
        unit->setQuat(mQuat);
        // The last hit's position and direction are passed on to the corpse only if the hit record
        // is marked valid by its Flag; otherwise the corpse appears without a blow.
        const cHit::DmgInfo* info = mHit.mpDmgInfo;
        if (auto* corpse = zeCast<uOm4020>(unit); corpse && info && info->Flag)
            corpse->setDamage(info->DmgPos, info->DmgVec);
    }
    // The argument only chooses the effect by being null or not; the point itself is not read, and
    // the corpse stands at mPos either way.
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind8(position ? 0x8000020 : 0x800001F, this, nullptr, 0);
    playOwnSe(55, mPos);
}

// Deliberately empty, so the base class's handling is replaced by nothing; the cast keeps the
// unused argument from raising a warning.
void uGh10::onVanish(bool withDirection) { (void)withDirection; }

void uGh10::requestOwnEffect(u32 id, u32 synchro) {
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffect(id, nullptr, nullptr, this, 0, synchro, 0, kEffectLine);
}

void uGh10::playOwnSe(s32 no, const ZeVector3& position) { playFixedOwnSe(no, position); }

// ---- Action maps

void uGh10::startMotion0(u16 motion, f32 blend, f32 from, f32 speed, u32 attr) {
    // In the calls here, motions that are watched for their end pass attribute 4, while idling,
    // stepping and turning pass 0.
    setMotion(motion, blend, from, speed, attr);
}

bool uGh10::isMotionEnd() const { return isMotionEnded(); }

void uGh10::beginAction(u16 motion) {
    // The nodes are cleared first so that an interrupted attack does not keep hurting during the
    // new motion.
    clearAttackNodes();
    startMotion0(motion, 20.0f, 0.0f, mBaseMotSpd, 4);
    enterBusy(1);
}

void uGh10::standIdle(f32 blend) {
    startMotion0(0, blend, 0.0f, mBaseMotSpd, 0);
    // Dropping the busy bit is what marks the action as finished; starting the idle motion alone
    // would not.
    mStatus &= ~kStatusBusy;
}

void uGh10::closeBreath(f32 blend) {
    startMotion0(58, blend, 0.0f, mBaseMotSpd, 4);
    // Layer 1 exists only with at least two blend layers, hence the test. Clearing its blend
    // removes the breath's overlay from the closing motion.
    if (getBlendNum() >= 2)
        getMotion(1).mBlend = 0.0f;
}

f32 uGh10::motionFrame() const { return getMotion(0).mFrame; }

void uGh10::act0() {
    // The step guard starts the motion once; without it the idle motion would restart from frame 0
    // every frame.
    if (mRno3 == 0) {
        startMotion0(0, 20.0f, 0.0f, mBaseMotSpd, 0);
        mRno3 = 1;
    }
}

// Stepping in place, turning toward the player (heavy steps for action 2); the motion's attack marks count.
void uGh10::walkInPlace(u16 motion, bool isHeavy) {
    if (mRno3 == 0) {
        startMotion0(motion, 20.0f, 0.0f, mBaseMotSpd, 0);
        // Starting at zero makes the countdown run out at once, so the action begins with a fresh
        // attack id; after that it renews with a period of 8.
        mAtckUniqueIdResetTimer = 0.0f;
        mRno3 = 1;
    }
    // Raised anew on each frame of the action, and early enough for the feet, which update later
    // in the same frame and pick the heavy footstep by it.
    if (isHeavy)
        mMomentFlag |= kMomentHeavyStep;
    turnTowardPlayer(8, 0);
    // Comes before the window check, so a new-id bit raised on this frame is already set when the
    // attack nodes are handled.
    countAttackReset(8.0f);
    checkAttackWindow();
}

void uGh10::act17() {
    if (mRno3 == 0) {
        startMotion0(2, 20.0f, 0.0f, mBaseMotSpd, 0);
        mRno3 = 1;
    }
    const auto* target = zeCast<uCoord>(mpTarget);
    // Stays busy while the turn is unfinished. With no target there is nothing to turn to, and the
    // action ends on its first frame.
    if (mRno3 == 1 && target && !turnToward(target->getPos(), 64, 0))
        return;
    mStatus &= ~kStatusBusy;
}

void uGh10::modeAction() {
    // Lets through only the four actions this creature supports; any other number does nothing and
    // does not reach the shared dispatcher.
    switch (mRno2) {
    case 0:
    case 1:
    case 2:
    case 17:
        dispatchAction();
        break;
    default:
        break;
    }
}

// Mode 1: blasts (0, 4, 24), single motions (1-3), icicles (5-10), the breaths (11, 12, 19, 20, 23), the
// wall climbs (13-18), the beam (21, 22), the stomps (25, 26) and the turning strikes (27-30). The icicles
// and the climbs leave the attack window to their own routines.
void uGh10::modeHandler1() {
    // Set before the switch, so even an action number without a case holds back the anger icicles.
    mMomentFlag |= kMomentAction;
    const u8 action = mRno2;
    switch (action) {
    case 0:
        bodyBlast(3);
        break;
    case 1:
        singleMotion(49, 0.0f, 20.0f, 4, 1);
        break;
    case 2:
        singleMotion(50, 0.0f, 20.0f, 4, 1);
        break;
    // The same motion as action 1, entered at frame 15 to skip its start.
    case 3:
        singleMotion(49, 15.0f, 20.0f, 4, 1);
        break;
    case 4:
        bodyBlast(0);
        break;
    case 5:
    case 6:
        icicleVolley(action == 5 ? 50 : 49);
        break;
    case 7:
    case 8:
        // The kind decides the launch joints: 11 belongs to the group from joint 79, 12 to the
        // group from joint 73.
        aimedIcicles(action == 7 ? 60 : 61, action == 7 ? 11 : 12);
        break;
    case 9:
    case 10:
        longAimedIcicles(action == 9 ? 60 : 61, action == 9 ? 11 : 12);
        break;
    case 11:
    case 12:
        breathAtTarget(action == 12);
        break;
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18: {
        static constexpr u16 kMotions[] = {63, 64, 65, 74, 75, 76};
        static constexpr s32 kTurns[] = {2048, 1024, 1024, 2048, 1024, 1024};
        if (action >= 16)
            mMomentFlag |= kMomentHeavyStep;
        // Both tables are indexed from action 13. Action 16 takes entry 3, motion 74 with a half
        // turn of 2048; action 18 takes entry 5, motion 76 with a quarter turn of 1024.
        wallClimb(kMotions[action - 13], kTurns[action - 13]);
        break;
    }
    case 19:
        breathSweep(sBreathTableA, u32(std::size(sBreathTableA)));
        break;
    case 20:
        breathSweep(sBreathTableB, u32(std::size(sBreathTableB)));
        break;
    case 21:
    case 22:
        beamEvent(action == 22);
        break;
    case 23:
        breathSide();
        break;
    case 24:
        tailBlast();
        break;
    case 25:
    case 26:
        stomp(action == 26);
        break;
    case 27:
    case 29:
        // Actions 27 and 29 share motion and angle and differ only in the factor, 0.5 against 0.3;
        // 28 and 30 do the same for the opposite turn.
        turningStrike(82, 3072, action == 27 ? 0.5f : 0.3f);
        break;
    case 28:
    case 30:
        turningStrike(83, 1024, action == 28 ? 0.5f : 0.3f);
        break;
    default:
        // Leaves the function, so an unknown action skips the attack window check as well.
        return;
    }
    if ((action < 5 || action > 10) && (action < 13 || action > 18))
        checkAttackWindow();
}

// Mode 2: the walks (0-2, 14-17, 19, 20), a two-motion pose (3), the turns by a quarter (1024) or three
// quarters (3072) of a circle (4-13), the walk back (18), a motion under a quake (21), single motions (22,
// 23) and the turn of action 24.
void uGh10::modeHandler2() {
    const u8 action = mRno2;
    switch (action) {
    case 0:
        walk(2, 30.0f, mBaseMotSpd, 16, false);
        break;
    case 1:
        walk(8, 30.0f, mBaseMotSpd, 16, true);
        break;
    case 2:
        walk(1, 20.0f, mBaseMotSpd, 8, false);
        break;
    case 3:
        if (mRno3 == 0) {
            startMotion0(51, 20.0f, 0.0f, mBaseMotSpd, 4);
            enterBusy(1);
        } else if (mRno3 == 1 && isMotionEnd()) {
            startMotion0(59, 10.0f, 0.0f, mBaseMotSpd, 4);
            mRno3 = 2;
        } else if (mRno3 == 2) {
            endWithMotion(3);
        }
        break;
    case 4:
        quarterTurn(18, 1024);
        break;
    case 5:
        // With 4096 to a full circle, 3072 is 270 degrees, the same heading as a quarter turn the
        // other way from 1024.
        quarterTurn(17, 3072);
        break;
    case 6:
        trackingTurn(12, 1024);
        break;
    case 7:
        trackingTurn(11, 3072);
        break;
    case 8:
        trackingTurn(16, 1024);
        break;
    case 9:
        trackingTurn(15, 3072);
        break;
    case 10:
        quarterTurn(12, 1024);
        break;
    case 11:
        quarterTurn(11, 3072);
        break;
    case 12:
        doubleTurn(16, 1024);
        break;
    case 13:
        doubleTurn(15, 3072);
        break;
    case 14:
    case 15:
        // A turn step of 0, unlike the 16 and 8 of actions 0 to 2.
        walk(1, 20.0f, mBaseMotSpd, 0, false);
        break;
    case 16:
    case 17:
        walk(3, 20.0f, mBaseMotSpd, 0, false);
        break;
    case 18:
        walkBack();
        break;
    case 19:
        // The motion of action 0 with its speed negated, so it plays backwards.
        walk(2, 20.0f, -mBaseMotSpd, 0, false);
        break;
    case 20:
        // Mode 2 does not raise this bit for all its actions as modes 1 and 3 do; each case that
        // should hold back the anger icicles sets it itself.
        mMomentFlag |= kMomentAction;
        walk(8, 20.0f, -mBaseMotSpd, 0, true);
        break;
    case 21:
        mMomentFlag |= kMomentAction;
        if (mRno3 == 0) {
            // In the step 0 branch, so the quake is requested once and not on each frame of the
            // motion.
            requestQuakeAtHigh(mPos, 50, 150.0f, 30000, 10000);
            startMotion0(79, 20.0f, 0.0f, mBaseMotSpd, 4);
            enterBusy(1);
        } else if (mRno3 == 1) {
            endWithMotion(2);
        }
        break;
    case 22:
    case 23:
        mMomentFlag |= kMomentAction;
        singleMotion(action == 22 ? 81 : 80, 0.0f, 10.0f, 4, 2);
        break;
    case 24:
        action24();
        break;
    default:
        break;
    }
}

void uGh10::singleMotion(u16 motion, f32 from, f32 blend, u32 attr, u8 endStep) {
    // Step 0 starts the motion and moves on to step 1; from the next frame endWithMotion watches
    // for the end, with endStep telling it which step closes the action.
    if (mRno3 == 0) {
        startMotion0(motion, blend, from, mBaseMotSpd, attr);
        enterBusy(1);
    } else if (mRno3 == 1) {
        endWithMotion(endStep);
    }
}

void uGh10::modeHandler3() {
    mMomentFlag |= kMomentAction;
    switch (mRno2) {
    case 2:
        directionalFlinch();
        break;
    case 128:
        // The three heavy flinches reuse motions from kFlinchMotions but are picked by action
        // number, without looking at the hit angle.
        heavyFlinch(98);
        break;
    case 129:
        heavyFlinch(99);
        break;
    case 130:
        heavyFlinch(96);
        break;
    default:
        break;
    }
}

// The flinch by the quarter the hit came from, with the attack nodes off.
void uGh10::directionalFlinch() {
    if (mRno3 == 0) {
        clearAttackNodes();
        // Adding 512, an eighth of a turn, centres each quarter on its direction: 511 gives 0 and
        // 512 gives 1. The cast to u16 wraps negative angles, so -100 gives 0 and -600 gives 3,
        // and the mask folds full turns away.
        const u32 q = ((u32(u16(getHitAngle())) + 512) >> 10) & 3;
        startMotion0(u16(kFlinchMotions[q]), 20.0f, 0.0f, mBaseMotSpd, 4);
        enterBusy(1);
    } else if (mRno3 == 1) {
        endWithMotion(3);
    }
}

void uGh10::heavyFlinch(u16 motion) {
    if (mRno3 == 0) {
        // beginAction already clears the attack nodes and enters step 1, so this matches
        // directionalFlinch apart from the choice of motion.
        beginAction(motion);
    } else if (mRno3 == 1) {
        endWithMotion(3);
    }
}

void uGh10::modeHandler4() {
    switch (mRno2) {
    case 0:
        deathRoar();
        break;
    case 14:
        actDie(25.0f, 3500.0f, 450.0f, 2.0f);
        break;
    case 15:
        actVanish();
        break;
    default:
        // Only actions 0, 14 and 15 are replaced; the other actions of this mode keep the base
        // behaviour.
        uGharl::modeHandler4();
        break;
    }
}

// The death roar: the music fades and the attack nodes go off; the death state when it ends.
void uGh10::deathRoar() {
    if (mRno3 == 0) {
        startMotion0(111, 20.0f, 0.0f, mBaseMotSpd, 4);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopBgm(-1, 0, 30, 1);
        // Without this, nodes left on by an interrupted attack could go on hurting while the roar
        // plays.
        clearAttackNodes();
        enterBusy(1);
    } else if (mRno3 == 1 && isMotionEnd()) {
        setDieState();
    }
}
