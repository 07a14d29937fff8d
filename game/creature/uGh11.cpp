/*
 * Runs a four-footed creature and the player's form of it, which differs in files, life, camera
 * and a few reactions. Each frame update runs the current action, then starts effects for newly
 * raised synchro bits and sets the mesh groups, slope and down node from the result. The actions
 * are step machines on mRno3 that share the busy bit, mSpd and mJump; step 0 starts a motion and
 * later steps wait for it. Hits drain part life in damagePartHook, and breakParts acts on the
 * resulting break requests separately.
 */
#include "uGh11.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "cObjSetSpawner.h"
#include "sCollision.h"
#include "sNetwork.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uOm4019.h"

#include <cmath>
#include <iterator>

namespace {

constexpr u32 kFlag1NoSynchro = 0x40000;
constexpr u32 kGh11SynchroBody = 0x1, kGh11SynchroElectric = 0x2, kSynchroPart2 = 0x4, kGh11SynchroLava = 0x8;
constexpr u32 kEventBodyDown = 0x8;
// Foot i has bit 0x10 << i, the event name in slot 4 + i, the parameter in slot 1 + i and entry i
// of the joint table. The four orders must stay the same.
constexpr u32 kEventFeet[4] = {0x10, 0x20, 0x40, 0x80};
constexpr u32 kGh11FootJoints[4] = {7, 18, 11, 22};
constexpr f32 kEase = 0.3f;

// The size is stated, so one id too many fails to build, while one too few leaves a zero at the
// end without a warning. Change kEffectNum together with the list.
constexpr u32 kGh11EffectIds[uGh11::kEffectNum] = {
    0x9A,      0x9B,      0x96,      0x97,      0x98,      0x4000087, 0x4000081, 0x4000085, 0x4000084,
    0x4000086, 0x4000088, 0x4000089, 0x9000006, 0x9000007, 0xA00000B, 0xA00000C, 0xA00000D, 0xA00000E,
    0x500006B, 0x40000FF, 0x500006C, 0x138,     0x139,     0x13A,     0x500011F, 0x4000082, 0x4000083,
    0x7000013, 0x7000014, 0x8000021, 0x8000022, 0x8000023, 0x8000024};
// The player's form carries the whole base list and ten ids of its own, so the shared actions find
// their effects in either form.
constexpr auto kEffectIdsA4 =
    gharl_model::joinIds(kGh11EffectIds, {0x400011C, 0x4000166, 0x4000044, 0x4000183, 0x4000184, 0x4000185,
                                          0xB000020, 0x400018F, 0x4000190, 0x4000191});
static_assert(kEffectIdsA4.size() == uGhA4::kEffectNumA4);
constexpr auto kGh11Effects = packEffectIds(kGh11EffectIds);
constexpr auto kEffectsA4 = packEffectIds(kEffectIdsA4);

// Both forms share this record apart from the life and energy passed in.
cCharParamData makeGh11Param(s32 life, s32 energy) {
    cCharParamData r = gharl_model::paramRecord({.mLifeMax = life,
                                                 .mEnergyMax = energy,
                                                 .mWeight = 8000,
                                                 .mAnchorReaction = 3,
                                                 .mDestructionLevel = 0x3676,
                                                 .mShrinkPointMax = 5000,
                                                 .mShrinkPointRecover = 15,
                                                 .mBlownPointMax = 5000,
                                                 .mBlownPointRecover = 15,
                                                 .mAttackRange = {1500, 4000, 8000},
                                                 .mViewRange = 12000,
                                                 .mViewAngle = 1024,
                                                 .mDetectionRange = 8000,
                                                 .mLostTimeLimit = 300,
                                                 .mCoreHitEnergyValue = 40,
                                                 .mDieEnergyValue = 120,
                                                 .mFearLimit = 100,
                                                 .mTerritory = 15000,
                                                 .mHearingRange = 5000,
                                                 .mPatrolArea = 3000,
                                                 .mCoreRatio = {150, 150, 150},
                                                 .mDefeatScore = 800,
                                                 .mSecondScore = 800});
    // Each breakable part starts with the same life, whatever the creature's total.
    for (u32 i = 0; i < uGh11::kPartNum; ++i)
        r.mPartsLife[i] = 1200;
    return r;
}

cHitParamRecord bodyAttack() { return uGharl::attackRecord(400, 2500, 2500, 0, 10, 6.0f, 20, 0, 0x22, 16); }

uCharacter::WaterProbe gh11Probe(u32 kind, u32 a, u32 b, const ZeVector3& offsetA, const ZeVector3& offsetB) {
    uCharacter::WaterProbe p;
    p.mKind = kind;
    p.mJointA = a;
    p.mJointB = b;
    p.mOffsetA = offsetA;
    p.mOffsetB = offsetB;
    return p;
}

// Takes the general stage record for the object and replaces only its group, brain and kind.
cObjSetRecord dropRecord() {
    cObjSetRecord r = gharl_model::stageObjectRecord(uGh11::kDropObjectId);
    r.mAreaGroup = 0;
    r.mThinkId = uGh11::kDropBrainId;
    r.mKind = 0;
    return r;
}

// The dropped shell's set is part of the chain of both classes.
bool (*const kGh11SpawnRequests[])() = {gharl_model::requestSpawnSet<uOm401A>};
// Mirrors the request table above: a set requested there needs its release here.
void (*const kGh11SpawnReleases[])() = {uOm401A::releaseResources};

// Both forms use the same model; only the motion, collision, sound and effect list vary.
GharlModelFiles gh11Files(const char* motion, const char* collision, const char* sound, const u8* effectList,
                          u32 size) {
    return {0,
            "model\\gh\\gh11\\gh11",
            motion,
            collision,
            sound,
            effectList,
            size,
            kGh11SpawnRequests,
            kGh11SpawnReleases,
            1};
}

}  // namespace

