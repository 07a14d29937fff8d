// The on-foot human's set-up, shared resources, start, frame and state queries; its actions live in the
// other uHuman files.
#include "uHuman.h"
#include "GameShared.h"
#include "HumanFiles.h"

#include "cGameAreas.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cMissionStage.h"
#include "cPilotedMech.h"
#include "cResMan.h"
#include "rHavokConstraintLayout.h"
#include "sHavok.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uOmC003.h"
#include "uWeapon.h"

namespace {

cResMan sHumanResMan;

constexpr u32 kMaterialHuman = 11;
constexpr u32 kMotSeqBody = 1u << 3;  // layer 0: the primary weapon rides on the body
constexpr u32 kHumanMotSeqAim = 1u << 4;
constexpr u32 kPilotMotionNone = 0xFFFF;
// The layer-4 motions during which the upper joint is left to the motion.
constexpr u16 kUpperFreeMotions[] = {59, 60, 94, 95, 184, 185, 186, 187, 1823, 1866, 1867, 0xFFFF};
constexpr u32 kUpperJointEntry = 7;
constexpr u8 kJointFlagUpper = 1u << 3;
constexpr u32 kMomentAppearEnd = (1u << 0) | (1u << 16) | (1u << 23);
constexpr u32 kMomentNoCollisionBack = 1u << 20;
constexpr f32 kPeriodicHookTime = 60.0f;  // frames
constexpr f32 kExternalPoseReach = 70.0f;
constexpr f32 kLayerStopBlend = 5.0f;  // frames
constexpr u32 kSynchroAlive = 1u << 0;
constexpr u32 kHumanSynchroAppear = 1u << 1;
constexpr u32 kHeavyWeaponId = 0x47;

}  // namespace

const uCharacter::WaterProbe uHuman::kWaterProbes[3] = {
    {1, 10, 0, ZeVector3(0.0f, 22.0f, 0.0f), ZeVector3(0.0f, -20.0f, 0.0f)},
    {0, 6, 4, ZeVector3(), ZeVector3()},
    {0, 1, 3, ZeVector3(), ZeVector3()},
};

const cHitParamRecord uHuman::kAttackParams[2] = {
    {1, 0, 0, 1, 0, 0.0f, 0, 0, 0, (u64(0x4000) << 32) | 0x110, 0x40000000, 0.0f},
    {1, 0, 0, 1, 0, 0.0f, 0, 0, 0, (u64(0x4000) << 32) | 0x110, 0x20000000, 0.0f},
};

uHuman::uHuman() {
    mpCharParam = &mCharParam;
    mpResMan = &sHumanResMan;
    setAttackParams(kAttackParams, 2);
    mCharMaterial = kMaterialHuman;
    setBlendNum(kLayerNum);
    setWaterProbes(kWaterProbes, u32(sizeof(kWaterProbes)));
}

uHuman::~uHuman() {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopFlaggedSeOfUnit(this);
    removeRagdollBodies();
    mpRagdollLayout = nullptr;
    if (mpCompanion && mpCompanion->mpOwner == this)
        mpCompanion->mpOwner = nullptr;
    releaseSharedResourcesOnce();
}

cResMan& uHuman::getSharedResources() { return sHumanResMan; }

void uHuman::forgetCompanion(const cUnit* companion) {
    if (mpCompanion == companion)
        mpCompanion = nullptr;
}

namespace {

// The shared set's load steps: the item, the layout, three motion lists, the effects, the companion's
// set and the common bank.
constexpr u32 kSharedCompanionDone = 7;
constexpr u32 kSharedDone = 8;

/// The shared set's loads in order: the number of steps that succeeded.
u32 loadSharedSteps() {
    if (!sHumanResMan.create(1))
        return 0;
    if (!sHumanResMan.setOther(0, &rHavokConstraintLayout::sClassRecord, cHumanFiles::kRagdoll))
        return 1;
    for (u32 i = 0; i < 3; ++i) {
        if (!sHumanResMan.setMotion(cHumanFiles::kMotionPaths[i], cHumanFiles::kMotionSlots[i]))
            return 2 + i;
    }
    constexpr u32 kSharedEffectNum = sizeof(cHumanFiles::kSharedEffects) / sizeof(u32);
    u8 list[sizeof(cHumanFiles::kSharedEffects)];
    for (u32 i = 0; i < kSharedEffectNum; ++i) {
        for (u32 byte = 0; byte < 4; ++byte)
            list[i * 4 + byte] = u8(cHumanFiles::kSharedEffects[i] >> (byte * 8));
    }
    if (!sHumanResMan.setEffectList(list, u32(sizeof(list))))
        return 5;
    if (!uOmC003::requestResources())
        return 6;
    return sHumanResMan.setSe(cHumanFiles::kCommonBank, uHuman::kSoundSlotCommon) ? kSharedDone
                                                                                  : kSharedCompanionDone;
}

}  // namespace

