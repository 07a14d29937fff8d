// The mech base: construction, the common resources, the life cycle, the modes and the respawn reset.
#include "uRigant.h"
#include "GameShared.h"

#include "RigantModel.h"
#include "ZeProperty.h"
#include "cHit.h"
#include "cMissionStage.h"
#include "rHavokConstraintLayout.h"
#include "sHavok.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uWeapon.h"
#include "uWp61.h"

#include <cmath>
#include <iterator>

constinit ZeClassRecord<uRigant> uRigant::sClassRecord{"uRigant", &uFighter::sClassRecord, ZeHeapSlot::Unit,
                                                       0, ZeClassInfo::FlagAbstract};
// One set shared by all mechs. Each unit that completes its request chain holds one load of it and
// drops that load in releaseResourcesOnce.
cResMan uRigant::mResMan;

namespace {

constexpr auto kRigantCommonEffects = packEffectIds(cRigantFiles::kCommonEffects);

constexpr f32 kMuteki = 1.0f;
constexpr u32 kCompanionLine = 13;
// User words 2 and 4 count as distances only above this value: 100 is ignored, 101 is taken.
constexpr s32 kTerritoryFloor = 100;
constexpr u32 kStageDig = 0x905;
constexpr u8 kCompanionGroup = 6;
constexpr u8 kCompanionId = 0x81;
constexpr f32 kRespawnResetTimer = 300.0f;
constexpr u32 kItemStatePuppet = 2;

// This list picks the heaviest jump gravity, the charge hit nodes and vibration class 1.
// getHoverClass uses a wider list that also holds 0x20, so a new id may have to be added in both
// places.
bool isCannonModel(u8 id) { return rigant_model::isAnyOf(id, {0x01, 0x30, 0x34, 0x51, 0x80, 0x84}); }

}  // namespace

uRigant::uRigant() {
    mpResMan = &mResMan;
    // The parameters live inside the unit itself, so a change to one mech's values does not reach
    // another.
    mpCharParam = &mCharParam;
    mCharMaterial = 3;
    mBaseMotSpd = 1.0f;
    setBlendNum(kMechLayerNum);
}

uRigant::~uRigant() {
    // During destruction the virtual call resolves to the base's own removeBodies, since the
    // model's part is already gone. The layout is not owned, so its pointer is only dropped.
    removeBodies();
    mpRagdollLayout = nullptr;
    releaseResourcesOnce(nullptr);
}

// A model's destructor calls this first with its own set, and the base destructor calls it again
// with null. The released flag turns the second call into a no-op, so the common set is not
// released twice. Only sets marked in mHeldSets are given back, which keeps releases matched to
// completed requests.
void uRigant::releaseResourcesOnce(cResMan* classSet, void (*releaseExtra)()) {
    if (mMomentFlag & kMomentReleased)
        return;
    if (classSet && (mHeldSets & kHeldClassSet))
        classSet->release();
    if (releaseExtra && (mHeldSets & kHeldExtraSets))
        releaseExtra();
    if (mHeldSets & kHeldCommonSet)
        releaseCommonResources();
    mHeldSets = 0;
    mMomentFlag |= kMomentReleased;
}

bool uRigant::requestCommonResources() {
    return mResMan.create(0) && mResMan.setSe(kCommonBank, kCommonSoundSlot) &&
           mResMan.setEffectList(kRigantCommonEffects.data(), u32(kRigantCommonEffects.size()));
}

void uRigant::releaseCommonResources() { mResMan.release(); }

bool uRigant::requestHeldCommonResources() {
    // The mark has to be taken before the request, because it is the point a failed chain is
    // rolled back to. The held bit is set only after full success, so a partly loaded set is not
    // released a second time at destruction.
    const cResLoadMark mark;
    if (requestCommonResources()) {
        mHeldSets |= kHeldCommonSet;
        return true;
    }
    mark.restore();
    return false;
}

bool uRigant::bindResources() {
    return requestHeldCommonResources() && mResMan.applySound(this, kCommonSoundSlot);
}

