/*
 * Runs a mech that fires launcher shells, bursts, a muzzle laser and a long beam, and that as an
 * enemy follows a table of scripted waits, poses and arrivals. Each frame update() turns the bits
 * of mShotReq into shells or into burst and laser state, which updateBurst() and updateLaser()
 * then work off. The scripted actions are chosen by mRno2 and stepped by mRno3, which has to be 0
 * on entry for their setup to run. Lasting effects hang on bits of mSynchroFlag that are raised
 * again while they are wanted. Sounds come from the three banks named in files(), picked by slot
 * number.
 */
#include "uRg40.h"
#include "GameShared.h"
#include "RigantModel.h"
#include "uShellModelB5.h"

#include "GameMath.h"
#include "ZeProperty.h"
#include "cCharParam.h"
#include "cMissionStage.h"
#include "cObjSetSpawner.h"
#include "rSoundRequest.h"
#include "sCollision.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uOm82xxSimple.h"
#include "uShellEffect.h"
#include "uShellEffect0C.h"
#include "uShellEffectA3.h"
#include "uShellModel.h"
#include "uVelderEffectEdit.h"

#include <algorithm>
#include <cmath>

constinit ZeClassRecord<uRg40> uRg40::sClassRecord{"uRg40", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg40::kClassId, 0};
cResMan uRg40::sResMan;

