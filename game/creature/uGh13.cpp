/*
 * Drives a large four-legged creature whose legs each have armour that can be broken (parts 0 to
 * 3) and a wound that opens and closes (parts 4 to 7). `initRoutine` sets the intact look and
 * clears the work fields; after that `update` runs the base class and the current mode, then the
 * footsteps, crippled legs, wound timers and synchro bits, in that order. Hits lower part life
 * through `damagePartHook`, and `breakParts` turns pending break requests into crippled legs or
 * switched-off wound nodes. The display bits double as state, so changing a look also changes
 * behaviour. The leg tables share one leg index, which ties parts, joints, nodes and effects
 * together.
 */
#include "uGh13.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "cHitUniqueID.h"
#include "cObjSetSpawner.h"
#include "sCamera.h"
#include "sCollision.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uGh0BVariants.h"
#include "uOm.h"
#include "uOm4019.h"
#include "uOmBossDieIce.h"
#include "uShellModelAA.h"
#include "uShellModelAB.h"
#include "uShellModelAC.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr u32 kGh13MomentDown = 0x400;
constexpr u32 kGh13SynchroBody = 0x100;
constexpr u8 kWeakNode = 43;
constexpr s32 kNoAttackNode = -1;
// Leg index order differs from joint order: index 1 is the foot at joint 12 and index 2 the foot
// at joint 8. Tables indexed by leg have to follow this order, which is why several of them look
// swapped in the middle.
constexpr u32 kGh13FootJoints[uGh13::kLegNum] = {4, 12, 8, 16};
// These are the same display bits as `mHiddenBit` in `sArmour`; a foot counts as armoured while
// its bit is shown.
constexpr u8 kFootArmourBits[uGh13::kLegNum] = {7, 9, 8, 10};
constexpr s32 kFootAttackNodes[uGh13::kLegNum] = {38, 39, 40, 41};
constexpr u32 kCrippledSynchro[uGh13::kLegNum] = {1, 2, 4, 8};
// Closed and open bits repeat `mCloseBit` and `mOpenBit` of `sLegs` (leg 1: 0x800 is 2048, 0x40 is
// 64). The effects are requested with the `sLegs` values and kept going with these, so both places
// must change together.
constexpr u32 kClosedSynchro[uGh13::kLegNum] = {0x200, 0x800, 0x400, 0x1000};
constexpr u32 kOpenSynchro[uGh13::kLegNum] = {0x10, 0x40, 0x20, 0x80};

// Touches viewport 0 alone and does nothing when there is no camera, so it can also be called from
// the destructor.
void setCameraBit(bool on) {
    if (sCamera* camera = sCamera::spInstance) {
        u32& attr = camera->getViewport(0).mAttr;
        attr = on ? (attr | uGh13::kCameraAttrLargeEnemy) : (attr & ~uGh13::kCameraAttrLargeEnemy);
    }
}

cCharParamData makeGh13Param() {
    cCharParamData r = gharl_model::paramRecord({.mLifeMax = 32000,
                                                 .mEnergyMax = 2500,
                                                 .mWeight = 30000,
                                                 .mShrinkPointMax = 30000,
                                                 .mShrinkPointRecover = 30,
                                                 .mBlownPointMax = 30000,
                                                 .mBlownPointRecover = 30,
                                                 .mAttackRange = {3000, 6000, 12000},
                                                 .mViewRange = 20000,
                                                 .mViewAngle = 2048,
                                                 .mDetectionRange = 20000,
                                                 .mLostTimeLimit = 600,
                                                 .mCoreHitEnergyValue = 100,
                                                 .mDieEnergyValue = 1000,
                                                 .mTerritory = -1,
                                                 .mHearingRange = 20000,
                                                 .mPatrolArea = -1,
                                                 .mCoreRatio = {100, 100, 100},
                                                 .mDefeatScore = 10000,
                                                 .mSecondScore = 5000});
    // Parts 0 to 3 are the leg armour; the parts from 4 up are the wounds, which start with the
    // same life that `openWound` gives them again later.
    for (u32 i = 0; i < 4; ++i)
        r.mPartsLife[i] = 3200;
    for (u32 i = 4; i < uGh13::kPartNum; ++i)
        r.mPartsLife[i] = uGh13::kWoundLife;
    return r;
}

// The single attack record of the creature: `sAttack` has one entry, so 0 is the one valid
// `mAttackParamNo`.
cHitParamRecord footAttack() { return uGharl::attackRecord(600, 4000, 4000, 0, 10, 8.0f, 25, 0, 0x22, 16); }

// Parameters of the blast a stamping foot leaves. `updateFootstep` passes the address of the
// static copy, so the record outlives the shells made from it.
cShellA3Param footBlast() {
    cShellA3Param r{};
    r.mParam.HitBackTimer = 10;
    r.mParam.HitBackSpeed = 5.0f;
    r.mParam.Attribute = 0x10030;
    r.mParam.DestructionLevel = 1;
    r.mMoveTimer = 15.0f;
    r.mHitRadius = 500.0f;
    r.mSpeed = 14.0f;
    r.mAcceleration = 0.4f;
    return r;
}

// Builds a spawn record on top of the defaults of `cObjSetRecord`. Records of the creature group
// get the enemy control status; the carcass and debris, which are in the object group, get 5.
cObjSetRecord setGh13Record(u8 group, u8 id, u8 type, u8 controllerType) {
    cObjSetRecord r;
    r.mState = 3;
    r.mControlStatus = group == uCharacter::GroupCreature ? uCharacter::ControlEnemy : 5;
    r.mHasController = 1;
    r.mControllerType = controllerType;
    r.mEnabled = 1;
    r.mGroup = group;
    r.mId = id;
    r.mType = type;
    return r;
}

