/*
 * Opens up to four tubes one after another while the trigger is held, stores a lock for each, and
 * on release launches one homing missile per opened tube. mChargeLevel is the number of opened
 * tubes: it sets how many missiles fire launches, how many flashes fireMuzzle shows and, through
 * mLastChargeLevel, how many tubes finishSustainedShot closes. Tubes count from 1, but motion
 * layers, tables and lock indices count from 0, hence the many `tube - 1`. mLockState is a step
 * counter used differently while charging and while recovering, so fire and cancelCharge reset it.
 * The locks live in the holder, by weapon slot, and not in the weapon.
 */
#include "uWp47.h"
#include "GameShared.h"

#include "ZeShapes.h"
#include "cGameAreas.h"
#include "cPlayer.h"
#include "cResMan.h"
#include "sCamera.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uShellEffect09.h"
#include "uVelderEffectEdit.h"

#include <algorithm>

ZE_CLASS_DEFINE_EX(uWp47, uWeapon, Unit, 0x04470000, 0)
cResMan uWp47::sResMan;

namespace {

constexpr u8 kWp47Effects[] = {
    0x29, 0x00, 0x00, 0x02, 0x21, 0x00, 0x00, 0x02, 0x25, 0x00, 0x00, 0x02, 0x35, 0x00, 0x00, 0x02,
    0x2D, 0x00, 0x00, 0x02, 0x31, 0x00, 0x00, 0x02, 0x36, 0x00, 0x00, 0x02, 0x2E, 0x00, 0x00, 0x02,
    0x32, 0x00, 0x00, 0x02, 0x37, 0x00, 0x00, 0x02, 0x2F, 0x00, 0x00, 0x02, 0x33, 0x00, 0x00, 0x02,
    0x38, 0x00, 0x00, 0x02, 0x30, 0x00, 0x00, 0x02, 0x34, 0x00, 0x00, 0x02, 0x5F, 0x01, 0x00, 0x05,
    0x74, 0x01, 0x00, 0x05, 0x75, 0x01, 0x00, 0x05, 0x76, 0x01, 0x00, 0x05, 0x77, 0x01, 0x00, 0x05,
    0x78, 0x01, 0x00, 0x05, 0x79, 0x01, 0x00, 0x05, 0x7A, 0x01, 0x00, 0x05, 0x7B, 0x01, 0x00, 0x05,
    0x7C, 0x01, 0x00, 0x05, 0x7D, 0x01, 0x00, 0x05, 0x7E, 0x01, 0x00, 0x05, 0x7F, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp47Files = {"wp47",
                                                "model\\wp\\wp47\\wp47",
                                                "motion\\wp\\wp47\\wp47",
                                                "collision\\wp\\wp47\\wp47",
                                                "WP\\WP_4700\\WP_4700",
                                                nullptr,
                                                kWp47Effects,
                                                sizeof(kWp47Effects),
                                                false,
                                                0};
constexpr cWeaponParam kWp47Standard = {
    2, 0, 11, 1, "Horming-Laser", 2,     1,  90, 15000.0f, 15.0f, 500000, 500000, 0x17FFF, -1, -1, -1, 90, 5,
    0, 0, 80, 2, 65000,           40000, 15, 0,  1};

constexpr const char* kWp47Bank = "WP\\WP_4700\\WP_4700";
// The score falls from 8 to 0 as the index rises. initRoutine stores a pointer to this table,
// which works because it has static storage.
constexpr f32 kLockCountScores[4] = {8.0f, 2.0f, 1.0f, 0.0f};
// Indexed by hold side, then by tube from 0; read through getTubeMuzzleJoint and getTubeRearJoint,
// which do the range check on the tube.
constexpr s32 kTubeMuzzles[3][uWp47::kTubeNum] = {{56, 61, 67, 73}, {6, 12, 18, 24}, {30, 35, 41, 47}};
constexpr s32 kTubeRears[3][uWp47::kTubeNum] = {{54, 63, 69, 75}, {2, 8, 14, 20}, {28, 37, 43, 49}};
constexpr u32 kHoldParts[3][2] = {{48, 71}, {0, 23}, {24, 47}};
constexpr u32 kLockEffects[3] = {0x2000029, 0x2000021, 0x2000025};
// The first id of each side; openTube adds the tube's index, so tube 3 on side 0 uses 0x500017E.
// The four ids of a side must stay consecutive.
constexpr u32 kWetOpenEffects[3] = {0x500017C, 0x5000174, 0x5000178};
// Unlike the joint tables, this one is indexed by tube first and hold side second.
constexpr u32 kTubeFlashes[uWp47::kTubeNum][3] = {{0x2000035, 0x200002D, 0x2000031},
                                                  {0x2000036, 0x200002E, 0x2000032},
                                                  {0x2000037, 0x200002F, 0x2000033},
                                                  {0x2000038, 0x2000030, 0x2000034}};
// Entry n is the motion of tube n + 1 and plays on layer n. updateSustainedShot compares against
// this table to tell that a tube's opening has ended.
constexpr u32 kOpenMotions[uWp47::kTubeNum] = {1, 4, 7, 10};
constexpr u32 kFireMotions[uWp47::kTubeNum] = {2, 5, 8, 11};
constexpr u32 kCloseMotions[uWp47::kTubeNum] = {3, 6, 9, 12};
constexpr u32 kLockSynchro = 1u << 1;
constexpr f32 kMarkerRadius = 100.0f;

}  // namespace

// Only the fifth record differs, with a shot interval of 60.
const cWeaponParam uWp47::kParam[cWeaponParam::RecordNum] = {
    kWp47Standard,
    kWp47Standard,
    kWp47Standard,
    kWp47Standard,
    withChanges(kWp47Standard, [](cWeaponParam& r) { r.ShootInterval = 60; }),
};

uWp47::uWp47() {
    mpResMan = &sResMan;
    setParamTable(kParam);
    // One motion layer for each tube, so tubes can open, fire and close independently. Layer 0 is
    // tube 1's and also carries the idle motion.
    setBlendNum(kTubeNum);
}

uWp47::~uWp47() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] { uShellEffect09::releaseResources(0); });
}

