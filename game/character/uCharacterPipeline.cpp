// The per-frame chain of a character: culling, timers, the routine, motions, movement, the stage, the
// draw flags, the transforms and the collision volumes; then the post-move pass.
#include "GameShared.h"
#include "uCharacter.h"

#include "GameMath.h"
#include "ZeShapes.h"
#include "cCharParam.h"
#include "cGameAreaHits.h"
#include "cGameMission.h"
#include "cMissionStage.h"
#include "cModelShell.h"
#include "cPlayer.h"
#include "sBattle.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCloth.h"
#include "uCtrlCamera.h"
#include "uFighter.h"

namespace {

constexpr u32 kNoGroundBit = 0x80000000u;  // of the stage adjuster's flags
constexpr f32 kCullRange = 20000.0f;
constexpr u32 kSoundBitFirst = 16;  // of the motion's event word
constexpr f32 kTerritoryCullMin = 10000.0f;
// The area probe starts 200 above the unit's position, so ground level with its feet, or a little
// above them, still lies on the ray.
constexpr f32 kAreaProbeTop = 200.0f;
constexpr f32 kAreaProbeStaticDepth = 300.0f;
constexpr u32 kAreaShift = 16;
constexpr u32 kAreaMask = 0xF;
constexpr s8 kNoArea = -1;
// A unit's test period is 10 plus its mUniqueID modulo 5, so 10 to 14 ticks: ID 7 is tested when
// the system timer is a multiple of 12. Between tests mDrawPassVisible keeps its last value.
constexpr u32 kOcclusionPeriod = 10;
constexpr u32 kOcclusionSpread = 5;
constexpr f32 kOcclusionRange = 10000.0f;
constexpr u32 kUserWorkItemMode = 0;
constexpr u32 kUserWorkOcclusion = 10;
constexpr u32 kOcclusionNever = 99;
constexpr f32 kObjectMoveMin = 0.1f;
constexpr u8 kRuleItemId = 100;
constexpr u32 kObjAdjImmovable = 0x2;       // push-apart node attribute: takes no share of a push
constexpr u16 kEnvironmentColdRates = 0x4;  // of `mEnvironment`: the cold rates of energy and life

// Creatures, stage objects and stages the occlusion test leaves alone.
constexpr u8 kUntestedCreature[] = {10, 26, 27};
constexpr u8 kUntestedObjectId = 0x82;
constexpr u8 kUntestedObjectType = 1;
constexpr u8 kUntestedObjectTypeFirst = 0x30;
constexpr u8 kUntestedObjectTypeLast = 0x3E;
constexpr u8 kParentObjectType[] = {20, 36};
constexpr u32 kUntestedStage[] = {0x612, 0x223};
// Mech stages whose area probe needs static collision under the character as well.
constexpr u32 kStaticAreaStage[] = {0x411, 0x412};

template <size_t N>
bool isStageListed(const u32 (&stages)[N]) {
    const u32 stage = cMissionStage::getStageNo();
    for (u32 listed : stages) {
        if (listed == stage)
            return true;
    }
    return false;
}

const uCharacter* localPlayerChar() {
    const cPlayer* local = cPlayer::getLocal();
    return local ? local->getChar() : nullptr;
}

}  // namespace

// Order matters here. Culling comes first because isStopped reads its result, and a culled unit
// must be able to come back. saveOldState has to run before anything moves, since mOldPos is the
// start point for the stage adjuster and the reference for the moved distance in updateHitVolumes.
// Transforms follow the final position, and the volumes and cloth come after the transforms.
void uCharacter::move() {
    if ((mUCharFlag1 & Flag1Frozen) || isPaused())
        return;
    updateCulling();
    if (isStopped()) {
        // A stopped unit never reaches its routine this frame, so a pending delete request has to
        // be served here.
        if (mIsDeleteUnitReq)
            kill();
        return;
    }
    saveOldState();
    updateOcclusion();
    updateTimers();
    preUpdate();
    updateHitStop();
    updateMotion();
    integrateMove();
    // Asked a second time because the routine has run in between, and isStopped reads the current
    // mRno0 and culling flag.
    if (!isStopped()) {
        updateObjAdjMove();
        updateScrAdj();
    }
    updateDrawFlags();
    updateTransform();
    updateHitVolumes();
    moveCloth();
}

