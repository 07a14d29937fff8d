/*
 * Drives a heavy armoured creature that rolls, shoots, breaks apart and moves through lava, with
 * two variants that reuse its code. Most behaviour hangs on the action number, which packs a mode
 * and an action: damage filters, foot effects and joint lifting all ask it whether the creature is
 * rolling. Hits pass through the filters, then wear down body parts, and breakParts later hides
 * the broken ones and drops pickups. The lava effect is started by one action, kept alive or ended
 * by update, and guarded by mIsLavaEfc. The last variant replaces the shot, roll and landing
 * effects with ones chosen by lava, deep water or ground.
 */
#include "uGh15.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cHitUniqueID.h"
#include "cMissionStage.h"
#include "sCollision.h"
#include "sNetwork.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uOm.h"

#include <cmath>
#include <iterator>

namespace {

constexpr u32 kEffectIds15[] = {0x4000096, 0x40000FF, 0x75,      0x76,      0x2,       0x73,      0x400013A,
                                0x111,     0x112,     0x19,      0xA9,      0xAA,      0xAB,      0xAC,
                                0xAD,      0x5000081, 0x4000094, 0x4000095, 0x4000093, 0x4000091, 0x9000009,
                                0x7000017, 0xA000010, 0x8000028, 0xA000011, 0x8000029, 0x113};
constexpr auto kEffectIdsA3 = gharl_model::joinIds(
    kEffectIds15, {0x400011C, 0x400018A, 0x4000192, 0x4000193, 0x4000194, 0x4000195, 0x4000196, 0x4000197});
// Catches an id lost or added by accident: 27 of the base list plus 8 of the variant make 35.
static_assert(std::size(kEffectIds15) == 27 && std::size(kEffectIdsA3) == 35);
constexpr auto kEffects15 = packEffectIds(kEffectIds15);
constexpr auto kEffectsA3 = packEffectIds(kEffectIdsA3);

// The base creature and the last variant share all values but life and energy, 9000 and 200
// against 18000 and 300.
cCharParamData makeGh15Param(s32 life, s32 energy) {
    cCharParamData r = gharl_model::paramRecord({.mLifeMax = life,
                                                 .mEnergyMax = energy,
                                                 .mWeight = 3000,
                                                 .mAnchorReaction = 3,
                                                 .mDestructionLevel = 0x3676,
                                                 .mShrinkPointMax = 4000,
                                                 .mShrinkPointRecover = 10,
                                                 .mBlownPointMax = 4000,
                                                 .mBlownPointRecover = 10,
                                                 .mAttackRange = {1500, 4000, 8000},
                                                 .mViewRange = 12000,
                                                 .mViewAngle = 1024,
                                                 .mDetectionRange = 8000,
                                                 .mLostTimeLimit = 240,
                                                 .mCoreHitEnergyValue = 40,
                                                 .mDieEnergyValue = 80,
                                                 .mFearLimit = 100,
                                                 .mTerritory = 20000,
                                                 .mHearingRange = 5000,
                                                 .mPatrolArea = 3000,
                                                 .mCoreRatio = {150, 150, 150},
                                                 .mDefeatScore = 500,
                                                 .mSecondScore = 500});
    // Each breakable part starts with its own 1000 life, separate from the creature's.
    for (u32 i = 0; i < uGh15::kBodyPartNum; ++i)
        r.mPartsLife[i] = 1000;
    return r;
}

cShellA3Param gh15BlastRecord(f32 timer, f32 radius, f32 speed, f32 acceleration, u32 destruction) {
    // Zeroed first, so the fields not set below are 0.
    cShellA3Param r{};
    r.mParam = uGharl::attackRecord(300, 2000, 1500, 0, 10, 5.0f, 0, 0, 0x10030, destruction);
    r.mMoveTimer = timer;
    r.mHitRadius = radius;
    r.mSpeed = speed;
    r.mAcceleration = acceleration;
    return r;
}

GharlModelFiles gh15Files(const char* model, const char* motion, const char* collision, const char* sound,
                          const u8* effects, u32 size) {
    return {0, model, motion, collision, sound, effects, size, nullptr, nullptr, 0};
}

// Row 2 of the rotation matrix is the body's forward axis, as row 1 is its up axis in liftJoint.
// Without rotation this gives (0, 0, 1).
ZeVector3 forwardOf(const ZeQuaternion& q) { return quatToMatrix(q).row(2); }

constexpr uGharl::DieEffects kGh15Death = {.mFrozenStart = 0x9000009,
                                           .mFrozenStartFlags = uGharl::kDieEffectFlags,
                                           .mStart = 0x7000017,
                                           .mStartFlags = uGharl::kDieEffectFlags,
                                           .mFrozenStartSe = 35,
                                           .mStartSe = 28,
                                           .mFrozenBody = 0xA000010,
                                           .mFrozenBodyAt = 0xA000011,
                                           .mBody = 0x8000028,
                                           .mBodyAt = 0x8000029,
                                           .mFrozenBodySe = 36,
                                           .mBodySe = 29};

}  // namespace

