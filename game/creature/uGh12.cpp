/*
 * Runs a hovering mech sentry: its tuning data and resources, the frame update, the laser sight,
 * two kinds of shot, and its reactions to hits and death. `update` is the hub: it applies the
 * requested action, runs the mode handlers, then fires what they asked for through `mShotReq`, and
 * last steers either the sight or the formation. Mode, action and step sit in `mRno1`, `mRno2` and
 * `mRno3`; a handler sets up at step 0 and reports its end through `mIsActionDone`. Kinds that fly
 * in formation share a frame counter and slot marks kept on their carrier, which is looked up
 * again in each update.
 */
#include "uGh12.h"
#include "GameMath.h"
#include "GameShared.h"
#include "GharlModel.h"
#include "ZeAngle.h"
#include "ZeProperty.h"
#include "cHitUniqueID.h"
#include "cPlayer.h"
#include "sCollision.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCtrlPlayer.h"
#include "uFighter.h"
#include "uRg03.h"
#include "uRg41.h"
#include "uShellEffect02.h"
#include "uShellEffectB9.h"
#include "uShellModelB3.h"
#include "uVelderEffectLaserSight.h"

#include <algorithm>
#include <cmath>

namespace {

// These numbers go to the shells' resource requests and releases as well as to their constructors,
// so a shell is built with the type whose resources were loaded.
constexpr u8 kEnergyType = 27, kMissileType = 3;
constexpr u32 kGh12MuzzleId = 0x02000079;
constexpr u32 kBodyId = 0x0500006D;
constexpr u32 kBodyJoint = 18;
constexpr u32 kEnergyJoint = 17, kMissileJoint = 8, kSightJoint = 0;
constexpr u32 kTiltJointA = 4, kTiltJointB = 6;
constexpr f32 kTilt = 0.2617994f;  // half of 30 degrees
constexpr u32 kFlag0Sentry = 1u << 30;
constexpr u32 kGh12SynchroBody = 1u << 0;
constexpr u32 kSynchroSight = 1u << 1;
constexpr u32 kShieldFlags = 0x44;
constexpr s32 kGh12QuarterTurn = 1024;
constexpr f32 kSightReach = 100000.0f;
constexpr f32 kSightRadius = 7.0f;
constexpr f32 kDownSpeed = 1.0f;
constexpr f32 kSmokeRatio = 0.3f;
constexpr f32 kAlertDelay = 10.0f;
constexpr f32 kCounterWait = 200.0f;
constexpr f32 kReactionTime = 80.0f;
constexpr s32 kPlainHitSe = 25, kShieldHitSe = 75, kCoreHitSe = 85, kReactionSe = 26;

// The list handed to the resource set: the body's effect first, then the ids requested by number
// further down, 2, 156 and 7 in `onHit`, 5 and 6 for the damage smoke, 7 and 11 in the falling
// death.
constexpr u32 kGh12EffectIds[] = {kBodyId, 2, 156, 7, 5, 6, 11};
constexpr auto kGh12Effects = packEffectIds(kGh12EffectIds);

cCharParamData makeGh12Param() {
    return gharl_model::paramRecord({.mLifeMax = 1000,
                                     .mEnergyMax = 200,
                                     .mWeight = 100,
                                     .mAnchorReaction = 1,
                                     .mDestructionLevel = 95863,
                                     .mShrinkPointMax = 3000,
                                     .mShrinkPointRecover = 10,
                                     .mBlownPointMax = 3000,
                                     .mBlownPointRecover = 10,
                                     .mAttackRange = {1500, 3000, 5000},
                                     .mViewRange = 2500,
                                     .mViewAngle = 1024,
                                     .mDetectionRange = 1000,
                                     .mLostTimeLimit = 300,
                                     .mDieEnergyValue = 200,
                                     .mFearLimit = 100,
                                     .mTerritory = 8000,
                                     .mHearingRange = 3000,
                                     .mPatrolArea = 3000,
                                     .mCoreRatio = {100, 100, 100},
                                     .mDefeatScore = 300,
                                     .mSecondScore = 300});
}

// The body's contact: what a rammed character takes.
cHitParamRecord makeGh12Attack() { return uGharl::attackRecord(50, 100, 100, 3, 5, 3.0f, 10, 0, 0x4, 0x10); }

// Row 3 of a joint's world matrix is its position. A model without that joint gives the unit's own
// position, so the shots and the sight still have a starting point.
ZeVector3 gh12JointPos(const uCharacter& unit, u32 no) {
    const uModel::Joint* joint = unit.getJoint(no);
    return joint ? joint->mWorldMat.row(3) : unit.getPos();
}

/// The gun of a kind: 0 the energy shell, 1 the missile, 2 none; kinds past 9 have none.
u32 gunOf(u8 kind) { return kind == uGh12::kKindMax ? 0 : kind < uGh12::kKindMax ? kind % 3u : 2u; }

/// The large boss mech summons sentries and takes their resource set through these.
struct Gh12SummonedByRg41 {
    // The constructor runs with the program's other static objects and exists for these two
    // assignments; nothing reads the object itself. `uRg41` can then load and free the sentry's
    // set through plain function pointers.
    Gh12SummonedByRg41() {
        uRg41::spRequestSummoned = &uGh12::requestResources;
        uRg41::spReleaseSummoned = &uGh12::releaseResources;
    }
} sGh12SummonedByRg41;

}  // namespace