// The area is bits 8 to 11 of the stage number: stage 0x412 gives area 4 and stage 0x612 gives
// area 6.
s8 uCharacter::getCurrentArea() { return s8((cMissionStage::mMissionStageNo >> 8) & kAreaMask); }

// Creatures are measured from their own start point, other units from the local player, and a
// carried unit by its holder's position. A creature's range is twice its territory but at least
// 10000: a territory of 3000 gives 6000, raised to 10000, while 8000 gives 16000. Without a
// parameter block or a positive territory the range is 20000. With no local player, units other
// than creatures count as in range.
bool uCharacter::isInCullRange() const {
    if (mControlStatus == ControlPlayer)
        return true;
    const cUnit* parent = getParent();
    const auto* parentCoord = zeCast<uCoord>(parent);
    const ZeVector3 position = parentCoord ? parentCoord->getPos() : getPos();
    if (mGroup == GroupCreature) {
        f32 range = kCullRange;
        if (mpCharParam && mpCharParam->mTerritory > 0) {
            range = 2.0f * f32(mpCharParam->mTerritory);
            if (range < kTerritoryCullMin)
                range = kTerritoryCullMin;
        }
        return length(position - mInitPos) < range;
    }
    const uCharacter* player = localPlayerChar();
    return !player || length(position - player->getPos()) < kCullRange;
}

// Reads the stage area from the word of the ground hit under the unit, bits 16 to 19: a word of
// 0x00050000 means area 5. Area 0 is taken as belonging to the running area. kNoArea can't equal a
// running area, which is 0 to 15, so updateCulling culls a unit whose probe finds nothing.
s8 uCharacter::probeArea() const {
    sHavok* havok = sHavok::spInstance;
    if (!havok)
        return kNoArea;
    const auto* parent = zeCast<uCoord>(getParent());
    const ZeVector3 base = parent ? parent->getPos() : getPos();
    const ZeVector3 top(base.x, base.y + kAreaProbeTop, base.z);
    if (mGroup == GroupMech && isStageListed(kStaticAreaStage)) {
        const sCollision* collision = sCollision::spInstance;
        // The segment runs from 200 above the position to 100 below it, much like the ray further
        // down but against the static collision.
        const ZeLineSegment segment(top, ZeVector3(top.x, top.y - kAreaProbeStaticDepth, top.z));
        if (!collision || !collision->checkSegment(segment, nullptr, nullptr, nullptr, 0, getCollisionMask()))
            return kNoArea;
    }
    const s32 word = havok->castRayFiltered(nullptr, top, ZeVector3(base.x, base.y - mCullingRangeY, base.z));
    // This must be tested before the mask is applied, because -1 masked would read as area 15.
    if (word == -1)
        return kNoArea;
    const s8 area = s8((u32(word) >> kAreaShift) & kAreaMask);
    return area ? area : getCurrentArea();
}