constexpr u32 kGh13EffectIds[uGh13::kEffectNum] = {
    0x05000073, 0x0500006F, 0x05000070, 0x05000071, 0x05000072, 0x05000074, 0x0500006E, 0x05000079,
    0x0500007A, 0x0500007B, 0x0500007C, 0x05000075, 0x05000076, 0x05000077, 0x05000078, 165,
    157,        159,        158,        160,        161,        162,        163,        164,
    0x0400008C, 0x0400008B, 0x0400008E, 0x0400008D, 0x0400008F, 0x04000090, 0x06000071, 0x06000073,
    0x06000072, 0x06000074, 0x07000027, 0x07000028, 0x07000029, 0x0700002A, 0x0700002B, 0x08000041,
    0x08000042, 0x08000043, 0x08000044, 0x08000045, 0x0500011D, 0x0500011E, 0x04000101, 0x0400008A};
constexpr auto kGh13Effects = packEffectIds(kGh13EffectIds);

// Request and release entries pair up by position, and `sFiles` carries one count, taken from this
// table, for both. Adding a spawned type means adding it at the same place in both tables.
bool (*const kGh13SpawnRequest[])() = {uGh1C::requestResources,
                                       gharl_model::requestSpawnSet<uOm4019>,
                                       gharl_model::requestSpawnSet<uOm4025>,
                                       uShellModelAA::requestResources,
                                       uShellModelAB::requestResources,
                                       uShellModelAC::requestResources};
void (*const kGh13SpawnRelease[])() = {uGh1C::releaseResources,         uOm4019::releaseResources,
                                       uOm4025::releaseResources,       uShellModelAA::releaseResources,
                                       uShellModelAB::releaseResources, uShellModelAC::releaseResources};

}  // namespace

const std::array<u32, uGh13::kEffectNum> uGh13::sEffectIds = std::to_array(kGh13EffectIds);

// One row per leg, in leg index order. The closed look's display bit and the wound's hit node are
// separate numbers that happen to agree for legs 0 and 3; leg 1 has bit 25 but node 24, and leg 2
// has bit 24 but node 25.
const uGh13::Leg uGh13::sLegs[kLegNum] = {
    {42, {15, 16}, 23, 23, 4, 0x0500006F, 16, 161, 512, 0x06000071, 157},
    {43, {19, 20}, 25, 24, 5, 0x05000071, 64, 163, 2048, 0x06000073, 159},
    {44, {17, 18}, 24, 25, 6, 0x05000070, 32, 162, 1024, 0x06000072, 158},
    {45, {21, 22}, 26, 26, 7, 0x05000072, 128, 164, 4096, 0x06000074, 160}};

// Here the second hit node of a row is the armour node: 19, 21, 20 and 22 for legs 0 to 3.
// `damagePartHook` holds the reverse mapping, so the two must stay in step.
const uGh13::Armour uGh13::sArmour[kLegNum] = {{{0, 6}, 7, 11, {0, 19}, 2, 1},
                                               {{2, 8}, 9, 13, {2, 21}, 10, 2},
                                               {{1, 7}, 8, 12, {1, 20}, 6, 4},
                                               {{3, 9}, 10, 14, {3, 22}, 14, 8}};

const GharlTint uGh13::sTints[kTintedNum] = {{18, GharlTint::kWholeBody},
                                             {2, 0},
                                             {3, 0},
                                             {6, 1},
                                             {7, 1},
                                             {4, 2},
                                             {5, 2},
                                             {8, 3},
                                             {9, 3},
                                             {10, 4},
                                             {11, 4},
                                             {14, 5},
                                             {15, 5},
                                             {12, 6},
                                             {13, 6},
                                             {16, 7},
                                             {17, 7}};

const GharlModelFiles uGh13::sFiles = {0,
                                       "model\\gh\\gh13\\gh13",
                                       "motion\\gh\\gh13\\gh13",
                                       "collision\\gh\\gh13\\gh13",
                                       "GH\\GH_1300\\GH_1300",
                                       kGh13Effects.data(),
                                       u32(kGh13Effects.size()),
                                       kGh13SpawnRequest,
                                       kGh13SpawnRelease,
                                       u32(std::size(kGh13SpawnRequest)),
                                       "model\\gh\\gh13\\gh13"};
const cCharParamData uGh13::sParam = makeGh13Param();
const cHitParamRecord uGh13::sAttack[1] = {footAttack()};
const cShellA3Param uGh13::sFootBlast = footBlast();
// The two creature templates differ in their id alone.
const cObjSetRecord uGh13::sTemplate[kTemplateNum] = {setGh13Record(GroupCreature, 0x0B, 0, 8),
                                                      setGh13Record(GroupCreature, 0x1C, 0, 8)};
const cObjSetRecord uGh13::sCarcassTemplate = setGh13Record(GroupObject, 0x40, 0x25, 0x20);
const cObjSetRecord uGh13::sDebrisTemplate = setGh13Record(GroupObject, 0x40, 0x19, 0x20);

// Points the shared resource manager, parameter record and attack table at this instance. The
// flags given to the ground adjustment depend on whether play is online.
uGh13::uGh13() {
    mpResMan = &sResMan;
    mIsDieForceCarbon = true;
    setBlendNum(3);
    mScrAdj.setup(2600.0f, 0.0f, ZeVector3(), sNetwork::isOnlinePlay() ? 0x6000u : 0x18F400u, 1);
    applyParams(&sParam, sAttack, 1);
    mUCharFlag0 |= kFlag0Bit30;
    setLightMapScaleTable(mGhTint, kTintNum);
}

// Clears the camera bit that `initRoutine` set, so the large-enemy view does not outlast the
// creature.
uGh13::~uGh13() {
    gharl_model::releaseResourcesOnce(*this, sResMan, sFiles);
    setCameraBit(false);
}