const GharlModelFiles uGh15::sFiles15 =
    gh15Files("model\\gh\\gh15\\gh15", "motion\\gh\\gh15\\gh15", "collision\\gh\\gh15\\gh15",
              "GH\\GH_1500\\GH_1500", kEffects15.data(), u32(kEffects15.size()));
const cCharParamData uGh15::sParam15 = makeGh15Param(9000, 200);
const cShellA3Param uGh15::sShot = gh15BlastRecord(15.0f, 60.0f, 16.0f, -0.4f, 16);
const cShellA3Param uGh15::sSideBlast = gh15BlastRecord(10000.0f, 100.0f, 0.0f, 0.0f, 16);
// The corners of a rectangle 500 wide and 800 long around the origin, listed in order round its
// edge.
const ZeVector3 uGh15::sSlopeProbe[cSlopeAdj::kProbeNum] = {
    {250.0f, 0.0f, 400.0f}, {-250.0f, 0.0f, 400.0f}, {-250.0f, 0.0f, -400.0f}, {250.0f, 0.0f, -400.0f}};
// Five vertical segments, each 120 long, at the centre, both sides and both ends; the last two
// rows are empty and fill the table.
const uCharacter::WaterProbe uGh15::sWaterProbes15[kWaterProbeNum] = {
    waterProbe(1, {0.0f, 60.0f, 0.0f}, {0.0f, -60.0f, 0.0f}),
    waterProbe(1, {200.0f, 60.0f, 0.0f}, {200.0f, -60.0f, 0.0f}),
    waterProbe(1, {-200.0f, 60.0f, 0.0f}, {-200.0f, -60.0f, 0.0f}),
    waterProbe(1, {0.0f, 60.0f, 300.0f}, {0.0f, -60.0f, 300.0f}),
    waterProbe(1, {0.0f, 60.0f, -300.0f}, {0.0f, -60.0f, -300.0f}),
    waterProbe(0, {}, {}),
    waterProbe(0, {}, {})};

uGh15::uGh15() : uGh15(sResMan15) {}

// Lets a variant bring its own resource set while the rest of the setup stays shared. A variant's
// constructor body runs after this one and may overwrite the adjuster and the record.
uGh15::uGh15(cResMan& set) {
    mpResMan = &set;
    setBlendNum(3);
    mScrAdj.setup(360.0f, 0.0f, ZeVector3(), sNetwork::isOnlinePlay() ? 0x6000u : 0x18F400u, 1);
    applyCharParam(&sParam15);
    // The size passed is in bytes, not in rows.
    setWaterProbes(sWaterProbes15, u32(sizeof(sWaterProbes15)));
    mDmgDir = 0;
}

uGh15::~uGh15() { gharl_model::releaseResourcesOnce(*this, sResMan15, sFiles15); }

void uGh15::releaseResources() { gharl_model::releaseResources(sResMan15, sFiles15); }

void uGh15::registerProperties(ZePropertyList& list) {
    uGh09::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "uGh15");
    list.add(P("mResMan", P::TypeClass, 0, this, mpResMan));
    list.add(P("mIsLavaEfc", P::TypeBool, 0, this, &mIsLavaEfc));
    list.addPageEnd(this);
}

bool uGh15::isRollAttack() const {
    // The low byte is the mode and the next byte the action: 0x4301 is mode 1, action 67. An idle
    // creature is sorted out by the kNoAction test below, so its bytes are never taken for a real
    // pair.
    const u8 mode = u8(mActNo), action = u8(mActNo >> 8);
    if (mActNo == kNoAction || mode != 1)
        return false;
    if ((action >= 7 && action <= 9) || action == 65 || action == 66)
        return true;
    // These three contain a roll for part of their course only, so the flag has to confirm it.
    return (action == 16 || action == 17 || action == 67) && mIsAppearRolling;
}

void uGh15::applyStageScale() {
    // Two stages fix the size at 1.2 or 0.875; anywhere else each creature draws its own.
    const u32 stage = cMissionStage::getStageNo();
    if (stage == kStageBoss)
        setScale(1.2f, 1.2f, 1.2f, 1.2f);
    else if (stage == kStageSmall)
        setScale(0.875f, 0.875f, 0.875f, 0.875f);
    else
        setRandomSize();
}

