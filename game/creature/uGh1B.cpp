/*
 * Runs one arm of the generator boss as a state machine: mRno1 picks the mode, mRno2 the action in
 * it and mRno3 the step, with step 0 starting the motion and later steps waiting on its frames.
 * Each update first resets the hit and push-apart nodes and shows part 0, then runs the mode, so
 * an action must ask again in every call for whatever departs from that. The arm and the boss
 * share state through mpGh1A: the arm reads the boss's angle to the target and its dissolve flag,
 * sets its fade bits and clears its own slot there. Damage goes to the armour part or to the body
 * by hit kind, and whether part 0 shows decides which path can kill.
 */
#include "uGh1B.h"

#include "GameMath.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "cGameMission.h"
#include "cHitUniqueID.h"
#include "sInfoManager.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uGh1A.h"
#include "uOm.h"
#include "uOmRgParts.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr u32 kGh1BFlag1Down = 1u << 4;
constexpr u32 kGh1BFlag0Dissolved = 1u << 2, kGh1BFlag0Hidden = 1u << 30;
constexpr u32 kStatusWaiting = 1u << 8, kStatusFaded = 1u << 3, kStatusCounted = 1u << 28;
constexpr u32 kGh1BMomentSleepHit = 0x200, kMomentGuard = 0x8C0, kMomentAttackHurt = 0x400;
// Set on a motion layer by actDanger to hold it still, and cleared there when the hold runs out.
constexpr u32 kGh1BHoldBit = 0x10;
constexpr u32 kAttackNodeLive = 1u << 3;
constexpr u32 kGh1BStoryChapter = 10;
constexpr s16 kGh1BTurnHalf = 2048;
constexpr u32 kArmourPartFirst = 1, kArmourPartLast = 7;
constexpr u8 kDebrisSize = 2;
constexpr u32 kBreakJoint = 12, kGh1BBreakHitKind = 12;  // the common hit sound where the armour breaks
constexpr f32 kDangerHoldFrames = 4.0f;
constexpr f32 kGuardEnd = 244.0f;

// This one list feeds both the packed ids in sFiles and sEffectIds, so an effect added here
// reaches both.
constexpr u32 kGh1BEffectIds[] = {0xBD,       0xBE,       0x040000B1, 0x040000B2, 0x040000B3,
                                  0x040000B4, 0x06000059, 0x0600005A, 0x05000160};
constexpr auto kGh1BEffects = packEffectIds(kGh1BEffectIds);

// The two tables are a pair: a set requested in the first needs its release in the second. This
// set supplies the debris that breakParts throws.
constexpr bool (*kGh1BSpawnRequests[])() = {gharl_model::requestSpawnSet<uOmRgParts3a>};
constexpr void (*kGh1BSpawnReleases[])() = {uOmRgParts3a::releaseResources};

// Values the arm's records leave open: a heavy limb with one armour part.
cCharParamData makeGh1BParam() {
    // The armour life set here also serves restoreArmour, which copies it back from sParam, so a
    // change alters both the first armour and the regrown one.
    cCharParamData r = gharl_model::sightParam(3600, 1000, 10000, 30000, 10000);
    r.mPartsLife[0] = 1500;
    return r;
}

// Both reaction values are a tenth of the damage, so 300 points give 30 and 30. They are cut to 16
// bits, which limits how large a point value may be.
cHitParamRecord makeGh1BAttack(s32 point) {
    cHitParamRecord r{};
    r.Point = point;
    r.ShrinkPoint = s16(point / 10);
    r.BlownPoint = s16(point / 10);
    r.HitStopTimer = 4;
    return r;
}

void raiseStoryBit(u32 n) {
    if (cGameMission* mission = cGameMission::getRunning())
        mission->setChapterEventBit(n, kGh1BStoryChapter, n == 1);
}

}  // namespace

const GharlModelFiles uGh1B::sFiles{0,
                                    "model\\gh\\gh1B\\gh1B",
                                    "motion\\gh\\gh1B\\gh1B",
                                    "collision\\gh\\gh1B\\gh1B",
                                    "GH\\GH_1B00\\GH_1B00",
                                    kGh1BEffects.data(),
                                    u32(kGh1BEffects.size()),
                                    kGh1BSpawnRequests,
                                    kGh1BSpawnReleases,
                                    1};
// The size must match: kEffectNum has to equal the nine ids of the list, or this does not compile.
const std::array<u32, uGh1B::kEffectNum> uGh1B::sEffectIds = std::to_array(kGh1BEffectIds);
const cCharParamData uGh1B::sParam = makeGh1BParam();
// The order is the record index given to updateAttackWindow: 0 the slam, 1 the ground strikes, 2
// the sweep, 3 the stamp.
const cHitParamRecord uGh1B::sAttack[kAttackNum] = {makeGh1BAttack(100), makeGh1BAttack(300),
                                                    makeGh1BAttack(500), makeGh1BAttack(500)};