bool uHuman::loadSharedResources() { return loadSharedSteps() == kSharedDone; }

bool uHuman::requestHeldSharedResources() {
    if (mIsSharedHeld)
        return true;
    const u32 steps = loadSharedSteps();
    if (steps == kSharedDone) {
        mIsSharedHeld = true;
        return true;
    }
    // A missing file fails every human alike, so the loads taken so far are this request's.
    if (steps >= kSharedCompanionDone)
        uOmC003::releaseResources();
    if (steps > 0)
        sHumanResMan.release();
    return false;
}

void uHuman::releaseSharedResources() {
    sHumanResMan.release();
    uOmC003::releaseResources();
}

void uHuman::releaseSharedResourcesOnce() {
    if (mMomentFlag & kMomentSetReleased)
        return;
    mMomentFlag |= kMomentSetReleased;
    if (mIsSharedHeld)
        releaseSharedResources();
    mIsSharedHeld = false;
}

bool uHuman::bindResources() {
    cResource* layout = nullptr;
    if (!sHumanResMan.getOtherHavokConstraintLayout(0, &layout) || !layout)
        return false;
    mpRagdollLayout = static_cast<const rHavokConstraintLayout*>(layout);
    for (const u32 slot : cHumanFiles::kMotionSlots) {
        if (!sHumanResMan.applyMotion(this, slot))
            return false;
    }
    return sHumanResMan.applySound(this, kSoundSlotCommon);
}

void uHuman::registerProperties(ZePropertyList& list) {
    uFighter::registerProperties(list);
    using P = ZeProperty;
    constexpr u16 kInner = P::FlagNoWrite;
    const auto f32Entry = [&](const char* name, f32* field) {
        list.add(P(name, P::TypeF32, 0, this, field));
    };
    list.addPage(this, "Human");
    list.addPage(this, "Human State", kInner);
    f32Entry("mRappelClimbStartTimer", &mRappelClimbStartTimer);
    list.add(P("mGrenadeStockCnt", P::TypeS16, 0, this, &mGrenadeStockCnt));
    list.add(P("mIsEatEnd", P::TypeBool, 0, this, &mIsEatEnd));
    list.add(P("mIsRideOffSpAct", P::TypeBool, 0, this, &mIsRideOffSpAct));
    f32Entry("mRideOffSpTimer", &mRideOffSpTimer);
    list.addPageEnd(this);
    list.addPage(this, "Human Calibrex", kInner);
    list.add(P("mCalibrexRno", P::TypeU32, 0, this, &mCalibrexRno));
    f32Entry("mCalibrexDecTimer", &mCalibrexDecTimer);
    f32Entry("mCalibrexIdleTimer", &mCalibrexIdleTimer);
    f32Entry("mCalibrexBootTimer", &mCalibrexBootTimer);
    f32Entry("mCalibrexLifeOdd", &mCalibrexLifeOdd);
    f32Entry("mCalibrexEnergyOdd", &mCalibrexEnergyOdd);
    list.addPageEnd(this);
    list.addPage(this, "Human Appear", kInner);
    f32Entry("mAppearEffectTimer", &mAppearEffectTimer);
    f32Entry("mMutekiTimer", &mMutekiTimer);
    list.add(P("mSynchroFlag", P::TypeU32, 0, this, &mSynchroFlag));
    list.addPageEnd(this);
    list.addPageEnd(this);
}

const CameraViewParam* uHuman::getCameraViewTable(u32& count) const {
    static constexpr CameraViewParam kViews[] = {
        {200.0f, 200.0f, 300.0f, 20.0f, 195.0f}, {360.0f, 360.0f, 300.0f, 80.0f, 185.0f},
        {200.0f, 0.0f, 300.0f, 20.0f, 195.0f},   {360.0f, 0.0f, 300.0f, 80.0f, 185.0f},
        {0.0f, 0.0f, 300.0f, 10.0f, 165.0f},     {0.0f, 0.0f, 300.0f, 40.0f, 165.0f},
    };
    count = u32(sizeof(kViews) / sizeof(kViews[0]));
    return kViews;
}