// Once at the start: the idle motion and layer 2's held pose; the kind picks the first action (1, 6 and 7
// drop in hidden, 2 and 3 roll in, 4 surfaces from the lava, 16-18 lie dead as corpses); the stage's size,
// the slope adjuster; killed without a set.
void uGh15::initRoutine() {
    startRoutine();
    uModel::setMotion(0, 0, 10.0f, 0.0f, 1.0f, uModel::Motion::AttrNoRoot);
    uModel::setMotion(2, 81, 10.0f, 0.0f, 1.0f, uModel::Motion::AttrHold);
    switch (mKind) {
    case 1:
    case 6:
    case 7:
        requestAction(0, 149);
        setTrans(false);
        // A creature waiting to drop in is unseen and must not be pushed or hit either, so all
        // three colliders sleep with the display.
        mScrAdj.mSleep = mObjAdj.mSleep = mHit.mSleep = true;
        break;
    case 2:
    case 3:
        requestAction(1, 7);
        break;
    case 4:
        requestAction(1, 67);
        break;
    case 16:
    case 17:
    case 18:
        // Kinds 16, 17 and 18 give actions 131, 132 and 133.
        requestAction(4, u8(131 + (mKind - 16)));
        mStatus |= StatusAbyss | StatusDead | StatusMechDied;
        mLife = 0.0f;
        break;
    default:
        break;
    }
    applyStageScale();
    // The angles are in radians: 45 degrees and 1.5 degrees.
    mSlopeAdj.setup(sSlopeProbe, 0.7853982f, 0.02617994f);
    if (!mpResMan || !mpResMan->getItem())
        kill();
}

void uGh15::update() {
    uGh09::update();
    const bool isDiving = mRno1 == 1 && mRno2 == 64;
    // Layer 2 holds motion 81 except during action 64 of mode 1. Comparing the number first keeps
    // the motion from being restarted on every update.
    if (!isDiving && getMotion(2).getMotionNo() != 81)
        uModel::setMotion(2, 81, 0.0f, 0.0f, mBaseMotSpd, uModel::Motion::AttrHold);
    if (!mIsLavaEfc)
        return;
    // Stays -1 in any jump phase other than the two below, which ends the lava effect. On the
    // ground the adjuster already knows the material; off it, a probe from 800 above to 800 below
    // finds it.
    s32 material = -1;
    if (mJump.mRno == cJump::PhaseGround)
        material = mScrAdj.mFloorMaterial;
    else if (mJump.mRno == cJump::PhaseOff)
        material = testGround(mPos, 800.0f, -800.0f);
    // The flag is raised anew on each update over lava. Once the floor is something else,
    // mIsLavaEfc drops and the test above returns early from then on.
    if (material == s32(kLavaMaterial))
        mSynchroFlag |= kSynchroLava;
    else
        mIsLavaEfc = false;
}

s32 uGh15::filterDamageByNode(s32 damage, u32 node, const cHitParam& /*record*/) {
    // Nodes 20-24 let 60% through and the other body nodes 20%: 100 damage becomes 60 on node 22
    // and 20 on node 10, while node 0 takes it whole. The cast cuts fractions off, so 4 damage on
    // node 10 becomes 0.
    if (node >= 1 && node <= 26)
        damage = s32(f32(damage) * (node >= 20 && node <= 24 ? 0.6f : 0.2f));
    // A rolling creature takes no damage at any node.
    return isRollAttack() ? 0 : damage;
}

s16 uGh15::filterShrink(s16 value, u32 node, const cHitParam& /*record*/) {
    f32 v = f32(value);
    if (node >= 1 && node <= 26)
        v *= node >= 20 && node <= 24 ? 0.6f : 0.5f;
    // The factors multiply. A value of 1000 on node 10 becomes 500, and 250 during a roll; unlike
    // damage, it is not cancelled outright.
    if (isRollAttack())
        v *= 0.5f;
    // The cockpit character in this action keeps a fifth of what is left: 500 becomes 100.
    if (isCockpitChar() && mRno1 == 2 && mRno2 == 64)
        v *= 0.2f;
    return s16(v);
}

bool uGh15::damagePartHook(u32 node, s32 damage, u32 /*flags*/, u32 /*flags2*/) {
    // Only the low byte names the node; higher bits are masked off before the range test.
    const u32 kind = node & 0xFF;
    if (kind >= kBodyPartKindFirst && kind < kBodyPartKindFirst + kBodyPartNum) {
        const u32 part = kind - kBodyPartKindFirst;
        // A part already broken takes no more. The amount is passed as a signed change, so a hit
        // of 50 arrives as -50.
        if (!isPartsBreak(part))
            damagePart(part, -damage);
    }
    return true;
}