// Two blend layers are needed because the wait plays its danger motion on layer 1 over the plain
// wait on layer 0.
uGh1B::uGh1B() {
    mpResMan = &sResMan;
    setBlendNum(2);
    mScrAdj.setup(100.0f, 0.0f, ZeVector3(), getCollisionMask(), 1);
    applyCharParam(&sParam);
    mUCharFlag1 &= ~kFlag1Fall;
    setAttackParams(sAttack, kAttackNum);
    mIsDieForceCarbon = true;
    setLightMapScaleTable(mGhTint, kTintNum);
    mUCharFlag0 |= kGh1BFlag0Hidden;
}

uGh1B::~uGh1B() { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

void uGh1B::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uGharl::registerProperties(list);
    gharl_model::beginPages(*this, list, "Gh1B", "Gh1B Param");
    list.add(P("mWaitBlendAdd", P::TypeF32, 0, this, &mWaitBlendAdd));
    list.add(P("mWaitBlendDanger", P::TypeF32, 0, this, &mWaitBlendDanger));
    list.add(P("mDownTime", P::TypeF32, 0, this, &mDownTime));
    list.add(P("mpGh1A", P::TypeClassRef, P::FlagReference, this, &mpGh1A));
    list.add(P("mIsCore", P::TypeBool, 0, this, &mIsCore));
    list.add(P("mIsRecoverOK", P::TypeBool, 0, this, &mIsRecoverOK));
    gharl_model::endPages(*this, list, sResMan);
}

void uGh1B::getMotSeqNames(MotSeqName (&sequence)[kMotSeqNameNum],
                           MotSeqName (&event)[kMotSeqNameNum]) const {
    // The base fills the names first; the other way round it could overwrite the entry set below.
    uGharl::getMotSeqNames(sequence, event);
    sequence[0].mpName = "ATK HIT";
}

// Returns true only in the call that carries the blend past the danger mark, and then jumps it to
// 1. With the initial values of 0.01 and 0.5 it climbs for about fifty calls, returns true once,
// and afterwards clamps at 1 and returns false until something such as actFlinch resets the blend.
// A single step that reaches 1 directly also returns false.
bool uGh1B::raiseDangerBlend() {
    mWaitBlend += mWaitBlendAdd;
    if (mWaitBlend >= 1.0f) {
        mWaitBlend = 1.0f;
        return false;
    }
    if (mWaitBlend > mWaitBlendDanger) {
        mWaitBlend = 1.0f;
        return true;
    }
    return false;
}

u32 uGh1B::countCoreArms() const { return mpGh1A ? mpGh1A->countLiveArms() : 0; }

bool uGh1B::isGuardBroken() const {
    const f32 ratio = mLifeMax > 0.0f ? mLife / mLifeMax : 1.0f;
    return mGuardLifeRatio > 0.9f ? ratio < 0.5f : ratio < 0.0f;
}

// Spreads a turn of 512 units toward mFaceDir over n calls: n of 10 gives 51 units a call. An n of
// 0 or less is taken as 1, which avoids the division by zero.
void uGh1B::turnToFace(f32 n) {
    const f32 steps = n > 0.0f ? n : 1.0f;
    turnToward(getPos() + mFaceDir * 100.0f, s32(512.0f / steps), 0);
}

// Returns 3 when there is no boss or the target is not on this arm's side of it, 0 when the target
// is straight ahead, and otherwise 1 or 2. The signs are mirrored between the arms: with an angle
// of 40 from the arm, kind 0 gives 1 and kind 1 gives 2. The sweep and the stamp turn more slowly
// on 2.
u32 uGh1B::sideOfPlayer() const {
    const s32 a = getSignedAngleTo(mTargetPos);
    const s32 fromCore = mpGh1A ? mpGh1A->getSignedAngleTo(mTargetPos) : 0;
    if (mKind == 0) {
        if (!mpGh1A || fromCore >= 0)
            return 3;
        return a > 0 ? 1 : a < 0 ? 2 : 0;
    }
    if (!mpGh1A || fromCore <= 0)
        return 3;
    return a > 0 ? 2 : a < 0 ? 1 : 0;
}

// Undoes breakParts: the part's life, its pending request and broken flag, the visible pieces and
// their hit nodes go back together. A request left pending would let breakParts take it and break
// the new armour at once.
void uGh1B::restoreArmour() {
    mCharParam.mPartsLife[0] = sParam.mPartsLife[0];
    mIsPartsBreakReq[0] = false;
    setPartsBreak(0, false);
    setPartsDisp(true, kArmourPartFirst, kArmourPartLast);
    for (u32 n = kFirstArmourNode; n <= kLastArmourNode; ++n)
        setHitNodeState(n, 0, true, false, 0);
}

void uGh1B::placeAtTable() {
    // A kind outside the table uses the first arm's place instead of reading past the end.
    const u32 arm = mKind < kArmNum ? mKind : 0;
    setPos(ZeVector3(kArmPos[arm][0], kArmPos[arm][1], kArmPos[arm][2]));
}