void uRigant::registerProperties(ZePropertyList& list) {
    uFighter::registerProperties(list);
    using P = ZeProperty;
    const auto flag = [&](const char* name, bool* field) { list.add(P(name, P::TypeBool, 0, this, field)); };
    const auto real = [&](const char* name, f32* field, u32 count = 0) {
        // A count of 0 registers a single value; any other count adds the array flag. mRingCnt is
        // listed as one float, mRideCheckRange as an array of 8.
        list.add(P(name, P::TypeF32, count ? u16(P::FlagArray) : u16(0), this, field, count));
    };
    list.addPage(this, "Rigant");
    list.addPage(this, "Rigant Param", P::FlagNoWrite);
    list.add(P("mAreaGroupOrg", P::TypeS8, 0, this, &mAreaGroupOrg));
    flag("mIsHovering", &mIsHovering);
    flag("mIsHoveringEndReq", &mIsHoveringEndReq);
    flag("mIsHoveringEnd", &mIsHoveringEnd);
    flag("mIsHoverEndReq", &mIsHoverEndReq);
    flag("mIsHoverEnd", &mIsHoverEnd);
    flag("mIsNotPuppet", &mIsNotPuppet);
    flag("mIsMovePartsBreak", &mIsMovePartsBreak);
    flag("mIsJumpPartsBreak", &mIsJumpPartsBreak);
    flag("mIsDurabilityPartsBreak", &mIsDurabilityPartsBreak);
    flag("mIsBreakReq", &mIsBreakReq);
    flag("mIsEjectSuccess", &mIsEjectSuccess);
    flag("mIsDamageSynchroEffect", &mIsDamageSynchroEffect);
    list.add(P("mIsEngineSe", P::TypeBool, P::FlagArray, this, mIsEngineSe, kEngineSeNum));
    flag("mIsNowHover", &mIsNowHover);
    real("mRingCnt", &mRingCnt);
    real("mRingInc", &mRingInc);
    real("mHoverAcc", &mHoverAcc);
    real("mRideCheckRange", mRideCheckRange, kRideCheckNum);
    // The pages show the first two of the four after-glow entries.
    real("mAfterGlowBlendRate", mAfterGlowBlendRate, 2);
    real("mAfterGlowBlendTimer", mAfterGlowBlendTimer, 2);
    // Closes the inner "Rigant Param" page, so mResMan is listed on the outer "Rigant" page, which
    // the second addPageEnd closes.
    list.addPageEnd(this);
    list.add(P("mResMan", P::TypeClass, 0, this, &mResMan));
    list.addPageEnd(this);
}

const CameraViewParam* uRigant::getCameraViewTable(u32& count) const {
    static constexpr CameraViewParam kViews[] = {
        {260.0f, 260.0f, 300.0f, 70.0f, 310.0f},
        {640.0f, 640.0f, 300.0f, 80.0f, 310.0f},
        {260.0f, 0.0f, 300.0f, 70.0f, 310.0f},
        {640.0f, 0.0f, 300.0f, 80.0f, 310.0f},
    };
    // The count is that of the default table even when a set table is returned, so a table given
    // to setCameraViewTable must hold four views.
    count = u32(sizeof(kViews) / sizeof(kViews[0]));
    return mpCamViewTable ? mpCamViewTable : kViews;
}

void uRigant::refreshStageNumbers() {
    mAreaStageNo = probeArea();
    // The old number moves to slot 1 before slot 0 is overwritten; in the other order both slots
    // would hold the new one.
    mPlayerStageNo[1] = mPlayerStageNo[0];
    mPlayerStageNo[0] = getCurrentArea();
}

// Placed upright (the E1, E3, E4, E7 and E8 models keep their tilt); a mech with a dig count in its user
// word 3 brings its digging companion along.
void uRigant::start() {
    if (!rigant_model::isAnyOf(mId, {0xE1, 0xE3, 0xE4, 0xE7, 0xE8}))
        setAngle(ZeVector3(0.0f, getAngle().y, 0.0f));
    uFighter::start();
    if (!isLive(this))
        return;
    // Only the low 16 bits count, read as signed: 0x00010000 gives 0 and no companion, 0xFFFF
    // gives -1 and still brings one. The u16 cast further down hands the same 16 bits on without
    // sign extension.
    mItemDigCnt = s16(mUserWork[3] & 0xFFFF);
    if (mItemDigCnt == 0)
        return;
    // Drops the low 8 bits and keeps the next 12: 0x90512 becomes 0x905, for which the companion
    // is created with 1 instead of 0.
    const u32 stage = (cMissionStage::mMissionStageNo >> 8) & 0xFFF;
    uCharacter* companion = uCharacter::create(kCompanionGroup, kCompanionId, stage == kStageDig ? 1 : 0, 0);
    if (!companion)
        return;
    companion->setUserWork(3, u32(u16(mItemDigCnt)));
    companion->setPos(getPos());
    companion->mpTarget = this;
    companion->setAngle(getAngle());
    // The companion joins the unit line last, once its count, position, target and angle are set.
    sUnit::spInstance->addUnit(kCompanionLine, companion);
}