// The record keeps a plain pointer to the packed effect ids, which works because that array lives
// as long as the program.
const GharlModelFiles uGh11::sFiles =
    gh11Files("motion\\gh\\gh11\\gh11", "collision\\gh\\gh11\\gh11", "GH\\GH_1100\\GH_1100",
              kGh11Effects.data(), u32(kGh11Effects.size()));
const cCharParamData uGh11::sParam = makeGh11Param(6000, 400);
const cHitParamRecord uGh11::sAttack[1] = {bodyAttack()};

// Each row pairs by position with a row of sChainOffsets, so a joint added or moved here needs its
// offset moved too.
const u8 uGh11::sChainJoints[kChainNum][kChainJointNum] = {{29, 30, 31, 32, 49, 50, 51, 52, 53, 54},
                                                           {33, 34, 35, 36, 55, 56, 57, 58, 59, 60}};
namespace {
constexpr f32 kGh11Sway = 0.0523599f;
}  // namespace
// The two chains mirror each other: from the third joint on, the y component has the opposite
// sign.
const ZeVector3 uGh11::sChainOffsets[kChainNum][kChainJointNum] = {{{2.79253f, 0.0f, 0.0f},
                                                                    {},
                                                                    {kGh11Sway, -kGh11Sway, 0.0f},
                                                                    {kGh11Sway, -kGh11Sway, 0.0f},
                                                                    {kGh11Sway, -kGh11Sway, 0.0f},
                                                                    {kGh11Sway, -kGh11Sway, 0.0f},
                                                                    {kGh11Sway, -kGh11Sway, 0.0f},
                                                                    {kGh11Sway, -kGh11Sway, 0.0f},
                                                                    {kGh11Sway, -kGh11Sway, 0.0f},
                                                                    {kGh11Sway, -kGh11Sway, 0.0f}},
                                                                   {{2.79253f, 0.0f, 0.0f},
                                                                    {},
                                                                    {kGh11Sway, kGh11Sway, 0.0f},
                                                                    {kGh11Sway, kGh11Sway, 0.0f},
                                                                    {kGh11Sway, kGh11Sway, 0.0f},
                                                                    {kGh11Sway, kGh11Sway, 0.0f},
                                                                    {kGh11Sway, kGh11Sway, 0.0f},
                                                                    {kGh11Sway, kGh11Sway, 0.0f},
                                                                    {kGh11Sway, kGh11Sway, 0.0f},
                                                                    {kGh11Sway, kGh11Sway, 0.0f}}};

const uCharacter::WaterProbe uGh11::sWaterProbes[kWaterProbeNum] = {
    gh11Probe(0, 10, 11, {}, {}),
    gh11Probe(0, 21, 22, {}, {}),
    gh11Probe(0, 6, 7, {}, {}),
    gh11Probe(0, 17, 18, {}, {}),
    gh11Probe(1, 28, 28, {0.0f, 50.0f, 0.0f}, {0.0f, -80.0f, 0.0f}),
    gh11Probe(1, 27, 24, {}, {0.0f, -30.0f, 0.0f})};

// The corners of a rectangle of 360 by 300 around the origin, listed in order around it.
const ZeVector3 uGh11::sSlopeProbe[cSlopeAdj::kProbeNum] = {
    {180.0f, 0.0f, 150.0f}, {-180.0f, 0.0f, 150.0f}, {-180.0f, 0.0f, -150.0f}, {180.0f, 0.0f, -150.0f}};

const u16 uGh11::sCommonMotion[kCommonMotionNum] = {0,  36, 35, 16, 19, 21,  20,  22,  23,  25,
                                                    24, 28, 29, 30, 40, 31,  37,  38,  39,  40,
                                                    41, 46, 47, 27, 26, 130, 131, 132, 133, 134};

// The first nodes of each row must match damagePartHook: 35 and 36 are part 0, 33 and 34 part 1,
// 30 part 2. The zero in the first two rows is filler that mNodeNum keeps breakPart from reaching.
// Nodes 3 and 4 go off with part 2 but do it no damage.
const uGh11::PartRow uGh11::sParts[kPartNum] = {
    {{35, 36, 0}, 2, 0x96, 39, 50}, {{33, 34, 0}, 2, 0x97, 37, 50}, {{30, 3, 4}, 3, 0x98, 26, 51}};

const cObjSetRecord uGh11::sDropRecord = dropRecord();

uGh11::uGh11() : uGh11(sResMan) {}

// Does the setup for both forms; the player's form passes in its own resource set and afterwards
// replaces some of the values set here.
uGh11::uGh11(cResMan& set) {
    mpResMan = &set;
    setBlendNum(2);
    mScrAdj.setup(300.0f, 0.0f, ZeVector3(0.0f, 0.0f, -30.0f),
                  sNetwork::isOnlinePlay() ? 0x6000u : kGroundMask, 1);
    // The same depth that setup gets above, so update has nothing to ease until an action picks
    // another target.
    mScrOfsZTarget = -30.0f;
    applyParams(&sParam, sAttack, 1);
    setLightMapScaleTable(mLightMapScaleTable, kTintNum);
    mCullingRangeY = 5000.0f;
    mUCharFlag0 |= Flag0NoCull;
    // The table's size is passed in bytes, not as a number of probes.
    setWaterProbes(sWaterProbes, u32(sizeof(sWaterProbes)));
}