// Each frame. Offline, a character stops updating (is culled) while it is out of cull range or the floor
// under it lies in another stage area than the running one; a carried unit is culled with its holder. One
// that leaves the area box ends (never a player), but online a mech or weapon stays, and the host sends a
// stored one back to its start.
void uCharacter::updateCulling() {
    const cGameAreaHits* areaHit = cGameAreaHits::getInstance();
    const bool inside = !areaHit || areaHit->isInsideBox(getPos());
    const cUnit* parent = getParent();
    if ((mUCharFlag1 & Flag1AreaOverForceOff) || mControlStatus == ControlPlayer || parent || inside) {
        // In demo mode the culling flag stays as it was, neither cleared nor set.
        if (mDemoMode)
            return;
        // Cleared before the early returns, so online units and those with Flag0NoCull always
        // leave this branch unculled.
        mUCharFlag0 &= ~Flag0Culling;
        if (sNetwork::isOnlinePlay() || (mUCharFlag0 & Flag0NoCull))
            return;
        // A player only records the running area.
        if (mControlStatus == ControlPlayer) {
            mPlayerStageNo[1] = mPlayerStageNo[0];
            mPlayerStageNo[0] = getCurrentArea();
            if (mPlayerStageNo[0] != mPlayerStageNo[1])
                mAreaStageNo = mPlayerStageNo[0];
            return;
        }
        if (parent) {
            const auto* owner = zeCast<uCharacter>(parent);
            // A holder that is not a uCharacter never culls what it carries.
            setBit(mUCharFlag0, Flag0Culling, owner && owner->isCulled());
            return;
        }
        // The ground is probed only when the running area has changed since the last in-range
        // frame; otherwise the stored mAreaStageNo answers. Being held, out of range or in another
        // area all fall through to the culling below.
        if (!isCullHeld() && isInCullRange()) {
            mPlayerStageNo[1] = mPlayerStageNo[0];
            mPlayerStageNo[0] = getCurrentArea();
            if (mPlayerStageNo[0] != mPlayerStageNo[1])
                mAreaStageNo = probeArea();
            if (mAreaStageNo == mPlayerStageNo[0])
                return;
        }
        mUCharFlag0 |= Flag0Culling;
        return;
    }
    if (sNetwork::isOnlinePlay() && (mGroup == GroupMech || mGroup == GroupWeapon)) {
        if (parent) {
            mUCharFlag0 |= Flag0Culling;
            return;
        }
        mUCharFlag0 &= ~Flag0Culling;
        const sNetwork* network = sNetwork::spInstance;
        // Only the host moves the item; the other machines just keep it unculled.
        if (network->isHost() && mItemStatus.mRegisterStatus == cItemStatus::RegisterStored)
            sendBackItem();
        return;
    }
    // The flag is set along with the end so that isStopped also holds for a unit still in
    // RoutineUpdate, and move() goes no further this frame.
    end();
    mUCharFlag0 |= Flag0Culling;
}

// The running mission is asked for a spawn point first, because both the item manager's request
// and the move itself use mResetPos afterwards. Without a mission the existing mResetPos is used.
// Weapons pass mode 0 except the one with kRuleItemId, whose mode comes from its user work.
void uCharacter::sendBackItem() {
    if (const cGameMission* mission = cGameMission::getRunning()) {
        if (mItemStatus.mItemKind == cItemStatus::KindWeapon)
            mission->pickNetSpawnPos(
                cGameMission::NetSpawnWeapon, mResetPos,
                mId == kRuleItemId ? cGameMission::ruleWeaponSpawnMode(getUserWork(kUserWorkItemMode)) : 0);
        else if (mItemStatus.mItemKind == cItemStatus::KindMech)
            mission->pickNetSpawnPos(cGameMission::NetSpawnMech, mResetPos, 1);
    }
    if (sItemManager* items = sItemManager::spInstance)
        items->requestResetPos(this, mResetPos);
    returnToResetPos();
}

// A unit that has an owner is not moved, but its request is still dropped, so it will not jump
// away later when it is let go.
void uCharacter::returnToResetPos() {
    if (hasOwnerKind()) {
        mUCharFlag1 &= ~Flag1ReturnToReset;
        return;
    }
    // The old position moves too. When preUpdate calls this, saveOldState has already run, and
    // updateScrAdj would otherwise adjust along a path from the place the unit has just left.
    mOldPos = mResetPos;
    setPos(mResetPos);
    if (getClassGroup() == GroupWeapon)
        resetToPos(0, 0);
    mUCharFlag1 &= ~Flag1ReturnToReset;
}

// Only RoutineUpdate can be stopped, so a unit in another routine phase runs on even while culled.
// A carried unit goes by its holder's flag and not by its own.
bool uCharacter::isStopped() const {
    if (mRno0 != RoutineUpdate)
        return false;
    if (const cUnit* parent = getParent()) {
        const auto* owner = zeCast<uCharacter>(parent);
        return owner && owner->isCulled();
    }
    return isCulled();
}

// Moment flags live for one frame: they are cleared here and must be set again by each frame's
// steps. The previous set is kept so that preUpdate can tell when a flag changes.
void uCharacter::saveOldState() {
    mOldPos = getPos();
    mSynchroOldFlag = mSynchroFlag;
    mOldLife = mLife;
    mMomentOldFlag = mMomentFlag;
    mMomentFlag = 0;
    mIsPlayerHit = 0;
    clearContacts();
    if (mUCharFlag0 & Flag0MotionLoaded) {
        for (u32& bits : mLayerPauseSave)
            bits = 0;
    }
}