void uRigant::init() {
    uFighter::init();
    if (!isLive(this))
        return;
    // The models' init moves the routine byte on itself, so the character's set-up of routine 0 runs here:
    // without it no damage node would ever be entered and no shot could reach the mech.
    uCharacter::initRoutine();
    mInitQuat = getQuat();
    if (mControlStatus != ControlNone) {
        mStatus |= kStatusPiloted;
        mPublicReq |= kPublicStartUp | kPublicStartUp2;
    } else {
        initRideWait();
    }
    setupJumpGravity();
    setupHeelHeight();
    // An empty mech starts without energy, but user word 0 can still give it some below, so this
    // has to come first.
    if (mControlStatus == ControlNone)
        mEnergy = 0.0f;
    if (mControlStatus == ControlPlayer)
        mScrAdj.mPreciseCheck = true;  // the player's byte of the screen adjuster
    const sNetRuleMediator* rule = sNetRuleMediator::spInstance;
    const bool ruleKeepsEnergy =
        rule && rule->mSessionRule.gameRule == kRuleLeaderMech && sNetwork::isOnlinePlay();
    // User word 0 sets the starting energy, capped at the maximum: with a maximum of 9999, 5000
    // stays 5000 and 12000 becomes 9999. Zero keeps the current value, and an online session under
    // the leader-mech rule ignores the word.
    if (!ruleKeepsEnergy && mUserWork[0] != 0)
        mEnergy = std::min(f32(mUserWork[0]), mEnergyMax);
    if (s32(mUserWork[2]) > kTerritoryFloor)
        setTerritory(s32(mUserWork[2]));
    if (s32(mUserWork[4]) > kTerritoryFloor)
        setPatrolArea(s32(mUserWork[4]));
    mAreaGroupOrg = mAreaGroup;
}

bool uRigant::initUpdateRoutine() {
    // The qualified call runs the base's init and not the model's override, so a model's init can
    // call this method without recursing.
    uRigant::init();
    if (!isLive(this))
        return false;
    mRno0 = RoutineUpdate;
    if (mControlStatus == ControlNone)
        uCharacter::requestAction(5, 0);
    return true;
}

// The lists are tested from top to bottom and ids in none of them keep -1.95. For example 0x08
// gets -2.25, 0x30 gets -2.75 and 0x20 gets -2.15. The current and the default gravity start out
// equal.
void uRigant::setupJumpGravity() {
    f32 gravity = -1.95f;
    if (rigant_model::isAnyOf(mId, {0x00, 0x08, 0x50}))
        gravity = -2.25f;
    else if (isCannonModel(mId))
        gravity = -2.75f;
    else if (rigant_model::isAnyOf(mId, {0x04, 0x05, 0x20, 0x31, 0x32, 0x37, 0x54, 0x55, 0x81, 0x82}))
        gravity = -2.15f;
    mJump.mGravity = gravity;
    mJump.mDefaultGravity = gravity;
}

// Each frame, after the fighter's update: the arm weapons, the part-loss checks and the engine sound, then
// the model's own `updateModel`, the body hit and the piloted or empty work; voices, online state and the
// enemy light come last.
void uRigant::update() {
    // Both flags describe the current frame only. mIsNowHover is read again near the end of this
    // method, and afterMode raises mIsReloaded when it serves a reload.
    mIsNowHover = false;
    mIsReloaded = false;
    uFighter::update();
    updateArmWeapons();
    keepPilotedEffects();
    checkMovePartsBreak();
    checkJumpPartsBreak();
    checkDurabilityPartsBreak();
    clearSpecialStates();
    updateEngineSe();
    // Model 0xE2's motions never move its root.
    if (mId == 0xE2) {
        for (u32 layer = 0; layer < getBlendNum(); ++layer)
            getMotion(layer).mAttr |= Motion::AttrNoRoot;
    }
    if (isCannonModel(mId))
        updateChargeNodes();
    updateModel();
    // Refreshed only while the hold status is 2; otherwise the flag keeps its last value.
    if (mItemStatus.mHoldStatus == kItemStatePuppet)
        mIsNotPuppet = !(mUCharFlag0 & kFlag0Puppet);
    // The hover clock runs only over consecutive hovering frames: one frame in which nothing
    // raised mIsNowHover sets it back to zero.
    if (!mIsNowHover) {
        mHoverTime = 0.0f;
        mHoverTimeMax = 0.0f;
    }
    updateBodyHit();
    if (mStatus & kStatusPiloted)
        updatePiloted();
    else
        updateUnpiloted();
    updateWarningVoices();
    updateOnline();
    updateOnline2();
    updateEnemyLight();
    if (mStatus & kStatusPiloted)
        updateAreaGroup();
}

// The two charge nodes take part in hits only during mode-0 actions 24 and 25 and are switched off
// in other frames. They are nodes 8 and 9 on an enemy-controlled mech, 6 and 7 otherwise; a
// missing node or one of another type is skipped. The moment bit is raised here but not cleared.
void uRigant::updateChargeNodes() {
    const bool charging = isAction(ModeAction, 24) || isAction(ModeAction, 25);
    if (charging)
        mMomentFlag |= kMomentChargeHit;
    const u32 first = mControlStatus == ControlEnemy ? 8 : 6;
    for (u32 index = first; index < first + 2; ++index) {
        cHitTree::Node* node = mHit.getNode(index);
        if (node && node->mType == cHitTree::Node::TypeContact)
            node->mEntry = charging;
    }
}