f32 uGh15::getLavaDamage() const {
    const u8 mode = u8(mActNo), action = u8(mActNo >> 8);
    const bool isSubmerged = mActNo != kNoAction && mode == 1 && action >= 65 && action <= 67;
    // The request counts as well as the running action, so the creature is already spared between
    // asking for action 67 and starting it.
    const bool isSurfacing = mActReqNo != kNoAction && u8(mActReqNo) == 1 && u8(mActReqNo >> 8) == 67;
    return isSubmerged || isSurfacing ? 0.0f : uGharl::getLavaDamage();
}

void uGh15::breakParts() {
    if (mControlStatus == ControlPlayer)
        return;
    for (u32 i = 0; i < kBodyPartNum; ++i) {
        if (!takePartsBreakRequest(i))
            continue;
        // Each part has two display groups, 30 apart: breaking part 2 hides 7 and 37.
        setPartsDisp(5 + i, false);
        setPartsDisp(35 + i, false);
        cHitTree::Node* node = mHit.getNode(kBodyPartKindFirst + i);
        if (node)
            node->mEntry = false;
        // Fallbacks for a missing node or unusable hit data: the creature's position, and straight
        // up.
        ZeVector3 at = mPos;
        ZeVector3 dir = kUp;
        if (node) {
            node->getShapeCenter(at);
            const cHit::DmgInfo* info = mHit.mpDmgInfo;
            // The stored hit may belong to another node, so its direction is used only when it
            // struck this part.
            if (info && info->NodeNo == kBodyPartKindFirst + i) {
                const f32 l = length(info->DmgVec);
                // Guards the division: a hit vector of nearly no length keeps the upward
                // direction.
                if (l >= 1.1920929e-7f)
                    dir = info->DmgVec * (1.0f / l);
            }
        }
        uOm::spawnPickups(at, kPartBreakEnergy, dir * 20.0f, 16);
    }
}

// The sparks and sounds of a hit: the core (0) smokes; an armour node (20-24) once its part is broken
// shows the wound's effects; the other body nodes (up to 26) the armour's spark.
void uGh15::reactToHit(cHitTree::Node* node, bool isAlt) {
    const s32 index = node ? mHit.indexOf(node) : -1;
    if (index < 0)
        return;
    sVelderSound* sound = sVelderSound::spInstance;
    ZeVector3 at = mPos;
    const auto play = [&](rSoundRequest* bank, s32 no) {
        if (sound)
            sound->playSeAt(bank, no, this, at, this, 0);
    };
    rSoundRequest* own = bankOf(*this, 0);
    if (index == 0) {
        spawnHitSmoke(0, &at);
        play(getCommonSeBank(), 0);
    } else if (index >= 20 && index <= 24 && (mMomentFlag & kMomentPartBroken)) {
        const cHit::DmgInfo* info = mHit.mpDmgInfo;
        s8 joint = -1;
        ZeVector3 local;
        // The local place is not used further; the call serves to find out whether the hit has a
        // joint. Missing hit data leaves joint at -1 too, so info is known to be valid after the
        // test below.
        if (info)
            cHit::toJointLocal(node, info->DmgPos, joint, local);
        if (joint < 0)
            return;
        at = info->DmgPos;
        if (sVelderEffect* fx = effects()) {
            fx->requestEffect(25, &at, nullptr, nullptr, 0, 0, 0, 0);
            // Each of the five nodes has its own wound effect: node 22 asks for 171. The ids
            // 169-173 stand in the effect list as 0xA9-0xAD.
            fx->requestEffect(u32(169 + (index - 20)), nullptr, nullptr, this, 0, kEffectAttached, 0, 0);
        }
        play(own, 90);
        play(getCommonSeBank(), 5);
    } else if (index <= 26) {
        // Nodes 20-24 also end up here while their part is not broken.
        if (isAlt)
            uCharacter::spawnHitEffect(node, 115, &at);
        else
            spawnAttackHitEffect(node, 115, &at);
        play(getCommonSeBank(), 13);
    }
    // Heard on top of the branch's own sound, and alone for nodes above 26. The early returns
    // above skip it.
    play(getCommonSeBank(), 112);
}

s32 uGh15::getEffectId(u32 kind) const {
    // The result -1 means no effect. Steps are left out during a roll and outside the normal
    // update.
    if (mRno0 != RoutineUpdate || isRollAttack() || isRollTurn())
        return -1;
    if (mActReqNo != kNoAction) {
        const u8 mode = u8(mActReqNo), action = u8(mActReqNo >> 8);
        // An action that is requested but not yet started silences the steps too: 0x9500 is mode
        // 0, action 149. Mode 4 does so with any action.
        if (mode == 4 || (mode == 0 && (action == 144 || action == 149 || action == 240)) ||
            (mode == 1 && (action == 6 || action == 19 || action == 21)))
            return -1;
    }
    if (kind != 7 && kind != 11 && kind != 15 && kind != 19 && kind != 25 && kind != 29)
        return -1;
    const cGameAreas* area = cGameAreas::getInstance();
    if (mControlStatus == ControlPlayer && area && area->isDeepUnderWater(mPos))
        return 0x400011C;
    return 0x4000096;
}