namespace {

constexpr const char* kRg40Bank = "RG\\RG04\\RG_0400";
// Base speed for motions started with mBaseMotSpd; arrivals and the death motion pass 1.0 instead.
constexpr f32 kMotionSpeed = 2.0f;
constexpr u32 kFlag0Hover = 1u << 30;
constexpr u32 kMomentArrivalHit = 1u << 7;
constexpr u32 kLinkLaser = 0x2000000;
constexpr u32 kLoopThruster = 0;
constexpr s32 kThrusterSe = 5;
constexpr s32 kThrusterJoint = 55;
constexpr u32 kMusicStage = 0x131;
constexpr f32 kFrontCos = 0.5f;
constexpr f32 kBurstTime = 120.0f;
constexpr s8 kBurstLong = 30;
// The two sides alternate, and each pair shares one offset: index / 2 gives 0, 0, 1, 1, 2, 2,
// hence 0, 80 or 160. These are the same joint and offset pairs that fireTwinLauncher() reaches by
// counting.
constexpr u32 kBurstJoints[6] = {72, 68, 73, 69, 74, 70};
constexpr u32 kLaserJoint = 83;
constexpr u32 kBeamJoint = 15;
// With the range below, the beam covers at most 0.8 * 2000 = 1600.
constexpr f32 kBeamShare = 0.8f;
constexpr f32 kBeamRange = 2000.0f;
constexpr u32 kOptionJoint = 11;

constexpr u32 kRg40EffectIds[] = {0x02000008, 0x05000093, 0x050000D3, 0x050000D4, 0x050000D5, 0x050000D6,
                                  0x050000D7, 0x050000D8, 0x00000001, 0x00000013, 0x0200007C};
constexpr auto kRg40Effects = packEffectIds(kRg40EffectIds);

constexpr u8 kRg40WeaponJoints[] = {68,   0,    72,   0,    83,   0,    15,   0,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// One row for each mRideWaitType from 0 to 2; the first two are equal. getRideCheckTable() clamps
// larger values to the last row.
constexpr f32 kRg40RideChecks[3][uRigant::kRideCheckNum] = {
    {250.0f, 90.0f, 320.0f, 75.0f, 150.0f, 90.0f, 150.0f, 90.0f},
    {250.0f, 90.0f, 320.0f, 75.0f, 150.0f, 90.0f, 150.0f, 90.0f},
    {350.0f, 100.0f, 300.0f, 85.0f, 210.0f, 75.0f, 180.0f, 75.0f}};
const ZeVector3 kFacePoint(-58372.0f, -14412.0f, 187254.0f);

/// A scripted arrival: its motion and its fixed place.
struct Arrival {
    u16 mMotion;
    ZeVector3 mPos;
};
// Indexed by mRno2 - 6, so action 8 takes the third entry, motion 226. A new entry also needs its
// case in modeHandler1().
const Arrival kArrivals[5] = {{224, ZeVector3(0.0f, 0.0f, 0.0f)},
                              {225, ZeVector3(-33396.57f, -14550.661f, 170406.594f)},
                              {226, ZeVector3(-46714.871f, -14550.661f, 177703.219f)},
                              {227, ZeVector3(-58443.379f, -14503.442f, 188051.062f)},
                              {228, ZeVector3(-46635.309f, -14550.661f, 177652.062f)}};

cCharParamData optionRecord() {
    return rigant_model::bossRecord({.mLifeMax = 20000,
                                     .mWeight = 6000,
                                     .mShrinkPointMax = 4000,
                                     .mBlownPointMax = 6000,
                                     .mPartsLife = {3000, 3000},
                                     .mSpirit = 40,
                                     .mEnergyNmlDecTimerMax = 6,
                                     .mEnergyColdDecTimerMax = 6,
                                     .mAttackRange = {1000, 5000, 12000},
                                     .mViewRange = 15000,
                                     .mDetectionRange = 15000,
                                     .mDefeatScore = 8000,
                                     .mSecondScore = 4000});
}

const cCharParamData kRg40Param = optionRecord();

const cObjSetRecord kOptionRecord = [] {
    cObjSetRecord record;
    record.mEnabled = 1;
    record.mGroup = 0x06;
    record.mId = 0x82;
    record.mType = 0x14;
    record.mControlStatus = 5;
    return record;
}();

// The && stops at the first request that returns false, so the ones after it are not made in that
// call.
bool requestRg40Extra() {
    return uOm8214::requestResources() && uShellEffect0C::requestResources(0) &&
           uShellModelB5::requestResources();
}

// Counterpart of requestRg40Extra(): a set added to one has to be added to the other.
void releaseRg40Extra() {
    uOm8214::releaseResources();
    uShellEffect0C::releaseResources(0);
    uShellModelB5::releaseResources();
}

bool requestRg40WeaponSlot(cResMan& set) { return set.setOtherSe(0, "WP\\WP_0400\\WP_0400"); }

}  // namespace

uRg40::uRg40() {
    mId = 0x40;
    mpResMan = &sResMan;
    mScrAdj.setup(160.0f, 180.0f, ZeVector3(), 0x106000, 1);
    // Inside a constructor a virtual call resolves to this class, so this applies kRg40Param even
    // when a derived object is being built.
    setupModelParams();
    mUCharFlag0 |= kFlag0Hover;
    mpWepJointTable = kRg40WeaponJoints;
}

uRg40::~uRg40() { releaseResourcesOnce(&sResMan, &releaseRg40Extra); }

// Both requestResources() and bindResources() build their list here, so what is bound matches what
// was requested.
RigantModelFiles uRg40::files() {
    RigantModelFiles list;
    list.mOtherNum = 1;
    list.mpModel = "model\\rg\\rg40\\rg40";
    list.mpMotion = "motion\\rg\\rg40\\rg40_mot";
    list.mpObjAdj = "collision\\rg\\rg40\\rg40";
    list.mpHit = "collision\\rg\\rg40\\rg40";
    // The index is the slot number used by getSound() and playSlotSeAt(): 0 holds the thruster
    // loop, 1 the pose, laser and beam sounds, 2 the launcher shot. Reordering these lines would
    // change which sounds play.
    list.mpSound[0] = kRg40Bank;
    list.mpSound[1] = "RG\\OP0401\\OP_0401";
    list.mpSound[2] = "SWP\\SWP4000\\SWP4000";
    list.setEffects(kRg40Effects);
    list.mpRequestExtra = &requestRg40Extra;
    list.mpRequestOthers = &requestRg40WeaponSlot;
    return list;
}

bool uRg40::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg40::bindResources() { return rigant_model::bindWithWeaponSe(*this, sResMan, files(), mpWeaponSe); }

void uRg40::registerProperties(ZePropertyList& list) {
    uRigant::registerProperties(list);
    rigant_model::plainPages(*this, list, "Rg40", "Rg40 Param", sResMan);
}

void uRg40::setupModelParams() { rigant_model::applyParams(*this, kRg40Param); }

// Once at start, after the base: motions at double speed; an enemy also takes its option part on joint 11
// (hidden in a demo), raises its mission event, and on its music stage lays its own music over the stage's.
void uRg40::init() {
    uRigant::init();
    // A unit that is not live after the base init stops here: mRno0 is not advanced and no option
    // part is spawned.
    if (!isLive(this))
        return;
    ++mRno0;
    if (mControlStatus == ControlNone)
        uCharacter::requestAction(5, 0);
    mBaseMotSpd = kMotionSpeed;
    // Everything below belongs to the enemy alone, so other control states get no option part,
    // mission event or music.
    if (mControlStatus != ControlEnemy)
        return;
    uCharacter* option = nullptr;
    if (spawnFromSetRecord(kOptionRecord, &option) && option) {
        option->setParent(this, s32(kOptionJoint));
        option->mDemoMode = mDemoMode;
        // In a demo the option part still exists and stays attached, but it is not drawn and its
        // hit, terrain and object contacts sleep.
        if (mDemoMode) {
            option->setTrans(false);
            option->mHit.mSleep = option->mScrAdj.mSleep = option->mObjAdj.mSleep = true;
        }
    }
    if (sVelderMain* main = sVelderMain::getInstance())
        main->setMissionEventFlag(0x80000000u, 7);
    sVelderSound* sound = sounds();
    // Both the stage and the track now playing must match, so the extra music is not laid over any
    // track but 68.
    if (sound && cMissionStage::getStageNo() == kMusicStage && sound->getBgmNumber(-1) == 68) {
        // The stage's track is turned down to 70 rather than stopped, while the added one on
        // channel 2 is set to 127.
        sound->setBgmVolume(-1, 70, 0, 0);
        if (sound->prepareBgm(2, 65))
            sound->startBgm(2, nullptr);
        sound->setBgmVolume(2, 127, 0, 0);
        sound->checkBgmState();
    }
}

// Each frame after the base: this frame's shot requests (the twin launchers, a burst that runs long at low
// life, a laser of either type), the burst and the laser; once an arrival is over the mech is back on the
// ground.
void uRg40::update() {
    // Set again each frame before the base update, so motions started during that update already
    // get this speed.
    mBaseMotSpd = kMotionSpeed;
    uRigant::update();
    // Reads a request bit and clears it in one go, so one request fires once even if the bit is
    // not cleared elsewhere.
    const auto take = [&](u8 bit) {
        const bool set = (mShotReq & bit) != 0;
        mShotReq &= u8(~bit);
        return set;
    };
    if (take(0x04))
        fireTwinLauncher(0);
    if (take(0x08))
        fireTwinLauncher(1);
    // The count is set, not added to: a new request during a burst replaces what was left of it.
    // Low life gives 30 shots, but an arriving mech gets 1 whatever its life.
    if (take(0x40))
        mBurstNum = !isArriving() && mIsLowLife ? kBurstLong : 1;
    // The bit is taken before mIsLaserReq is tested, so a request made while a laser is running is
    // dropped, not queued. If both bits come in one frame, 0x10 is tried first and wins.
    for (const auto& [bit, type] : {std::pair<u8, s16>{0x10, 0}, {0x20, 1}}) {
        if (take(bit) && !mIsLaserReq) {
            mIsLaserReq = 1;
            mLaserStep = 0;
            mLaserType = type;
        }
    }
    // Runs after the requests are read, so a shot asked for in this frame can leave in this frame.
    updateBurst();
    updateLaser();
    // Makes the same four settings as the landing in arrive(), so an arrival left before its
    // motion ended does not leave the mech without ground contact.
    if (!isArriving() && mJump.mRno == cJump::PhaseOff) {
        mUCharFlag0 &= ~kFlag0Falling;
        mJump.mRno = cJump::PhaseGround;
        mFootAdjust = true;
        mScrAdj.mSleep = false;
    }
    // Counted down after updateBurst(), and stopped once it reaches zero or just below.
    if (mBurstTimer > 0.0f)
        mBurstTimer -= frameStep();
}

bool uRg40::isInFront(const ZeVector3& from, const ZeVector3& to) const {
    return rigant_model::isInCone(*this, from, to, kFrontCos);
}

// One launcher shell from `joint`, at the target when it is ahead (else straight on), offset `lateral`
// along the aim's up axis.
void uRg40::fireLauncher(u32 joint, f32 lateral) {
    const ZeVector3 forward = getWorldMatrix(-1)->row(2);
    ZeVector3 start(0.0f, 0.0f, 50.0f);
    if (hasJoint(joint)) {
        getJointWorldPos(start, joint);
        start = start + forward * 50.0f;
    }
    // Only the direction to this point matters, since the final aim is laid 3000 out along it.
    const ZeVector3 at = isInFront(start, mTargetPos) ? mTargetPos : start + forward * 1000.0f;
    ZeMatrix look = ZeMatrix::identity();
    makeLookAtMatrix(look, start, at, false);
    // The offset moves the aim point, not the muzzle, so the shells fan out from the joint. An
    // offset of 80 at 3000 is about 1.5 degrees, and 160 is about 3 degrees.
    const ZeVector3 aim = start + look.row(1) * lateral + look.row(2) * 3000.0f;
    if (auto* shell = new uShellModelB5(start, aim, this, this, 0)) {
        shell->setControlStatus(mControlStatus);
        // A shell fired under any control status other than 0 is marked as owned.
        if (mControlStatus != 0)
            shell->mStatus |= kStatusShellOwned;
        if (sUnit* units = sUnit::spInstance)
            units->addUnit(kShellLine, shell);
    }
    playSlotSeAt(2, 0, start);
}

void uRg40::fireTwinLauncher(u32 side) {
    u8& count = mTwinCount[side & 1];
    const u32 c = count;
    // The count runs 0, 1, 2 and back to 0, kept separately for each side. The old value in c is
    // used for this shot: side 1 at count 2 fires from joint 74 with offset 160.
    count = u8(count >= 2 ? 0 : count + 1);
    fireLauncher((side & 1 ? 72 : 68) + c, 80.0f * f32(c));
}

void uRg40::updateBurst() {
    // Death drops the shots that are still to come; shells already made are not touched.
    if (isDeadState())
        mBurstNum = 0;
    if (mBurstNum <= 0 || mBurstTimer > 0.0f)
        return;
    // The index carries over from one burst to the next, so single shots also alternate between
    // the sides. At k = 5 the shot leaves joint 70 with offset 160, and the next starts again at
    // joint 72.
    const u32 k = mBurstIndex % 6;
    fireLauncher(kBurstJoints[k], 80.0f * f32(k / 2));
    --mBurstNum;
    mBurstIndex = u8((k + 1) % 6);
    // Added rather than set, so the bit of time past zero is not lost: at -0.5 the next wait is
    // 119.5 frames. A burst of 30 therefore takes 29 * 120 = 3480 frames from first shot to last.
    mBurstTimer += kBurstTime;
}

// Each frame of a laser request: the muzzle laser, straight ahead or tilted a little down by its type, is
// made once and kept burning; the request ends with the laser and beam poses.
void uRg40::updateLaser() {
    if (!mIsLaserReq)
        return;
    if (mLaserStep == 0) {
        // The tilted type drops 0.1 for each 1.0 forward, about 5.7 degrees. It is normalised so
        // that both types pass a direction of length 1.
        const ZeVector3 direction =
            mLaserType == 0 ? ZeVector3(0.0f, 0.0f, 1.0f) : normalize(ZeVector3(0.0f, -0.1f, 1.0f));
        void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect0C));
        if (memory) {
            auto* laser = new (memory)
                uShellEffect0C(this, s32(kLaserJoint), nullptr, direction, this, this, kLinkLaser, 0);
            laser->mControlStatus = mControlStatus;
            if (sUnit* units = sUnit::spInstance)
                units->addUnit(kShellLine, laser);
            if (sVelderSound* sound = sounds(); sound && mpResMan && mpResMan->getItem())
                sound->playSeJoint(mpResMan->getSound(1), 3, this, this, s32(kLaserJoint), this, 1);
            mSynchroFlag |= kLinkLaser;
        } else {
            // With no memory for the laser the request is dropped instead of being tried again
            // next frame.
            mIsLaserReq = 0;
        }
        mLaserStep = 1;
    } else {
        // The laser was made with this link bit, and raising the bit each frame is what keeps it
        // burning.
        mSynchroFlag |= kLinkLaser;
    }
    // Actions 4 to 10 hold the request, which takes in the arrivals as well as the two poses. The
    // test also runs in the frame the laser is made, so a request from any other action lasts just
    // that frame.
    if (!(mRno1 == 1 && mRno2 >= 4 && mRno2 <= 10))
        mIsLaserReq = 0;
}

