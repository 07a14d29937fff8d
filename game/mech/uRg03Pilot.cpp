// The drill mech's pilot and ride routines, its piloted effects, its loop sounds and its two engine
// sounds.
#include "GameShared.h"
#include "uRg03.h"

#include "cGameAreas.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr s32 kRg03EngineJoint = 25;
constexpr s32 kIdleLevel = 400;
constexpr s32 kTopLevel = 1023;
constexpr u16 kRg03PilotSeat = 2192;

/// The piloted-mech effect ids of a model: (model 03/13, 33, 53), or 0 for another model.
u32 pilotedId(u8 model, u32 base03, u32 base33, u32 base53) {
    switch (model) {
    case 0x03:
    case 0x13:
        return base03;
    case 0x33:
        return base33;
    case 0x53:
        return base53;
    default:
        return 0;
    }
}

}  // namespace

void uRg03::getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const {
    if (!isStanding()) {
        if (sides & kBoardFromLeft) {
            motion = 2195;
            offset = ZeVector3(-277.2f, 0.0f, -2.3f);
        } else {
            motion = 2198;
        }
        return;
    }
    if (mRideWaitType == 2) {
        motion = 2196;
        offset = ZeVector3(75.8f, 0.0f, 292.7f);
    } else if (sides & kBoardFromLeft) {
        motion = 2193;
        offset = ZeVector3(-170.7f, 0.0f, 17.6f);
    } else {
        motion = 2197;
    }
}

