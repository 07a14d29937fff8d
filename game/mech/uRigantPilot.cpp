// The mech's side of piloting: the seated pilot, the empty mech's ride wait, the boarding and
// alighting actions, and the empty mech's wait, start-up, kneel and abandoned actions.
#include "GameShared.h"
#include "RigantModel.h"
#include "cGameAreas.h"
#include "sNetwork.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uRigant.h"

namespace {

constexpr f32 kBoardEndFrame = 54.0f;
constexpr u16 kSpecialMotion = 94;
constexpr s32 kBoardSe = 93;
constexpr const char* kBoardBank = "RG\\RG03\\RG_0300";
constexpr f32 kKneelStartFrame = 55.0f;
constexpr u16 kKneelWaitMotion = 116;
constexpr u32 kKneelWaterEffect = 0x05000120;
constexpr f32 kKneelWaterHeight = 150.0f;
constexpr s32 kKneelWaterSe = 27;
constexpr f32 kAbandonFall = 20.0f;
constexpr f32 kAbandonWaitOnline = 15.0f;
constexpr f32 kAbandonWaitOffline = 30.0f;
constexpr u32 kSeqSteam = 1u << 1;  // motion-sequence word 0
constexpr u32 kSeqLand = 1u << 4;   // motion-sequence word 1
constexpr u32 kMomentStoodUp = 1u << 16;

bool isKneelModel(u8 id) { return id == 0x00 || id == 0x08 || id == 0x50; }

/// The start-up effect of a model, 0 for none.
u32 startUpEffect(u8 id) {
    if (rigant_model::isAnyOf(id, {0x04, 0x31, 0x37, 0x54, 0x81}))
        return 0x050000C4;
    if (rigant_model::isAnyOf(id, {0x05, 0x55}))
        return 0x05000113;
    if (rigant_model::isAnyOf(id, {0x32, 0x82}))
        return 0x05000129;
    return 0;
}

}  // namespace

void uRigant::attachPilot(uCharacter* pilot) {
    mpPilot = pilot;
    if (!pilot)
        return;
    pilot->setParent(this, getCockpitJoint());
    pilot->setTrans(!(mId == 0x33 || mId == 0x41 || mId == 0x42));
    pilot->setPos(ZeVector3());
    pilot->setAngle(ZeVector3());
}

void uRigant::initRideWait() {
    uCharacter::requestAction(ModeAction, 0);
    mStatus |= kStatusBoardable;
    mRideWaitType = 0;
    if (mKind == 0 || mKind == 2 || mKind == 4)
        mRideWaitType = mKind;
    if (mKind == 4)
        mStatus &= ~kStatusBoardable;
    setRideCheckRange(getRideCheckTable());
}

bool uRigant::isInvincible() const { return !(mStatus & kStatusPiloted) && (mStatus & kStatusBoardable); }

void uRigant::clearPublicReq() {
    if (mPublicReq & kPublicStartUp)
        onPublicReq0();
    if (mPublicReq & kPublicStartUp2)
        onPublicReq1();
    mPublicReq = 0;
}

bool uRigant::isLayer0Ended() const { return (getMotion(0).mState & Motion::StateEndNear) != 0; }

bool uRigant::unlockAtMotionEnd() {
    if (!isLayer0Ended())
        return false;
    mStatus &= ~kStatusLocked;
    return true;
}

void uRigant::cycleUnlock(f32& timer, f32 period) {
    timer -= frameStep();
    if (timer <= 0.0f) {
        mStatus &= ~kStatusLocked;
        timer += period;
    }
}

void uRigant::settleEmpty() {
    mRideWaitType = 0;
    setRideCheckRange(getRideCheckTable());
    mStatus &= ~(kStatusLocked | kStatusPiloted);
}

void uRigant::playAlightVoice() {
    if (!(mUCharFlag0 & kFlag0VoiceOff))
        playCommonVoice(2);
}

void uRigant::playKneelVoice() {
    if ((mStatus & kStatusPiloted) && (mUCharFlag0 & kFlag0VoiceOff))
        playCommonVoice(6);
}

void uRigant::endLockedEarly() {
    getMotion(0).mAttr |= kAttrHold;
    mStatus &= ~kStatusLocked;
}