// The long beam: from the beam joint toward the target, a share of the way there (never past a share of the
// beam's range) or to the first wall, with the beam effect, a blast just past its end and its sound.
void uRg40::runSubAction1() {
    ZeVector3 start;
    getJointWorldPos(start, kBeamJoint);
    ZeVector3 direction = mTargetPos - start;
    const f32 distance = length(direction);
    // Avoids a division by zero when the target sits on the joint; the beam then has almost no
    // length.
    if (distance >= kTiny)
        direction = direction * (1.0f / distance);
    // A target 1000 away gives a beam of 800; one 5000 away would give 4000 and is cut to 1600.
    // The wall test can shorten either.
    const ZeVector3 end =
        stopBeamAtWall(start, start + direction * std::min(kBeamShare * distance, kBeamShare * kBeamRange));
    mShotReq2 |= kBeamShotBit;
    mShootFirePos[7] = start;
    setShootAimPoint(end);
    const ZeVector3 beam = end - start;
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind5(0x05000093, &end, &beam, nullptr, 0, 0, 0, kEffectLine, -1);
    // The direction is taken from the shortened beam, so after a wall hit the blast lies beyond
    // the wall point, not near the target.
    const ZeVector3 blast = end + normalisedOrSelf(beam) * kBeamBeyond;
    if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffectA3))) {
        auto* shell = new (memory) uShellEffectA3(blast, blast, this, this, getBlastRecord(kBeamBlastRecord),
                                                  kBeamShellKind, 0, 0, uShellEffectA3::kOwnRadius);
        shell->mControlStatus = mControlStatus;
        if (sUnit* units = sUnit::spInstance)
            units->addUnit(kShellLine, shell);
    }
    if (hasJoint(kBeamSoundJoint)) {
        ZeVector3 at;
        getJointWorldPos(at, kBeamSoundJoint);
        playSlotSeAt(1, 9, at);
    }
}