uCharacter* uHuman::getPrimaryWeapon() const {
    uCharacter* weapon = mpWp[0];
    return isAlive(weapon) ? weapon : nullptr;
}

bool uHuman::isThrowing() const {
    return mRno0 == RoutineUpdate && mRno1 == ModeWeapon && (mRno2 == 1 || mRno2 == 2);
}

bool uHuman::isRolling() const { return mRno0 == RoutineUpdate && mRno1 == ModeMove && mRno2 == 13; }

bool uHuman::isInSpecialIdle() const {
    return mRno0 == RoutineUpdate && mRno1 == ModeUse && mRno2 >= 17 && mRno2 <= 20;
}

bool uHuman::isMeleeRushA() const { return mRno0 == RoutineUpdate && mRno1 == ModeUse && mRno2 == 22; }

bool uHuman::isMeleeRushB() const { return mRno0 == RoutineUpdate && mRno1 == ModeUse && mRno2 == 25; }

bool uHuman::isRopeRetracting() const {
    return mRno0 == RoutineUpdate && mRno1 == ModeMove && mRno2 >= 69 && mRno2 <= 71;
}

bool uHuman::isStartingAnchorAction() const {
    return mRno0 == RoutineUpdate && mRno1 == ModeMove && (mRno2 == 71 || mRno2 == 37) && mRno3 == 0;
}

bool uHuman::isClimbingOnto() const { return mRno0 == RoutineUpdate && mRno1 == ModeMove && mRno2 == 73; }

bool uHuman::isAiming() const {
    return mRno0 == RoutineUpdate && mRno1 == ModeWeapon && (mRno2 == 17 || mRno2 == 19);
}

// A new action stops the extra motion layers; in the move mode, firing, reloading or an anchor out keeps
// layers 4 and up.
void uHuman::onActionChange() {
    const bool keepUpper =
        mRno1 == ModeMove && (mStatus & (kStatusFiring | kStatusReloading | kStatusAnchorOut)) != 0;
    for (u32 layer = 1; layer < kLayerNum; ++layer) {
        if (layer >= 4 && keepUpper)
            break;
        if (getMotion(layer).mMotionNo != kNoMotion)
            setMotion(layer, kNoMotion, kLayerStopBlend, 0.0f, mBaseMotSpd, 0);
    }
}

// Once, when the human enters the stage: the foot and waist settings, the appearance (a puppet only marks
// itself alive and appeared), the pilot pose when it starts in a mech, the territory and patrol area, the
// melee and body nodes off, and the player's companion unit.
void uHuman::initRoutine() {
    uFighter::initRoutine();
    mWaistAdjustFactor = 100.0f;
    mWaistAdjustCurve = ZeEaseCurve{0.33333f, 0.66666f};
    mWaistAdjustSpeed = 2.0f;
    mHeelHeight = 8.6f;
    if (mControlStatus == ControlPlayer)
        mTurnSpeed = 512;
    if (isPuppet())
        mSynchroFlag |= kSynchroAlive | kHumanSynchroAppear;
    else
        onAppear();
    u32 motion = 0;
    if (isInMech()) {
        requestActionForce(ModeRide, 0);
        mUCharFlag1 &= ~kFlag1StageCollision;
        hideInVehicle();
        auto* parent = zeCast<uCharacter>(getParent());
        cPilotedMech* mech = parent ? parent->getPilotedMech() : nullptr;
        const bool alive = mech && isAlive(parent);
        motion = alive ? mech->getPilotMotion() : kPilotMotionNone;
        if (alive && mControlStatus == ControlPlayer)
            mech->refreshStageNumbers();
    } else {
        mUCharFlag1 |= kFlag1StageCollision;
    }
    startMotion(s32(motion), 0.0f, 0.0f, mBaseMotSpd, 0);
    // User work 0 and 1 above 100 set the territory and the patrol area.
    if (mUserWork[0] > 100)
        setTerritory(s32(mUserWork[0]));
    if (mUserWork[1] > 100)
        setPatrolArea(s32(mUserWork[1]));
    for (const s32 node : {getMeleeNodeA(), getMeleeNodeB(), getBodyNode()}) {
        if (node < 0)
            continue;
        if (cHitTree::Node* hit = mHit.getNode(u32(node)))
            hit->mEntry = false;
    }
    if (mControlStatus == ControlPlayer && !mpCompanion) {
        auto* companion = new uOmC003(this, s32(kCompanionJoint));
        if (companion && sUnit::spInstance && sUnit::spInstance->addUnit(kCompanionLine, companion))
            mpCompanion = companion;
        else
            delete companion;
        mScrAdj.mPreciseCheck = true;
    }
}