uGh11::~uGh11() { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

void uGh11::releaseResources() { gharl_model::releaseResources(sResMan, sFiles); }

void uGh11::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mSlopeAdj", P::TypeClass, 0, this, &mSlopeAdj));
    // Registers the set this object was built with, so the player's form lists its own.
    list.add(P("mResMan", P::TypeClass, 0, this, mpResMan));
}

void uGh11::updateWorldMatrix() { gharl_model::updateWorldMatrix(*this, mChain); }

void uGh11::getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                           MotSeqName (&event)[kMotSeqNameNum]) const {
    // The base fills both tables first; only four event names are then replaced, and downEffect
    // reads those events.
    uGharl::getMotSeqNames(sequence, event);
    static constexpr const char* kFeet[] = {"EFC_FOOT_L_F", "EFC_FOOT_R_F", "EFC_FOOT_L_B", "EFC_FOOT_R_B"};
    for (u32 i = 0; i < 4; ++i)
        event[4 + i].mpName = kFeet[i];
}

void uGh11::initRoutine() {
    // In demo mode nothing below is set up, including the chains and the slope adjuster.
    if (mDemoMode)
        return;
    startRoutine();
    uModel::setMotion(0, 0, 10.0f, 0.0f, 1.0f, uModel::Motion::AttrNoRoot);
    setRandomSize();
    // The mask can only switch groups off; it never shows one that was hidden.
    meshGroupWord() &= kMeshGroupStart;
    for (u32 c = 0; c < kChainNum; ++c)
        mChain[c].setupList(*this, u8(kChainJointNum), sChainJoints[c], sChainOffsets[c], 0, 0);
    mSlopeAdj.setup(sSlopeProbe, 0.7853982f, 0.0261799f);
    for (u32 node : {3u, 4u})
        setObjAdjNodeActive(node, false);
    // These nodes start without hits or pushing and must be switched on by whatever uses them.
    for (u32 node = 13; node <= 28; ++node) {
        setHitNodeState(node, 0, false, false, 0);
        setObjAdjNodeActive(node, false);
    }
    if (cHitTree::Node* stream = mHit.getNode(kStreamNode))
        stream->mZ0 = stream->mZ1 = -100.0f;
    // The first stage sets its territory outright. The second widens it only when it is 1500 or
    // less, so a larger one set before is kept.
    const u32 stage = cMissionStage::getStageNo();
    if (stage == kStageTerritoryA)
        setTerritory(50000);
    else if (stage == kStageTerritoryB && getTerritory() <= 1500)
        setTerritory(100000);
}

// Each frame: the mode, the tints, the body and part effects started as their synchro bits rise, the mesh
// groups, the chains and the slope; the screen adjuster eases toward its target depth offline, and the
// down node is live only while the creature is down.
void uGh11::update() {
    uGharl::update();
    // These are cleared before the action runs, so an action that wants the adjuster asleep must
    // set it again every frame, as actMainDeath does in lava.
    mIsWallHit = 0;
    mSlopeAdj.mSleep = false;
    mScrAdj.mSleep = false;
    applyActionRequest();
    runMode();
    if (!isDyingOrDead()) {
        setPartTint(2, getLifeRatio());
        setPartTint(4, getPartLifeRatio(2));
    }
    // The bits are raised again each frame for as long as the creature is alive and displayed;
    // none of them is set once it is dead.
    if (!isDeadState() && !(mStatus & StatusDead) && isTrans() && !(mUCharFlag1 & kFlag1NoSynchro)) {
        mSynchroFlag |= kGh11SynchroBody;
        if (!isPart2Broken())
            mSynchroFlag |= kSynchroPart2;
    }
    // Keeps only the bits that were not set before: with 0x5 now and 0x1 before, the result is 0x4
    // and only the part's effect starts. Bits raised by the action above count in the same frame.
    const u32 rising = mSynchroFlag & ~mSynchroOldFlag;
    if (sVelderEffect* fx = effects()) {
        if (rising & kGh11SynchroBody)
            fx->requestEffectKind5(0x500006B, nullptr, nullptr, this, 0, kGh11SynchroBody, 0, 0, -1);
        if (rising & kSynchroPart2)
            fx->requestEffectKind5(0x500006C, nullptr, nullptr, this, 0, kSynchroPart2, 0, 0, -1);
    }
    // Comes after the action, since the groups depend on the motion it may just have started.
    updateMeshGroups();
    if (!isDyingOrDead()) {
        for (cChain& chain : mChain)
            chain.mEntry = true;
    }
    mSlopeAdj.move(*this, mScrAdj.mCollisionAttr, true);
    // Closes 30 percent of the gap per update: a gap of 100 shrinks to 70, then 49, and the easing
    // stops once less than 1 is left.
    if (!sNetwork::isOnlinePlay() && std::fabs(mScrOfsZTarget - mScrAdj.OfsZ) >= 1.0f)
        mScrAdj.OfsZ += (mScrOfsZTarget - mScrAdj.OfsZ) * kEase;
    setHitNodeState(kDownNode, 0, mDownTimer > 0.0f, false, 0);
}