void uGh1B::halfTurn() {
    ZeQuaternion q = getQuat();
    rotateQuatY12(q, kGh1BTurnHalf);
    setQuat(q);
}

void uGh1B::initRoutine() {
    uGharl::initRoutine();
    mWaitBlendAdd = 0.01f;
    mWaitBlendDanger = 0.5f;
    mDownTime = 90.0f;
    mIsCore = false;
    mIsRecoverOK = true;
    mWaitBlend = 0.0f;
    mGuardLifeRatio = 0.0f;
    mFramePair[0] = mFramePair[1] = mFramePairOld[0] = mFramePairOld[1] = 0;
    // Set before the requests below, so the object adjuster is awake and the routine has left its
    // first state when the rise is asked for.
    mRno0 = 1;
    mObjAdj.mSleep = false;
    setPartsDisp(9, false);
    // The table place and half turn are set only so that mFaceDir can be taken from the resulting
    // rotation. The last two lines put the arm back at the origin unrotated, as the rise motion
    // needs, so the direction must be computed before them.
    placeAtTable();
    halfTurn();
    const ZeMatrix m = quatToMatrix(getQuat());
    mFaceDir = normalize(transformVector(ZeVector3(0.0f, 0.0f, -1.0f), m));
    requestAction(0, 5);
    startMotion(pairedMotion(65, 66), 0.0f, 0.0f, 1.0f, 0x10);
    setPos(ZeVector3());
    setQuat(ZeQuaternion::identity());
}

void uGh1B::update() {
    uGharl::update();
    // The request is applied before runMode, so an action asked for earlier starts in this same
    // update.
    applyActionRequest();
    setObjAdjNodeActive(12, false);
    setObjAdjNodeActive(13, false);
    setHitNodeState(kSlamNode, 0, false, false, 0);
    for (u32 n = kFirstAttackNode; n <= kLastAttackNode; ++n)
        setHitNodeState(n, 0, false, false, 0);
    // mIsCore swaps the targets: the nodes up to the last armour node and the core node are not on
    // together. It is read before runMode, so a change made by actGuard reaches the nodes in the
    // next update.
    for (u32 n = 0; n <= kLastArmourNode; ++n)
        setHitNodeState(n, 0, !mIsCore, false, 0);
    setHitNodeState(kCoreNode, 0, mIsCore, false, 0);
    setPartsDisp(0, true);
    runMode();
    // Mode 4 is left out, so the dying arm's tints are no longer driven by its life. Otherwise
    // parts 2 and 6 follow the body and 3 and 7 the armour: 750 left of a maximum of 1500 gives
    // 0.5. A maximum of 0 is shown as full.
    if (mRno1 != 4) {
        setSynchroFlag(isPartsDisp(5) ? 1u : 3u);
        const f32 life = mLifeMax > 0.0f ? mLife / mLifeMax : 1.0f;
        const s32 max = mCharParam.mPartsLifeMax[0];
        const f32 armour = max > 0 ? f32(mCharParam.mPartsLife[0]) / f32(max) : 1.0f;
        setPartTint(2, life);
        setPartTint(6, life);
        setPartTint(3, armour);
        setPartTint(7, armour);
    }
    // The old pair is saved before the current one is cleared; reversing these would lose the
    // frame's values.
    mFramePairOld[0] = mFramePair[0];
    mFramePairOld[1] = mFramePair[1];
    mFramePair[0] = mFramePair[1] = 0;
}

void uGh1B::updateCollision() {
    uCharacter::updateCollision();
    // Drops the pointer to a boss that is no longer enabled, before the notice below or any later
    // call uses it.
    if (mpGh1A && !mpGh1A->isEnable())
        mpGh1A = nullptr;
    // Delivers the notice raised by actSlam once: bit 1 for kind 0, bit 2 for the other arm. It is
    // cleared even with no boss left, so it cannot be delivered late.
    if (mIsNotifyCore) {
        if (mpGh1A)
            mpGh1A->mFadeEffectBits |= mKind == 0 ? 1u : 2u;
        mIsNotifyCore = 0;
    }
}

// While the motion's attack mark is on, the arm's attack nodes hurt with record `entry`, each with a new id
// as it comes on.
void uGh1B::updateAttackWindow(u32 entry) {
    // With the mark off nothing more is done, because update has already switched these nodes off
    // in this frame.
    if (!(getMotSeq(0) & kSeqAttackHit))
        return;
    for (u32 n = kFirstAttackNode; n <= kLastAttackNode; ++n) {
        cHitTree::Node* node = mHit.getNode(n);
        if (!node)
            continue;
        const bool fresh = !node->mEntry && !(node->mAttr & kAttackNodeLive);
        setHitNodeState(n, entry, true, fresh, fresh ? cHitUniqueID::newId() : 0);
    }
}

void uGh1B::playOwnSeJoint(s32 no, u32 joint) {
    const ZeMatrix* matrix = getWorldMatrix(s32(joint));
    playFixedOwnSe(no, matrix ? matrix->row(3) : getPos());
}