// Each frame while piloted: outside the death and idle modes a hidden mech is shown again, and the player's
// mech and its weapons are kept fully opaque while shown; a living mech's ragdoll bodies are removed.
void uRigant::updatePiloted() {
    constexpr u32 kShown = AttrTrans | AttrDrawEnable;
    // Both attribute bits must be set for the mech to count as shown. If either is missing, or the
    // mech is not alive, the other branch decides whether to show it again.
    if (getState() == StateAlive && (getAttr() & kShown) == kShown) {
        if (mControlStatus == ControlPlayer) {
            mTransparency = 1.0f;
            for (uCharacter* weapon : mpWp) {
                if (weapon)
                    weapon->mTransparency = 1.0f;
            }
        }
    } else if (mRno0 != RoutineDie && mRno1 != ModeDie && mRno1 != ModeMechIdle && mRno1 != 11) {
        setTrans(true);
        if (mControlStatus == ControlPlayer) {
            mTransparency = 1.0f;
            for (uCharacter* weapon : mpWp) {
                if (weapon)
                    weapon->mTransparency = 1.0f;
            }
        }
    }
    // The first body stands for the whole ragdoll.
    if (mpRagdollBody[0] && !isDeadState())
        removeBodies();
}

void uRigant::updateUnpiloted() {
    const bool abyss = (mUCharFlag0 & kFlag0Abyss) != 0;
    mUCharFlag0 &= ~(kFlag0EnergyEmpty | kFlag0VoiceOff);
    // Being dead is not enough: the mode tests require that no death is running yet. Without them
    // the request would be repeated each frame and the abyss death would start over from its first
    // step.
    if (abyss && isDeadState() && mControlStatus == ControlNone && mRno0 != RoutineDie && mRno1 != ModeDie &&
        mRno1 != ModeMechIdle && mRno1 != 11) {
        requestActionForce(ModeDie, 11);
        clearReservedWeapon();
    }
}

// The special mode, unhurt throughout: the three special actions, boarding (14) and alighting (15).
void uRigant::modeHandler2() {
    // Set again each frame instead of once for the whole action, so the protection runs out by
    // itself after the mode is left, however the action ended.
    mMutekiTimer = kMuteki;
    switch (mRno2) {
    case 0:
        actSpecial0();
        break;
    case 1:
        actSpecial1();
        break;
    case 2:
        actSpecial2();
        break;
    case 14:
        actBoard();
        break;
    case 15:
        actAlight();
        break;
    default:
        break;
    }
}

void uRigant::modeHandler3() {
    setActionCategory(7);
    if (mRno3 == 0) {
        resetWeaponCharge();
        // The shock (8), the stun (13) and the capture (14) keep the damage-keep bit over their
        // first step; other reactions drop it. While the bit is set, the base's canMoveToTarget
        // answers false.
        if (mRno2 != 8 && mRno2 != 13 && mRno2 != 14)
            mStatus &= ~kStatusDamageKeep;
    }
    switch (mRno2) {
    case 1:
        dmgFlinch();
        break;
    case 2:
        dmgFlinchLong();
        break;
    case 3:
        dmgHeavy();
        break;
    case 7:
        dmgLava();
        break;
    case 8:
        dmgElectric();
        break;
    case 12:
        dmgLanding();
        break;
    case 13:
        dmgStun();
        break;
    case 14:
        dmgCaptured();
        break;
    case 15:
        dmgFlinchDirectional();
        break;
    case 20:
        dmgBlownAway();
        break;
    default:
        // A damage action without a routine becomes the flinch from its start.
        mRno2 = 1;
        mRno3 = 0;
        // The action word holds the mode in the low byte and the action in the high byte, so mode
        // 3 action 1 gives 0x0103. It has to be rebuilt here because the action byte was changed
        // by hand.
        mActNo = u16(mRno1 | mRno2 << 8);
        dmgFlinch();
        break;
    }
}

// The death mode: death action 2 topples, 7 falls from the air, 11 is lost in an abyss, 17 blows up as a
// ragdoll and the rest take the standard death; the unit finishes once its death says so.
void uRigant::modeHandler4() {
    if (mRno3 == 0)
        resetWeaponCharge();
    bool done = false;
    switch (mRno2) {
    case 0:
    case 1:
    case 3:
    case 5:
        done = dieStandard();
        break;
    case 2:
        done = dieFallDown();
        break;
    case 7:
        done = dieAirborne();
        break;
    case 11:
        done = dieAbyss();
        break;
    case 17:
        done = actDieBlowUp();
        break;
    default:
        // An unknown death action becomes action 0 from its first step, with the action word
        // rebuilt to match: 0x0004 in mode 4.
        mRno2 = 0;
        mRno3 = 0;
        mActNo = u16(mRno1 | mRno2 << 8);
        done = dieStandard();
        break;
    }
    if (done)
        finishDeath();
}

