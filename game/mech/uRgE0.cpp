/*
 * Runs a boardable turret that swings its body toward a target while its base keeps facing the way
 * it was placed. In the idle action, actWait turns the body, afterAction0 pulls it back inside the
 * arc around mInitQuat, and the result decides whether the looping turn sound starts or stops.
 * mIsTurnSe records whether that loop is on, so alighting and kneeling go through stopTurnSe.
 * mRno3 is the step counter of the current action: zero means its entry work has not run yet.
 */
#include "uRgE0.h"
#include "GameShared.h"

#include "ZeMatrix.h"
#include "cCharParam.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <cmath>

// constinit has the record initialised at compile time, so it is ready before any dynamic
// initialiser runs.
constinit ZeClassRecord<uRgE0> uRgE0::sClassRecord{"uRgE0", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRgE0::kClassId, 0};
cResMan uRgE0::sResMan;

namespace {

constexpr u8 kRgE0Effects[] = {0x4D, 0x00, 0x00, 0x06, 0x18, 0x00, 0x00, 0x00, 0xBF, 0x00, 0x00, 0x00};
constexpr f32 kRgE0RideChecks[uRigant::kRideCheckNum] = {300.0f, 180.0f, 300.0f, 180.0f,
                                                         220.0f, 60.0f,  220.0f, 60.0f};
constexpr f32 kCycle = 10.0f;
constexpr u32 kSynchroLight = 1u << 2;
constexpr u32 kFlag0Voice = 1u << 19;
constexpr u16 kPilotReload = 2144;
// The same number that getPilotSeatMotion returns in the header; change both together.
constexpr u16 kRgE0PilotSeat = 2139;
constexpr u16 kPilotTurnNear = 2143;
constexpr u16 kPilotTurnFar = 2142;
constexpr u8 kModeDamage = 3;

const cCharParamData kRgE0Param = [] {
    cCharParamData record{};
    record.mLifeMax = 6000;
    record.mEnergyMax = 3000;
    record.mWeight = 100;
    record.mDestructionLevel = 1;
    record.mShrinkPointMax = 1000;
    record.mShrinkPointRecover = 10;
    record.mBlownPointMax = 1000;
    record.mBlownPointRecover = 10;
    // Life of part 0 alone, counted apart from the 6000 of the body.
    record.mPartsLife[0] = 1500;
    record.mSpirit = 100;
    record.mEnergyNmlDec = 1;
    record.mEnergyNmlDecTimerMax = 30;
    record.mEnergyColdDec = 1;
    record.mEnergyColdDecTimerMax = 20;
    record.mAttackRange[0] = 1000;
    record.mAttackRange[1] = 3000;
    record.mAttackRange[2] = 6000;
    record.mViewRange = 8000;
    // Also the half width of the turret's arc, through getViewAngle in afterAction0.
    record.mViewAngle = 682;
    record.mDetectionRange = 6000;
    record.mLostTimeLimit = 300;
    record.mCoreRatio[0] = record.mCoreRatio[1] = record.mCoreRatio[2] = 100;
    return record;
}();

}  // namespace

// Requesting and binding both take their list from here, so the two cannot name different files.
RigantModelFiles uRgE0::files() {
    RigantModelFiles list;
    list.mpModel = "model\\rg\\rge0\\rge0";
    list.mpObjAdj = "collision\\rg\\rge0\\rge0";
    list.mpHit = "collision\\rg\\rge0\\rge0";
    list.mpSound[0] = kBank;
    list.setEffects(kRgE0Effects);
    return list;
}

uRgE0::uRgE0() {
    mId = 0xE0;
    mpResMan = &sResMan;
    mScrAdj.setup(180.0f, 0.0f, ZeVector3(), getCollisionMask(), 1);
    setupModelParams();
    setBlendNum(1);
}

uRgE0::~uRgE0() {
    // Stopped before the release below, while the sets are still held.
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopSeByNameOfUnit(kBank, 0, this);
    releaseResourcesOnce(&sResMan);
}

bool uRgE0::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRgE0::bindResources() { return rigant_model::bindResources(*this, sResMan, files()); }

void uRgE0::registerProperties(ZePropertyList& list) { uRigant::registerProperties(list); }

void uRgE0::setupModelParams() { rigant_model::applyParams(*this, kRgE0Param); }

void uRgE0::init() {
    // On failure neither the node types nor the hidden parts of kind 1 are applied.
    if (!initUpdateRoutine())
        return;
    for (u32 i = 0; i < mObjAdj.getNum(); ++i) {
        if (cObjAdjTree::Node* node = mObjAdj.getNode(i))
            node->mType = 1;
    }
    if (mKind == 1) {
        setPartsDisp(0, false);
        setPartsDisp(1, false);
    }
}