// Every few frames for a character near this machine's camera: hidden from the extra draw pass when a
// ceiling (or by its occlusion rule a wall, or a floor faced from below) lies between them. Carried units
// follow their holder; the local player, shells and the listed units are never tested.
void uCharacter::updateOcclusion() {
    if (mDemoMode || (mControlStatus == ControlPlayer && !isPuppet()))
        return;
    if (mGroup == GroupCreature) {
        for (u8 id : kUntestedCreature) {
            if (mId == id)
                return;
        }
    }
    if (mGroup == GroupShell)
        return;
    if (mGroup == GroupObject &&
        ((mId == kUntestedObjectId && mType == kUntestedObjectType) ||
         (mId == 0 && mType >= kUntestedObjectTypeFirst && mType <= kUntestedObjectTypeLast)))
        return;
    const auto* parent = zeCast<uCharacter>(getParent());
    const bool followsParent =
        hasOwnerKind() || (mGroup == GroupObject && mId == 0 &&
                           (mType == kParentObjectType[0] || mType == kParentObjectType[1]) && getParent());
    if (followsParent) {
        // If the holder is not a character, the last visibility stays.
        if (parent)
            mDrawPassVisible = parent->mDrawPassVisible;
        return;
    }
    if ((mGroup == GroupHuman || mGroup == GroupMech) && isStageListed(kUntestedStage))
        return;
    const sVelderMain* main = sVelderMain::getInstance();
    // Rule 0 hides behind ceilings only, 1 adds walls, 2 adds floors seen from below, and 3 adds
    // both. The value 99 turns the test off.
    const u32 rule = getUserWork(kUserWorkOcclusion);
    // The period differs by unit so that the tests spread over the frames.
    if (!main || rule == kOcclusionNever ||
        main->mSystemTimer % (kOcclusionPeriod + mUniqueID % kOcclusionSpread))
        return;
    const cPlayer* local = cPlayer::getLocal();
    const uCtrlCamera* camera = local ? local->getCtrlCam() : nullptr;
    const sCollision* collision = sCollision::spInstance;
    if (!camera || !collision)
        return;
    ZeVector3 eye;
    camera->getCameraPos(eye);
    const ZeVector3 toCharacter = getPos() - eye;
    // Beyond the range the last result is kept; the unit is not made visible again.
    if (length(toCharacter) > kOcclusionRange)
        return;
    ZePlane plane;
    const u32 hit =
        collision->checkSegment(ZeLineSegment(eye, getPos()), nullptr, &plane, nullptr, 0, kCollisionMask);
    const bool bothKinds = rule == 1 || rule == 3;
    bool blocked = (hit & sCollision::HitCeiling) || (bothKinds && (hit & sCollision::HitWall));
    // The dot product is positive when the view runs the same way as the plane's normal. With a
    // floor normal of (0, 1, 0) and a character 300 above the camera it is 300, so the camera
    // looks up through the floor.
    if ((rule == 2 || rule == 3) && (hit & sCollision::HitFloor) && dot(plane.normal(), toCharacter) > 0.0f)
        blocked = true;
    if (blocked)
        mDrawPassVisible &= u8(~kDrawPassExtra);
    else
        mDrawPassVisible |= kDrawPassExtra;
}

// Each frame: the invulnerability, damage, attack and alert timers run down; a player's energy is spent
// (faster in the cold); shrink and blow points recover; smoke and explosion marks wear off.
void uCharacter::updateTimers() {
    if (mDemoMode)
        return;
    const f32 step = frameStep();
    mMutekiTimer -= step;
    if (mMutekiTimer < 0.0f)
        mMutekiTimer = 0.0f;
    // A timer may end below zero for one frame: 0.5 less a step of 1.0 gives -0.5, and the next
    // frame sets it to 0. Code that reads these timers should test for greater than zero, not for
    // equality.
    const auto countDown = [step](f32& timer) { timer = timer > 0.0f ? timer - step : 0.0f; };
    countDown(mDamageRemain);
    countDown(mAttackRemain);
    countDown(mHitInfoRemain);
    // Without a source character there is nothing to be alerted to, so the remaining time is
    // dropped at once.
    if (!mpHitInfoChar)
        mHitInfoRemain = 0.0f;
    // The other groups end here and get none of the steps below, afterTimers included.
    if (mGroup != GroupHuman && mGroup != GroupMech && mGroup != GroupCreature)
        return;
    if (mpCharParam) {
        if (mControlStatus == ControlPlayer) {
            const bool cold = (mEnvironment & kEnvironmentColdRates) != 0;
            updateEnergy(cold);
            updateEnergyOutLife(cold);
            updateArmDevice();
        }
        mpCharParam->recoverShrinkPoint();
        mpCharParam->recoverBlownPoint();
        mUCharFlag0 &= ~(Flag0ShrinkOut | Flag0BlownOut);
    }
    // The timer is tested before it is reduced, so the mark outlasts the count by a frame: at 1.0
    // with a step of 1.0 it drops to 0 with the flag still set, and the next frame clears the
    // flag.
    const auto statusTimer = [step, this](u32 bit, f32& timer) {
        if (!(mUCharFlag0 & bit))
            return;
        if (timer <= 0.0f)
            mUCharFlag0 &= ~bit;
        else
            timer -= step;
    };
    statusTimer(Flag0Smoke, mSmokeTimer);
    statusTimer(Flag0Explosion, mExplosionTimer);
    tickAdhesion();
    breakParts();
    mUCharFlag0 &= ~Flag0ActionDone;
    afterTimers();
}