// ---- mode 0

void uGh1B::actWait() {
    if (mRno3 == 0) {
        placeAtTable();
        const u16 wait = pairedMotion(0, 1);
        // If the plain wait is already playing with some danger blend, only layer 1 is started, at
        // layer 0's frame and without blending, so the two stay in step and the wait does not jump
        // back to its start.
        if (getMotion(0).mMotionNo == wait && mWaitBlend > 0.0f) {
            startMotionOnLayer(1, pairedMotion(5, 6), 0.0f, getMotion(0).mFrame, 1.0f, 0);
        } else {
            startMotion(wait, 10.0f, 0.0f, 1.0f, 0);
            startMotionOnLayer(1, pairedMotion(5, 6), 10.0f, 0.0f, 1.0f, 0);
        }
        getMotion(1).mBlend = mWaitBlend;
        mRno3 = 1;
        return;
    }
    getMotion(1).mBlend = mWaitBlend;
    // The same rate as turnToFace(10), since 512 / 10 is cut to 51.
    turnToward(getPos() + mFaceDir * 100.0f, 51, 0);
    endBusyWithMotion();
}

// Riding on the boss (mode 0 action 3): attached to its joint 29 or 30 by the arm's kind, unhurt once its
// guard is broken.
void uGh1B::actRide() {
    setPartsDisp(0, false);
    if (isGuardBroken())
        mMutekiTimer = std::max(mMutekiTimer, 1.0f);
    if (mRno3 != 0)
        return;
    // Position and rotation are cleared first, since from here on they are relative to the boss's
    // joint.
    setPos(ZeVector3());
    setQuat(ZeQuaternion::identity());
    setParent(mpGh1A, mKind == 0 ? 29 : 30);
    startMotion(7, 10.0f, 0.0f, 1.0f, 0);
    mRno3 = 1;
}

// The rise out of the floor (mode 0 action 5), unhurt, with its push-apart nodes on: the rise's effects,
// then a half turn into the wait.
void uGh1B::actRise() {
    mMutekiTimer = std::max(mMutekiTimer, 1.0f);
    setObjAdjNodeActive(12, true);
    setObjAdjNodeActive(13, true);
    sVelderEffect* fx = sVelderEffect::getInstance();
    if (mRno3 == 0) {
        setPos(ZeVector3());
        setQuat(ZeQuaternion::identity());
        startMotion(pairedMotion(65, 66), 10.0f, 0.0f, 1.0f, 6);
        if (fx)
            fx->requestEffect(190, nullptr, nullptr, this, 0, 1, 0, 0);
        setSynchroFlag(1);
        enterBusy(1);
        return;
    }
    if (mRno3 == 1) {
        if (fx) {
            fx->requestEffect(0x06000059, nullptr, nullptr, this, 0, 0, 0, 0);
            fx->requestEffect(0x040000B2, nullptr, nullptr, this, 0, 0, 0, 0);
        }
        mRno3 = 2;
        return;
    }
    if (isMotionEnded()) {
        // The rise plays unrotated from the origin while the wait faces the other way, so the turn
        // must come with the change of motion.
        halfTurn();
        startMotion(pairedMotion(0, 1), 10.0f, 0.0f, 1.0f, 0);
        mStatus &= ~kStatusBusy;
    }
}

// The guard: while its motion plays only the core node takes hits, and the life ratio at its start decides
// `isGuardBroken`; every 15 frames of the motion a pick-up and a spark from joint 12, until `kGuardEnd`.
void uGh1B::actGuard() {
    mMomentFlag |= kMomentGuard;
    mIsCore = true;
    if (mRno3 == 0) {
        setPos(ZeVector3());
        setQuat(ZeQuaternion::identity());
        // Taken once at the start, because isGuardBroken compares the later life with it.
        mGuardLifeRatio = mLifeMax > 0.0f ? mLife / mLifeMax : 1.0f;
        startMotion(pairedMotion(98, 99), 10.0f, 0.0f, 1.0f, 6);
        if (sVelderEffect* fx = sVelderEffect::getInstance())
            fx->requestEffect(0x040000B1, nullptr, nullptr, this, 0, 0, 0, 0);
        mStatus |= kStatusBusy;
        // No motion frame equals -1, so the first multiple of 15 is not taken for one already
        // handled.
        mTimer0 = -1;
        mRno3 = 1;
        return;
    }
    const f32 frame = getMotion(0).mFrame;
    const s32 whole = s32(frame);
    // The stored frame stops a repeat when the motion moves less than a whole frame between
    // updates: 30.0 and 30.5 both give 30, and only the first spawns.
    if (whole % 15 == 0 && mTimer0 != whole) {
        mTimer0 = s16(whole);
        const ZeMatrix* joint = getWorldMatrix(12);
        const ZeVector3 at = joint ? joint->row(3) : getPos();
        uOm::spawnPickup(at, 50, frame < 120.0f ? ZeVector3(0.0f, 0.0f, -10.0f) : ZeVector3(), 600, false);
        if (sVelderEffect* fx = sVelderEffect::getInstance())
            fx->requestEffectKind5(0x05000160, nullptr, nullptr, this, 12, 0, 0, 0, -1);
    }
    if (frame >= kGuardEnd || isMotionEnded()) {
        mIsCore = false;
        mStatus &= ~kStatusBusy;
    }
}