void uRigant::startSpecialMotion(u16 motion, f32 blend, f32 start, u32 attr) {
    mStatus |= kStatusLocked;
    mRno3 = 1;
    setActionCategory(5);
    mSpd = ZeVector3();
    startMotion(motion, blend, start, mBaseMotSpd, attr);
}

void uRigant::startSpecial(f32 blend, f32 start, u32 attr) {
    startSpecialMotion(kSpecialMotion, blend, start, attr);
}

void uRigant::actSpecial0() {
    if (mRno3 == 0)
        startSpecial(5.0f, 0.0f, kAttrPlay);
    mMutekiTimer = 1.0f;
    if (getMotion(0).mFrame >= 10.0f)
        endLockedEarly();
}

void uRigant::actSpecial1() {
    if (mRno3 == 0)
        startSpecial(0.0f, 10.0f, kAttrHold);
    mMutekiTimer = 1.0f;
}

void uRigant::actSpecial2() {
    if (mRno3 == 0) {
        startSpecial(0.0f, 10.0f, kAttrPlay);
        mpGetReservedWep = nullptr;
    }
    unlockAtMotionEnd();
}

// Mode 2's boarding: the ride-wait motion with the boarding voice (and the drill mechs' own sound); a
// kneeling model is free from its board-end frame, the others once the motion ends.
void uRigant::actBoard() {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mSpd = ZeVector3();
        startMotion(getRideWaitMotion(), 0.0f, 0.0f, mBaseMotSpd, kAttrPlay);
        mObjAdj.setNodeType(1);
        playCommonVoice(0);
        if (mId == 0x03 || mId == 0x33 || mId == 0x53)
            playNamedSe(kBoardBank, kBoardSe, -1, -1.0f);
    }
    if (!(mStatus & kStatusLocked))
        return;
    if (isKneelModel(mId) && mRideWaitType == 2) {
        if (isLayer0Ended() || getMotion(0).mFrame >= kBoardEndFrame)
            endLockedEarly();
    } else {
        unlockAtMotionEnd();
    }
}

void uRigant::actAlight() {
    if (mRno3 == 0) {
        mRno3 = 1;
        playAlightVoice();
        mStatus = (mStatus & ~kStatusPiloted) | kStatusLocked | kStatusBoardable;
        startMotion(getAlightMotion(), 5.0f, 0.0f, mBaseMotSpd, kAttrPlay);
        mObjAdj.setNodeType(1);
        mSpd = ZeVector3();
        mAdjVec = ZeVector3();
    }
    if ((mStatus & kStatusLocked) && isLayer0Ended())
        settleEmpty();
}

void uRigant::requestEffectOnMech(u32 id) {
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffect(id, nullptr, nullptr, this, 0, 0, 0, kEffectLine);
}

void uRigant::actWaitRider() {
    if (mRno3 != 0)
        return;
    mRno3 = 1;
    startMotion(getRideWaitMotion(), 5.0f, 0.0f, mBaseMotSpd, kAttrHold);
}

// Mode 5's start-up once a pilot is aboard: the mech stands up (a kneeling one from its kneel frame) with
// its start effect and voice and its turn speed as piloted; the steam effects follow the motion's steam
// marks, and at the end it counts as stood up and is unlocked.
void uRigant::actStartUp() {
    switch (mRno3) {
    case 0: {
        setTrans(true);
        mHit.mSleep = true;
        mScrAdj.mSleep = true;
        mObjAdj.mSleep = true;
        mStatus = (mStatus & ~(kStatusBodyOff | kStatusCountsDead)) | kStatusLocked | kStatusPiloted;
        mSpd = ZeVector3();
        const f32 start = isKneelModel(mId) && mRideWaitType == 2 ? kKneelStartFrame : 0.0f;
        startMotion(getStandUpMotion(), 5.0f, start, mBaseMotSpd, kAttrPlay);
        const bool player = mControlStatus == ControlPlayer;
        if (rigant_model::isAnyOf(mId, {0x01, 0x30, 0x34, 0x51, 0x80, 0x84}))
            mTurnSpeed = player ? 128 : 32;
        else
            mTurnSpeed = player ? 256 : 128;
        if (const u32 effect = startUpEffect(mId))
            requestEffectOnMech(effect);
        mPublicReq |= kPublicStartUp;
        playCommonVoice(1);
        onStartUp();
        mRno3 = 1;
        break;
    }
    // Models with a stand-up frame report the second start-up signal when the motion reaches it.
    case 1:
        if (hasStandUpFrame()) {
            if (getMotion(0).mFrame < getStandUpFrame())
                break;
            mPublicReq |= kPublicStartUp2;
        }
        mRno3 = 2;
        break;
    case 2: {
        const Motion& body = getMotion(0);
        if (body.mSequence[0] & kSeqSteam) {
            const s32 motion = body.mMotionNo;
            if (rigant_model::isAnyOf(mId, {0x01, 0x51, 0x30, 0x80}) && motion == 127)
                requestEffectOnMech(0x050000C3);
            if (rigant_model::isAnyOf(mId, {0x01, 0x51}) && motion == 127)
                requestEffectOnMech(0x05000136);
            if (rigant_model::isAnyOf(mId, {0x34, 0x84}) && (motion == 200 || motion == 202)) {
                requestEffectOnMech(0x05000134);
                requestEffectOnMech(0x05000135);
            }
        }
        if (isLayer0Ended())
            mRno3 = 3;
        break;
    }
    case 3:
        mMomentFlag |= kMomentStoodUp;
        if (!(mUCharFlag0 & kFlag0Puppet))
            mObjAdj.setNodeType(0);
        mStatus &= ~kStatusLocked;
        mRno3 = 4;
        break;
    default:
        break;
    }
}