// Each frame after the fighter's update: the foot adjustment off in the air and in a mech, the crouch
// collision, the weapon on the hand or the body, the body node, and the periodic checks offline (online only
// deep under water).
void uHuman::update() {
    if (mStatus & (kStatusAnchorOut | kStatusAnchorHooked))
        mAnchorLength = getAnchorLength();
    uFighter::update();
    const u8 jump = mJump.mRno;
    mFootAdjust = !(jump >= 2 && jump <= 5) && !isInMech();
    if (mStatus & kStatusExternalPose)
        mMomentFlag |= kMomentExternalPose;
    updateCrouchCollision();
    updatePrimaryWeapon();
    updateBodyNode();
    updateUpperJointFlag();
    if (!isDeadState()) {
        mSynchroFlag |= kSynchroAlive;
        const cGameAreas* area = cGameAreas::getInstance();
        if (!sNetwork::isOnlinePlay() || (area && area->hasWater() && area->isDeepUnderWater(getPos())))
            periodicHook();
    }
    updateAppearEffect();
    if (mpRagdollBody[0] && !isDeadState())
        removeRagdollBodies();
    if (isInMech())
        setBlownDown(0);
    updateRideOff();
}

void uHuman::updateCrouchCollision() {
    const bool crouch = isCrouching();
    mScrAdj.mHeight = crouch ? kCrouchHeight : kStandHeight;
    if (cObjAdjTree::Node* node = mObjAdj.getNode(0))
        node->mEntry = !crouch;
    if (cObjAdjTree::Node* node = mObjAdj.getNode(1))
        node->mEntry = crouch;
}

// Moves the primary weapon between the hand and the body as the motion's body bit says; on the body a
// large weapon sits higher than the rest, each at its own turn. Its hits are on only while aiming.
void uHuman::updatePrimaryWeapon() {
    auto* weapon = zeCast<uWeapon>(getPrimaryWeapon());
    if (!weapon)
        return;
    const s32 handJoint = getWeaponJoint(0);
    const bool onBody = (getMotSeq(0) & kMotSeqBody) != 0;
    if (onBody && weapon->getParentNo() == handJoint) {
        mObjAdj.setNodeType(1);
        weapon->setParent(this, -1);
        ZeQuaternion turn = ZeQuaternion::identity();
        constexpr f32 kSin45 = 0.70710677f;
        if (weapon->isParamFlag2()) {
            weapon->setPos(ZeVector3(0.0f, 40.0f, 0.0f));
            if (weapon->mId == kHeavyWeaponId)
                turn = ZeQuaternion(0.0f, 0.0f, kSin45, kSin45);
        } else {
            weapon->setPos(ZeVector3(0.0f, 10.0f, 0.0f));
            turn = ZeQuaternion(0.0f, 0.0f, -kSin45, kSin45);
        }
        weapon->setQuat(turn);
    } else if (!onBody && weapon->getParentNo() == -1) {
        mObjAdj.setNodeType(0);
        weapon->setParent(this, handJoint);
        weapon->setPos(ZeVector3());
        weapon->setQuat(ZeQuaternion::identity());
    }
    weapon->setHitEnable(isAiming() && (getMotSeq(0) & kHumanMotSeqAim), isCrouching() ? 0 : 1);
}

cHitTree::Node* uHuman::ownHitNode(s32 index) {
    cHitTree::Node* node = index >= 0 ? mHit.getNode(u32(index)) : nullptr;
    if (node && isPuppet()) {
        node->mEntry = false;
        return nullptr;
    }
    return node;
}

void uHuman::updateBodyNode() {
    cHitTree::Node* node = ownHitNode(getBodyNode());
    if (!node)
        return;
    if (!node->mActiveOld)
        node->mUniqueID = cHitUniqueID::newId();
    node->mEntry = (mStatus & kStatusPose) != 0;
}

// The upper joint carries the upper flag except during the layer-4 motions of `kUpperFreeMotions`.
void uHuman::updateUpperJointFlag() {
    const u8* map = getJointMap();
    const u8 entry = map ? map[kUpperJointEntry] : kNoJoint;
    Joint* joint = entry < getJointNum() ? &getJoints()[entry] : nullptr;
    if (!joint)
        return;
    const u16 motion = getMotion(4).mMotionNo;
    bool free = false;
    for (const u16 number : kUpperFreeMotions)
        free |= number == motion;
    joint->mAttr = free ? u8(joint->mAttr & ~kJointFlagUpper) : u8(joint->mAttr | kJointFlagUpper);
}