// `slot` is an index into the sound list of files(). Without a sound system or a loaded resource
// item it does nothing, so callers need no check of their own.
void uRg40::playSlotSeAt(u32 slot, s32 se, const ZeVector3& position) {
    if (sVelderSound* sound = sounds(); sound && mpResMan && mpResMan->getItem())
        sound->playSeAt(mpResMan->getSound(slot), se, this, position, this, 0);
}

void uRg40::turnToFace() {
    if (!isPuppet())
        turnToward(mTargetPos, 8, 0);
}

void uRg40::dispatchAction() {
    // Actions 22 and 23 do not go through the base dispatch, so afterAction() is called here for
    // them.
    if (mRno2 != 22 && mRno2 != 23) {
        uRigant::dispatchAction();
        return;
    }
    if (mRno2 == 22)
        actWalkTimed();
    else
        actRunTimed();
    afterAction();
}

// The enemy's scripted table: timed waits, the laser and beam poses, and the arrivals at fixed points.
void uRg40::modeHandler1() {
    switch (mRno2) {
    case 0:
        timedPose(15.0f, true, -1, false);
        break;
    case 1:
        timedPose(15.0f, false, -1, false);
        break;
    case 2:
        timedPose(30.0f, true, 8, false);
        break;
    case 3:
        // A wait of 30 frames, then sound 4 and 60 more: 90 frames in all, without turning. A
        // start sound of -1 means none.
        timedPose(30.0f, false, -1, true);
        break;
    case 4:
        laserPose();
        break;
    case 5:
        beamPose();
        break;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        arrive();
        break;
    default:
        break;
    }
}