void uGh15::onEffectRequested(u32 kind, const ZeVector3& position, const ZeVector3& /*normal*/,
                              s32 /*material*/) {
    // The player's own creature answers with a foot vibration on the pad and leaves the camera
    // alone.
    if (mControlStatus == ControlPlayer) {
        requestPadVibEntry(PadVibFoot);
        return;
    }
    // The kinds are those getEffectId accepts, in pairs of rising strength: the camera shake is 5,
    // 10 and 15.
    if (kind == 7 || kind == 11) {
        requestCamQuakeAt(kUp, 4, 5.0f, position, 1, 500.0f);
        requestPadVibAt(1, 20000, 10000, 4, position, 0, 500.0f);
    } else if (kind == 15 || kind == 19) {
        requestCamQuakeAt(kUp, 4, 10.0f, position, 1, 500.0f);
        requestPadVibAt(1, 25000, 15000, 4, position, 0, 500.0f);
    } else if (kind == 25 || kind == 29) {
        requestCamQuakeAt(kUp, 5, 15.0f, position, 2, 500.0f);
        requestPadVibAt(1, 30000, 20000, 5, position, 0, 500.0f);
    }
}

s32 uGh15::getDownEffectId(u32 /*param*/) const {
    const cGameAreas* area = cGameAreas::getInstance();
    return area && area->isDeepUnderWater(mPos) ? 0x4000120 : 0x40000FF;
}

void uGh15::afterTransform() {
    // The joints must have their world matrices before they can be lifted.
    uGh09::afterTransform();
    if (isRollAttack() || isRollTurn())
        return;
    Joint* front = getJoint(2);
    Joint* back = getJoint(3);
    // Both joints are needed; with one missing, neither is moved.
    if (!front || !back)
        return;
    liftJoint(*front, 100.0f);
    liftJoint(*back, 160.0f);
}

void uGh15::liftJoint(Joint& joint, f32 reach) {
    const sCollision* collision = sCollision::spInstance;
    if (!collision)
        return;
    const ZeVector3 up = normalize(quatToMatrix(mQuat).row(1));
    const ZeVector3 at = joint.mWorldMat.translation();
    const ZeVector3 bottom = at - up * reach;
    ZeVector3 hit;
    // Searches along the body's own up axis, from reach above the joint to reach below. Without a
    // floor there the joint keeps its animated place.
    if (!collision->checkSegment(ZeLineSegment(at + up * reach, bottom), &hit, nullptr, nullptr, 1,
                                 kScrAdjAttribute))
        return;
    // Raises the joint until it is reach above the floor. With reach 100 and the floor 30 below
    // the joint, the lift is 70; with the floor 20 above it, the raw 120 is capped to 100. The
    // division is reached only when l exceeds reach, so never with a zero length.
    ZeVector3 lift = hit - bottom;
    const f32 l = length(lift);
    if (l > reach)
        lift = lift * (reach / l);
    // Changes this joint's translation alone; its rotation stays, and no other joint's matrix is
    // touched here.
    joint.mWorldMat.setRow(3, at + lift, 1.0f);
}

void uGh15::onDieStart() { playDieStart(kGh15Death); }

void uGh15::onDieBody(const ZeVector3* position) { playDieBody(kGh15Death, position); }

void uGh15::onAction7A() {
    // The first call starts the motion and returns, so the end of the motion is not tested before
    // it has begun.
    if (mRno3 == 0) {
        static constexpr u16 kMotions[4] = {100, 101, 103, 102};
        uModel::setMotion(0, kMotions[nextRandomOr10() & 3], 20.0f, 0.0f, mBaseMotSpd, kAttrAction);
        // An effect still running from before is kept and not started a second time. From here on,
        // update decides how long it lasts.
        if (!mIsLavaEfc) {
            ZeVector3 lava;
            getLavaPos(lava);
            if (sVelderEffect* fx = effects()) {
                fx->requestEffectKind4(0x400013A, 0, &lava, nullptr, nullptr, 0, 0, 0, 0);
                fx->requestEffect(273, nullptr, nullptr, this, 0, kSynchroLava, 0, 0);
                fx->requestEffect(274, nullptr, nullptr, this, 0, kSynchroLava, 0, 0);
            }
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->playSeByNameAt(kMagmaBank, 8, this, lava, this, 0);
            mSynchroFlag |= kSynchroLava;
            mIsLavaEfc = true;
        }
        mStatus |= kStatusBusy;
        // A random 37 gives 37 % 15 + 15 = 22.
        mFTimer0 = f32(nextRandomOr10() % 15 + 15);
        mRno3 = 1;
        return;
    }
    mFTimer0 -= frameStep();
    // Whichever comes first, the timer or the motion's end, gives control back by clearing the
    // lava and busy bits.
    if (mFTimer0 <= 0.0f || isMotionEnded()) {
        mUCharFlag0 &= ~kFlag0InLava;
        mStatus &= ~kStatusBusy;
    }
}