void uGh13::releaseResources() { gharl_model::releaseResources(sResMan, sFiles); }

// The base class lists its own properties first; the entries between `addPage` and `addPageEnd`
// form this class's page. `mpResMan` is passed as it is, since it already is a pointer.
void uGh13::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "Gh13");
    list.add(P("mChain[0]", P::TypeClass, 0, this, &mChain[0]));
    list.add(P("mChain[1]", P::TypeClass, 0, this, &mChain[1]));
    list.add(P("mTargetPoint", P::TypeVector3, 0, this, &mTargetPoint));
    list.add(P("mAnchorCmd", P::TypeU32, 0, this, &mAnchorCmd));
    list.add(P("mIKFlag", P::TypeU32, 0, this, &mIKFlag));
    list.add(P("mIKJntNo", P::TypeU32, 0, this, &mIKJntNo));
    list.add(P("mIKTimer", P::TypeF32, 0, this, &mIKTimer));
    list.add(P("mIKTargetPos", P::TypeVector3, 0, this, &mIKTargetPos));
    list.add(P("mGenerationNum", P::TypeS32, 0, this, &mGenerationNum));
    list.add(P("mGenerationMaxNum", P::TypeS32, 0, this, &mGenerationMaxNum));
    list.add(P("mActiveGeneratorNum", P::TypeU32, 0, this, &mActiveGeneratorNum));
    list.add(P("mIsWire", P::TypeBool, 0, this, &mIsWire));
    list.add(P("mWalkBlendRate", P::TypeF32, 0, this, &mWalkBlendRate));
    list.add(P("mWalkMotFrameRate", P::TypeF32, 0, this, &mWalkMotFrameRate));
    list.add(P("mWalkLR", P::TypeS16, 0, this, &mWalkLR));
    list.add(P("mResMan", P::TypeClass, 0, this, mpResMan));
    list.addPageEnd(this);
}

// The bounds are refreshed after the matrices, because the chains can have moved joints in the
// first call.
void uGh13::updateWorldMatrix() {
    gharl_model::updateWorldMatrix(*this, mChain);
    updateBounds();
}

// Bends one foot towards a chosen ground point while the foot adjustment runs. Only x and z of the
// contact are changed, so the height stays as the adjustment found it. The result is false on both
// paths; the effect lies in the changed record.
bool uGh13::acceptContact(const Contact& contact, const ZeVector3& /*ground*/) {
    // Contacts of the other feet, and all contacts while the IK is off, pass through untouched.
    if (mIKFlag == IKOff || contact.mKind != s32(mIKJntNo))
        return false;
    // The contact is the foot adjustment's own record of this foot: moving it moves where the foot lands.
    auto& moved = const_cast<Contact&>(contact);
    // The timer falls once per accepted contact and `t` climbs from 0 to 1. With `setIKTarget`
    // given 10 frames the rate is 0.1; after one frame step of 1 the timer is 9 and `t` is 0.1,
    // and at timer 0 the blend is complete.
    mIKTimer = std::max(0.0f, mIKTimer - frameStep());
    const f32 t = 1.0f - mIKTimer * mIKRate;
    ZeVector3& p = moved.mPos;
    // Reaching blends from the animated foot to the target, planted holds the target, and
    // returning blends from the target back to the animated foot. At `t` = 1 reaching therefore
    // meets planted, and returning leaves the animated position unchanged, so the foot does not
    // jump between states.
    switch (mIKFlag) {
    case IKReaching:
        p.x += (mIKTargetPos.x - p.x) * t;
        p.z += (mIKTargetPos.z - p.z) * t;
        break;
    case IKPlanted:
        p.x = mIKTargetPos.x;
        p.z = mIKTargetPos.z;
        break;
    case IKReturning:
        p.x = mIKTargetPos.x + (p.x - mIKTargetPos.x) * t;
        p.z = mIKTargetPos.z + (p.z - mIKTargetPos.z) * t;
        break;
    default:
        break;
    }
    // The touch flag is cleared for the steered foot in any IK state, planted included.
    moved.mFlag &= ~Contact::kTouch;
    return false;
}

void uGh13::getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                           MotSeqName (&event)[kMotSeqNameNum]) const {
    // The base fills both arrays first; the loop then overwrites the leading sequence names and
    // leaves the event names as they are. The first four follow leg index order, which matches the
    // bits 1, 2, 4 and 8 tested in `updateFootstep`.
    uGharl::getMotSeqNames(sequence, event);
    static const char* const kNames[] = {"QUAKE FR",   "QUAKE FL",   "QUAKE BR",   "QUAKE BL",
                                         "EFC LEG FR", "EFC LEG FL", "EFC LEG BR", "EFC LEG BL",
                                         "EFC 00",     "EFC_FREE5",  "EFC_FREE6",  "EFC_FREE7"};
    for (u32 i = 0; i < std::size(kNames); ++i)
        sequence[i].mpName = kNames[i];
}

// Returns the creature's own work fields to their start values. A rate of 1 with the IK timer at 0
// gives a finished blend.
void uGh13::resetWork() {
    mIKRate = 1.0f;
    mStompPos = mStompFootPos = ZeVector3();
    std::fill(std::begin(mLegTimer), std::end(mLegTimer), 0.0f);
    for (CrippledLeg& row : mCrippledLeg)
        row = CrippledLeg{};
    mCrippledNum = 0;
    // The leg timers are zeroed above as well; since an unopened wound with a timer of 0 opens, a
    // non-zero timer is what holds a wound shut.
    mThinkTimer = mAttackNodeCooldown = 0.0f;
    mDownLife = mAttackNodeNo = mAttackParamNo = 0;
    mIsLegPain = mIsHeavyReaction = mIsPartDamageOff = mIsTurning = mIsAttackNodeOn = false;
    mGenerationMaxNum = 60;
    mActiveGeneratorNum = 4;
}