void uWp47::registerProperties(ZePropertyList& list) {
    registerHeatClassPage(list, "Wp47", "Wp47 Param", sResMan, mIsOverHeat, mOverHeatGage);
}

bool uWp47::requestResources() {
    return requestClassResources(sResMan, kWp47Files) && uShellEffect09::requestResources(0);
}

bool uWp47::bindResources() { return requestResources() && applyClassResources(sResMan, kWp47Files); }

void uWp47::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
    mLockState = 0;
    mSoundFlag = 0;
    mpDistanceScoreTable = kDistanceScores;
    mpAngleScoreTable = kAngleScores;
    mpLockCountScoreTable = kLockCountScores;
}

s32 uWp47::getTubeMuzzleJoint(u32 tube) const {
    // Returns -1 for a tube outside 1 to 4, and callers test for a negative joint before using it.
    return tube >= 1 && tube <= kTubeNum ? kTubeMuzzles[getHoldSide()][tube - 1] : -1;
}

s32 uWp47::getTubeRearJoint(u32 tube) const {
    return tube >= 1 && tube <= kTubeNum ? kTubeRears[getHoldSide()][tube - 1] : -1;
}

// The launch point and heading of tube `tube`: 50 to the holder's outer side of the tube's rear joint,
// fanned out and up by the tube's place.
void uWp47::getTubeLaunch(u32 tube, ZeVector3& point, ZeVector3& direction) const {
    const s32 rear = getTubeRearJoint(tube);
    const Joint* joint = rear >= 0 && getJointNum() ? getJoint(u32(rear)) : nullptr;
    // Without a joint the launch is worked out around the world origin with no rotation.
    const ZeMatrix m = joint ? joint->mWorldMat : ZeMatrix::identity();
    const f32 side = mOwnerKind == OwnerHuman || mHandType == 1 ? -100.0f : 100.0f;
    point = transformPoint(ZeVector3(side * 0.5f, 0.0f, 0.0f), m);
    // Subtracting the point cancels the joint's translation and leaves a rotated local offset:
    // with side at -100, tube 1 gives (-50, 30, 50) and tube 4 gives (-50, 0, 50), so later tubes
    // launch flatter.
    direction = transformPoint(ZeVector3(side, 40.0f - 10.0f * f32(tube), 50.0f), m) - point;
    const f32 len = length(direction);
    // A near-zero length is left alone to avoid dividing by zero.
    if (len >= 1.1920929e-7f)
        direction = direction * (1.0f / len);
}

// Null for a missing or disabled parent and for a puppet; callers then store no lock and draw no
// marks.
uCharacter* uWp47::getLockingParent() const {
    auto* parent = zeCast<uCharacter>(getParent());
    return parent && parent->isEnable() && !parent->isPuppet() ? parent : nullptr;
}

