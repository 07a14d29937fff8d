// The on-foot human's mode-2 and mode-5 actions: pick-ups, weapon swaps, the mounted grip, boarding, riding
// and leaving a mech, the two melee series and the warp.
#include "GameShared.h"
#include "uHuman.h"

#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cMissionStage.h"
#include "cPilotedMech.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCloth.h"
#include "uWeapon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr u16 kRideWaitKneel = 2;
// With a base speed of 1.0 and a speed-up count of 2, a repeat blow plays at 0.667 + 0.05 * 2 =
// 0.767; it takes a count of 7 to pass the base speed.
constexpr f32 kMeleeSpeedUpStep = 0.05f;
constexpr u32 kMeleeEffectStage = 0x905;
constexpr f32 kBoardWaitFrame = 54.0f;

constexpr u8 kCategoryTake = 5;
constexpr u8 kCategorySwap = 6;
constexpr u8 kCategoryChange = 1;  // the one the change set: actions 12 and up name none
// Two uses share this number: the frame at which held motions freeze, and the frame from which the
// full swap and the pistol swap start.
constexpr f32 kHumanFreezeFrame = 4.0f;
constexpr u32 kMotSeqNodeA = 1u << 1;
constexpr u32 kMotSeqNodeB = 1u << 2;
constexpr f32 kRideOffTime = 20.0f;  // frames
constexpr f32 kJumpOffTime = 15.0f;  // frames
// With the side offset this puts the boarding point about 171 units from the mech's origin, some
// 18 degrees off its facing.
constexpr f32 kBoardAhead = 162.8584f;
constexpr f32 kBoardSide = 52.0404f;
constexpr f32 kWarpProtection = 5.0f;  // frames
constexpr u32 kWarpOutEffect = 0x5000189;
constexpr u32 kWarpInEffect = 0x500018A;
constexpr const char* kWarpBank = "OM\\OM_8320\\OM_8320";
constexpr s32 kWarpSound = 13;

// A failed cast counts as not heavy, so callers get the light motion for anything that isn't a
// uWeapon.
bool isHeavy(const uCharacter* weapon) {
    const auto* heavy = zeCast<uWeapon>(weapon);
    return heavy && heavy->isParamFlag2();
}

}  // namespace

// Common first step of most actions here. mRno3 is the step counter: an action must be entered
// with it at 0, and the true result marks that one entering call, which callers use for their
// one-time work. Later calls return false and ignore the motion argument. A negative motion does
// the bookkeeping alone, for callers that start their own.
bool uHuman::startUse(s32 motion, u32 flags, u8 category) {
    // Stands before the early return so that the human is stopped on every call, not just the
    // first.
    mSpd = ZeVector3();
    if (mRno3 != 0)
        return false;
    mStatus |= kStatusBusy;
    mActionCategory = category;
    mRno3 = 1;
    if (motion >= 0)
        startMotion(motion, kBlend, 0.0f, mBaseMotSpd, flags);
    return true;
}

// Clears the busy flag but leaves mRno3 alone, so further calls don't restart the motion.
void uHuman::endUseAtMotionEnd() {
    if (isLayerEnded(0))
        mStatus &= ~kStatusBusy;
}

// Tests with >= because a frame step can pass over the exact frame. Busy is dropped while the pose
// stays held, so the action counts as finished without its motion ending. A motion that ends
// before the given frame is not released here.
void uHuman::freezeFromFrame(f32 frame) {
    Motion& base = getMotion(0);
    if (base.mFrame >= frame) {
        base.mAttr |= Motion::AttrHold;
        mStatus &= ~kStatusBusy;
    }
}

// The protection timer is set again on each call, so it can't run out while the action is still
// being run. The crouching motion is the standing one plus 256 (208 + 256 = 464), a spacing many
// pairs here share.
void uHuman::actTake() {
    startUse(isCrouching() ? 464 : 208, kPlayOnce, kCategoryTake);
    mMutekiTimer = 1.0f;
    endUseAtMotionEnd();
}