// Once at the start: straight to the update routine with the feet adjusted and the camera's large-enemy
// bit set; the broken armour's and closed wounds' looks hidden, the tint table, the body's and the four
// wounds' effects, and the two tail chains without gravity.
void uGh13::initRoutine() {
    uGharl::initRoutine();
    mUCharFlag0 &= ~Flag0NearFade;
    mRno0 = 1;
    mFootAdjust = true;
    setCameraBit(true);
    resetWork();
    // 11 to 14 are the broken armour looks and 23 to 26 the closed wound looks. The open wound
    // bits are left alone here.
    for (u32 part : {11u, 12u, 13u, 14u, 23u, 24u, 25u, 26u})
        setPartsDisp(part, false);
    setLightMapScaleTable(mGhTint, kTintNum);
    if (sVelderEffect* fx = effects()) {
        fx->requestEffectKind5(0x05000073, nullptr, nullptr, this, 0, 256, 0, 0, -1);
        for (const Leg& leg : {sLegs[0], sLegs[2], sLegs[1], sLegs[3]})
            fx->requestEffectKind5(leg.mOpenEffect, nullptr, nullptr, this, 0, leg.mOpenBit, 0, 0, -1);
        // 0xF0 is the four open-wound bits together (0x10, 0x20, 0x40 and 0x80), raised along with
        // the effects that were requested with them.
        mSynchroFlag |= 0xF0;
        fx->requestEffectKind5(0x05000074, nullptr, nullptr, this, 0, 256, 0, 0, -1);
        mSynchroFlag |= kGh13SynchroBody;
    }
    static const u8 kJoints[kChainNum][kChainJointNum] = {{25, 26, 27, 28, 29, 30, 31},
                                                          {32, 33, 34, 35, 36, 37, 38}};
    static const ZeVector3 kOffsets[kChainNum] = {{3.2358f, 0.1728f, 0.0f}, {2.9688f, -0.1414f, 0.0f}};
    static const f32 kRoll[kChainNum] = {0.0942f, -0.1728f};
    // Only the first rotation of a chain carries an offset and roll; the other joints keep the
    // default vector. `setupList` comes before the settings, so the tuning is applied to a chain
    // that is already set up.
    for (u32 c = 0; c < kChainNum; ++c) {
        ZeVector3 rotations[kChainJointNum];
        rotations[0] = ZeVector3(kOffsets[c].x, kOffsets[c].y, kRoll[c]);
        mChain[c].setupList(*this, kChainJointNum, kJoints[c], rotations, 0, 0);
        mChain[c].mGravity = 0.0f;
        mChain[c].mSpring = 0.24f;
        mChain[c].mPull = 0.5f;
        mChain[c].mSlowRate = 0.0f;
        mChain[c].mLoop = 10;
    }
}

// One frame of the creature. The per-frame marks are cleared before `runMode`, so the mode can
// raise them again and the later steps and hit handling see this frame's values.
void uGh13::update() {
    uGharl::update();
    applyActionRequest();
    mAnchorCmd = 0;
    mIsHeavyReaction = false;
    mThinkTimer = std::max(0.0f, mThinkTimer - frameStep());
    // Switches off the node that last frame's stamp turned on, which limits a stamp to one frame.
    // It has to run before `updateFootstep`, which may turn on a new one.
    if (mIsAttackNodeOn)
        setFootAttackNode(kNoAttackNode);
    mAttackNodeCooldown = std::max(0.0f, mAttackNodeCooldown - frameStep());
    runMode();
    // The tail chains are entered for simulation only while the creature is alive.
    if (!isDyingOrDead()) {
        for (cChain& chain : mChain)
            chain.mEntry = true;
    }
    updateFootstep();
    updateBrokenFootNode();
    updateCrippledRows();
    updateWoundTimers();
    gharl_model::applyTints(*this, sTints, kTintedNum);
    updateSynchroBits();
    // The weak node can be hit only while the creature is down; setting it each frame makes it
    // follow `mDownTimer` without a separate on and off step.
    setHitNodeState(kWeakNode, 0, mDownTimer > 0.0f, false, 0);
}

void uGh13::addQuake(const ZeVector3& position, u16 time, f32 strength, u16 start, u16 end) {
    requestQuakeAt(position, time, strength, start, end);
}

// Each frame: the first foot whose step mark fires stamps, while its armour stands: a blast at the foot,
// its dust and sound, its attack node for the frame and a small quake.
void uGh13::updateFootstep() {
    static constexpr u32 kQuakeBits[kLegNum] = {1, 2, 4, 8};
    const u32 bits = mMotSeqTri[0];
    for (u32 i = 0; i < kLegNum; ++i) {
        if (!(bits & kQuakeBits[i]))
            continue;
        // The search ends at the first marked foot even when its armour is gone, so a bare foot's
        // step makes no blast, sound or quake.
        if (!isPartsDisp(kFootArmourBits[i]))
            return;
        ZeVector3 foot;
        getJointWorldPos(foot, kGh13FootJoints[i]);
        // The unit line takes over the blast once `addUnit` succeeds; on failure it still belongs
        // to this method and is deleted here.
        if (auto* blast = new uShellEffectA3(foot, foot, this, this, &sFootBlast, 9, 0, 0,
                                             uShellEffectA3::kOwnRadius)) {
            blast->mControlStatus = mControlStatus;
            if (!sUnit::spInstance->addUnit(kShellLine, blast))
                delete blast;
        }
        requestGroundEffect(0x0400008A, s32(kGh13FootJoints[i]), nullptr);
        playSeAt(190, foot);
        // Must be set before `setFootAttackNode`, which reads it to choose the attack record.
        mAttackParamNo = 0;
        setFootAttackNode(kFootAttackNodes[i]);
        addQuake(foot, 10, 10.0f, 20000, 10000);
        return;
    }
}