void uGh15::onAction7B() {
    if (mRno3 == 0) {
        uModel::setMotion(0, (nextRandomOr10() & 1) ? 117 : 118, 20.0f, 0.0f, mBaseMotSpd, kAttrAction);
        // mRno3 has to leave 0 through this call, or the motion would start over on every pass.
        enterBusy(1);
    } else if (isMotionEnded()) {
        const ZeVector3 at = mPos + ZeVector3(0.0f, 210.0f, 0.0f);
        const ZeVector3 dir = forwardOf(mQuat);
        if (sVelderEffect* fx = effects())
            fx->requestEffect(275, &at, &dir, nullptr, 0, 0, 0, 0);
        // Cleared before the death state, so update stops renewing the lava effect.
        mIsLavaEfc = false;
        setDieState();
    }
}

ZeVector3 uGh15::shootFromJoint(u32 joint) {
    const ZeMatrix* world = getJoint(joint) ? getWorldMatrix(s32(joint)) : nullptr;
    // A missing joint makes the shot leave from the creature's position.
    const ZeVector3 at = world ? world->row(3) : mPos;
    // The shell starts 10 above the joint, but the plain joint position is returned, so callers
    // place their effects without that lift.
    gharl_model::addShell(new uShellEffectA3(at + ZeVector3(0.0f, 10.0f, 0.0f), mTargetPos, this, this,
                                             &sShot, 9, 0, 0, uShellEffectA3::kOwnRadius),
                          mControlStatus);
    return at;
}

void uGh15::fireFromJoint(u32 joint, u32 effect) {
    const ZeVector3 at = shootFromJoint(joint);
    const ZeVector3 dir = forwardOf(mQuat);
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind4(effect, effectMaterial(mScrAdj.mFloorMaterial), &at, &dir, nullptr, 0, 0, 0,
                               0);
    requestCamQuakeAt(kUp, 20, 100.0f, mPos, 4, 500.0f);
    requestPadVibAt(1, 55000, 40000, 25, at, 0, 500.0f);
}

void uGh15::spawnRollHitShells() {
    const ZeMatrix world = quatToMatrix(mQuat);
    // The offsets are turned by the body's rotation without mPos being added; the shells get mPos
    // as their start instead.
    for (const ZeVector3& v : {ZeVector3(350.0f, 200.0f, 0.0f), ZeVector3(-350.0f, 250.0f, 0.0f)})
        gharl_model::addShell(new uShellEffectA3(mPos, transformVector(v, world), this, this, &sSideBlast, 2,
                                                 2, 0, uShellEffectA3::kOwnRadius),
                              mControlStatus);
    mSynchroFlag |= kSynchroRoll;
}

void uGh15::updateRollGroundEffect() {
    mFTimer1 -= frameStep();
    // The timer also runs in the air and is reset only by an effect, so the first touch after a
    // long flight raises dust at once.
    if (mFTimer1 > 0.0f || !(mScrAdj.mHitFlag & cScrAdj::HitAnySurface))
        return;
    const s32 material = effectMaterial(testGround(mScrAdj.mHitPos, 800.0f, -800.0f));
    const ZeVector3 dir = forwardOf(mQuat);
    const bool isHidden = mRno1 == 1 && mRno2 == 65;
    const ZeVector3 offset;
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind4(isHidden ? 0x4000092 : 0x4000093, material, &offset, &dir, this, 0, 0, 0, 0);
    mFTimer1 = 5.0f;
}

void uGh15::updateRollRumble() {
    // Shares mFTimer0 with lavaQuake; calling both in one frame would count it down twice.
    mFTimer0 -= frameStep();
    if (mFTimer0 > 0.0f)
        return;
    rumble(30000, 20000, 10, 50.0f);
    mFTimer0 = 10.0f;
}

void uGh15::rumble(u16 start, u16 end, u16 time, f32 scale) {
    // The player feels it through the pad alone, at full strength; others shake camera and pad
    // from the creature's position.
    if (mControlStatus == ControlPlayer) {
        requestPadVibIfPlayer(1, start, end, time, 0);
    } else {
        requestCamQuakeAt(kUp, time, scale, mPos, 4, 500.0f);
        requestPadVibAt(1, start, end, time, mPos, 0, 500.0f);
    }
}