// Online, the player's appearance keeps it invulnerable until its timer runs out, it shoots, boards a
// mech or an appearance-end moment bit is set.
void uHuman::updateAppearEffect() {
    if (mControlStatus != ControlPlayer || !sNetwork::isOnlinePlay() || mAppearEffectTimer <= 0.0f)
        return;
    const sNetwork* network = sNetwork::spInstance;
    if (network && network->mIsSynchronized) {
        mAppearEffectTimer = mAppearEffectTimer - frameStep();
        if (mAppearEffectTimer < 0.0f)
            mAppearEffectTimer = 0.0f;
        if ((mStatus & (kStatusFiring | kStatusInMech)) || (mMomentFlag & kMomentAppearEnd)) {
            mAppearEffectTimer = 0.0f;
            mMutekiTimer = 0.0f;
        }
    }
    if (mMutekiTimer < mAppearEffectTimer)
        mMutekiTimer = mAppearEffectTimer;
    mSynchroFlag |= kHumanSynchroAppear;
}

// After leaving a mech the hits and push wake once the ride-off time is over, unless the motion keeps
// collision off.
void uHuman::updateRideOff() {
    if (!mIsRideOffSpAct)
        return;
    mRideOffSpTimer -= frameStep();
    if (mRideOffSpTimer > 0.0f)
        return;
    if (!(mMomentFlag & kMomentNoCollisionBack)) {
        mObjAdj.mSleep = false;
        mHit.mSleep = false;
    }
    mIsRideOffSpAct = false;
}

void uHuman::onAppear() {
    onAppearHook();
    startAppearEffect();
}

// Online, the player's appearance: invulnerable for the rule's time, with the appearance effect once.
void uHuman::startAppearEffect() {
    if (mControlStatus != ControlPlayer || !sNetwork::isOnlinePlay())
        return;
    const sNetRuleMediator* rule = sNetRuleMediator::spInstance;
    const f32 time =
        rule && rule->mSessionRule.gameRule != kRuleTeamWarPotential ? kAppearTimeRule : kAppearTime;
    mAppearEffectTimer = mMutekiTimer = time;
    if (!(mSynchroFlag & kHumanSynchroAppear)) {
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind5(kAppearEffect, nullptr, nullptr, this, 0, 0, 0, 0, -1);
    }
    mSynchroFlag |= kHumanSynchroAppear;
}

// Places the human where the anchor's hook holds it; false when the stage blocks the move or it moved
// `kExternalPoseReach` or more in one frame.
bool uHuman::setExternalPose(const ZeVector3& position, const ZeQuaternion& turn) {
    if (!(mStatus & kStatusExternalPose))
        return true;
    setPos(position);
    setQuat(turn);
    if (isPuppet()) {
        updateWorldMatrix();
        return true;
    }
    ZeVector3 moved = position;
    const bool blocked = mScrAdj.adjustSweep(mOldPos, moved, turn) != 0;
    setPos(moved);
    updateWorldMatrix();
    return !blocked && length(moved - mOldPos) < kExternalPoseReach;
}

void uHuman::periodicHook() {
    mIdleHookTimer += frameStep();
    if (mIdleHookTimer <= kPeriodicHookTime)
        return;
    mIdleHookTimer = 0.0f;
    if (!cMissionStage::isListedStage() && !isDeadState() && !isInMech())
        onPeriodicHook();
}

void uHuman::removeRagdollBodies() {
    sHavok* havok = sHavok::spInstance;
    for (cPhysicsBody*& body : mpRagdollBody) {
        if (body && havok)
            havok->removeBody(&body);
        body = nullptr;
    }
    setQuat(ZeQuaternion::identity());
}

void uHuman::afterJointUpdate() {
    if (mpRagdollBody[0] && mpRagdollLayout)
        applyBodiesToJoints(mpRagdollLayout, mpRagdollBody);
}

bool uHuman::acceptContact(const Contact& contact, const ZeVector3& /*ground*/) {
    if (!isCrouching() || (contact.mKind != 3 && contact.mKind != 6))
        return false;
    return contact.mPos.y > getPos().y - mWaistAdjust + mHeelHeight;
}