const cCharParamData uGh12::sParam = makeGh12Param();
const cHitParamRecord uGh12::sAttack[1] = {makeGh12Attack()};
u8 uGh12::sThinkTable[4] = {};
u8 uGh12::sThinkByte = 0;
u8 uGh12::sIsKeepTable = 0;

uGh12::uGh12() {
    mpResMan = &sResMan;
    // Two layers, because the directional motions and the hit reaction mix a main motion on layer
    // 0 with a side motion on layer 1. `setLayerMotion` ignores a layer at or past this count.
    setBlendNum(2);
    mScrAdj.setup(120.0f, 0.0f, ZeVector3(0.0f, -120.0f, 0.0f), getCollisionMask(), 1);
    mSetWaitTimer = 30.0f;
    applyParams(&sParam, sAttack, 1);
    mJump.mRno = cJump::PhaseOff;
    mUCharFlag0 |= kFlag0Sentry;
    // The table and byte are static, so building one sentry clears them for those already alive
    // too, unless `sIsKeepTable` is set.
    if (!sIsKeepTable) {
        std::fill(std::begin(sThinkTable), std::end(sThinkTable), u8(0));
        sThinkByte = 0;
    }
}

uGh12::~uGh12() {
    // Sound 27 is started by `startTravelLoop` and stopped by `endTravelLoop`; a sentry destroyed
    // between the two has to stop it here.
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopSe(bankOf(*this, 0), 27, this);
    releaseChainOnce(releaseResources);
}