void uGh15::lavaQuake() {
    mFTimer0 -= frameStep();
    if (mFTimer0 > 0.0f)
        return;
    requestCamQuakeAt(kUp, 10, 60.0f, mPos, 4, 500.0f);
    requestPadVibAt(1, 35000, 25000, 10, mPos, 0, 500.0f);
    mFTimer0 = 10.0f;
}

s32 uGh15::getRollMaterial() const {
    if (mJump.mRno == cJump::PhaseGround)
        return mScrAdj.mFloorMaterial;
    // Off the ground it looks 500 up and down. In other jump phases -1 reports no floor, which the
    // landing effect relies on.
    if (mJump.mRno == cJump::PhaseOff)
        return testGround(mPos, 500.0f, -500.0f);
    return -1;
}

void uGh15::spawnRollLanding() {
    requestCamQuakeAt(kUp, 20, 80.0f, mPos, 5, 500.0f);
    requestPadVibAt(1, 35000, 20000, 20, mPos, 0, 500.0f);
    const s32 material = getRollMaterial();
    const ZeVector3 at = mScrAdj.mHitPos;
    const ZeVector3 normal(mScrAdj.mHitPlane.x, mScrAdj.mHitPlane.y, mScrAdj.mHitPlane.z);
    // The shake above happens on any landing, while the dust needs a known floor.
    if (sVelderEffect* fx = effects(); fx && material >= 0)
        fx->requestEffectKind4(0x4000091, effectMaterial(material), &at, &normal, nullptr, 0, 0, 0, 0);
}

void uGh15::renewRollAttackId() {
    // A fresh id makes the next contacts of the roll count as a new attack. Nothing happens when
    // the node is missing.
    if (cHitTree::Node* node = mHit.getNode(kSwimNode))
        node->mUniqueID = cHitUniqueID::newId();
}

// The variants.

const GharlModelFiles uGh95::sFiles95 = [] {
    // Copies a table defined earlier in this file, which is therefore initialised first; moving
    // this above it would copy an unfilled table.
    GharlModelFiles files = uGh15::sFiles15;
    files.mpModel = "model\\gh\\gh15\\gh95";
    return files;
}();

uGh95::~uGh95() { gharl_model::releaseResourcesOnce(*this, sResMan95, sFiles95); }

void uGh95::releaseResources() { gharl_model::releaseResources(sResMan95, sFiles95); }

const GharlModelFiles uGhA3::sFilesA3 =
    gh15Files("model\\gh\\gh15\\gh15", "motion\\gh\\gha3\\gha3", "collision\\gh\\gha3\\gha3",
              "GH\\GH_1500\\GH_A3", kEffectsA3.data(), u32(kEffectsA3.size()));
const cCharParamData uGhA3::sParamA3 = makeGh15Param(18000, 300);
// Rows 2 and 3 repeat rows 0 and 1 with the second value set to 0.
const CameraViewParam uGhA3::sCameraViews[kCameraViewNum] = {{400.0f, 400.0f, 300.0f, 0.0f, 420.0f},
                                                             {1000.0f, 1000.0f, 300.0f, 0.0f, 410.0f},
                                                             {400.0f, 0.0f, 300.0f, 0.0f, 420.0f},
                                                             {1000.0f, 0.0f, 300.0f, 0.0f, 410.0f}};

uGhA3::uGhA3() : uGh15(sResManA3) {
    // Runs after the base constructor and overrides its adjuster radius of 360 and its parameter
    // record. The water probes and blend count set there remain.
    mScrAdj.setup(240.0f, 0.0f, ZeVector3(), sNetwork::isOnlinePlay() ? 0x6000u : 0x18F400u, 1);
    applyCharParam(&sParamA3);
}

uGhA3::~uGhA3() { gharl_model::releaseResourcesOnce(*this, sResManA3, sFilesA3); }

void uGhA3::releaseResources() { gharl_model::releaseResources(sResManA3, sFilesA3); }

const CameraViewParam* uGhA3::getCameraViewTable(u32& count) const {
    count = kCameraViewNum;
    // The table is static, so the caller must not free it, and count gives its length.
    return sCameraViews;
}