void uCharacter::preUpdate() {
    // This runs even during a hit stop. The flag is cleared after the call, so preStepOnce can't
    // use it to ask for another run.
    if (mUCharFlag1 & Flag1PreStepOnce) {
        preStepOnce();
        mUCharFlag1 &= ~Flag1PreStepOnce;
    }
    const bool motionLoaded = (mUCharFlag0 & Flag0MotionLoaded) != 0;
    if (!(mUCharFlag0 & Flag0HitStopNoFreeze) && mHitStopTimer > 0.0f) {
        // Frozen by the hit stop: the layers hold where they are.
        if (motionLoaded) {
            for (u32 layer = 0; layer < kLayerNum; ++layer) {
                Motion& motion = getMotion(layer);
                // The layer's own pause bit is saved before it is forced on, so a layer that was
                // already paused is still paused after integrateMove puts the bits back.
                mLayerPauseSave[layer] = motion.mAttr & kLayerPauseBit;
                motion.mAttr |= kLayerPauseBit;
            }
        }
        return;
    }
    // Reset only when the routine runs; during a freezing hit stop the flags of the last running
    // frame stay.
    mSynchroFlag = 0;
    syncDeathState();
    updateHitBack();
    stepState();
    afterStepHook();
    lateStepHook();
    // Done after the routine, so a return requested during this frame's step takes effect in the
    // same frame.
    if (mGroup == GroupWeapon && (mUCharFlag1 & Flag1ReturnToReset))
        returnToResetPos();
    downEffect();
    clearPublicReq();
    const bool special = (mMomentFlag & MomentObjAdjSpecial) != 0;
    // The node attribute is touched only in a frame where the moment flag differs from the
    // previous frame's.
    if (special != ((mMomentOldFlag & MomentObjAdjSpecial) != 0)) {
        if (special)
            mObjAdj.setNodeAttr(kObjAdjImmovable);
        else
            mObjAdj.clearNodeAttr(kObjAdjImmovable);
    }
    // Saved after the routine has run, so that the restore in integrateMove keeps whatever pauses
    // the routine has just set.
    if (motionLoaded) {
        for (u32 layer = 0; layer < kLayerNum; ++layer)
            mLayerPauseSave[layer] = getMotion(layer).mAttr & kLayerPauseBit;
    }
}

// Runs after preUpdate, which therefore sees the timer before this frame's step is taken off. A
// freezing stop of 3.0 with a step of 1.0 holds the routine for three frames, at 3, 2 and 1.
void uCharacter::updateHitStop() {
    if (mDemoMode)
        return;
    mHitStopTimer -= frameStep();
    if (mHitStopTimer < 0.0f)
        mHitStopTimer = 0.0f;
    mUCharFlag0 &= ~Flag0HitStopNoFreeze;
    tickElectric();
    updateSeqHit();
    updateAllyType();
}

// The new time replaces the old one, so a short stop cuts a longer one off. Puppets ignore the
// call.
void uCharacter::setHitStop(f32 time, bool freeze) {
    if (isPuppet())
        return;
    mHitStopTimer = time;
    mUCharFlag0 = freeze ? mUCharFlag0 & ~Flag0HitStopNoFreeze : mUCharFlag0 | Flag0HitStopNoFreeze;
}