// The mesh groups by the pose: the first two parts show their reaching look in motions 17 and 48, whole
// or broken, and the stream's pair of groups switches during the stream (mode 1 action 12) while the
// third part is whole.
void uGh11::updateMeshGroups() {
    u32& word = meshGroupWord();
    const u32 motion = getMotion(0).getMotionNo();
    const bool isReach = motion == 17 || motion == 48;
    struct Groups {
        u32 mShown, mHidden, mReachBroken, mOtherBroken;
    };
    // One row per part. The four masks of a part share no bit with each other or with the other
    // part, so each can be set and cleared on its own.
    static constexpr Groups kGroups[2] = {{0x30, 0x300, 0xC000, 0xC0000}, {0xC0, 0xC00, 0x30000, 0x300000}};
    for (u32 part = 0; part < 2; ++part) {
        const Groups& g = kGroups[part];
        if (!mIsPartsBreakEnd[part]) {
            // A whole part swaps two groups: for part 0 in motion 17, 0x30 is set and 0x300
            // cleared; in other motions it is the reverse.
            word = isReach ? (word | g.mShown) & ~g.mHidden : (word & ~g.mShown) | g.mHidden;
        } else if (isReach) {
            // A broken part hides both whole looks and keeps exactly one of its two broken ones.
            word = (word & ~(g.mShown | g.mHidden | g.mOtherBroken)) | g.mReachBroken;
        } else {
            word = (word & ~(g.mShown | g.mHidden | g.mReachBroken)) | g.mOtherBroken;
        }
    }
    // Once the third part is gone, breakPart has cleared both stream groups, and going on would
    // show one of them again.
    if (isPart2Broken())
        return;
    if (mRno1 == 1 && mRno2 == 12)
        word = (word & ~0x400000u) | 0x800000u;
    else
        word = (word & ~0x800000u) | 0x400000u;
}

// The parts and the hits.

// Nodes 30, 33-34 and 35-36 hurt parts 2, 1 and 0; node 30 stops taking hits once its part breaks,
// except for a player's creature.
bool uGh11::damagePartHook(u32 node, s32 damage, u32 /*flags*/, u32 /*flags2*/) {
    s32 part = -1;
    if (node == 30)
        part = 2;
    else if (node == 33 || node == 34)
        part = 1;
    else if (node == 35 || node == 36)
        part = 0;
    // The hook returns true in every case, also for nodes without a part and for parts already
    // broken; those just lose no part life.
    if (part < 0 || isPartsBreak(u32(part)))
        return true;
    if (!damagePart(u32(part), -damage) && part == 2 && !isPlayer())
        setHitNodeState(30, 0, false, false, 0);
    return true;
}

void uGh11::breakParts() {
    // A player's creature never breaks its parts, so the requests aren't even taken.
    if (isPlayer())
        return;
    for (u32 part = 0; part < kPartNum; ++part) {
        if (!takePartsBreakRequest(part))
            continue;
        breakPart(part);
    }
}

// A part's break: its hit nodes off (the third part also its push nodes, its mesh look and its dropped
// shell), its sound at its joint and its effect.
void uGh11::breakPart(u32 part) {
    const PartRow& row = sParts[part];
    for (u32 i = 0; i < row.mNodeNum; ++i)
        setHitNodeState(row.mNodes[i], 0, false, false, 0);
    if (part == 2) {
        for (u32 node : {3u, 4u})
            setObjAdjNodeActive(node, false);
        // Both stream looks go before the broken look is set; updateMeshGroups then leaves this
        // pair alone.
        meshGroupWord() = (meshGroupWord() & ~0xC00000u) | kMeshPart2Broken;
    }
    if (getJoint(row.mSoundJoint)) {
        ZeVector3 at;
        getJointWorldPos(at, row.mSoundJoint);
        playOwnSeAt(row.mSound, at);
    }
    // The drop starts from the creature's own position, not from the joint used for the sound.
    if (part == 2)
        spawnDropObject();
    if (sVelderEffect* fx = effects())
        fx->requestEffect(row.mEffect, nullptr, nullptr, this, 0, 0, 0, 0);
}

void uGh11::spawnDropObject() {
    // The dropped shell is made through the class registry by its id: without that class nothing is made.
    uCharacter* object = nullptr;
    if (!spawnFromSetRecord(sDropRecord, &object) || !object)
        return;
    // Links the shell back to the creature that dropped it.
    object->mpGenerator = this;
    object->setPos(getPos());
}

s16 uGh11::filterShrink(s16 value, u32 /*node*/, const cHitParam& /*record*/) {
    const u32 jump = mJump.mRno;
    // While the jump is in any phase from PhaseRise to PhaseOff the value counts five times, 200
    // becoming 1000. The range test relies on the order of the phases in cJump.
    return jump >= cJump::PhaseRise && jump <= cJump::PhaseOff ? s16(s32(value) * 5) : value;
}

s16 uGh11::filterBlown(s16 value, u32 node, const cHitParam& record) {
    return filterShrink(value, node, record);
}

bool uGh11::isTargetHuman() const {
    const auto* target = zeCast<uCharacter>(mpTarget);
    return target && target->mGroup == GroupHuman;
}

// Nodes 26 and 27 go with the third part and stop counting as hit once it is broken.
bool uGh11::isPartHit(u32 node) const { return !((node == 26 || node == 27) && isPart2Broken()); }

// The sparks of a hit: the core smokes; the other nodes show the armour's spark.
void uGh11::hitSparks(cHitTree::Node* node, bool isAlt) {
    const s32 index = mHit.indexOf(node);
    if (index < 0)
        return;
    if (isCoreHit(u32(index))) {
        ZeVector3 at;
        // The sound needs the position the smoke is given, so it plays only if the smoke was made.
        if (spawnHitSmoke(index, &at))
            playCommonSe(2, at);
        return;
    }
    if (isAlt)
        uCharacter::spawnHitEffect(node, 31, nullptr);
    else
        spawnAttackHitEffect(node, 31, nullptr);
    playCommonSeM();
}