// A scripted wait on the idle for `time` frames, facing the target when `turn`, with an optional start
// sound; `waitsAgain` adds a second wait of 60 frames with its own sound.
void uRg40::timedPose(f32 time, bool turn, s32 startSe, bool waitsAgain) {
    // mRno3 is 0 for setup, 1 during the first wait and 2 during the second. Setup falls through
    // to the countdown, so its own frame already counts.
    if (mRno3 == 0) {
        mSpd = ZeVector3();
        startMotion(0, kBlend, 0.0f, mBaseMotSpd, kAttrLoop);
        mStatus |= kStatusLocked;
        mFTimer0 = time;
        if (startSe >= 0)
            playSlotSeAt(1, startSe, getPos());
        mRno3 = 1;
    }
    mFTimer0 -= frameStep();
    if (mFTimer0 <= 0.0f) {
        if (waitsAgain && mRno3 == 1) {
            mFTimer0 += 60.0f;
            playSlotSeAt(1, 4, getPos());
            mRno3 = 2;
        } else {
            // The wait ends by giving up the lock; the action itself is not changed here, and the
            // idle goes on looping.
            mStatus &= ~kStatusLocked;
        }
    }
    if (turn)
        turnToFace();
}

// The muzzle laser pose: it raises the laser, holds it 60 frames with its sound while it turns slowly to
// the target, then lowers it and is free.
void uRg40::laserPose() {
    // This pose plays motions and sounds only. The laser is made by updateLaser() from a shot
    // request, and lasts no longer than the scripted actions allow.
    ZeVector3 muzzle;
    getJointWorldPos(muzzle, kLaserJoint);
    switch (mRno3) {
    case 0:
        mSpd = ZeVector3();
        mStatus |= kStatusLocked;
        startMotion(208, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        playSlotSeAt(1, 8, muzzle);
        mRno3 = 1;
        break;
    case 1:
        if (isLayer0Ended()) {
            startMotion(209, kBlend, 0.0f, mBaseMotSpd, kAttrLoop);
            mFTimer0 = 60.0f;
            playSlotSeAt(1, 6, muzzle);
            mRno3 = 2;
        }
        break;
    case 2:
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            startMotion(210, 0.0f, 0.0f, mBaseMotSpd, kAttrHold);
            // Sound 6 was started at the beginning of the hold and is stopped here by hand, for
            // this unit alone.
            if (sVelderSound* sound = sounds(); sound && mpResMan && mpResMan->getItem())
                sound->stopSeOfUnit(mpResMan->getSound(1), 6, this);
            mRno3 = 3;
        }
        break;
    default:
        // Reached on the frame after the lowering motion starts, so the lock goes before that
        // motion has ended.
        mStatus &= ~kStatusLocked;
        break;
    }
    turnToFace();
}