bool uGh12::requestResources() {
    // A request that stops partway leaves every set as it found it, the shells' too.
    const cResLoadMark mark;
    // The chain stops at the first step that fails. If the missile's request fails, for example,
    // all the steps before it have already taken hold and `mark.restore` has to undo them. Sound
    // slots 0, 1 and 3 are the numbers that `applySound` and `bankOf` use later, so they must
    // agree.
    if (sResMan.create(0) && sResMan.setArchive("gh12") && sResMan.setModel("model\\gh\\gh12\\gh12") &&
        sResMan.setMotion("motion\\gh\\gh12\\gh12", 0) && sResMan.setObjAdj("collision\\gh\\gh12\\gh12") &&
        sResMan.setHit("collision\\gh\\gh12\\gh12") && sResMan.setSe("GH\\GH_1200\\GH_1200", 0) &&
        sResMan.setSe("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 1) &&
        sResMan.setSe("RG_COMMON\\RG_COMMON", 3) &&
        sResMan.setEffectList(kGh12Effects.data(), u32(kGh12Effects.size())) &&
        uGharl::requestCommonResources() && uShellEffect02::requestResources(kEnergyType) &&
        uShellModelB3::requestResources(kMissileType))
        return true;
    mark.restore();
    return false;
}

void uGh12::releaseResources() {
    // The counterpart of `requestResources`: the sentry's own set, the common set and the two
    // shells. A set requested there needs its release here.
    sResMan.release();
    uGharl::releaseCommonResources();
    uShellEffect02::releaseResources(kEnergyType);
    uShellModelB3::releaseResources(kMissileType);
}

bool uGh12::bindResources() {
    if (!requestResources())
        return false;
    // Recorded as soon as the request succeeds and before the apply calls, so the hold is known to
    // the unit even when one of those fails and this returns false.
    mIsChainHeld = true;
    return sResMan.applyModel(this) && sResMan.applyMotion(this, 0) && sResMan.applyObjAdj(this) &&
           sResMan.applyHit(this) && sResMan.applySound(this, 0) && sResMan.applySound(this, 1) &&
           sResMan.applySound(this, 3);
}

void uGh12::registerProperties(ZePropertyList& list) {
    uGharl::registerProperties(list);
    using P = ZeProperty;
    gharl_model::beginPages(*this, list, "uGh12", "Rg41 Param");
    list.add(P("mIsShield", P::TypeBool, 0, this, &mIsShield));
    list.add(P("mIsOpen", P::TypeBool, 0, this, &mIsOpen));
    list.add(P("mIsRader", P::TypeBool, 0, this, &mIsRader));
    list.add(P("mIsHitSight", P::TypeBool, 0, this, &mIsHitSight));
    list.add(P("mShellCnt", P::TypeS8, 0, this, &mShellCnt));
    list.add(P("mThinkMode", P::TypeU8, 0, this, &mThinkMode));
    list.add(P("mIsSightEfc", P::TypeBool, 0, this, &mIsSightEfc));
    list.add(P("mPatrolKind", P::TypeU8, 0, this, &mPatrolKind));
    list.add(P("mPatrolDir", P::TypeU8, 0, this, &mPatrolDir));
    list.add(P("mPatrolCnt", P::TypeS8, 0, this, &mPatrolCnt));
    list.add(P("mTargetPoint", P::TypeVector3, 0, this, &mTargetPoint));
    list.add(P("mSightPos", P::TypeVector3, 0, this, &mSightPos[0], 2));
    list.add(P("mpCtrlChar", P::TypeClassRef, 0, this, &mpCtrlChar));
    gharl_model::endPages(*this, list, sResMan);
}

void uGh12::start() {
    uGharl::start();
    // The carrier is another unit held by a plain pointer. It is dropped here and again in
    // `updateCollision` once it is no longer live, because `getCarrierCommand` and `update` test
    // it for null alone.
    if (mpCtrlChar && !isLive(mpCtrlChar))
        mpCtrlChar = nullptr;
}

void uGh12::updateCollision() {
    uGharl::updateCollision();
    if (mpCtrlChar && !isLive(mpCtrlChar))
        mpCtrlChar = nullptr;
}

void uGh12::updateWorldMatrix() {
    uGharl::updateWorldMatrix();
    // The tilt goes onto the world matrices, which the model makes anew every frame, so it never adds up.
    const f32 half = kTilt * 0.5f;
    // A quaternion takes half the angle, so `kTilt` of 0.2618 gives a turn of 15 degrees about x,
    // and joint B gets the opposite one. Multiplying from the left tilts in the joint's own frame
    // and leaves row 3, its position, as it was.
    const ZeMatrix tiltA = quatToMatrix(ZeQuaternion(std::sin(half), 0.0f, 0.0f, std::cos(half)));
    const ZeMatrix tiltB = quatToMatrix(ZeQuaternion(-std::sin(half), 0.0f, 0.0f, std::cos(half)));
    if (Joint* joint = getJoint(kTiltJointA))
        joint->mWorldMat = tiltA * joint->mWorldMat;
    if (Joint* joint = getJoint(kTiltJointB))
        joint->mWorldMat = tiltB * joint->mWorldMat;
}

// 255 stands for having no carrier.
u8 uGh12::getCarrierCommand() const { return mpCtrlChar ? mpCtrlChar->getCarrierCommand() : 255; }

// Gives null unless the local player has both a character and a control unit and both are live.
// Callers must cope with that: `getShotAim` then aims straight ahead, and `update` counts the
// sentry as already facing the player.
uCharacter* uGh12::getLocalPlayerUnit() {
    const cPlayer* local = cPlayer::getLocal();
    if (!local)
        return nullptr;
    uCharacter* unit = local->getChar();
    const uCtrlPlayer* control = local->getCtrlPl();
    if (!unit || !control || !isLive(unit) || !isLive(control))
        return nullptr;
    return unit;
}

void uGh12::sweepSight(f32 width, f32 step) {
    // A value of 1000 in user word 5 holds the sight still at the centre until it locks on.
    if (mUserWork[5] == 1000 && !mIsLockOn) {
        mSweepOffset = 0.0f;
        return;
    }
    // The offset swings between minus and plus half the width. With a width of 90 and a step of 2
    // it goes from 44 to 46, is set back to 45 and the direction flips, so the next call gives 43.
    // The clamp keeps overshoot from building up at the ends.
    mSweepOffset += f32(mSweepDir) * step;
    if (std::fabs(mSweepOffset) >= width * 0.5f) {
        mSweepOffset = f32(mSweepDir) * width * 0.5f;
        mSweepDir = s8(-mSweepDir);
    }
}

void uGh12::raiseShrinkPoint() {
    // Computed from the static record and not from the unit's current value, so calling it twice
    // still gives 5 * 3000 = 15000. The result must fit an s16: a factor of 11 would make 33000
    // and overflow.
    if (mpCharParam)
        mpCharParam->mShrinkPointMax = s16(5 * sParam.mShrinkPointMax);
    setDetectionRange(-1);
}

// Once at the start, not in demo mode: a formation kind with a carrier takes 400 life; kinds above 2 have
// no shields; user words 3-6 give the patrol list, the sweep and its speed ratio.
void uGh12::initRoutine() {
    if (mDemoMode)
        return;
    startRoutine();
    if (isFormationKind()) {
        mpCtrlChar = findCarrier();
        if (mpCtrlChar) {
            // This has to come before the shield and gun setup below: kind 7 is past 2 and so
            // loses its shields, and `gunOf(7)` is 7 % 3 = 1, which shows the missile's part.
            if (mpCtrlChar->mIsSentryRelease) {
                mIsReleased = true;
                mKind = 7;
            }
            mScrAdj.setup(120.0f, 0.0f, ZeVector3(0.0f, -120.0f, 0.0f), getCollisionMask() & ~0x4000u, 1);
            // Replaces the 1000 of the parameter record. Full and current life change together,
            // since the damage smoke compares one with the other.
            mLifeMax = mLife = 400.0f;
        }
    }
    // The same limit as in `filterDamageByNode`, which stops blocking damage from kind 3 on. The
    // parts are hidden and the shield nodes taken out of the hit tree together, so an unseen
    // shield stops nothing.
    if (mKind > 2) {
        mIsShield = false;
        setPartsDisp(false, 1, 4);
        setPartsDisp(false, 14, 14);
        for (u32 node = kShieldNodeFirst; node <= kShieldNodeLast; ++node) {
            if (cHitTree::Node* shield = mHit.getNode(node))
                shield->mEntry = false;
        }
    }
    const u32 gun = gunOf(mKind);
    setPartsDisp(gun == 1, 16, 16);
    setPartsDisp(gun == 2, 17, 17);
    setPartsDisp(gun == 0, 18, 18);
    // Zero means the word was left unset. The defaults give a ratio of 60 / 75 = 0.8 below, and
    // the one for word 6 also keeps that division from dividing by zero.
    if (mUserWork[5] == 0)
        mUserWork[5] = 60;
    if (mUserWork[6] == 0)
        mUserWork[6] = 75;
    if (mUserWork[8] == 0)
        mUserWork[8] = 90;
    // Clamped before the narrowing, as 256 would otherwise become 0 and pass for a valid list.
    // Values past the last list fall back to no patrol just below.
    mPatrolKind = u8(std::min<u32>(mUserWork[3], 0xFF));
    // The word is unsigned but carries a signed angle in degrees: 0xFFFFFFF6 has to go through s32
    // to become -10 and not a number above four billion.
    mSweepCenter = mSweepAngle = f32(s32(mUserWork[4]));
    mWorkRatio = f32(mUserWork[5]) / f32(mUserWork[6]);
    if (mPatrolKind > kPatrolKindMax)
        mPatrolKind = PatrolNone;
    if (mKind == kKindMax && mpCharParam) {
        mpCharParam->mViewRange = 3000;
        mpCharParam->mViewAngle = 4096;
        mpCharParam->mDetectionRange = 1500;
    }
    // Comes after the wider view given to `kKindMax`, so a patrolling sentry of that kind also
    // ends with no view or detection range.
    if (mPatrolKind != PatrolNone && mpCharParam) {
        mpCharParam->mViewRange = 0;
        mpCharParam->mViewAngle = 0;
        mpCharParam->mDetectionRange = 0;
    } else if (mPatrolKind == PatrolNone) {
        mHasPatrol = false;
    }
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind5(kBodyId, nullptr, nullptr, this, kBodyJoint, kGh12SynchroBody, 0, 0, -1);
    mSynchroFlag |= kGh12SynchroBody;
}

uRg13* uGh12::findCarrier() {
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return nullptr;
    // Takes the first live match in the line's order; class, group and id must all agree, and a
    // carrier in demo mode is passed over.
    for (cUnit* unit = units->getLine(kCharLine).getTop(); unit; unit = unit->getNext()) {
        auto* carrier = zeCast<uRg13>(unit);
        if (carrier && isLive(unit) && carrier->mGroup == GroupMech && carrier->mId == 0x13 &&
            !carrier->mDemoMode)
            return carrier;
    }
    return nullptr;
}

// Each frame: a formation kind follows its carrier's frame count (reset when the carrier asks), the mode,
// the shots, then the sight, or the formation step; the turn toward the local player; a passive
// formation sentry drops any attack request and, in mode 0, idles in action 16.
void uGh12::update() {
    if (isFormationKind())
        mpCtrlChar = findCarrier();
    if (isFormationKind() && mpCtrlChar) {
        if (mpCtrlChar->mIsSentryReset) {
            std::fill(std::begin(mpCtrlChar->mSlotArrival), std::end(mpCtrlChar->mSlotArrival), u8(0));
            mpCtrlChar->mSentryFrame = 0;
        }
        if (!(mRno1 == 0 && mRno2 == 24))
            ++mpCtrlChar->mSentryFrame;
    }
    // Latched on the first update, so later turns of the body don't move the home direction.
    if (!mHasHomeDir) {
        if (const ZeMatrix* world = getWorldMatrix(-1))
            mHomeDir = world->row(2);
        mHasHomeDir = true;
    }
    // Cleared before the base update and the mode handlers, which may set them again. A finished
    // action is therefore visible until the next update begins.
    mIsPathBlocked = false;
    mIsActionDone = false;
    uGharl::update();
    applyActionRequest();
    runMode();
    updateShots();
    // In mode 4, the death, the bit is no longer renewed.
    if (mRno1 != 4)
        mSynchroFlag |= kGh12SynchroBody;
    if (!isFormationKind()) {
        updateSight();
    } else {
        if (mpCtrlChar && mpCtrlChar->mIsSentryRelease) {
            mKind = 7;
            setPartsDisp(true, 16, 16);
        }
        formationStep();
    }
    updateSentryTimers();
    bool isFacing = false;
    if (mIsTurnToPlayer) {
        const uCharacter* player = getLocalPlayerUnit();
        isFacing = !player || turnToward(player->getPos(), mTurnStep, 0);
    }
    // With no player to face, a turning sentry counts as facing. So does a formation kind in any
    // formation mode but 2, whichever way it looks.
    mIsFacingPlayer = isFacing || (isFormationKind() && mFormationMode != 2);
    if (isFormationKind() && mThinkMode == kPassiveMode && mFormationMode != 2 && mFormationMode != 4) {
        if ((mActReqNo & 0xFF) == 1)
            mActReqNo = kNoAction;
        if (mRno1 == 0) {
            mStatus &= ~kStatusBusy;
            // The test for 16 keeps the idle action from starting over on each frame; `mRno3` goes
            // to 0 so that it begins at its first step.
            if (mFormationMode != 3 && mRno2 != 16) {
                mRno2 = 16;
                mRno3 = 0;
            }
        }
    }
}

void uGh12::updateShots() {
    // The request bit loads the count and is cleared at once, so one request for gun 0 or 1 gives
    // one shot, fired further down in the same call.
    if (mShotReq & 1) {
        if (mKind <= kKindMax)
            mShellCnt = gunOf(mKind) == 2 ? 5 : 1;
        mShotReq &= u8(~1u);
    }
    if (mShellCnt <= 0)
        return;
    const u32 gun = gunOf(mKind);
    if (gun == 0)
        fireEnergyShell();
    else if (gun == 1)
        fireMissile();
    --mShellCnt;
}

void uGh12::updateSentryTimers() {
    const f32 step = frameStep();
    mHitLookTimer = std::max(mHitLookTimer - step, 0.0f);
    // A negative timer means no alert is pending. `notifyHitDirection` sets it to 10; at one frame
    // a step the tenth call brings it to 0, marks the sentry as attacked by the player and puts
    // the timer back to -1, ready for another hit.
    if (mAlertTimer < 0.0f)
        return;
    mAlertTimer -= step;
    if (mAlertTimer <= 0.0f) {
        mIsAttackedByPlayer = true;
        mAlertTimer = -1.0f;
    }
}

// ---- Sight and shots

void uGh12::updateSight() {
    if (isDeadState()) {
        mIsSightEfc = false;
        return;
    }
    cHitTree::Node* node = mHit.getNode(kSightNode);
    if (node)
        node->mEntry = !mIsSightOnPlayer;
    // Outside these two modes the effect flag is dropped, so that coming back to one of them makes
    // a new laser effect.
    if (mThinkMode != 131 && mThinkMode != 132) {
        mIsSightEfc = false;
        return;
    }
    // While the sight is up the sentry counts as open, and `filterDamageByNode` then lets flagged
    // attacks through from any side.
    mIsOpen = true;
    if (!isPlaying(1))
        setMotion(1, kBlend, 0.0f, mBaseMotSpd, 0);
    if (!mIsSightEfc) {
        if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uVelderEffectLaserSight))) {
            auto* sight = new (memory) uVelderEffectLaserSight(this, kSynchroSight);
            if (sUnit* units = sUnit::spInstance; !units || !units->addUnit(kShellLine, sight))
                delete sight;
        }
        // Set whether or not the effect could be made, so a failed allocation is not tried again
        // on the next frame.
        mIsSightEfc = true;
    }
    mSightPos[0] = gh12JointPos(*this, kSightJoint);
    const uCharacter* player = getLocalPlayerUnit();
    if (mIsLockOn && player) {
        const ZeVector3 to = player->getPos() + ZeVector3(0.0f, 110.0f, 0.0f) - mSightPos[0];
        // A player standing exactly at the sight's joint gives a zero vector, which can't be
        // normalized; the beam then has no length for that frame.
        mSightPos[1] = mSightPos[0] + (length(to) > kZeEpsilon ? normalize(to) : ZeVector3()) * kSightReach;
        mIsTurnToPlayer = true;
        mTurnStep = 100;
    } else {
        const f32 goal = mHitLookTimer > 0.0f ? mHitElevation : mSweepCenter;
        // The elevation moves one degree a call toward its goal and lands on it when no more than
        // one away: from 7.5 to a goal of 10 it goes 8.5, 9.5, 10. Without the last case it would
        // swing around the goal.
        mSweepAngle =
            std::fabs(goal - mSweepAngle) <= 1.0f ? goal : mSweepAngle + (goal > mSweepAngle ? 1.0f : -1.0f);
        // The sweep turns about the facing; its 90 degrees take the body's side axis onto it.
        const f32 yaw = f32(getDirAngle()) * kZeAngleStep + mSweepOffset * kDegree;
        const f32 pitch = mSweepAngle * kDegree;
        const ZeVector3 dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                            std::cos(yaw) * std::cos(pitch));
        mSightPos[1] = mSightPos[0] + dir * kSightReach;
    }
    // The far end stands unless the node reports a hit. The node is read before the new segment is
    // written into it below, so the hit belongs to a segment set earlier.
    mSightHitPos = mSightPos[1];
    if (node && (node->mType == cHitTree::Node::TypeContact || node->mType == cHitTree::Node::TypeRay)) {
        if (const cAtckParam* record = node->getAtckParam(); record && node->mResult) {
            if (record->mpDmgNode) {
                mSightHitPos = record->mPos;
                const auto* owner = zeCast<uCharacter>(record->mpDmgNode->mpUnit);
                if (owner && owner->mControlStatus == ControlPlayer)
                    mIsSightOnPlayer = true;
            } else if (record->mScrHitFlag) {
                mSightHitPos = record->mScrHitPos;
            }
        }
        // The two ends are world positions, so the node must not hang on any joint.
        node->mJnt0 = node->mJnt1 = cVelderTree::Node::kJointNone;
        node->setPoint(0, mSightPos[0]);
        node->setPoint(1, mSightPos[1]);
        node->mRadius = kSightRadius;
        node->setShape(kSightRadius, &mSightPos[0], &mSightPos[1]);
        node->mUniqueID = cHitUniqueID::newId();
        node->mEntry = true;
    }
    mSynchroFlag |= kSynchroSight;
}