// The pilot's pose each frame: the seat on idling, and a jolt drawn from four at a hit on the cockpit (a
// fixed one in the benchmark).
void uRg03::syncPilotMotion(uCharacter* pilot) {
    if (!pilot)
        return;
    if (mActNo != mActOldNo && isIdleAction() && pilot->getMotion(0).mMotionNo != kRg03PilotSeat) {
        pilot->setMotion(0, kRg03PilotSeat, kBlend, 0.0f, mBaseMotSpd, 0);
        if (pilot->getBlendNum() > 1)
            pilot->setMotion(1, kNoMotion, 10.0f, 0.0f, mBaseMotSpd, 0);
    }
    if (mIsPilotReaction) {
        mIsPilotReaction = false;
        sVelderMain* main = sVelderMain::getInstance();
        const bool fixed = !main || (main->mSystemFlag & sVelderMain::SystemBenchmark);
        const u32 r = fixed ? 10u : main->getRandom().next();
        pilot->setMotion(0, u16(2200 + (r & 3u)), kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    }
    pilot->setPos(ZeVector3());
    pilot->setQuat(ZeQuaternion::identity());
}

void uRg03::actSpecial0() {
    if (mRno3 == 0)
        startSpecialMotion(0, kBlend, 0.0f, kAttrPlay);
    else
        unlockAtMotionEnd();
    mMutekiTimer = 1.0f;
}

void uRg03::actSpecial1() {
    if (mRno3 == 0)
        startSpecialMotion(0, kBlend, 0.0f, 16);
    mMutekiTimer = 1.0f;
}

void uRg03::actSpecial2() {
    if (mRno3 == 0) {
        startSpecialMotion(0, kBlend, 0.0f, 0);
        mpGetReservedWep = nullptr;
    } else {
        unlockAtMotionEnd();
    }
}

void uRg03::actAlight() {
    if (mRno3 == 0) {
        mRno3 = 1;
        playAlightVoice();
        stopAllSe();
        mStatus &= ~kStatusPiloted;
        mStatus |= kStatusLocked | kStatusBoardable;
        startMotion(getAlightMotion(), kBlend, 0.0f, mBaseMotSpd, 16);
        mObjAdj.setNodeType(1);
        mSpd = ZeVector3();
        mAdjVec = ZeVector3();
    }
    settleEmpty();
}

// Mode 5's start-up once a pilot is aboard: the body back on, the engines at idle, the stand-up motion with
// its voice; both start-up signals at once, the second again at the stand-up frame, and unlocked at its end.
void uRg03::actStartUp() {
    if (mRno3 == 0) {
        mRno3 = 1;
        enableBody();
        mEngine.mHandle.reset();
        mCaterpillar.mHandle.reset();
        mStatus |= kStatusLocked | kStatusPiloted;
        mEngine.mLevel = mCaterpillar.mLevel = kIdleLevel;
        mSpd = ZeVector3();
        startMotion(getStandUpMotion(), kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        setFormTurnSpeed();
        mPublicReq |= kPublicStartUp | kPublicStartUp2;
        playCommonVoice(1);
        onStartUp();
    }
    if (mRno3 == 1) {
        if (!hasStandUpFrame() || getMotion(0).mFrame >= getStandUpFrame()) {
            if (hasStandUpFrame())
                mPublicReq |= kPublicStartUp2;
            mRno3 = 2;
        }
    }
    if ((mRno3 == 1 || mRno3 == 2) && (getMotion(0).mState & 1u))
        mRno3 = 3;
    if (mRno3 == 3) {
        mMomentFlag |= kMomentStartUp;
        if (!isPuppet())
            mObjAdj.setNodeType(0);
        mStatus &= ~kStatusLocked;
    }
}

// Mode 5's kneel as the pilot leaves: the kneel motion and voice, a splash deep under water; free once it
// ends.
void uRg03::actKneel() {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mSpd = ZeVector3();
        startMotion(getKneelMotion(), kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mObjAdj.setNodeType(1);
        resetWeaponCharge();
        const cGameAreas* areas = cGameAreas::getInstance();
        if (areas && areas->hasWater() && areas->isDeepUnderWater(getPos())) {
            if (sVelderEffect* effect = sVelderEffect::getInstance())
                effect->requestEffectKind5(0x50001AA, nullptr, nullptr, this, 0, 0, 0, kEffectLine, -1);
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->playSeByNameAt("EF\\EF_WATER\\EF_WATER", 29, this,
                                      getPos() + ZeVector3(0.0f, 150.0f, 0.0f), this, 0);
        }
        playKneelVoice();
        return;
    }
    if (getMotion(0).mState & 1u) {
        mRideWaitType = 0;
        mStatus &= ~kStatusLocked;
    }
}

void uRg03::initRideWait() {
    uRigant::initRideWait();
    uCharacter::requestAction(5, 0);
}

void uRg03::onPublicReq0() {
    if (const u32 id = pilotedId(mId, 0x1000008, 0x100000D, 0x100003A)) {
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind1(id, nullptr, nullptr, this, 0, kSynchroPilotedBit, 255, 0,
                                       kEffectLine);
    }
    mSynchroFlag |= kSynchroPilotedBit;
}

// On the second start-up signal: the body's piloted light and those of the parts still whole, in the
// model's own looks.
void uRg03::onPublicReq1() {
    sVelderEffect* effect = sVelderEffect::getInstance();
    if (!effect)
        return;
    const auto request = [&](u32 id, u8 value) {
        if (id)
            effect->requestEffectKind1(id, nullptr, nullptr, this, 0, kSynchroPilotedBit, value, 0,
                                       kEffectLine);
    };
    request(pilotedId(mId, 0x1000006, 0x100000B, 0x1000038), 255);
    if (!mIsPartsBreakEnd[5])
        request(pilotedId(mId, 0x1000007, 0x100000C, 0x1000039), 5);
    if (!mIsPartsBreakEnd[3])
        request(pilotedId(mId, 0x1000009, 0x100000E, 0x100003B), 3);
    if (!mIsPartsBreakEnd[2])
        request(pilotedId(mId, 0x100000A, 0x100000F, 0x100003C), 2);
}

void uRg03::keepPilotedEffects() {
    if ((mStatus & kStatusPiloted) && mRno1 != 4)
        mSynchroFlag |= kSynchroPilotedBit;
}

void uRg03::updateEngineSe() {
    rSoundRequest* bank = getBank();
    const bool family = mId == 0x03 || mId == 0x13 || mId == 0x33 || mId == 0x53;
    if (family && !isAction(0, 9) && !isAction(0, 27))
        stopBankLoopSe(kLoopHover, bank, 78, this);
    if (family && !(isAction(1, 3) && (mRno3 == 2 || mRno3 == 3)))
        stopBankLoopSe(kLoopJump, bank, 78, this);
    if (mRno1 != 1 || mRno2 > 4)
        stopBankLoopSe(kLoopDrill, bank, 81, this);
    if (mControlStatus == ControlNone)
        stopZoomSe();
}

void uRg03::onZoomStart() {
    if (mId != 0x33)
        playBankLoopSe(kLoopZoom, getBank(), 0, kRg03EngineJoint, -1.0f);
    mIsZoomSe = true;
}

void uRg03::stopPivotLoop() {
    rSoundRequest* bank = getBank();
    mIsWaitLRSe = false;
    if (stopBankLoopSe(kLoopPivot, bank, mId == 0x33 ? 96 : 109, this)) {
        if (sVelderSound* sound = sVelderSound::spInstance; sound && bank)
            sound->playSeJoint(bank, mId == 0x33 ? 97 : 110, this, this, 0, this, 0);
    }
}

void uRg03::onZoomEnd() {
    if (mId != 0x33)
        stopPivotLoop();
    if (mIsZoomSe) {
        mIsZoomSe = false;
        stopBankLoopSe(kLoopZoom, getBank(), 0, this);
    }
}

void uRg03::stopZoomSe() {
    if (mId != 0x03 && mId != 0x13 && mId != 0x53)
        return;
    stopBankLoopSe(kLoopZoom, getBank(), 0, this);
    stopPivotLoop();
}

void uRg03::stopAllSe() {
    mEngine.stop(*this);
    mCaterpillar.stop(*this);
    rSoundRequest* bank = getBank();
    if (mId != 0x33)
        stopBankLoopSe(kLoopZoom, bank, 0, this);
    stopBankLoopSe(kLoopPivot, bank, mId == 0x33 ? 96 : 109, this);
    stopBankLoopSe(kLoopDrill, bank, 81, this);
    stopBankLoopSe(kLoopHover, bank, 78, this);
}

// Each frame: the engine and track levels (0 to 1023) that their layered sounds play at. Standing, the
// engine climbs while the mech walks or runs and falls back to idle; tracked, both follow its speed (the
// tracks spin up while it pivots). Only the player hears the engine; the tracks are silent while standing.
void uRg03::updateEngineLevels() {
    if (!(mStatus & kStatusPiloted)) {
        mEngine.mLevel = mCaterpillar.mLevel = 0;
        stopAllSe();
        return;
    }
    const f32 v = std::sqrt(mSpd.x * mSpd.x + mSpd.y * mSpd.y + mSpd.z * mSpd.z);
    const s32 previous = mEngine.mLevel;
    mAcceleOld = previous;
    s32 level = previous;
    s32 cater = 0;
    if (isStanding()) {
        const u8 category = mActionCategory;
        if (category == 2 || category == 3 || category == 9) {
            if (previous <= 999)
                level = std::min(previous + 5, 1000);
        } else {
            level = previous > kIdleLevel && previous - 24 > kIdleLevel ? previous - 24 : kIdleLevel;
        }
    } else if (mIsWaitR || mIsWaitL) {
        cater = std::min(mCaterpillar.mLevel + 50, kTopLevel);
    } else {
        cater = s32(v / (mControlStatus == ControlPlayer ? 32.0f : 50.0f) * 1023.0f);
        if (level < cater)
            level = std::min(level + 5, cater);
        else if (level > cater)
            level = std::max(level - 24, cater);
    }
    const auto clampLevel = [](s32 value) {
        return value > kTopLevel ? kTopLevel : value < 0 ? kIdleLevel : value;
    };
    mEngine.mLevel = clampLevel(level);
    mCaterpillar.mLevel = clampLevel(cater);
    if (mControlStatus == ControlPlayer)
        mEngine.feed(*this, kRg03EngineJoint, kEngineVolume);
    const s32 caterLevel = mCaterpillar.mLevel;
    if (isStanding())
        mCaterpillar.mLevel = 0;
    mCaterpillar.feed(*this, kRg03EngineJoint, kEngineVolume);
    mCaterpillar.mLevel = caterLevel;
    if (!isStanding() && mEngine.mLevel != 0 && (mEngine.mLevel >= previous || v > 8.0f)) {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playGroundTickSe(mCaterpillar.mLevel, mCaterSeState, 0, this, kRg03EngineJoint);
    }
}