void uWp47::storeLock(uCharacter& parent, u32 index) {
    const u32 slot = getSlotNo();
    // Both indices go straight into the holder's arrays, so an out-of-range slot or lock is
    // dropped here.
    if (slot >= kWeaponSlotNum || index >= kMultiLockNum)
        return;
    // Target and joint are written together at the same index because fire reads them as a pair. A
    // null target is stored too, which overwrites an older lock in that place.
    parent.mpMultiLockTarget[slot][index] = parent.mpLockTarget;
    parent.mMultiLockJntNo[slot][index] = s16(parent.mLockTargetJntNo);
}

void uWp47::clearHolderLocks() {
    uCharacter* holder = getHolderChar();
    if (holder && holder->isEnable())
        holder->clearMultiLock(getSlotNo());
}

void uWp47::playNamedSe(s32 no, u32 tube, bool param14) {
    sVelderSound* sound = sVelderSound::spInstance;
    const s32 joint = getTubeMuzzleJoint(tube);
    if (!sound)
        return;
    // The parameter is set after the play call, as it addresses the sound by bank and number.
    sound->playSeByNameJoint(kWp47Bank, no, this, this, joint, this, 0);
    if (param14)
        sound->setSeParam14ByName(kWp47Bank, no, this, 0.0f, 0);
}

void uWp47::onDrop() {
    uWeapon::onDrop();
    mLockState = 0;
    mChargeLevel = 0;
    hideAllParts();
    clearHolderLocks();
    setPartsDisp(true, kHoldParts[0][0], kHoldParts[0][1]);
}

void uWp47::onEquip() {
    uWeapon::onEquip();
    mLockState = 0;
    mFTimer1 = 1.0f;
    mChargeLevel = 0;
    mSoundFlag = 0;
    hideAllParts();
    clearHolderLocks();
    const u32 side = getHoldSide();
    setPartsDisp(true, kHoldParts[side][0], kHoldParts[side][1]);
    // The weapon's general muzzle is that of tube 1; the others are looked up tube by tube.
    mMuzzleJntNo = s16(kTubeMuzzles[side][0]);
    mMoveDirJntNo = 0;
}

// A new charge: every lock and tube state starts over with only the base layer playing.
void uWp47::beginSustainedShot() {
    mLockState = 0;
    mFTimer1 = 1.0f;
    mChargeLevel = 0;
    mSoundFlag = 0;
    clearHolderLocks();
    startLayer(0, 0, 0.0f);
    // Layers 1 to 3 are emptied so that motions left from the last shot do not blend into the new
    // charge.
    for (u32 layer = 1; layer < kTubeNum; ++layer)
        getMotion(layer).mMotionNo = kNoMotion;
}

// Opens tube `tube` (1 first): its motion and sound, the charge level, the lock it takes of the holder's
// target, the lock effect with the first tube and, under water, a wet opening at its muzzle.
void uWp47::openTube(u32 tube) {
    mReaction = tube <= 2 ? 2 : 3;
    startLayer(tube - 1, kOpenMotions[tube - 1], 5.0f);
    // Raised tube by tube, so releasing early fires just the tubes opened so far.
    mChargeLevel = u8(tube);
    if (uCharacter* parent = getLockingParent()) {
        // Sound 32 marks a lock on a real target; the lock entry below is written either way.
        if (parent->mpLockTarget)
            playNamedSe(32, tube, true);
        storeLock(*parent, tube - 1);
    }
    playNamedSe(16, tube, true);
    const u32 side = getHoldSide();
    // A single glow serves the whole charge, so it is requested with the first tube only.
    // updateSustainedShot keeps raising the flag it is tied to.
    if (tube == 1) {
        const bool remote = side != 0 || sNetwork::isOnlinePlay() || mControlStatus != ControlPlayer;
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind2(kLockEffects[side], nullptr, nullptr, this, 0, kLockSynchro,
                                        remote ? 1 : 0, 0, 18, -1);
    }
    const s32 muzzle = getTubeMuzzleJoint(tube);
    const Joint* joint = muzzle >= 0 && getJointNum() ? getJoint(u32(muzzle)) : nullptr;
    const cGameAreas* area = cGameAreas::getInstance();
    if (joint && area && area->isUnderWater(joint->mWorldMat.translation())) {
        const ZeVector3 at = joint->mWorldMat.translation();
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind5(kWetOpenEffects[side] + (tube - 1), &at, nullptr, this, 0, 0, 0, 18,
                                        -1);
        playWaterSeAt(at);
    }
}