ZeVector3 uGh12::getShotAim(const ZeVector3& from) const {
    const ZeMatrix* world = getWorldMatrix(-1);
    const ZeVector3 forward = world ? world->row(2) : ZeVector3(0.0f, 0.0f, 1.0f);
    const uCharacter* player = getLocalPlayerUnit();
    if (!player)
        return from + forward * 1000.0f;
    // Aims between 100 and 159 above the player's position: 130 plus 0 to 59, less 30.
    const f32 lift = 130.0f + f32(nextRandomOr10() % 60) - 30.0f;
    const ZeVector3 to = player->getPos() + ZeVector3(0.0f, lift, 0.0f) - from;
    const f32 distance = length(to);
    if (distance <= kZeEpsilon)
        return from;
    // Takes the player's height and distance but keeps the sentry's own heading, so the shot
    // misses a player off to the side. With the player at (300, 400, 0) from the muzzle and the
    // sentry facing z, the distance is 500 and the aim is (0, 400, 300) from the muzzle. The clamp
    // keeps rounding from pushing the ratio outside what `asin` accepts.
    const f32 elevation = std::asin(std::clamp(to.y / distance, -1.0f, 1.0f));
    ZeVector3 flat(forward.x, 0.0f, forward.z);
    flat = length(flat) > kZeEpsilon ? normalize(flat) : ZeVector3(0.0f, 0.0f, 1.0f);
    return from + (flat * std::cos(elevation) + ZeVector3(0.0f, std::sin(elevation), 0.0f)) * distance;
}