// The long beam pose: the charge effect while the firing motion plays, then the recovery motion; the laser
// request ends with it.
void uRg40::beamPose() {
    switch (mRno3) {
    case 0:
        mSpd = ZeVector3();
        startMotion(210, 0.0f, 0.0f, mBaseMotSpd, kAttrPlay);
        if (sVelderEffect* effect = effects())
            effect->requestEffectKind2(0x0200007C, nullptr, nullptr, this, 0, kLinkLaser, 0, 0, kEffectLine,
                                       -1);
        // The charge effect shares its link bit with the muzzle laser. It is raised here and
        // through step 1, and this pose stops raising it when the recovery motion starts.
        mSynchroFlag |= kLinkLaser;
        mStatus |= kStatusLocked;
        mRno3 = 1;
        break;
    case 1:
        if (isLayer0Ended()) {
            startMotion(211, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
            mRno3 = 2;
        } else {
            mSynchroFlag |= kLinkLaser;
        }
        break;
    default:
        // Clearing the request also stops updateLaser() from raising the shared link bit.
        if (unlockAtMotionEnd())
            mIsLaserReq = 0;
        break;
    }
}

// Actions 6 to 10: the mech appears at its fixed point of the stage and plays its arrival motion with the
// thrusters, off the ground and out of the stage's contacts; it lands as the motion ends (after action 8
// the idle then faces the fixed point).
void uRg40::arrive() {
    if (mRno3 == 0) {
        // modeHandler1() calls this for actions 6 to 10 alone, which keeps the index within the
        // five entries.
        const Arrival& arrival = kArrivals[mRno2 - 6];
        mFootAdjust = false;
        mJump.mRno = cJump::PhaseOff;
        mScrAdj.mSleep = true;
        mSpd = ZeVector3();
        setPos(arrival.mPos);
        setAngleY(0.0f);
        startMotion(arrival.mMotion, 0.0f, 0.0f, 1.0f, kAttrPlay);
        startBoostEffect();
        startHoverDashEffect();
        playBankLoopSe(kLoopThruster, mpResMan && mpResMan->getItem() ? mpResMan->getSound(0) : nullptr,
                       kThrusterSe, kThrusterJoint, -1.0f);
        mStatus |= kStatusLocked;
        mIsFlag2 = 0;
        mRno3 = 1;
        return;
    }
    // Raises the thruster link bits again each frame, as the lights started in the first frame
    // hang on them.
    keepBoostEffect();
    updateHoverDashEffect();
    // On the second frame the motion is copied onto layer 1 as well.
    if (mRno3 == 2) {
        const Motion& body = getMotion(0);
        playLayer(1, body.mMotionNo, 0.0f, body.mFrame, 1.0f, u32(body.mAttr) | 2u);
    }
    // mRno3 counts the frames up to 3, so landing cannot come before the copy on layer 1 has been
    // made.
    if (mRno3 >= 3 && isLayer0Ended()) {
        mUCharFlag0 &= ~kFlag0Falling;
        mFootAdjust = true;
        mJump.mRno = cJump::PhaseGround;
        mScrAdj.mSleep = false;
        stopBankLoopSe(kLoopThruster, mpResMan && mpResMan->getItem() ? mpResMan->getSound(0) : nullptr,
                       kThrusterSe, this);
        // Layer 1 was filled by this arrival, so it has to be emptied before other motions play.
        stopLayer(1, 0.0f);
        playNamedSe(kRg40Bank, 91, kThrusterJoint, -1.0f);
        mStatus &= ~kStatusLocked;
        mIsFlag2 = 1;
        if (mRno2 == 8)
            mIsFaceReq = 1;
    }
    if (mRno3 < 3)
        ++mRno3;
}

void uRg40::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    uRigant::receiveHit(damage, attack, attacker);
    // The base handles every hit first; the flags are added just for projectiles that strike a
    // piloted mech. During an arrival both flags are raised, not one in place of the other.
    if ((mStatus & kStatusPiloted) && attacker && rigant_model::isProjectile(attacker)) {
        mMomentFlag |= kMomentShellHit;
        if (isArriving())
            mMomentFlag |= kMomentArrivalHit;
    }
}