// Each frame the trigger is held: the charge time runs up to 60 frames and each tube opens in turn, one
// every `kTubeTime` frames with its own sound, a click as its open motion ends, and the lock marks follow
// the targets on the cockpit.
void uWp47::updateSustainedShot() {
    if (mShotReadyReq) {
        // The limit is tested before adding, so with a step of 1 the timer stops at 61.
        if (mFTimer1 <= 60.0f)
            mFTimer1 += frameStep();
        setSynchroFlag(kLockSynchro);
    }
    if (mLockState < 2 * kTubeNum) {
        // Even states open a tube, odd ones wait for the next: 0 opens tube 1, 1 waits, 2 opens
        // tube 2, and 8 means that all four are done. `tube` is taken before the state advances,
        // so the rest of this frame still refers to the tube just opened.
        const u32 tube = mLockState / 2 + 1;
        if (mLockState % 2 == 0) {
            openTube(tube);
            ++mLockState;
        }
        // Bits 0 to 3 of mSoundFlag mark the tube sounds 10 to 13 as started. Each comes 5 frames
        // after its tube's scheduled opening.
        if (!(mSoundFlag & (1u << (tube - 1))) && mFTimer1 >= f32(tube - 1) * kTubeTime + 5.0f) {
            playNamedSe(s32(10 + tube - 1), tube, false);
            mSoundFlag |= u8(1u << (tube - 1));
        }
        if (mFTimer1 >= f32(tube) * kTubeTime)
            ++mLockState;
    }
    for (u32 tube = 1; tube <= kTubeNum; ++tube) {
        const Motion& layer = getMotion(tube - 1);
        // Bits 4 to 7 mark the end click as played: tube 1 uses 0x10 and tube 4 uses 0x80. All
        // eight bits of the flag are now taken, so a fifth tube would need a wider type.
        const u8 bit = u8(1u << (3 + tube));
        // The motion number is checked as well, since the end flag could belong to another motion
        // on that layer.
        if (layer.getMotionNo() == kOpenMotions[tube - 1] && (layer.mState & Motion::StateEndPassed) &&
            !(mSoundFlag & bit)) {
            mSoundFlag |= bit;
            playNamedSe(17, tube, true);
        }
    }
    updateLockMarkers();
}

// The cockpit's lock marks on the locked targets that the local player's camera can see.
void uWp47::updateLockMarkers() {
    const uCharacter* parent = getLockingParent();
    const cPlayer* local = cPlayer::getLocal();
    const u32 slot = getSlotNo();
    if (!parent || !local || !local->mpCockpit || slot >= kWeaponSlotNum)
        return;
    sCamera* camera = sCamera::spInstance;
    for (u32 i = 0; i < kMultiLockNum; ++i) {
        const auto* target = zeCast<uCoord>(parent->mpMultiLockTarget[slot][i]);
        if (!isAlive(target))
            continue;
        const ZeVector3 at = target->getWorldPos();
        // With no camera the visibility test is skipped and the mark is set. The sphere keeps a
        // mark while the target is only partly in view.
        if (!camera ||
            camera->isSphereVisible(u32(cPlayer::getLocalNo()), ZeSphere{at.x, at.y, at.z, kMarkerRadius}))
            local->setCockpitLockMark(mHandType, i, at);
    }
}

void uWp47::onChargeCancel() {
    for (u32 tube = 1; tube <= kTubeNum; ++tube) {
        // Only the low four bits are handled; the click bits stay set until the next charge
        // begins.
        const u8 bit = u8(1u << (tube - 1));
        if (!(mSoundFlag & bit))
            continue;
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopSeByName(kWp47Bank, s32(10 + tube - 1), this);
        mSoundFlag &= u8(~bit);
    }
}

// After the release: the tube sounds stop and the charge level is kept, the next frame the holder's charge
// and locks are cleared, and once the recovery time is over the opened tubes close and the weapon idles.
void uWp47::finishSustainedShot() {
    // First frame: the level is saved for the closing step before the next frame clears it.
    if (mLockState == 0) {
        mLockState = 1;
        onChargeCancel();
        mLastChargeLevel = mChargeLevel;
        return;
    }
    // Second frame: this returns, so the recovery timer starts counting on the third frame.
    if (mLockState == 1) {
        mLockState = 2;
        mChargeLevel = 0;
        clearHolderChargeLevel();
        clearHolderLocks();
        return;
    }
    mRecoverTimer -= frameStep();
    if (mRecoverTimer > 0.0f)
        return;
    mRno3 = StepIdle;
    mLockState = 0;
    const u8 level = mLastChargeLevel;
    // Guards the `closing` array and the motion tables against a level above four. The weapon has
    // already been set to idle by then.
    if (level > kTubeNum)
        return;
    bool closing[kTubeNum] = {};
    if (level >= 1) {
        // For level 3, tubes 2 and 3 close with motions 6 and 9, then tube 1 with motion 3, and
        // layer 3 is emptied below.
        for (u32 tube = 2; tube <= level; ++tube) {
            startLayer(tube - 1, kCloseMotions[tube - 1], 5.0f);
            closing[tube - 1] = true;
        }
        startLayer(0, kCloseMotions[0], 5.0f);
        closing[0] = true;
        playNamedSe(19, 1, false);
    }
    for (u32 layer = 1; layer < kTubeNum; ++layer) {
        if (!closing[layer])
            getMotion(layer).mMotionNo = kNoMotion;
    }
    // With nothing to close, layer 0 goes back to its idle motion.
    if (!closing[0])
        startLayer(0, 0, 5.0f);
}