ZeVector3 uGh12::getFireAim(const ZeVector3& from) const {
    ZeVector3 aim = getShotAim(from);
    // In mode 0's action 12 the player is ignored: the aim goes to a random 150 to 849 ahead and
    // 1000 down, which strafes the ground below.
    if (mRno1 == 0 && mRno2 == 12) {
        const ZeMatrix* world = getWorldMatrix(-1);
        const ZeVector3 forward = world ? world->row(2) : ZeVector3(0.0f, 0.0f, 1.0f);
        aim = from + forward * (150.0f + f32(nextRandomOr10() % 700)) - ZeVector3(0.0f, 1000.0f, 0.0f);
    }
    return aim;
}

void uGh12::fireEnergyShell() {
    const ZeVector3 from = gh12JointPos(*this, kEnergyJoint);
    const ZeVector3 aim = getFireAim(from);
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffectKind2(kGh12MuzzleId, nullptr, nullptr, this, kEnergyJoint, 0, 0, 0, 0, -1);
    void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect02));
    if (!memory)
        return;
    auto* shell = new (memory) uShellEffect02(from, aim, this, this, kEnergyType);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSe(bankOf(*this, 0), 0, this, this, 0);
    gharl_model::addShell(shell, mControlStatus);
}

void uGh12::fireMissile() {
    const ZeVector3 from = gh12JointPos(*this, kMissileJoint);
    const ZeVector3 aim = getFireAim(from);
    auto* shell = new uShellModelB3(from, aim, this, this, kMissileType);
    if (!shell)
        return;
    playFixedOwnSe(4, from);
    shell->setControlStatus(mControlStatus);
    // A unit that joins the line belongs to `sUnit`; one that is refused has to be deleted here.
    if (sUnit* units = sUnit::spInstance; !units || !units->addUnit(kShellLine, shell))
        delete shell;
}