// Light and heavy are 209 and 210 standing, 465 and 466 crouching. The choice depends on the
// reserved weapon, so it must be read before that pointer is cleared.
s32 uHuman::getTakeWeaponMotion() const {
    const bool heavy = isHeavy(mpGetReservedWep);
    return isCrouching() ? (heavy ? 466 : 465) : (heavy ? 210 : 209);
}

// Keeps both the reserved weapon and the busy flag; actTakeWeapon is the variant that drops the
// pointer and frees the human.
void uHuman::actTakeWeaponHold() {
    startUse(getTakeWeaponMotion(), kHold, kCategoryTake);
    mMutekiTimer = 1.0f;
}

void uHuman::actTakeWeapon() {
    // From the second call on the reserved weapon is null and the motion number may come out as
    // the light one, which does no harm because startUse no longer plays it.
    if (startUse(getTakeWeaponMotion(), kPlayOnce, kCategoryTake))
        mpGetReservedWep = nullptr;
    endUseAtMotionEnd();
}

// Crouching wins over the pistol class, so a crouching human with a pistol takes the crouch
// motion. With no primary weapon the action ends at once and mRno3 stays as it was.
void uHuman::runUse(s32 crouch, s32 pistol, s32 other) {
    if (!mpWp[0]) {
        mStatus &= ~kStatusBusy;
        return;
    }
    startUse(isCrouching() ? crouch : isPistolClass(mpWp[0]) ? pistol : other, kPlayOnce, kCategoryTake);
    mMutekiTimer = 1.0f;
    endUseAtMotionEnd();
}

void uHuman::actUseA() { runUse(327, 1825, 71); }

void uHuman::actUseB() { runUse(346, 1826, 90); }

// Same motion as actTakeLow, but it renews the protection and leaves the reserved weapon in place.
void uHuman::actTakeLowHold() {
    startUse(206, kPlayOnce, kCategoryTake);
    mMutekiTimer = 1.0f;
    endUseAtMotionEnd();
}

void uHuman::actTakeLow() {
    if (startUse(206, kPlayOnce, kCategoryTake))
        mpGetReservedWep = nullptr;
    endUseAtMotionEnd();
}

void uHuman::actTakeHighHold() {
    startUse(196, kHold, kCategoryTake);
    // Undoes the busy flag startUse has just set, so the human is free from the first call while
    // the held motion goes on.
    mStatus &= ~kStatusBusy;
    mMutekiTimer = 1.0f;
}

void uHuman::actUseC() {
    startUse(93, 0, kCategoryTake);
    mMutekiTimer = 1.0f;
    // Motion 93 is stopped at frame 4 and the human freed there, the same pose actSwapWeapon holds
    // when standing without pistols.
    freezeFromFrame(kHumanFreezeFrame);
}

void uHuman::actTakeHigh() {
    if (startUse(196, kPlayOnce, kCategoryTake))
        mpGetReservedWep = nullptr;
    endUseAtMotionEnd();
}

// Swaps the primary weapon with the spare one: the crouching, pistol or common swap motion, held from
// the freeze frame.
void uHuman::actSwapWeapon() {
    if (!mpWp[0] || !mpWp[7]) {
        mStatus &= ~kStatusBusy;
        return;
    }
    // Both weapons must be pistols here; one pistol and one other weapon take the common motion
    // 93.
    const bool pistols = isPistolClass(mpWp[0]) && isPistolClass(mpWp[7]);
    if (mRno3 == 0) {
        // Passing -1 leaves the motion to the branches below, which differ in start frame and
        // flags as well as in number.
        startUse(-1, 0, kCategorySwap);
        if (isCrouching())
            startMotion(349, kBlend, 0.0f, mBaseMotSpd, 0);
        else if (pistols)
            startMotion(1827, kBlend, kHumanFreezeFrame, mBaseMotSpd, kPlayOnce);
        else
            startMotion(93, kBlend, 0.0f, mBaseMotSpd, 0);
    }
    // The pistol motion already starts at this frame, so it has no lead-in to play before the
    // hold.
    freezeFromFrame(kHumanFreezeFrame);
}