void uGh11::downEffect() {
    if (mStatus & StatusDead)
        return;
    const u32 bits = getMotPrevSeqTri(1);
    sVelderEffect* fx = effects();
    // The body's dust where joint 0 meets the ground.
    if ((bits & kEventBodyDown) && getJoint(0)) {
        ZeVector3 joint;
        getJointWorldPos(joint, 0);
        const f32 h = getDownEffectRange();
        ZeVector3 hit;
        const sCollision* collision = sCollision::spInstance;
        if (collision && fx &&
            collision->checkSegment(
                ZeLineSegment(joint + ZeVector3(0.0f, h, 0.0f), joint - ZeVector3(0.0f, 2.0f * h, 0.0f)),
                &hit, nullptr, nullptr, 1, kGroundMask))
            fx->requestEffectKind4(0x40000FF, testGround(hit, 100.0f, -100.0f), &hit, nullptr, nullptr, 0, 0,
                                   0, 0);
    }
    const rMotionList::Motion* motion = findMotion(getMotion(0).mMotionNo);
    const cGameAreas* area = cGameAreas::getInstance();
    // Each foot whose event fires: its dust by the motion's parameter for that foot.
    for (u32 foot = 0; foot < 4; ++foot) {
        if (!(bits & kEventFeet[foot]))
            continue;
        // A motion that isn't found gives 0, which matches no case below, so the foot makes no
        // dust.
        const u32 param = motion ? motion->mpHeader->mSequence[1].mParam[1 + foot] : 0;
        s32 id = -1;
        if (param == 7 || param == 18)
            id = 0x4000082;
        else if (param == 11 || param == 22)
            id = 0x4000083;
        if (id < 0)
            continue;
        // Deep water replaces the dust but doesn't add any: a foot whose parameter gave no effect
        // was already skipped.
        if (area && area->isDeepUnderWater(getPos()))
            id = 0x400011C;
        requestGroundEffect(foot, id, kGh11FootJoints[foot], getFootEffectScale());
    }
}

void uGh11::onDieStart() {
    // A frozen creature has its own effects and sound. In both cases a second effect covers the
    // third part, and only while that part is still on.
    const bool isFrozen = (mStatus & StatusCarbon) != 0;
    if (sVelderEffect* fx = effects()) {
        if (isFrozen) {
            fx->requestEffectKind9(0x9000006, this, kDieEffectFlags, 0);
            if (!mIsPartsBreakEnd[2])
                fx->requestEffectKind9(0x9000007, this, kDieEffectFlags, 0);
        } else {
            fx->requestEffectKind7(0x7000013, this, kDieEffectFlags, 0);
            if (!mIsPartsBreakEnd[2])
                fx->requestEffectKind7(0x7000014, this, kDieEffectFlags, 0);
        }
    }
    // A short death makes no sound here; actMainDeath sets the mark.
    if (!mIsShortDie)
        playFixedCommonSe(isFrozen ? 33 : 26, getPos());
}

void uGh11::onDieBody(const ZeVector3* position) {
    const bool isFrozen = (mStatus & StatusCarbon) != 0;
    const bool whole = !mIsPartsBreakEnd[2];
    if (sVelderEffect* fx = effects()) {
        if (isFrozen) {
            // A given position selects another effect id, and it is passed on as well. The sound
            // below uses the creature's own position either way.
            fx->requestEffectKind10(position ? 0xA00000D : 0xA00000B, this, position, 0);
            if (whole)
                fx->requestEffectKind10(position ? 0xA00000E : 0xA00000C, this, position, 0);
        } else {
            fx->requestEffectKind8(position ? 0x8000023 : 0x8000021, this, position, 0);
            if (whole)
                fx->requestEffectKind8(position ? 0x8000024 : 0x8000022, this, position, 0);
        }
    }
    playFixedCommonSe(isFrozen ? 34 : 27, getPos());
}

// Helpers.

void uGh11::play(u16 motion, f32 blend, u32 attr, f32 speed) {
    // The speed is a factor on the creature's base motion speed, not an absolute value.
    startMotion(motion, blend, 0.0f, mBaseMotSpd * speed, attr);
}

void uGh11::playLayer(u32 layer, u16 motion, f32 blend, u32 attr, f32 weight, f32 start) {
    // The constructor sets two blend layers, so only layers 0 and 1 get through; any other request
    // is dropped.
    if (layer >= getBlendNum())
        return;
    startMotionOnLayer(layer, motion, blend, start, mBaseMotSpd, attr);
    getMotion(layer).mBlend = weight;
}

void uGh11::stand() { mJump.mGravity = mJump.mSpd = -1.96f; }

// The common end of an action's step 0: it marks the creature busy, stops it and moves mRno3 to 1,
// so the next call goes on to the waiting branch.
void uGh11::holdStill() {
    mStatus |= kStatusBusy;
    mScrOfsZTarget = kZNeutral;
    mSpd = ZeVector3();
    mRno3 = 1;
}

void uGh11::forward(f32 speed) {
    const ZeVector3 f = quatToMatrix(getQuat()).row(2);
    // Drops the height from the facing and rescales it, so a tilted body keeps its full ground
    // speed. A facing of (0.6, 0.8, 0) at speed 30 is scaled by 50 to (30, 0, 0). Facing straight
    // up or down gives zero, and any vertical speed is overwritten.
    ZeVector3 flat(f.x, 0.0f, f.z);
    const f32 l = length(flat);
    mSpd = l > 0.0f ? flat * (speed / l) : ZeVector3();
}