// Getting up (mode 0 action 18): lying while the down timer runs (unhurt once it is out), then the get-up
// motion turning to face the target.
void uGh1B::actRecover() {
    mMomentFlag |= kGh1BMomentSleepHit;
    tickDownTimer();
    if (mDownTimer <= 0.0f) {
        mMutekiTimer = std::max(mMutekiTimer, 1.0f);
        // Pushes the arm out of the lying steps as soon as the timer is out. If it is already out
        // on entry, the lying motion is skipped; step 3 is left alone so the get-up does not
        // restart.
        if (mRno3 < 2)
            mRno3 = 2;
    }
    if (mRno3 == 0) {
        placeAtTable();
        startMotion(pairedMotion(56, 57), 10.0f, 0.0f, 1.0f, 0);
        enterBusy(1);
    } else if (mRno3 == 2) {
        startMotion(pairedMotion(58, 59), 10.0f, 0.0f, 1.0f, 4);
        mRno3 = 3;
    } else if (mRno3 == 3) {
        // Spreads the turn over the whole motion: a length of 64 frames turns 8 units a call.
        turnToFace(getMotion(0).mFrameMax);
        endBusyWithMotion();
    }
}

void uGh1B::modeAction() {
    switch (mRno2) {
    case 0:
        actWait();
        break;
    case 3:
        actRide();
        break;
    case 5:
        actRise();
        break;
    case 6:
        actGuard();
        break;
    case 18:
        actRecover();
        break;
    default:
        break;
    }
}

// ---- mode 1

void uGh1B::actSlam() {
    mIsCore = false;
    mMutekiTimer = std::max(mMutekiTimer, 1.0f);
    setObjAdjNodeActive(12, true);
    setObjAdjNodeActive(13, true);
    sVelderEffect* fx = sVelderEffect::getInstance();
    switch (mRno3) {
    case 0:
        // Lets go of the boss joint that actRide attached to, so the table place below is no
        // longer relative to it.
        setParent(nullptr, -1);
        placeAtTable();
        halfTurn();
        startMotion(pairedMotion(67, 68), 10.0f, 0.0f, 1.0f, 4);
        enterBusy(1);
        break;
    case 1:
        if (!isMotionEnded())
            break;
        // The armour comes back between the two motions, before the arm rises again.
        restoreArmour();
        setPos(ZeVector3());
        setQuat(ZeQuaternion::identity());
        startMotion(pairedMotion(65, 66), 10.0f, 0.0f, 1.0f, 6);
        if (fx) {
            fx->requestEffect(0x06000059, nullptr, nullptr, this, 0, 0, 0, 0);
            fx->requestEffect(0x040000B2, nullptr, nullptr, this, 0, 0, 0, 0);
        }
        if (const ZeMatrix* joint = getWorldMatrix(12))
            requestQuakeAt(joint->row(3), 30, 20.0f, 20000, 2000);
        // Only marks the notice; updateCollision passes it to the boss and clears it.
        mIsNotifyCore = 1;
        mTimer0 = -1;
        mRno3 = 2;
        break;
    default: {
        const s32 frame = s32(getMotion(0).mFrame);
        // Every tenth frame the slam node is switched on with a new id, so one target can be
        // struck again by the same slam. update turns the node off, so each strike lasts until the
        // next update.
        if (frame % 10 == 0 && mTimer0 != frame) {
            mTimer0 = s16(frame);
            setHitNodeState(kSlamNode, 0, true, true, cHitUniqueID::newId());
        }
        if (isMotionEnded()) {
            halfTurn();
            startMotion(pairedMotion(0, 1), 10.0f, 0.0f, 1.0f, 0);
            mStatus &= ~kStatusBusy;
        }
        break;
    }
    }
}

// The ground strikes (33, 34, 41, 42; 34 and 42 the stamping pair): the dust under joint 15 from frame 64
// to 84 (76 for the stamps); 42 is free at frame 90.
void uGh1B::actGroundStrike() {
    const bool isStamp = mRno2 == 34 || mRno2 == 42;
    if (mRno3 == 0) {
        if (!isStamp)
            placeAtTable();
        const f32 blend = mRno2 == 41 ? 60.0f : 10.0f;
        startMotion(isStamp ? pairedMotion(52, 53) : pairedMotion(48, 49), blend, 0.0f, 1.0f, 0);
        enterBusy(1);
        return;
    }
    updateAttackWindow(1);
    const f32 frame = getMotion(0).mFrame;
    const f32 stop = isStamp ? 76.0f : 84.0f;
    if (frame >= 64.0f && frame < stop) {
        if (const ZeMatrix* joint = getWorldMatrix(15)) {
            ZeVector3 ground;
            const ZeVector3 from = joint->row(3);
            // A negative result means no ground was found within 10000 units below the joint, and
            // then there is no dust.
            if (castRay(from, from - ZeVector3(0.0f, 10000.0f, 0.0f), &ground) >= 0) {
                if (sVelderEffect* fx = sVelderEffect::getInstance())
                    fx->requestEffectKind4(0x040000B4, 0, &ground, nullptr, this, 0, 0, 0, 0);
            }
        }
    }
    if ((mRno2 == 42 && frame >= 90.0f) || isMotionEnded())
        mStatus &= ~kStatusBusy;
}