// Swaps the primary weapon with the full swap motion (the pistol or crouching one where it fits).
void uHuman::actSwapWeaponFull() {
    if (!mpWp[0]) {
        mStatus &= ~kStatusBusy;
        return;
    }
    if (mRno3 == 0) {
        // An empty spare slot doesn't rule out the pistol motion: a pistol with slot 7 empty gives
        // 1827, a pistol with another weapon there gives 93.
        const bool pistols = isPistolClass(mpWp[0]) && (!mpWp[7] || isPistolClass(mpWp[7]));
        const s32 motion = isCrouching() ? 349 : pistols ? 1827 : 93;
        startUse(-1, 0, kCategorySwap);
        startMotion(motion, kBlend, kHumanFreezeFrame, mBaseMotSpd, kPlayOnce);
    }
    endUseAtMotionEnd();
}

// Takes hold of a mounted weapon with the grip motion of its class; a puppet then takes the hold pose.
void uHuman::actMountedGrip() {
    const uCharacter* weapon = mpWp[0];
    if (!weapon) {
        mStatus &= ~(kStatusBusy | kStatusReloading);
        return;
    }
    if (mRno3 == 0) {
        const u8 id = weapon->mId;
        const s32 motion = id == 67 || id == 68 ? 92 : id == 69 ? 237 : 73;
        startUse(motion, kPlayOnce, kCategoryChange);
        // The reloading flag stays up for the whole grip and is cleared together with busy, so
        // each way out of this action has to clear both.
        mStatus = (mStatus & ~kStatusFiring) | kStatusBusy | kStatusReloading;
        releaseAnchor();
        // Leaves before the end test, so that the motion is judged from the next call on.
        return;
    }
    if (!isLayerEnded(0))
        return;
    // The number check keeps a puppet already in the hold pose from starting it again.
    if (isPuppet() && getMotion(0).mMotionNo != 231)
        startMotion(231, kBlend, 0.0f, mBaseMotSpd, kPlayOnce);
    mStatus &= ~(kStatusBusy | kStatusReloading);
}

// Mechs.

void uHuman::setCollisionOff(bool off) {
    mObjAdj.mSleep = off;
    mHit.mSleep = off;
}

// Counterpart of showFromVehicle: status flag, stage collision, both sleep flags and foot
// adjustment change together and must be restored together. Ending the ride-off state here drops
// one left over from an earlier exit. The result is a constant true, and false from the
// counterpart.
bool uHuman::hideInVehicle() {
    mStatus |= kStatusInMech;
    mUCharFlag1 &= ~kFlag1StageCollision;
    mIsRideOffSpAct = false;
    mFootAdjust = false;
    setCollisionOff(true);
    mBasePlane = ZeVector4(0.0f, 1.0f, 0.0f, 0.0f);
    return true;
}

bool uHuman::showFromVehicle() {
    mStatus &= ~kStatusInMech;
    mUCharFlag1 |= kFlag1StageCollision;
    setCollisionOff(false);
    mFootAdjust = true;
    return false;
}

// Sets the boarding point of the reserved mech (beside its front, on the human's side) as the target and
// turns toward it with collision off; free once it faces it.
void uHuman::actApproachRide() {
    if (mRno3 == 0) {
        startUse(0, kPlayOnce, kCategoryChange);
        mUCharFlag1 &= ~kFlag1StageCollision;
        setCollisionOff(true);
        // Without a reserved mech the target position keeps its previous value, and the turn below
        // goes toward that.
        if (const uCharacter* mech = mpRideReservedRg) {
            const ZeMatrix frame = quatToMatrix(mech->getQuat());
            const ZeVector3 ahead = frame.row(2);
            const ZeVector3 side = frame.row(0);
            const f32 sign = mech->getSignedAngleTo(getPos()) < 0 ? -1.0f : 1.0f;
            // For an unrotated mech at the origin the target is (52.04, 0, 162.86) when the signed
            // angle is zero or more, and (-52.04, 0, 162.86) when it is negative.
            mTargetPos = mech->getPos() + ahead * kBoardAhead + side * (kBoardSide * sign);
        }
    }
    if (isPuppet() || turnToward(mTargetPos, mTurnSpeed, 0))
        mStatus &= ~kStatusBusy;
}