const f32* uRg40::getRideCheckTable() const { return kRg40RideChecks[std::min<u32>(mRideWaitType, 2)]; }

ZeVector3 uRg40::getFacePoint(ZeVector3& out) const {
    out = kFacePoint;
    return out;
}

void uRg40::startDeathMotion() { startMotion(137, kBlend, 0.0f, 1.0f, kAttrPlay); }

// Ties an effect to a link bit and raises the bit in the same frame. After that the bit must be
// kept up by the caller's matching keep method.
void uRg40::requestLight(u32 id, u32 joint, u32 link) {
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind5(id, nullptr, nullptr, this, joint, link, 0, kEffectLine, -1);
    mSynchroFlag |= link;
}

void uRg40::onPublicReq0() {
    requestLight(0x050000D3, 0, 2);
    requestLight(0x050000D4, 0, 4);
    requestLight(0x050000D5, 0, 8);
}

void uRg40::keepPilotedEffects() {
    if (!(mStatus & kStatusPiloted) || mRno1 == 4)
        return;
    // The bits are those given out in onPublicReq0(): 2 is tied to no part, 4 goes with part 0 and
    // 8 with part 1. Change them in both places together.
    rigant_model::linkIntactParts(*this, 2u, {{0, 4u}, {1, 8u}});
}