// The foot's attack node on with a new id (the last one off first), only in the motions that stamp and not
// within a frame of the last.
void uGh13::setFootAttackNode(s32 node) {
    // Switching off comes before the early returns, so a call with `kNoAttackNode`, one inside the
    // cooldown and one in a motion outside the list all leave the previous node off.
    if (mIsAttackNodeOn)
        setHitNodeState(u32(mAttackNodeNo), 0, false, false, 0);
    mIsAttackNodeOn = false;
    if (node == kNoAttackNode || mAttackNodeCooldown > 0.0f)
        return;
    static constexpr u16 kFootMotions[] = {6,   14,  56,  57,  60,  61,  64,  75,  96,  97,  98,  99,  100,
                                           101, 102, 103, 144, 145, 146, 147, 149, 150, 151, 152, 153, 154};
    const u32 motion = getMotion(0).getMotionNo();
    if (std::find(std::begin(kFootMotions), std::end(kFootMotions), motion) == std::end(kFootMotions))
        return;
    // A new id per stamp marks it as a separate attack from the stamp before.
    setHitNodeState(u32(node), u32(mAttackParamNo), true, true, cHitUniqueID::newId());
    mAttackNodeNo = node;
    mIsAttackNodeOn = true;
    mAttackNodeCooldown = 1.0f;
}

// In the listed motions, takes the first leg in index order whose armour is hidden and switches
// its foot attack node off.
void uGh13::updateBrokenFootNode() {
    static constexpr u32 kTurnMotions[] = {2, 3, 4, 7, 8, 12};
    const u32 motion = getMotion(0).getMotionNo();
    if (std::find(std::begin(kTurnMotions), std::end(kTurnMotions), motion) == std::end(kTurnMotions))
        return;
    for (u32 i = 0; i < kLegNum; ++i) {
        if (!isPartsDisp(kFootArmourBits[i])) {
            setHitNodeState(u32(kFootAttackNodes[i]), 0, false, false, 0);
            return;
        }
    }
}

// Each crippled leg keeps its synchro bit; while the creature is not down and no pain is pending, the
// leg's timer builds to `kLegPainTime`, which sets `mIsLegPain`.
void uGh13::updateCrippledRows() {
    for (u32 r = 0; r < mCrippledNum; ++r) {
        CrippledLeg& row = mCrippledLeg[r];
        // The synchro bit is raised before the pause check, so the leg's effect stays alive even
        // while its timer stands still.
        setSynchroFlag(kCrippledSynchro[u32(row.mLeg) & 3]);
        if (mDownTimer > 0.0f || mIsLegPain)
            continue;
        row.mTimer += frameStep();
        // The timer is held at the limit, and the flag set here makes the remaining rows skip
        // their count in the same pass. As long as the pain stays pending no leg gains time.
        if (row.mTimer >= kLegPainTime) {
            row.mTimer = kLegPainTime;
            mIsLegPain = true;
        }
    }
}

// A closed wound's timer runs down: under `kWoundWarningTime` its warning effect starts and a sound ticks
// every 30 frames; at 0 the wound opens.
void uGh13::updateWoundTimers() {
    for (u32 leg = 0; leg < kLegNum; ++leg) {
        f32& timer = mLegTimer[leg];
        // An open wound, or a timer at or below 0, is normalised to exactly 0, which the test at
        // the end of the loop relies on. A timer of 0.5 less a step of 1 becomes -0.5, is set to 0
        // on the next frame, and the wound opens then.
        if (isWoundOpen(leg) || !(timer > 0.0f)) {
            timer = 0.0f;
        } else {
            const f32 before = timer;
            timer -= frameStep();
            if (timer < kWoundWarningTime) {
                // True only on the frame that crosses the threshold, so the warning effect is
                // requested once per closing.
                if (before >= kWoundWarningTime) {
                    if (sVelderEffect* fx = effects())
                        fx->requestEffectKind6(sLegs[leg].mWarningEffect, nullptr, nullptr, this,
                                               sLegs[leg].mWoundJoint, 0, 0, 0, -1);
                }
                // The conversion drops the fraction: a timer of 60.4 gives 60 and ticks, 59.4
                // gives 59 and does not.
                if (s32(timer) % 30 == 0) {
                    playSeJoint(191, sLegs[leg].mWoundJoint);
                }
            }
        }
        // Also opens a closed wound whose timer was never started, since 0 means the wait is over.
        if (!isWoundOpen(leg) && timer == 0.0f)
            openWound(leg);
    }
}

// Raises the bits for the current wound looks so the matching effects keep running; nothing is
// raised here while `mRno1` is 4. It runs after the wound timers, so a wound opened this frame is
// already counted as open.
void uGh13::updateSynchroBits() {
    if (mRno1 == 4)
        return;
    mSynchroFlag |= kGh13SynchroBody;
    for (u32 leg = 0; leg < kLegNum; ++leg)
        mSynchroFlag |= isWoundOpen(leg) ? kOpenSynchro[leg] : kClosedSynchro[leg];
}

// The display bit is the record of the wound's state; there is no separate flag. Hiding or showing
// that part by other means would open or close the wound for all the logic here. An index past the
// last leg counts as not open.
bool uGh13::isWoundOpen(u32 leg) const { return leg < kLegNum && isPartsDisp(sLegs[leg].mWoundBits[0]); }