// The ride mode, unhurt throughout: waiting for a rider, starting up, kneeling and the wait after the pilot
// left. Model 0x40 plays it at normal speed.
void uRigant::modeHandler5() {
    if (mId == 0x40)
        mBaseMotSpd = 1.0f;
    mMutekiTimer = kMuteki;
    switch (mRno2) {
    case 0:
        actWaitRider();
        break;
    case 1:
        actStartUp();
        break;
    case 2:
        actKneel();
        break;
    case 3:
        actAbandoned();
        break;
    default:
        break;
    }
}

void uRigant::modePuppet() {
    if (mRno2 == 0)
        actRespawn();
}

// Hands the frame's requests to the weapons. Bit i of each mask belongs to weapon slot i, so slot
// 1 answers to 0x02, and the weapon receives that same slot bit. The masks are only read here, not
// cleared, and empty slots are skipped.
void uRigant::afterMode() {
    for (u32 i = 0; i < kWeaponSlotNum; ++i) {
        auto* weapon = zeCast<uWeapon>(mpWp[i]);
        if (!weapon)
            continue;
        // A missile pod runs its own launch sequence; requests wait until it ends.
        if (const auto* pod = zeCast<uWp61>(weapon); pod && pod->mIsLaunching)
            continue;
        const u8 bit = u8(1u << i);
        if (mReloadReq & bit) {
            weapon->mReloadReq |= bit;
            weapon->reload();
            mIsReloaded = true;
        }
        if (mChargeReq & bit) {
            weapon->mStatus |= uWeapon::kStatusCharging;
            weapon->mShotReadyReq = true;
        }
        if (mShotReq & bit) {
            weapon->mShotReq |= bit;
            // The seed and the target point go over together with the shot request, so the weapon
            // fires at the point the mech was aiming at in this frame.
            weapon->saveKeySeed();
            weapon->mTargetPos = mShootTargetPos;
            // The test keeps the counter at zero instead of letting it wrap.
            if (mShotCnt[i] != 0)
                --mShotCnt[i];
        }
    }
}

void uRigant::preUpdate() {
    // Read before the base runs, so the smoke decision rests on the state at the start of the
    // frame whatever the base does to the timer.
    const bool frozen = !(mUCharFlag0 & Flag0HitStopNoFreeze) && mHitStopTimer > 0.0f;
    uFighter::preUpdate();
    updateSynchroHook();
    if (!frozen)
        updateBrokenPartSmoke();
}

void uRigant::downEffect() {
    uFighter::downEffect();
    updateDamageSmoke();
}

void uRigant::updateSynchroHook() {
    if (mIsDamageSynchroEffect)
        mSynchroFlag |= kSynchroDamage;
}

// mIsBreakReq is the latch that makes this run once, and a successful eject blocks it as well.
// resetForRespawn clears both, so a respawned mech can die again.
void uRigant::finishDeath() {
    // A death whose end leaves the mech in mode 4 (a player's puppet) reports completion frame after
    // frame: it finishes once, until a respawn.
    if (mIsEjectSuccess || mIsBreakReq)
        return;
    end();
    mIsBreakReq = true;
    mResetRno = 0;
}