void uHuman::actBoard() {
    // Seat and mech are either both set or both null, so the single mech test further down covers
    // the two of them.
    cPilotedMech* seat = mpRideReservedRg ? mpRideReservedRg->getPilotedMech() : nullptr;
    uCharacter* mech = seat ? mpRideReservedRg : nullptr;
    const u8 model = mech ? mech->mId : 0xFF;
    const bool wheeled = model == 0x06 || model == 0x16 || model == 0x56 || model == 0x66;
    // The signed yaw difference: bit 15 tells the mech which side the human comes from.
    const u32 sides = mech ? u32(mech->getSignedAngleTo(getPos())) : 0u;
    u16 motion = 0;
    ZeVector3 offset;
    // Read before startUse moves mRno3 to 1, because the placement below still needs to know that
    // this is the first call.
    const bool starting = mRno3 == 0;
    if (starting) {
        startUse(-1, 0, kCategoryChange);
        hideInVehicle();
        resetWeaponCharge();
        if (mech) {
            if (wheeled && !seat->isBoardingFlag()) {
                const ZeQuaternion turn = mech->getQuat();
                // Keeps the yaw part of the rotation and drops pitch and roll. With y = 0.3 and w
                // = 0.4, n is 0.5 and the new pair is 0.6 and 0.8, again of unit length. The zero
                // test avoids a division by zero when there is no yaw part to keep.
                const f32 n = std::sqrt(turn.y * turn.y + turn.w * turn.w);
                if (n > 0.0f)
                    mech->setQuat(ZeQuaternion(0.0f, turn.y / n, 0.0f, turn.w / n));
            }
            // The offset goes into a member because later calls place the human from it again; the
            // second query below fills a local instead and leaves it untouched.
            seat->getBoardingMotion(motion, mBoardOffset, sides);
            startMotion(motion, kBlend, 0.0f, mBaseMotSpd, kPlayOnce);
        }
    }
    if (!mech) {
        endUseAtMotionEnd();
        return;
    }
    // Most models carry the human along on each call, so it follows a mech that moves or turns.
    // Model 0xE0 places it once and leaves its rotation alone.
    if (starting || model != 0xE0) {
        setPos(transformPoint(mBoardOffset, quatToMatrix(mech->getQuat())) + mech->getPos());
        if (model != 0xE0)
            setQuat(mech->getQuat());
    }
    const bool ended = isLayerEnded(0);
    if (model == 0x00 || model == 0x08 || model == 0x50) {
        // On a kneeling mech of these models the human is freed from frame 54, with the pose held,
        // instead of waiting for the motion to end.
        if (mech->mRideWaitType == kRideWaitKneel && (ended || getMotion(0).mFrame >= kBoardWaitFrame)) {
            getMotion(0).mAttr |= Motion::AttrHold;
            mStatus &= ~kStatusBusy;
        }
    }
    if (!ended)
        return;
    if (model == 0x06 || model == 0x56) {
        // Must be read before the flag is cleared on the next line, as it decides whether a second
        // boarding motion follows.
        const bool flagged = seat->isBoardingFlag();
        seat->clearBoardingFlag();
        if (flagged || mech->mRideWaitType == kRideWaitKneel) {
            // With the flag and the wait type both reset, the end of the second motion falls
            // through to the busy clear instead of starting a third, unless either is set again
            // meanwhile.
            mech->mRideWaitType = 0;
            seat->getBoardingMotion(motion, offset, sides);
            startMotion(motion, kBlend, 0.0f, mBaseMotSpd, kPlayOnce);
            return;
        }
    } else if ((model == 0x16 || model == 0x66) && seat->isBoardingFlag() &&
               mech->mRideWaitType == kRideWaitKneel) {
        // These two models reset the wait type without a second motion, so they are freed in this
        // same call.
        mech->mRideWaitType = 0;
    }
    mStatus &= ~kStatusBusy;
}