// A wound opens: its part at `kWoundLife`, its open look and hit node, its sound and effect.
void uGh13::openWound(u32 leg) {
    const Leg& l = sLegs[leg];
    setPartsLife(l.mWoundPart, kWoundLife);
    // Cleared together with the restored life, so the part no longer stands as broken from the
    // last time.
    mIsPartsBreakEnd[l.mWoundPart] = false;
    setPartsDisp(l.mWoundBits[0], true);
    setPartsDisp(l.mWoundBits[1], true);
    setPartsDisp(l.mClosedBit, false);
    setHitNodeState(l.mWoundNode, 0, true, false, 0);
    playSeJoint(98, l.mWoundJoint);
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind5(l.mOpenEffect, nullptr, nullptr, this, 0, l.mOpenBit, 0, 0, -1);
    // Raised at once, because the effect just requested is tied to this bit.
    mSynchroFlag |= l.mOpenBit;
}

// A wound closes: its effect and closed look, 1000 energy thrown out, and `kWoundClosedTime` before it can
// open again.
void uGh13::closeWound(u32 leg) {
    const Leg& l = sLegs[leg];
    if (sVelderEffect* fx = effects())
        fx->requestEffect(l.mCloseEffect, nullptr, nullptr, this, 0, l.mCloseBit, 0, 0);
    mSynchroFlag |= l.mCloseBit;
    setPartsDisp(l.mWoundBits[0], false);
    setPartsDisp(l.mWoundBits[1], false);
    setPartsDisp(l.mClosedBit, true);
    playSe(83);
    ZeVector3 joint;
    getJointWorldPos(joint, l.mWoundJoint);
    dropEnergy(joint, 1000.0f);
    // Needed with the hidden open look: at a timer of 0 `updateWoundTimers` would open the wound
    // again on its next pass. The hit node is not touched here; `breakParts` has its own step that
    // switches it off.
    mLegTimer[leg] = kWoundClosedTime;
}

// Works off the pending break requests. Parts from `kLegNum` up are wounds: they lose their hit
// node and get an effect and sound. Lower parts are leg armour and go to `crippleLeg`.
void uGh13::breakParts() {
    for (u32 part = 0; part < kPartNum; ++part) {
        if (!mIsPartsBreakReq[part])
            continue;
        if (part >= kLegNum) {
            const Leg& l = sLegs[part - kLegNum];
            mIsPartsBreakReq[part] = false;
            setHitNodeState(l.mWoundNode, 0, false, false, 0);
            if (sVelderEffect* fx = effects())
                fx->requestEffect(l.mBreakEffect, nullptr, nullptr, this, 0, 0, 0, 0);
            playCommonSeAt(12, this, l.mWoundJoint, -1.0f);
        } else if (mCrippledNum < kCrippledMax) {
            // The request is cleared only inside this branch. With the crippled list full, a leg's
            // request stays pending and is tried again on a later call, and `crippleLeg` can rely
            // on a free row.
            mIsPartsBreakReq[part] = false;
            crippleLeg(part);
        }
    }
}

// A leg's armour broken: its broken look, its push and hit nodes off, the debris, effect and sounds, 1000
// energy thrown out, and the leg added to the crippled ones.
void uGh13::crippleLeg(u32 leg) {
    const Armour& a = sArmour[leg];
    setPartsDisp(a.mHiddenBit, false);
    setPartsDisp(a.mShownBit, true);
    for (u8 node : a.mPushNodes)
        setObjAdjNodeActive(node, false);
    for (u8 node : a.mHitNodes)
        setHitNodeState(node, 0, false, false, 0);
    spawnLegDebris(a.mDebrisJoint);
    ZeVector3 joint;
    getJointWorldPos(joint, a.mDebrisJoint);
    if (sVelderEffect* fx = effects())
        fx->requestEffect(165, &joint, nullptr, nullptr, 0, 0, 0, 0);
    playCommonSe(3, joint);
    playCommonSe(8, joint);
    playSe(80);
    dropEnergy(joint, 1000.0f);
    // The row is filled before the count grows. Its pain timer starts at 0.
    mCrippledLeg[mCrippledNum] = CrippledLeg{s32(leg), 1, 0.0f};
    mCrippledNum = std::min(mCrippledNum + 1, kCrippledMax);
}

// Gives a crippled leg its armour back and removes its row, undoing the look and nodes set by
// `crippleLeg`. The argument is a row in the crippled list, not a leg index; a row past the end is
// ignored.
void uGh13::repairRow(u32 row) {
    if (row >= mCrippledNum)
        return;
    // The leg is read before the rows are shifted, as the row is overwritten below.
    const u32 leg = u32(mCrippledLeg[row].mLeg) & 3;
    const Armour& a = sArmour[leg];
    if (isPartsBreak(leg)) {
        setPartsLife(leg, kRepairedArmourLife);
        mIsPartsBreakEnd[leg] = false;
    }
    setPartsDisp(a.mHiddenBit, true);
    setPartsDisp(a.mShownBit, false);
    for (u8 node : a.mPushNodes)
        setObjAdjNodeActive(node, true);
    for (u8 node : a.mHitNodes)
        setHitNodeState(node, 0, true, false, 0);
    // Closes the gap so rows 0 to `mCrippledNum` - 1 stay in use and in order. With legs 0 and 2
    // listed, repairing row 0 moves leg 2 to row 0, the count becomes 1, and row 1 is cleared.
    for (u32 r = row; r + 1 < mCrippledNum; ++r)
        mCrippledLeg[r] = mCrippledLeg[r + 1];
    mCrippledNum = mCrippledNum > 0 ? mCrippledNum - 1 : 0;
    mCrippledLeg[mCrippledNum] = CrippledLeg{};
}

// Builds a mask of unbroken parts. Bits for parts 1 and 2, and for 5 and 6, are swapped against
// the part order: with only part 1 broken, bit 4 is the one missing.
u32 uGh13::getIntactMask() const {
    static constexpr u32 kBits[kPartNum] = {1, 4, 2, 8, 16, 64, 32, 128};
    u32 mask = 0;
    for (u32 part = 0; part < kPartNum; ++part) {
        if (!isPartsBreak(part))
            mask |= kBits[part];
    }
    return mask;
}