// Death action 17: the motions freeze and the body flies apart as a ragdoll thrown along the hit (its blown
// power up to 1000, plus a lift), with a blast; 150 frames later it explodes, and after the death wait the
// defeat counts. True once it may finish.
bool uRigant::actDieBlowUp() {
    const f32 step = frameStep();
    switch (mRno3) {
    case 0: {
        mStatus |= kStatusLocked;
        for (u32 layer = 0; layer < kMechLayerNum && layer < getBlendNum(); ++layer) {
            Motion& motion = getMotion(layer);
            motion.mAttr |= Motion::AttrHold;
            getMotion(0).mSequence[0] = getMotion(0).mSequence[1] = 0;
        }
        // The ragdoll leaves along the hit with a lift, tumbling as it goes.
        sHavok* havok = sHavok::spInstance;
        // The throw needs the physics system, a layout and a first body. If one is missing, the
        // death still goes on with its blast, timers and report.
        if (havok && mpRagdollLayout && havok->createJointBodies(this, mpRagdollLayout, mpRagdollBody) &&
            mpRagdollBody[0]) {
            ZeVector3 direction;
            f32 power = 0.0f;
            // Without a damage record the direction and power stay zero, so the body only gets the
            // lift, a velocity of (0, 10, 0).
            if (const cHit::DmgInfo* info = mHit.mpDmgInfo) {
                direction = info->DmgVec;
                power = std::min(f32(info->BlownPoint), 1000.0f);
            }
            const f32 length = ::length(direction);
            // A direction of almost no length is left as it is, which avoids a division by zero.
            if (length >= 1.1920929e-7f)
                direction = direction * (1.0f / length);
            // A hit along +x with a blown power of 1000 gives (6, 10, 0); a power of 3000 is
            // capped and gives the same. The spin below is ten times the horizontal part, here
            // (60, 0, 0).
            const ZeVector3 linear(direction.x * power * 0.006f, direction.y * power * 0.006f + 10.0f,
                                   direction.z * power * 0.006f);
            havok->setLinearVelocity(linear, mpRagdollBody[0]);
            havok->setAngularVelocity(ZeVector3(linear.x, 0.0f, linear.z) * 10.0f, mpRagdollBody[0]);
        }
        mDieTimer = 150.0f;
        requestBlastEffect(false, 0);
        if (rSoundRequest* bank = mpResMan ? mpResMan->getSound(kCommonSoundSlot) : nullptr)
            playBankSeAtJoint(bank, 83, -1, -1.0f);
        if ((mStatus & kStatusReportDefeat) && (mId == 0x13 || mId == 0x30)) {
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->stopBgm(-1, 0, 30, 1);
        }
        mRno3 = 1;
        return false;
    }
    // The explosion 150 frames on.
    case 1:
        mDieTimer -= step;
        if (mDieTimer > 0.0f)
            return false;
        requestDeathExplosion();
        if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan && mpResMan->getItem())
            sound->stopSeOfUnit(mpResMan->getSound(kCommonSoundSlot), 83, this);
        // With the default wait of 30 frames the death takes about 180 frames at normal speed, 150
        // before the explosion and 30 after it.
        mDieTimer = getDeathWait();
        mRno3 = 2;
        return false;
    // After the death wait the defeat counts, once.
    case 2:
        // The defeat is counted in the call that brings the timer to zero or below; later calls
        // skip this block and just return true. The wait must therefore start above zero for the
        // defeat to be counted.
        if (mDieTimer > 0.0f) {
            mDieTimer -= step;
            if (mDieTimer > 0.0f)
                return false;
            if ((mStatus & kStatusReportDefeat) && sInfoManager::spInstance)
                sInfoManager::spInstance->addBossDefeat();
        }
        return true;
    default:
        return true;
    }
}

// An empty mech made new for its online respawn: its model values, parts and hit nodes restored, its bodies
// removed, no pilot, on the ground at rest, and its own and its arm weapons' requests cleared.
void uRigant::resetForRespawn() {
    setupModelParams();
    setPartGroup(1, false);
    setPartGroup(1, true);
    resetParts();
    // The mask 0xFFF10003 keeps bits 0, 1, 16 and 20 to 31. That drops the energy-empty, lava,
    // abyss and puppet bits, but the falling bit 28 survives it and is cleared separately below.
    mUCharFlag0 &= kFlag0RespawnKeep;
    mIsEjectSuccess = false;
    mIsBreakReq = false;
    mSmokeTimer = mExplosionTimer = mElectricTimer = 0.0f;
    mSynchroFlag = 0;
    // This also clears the released bit. mHeldSets is left alone, so the sets the mech still holds
    // are released normally at its destruction.
    mMomentFlag = 0;
    mRideWaitType = 0;
    // The base's table is null, which leaves the current ranges in place; only a model that
    // supplies a table gets its ranges restored.
    setRideCheckRange(getRideCheckTable());
    resetModelState();
    for (u32 i = 0; i < kPartsNum; ++i)
        mIsPartsBreakReq[i] = mIsPartsBreakEnd[i] = false;
    for (u32 i = 0; i < mHit.getNum(); ++i) {
        cHitTree::Node* node = mHit.getNode(i);
        // Only damage nodes are switched on again, so the mech can be hit; contact nodes stay as
        // they are.
        if (node && node->mType == cHitTree::Node::TypeDamage)
            node->mEntry = true;
    }
    removeBodies();
    mStatus &= ~(kStatusPiloted | kStatusDamageKeep);
    mUCharFlag0 &= ~kFlag0Falling;
    mResetTimer = kRespawnResetTimer;
    mFootAdjust = true;
    mPartsBreakNo = -1;
    mIsMovePartsBreak = mIsJumpPartsBreak = mIsDurabilityPartsBreak = false;
    mJump.mRno = cJump::PhaseGround;
    mSpd = ZeVector3();
    mAdjVec = ZeVector3();
    mBaseMotSpd = 1.0f;
    mShotReq = mShotReq2 = mChargeReq = mReloadReq = 0;
    // Slots 0 and 1 are the arm weapons. Weapons in further slots keep their own pending requests.
    for (u32 slot = 0; slot < 2; ++slot) {
        auto* weapon = zeCast<uWeapon>(mpWp[slot]);
        if (!weapon)
            continue;
        weapon->selectParam();
        weapon->mShotReq = weapon->mShotReq2 = weapon->mChargeReq = weapon->mReloadReq = 0;
    }
    mIsNotPuppet = false;
}