// Climbs out of the mech through its exit motion, set upright at its heading, with collision off for a
// while.
void uHuman::actGetOff() {
    const cPilotedMech* mech = mpRideReservedRg ? mpRideReservedRg->getPilotedMech() : nullptr;
    if (mRno3 == 0) {
        // Without a mech the -1 starts no motion, and the human is freed as soon as whatever plays
        // on layer 0 has ended.
        startUse(mech ? s32(mech->getPilotExitMotion()) : -1, kPlayOnce, kCategoryChange);
        // Angles run 4096 units to a turn, so 1024 becomes 90 degrees.
        setYawDegrees(f32(getDirAngle()) * (360.0f / 4096.0f));
        showFromVehicle();
        // Has to follow showFromVehicle, which switches the collision back on.
        setCollisionOff(true);
        if (mpCloth)
            mpCloth->reset();
        mIsRideOffSpAct = true;
        mRideOffSpTimer = kRideOffTime;
    }
    endUseAtMotionEnd();
}

// Jumps out of the mech with collision off for a while, then lands.
void uHuman::actJumpOff() {
    // This setup must come before runJumpOff, which moves mRno3 on to 1 in the same call.
    if (mRno3 == 0) {
        showFromVehicle();
        setCollisionOff(true);
        if (mpCloth)
            mpCloth->reset();
        mIsRideOffSpAct = true;
        mRideOffSpTimer = kJumpOffTime;
    }
    static constexpr PadVibration kSoft = {40000, 30000, 5};
    static constexpr PadVibration kHard = {60000, 50000, 16};
    runJumpOff(kSoft, kHard);
}

// Jumps down from the mech: the push-off motion, then a short hop forward along the facing, the fall and a
// soft or hard landing by the fall speed with its pad shake, and free once the landing ends.
void uHuman::runJumpOff(const PadVibration& soft, const PadVibration& hard) {
    // Four steps driven by mRno3: push-off, hop, fall, landing. It sets up its own first step
    // instead of calling startUse, so the action category is left unchanged.
    constexpr f32 kForward = 5.0f;
    switch (mRno3) {
    case 0:
        mStatus |= kStatusBusy;
        mSpd = ZeVector3();
        startMotion(16, kBlend, 6.0f, mBaseMotSpd, kPlayOnce);
        mRno3 = 1;
        return;
    case 1: {
        if (!isLayerEnded(0))
            return;
        startMotion(23, kBlend, 0.0f, mBaseMotSpd, 0);
        // Hands the vertical movement to the jump state. Step 2 does nothing but wait until that
        // state reports the ground.
        mJump.mRno = cJump::PhaseRise;
        mJump.mSpd = 0.0f;
        mUCharFlag0 |= kFlag0Airborne;
        ZeVector3 facing = quatToMatrix(getQuat()).row(2);
        facing.y = 0.0f;
        // Dropping the height shortens the vector, so it is scaled by its new length: (0, 0.6,
        // 0.8) becomes (0, 0, 0.8) and then (0, 0, 5). A facing straight up or down has no length
        // left, and the speed stays zero.
        const f32 reach = length(facing);
        if (reach > 0.0f)
            mSpd = facing * (kForward / reach);
        mRno3 = 2;
        return;
    }
    case 2:
        if (mJump.mRno != cJump::PhaseGround)
            return;
        mUCharFlag0 &= ~kFlag0Airborne;
        mSpd = ZeVector3();
        landWith(24, soft, 21, hard, false);
        mRno3 = 3;
        return;
    default:
        updateUpperWeapon();
        endBusyAction();
        return;
    }
}