// The sweep (actions 35, 37-40): turning toward the target until frame 38, the strike's effect and quake
// at frame 81; 37 and 38 turn back and are free soon after, the others leave the arm down for its down
// time.
void uGh1B::actSweep() {
    const f32 frame = getMotion(0).mFrame;
    if (mRno3 == 0) {
        placeAtTable();
        halfTurn();
        const f32 blend = mRno2 == 38 || mRno2 == 39 ? 30.0f : mRno2 == 40 ? 60.0f : 10.0f;
        startMotion(pairedMotion(50, 51), blend, 0.0f, 1.0f, 0);
        enterBusy(1);
        return;
    }
    updateAttackWindow(2);
    if (mRno3 == 1) {
        // The side selects the turning speed, 8 units a call on side 2 and 13 otherwise; after
        // frame 38 the direction is fixed.
        if (frame < 38.0f)
            turnToward(mTargetPos, sideOfPlayer() == 2 ? 8 : 13, 0);
        if (frame >= 81.0f) {
            if (sVelderEffect* fx = sVelderEffect::getInstance())
                fx->requestEffect(0x040000B3, nullptr, nullptr, this, 12, 0, 0, 0);
            if (const ZeMatrix* joint = getWorldMatrix(12))
                requestQuakeAt(joint->row(3), 14, 50.0f, 30000, 10000);
            mRno3 = 2;
        }
        return;
    }
    const bool turnsBack = mRno2 == 37 || mRno2 == 38;
    if (mRno3 == 2) {
        if (turnsBack && (frame >= 90.0f || isMotionEnded())) {
            // Starts the get-up motion at frame 10, and step 3 frees the arm at frame 20, so only
            // a short stretch of it plays.
            startMotion(pairedMotion(58, 59), 10.0f, 10.0f, 1.0f, 0);
            mRno3 = 3;
        } else if (!turnsBack) {
            // The timer is set as soon as the strike has landed, while the down flag waits in step
            // 4 for the motion to end. actRecover later counts the timer down.
            setDownTimer(mDownTime);
            mRno3 = 4;
        }
        return;
    }
    if (mRno3 == 3) {
        turnToFace(10.0f);
        if (getMotion(0).mFrame >= 20.0f || isMotionEnded())
            mStatus &= ~kStatusBusy;
        return;
    }
    if (isMotionEnded()) {
        mUCharFlag1 |= kGh1BFlag1Down;
        mStatus &= ~kStatusBusy;
    }
}

// The stamp (36, 43): turning toward the target until frame 44; 43 recovers with the get-up motion, 36
// leaves the arm down for its down time.
void uGh1B::actStamp() {
    const f32 frame = getMotion(0).mFrame;
    if (mRno3 == 0) {
        placeAtTable();
        startMotion(pairedMotion(54, 55), 10.0f, 0.0f, 1.0f, 0);
        enterBusy(1);
        return;
    }
    updateAttackWindow(3);
    if (mRno3 == 1) {
        if (frame < 44.0f)
            turnToward(mTargetPos, sideOfPlayer() == 2 ? 7 : 11, 0);
        if (!isMotionEnded())
            return;
        if (mRno2 == 43) {
            startMotion(pairedMotion(58, 59), 10.0f, 0.0f, 1.0f, 0);
            mRno3 = 2;
        } else {
            // Here, unlike in the sweep, the down time is set only when the motion has ended,
            // together with the down flag.
            setDownTimer(mDownTime);
            mUCharFlag1 |= kGh1BFlag1Down;
            mStatus &= ~kStatusBusy;
        }
        return;
    }
    endBusyWithMotion();
}

void uGh1B::modeHandler1() {
    switch (mRno2) {
    case 32:
        updateAttackWindow(0);
        actSlam();
        break;
    case 33:
    case 34:
    case 41:
    case 42:
        actGroundStrike();
        break;
    case 35:
    case 37:
    case 38:
    case 39:
    case 40:
        actSweep();
        break;
    case 36:
    case 43:
        actStamp();
        break;
    default:
        break;
    }
}

// ---- mode 3