// ---- Sounds and motions

void uGh12::playTravelSe() {
    // `playTravelSe` may be called on each frame of a trip: the flag lets the sound start once,
    // until `endTravelLoop` clears it.
    if (mIsSeLoopOn)
        return;
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSe(bankOf(*this, 0), 25, this, this, 0);
    mIsSeLoopOn = true;
}

void uGh12::startTravelLoop() {
    sVelderSound* sound = sVelderSound::spInstance;
    if (!sound)
        return;
    sound->playSe(bankOf(*this, 0), 25, this, this, 0);
    sound->playSe(bankOf(*this, 0), 27, this, this, 0);
    sound->setSeParam14(bankOf(*this, 0), 27, this, 2.0f, 0);
}

void uGh12::endTravelLoop() {
    if (sVelderSound* sound = sVelderSound::spInstance) {
        sound->stopSe(bankOf(*this, 0), 27, this);
        sound->playSe(bankOf(*this, 0), 28, this, this, 0);
    }
    mIsSeLoopOn = false;
}

void uGh12::playMechSe(s32 no) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeAt(bankOf(*this, 3), no, this, getPos(), this, 0);
}

void uGh12::setLayerMotion(u32 layer, u16 motion, f32 blend, f32 weight) {
    if (layer >= getBlendNum())
        return;
    uModel::setMotion(layer, motion, blend, 0.0f, mBaseMotSpd, kAttrAction);
    getMotion(layer).mBlend = weight;
}

void uGh12::startDirectionalMotion(const ZeVector3& direction, bool isStop) {
    const ZeMatrix* world = getWorldMatrix(-1);
    const ZeVector3 local = world ? transformVector(direction, rigidInverse(*world)) : direction;
    // The two weights add up to 1. A local direction of (300, 0, -100) plays motion 7 at 0.25 on
    // layer 0 and motion 6 at 0.75 on layer 1. A direction with no horizontal part leaves the
    // current motions running.
    const f32 sum = std::fabs(local.x) + std::fabs(local.z);
    if (sum <= 0.0f)
        return;
    const u16 main = isStop ? (local.z >= 0.0f ? 16 : 17) : (local.z >= 0.0f ? 4 : 7);
    const u16 side = isStop ? (local.x >= 0.0f ? 18 : 19) : (local.x >= 0.0f ? 6 : 5);
    setLayerMotion(0, main, kBlend, std::fabs(local.z) / sum);
    setLayerMotion(1, side, kBlend, std::fabs(local.x) / sum);
}

bool uGh12::isMotionNearEnd(f32 frames) const {
    const Motion& motion = getMotion(0);
    // With 5 frames asked for, a 60-frame motion counts as near its end from frame 55, or sooner
    // if its state already says so.
    return (motion.mState & Motion::StateEndNear) || motion.mFrame >= motion.mFrameMax - frames;
}

// ---- Hits