void uRgE0::getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const {
    (void)sides;
    motion = 2138;
    offset = ZeVector3(7.041046f, 0.0f, -214.35913f);
}

const f32* uRgE0::getRideCheckTable() const { return kRgE0RideChecks; }

void uRgE0::onStartUp() { restorePart(0); }

void uRgE0::stopTurnSe() {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopSeByNameOfUnit(kBank, 0, this);
    mIsTurnSe = 0;
}

// The turret's idle: it turns toward the shoot target, with the turn sound looping while it turns and a stop
// sound when it stops (held on while the aim is busy); unlocked every `kCycle` frames.
bool uRgE0::actWait() {
    if (mControlStatus != ControlEnemy)
        mStatus |= kStatusLocked;
    // Read before the turn, so in the frame where the body arrives this still holds the old gap
    // and the sound stops one frame later.
    const u32 a = getAngleTo(mShootTargetPos);
    if (!isPuppet() && mControlStatus != ControlNone)
        turnToward(mShootTargetPos, mTurnSpeed, 0);
    // Comes after the turn so that a step past the arc is undone in the same frame.
    const bool stop = afterAction0();
    // A busy aim keeps the loop on, and even starts it, while the body itself is at rest.
    if ((stop || a == 0) && !mAimBusy) {
        if (mIsTurnSe) {
            stopTurnSe();
            playNamedSe(kBank, 1, -1, -1.0f);
        }
    } else if (!mIsTurnSe) {
        playNamedSe(kBank, 0, -1, -1.0f);
        mIsTurnSe = 1;
    }
    // The first call just loads the timer. With a frame step of 1 the lock set above is dropped on
    // call 11 and then on every tenth call. Adding kCycle instead of assigning it keeps the
    // remainder: -0.5 becomes 9.5.
    if (mRno3 == 0) {
        mFTimer0 = kCycle;
        mRno3 = 1;
    } else {
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f) {
            mStatus &= ~kStatusLocked;
            mFTimer0 += kCycle;
        }
    }
    return stop;
}

bool uRgE0::afterAction0() {
    if (mControlStatus == ControlPlayer)
        return false;
    const ZeVector3 forward = quatToMatrix(mInitQuat).row(2);
    // A point one unit along the placement's forward axis: the angle to it is how far the body has
    // turned away from its placement. An angle equal to the limit still counts as inside.
    const ZeVector3 ahead = getPos() + forward;
    const s32 limit = mCharParam.getViewAngle(true);
    if (limit >= s32(getAngleTo(ahead)))
        return false;
    const f32 sign = getSignedAngleTo(ahead) < 1 ? 1.0f : -1.0f;
    // A quaternion takes half the angle, and 4096 units make a full turn: a limit of 682 gives 682
    // * pi / 4096, about 0.523, which is a turn of about 60 degrees.
    const f32 half = sign * f32(limit) * kPi / 4096.0f;
    const ZeQuaternion turn(0.0f, std::sin(half), 0.0f, std::cos(half));
    // Built from mInitQuat and not from the current pose, so holding at the stop frame after frame
    // gathers no error.
    setQuat(normalize(turn * mInitQuat));
    return true;
}

void uRgE0::afterTransform() {
    if (Joint* base = getJoint(0)) {
        ZeMatrix frame = quatToMatrix(mInitQuat);
        // The joint's own position is copied in before its matrix is overwritten, so just the
        // orientation is reset.
        frame.setRow(3, base->mWorldMat.translation(), 1.0f);
        base->mWorldMat = frame;
    }
    updateBounds();
}

void uRgE0::actBoard() {
    if (mRno3 != 0)
        return;
    mStatus &= ~(kStatusBoardable | kStatusLocked);
    playCommonVoice(0);
    ++mRno3;
}

void uRgE0::actAlight() {
    if (mRno3 != 0)
        return;
    // The flag chooses between two voices: when set it silences this one and lets actKneel play
    // voice 6.
    if (!(mUCharFlag0 & kFlag0Voice))
        playCommonVoice(2);
    mStatus &= ~(kStatusPiloted | kStatusLocked);
    mStatus |= kStatusBoardable;
    stopTurnSe();
    ++mRno3;
}

void uRgE0::actWaitRider() { mStatus &= ~kStatusLocked; }