void uGh1B::actFlinch() {
    if (mRno3 == 0) {
        if (isGuardBroken())
            mMutekiTimer = std::max(mMutekiTimer, 1.0f);
        const cHit::DmgInfo* info = mHit.mpDmgInfo;
        // A hit on the core kind hides part 0 and plays its own motion. Step 10 is simply a step
        // other than 1, so the arm does not turn back during it; the other flinch does.
        if (info && info->Flag && info->NodeNo == kCoreKind) {
            setPartsDisp(0, false);
            startMotion(106, 5.0f, 0.0f, 1.0f, 0);
            mRno3 = 10;
        } else {
            startMotion(pairedMotion(96, 97), 20.0f, 0.0f, 1.0f, 0);
            mRno3 = 1;
        }
        mWaitBlend = 0.0f;
        mStatus |= kStatusBusy;
        return;
    }
    if (mRno3 == 1)
        turnToFace(10.0f);
    endBusyWithMotion();
}

// The danger reaction (mode 3 action 1): in the plain wait with a danger blend up to `mWaitBlendDanger` it
// freezes, with the danger layer held, for `kDangerHoldFrames`; otherwise it plays the danger motion.
void uGh1B::actDanger() {
    if (mRno3 == 0) {
        const u16 wait = pairedMotion(0, 1);
        // After raiseDangerBlend has returned true the blend is 1, so this plays the full motion.
        // A blend of 0.3 during the plain wait takes the short freeze instead.
        if (mWaitBlend > mWaitBlendDanger || getMotion(0).mMotionNo != wait) {
            startMotion(pairedMotion(96, 97), 20.0f, 0.0f, 1.0f, 0);
            mRno3 = 2;
        } else {
            startMotionOnLayer(1, pairedMotion(5, 6), 0.0f, getMotion(1).mFrame, 1.0f, 0);
            getMotion(1).mBlend = mWaitBlend;
            getMotion(0).mAttr |= kGh1BHoldBit;
            getMotion(1).mAttr |= kGh1BHoldBit;
            mFTimer0 = kDangerHoldFrames;
            mRno3 = 1;
        }
        mStatus |= kStatusBusy;
        return;
    }
    if (mRno3 == 1) {
        mFTimer0 -= frameStep();
        if (mFTimer0 > 0.0f)
            return;
        // Both layers must be released together, or the wait and its danger layer would no longer
        // move in step.
        getMotion(0).mAttr &= ~kGh1BHoldBit;
        getMotion(1).mAttr &= ~kGh1BHoldBit;
        mStatus &= ~kStatusBusy;
        return;
    }
    endBusyWithMotion();
}

void uGh1B::actDown() {
    // The down time already runs while the arm falls. When it is out the arm takes no harm until
    // the next action.
    if (mDownTimer > 0.0f)
        tickDownTimer();
    else
        mMutekiTimer = std::max(mMutekiTimer, 1.0f);
    mMomentFlag |= kGh1BMomentSleepHit;
    if (mRno3 == 0) {
        startMotion(pairedMotion(100, 101), 20.0f, 0.0f, 1.0f, 0);
        enterBusy(1);
    } else if (isMotionEnded()) {
        mUCharFlag1 |= kGh1BFlag1Down;
        mStatus &= ~kStatusBusy;
    }
}

void uGh1B::modeHandler3() {
    switch (mRno2) {
    case 0:
    case 2:
    case 3:
        actFlinch();
        break;
    case 1:
        actDanger();
        break;
    case 5:
        actDown();
        break;
    default:
        uGharl::modeHandler3();
        break;
    }
}

// ---- mode 4

void uGh1B::actBreakOff() {
    if (mRno3 == 0) {
        if (sVelderEffect* fx = sVelderEffect::getInstance())
            fx->requestEffect(0x0600005A, nullptr, nullptr, this, 12, 0, 0, 0);
        playOwnSeJoint(36, 12);
        startMotion(107, 10.0f, 0.0f, 1.0f, 4);
        mRno3 = 1;
        return;
    }
    if (getMotion(0).mFrame >= 2.0f) {
        // Part 9 has been hidden since initRoutine and now replaces part 8 as the arm comes off.
        setPartsDisp(8, false);
        setPartsDisp(9, true);
    }
    if (!isMotionEnded())
        return;
    // The slot is cleared only if it still holds this arm, so another arm stored there is kept. It
    // must happen before the die state, while the boss could still follow the pointer.
    if (mpGh1A && mKind < kArmNum && mpGh1A->mpArm[mKind] == this)
        mpGh1A->mpArm[mKind] = nullptr;
    setDieState();
}