s32 uGh12::filterDamageByNode(s32 damage, u32 node, const cHitParam& record) {
    if (mKind >= 3)
        return damage;
    const auto* attack = zeCast<cAtckParam>(&record);
    const bool isFlagged = attack && (attack->mParam.Attribute & kShieldFlags) != 0;
    // An attack without the flag bits is stopped by the shield nodes and hurts elsewhere. Past
    // this test `attack` can't be null, since a null one is never flagged.
    if (!isFlagged)
        return isShieldNodeNo(node) ? 0 : damage;
    if (mIsOpen)
        return damage;
    // A closed sentry takes a flagged attack from behind only, whatever node it struck: a start
    // point at angle 600 does no damage, one at 1500 does it in full.
    return s32(getAngleTo(attack->mStart)) > kGh12QuarterTurn ? damage : 0;
}

void uGh12::onHit(cHitTree::Node* node) {
    const s32 index = node ? mHit.indexOf(node) : -1;
    if (index < 0)
        return;
    // The effect and sounds go by the node struck, not by the damage, so a shield hit that was cut
    // to 0 is still seen and heard if it gets here.
    if (index == 2) {
        const ZeVector3 at = getPos();
        if (sVelderEffect* fx = sVelderEffect::getInstance())
            fx->requestEffect(156, &at, nullptr, nullptr, 0, 0, 0, 0);
        playMechSe(kPlainHitSe);
        playMechSe(kCoreHitSe);
    } else if (isShieldNodeNo(u32(index))) {
        spawnAttackHitEffect(node, 2, nullptr);
        playMechSe(kShieldHitSe);
    } else {
        spawnAttackHitEffect(node, 7, nullptr);
        playMechSe(kPlainHitSe);
    }
}

void uGh12::notifyHitDirection(cHitTree::Node* node, cUnit* attacker) {
    uGharl::notifyHitDirection(node, attacker);
    // A pending alert is not restarted, so steady fire can't keep putting it off.
    if (mAlertTimer >= 0.0f || mThinkMode == kPassiveMode || !attacker)
        return;
    const auto* character = zeCast<uCharacter>(attacker);
    bool isPlayer = false;
    // The attacker counts as the player's in two ways: as a weapon-group character with id 0 and
    // no parent, or through its owning fighter, where the parent's control status goes before the
    // fighter's own.
    if (character && character->mGroup == GroupWeapon && character->mId == 0 && !character->mpHitParent) {
        isPlayer = true;
    } else if (const uFighter* owner = uFighter::getOwnerOf(attacker)) {
        const auto* parent = zeCast<uCharacter>(owner->mpHitParent);
        isPlayer = (parent ? parent->mControlStatus : owner->mControlStatus) == ControlPlayer;
    }
    if (isPlayer)
        mAlertTimer = kAlertDelay;
}

void uGh12::onHitReaction(cHitTree::Node* node, cUnit* attacker) {
    uGharl::onHitReaction(node, attacker);
    // A dying sentry must not be pulled out of mode 4 by a new action request.
    if (mRno1 == 4)
        return;
    mTurnStep = 50;
    if (mThinkMode != kPassiveMode && uFighter::getOwnerOf(attacker))
        requestAction(0, 21);
}

// ---- Modes 1, 3 and 4

ZeVector3 uGh12::getRoutePos() const {
    static constexpr f32 kGroundReach = 50000.0f;
    static constexpr u32 kAllLists = 0xFFFFFFFF, kGroundAttr = 0x3FFFFF00;
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 ground;
    // Gives the ground straight below, so the sentry's hovering height doesn't count in its route
    // position; with no ground within 50000 it is the sentry's own position.
    if (collision &&
        collision->checkSegment(ZeLineSegment(getPos(), getPos() - ZeVector3(0.0f, kGroundReach, 0.0f)),
                                &ground, nullptr, nullptr, kAllLists, kGroundAttr))
        return ground;
    return getPos();
}

void uGh12::modeHandler1() {
    if (mRno2 == 27)
        counterShot();
}

// The counter shot (mode 1 action 27): a wave toward the local player's unit (or ahead without one), then
// busy for `kCounterWait` frames before the action is done.
void uGh12::counterShot() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        const uCharacter* player = getLocalPlayerUnit();
        const ZeMatrix* world = getWorldMatrix(-1);
        const ZeVector3 dir =
            player ? player->getPos() - getPos() : (world ? world->row(2) : ZeVector3(0.0f, 0.0f, 1.0f));
        if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffectB9))) {
            auto* wave = new (memory) uShellEffectB9(getPos(), dir, this, this, 0);
            if (sUnit* units = sUnit::spInstance; !units || !units->addUnit(kShellLine, wave))
                delete wave;
        }
        // Set even when no wave could be made, so the action lasts as long either way. The
        // countdown begins with the next call.
        mFTimer0 = kCounterWait;
        mRno3 = 1;
        return;
    }
    mFTimer0 -= frameStep();
    if (mFTimer0 <= 0.0f) {
        mStatus &= ~kStatusBusy;
        mIsActionDone = true;
    }
}

void uGh12::modeHandler3() {
    switch (mRno2) {
    case 0:
        hitReaction();
        break;
    case 8:
        flinch();
        break;
    case 20:
        partFlinch();
        break;
    default:
        uGharl::modeHandler3();
        return;
    }
    // Reached after the three reactions handled here; the base class's reactions return before it.
    checkDamageSmoke();
}