// Takes a hit on a node off the life of the part behind it. The result is false only for nodes 12
// to 15 when part damage is on; armour and wound nodes return true after the part has been
// damaged.
bool uGh13::damagePartHook(u32 node, s32 damage, u32 /*flags*/, u32 /*flags2*/) {
    const bool isDown = mDownTimer > 0.0f;
    if (isDown || mIsHeavyReaction)
        mMomentFlag |= kGh13MomentDown;
    // Part life is left alone in this state, but the moment flag above has already been raised.
    if (mIsPartDamageOff)
        return true;
    const s32 kind = s32(node);
    static constexpr u32 kArmourByKind[] = {0, 2, 1, 3};
    if (kind >= 19 && kind <= 22) {
        const u32 part = kArmourByKind[kind - 19];
        // Armour loses a tenth while the creature is down or in this one action. The division is
        // on integers: a hit of 95 on node 20 takes 95 from part 2 normally and 9 when reduced,
        // and a hit below 10 takes nothing.
        const bool isReduced = isDown || (mRno1 == 0 && mRno2 == 18);
        damagePart(part, -(isReduced ? damage / 10 : damage));
        return true;
    }
    if (kind >= 23 && kind <= 26) {
        // Wound nodes run in part order, 23 to 26 for parts 4 to 7, so no table is needed, and the
        // hit counts in full.
        damagePart(u32(kind - 23 + 4), -damage);
        return true;
    }
    return !(kind >= 12 && kind <= 15);
}

// The body's share of a hit: a fifth on armour nodes, nothing on wound nodes, all of it elsewhere.
// A hit of 100 on node 19 gives 20 here. With part damage off, the whole amount goes to the body.
s32 uGh13::getBodyDamage(u32 node, s32 damage) const {
    if (mIsPartDamageOff)
        return damage;
    if (node >= 19 && node <= 22)
        return damage / 5;
    return node >= 23 && node <= 26 ? 0 : damage;
}

// Nodes 27, 42 and 43 let a fifth through unless the creature is down: 100 becomes 20 when
// standing and stays 100 when down.
s32 uGh13::filterDamageByNode(s32 damage, u32 node, const cHitParam& /*record*/) {
    const u32 kind = node;
    if ((kind == 27 || kind == 42 || kind == 43) && !(mDownTimer > 0.0f))
        return damage / 5;
    return damage;
}

// Tells whether a hit on this number still meets an unbroken part; numbers without a part count as
// true. The ranges follow joints, not hit nodes: each leg range ends at that leg's foot joint, and
// 42 to 45 are the wound joints.
bool uGh13::isPartHit(u32 kind) const {
    s32 part = -1;
    if (kind >= 2 && kind <= 4)
        part = 0;
    else if (kind >= 10 && kind <= 12)
        part = 1;
    else if (kind >= 6 && kind <= 8)
        part = 2;
    else if (kind >= 14 && kind <= 16)
        part = 3;
    else if (kind >= 42 && kind <= 45)
        part = s32(kind - 42 + 4);
    return part < 0 || !isPartsBreak(u32(part));
}

void uGh13::onHit(cHitTree::Node* node) {
    // A null node, or one that is not in this creature's tree, gives no effect and no sound.
    const s32 n = node ? mHit.indexOf(node) : -1;
    if (n < 0)
        return;
    // The creature's position is the fallback for the sound if the effect call leaves `at`
    // unchanged.
    ZeVector3 at = mPos;
    const bool isBody = (n >= 19 && n <= 27) || n == 42 || n == 43;
    const bool shown = isBody ? spawnHitEffect(n, 2, &at) : spawnAttackHitEffect(node, 42, &at);
    playFixedCommonSe(shown ? 2 : 1, at);
}

// Starts the body's death effect and one more for each leg still armoured. The ids for parts 1 and
// 2 are swapped to follow the leg order; `onDieBody` uses the same pattern.
void uGh13::onDieStart() {
    if (sVelderEffect* fx = effects()) {
        fx->requestEffectKind7(0x07000027, this, 0, 0);
        static constexpr u32 kArmourDie[kLegNum] = {0x07000028, 0x0700002A, 0x07000029, 0x0700002B};
        for (u32 part = 0; part < kLegNum; ++part) {
            if (!isPartsBreak(part))
                fx->requestEffectKind7(kArmourDie[part], this, 0, 0);
        }
    }
}

void uGh13::onDieBody(const ZeVector3* position) {
    if (sVelderEffect* fx = effects()) {
        fx->requestEffectKind8(0x08000041, this, position, 0);
        static constexpr u32 kArmourDie[kLegNum] = {0x08000042, 0x08000044, 0x08000043, 0x08000045};
        for (u32 part = 0; part < kLegNum; ++part) {
            if (!isPartsBreak(part))
                fx->requestEffectKind8(kArmourDie[part], this, position, 0);
        }
    }
    // Runs outside the effects check, so the carcass and its sound come even when no effect system
    // is there.
    spawnCarcass();
    playSe(87);
}

// Sets the foot, target and duration for `acceptContact`; the state in `mIKFlag` is set
// separately. Zero frames takes a rate of 1 instead of dividing by 0, and with the timer at 0 the
// blend is complete on the first contact.
void uGh13::setIKTarget(u32 node, const ZeVector3& position, f32 frames) {
    mIKJntNo = node;
    mIKTargetPos = position;
    mIKTimer = frames;
    mIKRate = frames == 0.0f ? 1.0f : 1.0f / frames;
}