void uCharacter::updateMotion() {
    if (!(mUCharFlag0 & Flag0MotionLoaded) || (mUCharFlag1 & (Flag1NoMotion | Flag1OwnJoints)))
        return;
    // The qualified name is needed: a plain call would find this method again and recurse without
    // end.
    uModel::updateMotion();
    updateMotSeq();
    const Motion& body = getMotion(0);
    // The event word's bits 16-31 sound; the motion's second sequence table holds their ids by bit.
    mMotSeqBitsOld = mMotSeqBits;
    mMotSeqBits = body.mSequence[1];
    const rMotionList::Motion* motion = findMotion(body.mMotionNo);
    // Points at the entry for bit 16, so index 0 of mpMotionSoundId belongs to bit 16 and index 2
    // to bit 18. It is null when the motion isn't found.
    mpMotionSoundId = motion ? &motion->mpHeader->mSequence[1].mParam[kSoundBitFirst] : nullptr;
    // The pause forced by a hit stop is still on at this point, so a frozen character is silent
    // too.
    if (!(body.mAttr & kLayerPauseBit) && body.mMotionNo != kNoMotion) {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playJointSounds(this);
    }
}

void uCharacter::integrateMove() {
    if (mDemoMode || (mGroup == GroupWeapon && mId != 0))
        return;
    if (mUCharFlag0 & Flag0MotionLoaded) {
        for (u32 layer = 0; layer < kLayerNum; ++layer) {
            Motion& motion = getMotion(layer);
            // The forced pause has done its work once updateMotion is over. The restore stands
            // before the hit stop return below, so that frozen frames get their own bits back as
            // well.
            motion.mAttr = u16((motion.mAttr & ~kLayerPauseBit) | mLayerPauseSave[layer]);
        }
    }
    // A hit stop holds the position too, except for bombs and puppets.
    if (!cModelShell::isBomb(this) && !isPuppet() && isHitStop())
        return;
    const f32 step = frameStep();
    if (const uFighter* fighter = isPuppet() ? zeCast<uFighter>(this) : nullptr) {
        // The puppet think hands the fighter its share of the other machine's movement.
        if (fighter->mIsPuppetMoveInCharacter)
            setPos(getPos() + fighter->mPuppetMovement);
        // In such an action the puppet has only the movement handed to it; adding its own speed
        // below would move it twice.
        if (uFighter::isPuppetMoveAction(fighter))
            return;
    }
    // Flag0Unscaled applies mSpd whole each frame, while mAdjVec is still scaled. With a speed of
    // 10 and a step of 0.5 the unit moves 5, or 10 when unscaled.
    const f32 speedStep = (mUCharFlag0 & Flag0Unscaled) ? 1.0f : step;
    ZeVector3 position = getPos() + mSpd * speedStep + mAdjVec * step;
    if ((mStatus & StatusAnchorPull) && !isAnchorFree() && !isPuppet())
        position = position + getAnchorPull() * step;
    setPos(position);
}

// Runs before updateScrAdj, so a push that leads into the stage is still corrected in the same
// frame.
void uCharacter::updateObjAdjMove() {
    if (mMomentFlag & MomentNoObjAdjMove)
        return;
    ZeVector3 position = getPos();
    // The length test keeps a zero vector from being normalized; in that case applyPush gets no
    // stage direction.
    const ZeVector3 stage = length(mScrAdj.mAdjVec) > kZeEpsilon ? normalize(mScrAdj.mAdjVec) : ZeVector3();
    if (mObjAdj.applyPush(position, stage))
        setPos(position);
}

bool uCharacter::hasStaticCollision() {
    const sCollision* collision = sCollision::spInstance;
    return collision && collision->getListNum() > 0;
}