// Sits in the mech, in step with the pilot's motion.
void uHuman::actRideMech() {
    mSpd = ZeVector3();
    // The seated human finds its mech through its parent, while boarding and leaving go through
    // the reserved mech.
    auto* parent = zeCast<uCharacter>(getParent());
    cPilotedMech* mech = parent ? parent->getPilotedMech() : nullptr;
    if (mRno3 == 0) {
        mRno3 = 1;
        // A dead mech, or none, gets the no-motion number. The sync below still runs for a dead
        // one, since it asks just for a pilot interface.
        const bool alive = mech && isAlive(parent);
        startMotion(alive ? s32(mech->getPilotMotion()) : s32(kNoMotion), 0.0f, 0.0f, mBaseMotSpd, 0);
    }
    if (mech)
        mech->syncPilotMotion(this);
}

void uHuman::actRidePose() {
    mSpd = ZeVector3();
    // The pose is started once; after that the call does no more than keep the speed at zero, and
    // busy stays set.
    if (mRno3 != 0)
        return;
    mRno3 = 1;
    mStatus |= kStatusBusy | kStatusInMech;
    const auto* parent = zeCast<uCharacter>(getParent());
    if (const cPilotedMech* mech = parent ? parent->getPilotedMech() : nullptr)
        startMotion(s32(mech->getPilotMotion()), kBlend, 0.0f, mBaseMotSpd, 0);
}

void uHuman::actRideBoardPose() {
    mSpd = ZeVector3();
    const cPilotedMech* mech = mpRideReservedRg ? mpRideReservedRg->getPilotedMech() : nullptr;
    // Without a mech mRno3 stays 0, so the start is tried again on the next call.
    if (mRno3 != 0 || !mech)
        return;
    mRno3 = 1;
    mStatus |= kStatusBusy;
    startMotion(s32(mech->getPilotEnterMotion()), kBlend, 0.0f, mBaseMotSpd, kPlayOnce);
}

// Melee.

void uHuman::setMeleeNode(s32 index, bool on, const cHitParamRecord& record) {
    cHitTree::Node* node = ownHitNode(index);
    if (!node)
        return;
    // A new id is drawn just on the change from inactive to active, so a node that stays on
    // through a swing keeps one id and the next swing gets another.
    if (on && !node->mActiveOld)
        node->mUniqueID = cHitUniqueID::newId();
    node->mEntry = on;
    node->setAtckParam(&record);
}

// The first blow of a melee series: the melee nodes start off and the human turns to its target; a
// frozen start holds from frame 12.
void uHuman::runMeleeStart(s32 motion, const cHitParamRecord& record, bool freeze) {
    if (startUse(motion, kPlayOnce, kCategoryChange)) {
        resetWeaponCharge();
        setMeleeNode(getMeleeNodeA(), false, record);
        setMeleeNode(getMeleeNodeB(), false, record);
    }
    // A puppet is not turned here, and without a target the human keeps its heading.
    if (const auto* target = zeCast<uCoord>(mpTarget); target && !isPuppet())
        turnToward(target->getPos(), mTurnSpeed, 0);
    if (freeze) {
        freezeFromFrame(12.0f);
        // Covers a motion that ends before frame 12, which would otherwise leave the human busy
        // for good.
        if (isLayerEnded(0))
            mStatus &= ~kStatusBusy;
    } else {
        endUseAtMotionEnd();
    }
}

// One blow of a melee series: the motion at two thirds speed plus the series' speed-up (a puppet's at the
// base speed), the melee nodes on where the motion marks them, and the swing effects as they start.
void uHuman::runMeleeRepeat(s32 motion, const cHitParamRecord& record, bool effects) {
    startUse(motion, 5, kCategoryChange);
    // Set again on each call, so a speed-up count that changes in mid-blow takes effect at once.
    getMotion(0).mSpeed =
        isPuppet() ? mBaseMotSpd : mBaseMotSpd * (2.0f / 3.0f) + kMeleeSpeedUpStep * mMeleeSpeedUp;
    const u32 seq = getMotSeq(0);
    setMeleeNode(getMeleeNodeA(), (seq & kMotSeqNodeA) != 0, record);
    setMeleeNode(getMeleeNodeB(), (seq & kMotSeqNodeB) != 0, record);
    if (effects) {
        static constexpr u32 kEffects[4] = {0x400002C, 0x400002D, 0x400002E, 0x400002F};
        static constexpr u32 kStageEffects[4] = {0x400016C, 0x400016D, 0x400016E, 0x400016F};
        const u32* ids = cMissionStage::getStageNo() == kMeleeEffectStage ? kStageEffects : kEffects;
        // Marks 4 to 7 select the four effects in order: mark 6 requests the third, 0x400002E or
        // 0x400016E by stage.
        const u32 fresh = getMotSeqTri(0);
        sVelderEffect* effect = sVelderEffect::getInstance();
        const ZeVector3 position = getPos();
        for (u32 i = 0; i < 4 && effect; ++i) {
            if (fresh & (1u << (4 + i)))
                effect->requestEffectKind4(ids[i], 0, &position, nullptr, this, 0, 0, 0, 18);
        }
    }
    endUseAtMotionEnd();
}