// Checks whether a foot could be put on a target, in the creature's own sideways and forward axes.
// `offset` is filled in even when the answer is false.
bool uGh13::isInReach(u32 footJoint, const ZeVector3& foot, const ZeVector3& target,
                      ZeVector3& offset) const {
    const ZeVector3 d = target - foot;
    const ZeMatrix m = quatToMatrix(mQuat);
    // Both axes are flattened to the ground plane and normalised again, so a creature standing on
    // a slope measures the same horizontal reach.
    const ZeVector3 x = normalize(ZeVector3(m.row(0).x, 0.0f, m.row(0).z));
    const ZeVector3 z = normalize(ZeVector3(m.row(2).x, 0.0f, m.row(2).z));
    offset = ZeVector3(d.x * x.x + d.z * x.z, d.y, d.x * z.x + d.z * z.z);
    // The sideways axis is mirrored for the foot at joint 12, so the lopsided limits suit it. For
    // 1900 along the x axis the foot at joint 4 fails against 1800, while joint 12 gets -1900 and
    // passes. Height is returned but not limited.
    if (footJoint == 12)
        offset.x = -offset.x;
    return offset.x >= -2000.0f && offset.x <= 1800.0f && offset.z >= -2000.0f && offset.z <= 3000.0f;
}

// Kinds other than 0 and 1 cause no quake.
void uGh13::roar(u32 kind) {
    if (kind == 0)
        addQuake(mPos, 300, 10.0f, 8000, 500);
    else if (kind == 1)
        addQuake(mPos, 330, 15.0f, 15000, 1000);
}

// Puts an effect on the ground, with the surface material passed along. A negative joint means the
// creature's own position, using its up axis and the floor material already known; otherwise the
// ground under the joint is searched for.
void uGh13::requestGroundEffect(u32 id, s32 joint, const ZeVector3* offset) {
    sVelderEffect* fx = effects();
    if (!fx)
        return;
    if (joint < 0) {
        const ZeVector3 up = quatToMatrix(mQuat).row(1);
        fx->requestEffectKind4(id, mScrAdj.mFloorMaterial, &mPos, &up, nullptr, 0, 0, 0, 0);
        return;
    }
    ZeMatrix m;
    getJointMatrix(m, u32(joint));
    // The offset is in the joint's space, so it turns with the joint.
    const ZeVector3 at = offset ? transformPoint(*offset, m) : m.translation();
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 ground;
    ZePlane plane;
    // The search line starts 1000 above the point, so a foot sunk into the floor still finds it,
    // and reaches 10000 below. Without a hit no effect is requested.
    if (!collision || !collision->checkSegment(ZeLineSegment(at + ZeVector3(0.0f, 1000.0f, 0.0f),
                                                             at - ZeVector3(0.0f, 10000.0f, 0.0f)),
                                               &ground, &plane, nullptr, 0, kScrAdjAttribute))
        return;
    const ZeVector3 normal = plane.normal();
    const s32 material = testGround(ground, 100.0f, -100.0f);
    fx->requestEffectKind4(id, material, &ground, &normal, nullptr, 0, 0, 0, 0);
}

// Throws the energy out as 16 equal pickups. The division drops the remainder: 1000 gives 16
// pickups of 62, or 992 in all. Negative amounts count as 0 and spawn nothing.
void uGh13::dropEnergy(const ZeVector3& position, f32 amount) {
    const u32 whole = u32(std::max(0.0f, amount));
    if (whole == 0)
        return;
    sVelderMain* main = sVelderMain::getInstance();
    for (u32 i = 0; i < 16; ++i) {
        // Sideways speed ranges from -8 to 8 and upward speed from 15 to 35. Without the main
        // system both values are 0.5, so the pickups all go straight up at 25.
        const f32 a = main ? main->randomUnit() : 0.5f, b = main ? main->randomUnit() : 0.5f;
        uOm::spawnPickup(position, whole / 16, ZeVector3(-8.0f + 16.0f * a, 15.0f + 20.0f * b, 0.0f), 600,
                         false);
    }
}

// Plays a request from the creature's bank 0, then sets a parameter on that same request. The two
// variants below differ in where the sound is placed: at a fixed point or on a joint.
void uGh13::playSe(s32 request) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (!sound)
        return;
    rSoundRequest* bank = bankOf(*this, 0);
    sound->playSe(bank, request, this, this, 0);
    sound->setSeParam14(bank, request, this, 0.0f, 0);
}

void uGh13::playSeAt(s32 request, const ZeVector3& position) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (!sound)
        return;
    rSoundRequest* bank = bankOf(*this, 0);
    sound->playSeAt(bank, request, this, position, this, 0);
    sound->setSeParam14(bank, request, this, 0.0f, 0);
}

void uGh13::playSeJoint(s32 request, u32 joint) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (!sound)
        return;
    rSoundRequest* bank = bankOf(*this, 0);
    sound->playSeJoint(bank, request, this, this, s32(joint), this, 0);
    sound->setSeParam14(bank, request, this, 0.0f, 0);
}

// Spawns the broken-off armour as an object of its own. The shared template is copied first, so
// the position and joint written here do not carry over to later debris.
void uGh13::spawnLegDebris(u32 joint) {
    cObjSetRecord record = sDebrisTemplate;
    gharl_model::setRecordPosition(record, mPos);
    record.mParam[0] = joint;
    uCharacter* debris = nullptr;
    // Both the result and the pointer are tested before the object is used; a failed spawn just
    // means no debris.
    if (!spawnFromSetRecord(record, &debris) || !debris)
        return;
    debris->mpGenerator = this;
    // The joint is handed over a second time as a member, and only when the object really is a
    // `uOm4019`.
    if (auto* armour = zeCast<uOm4019>(debris))
        armour->mJointBase = s32(joint);
}