void uGh1B::actDissolve() {
    if (mRno3 > 0 && !(mStatus & kStatusFaded))
        mMutekiTimer = 2.0f;
    switch (mRno3) {
    case 0:
        mRno3 = 1;
        break;
    case 1:
        // The dissolve waits for the core's own.
        if (!mpGh1A || !(mpGh1A->mUCharFlag0 & kGh1BFlag0Dissolved)) {
            mStatus |= kStatusWaiting;
            break;
        }
        startDieFade(120.0f, 3600.0f);
        onDieStart();
        mRno3 = 2;
        break;
    case 2:
        // Waits for the arm's own fade, which step 1 started. A counted arm then ends at once; any
        // other leaves the radar and stays 450 frames more before onDieBody.
        if (!(mUCharFlag0 & kGh1BFlag0Dissolved))
            break;
        if (mStatus & kStatusCounted) {
            if (sInfoManager* info = sInfoManager::spInstance; info && countsBossDefeat())
                info->addBossDefeat();
            mRno3 = 5;
            end();
            break;
        }
        mUCharFlag0 &= ~kFlag0Radar;
        mFTimer0 = 450.0f;
        mRno3 = 3;
        break;
    case 3:
        mFTimer0 -= frameStep();
        if (mFTimer0 > 0.0f)
            break;
        onDieBody(nullptr);
        mRno3 = 5;
        break;
    default:
        break;
    }
}

void uGh1B::modeHandler4() {
    // update has just shown part 0, so it is hidden again in each call. getBodyDamage then lets
    // hits on the core kind through in full.
    setPartsDisp(0, false);
    switch (mRno2) {
    case 0:
        actBreakOff();
        break;
    case 14:
        actDissolve();
        break;
    case 15:
        break;
    default:
        uGharl::modeHandler4();
        break;
    }
}

// ---- damage

bool uGh1B::damagePartHook(u32 kind, s32 damage, u32 /*flags*/, u32 /*flags2*/) {
    // Armour hits wear down part 0 and leave the body's life alone. In mode 1 they also raise a
    // moment flag, so a hit during an attack can be told apart.
    if (kind >= kFirstArmourNode && kind <= kLastArmourNode) {
        damagePart(0, -damage);
        if (mRno1 == 1)
            mMomentFlag |= kMomentAttackHurt;
        return true;
    }
    if (kind != kCoreKind || !isPartsDisp(0))
        return true;
    // While the armour shows the body's hits never kill.
    const f32 left = std::max(1.0f, mLife - f32(damage));
    addLife(left - mLife);
    return true;
}

s32 uGh1B::getBodyDamage(u32 kind, s32 damage) const {
    // The counterpart of damagePartHook: only with part 0 hidden does a core hit reach the body
    // through here, and then it can kill.
    return kind == kCoreKind && !isPartsDisp(0) ? damage : 0;
}

s32 uGh1B::filterDamageByNode(s32 damage, u32 node, const cHitParam& /*record*/) {
    // During the guard the core takes three tenths, cut to a whole number: 100 becomes 30 and 5
    // becomes 1.
    if (node == kCoreKind && mRno1 == 0 && mRno2 == 6)
        return s32(f32(damage) * 0.3f);
    return damage;
}

// Once the armour part is broken, kinds 13 to 17 no longer count as hits; other kinds do.
bool uGh1B::isPartHit(u32 kind) const { return !(kind >= 13 && kind <= 17 && isPartsBreak(0)); }

void uGh1B::onHit(cHitTree::Node* node) {
    const s32 n = node ? mHit.indexOf(node) : -1;
    if (n < 0)
        return;
    // Nodes from the first armour node to the core count as body, but not once the arm has
    // dissolved.
    const bool body = n >= s32(kFirstArmourNode) && n <= s32(kCoreNode);
    spawnNodeHitEffects(node, n, body && !(mUCharFlag0 & kGh1BFlag0Dissolved));
}

void uGh1B::breakParts() {
    // Taking the request also uses it up, so one break runs the effects below once.
    if (!takePartsBreakRequest(0))
        return;
    setPartsDisp(false, kArmourPartFirst, kArmourPartLast);
    for (u32 n = 0; n < kDebrisNum; ++n) {
        const ZeMatrix* joint = hasJoint(kDebrisJoint[n]) ? getWorldMatrix(s32(kDebrisJoint[n])) : nullptr;
        if (!joint)
            break;
        uOmRgParts::spawnFromCharacter(this, u8(n + 1), kDebrisSize, *joint);
    }
    playOwnSeJoint(3, kBreakJoint);
    for (u32 n = kFirstArmourNode; n <= kLastArmourNode; ++n)
        setHitNodeState(n, 0, false, false, 0);
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffect(189, nullptr, nullptr, this, 0, 2, 0, 0);
    setSynchroFlag(2);
    const ZeMatrix* at = getWorldMatrix(s32(kBreakJoint));
    playCommonSe(kGh1BBreakHitKind, at ? at->row(3) : getPos());
    sVelderMain* main = sVelderMain::getInstance();
    // When the armour-broken event is already set the story bits are not raised again. This leaves
    // the whole method, so anything that must follow every break belongs above it.
    if (main && (main->mMissionEventFlag[kMissionBankArmour] & kArmourBrokenBit))
        return;
    raiseStoryBit(1);
    raiseStoryBit(2);
}

void uGh1B::onDieStart() {
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind9(0xBD, this, 0x80, 0);
}