s32 uGh11::groundBody() const { return testGround(getPos(), 100.0f, -100.0f); }

void uGh11::groundEffect(u32 id, s32 body) {
    const ZeVector3 at = getPos();
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind4(id, body, &at, nullptr, nullptr, 0, 0, 0, 0);
}

void uGh11::landWith(u16 motion) {
    mSpd = ZeVector3();
    play(motion, 5.0f, 4);
    groundEffect(0x4000084, groundBody());
}

// Does nothing until the landing motion ends. At riseStep it plays motion 34 and steps on; when
// that ends too, the step no longer matches and the creature is freed.
void uGh11::riseAfterLanding(u8 riseStep) {
    if (!isMotionEnded())
        return;
    if (mRno3 == riseStep) {
        play(34, 5.0f, 4);
        ++mRno3;
    } else {
        mStatus &= ~kStatusBusy;
    }
}

// A full turn is 4096 units, so 2048 is half. Without joint 0 the body is simply turned about its
// own axis.
void uGh11::halfTurn() {
    if (getJoint(0))
        rotateBodyKeepJoint(1, 2048);
    else
        rotateYRaw(2048);
}

void uGh11::playOwnSeAt(s32 no, const ZeVector3& position) {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = bankOf(*this, 0);
    // Needs both the sound system and the creature's sound bank; if either is absent the request
    // is dropped silently.
    if (sound && bank)
        sound->playSeAt(bank, no, this, position, this, 0);
}

void uGh11::playMagmaSe(s32 no, const ZeVector3& position) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kMagmaBank, no, this, position, this, 0);
}

// The damage reactions and the deaths.

void uGh11::modeHandler3() {
    switch (mRno2) {
    case 2:
        actLightHit();
        break;
    case 3:
    case 20:
        // Actions 3 and 20 share one reaction, and modeHandler4 uses it too; the method itself
        // tells the modes apart by MomentMode4.
        actBlowAway();
        break;
    case 5:
        actStun();
        break;
    case 8:
        actElectric();
        break;
    case 18:
        actStagger(106);
        break;
    case 19:
        actStagger(105);
        break;
    default:
        uGharl::modeHandler3();
        break;
    }
}

void uGh11::modeHandler4() {
    switch (mRno2) {
    case 0:
        // This is also where a fatal blow-away ends, since that action requests mode 4 action 0
        // when its last motion is over.
        actFlipDeath();
        break;
    case 3:
    case 32:
        actBlowAway();
        break;
    case 14:
        actMainDeath();
        break;
    case 15:
        actVanish();
        break;
    default:
        uGharl::modeHandler4();
        break;
    }
}

void uGh11::actLightHit() {
    if (mRno3 == 0) {
        // The mask keeps the angle in 0 to 4095, so the shift by 11 below can only give 0 or 1.
        const u32 a = u32(getHitAngle()) & 0xFFF;
        static constexpr u16 kBody[2] = {96, 97}, kSide[2] = {99, 98};
        // Chooses by front or back half: angles within a quarter turn of 0 play 96, the rest 97.
        // For 3500, (3500 + 1024) >> 11 is 2, whose low bit is 0, so it plays 96.
        playLayer(0, kBody[((a + 1024) >> 11) & 1], 10.0f, 4, 1.0f);
        // Adds the side on the second layer at half weight: 1000 plays 99 and 3000 plays 98.
        playLayer(1, kSide[a >> 11], 10.0f, 4, 0.5f);
        holdStill();
    } else {
        endBusyWithMotion();
    }
}