void uHuman::runMeleeEnd(const cHitParamRecord& record) {
    if (startUse(209, kPlayOnce, kCategoryChange)) {
        // Both nodes are switched off here because the last blow may have been left while its
        // motion still had them on.
        setMeleeNode(getMeleeNodeA(), false, record);
        setMeleeNode(getMeleeNodeB(), false, record);
    }
    endUseAtMotionEnd();
}

// Series A uses attack record 0, lets its start play out and shows swing effects; series B uses
// record 1, freezes its start and shows none.
void uHuman::actMeleeA() { runMeleeStart(221, kAttackParams[0], false); }

void uHuman::actMeleeARepeat() { runMeleeRepeat(222, kAttackParams[0], true); }

void uHuman::actMeleeAEnd() { runMeleeEnd(kAttackParams[0]); }

void uHuman::actMeleeB() { runMeleeStart(204, kAttackParams[1], true); }

void uHuman::actMeleeBRepeat() { runMeleeRepeat(205, kAttackParams[1], false); }

void uHuman::actMeleeBEnd() { runMeleeEnd(kAttackParams[1]); }

// The warp.

void uHuman::actWarp() {
    mSpd = ZeVector3();
    // The first call does the whole warp; the second just frees the human.
    if (mRno3 != 0) {
        mStatus &= ~kStatusBusy;
        return;
    }
    mStatus |= kStatusBusy;
    mRno3 = 1;
    // Taking the larger value keeps a longer protection that is already running.
    mMutekiTimer = std::max(mMutekiTimer, kWarpProtection);
    sVelderEffect* effect = sVelderEffect::getInstance();
    sVelderSound* sound = sVelderSound::spInstance;
    // Saved before the move, since the first effect and sound belong to the place being left.
    const ZeVector3 from = getPos();
    if (effect)
        effect->requestEffectKind5(kWarpOutEffect, &from, nullptr, nullptr, 0, 0, 0, 0, -1);
    if (sound)
        sound->playSeByNameAt(kWarpBank, kWarpSound, this, from, this, 0);
    ZeVector3 to;
    getUsePos(to);
    setPos(to);
    // The old position moves along too, so the warp leaves no distance between the two.
    mOldPos = to;
    setYawDegrees(getUseAngle());
    // Starts in the fall phase, so the arrival point need not lie exactly on the ground.
    mJump.mRno = cJump::PhaseFall;
    startMotion(0, 0.0f, 0.0f, mBaseMotSpd * frameStep(), 0);
    releaseAnchor();
    if (uCharacter* anchor = getAnchorWeapon())
        anchor->requestAction(0, 10);
    if (effect)
        effect->requestEffectKind5(kWarpInEffect, nullptr, nullptr, this, 0, 0, 0, 0, -1);
    if (sound)
        sound->playSeByNameAt(kWarpBank, kWarpSound, this, to, this, 0);
    // Collision is restored explicitly because an earlier action, such as the approach to a mech,
    // may have left it off.
    mUCharFlag1 |= kFlag1StageCollision;
    mStatus &= ~(kStatusFiring | kStatusReloading);
    setCollisionOff(false);
}