// Brings the mech back into play: drawn, no longer counted as dead, and with its hit tree and both
// position adjusters awake again.
void uRigant::enableBody() {
    setTrans(true);
    mStatus &= ~(kStatusBodyOff | kStatusCountsDead);
    mHit.mSleep = false;
    mScrAdj.mSleep = false;
    mObjAdj.mSleep = false;
}

bool uRigant::beginHovering() {
    mIsHovering = true;
    // Leftovers of an earlier end request are cleared, or the new flight would look as if it had
    // already been asked to end.
    mIsHoveringEndReq = mIsHoveringEnd = false;
    return false;
}

bool uRigant::clearHovering() {
    mIsHovering = mIsHoveringEndReq = mIsHoveringEnd = false;
    return false;
}

// The hover dash has no running flag of its own, only the request and answer pair, so beginning it
// and clearing it come to the same thing.
bool uRigant::beginHover() {
    mIsHoverEndReq = mIsHoverEnd = false;
    return false;
}

bool uRigant::clearHover() {
    mIsHoverEndReq = mIsHoverEnd = false;
    return false;
}

namespace {

/// Each end handshake's request, its answer and the answer's setter, in the order of the latches.
struct EndHandshake {
    bool (uRigant::*mIsRequested)() const;
    bool (uRigant::*mIsAnswered)() const;
    void (uRigant::*mAnswer)();
};
// The row number is the latch number, so the order matters. The array is sized by kEventLatchNum:
// if that grows without a new row, the extra entries are null member pointers that still pass the
// range test below. Most getters are virtual, and calling them through these pointers still
// reaches the model's override.
constexpr EndHandshake kEndHandshakes[cPilotedMech::kEventLatchNum] = {
    {&uRigant::isHoveringEndReq, &uRigant::isHoveringEnd, &uRigant::setHoveringEnd},
    {&uRigant::isHoverEndReq, &uRigant::isHoverEnd, &uRigant::setHoverEnd},
    {&uRigant::isChainAtkEndReq, &uRigant::isChainAtkEnd, &uRigant::setChainAtkEnd},
    {&uRigant::isDrillEndReq, &uRigant::isDrillEnd, &uRigant::setDrillEnd},
    {&uRigant::isRiseEndReq, &uRigant::isRiseEnd, &uRigant::setRiseEnd},
    {&uRigant::isDropEndReq, &uRigant::isDropEnd, &uRigant::setDropEnd},
};

}  // namespace

bool uRigant::isEventRequested(u32 latch) const {
    // The range test comes first, so a latch beyond the table reads as not requested instead of
    // indexing past the end.
    return latch < std::size(kEndHandshakes) && (this->*kEndHandshakes[latch].mIsRequested)();
}

bool uRigant::isEventAnswered(u32 latch) const {
    return latch < std::size(kEndHandshakes) && (this->*kEndHandshakes[latch].mIsAnswered)();
}

// Sets the answer whether or not a request is pending; a latch beyond the table is ignored.
void uRigant::answerEvent(u32 latch) {
    if (latch < std::size(kEndHandshakes))
        (this->*kEndHandshakes[latch].mAnswer)();
}

// Runs each frame from update, before updateModel. A special state lasts only while its own action
// runs, so an action that is interrupted, for instance by damage, leaves no state or end request
// behind. A state raised outside its action is wiped by the next call.
void uRigant::clearSpecialStates() {
    if (!isAct9Start())
        clearHovering();
    if (!isAct27())
        clearHover();
    if (!isExState10())
        clearSpecialGroup(2);
    if (!isAct3Alt())
        clearSpecialGroup(3);
    if (!isAct10())
        clearSpecialGroup(4);
    if (!isExState11())
        clearSpecialGroup(5);
}