void uRg40::startBoostEffect() {
    requestLight(0x050000D6, 16, 0x80);
    // A part that is already broken gets no thruster light; the main one at joint 16 does not
    // depend on the parts.
    if (!mIsPartsBreakEnd[0])
        requestLight(0x050000D7, 18, 0x100);
    if (!mIsPartsBreakEnd[1])
        requestLight(0x050000D8, 22, 0x200);
}

// Uses the same three bits as startBoostEffect(), with 0x100 for part 0 and 0x200 for part 1.
void uRg40::keepBoostEffect() { rigant_model::linkIntactParts(*this, 0x80u, {{0, 0x100u}, {1, 0x200u}}); }

void uRg40::onHoverEnd() {
    stopBankLoopSe(kLoopThruster, mpResMan && mpResMan->getItem() ? mpResMan->getSound(0) : nullptr,
                   kThrusterSe, this);
    if (sVelderSound* sound = sounds())
        sound->playSeByNameAt(kRg40Bank, 91, this, getPos(), this, 0);
}

void uRg40::updateEngineSe() {
    // Lists the actions in which the thruster loop may sound, among them the arrivals. In any
    // other action the loop is stopped each frame, so leaving an action early does not leave it
    // running.
    const bool thrusting = (mRno1 == 0 && (mRno2 == 9 || mRno2 == 10 || mRno2 == 27)) ||
                           (mRno1 == 1 && mRno2 >= 6 && mRno2 <= 10);
    if (!thrusting)
        stopBankLoopSe(kLoopThruster, mpResMan && mpResMan->getItem() ? mpResMan->getSound(0) : nullptr,
                       kThrusterSe, this);
    uRigant::updateEngineSe();
}

// Shows or hides the display bits of one side of the body (side 0 or 1), and requests effect 1 at that
// side's two joints either way.
void uRg40::setPartGroup(u32 side, bool on) {
    struct Range {
        u8 mFirst, mLast;
    };
    // Both ends are included: {89, 91} covers bits 89, 90 and 91.
    static constexpr Range kSide0[] = {{12, 25}, {60, 65}, {89, 91}};
    static constexpr Range kSide1[] = {{24, 24}, {26, 38}, {67, 72}, {93, 95}};
    static constexpr u32 kJoints[2][2] = {{41, 44}, {47, 50}};
    // Any other side changes nothing and requests no effect; the test also keeps the index into
    // kJoints in range.
    if (side > 1)
        return;
    // A generic lambda, because the two tables have different lengths and so different array
    // types.
    const auto apply = [&](const auto& ranges) {
        for (const Range& range : ranges) {
            for (u32 bit = range.mFirst; bit <= range.mLast; ++bit)
                setPartsDisp(bit, on);
        }
    };
    if (side == 0)
        apply(kSide0);
    else
        apply(kSide1);
    if (sVelderEffect* effect = effects()) {
        for (u32 joint : kJoints[side])
            effect->requestEffect(1, nullptr, nullptr, this, joint, 0, 0, kEffectLine);
    }
}