void uGh12::hitReaction() {
    if (mRno3 == 0) {
        stopMove();
        mStatus |= kStatusBusy;
        playMechSe(kReactionSe);
        const cHit::DmgInfo* info = mHit.mpDmgInfo;
        // Going back along the damage vector gives the side the blow came from. Without damage
        // data the source is the sentry's own position.
        const ZeVector3 source = info && info->Flag ? getPos() - info->DmgVec : getPos();
        const f32 a = f32(getAngleTo(source));  // 0-2048, 1024 a quarter turn
        const bool isFront = a < 1024.0f;
        // The side motion's share grows from 0 at dead ahead to 1 at a quarter turn and falls back
        // to 0 directly behind: angles 512 and 1536 both give 0.5. The sign of the angle then
        // picks 97 or 98 as that side motion.
        const f32 weight = isFront ? a / 1024.0f : 1.0f - (a - 1024.0f) / 1024.0f;
        setMotion(isFront ? 96 : (mIsOpen ? 99 : 100), kBlend, 0.0f, mBaseMotSpd, kAttrAction);
        setLayerMotion(1, getSignedAngleTo(source) >= 0 ? 97 : 98, 5.0f, weight);
        mFTimer1 = kReactionTime;
        mRno3 = 1;
        return;
    }
    mFTimer1 -= frameStep();
    if (mFTimer1 <= 0.0f || isMotionEnded()) {
        // This reaction closes the sentry, so flagged attacks from the front are blocked again;
        // `flinch` leaves `mIsOpen` alone.
        mIsOpen = false;
        mStatus &= ~kStatusBusy;
        mIsActionDone = true;
    }
}

void uGh12::flinch() {
    if (mRno3 == 0) {
        stopMove();
        mStatus |= kStatusBusy;
        setMotion(u32(104 + (mIsOpen ? 1 : 0)), kBlend, 0.0f, mBaseMotSpd, kAttrAction);
        mFTimer1 = kReactionTime;
        mRno3 = 1;
        return;
    }
    mFTimer1 -= frameStep();
    if (mFTimer1 <= 0.0f || isMotionEnded()) {
        mStatus &= ~kStatusBusy;
        mIsActionDone = true;
    }
}

// The flinch of a part hit: a motion by the hit's side bits, over after `kReactionTime` frames.
void uGh12::partFlinch() {
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    if (mRno3 == 0) {
        stopMove();
        mStatus |= kStatusBusy;
        const u64 bits = info && info->Flag ? info->Attribute : 0;
        // The first pair of bits wins when both are present: 0x12 contains 0x10 and so plays 10,
        // not 12. A hit with neither pair, or no damage data, plays 11.
        const u16 motion = (bits & 0x11) ? 10 : (bits & 0x22) ? 12 : 11;
        setMotion(motion, kBlend, 0.0f, mBaseMotSpd, kAttrAction);
        mFTimer1 = kReactionTime;
        mRno3 = 1;
        return;
    }
    mFTimer1 -= frameStep();
    if (mFTimer1 <= 0.0f) {
        mStatus &= ~kStatusBusy;
        mIsActionDone = true;
    }
}

// Once its life falls to `kSmokeRatio` of its full life, the damage smoke starts, once.
void uGh12::checkDamageSmoke() {
    // A full life of 1000 starts the smoke at 300, a formation sentry's 400 at 120.
    if (mIsDamageSmoke || mLife > kSmokeRatio * mLifeMax)
        return;
    if (sVelderEffect* fx = sVelderEffect::getInstance()) {
        const ZeVector3 at = getPos() + ZeVector3(0.0f, -50.0f, 0.0f);
        fx->requestEffect(5, &at, nullptr, this, 0, 0, 0, 0);
        fx->requestEffect(6, &at, nullptr, this, 0, 0, 0, 0);
    }
    mIsDamageSmoke = true;
}

void uGh12::modeHandler4() {
    if (mRno2 == 0 || mRno2 == 28 || mRno2 == 29)
        fallDeath();
    else
        uGharl::modeHandler4();
}

// The falling death: it sinks at `kDownSpeed` with small bursts and their sound at random spots every 1-10
// frames, and after `kDeathFrames` ends in a last blast.
void uGh12::fallDeath() {
    const f32 step = frameStep();
    // The setup doesn't return, so the sinking and both countdowns start in the same frame.
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        stopMove();
        mFTimer0 = kDeathFrames;
        mFTimer1 = f32(1 + nextRandomOr10() % 10);
        mRno3 = 1;
    }
    setPos(getPos() - ZeVector3(0.0f, kDownSpeed * step, 0.0f));
    mFTimer1 -= step;
    if (mFTimer1 <= 0.0f) {
        // The remainders become signed before the subtraction, so the spots spread 40 to either
        // side in x and y and 20 in z; an unsigned 5 - 40 would wrap to a huge number.
        const ZeVector3 at =
            getPos() + ZeVector3(f32(s32(nextRandomOr10() % 81) - 40), f32(s32(nextRandomOr10() % 81) - 40),
                                 f32(s32(nextRandomOr10() % 41) - 20));
        if (sVelderEffect* fx = sVelderEffect::getInstance())
            fx->requestEffect(7, &at, nullptr, nullptr, 0, 0, 0, 0);
        playFixedOwnSe(10, at);
        mFTimer1 = f32(1 + nextRandomOr10() % 10);
    }
    mFTimer0 -= step;
    if (mFTimer0 > 0.0f)
        return;
    const ZeVector3 at = getPos();
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    if (sVelderEffect* fx = sVelderEffect::getInstance())
        fx->requestEffect(11, &at, &up, nullptr, 0, 0, 0, 0);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeAt(bankOf(*this, 1), 25, this, at, this, 0);
    // Comes last, since the blast and its sound still use the unit's position and sound bank.
    end();
}