void uRgE0::actStartUp() {
    enableBody();
    mStatus |= kStatusPiloted;
    mSpd = ZeVector3();
    mMomentFlag |= kMomentStartUp;
    mStatus &= ~kStatusLocked;
    mTurnSpeed = mControlStatus == ControlPlayer ? 128 : 32;
    playCommonVoice(1);
    onStartUp();
}

void uRgE0::actKneel() {
    // Must be tested before the piloted bit is cleared below; a turret without a pilot kneels
    // without the voice.
    if ((mStatus & kStatusPiloted) && (mUCharFlag0 & kFlag0Voice))
        playCommonVoice(6);
    mStatus &= ~(kStatusPiloted | kStatusLocked);
    resetWeaponCharge();
    stopTurnSe();
}

// The gunner's pose each frame: the reload on a reload (then back to the seat), the seat on idling, and in
// the damage mode one of two turn poses, by whether the pilot offset's point lies ahead or behind.
void uRgE0::syncPilotMotion(uCharacter* pilot) {
    if (!pilot)
        return;
    const bool damageMode = mRno0 == RoutineUpdate && mRno1 == kModeDamage;
    const bool idle = mRno0 == RoutineUpdate && mRno1 == ModeAction && mRno2 == 0;
    // Keeps the seat pose further down from replacing the reload in the frame that requests it.
    bool reloaded = false;
    if (mIsReloaded) {
        if (!damageMode && pilot->getMotion(0).mMotionNo != kPilotReload)
            pilot->setMotion(0, kPilotReload, 5.0f, 0.0f, mBaseMotSpd, kAttrPlay);
        reloaded = true;
    }
    const Motion& body = pilot->getMotion(0);
    if (body.mMotionNo == kPilotReload && (body.mState & Motion::StateEndNear))
        pilot->setMotion(0, kRgE0PilotSeat, 5.0f, 0.0f, mBaseMotSpd, 0);
    // The poses below are chosen just in frames where the action number changes, so they are not
    // restarted every frame.
    if (mActNo != mActOldNo) {
        if (!reloaded && idle && pilot->getMotion(0).mMotionNo != kRgE0PilotSeat)
            pilot->setMotion(0, kRgE0PilotSeat, 5.0f, 0.0f, mBaseMotSpd, 0);
        if (damageMode && (mIsPilotReaction || mPilotTurnReq)) {
            mIsPilotReaction = false;
            // The gap is in radians and its sign is ignored: 1.0 is below pi / 2 (about 1.57) and
            // picks 2143, 2.0 picks 2142.
            const f32 gap =
                getAngleYDiff(getAngleToPos(getPos() + ZeVector3(mPilotOffsetX, 0.0f, mPilotOffsetZ)));
            pilot->setMotion(0, std::fabs(gap) < kPi * 0.5f ? kPilotTurnNear : kPilotTurnFar, 5.0f, 0.0f,
                             mBaseMotSpd, kAttrPlay);
        }
    }
    pilot->setPos(ZeVector3());
    pilot->setQuat(ZeQuaternion::identity());
}

bool uRgE0::dmgElectric() {
    // The first call sets up the shock and returns false; from the second call on endHeldDamage
    // decides when it is over.
    if (mRno3 == 0) {
        mStatus |= kStatusDamageKeep | kStatusLocked;
        mRno3 = 1;
        startElectric();
        mFTimer1 = 60.0f;
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByNameAt(kCommonBank, 84, this, getPos(), this, 0);
        return false;
    }
    return endHeldDamage();
}

bool uRgE0::damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) {
    (void)flags2;
    // Other nodes, and node 5 once part 0 is broken, let the hit through without touching the
    // part.
    if (node != 5 || isPartsBreak(0))
        return true;
    damagePart(0, -damage);
    // Tests bits 0 and 1: flags of 0x4 give false, 0x6 gives true.
    return (flags & 3u) != 0;
}

void uRgE0::breakParts() {
    for (u32 part = 0; part < getPartsNum(); ++part) {
        if (mIsPartsBreakReq[part])
            mIsPartsBreakReq[part] = false;
    }
}

void uRgE0::onPublicReq0() {
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind6(0x0600004D, nullptr, nullptr, this, 0, kSynchroLight, 0, kEffectLine, -1);
    // Raised even when there is no effect system; it is the same bit that was handed to the effect
    // request.
    mSynchroFlag |= kSynchroLight;
}

void uRgE0::keepPilotedEffects() {
    // Stops at ModeDie even if the piloted bit is still set.
    if ((mStatus & kStatusPiloted) && mRno1 != ModeDie)
        mSynchroFlag |= kSynchroLight;
}