// Mode 5's kneel as the pilot leaves: the kneel motion and voice, a splash for a kneeling model under water,
// then the held kneel pose as an empty mech.
void uRigant::actKneel() {
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusLocked;
        startMotion(getKneelMotion(), 5.0f, 0.0f, mBaseMotSpd, kAttrPlay);
        mObjAdj.setNodeType(1);
        resetWeaponCharge();
        playKneelVoice();
        const cGameAreas* areas = cGameAreas::getInstance();
        if (isKneelModel(mId) && areas && areas->isUnderWater(getPos())) {
            const ZeVector3 position = getPos() + ZeVector3(0.0f, kKneelWaterHeight, 0.0f);
            if (sVelderEffect* effect = sVelderEffect::getInstance())
                effect->requestEffect(kKneelWaterEffect, &position, nullptr, this, 0, 0, 0, kEffectLine);
            playNamedSe(kWaterBank, kKneelWaterSe, -1, -1.0f);
        }
        return;
    }
    if ((mStatus & kStatusLocked) && isLayer0Ended()) {
        startMotion(kKneelWaitMotion, 5.0f, 0.0f, mBaseMotSpd, kAttrHold);
        settleEmpty();
    }
}

// Mode 5's wait after the pilot left: the mech settles (its landing motion, or a short still wait) into its
// second ride-wait type, and after the online or offline wait its sounds stop and it can be boarded again.
void uRigant::actAbandoned() {
    mSpd = ZeVector3();
    mAdjVec = ZeVector3();
    switch (mRno3) {
    case 0:
        mStatus |= kStatusLocked;
        mObjAdj.setNodeType(1);
        if (hasFallMotion())
            playLandingMotion();
        else
            mFTimer1 = kAbandonFall;
        resetWeaponCharge();
        mRno3 = 1;
        break;
    case 1: {
        const bool fall = hasFallMotion();
        if (fall ? !isLayer0Ended() : (mFTimer1 -= frameStep()) > 0.0f)
            break;
        mRideWaitType = 2;
        if (fall)
            playStandUpMotion();
        mFTimer1 = sNetwork::isOnlinePlay() ? kAbandonWaitOnline : kAbandonWaitOffline;
        mRno3 = 2;
        break;
    }
    case 2:
        mFTimer1 -= frameStep();
        if (mFTimer1 > 0.0f)
            break;
        setRideCheckRange(getRideCheckTable());
        if (mpResMan) {
            sVelderSound* sound = sVelderSound::spInstance;
            if (rSoundRequest* bank = mpResMan->getSound(0); sound && bank)
                sound->stopUnitSe(bank, this);
        }
        mStatus = (mStatus & ~(kStatusLocked | kStatusPiloted | kStatusDamageKeep)) | kStatusBoardable;
        mRno3 = 3;
        break;
    default:
        break;
    }
    if ((getMotion(0).mSequence[1] & kSeqLand) && mJump.mRno == cJump::PhaseGround)
        playLandEffect();
}