void uWp47::cancelCharge() {
    mLockState = 0;
    cancelHeldCharge(mRecoverTimer);
}

void uWp47::fire() {
    // Reset so that finishSustainedShot starts from its first step. Like the recovery time, it is
    // set before the holder check, so a shot without a holder still recovers.
    mLockState = 0;
    mRno3 = StepSustainEnd;
    mRecoverTimer = kRecoverTime;
    ZeVector3 muzzle;
    getMuzzlePos(muzzle);
    uCharacter* holder = takeEnergyHolder();
    if (!holder)
        return;
    ZeVector3 aim;
    spreadShot(aim, muzzle, mTargetPos, getHoldSide());
    const u8 netMode = getNetMode();
    // Release before any tube opened: the shot counts as one tube and takes its lock now, so it
    // still launches a missile.
    if (mChargeLevel == 0) {
        mReaction = 2;
        mChargeLevel = 1;
        if (uCharacter* parent = getLockingParent()) {
            storeLock(*parent, 0);
            updateLockMarkers();
        }
    }
    startLayer(0, kFireMotions[0], 0.0f);
    const u32 slot = getSlotNo();
    const u32 tubes = std::min<u32>(mChargeLevel, kTubeNum);
    for (u32 tube = 1; tube <= tubes; ++tube) {
        if (tube > 1)
            startLayer(tube - 1, kFireMotions[tube - 1], 0.0f);
        ZeVector3 point, direction;
        getTubeLaunch(tube, point, direction);
        // A holder not controlled by a player sends all its missiles at one target, joint 0. A
        // player's missiles each take the lock stored for their tube, or none if the slot is out
        // of range.
        cUnit* target = holder->mpTarget;
        s32 joint = 0;
        if (holder->mControlStatus == ControlPlayer) {
            target = slot < kWeaponSlotNum ? holder->mpMultiLockTarget[slot][tube - 1] : nullptr;
            joint = slot < kWeaponSlotNum ? holder->mMultiLockJntNo[slot][tube - 1] : -1;
        }
        // A target that died since its tube locked it is no target.
        if (target && !isLive(target))
            target = nullptr;
        // If memory runs out, this missile is skipped but the loop goes on, and the tube's sound
        // still plays.
        if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect09))) {
            auto* missile = new (memory)
                uShellEffect09(point, aim, direction, target, joint, holder, getParent(), netMode);
            missile->mControlStatus = mControlStatus;
            sUnit::spInstance->addUnit(kShotLine, missile);
        }
        playNamedSe(s32(tube - 1), tube, false);
    }
    playNamedSe(18, 1, false);
    // Added once per shot, whatever the number of tubes: one missile heats the gauge as much as
    // four.
    addHeat(mOverHeatGage, mIsOverHeat, kChargedHeat);
}

// A flash at the muzzle of each opened tube.
void uWp47::fireMuzzle() {
    const u32 side = getHoldSide();
    const bool remote = side != 0 || sNetwork::isOnlinePlay() || mControlStatus != ControlPlayer;
    // The same count as in fire, so it must run before finishSustainedShot sets the level to 0.
    const u32 tubes = std::min<u32>(mChargeLevel, kTubeNum);
    for (u32 tube = 1; tube <= tubes; ++tube) {
        const s32 joint = getTubeMuzzleJoint(tube);
        if (sVelderEffect* effects = sVelderEffect::getInstance(); effects && joint >= 0)
            effects->requestEffectKind2(kTubeFlashes[tube - 1][side], nullptr, nullptr, this, u32(joint), 0,
                                        remote ? 1 : 0, 0, 18, -1);
    }
}