// Both contact flags are rebuilt each time. A sleeping adjuster, or a frame that asks for no
// adjustment, leaves the position alone but still updates the object adjuster.
void uCharacter::updateScrAdj() {
    mUCharFlag0 &= ~(Flag0OnAdjustPlane | Flag0WallContact);
    if ((mMomentFlag & MomentNoScrAdj) || mScrAdj.mSleep) {
        mScrAdj.updateObjAdj(this, false);
    } else if (mUCharFlag1 & Flag1Alive) {
        ZeVector3 position = getPos();
        // With no static collision loaded, the floor height is the only ground, and the character
        // is simply kept from sinking below it.
        if (hasStaticCollision()) {
            mJump.move(position.y, false);
            const ZeVector3 old = mOldPos;
            u32 flags = mScrAdj.adjust(old, position, getQuat());
            // Standing on another unit's box counts as ground, the stage found or not.
            if (mScrAdj.applyObjAdj(position, isNotOnGround() ? 1 : 0))
                flags = (flags & ~kNoGroundBit) | sCollision::HitFloor;
            // The no-ground bit is the sign bit, so a negative contact means no ground was found,
            // and leftover floor or slope bits don't count as touched.
            const s32 contact = s32(flags);
            const bool touched = contact >= 0 && (flags & (sCollision::HitFloor | sCollision::HitSlope));
            bool isFloor = false;
            // The rising phases skip the ground check, so a jump that has just left the floor
            // isn't taken as landed.
            if (mJump.mRno != cJump::PhaseRise && mJump.mRno != cJump::PhaseRise2)
                isFloor = mJump.checkGround(mGroup, mId, contact, position, position, mSpd, nullptr,
                                            mScrAdj.mCollisionAttr);
            if (touched || isFloor)
                mUCharFlag0 |= Flag0OnAdjustPlane;
            else if (flags & sCollision::HitWall)
                mUCharFlag0 |= Flag0WallContact;
            // The floor plane the adjuster found tilts the model; without ground it is straight up.
            mBasePlane = mScrAdj.mHitPlane;
            checkAbyssFall(position);
        } else if (position.y <= getFloorHeight()) {
            position.y = getFloorHeight();
            mUCharFlag0 |= Flag0WallContact;
        }
        setPos(position);
        mScrAdj.updateObjAdj(this, true);
    }
    if (mJump.mRno == cJump::PhaseGround)
        mUCharFlag0 &= ~Flag0Falling;
    updateLava();
}

void uCharacter::updateDrawFlags() {
    if (!mDemoMode)
        updateTransparency();
    applyAreaDrawFlags();
}

// The extra pass needs both the request and the occlusion result. If it is requested but hidden,
// the bit is cleared; the other bits of the draw mode stay.
void uCharacter::applyAreaDrawFlags() {
    const u8 bits = mDrawPassReq & mDrawPassVisible & kDrawPassExtra;
    setTransMode(u8((getTransMode() & ~kDrawPassExtra) | bits));
}

// The local joints must be settled before the world matrices are built from them. Characters with
// Flag1OwnJoints skip the constraints, just as updateMotion skips their motion.
void uCharacter::updateTransform() {
    beforeJointUpdate();
    if (mUCharFlag1 & Flag1OwnJoints)
        updateLocalMatrix();
    else
        solveJointConstraints();
    afterJointUpdate();
    updateWorldMatrix();
    afterTransform();
}

void uCharacter::updateHitVolumes() {
    // An object that moved less than 0.1 since saveOldState keeps its push-apart volume as it is;
    // other groups refresh theirs each frame.
    if (mGroup != GroupObject || length(getPos() - mOldPos) >= kObjectMoveMin)
        mObjAdj.update(true);
    mHit.update();
    if (isTrans()) {
        updateFootContacts();
        updateWaterEffects();
    }
}

void uCharacter::moveCloth() {
    if (mpCloth)
        mpCloth->move();
}

// Dead links are dropped even for a frozen or culled character, because what it points to can end
// while it stands still. The early return also skips flushRequests, so its requests stay held
// until a pass gets that far.
void uCharacter::updateCollision() {
    forgetDeadLinks();
    if ((mUCharFlag1 & Flag1Frozen) || isCulled())
        return;
    mScrAdj.updateCarrierMove();
    mObjAdj.resolve();
    mHit.updateActive();
    if (mpCloth)
        mpCloth->move3();
    if (!mDemoMode) {
        if (sBattle* battle = sBattle::spInstance)
            battle->registerObstacle(this);
        // Must come before updateRadarEntry, which reads this flag to decide whether the mark is
        // in range.
        setBit(mUCharFlag1, Flag1NearFriendlyBox, isNearFriendlyBoxLocked(getPos()));
        updateRadarEntry();
    }
    flushRequests();
}