// Blown away (mode 3 actions 3, 20; mode 4 actions 3, 32): launched by the quarter the hit came from,
// flying back at 100 a frame (20 for a player's creature), the landing's dust, then down for 180 frames;
// in the die mode it goes on to the death (action 0). A player's creature hit from the side only flinches.
void uGh11::actBlowAway() {
    static constexpr u16 kLanding[4] = {110, 119, 113, 116}, kFlight[4] = {109, 118, 112, 115},
                         kLaunch[4] = {108, 117, 111, 114};
    static constexpr f32 kRise[4] = {0.0f, 0.0f, 60.0f, 0.0f};
    // Adding half a quarter rounds to the nearest one: 512 to 1535 is quarter 1, and 3700 wraps
    // round to quarter 0. It comes from the stored angle, so step 0 has to work out its own from
    // the new hit.
    const u32 q = ((u32(mBlowAngle) + 0x200) >> 10) & 3;
    switch (mRno3) {
    case 0: {
        // The launch by the quarter the hit came from, the body turned so the quarter's motion fits.
        mStatus |= kStatusBusy;
        const s32 angle = getHitAngle();
        mBlowAngle = u16(angle);
        const u32 quadrant = ((u32(angle) + 0x200) >> 10) & 3;
        if (isPlayer() && (quadrant == 1 || quadrant == 3)) {
            play(quadrant == 1 ? 99 : 98, 5.0f, 4);
            // Step 5 skips the flight and the time on the ground and only waits for the flinch to
            // end.
            mRno3 = 5;
            break;
        }
        mSpd = ZeVector3();
        mJump.mGravity = mJump.mSpd = mJump.mFallContinueTimer = -3.5f;
        // Puts the jump into its falling phase; step 2 waits for this phase to become PhaseGround
        // before the landing.
        mJump.mRno = cJump::PhaseFall;
        // Only quarter 2 starts with an upward speed, 60.
        mSpd.y = kRise[quadrant];
        // Turns the body by what is left over after the quarter: an angle of 1200 lies in quarter
        // 1, so it turns by 176 units.
        rotateYRaw(angle - s32(quadrant) * 1024);
        play(kLaunch[quadrant], 5.0f, 4);
        mScrOfsZTarget = kZNeutral;
        mRno3 = 1;
        break;
    }
    case 1:
        // Flying back, away from the hit.
        if (isMotionEnded()) {
            const f32 k = isPlayer() ? 0.2f : 1.0f;
            const f32 d = getAngle().y + f32(mBlowAngle) * (6.2831853f / 4096.0f);
            // The vertical speed is saved and put back, so the new horizontal speed doesn't cancel
            // the rise or fall under way.
            const f32 y = mSpd.y;
            mSpd = ZeVector3(std::sin(d), 0.0f, std::cos(d)) * (-100.0f * k);
            mSpd.y = y;
            play(kFlight[q], 5.0f, 4);
            mRno3 = 2;
        }
        break;
    case 2:
        // The landing's dust.
        if (mJump.mRno == cJump::PhaseGround) {
            mSpd = ZeVector3();
            play(kLanding[q], 5.0f, 4);
            groundEffect(0x4000088, groundBody());
            mRno3 = 3;
        }
        break;
    case 3:
    case 5:
        // Lying: in the die mode on to the death, else down for 180 frames (the side flinch only ends).
        if (!isMotionEnded())
            break;
        // In the die mode the step is reset before the request and the busy bit stays set, so the
        // creature isn't freed between the two actions.
        if (mMomentFlag & MomentMode4) {
            mRno3 = 0;
            requestAction(4, 0);
        } else if (mRno3 == 3) {
            setDownTimer(180.0f);
            mUCharFlag1 |= kFlag1GetUp;
            mStatus &= ~kStatusBusy;
            // Step 4 matches no case, so later calls change nothing while the creature lies there.
            mRno3 = 4;
        } else {
            mStatus &= ~kStatusBusy;
            mRno3 = 4;
        }
        break;
    default:
        break;
    }
}

// Stunned (mode 3 action 5): the down timer runs down, unhurt once it is out; the think gets it up after
// the motion.
void uGh11::actStun() {
    mMomentFlag |= 0x200;
    mDownTimer = std::max(0.0f, mDownTimer - frameStep());
    // Raised again on each call after the down timer has run out, so the protection lasts as long
    // as the action does.
    if (mDownTimer == 0.0f && mMutekiTimer < 1.0f)
        mMutekiTimer = 1.0f;
    if (mRno3 == 0) {
        play(2, 5.0f, 4);
        holdStill();
    } else if (isMotionEnded() && (mStatus & kStatusBusy)) {
        mStatus &= ~kStatusBusy;
        mUCharFlag1 |= kFlag1GetUp;
    }
}

void uGh11::actElectric() {
    if (mRno3 == 0) {
        play(120, 5.0f, 0);
        if (sVelderEffect* fx = effects()) {
            fx->requestEffect(154, nullptr, nullptr, this, 0, kGh11SynchroElectric, 0, 0);
            fx->requestEffect(155, nullptr, nullptr, this, 0, kGh11SynchroElectric, 0, 0);
        }
        // The two effects were requested with this bit as their mask. It is raised again only
        // while Flag0Electric lasts; after that the bit is left alone and the creature freed.
        mSynchroFlag |= kGh11SynchroElectric;
        holdStill();
    } else if (mUCharFlag0 & Flag0Electric) {
        mSynchroFlag |= kGh11SynchroElectric;
    } else {
        mStatus &= ~kStatusBusy;
    }
}

void uGh11::actStagger(u16 motion) {
    if (mRno3 == 0) {
        play(motion, 5.0f, 4);
        holdStill();
    } else {
        endBusyWithMotion();
    }
}

void uGh11::onAction7A() {
    // Raised on every call, in each step, because the two attached effects below use it as their
    // mask, written there as 8.
    mSynchroFlag |= kGh11SynchroLava;
    if (mRno3 == 0) {
        static constexpr u16 kMotions[4] = {96, 97, 99, 98};
        const u32 r = nextRandomOr10();
        const u32 r2 = nextRandomOr10();
        play(kMotions[r % 4], 20.0f, 4);
        mStatus |= kStatusBusy;
        mScrOfsZTarget = kZNeutral;
        mSpd = ZeVector3();
        // Waits 10 to 24 frames: a random 37 gives 37 % 15 + 10 = 17. The motion comes from the
        // other draw, so the two don't depend on each other.
        mFTimer0 = f32(r2 % 15 + 10);
        ZeVector3 lava;
        getLavaPos(lava);
        if (sVelderEffect* fx = effects()) {
            fx->requestEffectKind4(0x4000139, s32(kLavaMaterial), &lava, nullptr, nullptr, 0, 0, 0, 0);
            fx->requestEffect(312, nullptr, nullptr, this, 0, 8, 0, 0);
            fx->requestEffect(313, nullptr, nullptr, this, 0, 8, 0, 0);
        }
        playMagmaSe(25, lava);
        mRno3 = 1;
    } else if (mRno3 == 1) {
        mFTimer0 -= frameStep();
        endLavaRoll();
    }
}

void uGh11::onAction7B() {
    // Has no steps: each call holds motion 0 without a blend and sets the death state straight
    // away.
    play(0, 0.0f, uModel::Motion::AttrHold);
    mStatus |= kStatusBusy;
    mScrOfsZTarget = kZNeutral;
    setDieState();
}