void uGhA3::fireFromJoint(u32 joint, u32 effect) {
    const ZeVector3 at = shootFromJoint(joint);
    ZeVector3 ground = at;
    // Looks for the floor from 200 above the joint to 100 below; ground starts as the joint's
    // position in case the ray finds nothing.
    const s32 material =
        castRay(at + ZeVector3(0.0f, 200.0f, 0.0f), at - ZeVector3(0.0f, 100.0f, 0.0f), &ground);
    const ZeVector3 dir = forwardOf(mQuat);
    cGameAreas* area = cGameAreas::getInstance();
    if (sVelderEffect* fx = effects()) {
        // Lava is asked first, so it wins where deep water would also apply.
        if (material == s32(kLavaMaterial)) {
            const ZeVector3 raised = at + ZeVector3(0.0f, 200.0f, 0.0f);
            fx->requestEffectKind4(0x4000162, material, &raised, &dir, nullptr, 0, 0, 0, 0);
        } else if (area && area->isDeepUnderWater(at)) {
            fx->requestEffectKind4(0x400011D, 9, &at, &dir, nullptr, 0, 0, 0, 0);
            ZeVector3 cross;
            // A second effect appears at the water's surface, but only if the surface lies on the
            // same stretch: with the joint at height 0, between 200 and -100.
            if (area->getWaterCrossing(cross, at + ZeVector3(0.0f, 200.0f, 0.0f),
                                       at - ZeVector3(0.0f, 100.0f, 0.0f)))
                fx->requestEffectKind4(0x4000113, 9, &cross, &kUp, nullptr, 0, 0, 0, 0);
        } else {
            fx->requestEffectKind4(effect, material, &ground, &dir, nullptr, 0, 0, 0, 0);
        }
    }
    requestCamQuakeIfPlayer(kUp, 20, 100.0f, 4);
    requestPadVibIfPlayer(1, 55000, 40000, 25, 0);
}

void uGhA3::updateRollGroundEffect() {
    mFTimer1 -= frameStep();
    if (mFTimer1 > 0.0f || !(mScrAdj.mHitFlag & cScrAdj::HitAnySurface))
        return;
    const s32 material = testGround(mScrAdj.mHitPos, 800.0f, -800.0f);
    const ZeVector3 dir = forwardOf(mQuat);
    cGameAreas* area = cGameAreas::getInstance();
    if (sVelderEffect* fx = effects()) {
        if (material == s32(kLavaMaterial)) {
            const ZeVector3 offset(0.0f, 200.0f, 0.0f);
            fx->requestEffectKind4(0x4000195, material, &offset, &dir, this, 0, 0, 0, 0);
        } else if (area && area->isDeepUnderWater(mPos)) {
            // Placed by world position with no unit attached, so this cloud stays behind as the
            // creature rolls on. The lava and ground effects pass an offset and the creature
            // itself.
            fx->requestEffectKind4(0x400018A, 33, &mPos, &dir, nullptr, 0, 0, 0, 0);
            ZeVector3 cross;
            if (area->getWaterCrossing(cross, mPos + ZeVector3(0.0f, 250.0f, 0.0f),
                                       mPos - ZeVector3(0.0f, 50.0f, 0.0f)))
                fx->requestEffectKind4(0x4000192, 9, &cross, &kUp, nullptr, 0, 0, 0, 0);
        } else {
            const ZeVector3 offset;
            fx->requestEffectKind4(0x4000093, material, &offset, &dir, this, 0, 0, 0, 0);
        }
    }
    mFTimer1 = 5.0f;
}

// The roll's landing of the player's form: its dust by lava, deep water (with the splash at the surface) or
// ground, with the player's camera shake and pad vibration.
void uGhA3::spawnRollLanding() {
    const s32 material = getRollMaterial();
    const ZeVector3 at = mScrAdj.mHitPos;
    const ZeVector3 normal(mScrAdj.mHitPlane.x, mScrAdj.mHitPlane.y, mScrAdj.mHitPlane.z);
    cGameAreas* area = cGameAreas::getInstance();
    if (sVelderEffect* fx = effects()) {
        if (material == s32(kLavaMaterial)) {
            const ZeVector3 raised = at + ZeVector3(0.0f, 200.0f, 0.0f);
            fx->requestEffectKind4(0x4000196, material, &raised, &normal, nullptr, 0, 0, 0, 0);
        } else if (area && area->isDeepUnderWater(mPos)) {
            fx->requestEffectKind4(0x4000194, 33, &at, &normal, nullptr, 0, 0, 0, 0);
            ZeVector3 cross;
            if (area->getWaterCrossing(cross, mPos + ZeVector3(0.0f, 250.0f, 0.0f),
                                       mPos - ZeVector3(0.0f, 50.0f, 0.0f)))
                fx->requestEffectKind4(0x4000193, 9, &cross, &kUp, nullptr, 0, 0, 0, 0);
        } else if (material >= 0) {
            fx->requestEffectKind4(0x4000091, material, &at, &normal, nullptr, 0, 0, 0, 0);
        }
    }
    requestCamQuakeIfPlayer(kUp, 20, 80.0f, 5);
    requestPadVibIfPlayer(1, 35000, 20000, 20, 0);
}