// The result indexes kHoverLimits. Model 0x20 counts as a cannon here, although isCannonModel
// leaves it out and it has the lighter jump gravity.
u8 uRigant::getHoverClass() const {
    if (rigant_model::isAnyOf(mId, {0x01, 0x20, 0x30, 0x34, 0x51, 0x80, 0x84}))
        return HoverCannon;
    if (rigant_model::isAnyOf(mId, {0x03, 0x13, 0x33, 0x53}))
        return HoverDrill;
    if (rigant_model::isAnyOf(mId, {0x04, 0x31, 0x32, 0x37, 0x54, 0x81, 0x82}))
        return HoverEight;
    if (rigant_model::isAnyOf(mId, {0x05, 0x55}))
        return HoverLight;
    if (rigant_model::isAnyOf(mId, {0x06, 0x16, 0x56, 0x66}))
        return HoverWheel;
    if (mId == 0x07)
        return HoverBlade;
    if (mId == 0x08)
        return HoverSaw;
    return HoverOther;
}

// The numbers match HoverClass except for two models: 0x20 is in class 4 instead of 1, and 0x08
// falls to 0 instead of 7.
u8 uRigant::getVibrationClass() const {
    if (isCannonModel(mId))
        return 1;
    if (rigant_model::isAnyOf(mId, {0x03, 0x13, 0x33, 0x53}))
        return 2;
    if (rigant_model::isAnyOf(mId, {0x04, 0x31, 0x32, 0x37, 0x54, 0x81, 0x82}))
        return 3;
    if (rigant_model::isAnyOf(mId, {0x05, 0x20, 0x55}))
        return 4;
    if (rigant_model::isAnyOf(mId, {0x06, 0x16, 0x56, 0x66}))
        return 5;
    if (mId == 0x07)
        return 6;
    return 0;
}

namespace {

struct HoverLimit {
    f32 mFlight;
    f32 mDash;
};
// Indexed by HoverClass, so the rows must follow the order of that enum. Model 0x04 is HoverEight,
// row 3, which gives 60 for the flight and 90 for the dash.
constexpr HoverLimit kHoverLimits[] = {{90.0f, 150.0f}, {0.0f, 0.0f}, {120.0f, 120.0f}, {60.0f, 90.0f},
                                       {0.0f, 0.0f},    {0.0f, 0.0f}, {0.0f, 0.0f},     {120.0f, 150.0f}};

}  // namespace

f32 uRigant::getHoverTimeLimit() const { return kHoverLimits[getHoverClass()].mFlight; }

f32 uRigant::getHoverDashTimeLimit() const { return kHoverLimits[getHoverClass()].mDash; }

s32 uRigant::scaleArmourDamage(s32 damage, bool flag) const {
    // The product is truncated toward zero: a damage of 33 becomes 29 with the flag and 46 without
    // it.
    return s32(f32(damage) * (flag ? 0.9f : 1.4f));
}

bool uRigant::isCockpitSunk() const {
    ZeVector3 cockpit;
    getJointWorldPos(cockpit, getCockpitJoint());
    // With the default margin of 30 and a cockpit joint at height 100, the lava must be above 130;
    // exactly 130 does not count.
    return mLavaPos.y > cockpit.y + getCockpitSinkMargin();
}

f32 uRigant::getSinkDamage() const {
    // Only the listed models, or one with a broken armour part, can lose 10000 at once, and only
    // with the cockpit sunk. That equals the whole life of a mech with a maximum of 10000.
    // Otherwise the loss is 15 for the player's mech and 10 for others; losses are negative.
    const bool exposed = rigant_model::isAnyOf(mId, {0x04, 0x05, 0x20, 0x31, 0x37, 0x40, 0x54, 0x55, 0x81}) ||
                         isArmourPartBroken();
    if (exposed && isCockpitSunk())
        return -10000.0f;
    return mControlStatus == ControlPlayer ? -15.0f : -10.0f;
}

void uRigant::setRideCheckRange(const f32* table) {
    // A null table keeps the current ranges; any other must hold eight floats.
    if (!table)
        return;
    for (u32 i = 0; i < kRideCheckNum; ++i)
        mRideCheckRange[i] = table[i];
}

f32 uRigant::getRideCheckRange(u32 kind) const {
    // The array holds pairs of range and angle, so kind 1 reads entry 2 here and entry 3 for its
    // angle. Kinds 0 to 3 exist; kind 4 would be entry 8 and gives 0. Only the low byte of kind is
    // used.
    const u32 index = 2 * u32(u8(kind));
    return index < kRideCheckNum ? mRideCheckRange[index] : 0.0f;
}

f32 uRigant::getRideCheckAngle(u32 kind) const {
    const u32 index = 2 * u32(u8(kind)) + 1;
    // Angles are stored in degrees and returned in radians: the default 90 becomes about 1.571.
    return index < kRideCheckNum ? mRideCheckRange[index] * 0.017453292f : 0.0f;
}

void uRigant::keepPilotedEffects() {
    // Raises bits 1 to 4 again in each piloted frame and stops once the death mode begins.
    if ((mStatus & kStatusPiloted) && mRno1 != ModeDie)
        mSynchroFlag |= kSynchroPiloted;
}