// The flip death (mode 4 action 0): for a blow from quarters 1 and 3 it turns half about first; the death
// state when the motion ends.
void uGh11::actFlipDeath() {
    if (mRno3 == 0) {
        const u32 q = ((u32(mBlowAngle) + 0x200) >> 10) & 3;
        // mBlowAngle is the angle left by the last blow-away; kNoBlowAngle means there was none,
        // and then the body isn't turned.
        if (mBlowAngle != kNoBlowAngle && (q == 1 || q == 3))
            halfTurn();
        play(128, 10.0f, 4);
        holdStill();
    } else if (isMotionEnded()) {
        setDieState();
    }
}

// The main death (mode 4 action 14): in lava the dissolve with its lava burst once dead; a death in the
// air or in motion 10, 13 or 33 (lying down) is the short one; a player's creature waits less.
void uGh11::actMainDeath() {
    if (mUCharFlag0 & Flag0Lava) {
        // Set on each call, since update wakes the adjuster at the start of every frame.
        if (mJump.mRno == cJump::PhaseOff)
            mScrAdj.mSleep = true;
        actDie(30.0f, 1300.0f, 450.0f, 2.0f);
        // The mark lets the burst play once, although StatusDead stays set on later calls.
        if ((mStatus & StatusDead) && !mIsLavaDieEfc) {
            const ZeVector3 at = getPos() + ZeVector3(0.0f, 210.0f, 0.0f);
            if (sVelderEffect* fx = effects())
                fx->requestEffect(314, &at, nullptr, nullptr, 0, 0, 0, 0);
            mIsLavaDieEfc = 1;
        }
        return;
    }
    if (mRno3 == 0) {
        if (mJump.mRno == cJump::PhaseOff) {
            // A creature in PhaseOff is put into the fall with no time left on its timer, and the
            // test below then counts it as dying in the air.
            mJump.mRno = cJump::PhaseFall;
            mJump.mFallContinueTimer = 0.0f;
        }
        const u32 motion = getMotion(0).getMotionNo();
        if (mJump.mRno == cJump::PhaseRise || mJump.mRno == cJump::PhaseFall || motion == 10 ||
            motion == 13 || motion == 33)
            mIsShortDie = 1;
        mSpd = ZeVector3();
    }
    // The short death wins over the player's case. Otherwise the forms differ only in the third
    // value, 15 for the player's creature and 450 for the rest.
    if (mIsShortDie)
        actDie(3.0f, 1300.0f, 3.0f, 2.0f);
    else if (isPlayer())
        actDie(30.0f, 1300.0f, 15.0f, 2.0f);
    else
        actDie(30.0f, 1300.0f, 450.0f, 2.0f);
}

// The player's form.

const GharlModelFiles uGhA4::sFilesA4 =
    gh11Files("motion\\gh\\gha4\\gha4", "collision\\gh\\gha4\\gha4", "GH\\GH_1100\\GH_A4", kEffectsA4.data(),
              u32(kEffectsA4.size()));
const cCharParamData uGhA4::sParamA4 = makeGh11Param(19500, 400);
const f32 uGhA4::sCameraParam[kCameraParamNum] = {900.0f,  1000.0f, 600.0f, 0.0f,   650.0f, 1700.0f,
                                                  1800.0f, 600.0f,  0.0f,   640.0f, 900.0f, 0.0f};
// Each view takes five neighbouring values, 0 to 4 for the first and 5 to 9 for the second.
const CameraViewParam uGhA4::sCameraViews[kCameraViewNum] = {
    {sCameraParam[0], sCameraParam[1], sCameraParam[2], sCameraParam[3], sCameraParam[4]},
    {sCameraParam[5], sCameraParam[6], sCameraParam[7], sCameraParam[8], sCameraParam[9]}};

uGhA4::uGhA4() : uGh11(sResManA4) {
    // The base constructor has already run, so this replaces its adjuster of 300 with one of 240.
    // The next call replaces the life and energy record, while the attack record set by the base
    // stays.
    mScrAdj.setup(240.0f, 0.0f, ZeVector3(0.0f, 0.0f, -30.0f),
                  sNetwork::isOnlinePlay() ? 0x6000u : kGroundMask, 1);
    applyCharParam(&sParamA4);
}

// The base destructor runs after this one and makes the same call with the base class's own set
// and files.
uGhA4::~uGhA4() { gharl_model::releaseResourcesOnce(*this, sResManA4, sFilesA4); }

void uGhA4::releaseResources() { gharl_model::releaseResources(sResManA4, sFilesA4); }

const CameraViewParam* uGhA4::getCameraViewTable(u32& count) const {
    count = kCameraViewNum;
    return sCameraViews;
}

void uGhA4::onShock() {
    requestAttachedEffects({154, 155});
    // Raised along with the request, as the attached effects follow this bit.
    mSynchroFlag |= kEffectAttached;
}

void uGhA4::onStepTick() {
    // Steps outside lava add nothing here.
    if (!(mUCharFlag0 & Flag0Lava))
        return;
    ZeVector3 lava;
    getLavaPos(lava);
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind4(0x4000191, s32(kLavaMaterial), &lava, nullptr, nullptr, 0, 0, 0, 0);
    playMagmaSe(2, lava);
}

void uGhA4::actElectric() {
    if (mRno3 == 0) {
        play(120, 5.0f, 0);
        // Same motion as the base reaction, but the effects start and end through the shared
        // electric helpers instead of the creature's own synchro bit.
        startElectric();
        holdStill();
    } else {
        endBusyWithElectric();
    }
}
