// The mech's airborne actions of mode 0: the jumps, the charged high jump, the air jump, the fall, the
// stomps, the hover flight and the hover dash.
#include "GameShared.h"
#include "RigantModel.h"
#include "cGameAreas.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uRigant.h"

#include <cmath>

namespace {

constexpr f32 kBrokenJumpFactor = 0.7f;
constexpr s32 kRigantJumpUnderWaterMaterial = 33;
constexpr f32 kRigantFollowRate = 0.1f;
constexpr f32 kFollowGap = 0.1f;
constexpr f32 kHoverDashStartSpeed = 30.0f;
constexpr f32 kHoverDashTopSpeed = 60.0f;
constexpr f32 kHoverDashGain = 2.0f;
constexpr f32 kHoverGroundUp = 210.0f;
constexpr f32 kHoverGroundDown = 500.0f;
constexpr s32 kRigantLavaGround = 19;
constexpr const char* kBank00 = "RG\\RG00\\RG_0000";
constexpr const char* kBank01 = "RG\\RG01\\RG_0100";
constexpr const char* kBank03 = "RG\\RG03\\RG_0300";
constexpr const char* kBank04 = "RG\\RG04\\RG_0400";
constexpr const char* kBank33 = "RG\\RG33\\RG_3300";

bool isLine00(u8 id) { return rigant_model::isAnyOf(id, {0x00, 0x08, 0x50}); }
bool isLine01(u8 id) { return rigant_model::isAnyOf(id, {0x01, 0x30, 0x51, 0x80}); }
bool isLine34(u8 id) { return id == 0x34 || id == 0x84; }
bool isLine03(u8 id) { return rigant_model::isAnyOf(id, {0x03, 0x13, 0x53}); }
bool isLine04(u8 id) { return rigant_model::isAnyOf(id, {0x04, 0x31, 0x32, 0x37, 0x54, 0x81, 0x82}); }
bool isWheeled(u8 id) { return rigant_model::isAnyOf(id, {0x06, 0x16, 0x56, 0x66}); }
bool isCannonLine(u8 id) { return isLine01(id) || isLine34(id); }
/// The models whose jump lands with the SE 45 of the eight-legged bank.
bool isLightLanding(u8 id) {
    return rigant_model::isAnyOf(id, {0x04, 0x05, 0x20, 0x31, 0x32, 0x37, 0x54, 0x55, 0x81, 0x82});
}

const cGameAreas* rigantAreas() { return cGameAreas::getInstance(); }

bool isRigantUnderWaterAt(const ZeVector3& point) {
    const cGameAreas* area = rigantAreas();
    return area && area->isUnderWater(point);
}

bool isDeepUnderWaterAt(const ZeVector3& point) {
    const cGameAreas* area = rigantAreas();
    return area && area->isDeepUnderWater(point);
}

/// The drill mechs' own bank: model 0x33 has its own.
const char* drillBank(u8 id) { return id == 0x33 ? kBank33 : kBank03; }

}  // namespace

bool uRigant::dispatchJumpAction() {
    switch (mRno2) {
    case 3:
        actJump();
        return true;
    case 5:
        actHighJumpCharge();
        return true;
    case 6:
        actHighJump();
        return true;
    case 7:
        actAirJump();
        return true;
    case 8:
        actDoubleJump();
        return true;
    case 9:
        actHover();
        return true;
    case 10:
        actFall();
        return true;
    case 24:
        actStomp();
        return true;
    case 25:
        actJumpStomp();
        return true;
    case 27:
        actHoverDash();
        return true;
    default:
        return false;
    }
}

f32 uRigant::getJumpSpeed(bool doubleJump) const {
    if (isLine00(mId))
        return 75.0f;
    if (isCannonLine(mId))
        return 50.0f;
    if (!doubleJump && isWheeled(mId))
        return 32.0f;
    return 55.0f;
}

void uRigant::takeOff(f32 speed) {
    mJump.mRno = cJump::PhaseRise;
    mJump.mSpd = speed * (mIsJumpPartsBreak ? kBrokenJumpFactor : 1.0f);
    mUCharFlag0 |= kFlag0Falling;
}

void uRigant::turnInAir(bool stomp) {
    if (mJump.mRno != cJump::PhaseRise && mJump.mRno != cJump::PhaseFall)
        return;
    if (rigant_model::isAnyOf(mId, {0x01, 0x34, 0x51, 0x84}) || (stomp && (mId == 0x30 || mId == 0x80)))
        return;
    turnToTarget();
}

void uRigant::requestThruster(u32 kind, u32 id, u32 synchro) {
    sVelderEffect* effect = sVelderEffect::getInstance();
    if (!effect)
        return;
    if (kind == 6)
        effect->requestEffectKind6(id, nullptr, nullptr, this, 0, synchro, 0, kEffectLine, -1);
    else
        effect->requestEffectKind5(id, nullptr, nullptr, this, 0, synchro, 0, kEffectLine, -1);
}

// The dust at both feet as the mech leaves the ground: `groundId` of the floor's material on land,
// `waterId` deep under water, none in shallow water.
void uRigant::requestTakeOffDust(u32 groundId, u32 waterId) {
    sVelderEffect* effect = sVelderEffect::getInstance();
    if (!effect)
        return;
    for (u32 joint : {getFootJointL(), getFootJointR()}) {
        if (!getJoint(joint))
            continue;
        ZeVector3 point;
        getJointWorldPos(point, joint);
        if (!isRigantUnderWaterAt(point))
            effect->requestEffectKind4(groundId, mScrAdj.mFloorMaterial, &point, nullptr, nullptr, 0, 0, 0,
                                       kEffectLine);
        else if (isDeepUnderWaterAt(point))
            effect->requestEffectKind4(waterId, kRigantJumpUnderWaterMaterial, &point, nullptr, nullptr, 0, 0,
                                       0, kEffectLine);
    }
}

void uRigant::landFromJump(u16 motion, u32 variant, u32 padRow) {
    playLandingSequence(variant, padRow);
    startMotion(motion, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
}

void uRigant::followPushApart(const ZeVector3& goal) {
    if (std::fabs(goal.x - mSpd.x) > kFollowGap)
        mSpd.x += (goal.x - mSpd.x) * kRigantFollowRate;
    if (std::fabs(goal.z - mSpd.z) > kFollowGap)
        mSpd.z += (goal.z - mSpd.z) * kRigantFollowRate;
}

void uRigant::leaveGround(bool doubleJump) {
    mRno3 = 2;
    mSpd = mSavedSpd;
    startMotion(29, kBlend, 0.0f, mBaseMotSpd, 0);
    takeOff(getJumpSpeed(doubleJump));
    requestTakeOffDust(0x4000002, 0x400011D);
}

// The jump: a crouch, the take-off with the speed the mech had and its line's jets, the turn to the falling
// motion at the top with its sound, and the landing with dust, quake and splashes. The enemy's cannon mechs
// 0x30 and 0x80 stay unlocked through it.
void uRigant::actJump() {
    const bool enemyCannon = mControlStatus == ControlEnemy && (mId == 0x30 || mId == 0x80);
    if (mRno3 == 0) {
        beginJumpStand();
        if (!enemyCannon)
            mStatus |= kStatusLocked;
        startMotion(28, kBlend, isCannonLine(mId) ? 10.0f : 0.0f, mBaseMotSpd, kAttrPlay);
        mSavedSpd = mSpd;
        mSpd = ZeVector3();
    } else if (mRno3 == 1) {
        if (isLayer0Ended()) {
            leaveGround(false);
            if (isLine00(mId)) {
                for (u32 id = 0x50000A1; id <= 0x50000A4; ++id)
                    requestThruster(5, id, kSynchroJumpThrust);
                mSynchroFlag |= kSynchroJumpThrust;
            } else if (isLine03(mId) || mId == 0x33) {
                requestThruster(6, mId == 0x33 ? 0x600002E : 0x6000003, kSynchroJumpThrust03);
                mSynchroFlag |= kSynchroJumpThrust03;
            }
            mMomentFlag |= kMomentAirborne;
        }
    } else if (mRno3 <= 3) {
        if (mRno3 == 2) {
            if (mJump.mSpd < 0.0f) {
                mRno3 = 3;
                if (!isWheeled(mId))
                    startMotion(30, kBlend, 0.0f, mBaseMotSpd, 0);
                if (isLine00(mId)) {
                    requestThruster(5, 0x50000A5, kSynchroFallThrust);
                    playNamedSe(kBank00, 95, 22, -1.0f);
                } else if (isCannonLine(mId)) {
                    playNamedSe(kBank01, 36, 23, -1.0f);
                } else if (isLightLanding(mId)) {
                    playNamedSe(kBank04, 45, 55, -1.0f);
                }
            } else if (isLine00(mId)) {
                mSynchroFlag |= kSynchroJumpThrust;
            } else if (isLine03(mId) || mId == 0x33) {
                mSynchroFlag |= kSynchroJumpThrust03;
            }
        }
        if (mJump.mRno == cJump::PhaseGround) {
            mRno3 = 4;
            mMomentFlag |= kMomentLanded;
            landFromJump(31, LandingDust | LandingBig | LandingShallow | LandingLava | LandingFeet, 0);
        } else {
            if (isLine00(mId))
                mSynchroFlag |= kSynchroFallThrust;
            mMomentFlag |= kMomentAirborne;
        }
    } else {
        unlockAtMotionEnd();
    }
    turnInAir(false);
}

void uRigant::beginJumpStand() {
    mUCharFlag0 &= ~kFlag0Falling;
    mRno3 = 1;
    mJump.mRno = cJump::PhaseStand;
    setActionCategory(11);
}

// The charged high jump's start: the mech crouches with its charge jets lit, holds 36 frames (3 for the
// quick enemy models 0x30, 0x41 and 0x80) and leaves by the launch motion; the high jump itself follows.
void uRigant::actHighJumpCharge() {
    const bool enemyQuick = mControlStatus == ControlEnemy && rigant_model::isAnyOf(mId, {0x30, 0x41, 0x80});
    switch (mRno3) {
    case 0:
        mStatus |= kStatusLocked;
        beginJumpStand();
        startMotion(32, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        requestThrusterPair(0x50000BB, 0x500012E, kSynchroChargeThrust);
        mSynchroFlag |= kSynchroChargeThrust;
        mSavedSpd = mSpd;
        mSpd = ZeVector3();
        if (isCannonLine(mId))
            playNamedSe(kBank01, 91, 23, -1.0f);
        break;
    case 1:
        crouchForCharge(enemyQuick);
        break;
    case 2:
        if (!releaseCharge())
            break;
        if (mUCharFlag0 & kFlag0Lava)
            requestMagmaSplash(0x4000162, 8);
        if (isLine01(mId))
            requestThruster(5, 0x50000BF, 0);
        else if (isLine34(mId))
            requestThruster(5, 0x5000132, 0);
        break;
    default:
        unlockAtMotionEnd();
        break;
    }
    turnInAir(false);
}

void uRigant::crouchForCharge(bool quick) {
    if (isLayer0Ended()) {
        mRno3 = 2;
        startMotion(33, kBlend, 0.0f, mBaseMotSpd, 0);
        mFTimer0 = quick ? 3.0f : 36.0f;
    }
    mSynchroFlag |= kSynchroChargeThrust;
}

bool uRigant::releaseCharge() {
    mFTimer0 -= frameStep();
    if (mFTimer0 > 0.0f) {
        mSynchroFlag |= kSynchroChargeThrust;
        return false;
    }
    mRno3 = 3;
    startMotion(34, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    return true;
}

void uRigant::requestThrusterPair(u32 id01, u32 id34, u32 synchro) {
    u32 id = 0;
    if (isLine01(mId))
        id = id01;
    else if (isLine34(mId))
        id = id34;
    else
        return;
    requestThruster(5, id, synchro);
    if (!isRigantUnderWaterAt(getPos()))
        requestThruster(5, id + 1, synchro);
}

void uRigant::startHighRiseThrusters() {
    requestThrusterPair(0x50000BD, 0x5000130, kSynchroRiseThrust);
    mSynchroFlag |= kSynchroRiseThrust;
}

void uRigant::passHighJumpTop(u8 next, f32 blend) {
    if (mJump.mSpd < 0.0f) {
        mRno3 = next;
        startMotion(36, blend, 0.0f, mBaseMotSpd, 0);
        if (isCannonLine(mId)) {
            stopNamedLoopSe(0, kBank01, 2, this);
            playNamedSe(kBank01, 3, 23, -1.0f);
        }
    } else {
        mSynchroFlag |= kSynchroRiseThrust;
    }
}

void uRigant::landHighJump(u8 next, u32 variant, u32 padRow) {
    mRno3 = next;
    if (isCannonLine(mId))
        stopNamedLoopSe(0, kBank01, 2, this);
    landFromJump(37, variant, padRow);
}

// The high jump after the charge: a take-off at 110 with the rise jets and a shock wave, the falling motion
// past the top and the landing.
void uRigant::actHighJump() {
    if (mRno3 == 0) {
        mUCharFlag0 &= ~kFlag0Falling;
        mStatus |= kStatusLocked;
        mRno3 = 1;
        setActionCategory(11);
        mSpd = mSavedSpd;
        startMotion(35, kBlend, 0.0f, mBaseMotSpd, 0);
        takeOff(110.0f);
        if (isCannonLine(mId))
            playNamedLoopSe(0, kBank01, 2, 23, -1.0f);
        startHighRiseThrusters();
        if (isLine01(mId))
            requestTakeOffDust(0x400014B, 0x400014C);
        else if (isLine34(mId))
            requestTakeOffDust(0x4000002, 0x400011D);
        else
            requestTakeOffDust(0, 0);
        spawnBlastRecord(0);
    } else if (mRno3 <= 2) {
        if (mRno3 == 1)
            passHighJumpTop(2, 15.0f);
        if (mRno3 == 2 && mJump.mRno == cJump::PhaseGround)
            landHighJump(3, LandingDust | LandingFeet, 1);
    } else {
        unlockAtMotionEnd();
    }
    if (mRno3 < 3)
        mMomentFlag |= kMomentAirborne;
    turnInAir(false);
}

// The second rise in the air: at any step up to 3 it takes off at once at 70 with the rise jets (the player's
// mech losing its speed), then passes the top and lands as the high jump does.
void uRigant::actAirJump() {
    if (mRno3 <= 3) {
        if (mControlStatus == ControlPlayer)
            mSpd = ZeVector3();
        mRno3 = 4;
        mStatus |= kStatusLocked;
        setActionCategory(11);
        startMotion(38, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        takeOff(70.0f);
        startHighRiseThrusters();
        if (isLine01(mId))
            requestThruster(5, 0x50000BF, 0);
        else if (isLine34(mId))
            requestThruster(5, 0x5000132, 0);
    } else {
        if (mRno3 == 4 && isLayer0Ended()) {
            mRno3 = 5;
            startMotion(35, kBlend, 0.0f, mBaseMotSpd, 0);
            if (isCannonLine(mId))
                playNamedLoopSe(0, kBank01, 2, 23, -1.0f);
        }
        if (mRno3 == 5)
            passHighJumpTop(6, kBlend);
        if (mRno3 == 6 && mJump.mRno == cJump::PhaseGround) {
            landHighJump(7, LandingDust, 2);
        } else if (mRno3 == 7 && isLayer0Ended()) {
            mStatus &= ~kStatusLocked;
        }
    }
    if (mRno3 < 7)
        mMomentFlag |= kMomentAirborne;
    turnInAir(false);
}

// The double jump: the crouch and a first take-off at the double jump's speed; past the top (or from step 3
// on) the air jump takes over.
void uRigant::actDoubleJump() {
    if (mRno3 == 0) {
        beginJumpStand();
        mStatus |= kStatusLocked;
        startMotion(28, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        mSavedSpd = mSpd;
        mSpd = ZeVector3();
    } else if (mRno3 == 1) {
        if (isLayer0Ended()) {
            leaveGround(true);
            if (isLine01(mId))
                requestThruster(5, 0x50000BF, 0);
            else if (isLine34(mId))
                requestThruster(5, 0x5000132, 0);
        }
    } else if (mRno3 > 2 || mJump.mSpd < 0.0f) {
        actAirJump();
        return;
    }
    turnInAir(false);
}

// The fall from a standstill in the air: any hover ends with its loop sound (the hover's end sound only when
// it came from the hover, action 9), and the mech lands with dust and quake.
void uRigant::actFall() {
    if (mRno3 == 0) {
        mRno3 = 1;
        mJump.mRno = cJump::PhaseRise;
        mJump.mSpd = 0.0f;
        mUCharFlag0 |= kFlag0Falling;
        mStatus |= kStatusLocked;
        setActionCategory(11);
        startMotion(30, kBlend, 0.0f, mBaseMotSpd, 0);
        clearHover();
        clearHovering();
        const bool fromHover = (mActPrevNo & 0xFF) == 0 && (mActPrevNo >> 8) == 9;
        if (isLine00(mId)) {
            for (u32 id : {0x50000ABu, 0x50000ACu, 0x50000ADu})
                requestThruster(5, id, 1u << 2);
            mSynchroFlag |= 1u << 2;
            stopNamedLoopSe(0, kBank00, 89, this);
            playNamedSe(kBank00, 66, 22, -1.0f);
        } else if (mId == 0x03 || mId == 0x53 || mId == 0x33) {
            stopNamedLoopSe(0, drillBank(mId), 78, this);
            if (fromHover)
                playNamedSe(drillBank(mId), 79, 22, -1.0f);
        } else if (isLine04(mId)) {
            stopNamedLoopSe(0, kBank04, 5, this);
            if (fromHover)
                playNamedSe(kBank04, 91, 55, -1.0f);
            else if (sVelderSound* sound = sVelderSound::spInstance)
                sound->stopSeByNameOfUnit(kBank04, 91, this);
        }
    }
    if (mRno3 <= 1) {
        if (mJump.mRno == cJump::PhaseGround) {
            mRno3 = 2;
            if (isLine04(mId)) {
                if (sVelderSound* sound = sVelderSound::spInstance)
                    sound->stopSeByNameOfUnit(kBank04, 91, this);
            }
            landFromJump(31, LandingDust | LandingBig | LandingFeet, 4);
        } else if (isLine00(mId)) {
            mSynchroFlag |= 1u << 2;
        }
    } else {
        unlockAtMotionEnd();
    }
    if (mRno3 < 2)
        mMomentFlag |= kMomentAirborne;
    turnInAir(false);
}

// The stomp from the air: the mech drives down at 70 (130 for the enemy's cannon mechs) with its stomp jets,
// and its landing sends shock waves. Entered at a step up to 3 it stops first; the jump stomp hands over at
// step 4 and keeps its speed.
void uRigant::actStomp() {
    const bool enemyCannon = mControlStatus == ControlEnemy && (mId == 0x30 || mId == 0x80);
    if (mRno3 <= 3) {
        mSpd = ZeVector3();
        mRno3 = 4;
    }
    if (mRno3 == 4)
        mRno3 = 5;
    if (mRno3 == 5) {
        mRno3 = 6;
        mStatus |= kStatusLocked;
        setActionCategory(11);
        startMotion(39, kBlend, 0.0f, mBaseMotSpd, 0);
        takeOff(enemyCannon ? -130.0f : -70.0f);
        if (isLine01(mId)) {
            requestThruster(5, 0x50000C3, 0);
            requestThruster(5, 0x50000C1, kSynchroStompThrust);
            requestThruster(5, 0x50000BD, kSynchroRiseThrust);
        } else if (isLine34(mId)) {
            requestThruster(5, 0x5000134, 0);
            requestThruster(5, 0x5000133, kSynchroStompThrust);
            requestThruster(5, 0x5000130, kSynchroRiseThrust);
        }
        mSynchroFlag |= kSynchroRiseThrust;
        if (isCannonLine(mId)) {
            playNamedSe(kBank01, 3, 23, -1.0f);
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->playSeByNameAt(kBank01, 100, this, getPos(), this, 0);
        }
    } else if (mRno3 == 6) {
        if (mJump.mRno == cJump::PhaseGround) {
            mRno3 = 7;
            stompLanding(enemyCannon);
        } else {
            mSynchroFlag |= kSynchroStompThrust;
            if (!isRigantUnderWaterAt(getPos()))
                mSynchroFlag |= kSynchroRiseThrust;
        }
    } else {
        unlockAtMotionEnd();
    }
    turnInAir(true);
}

// The stomp's impact: dust or bubbles, lava or the cannon line's ground blast, two shock waves (the enemy's
// cannon mechs' own records), pad vibration and the quake.
void uRigant::stompLanding(bool enemyCannon) {
    mSpd = ZeVector3();
    startMotion(37, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    sVelderEffect* effect = sVelderEffect::getInstance();
    const ZeVector3 position = getPos();
    const bool deep = isDeepUnderWaterAt(position);
    if (effect) {
        if (deep)
            effect->requestEffectKind4(0x400011F, kRigantJumpUnderWaterMaterial, &position, nullptr, nullptr,
                                       0, 0, 0, kEffectLine);
        else
            effect->requestEffectKind4(0x4000004, mScrAdj.mFloorMaterial, &position, nullptr, nullptr, 0, 0,
                                       0, kEffectLine);
    }
    if (mUCharFlag0 & kFlag0Lava) {
        requestMagmaSplash(0x4000162, 8);
    } else if (isCannonLine(mId)) {
        const s32 attribute = testGround(position, 200.0f, -200.0f);
        const cGameAreas* area = rigantAreas();
        const bool water = area && area->hasWater() && isRigantUnderWaterAt(position);
        if (effect) {
            if (!water)
                effect->requestEffectKind4(mId == 0x30 || mId == 0x80 ? 0x400000A : 0x4000009, attribute,
                                           &position, nullptr, nullptr, 0, 0, 0, kEffectLine);
            else if (deep)
                effect->requestEffectKind4(0x4000109, kRigantJumpUnderWaterMaterial, &position, nullptr,
                                           nullptr, 0, 0, 0, kEffectLine);
        }
        requestThruster(5, 0x5000118, 0);
    }
    spawnBlastRecord(enemyCannon ? 2 : 1);
    spawnBlastRecord(enemyCannon ? 6 : 5);
    requestPadVibration(3);
    requestCameraQuake(!enemyCannon);
    if (isCannonLine(mId)) {
        playNamedSe(kBank01, 98, 23, -1.0f);
        playNamedSe(kBank01, 99, 23, -1.0f);
    }
}

// The charged jump that ends in a stomp: the high jump's crouch and charge, a rise at 110, and the stomp from
// the top of the rise.
void uRigant::actJumpStomp() {
    const bool enemyCannon = mControlStatus == ControlEnemy && (mId == 0x30 || mId == 0x80);
    const bool line34 = isLine34(mId);
    switch (mRno3) {
    case 0:
        mStatus |= kStatusLocked;
        beginJumpStand();
        startMotion(32, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
        requestThruster(5, line34 ? 0x500012E : 0x50000BB, kSynchroChargeThrust);
        mSynchroFlag |= kSynchroChargeThrust;
        mSavedSpd = mSpd;
        mSpd = ZeVector3();
        break;
    case 1:
        crouchForCharge(enemyCannon);
        break;
    case 2:
        releaseCharge();
        break;
    case 3:
        if (!isLayer0Ended())
            break;
        mRno3 = 4;
        mSpd = mSavedSpd;
        startMotion(35, kBlend, 0.0f, mBaseMotSpd, 0);
        takeOff(110.0f);
        requestThruster(5, line34 ? 0x5000130 : 0x50000BD, kSynchroRiseThrust);
        mSynchroFlag |= kSynchroRiseThrust;
        if (isLine01(mId) || line34) {
            requestThruster(5, line34 ? 0x5000132 : 0x50000BF, 0);
            playNamedSe(kBank01, 91, 23, -1.0f);
        }
        break;
    case 4:
        if (mJump.mSpd >= 0.0f) {
            mSynchroFlag |= kSynchroRiseThrust;
            break;
        }
        actStomp();
        return;
    default:
        actStomp();
        return;
    }
    turnInAir(true);
}

// Each line's hover loop stops with its end sound as the hover ends; the eight-legged line's end sound is
// cut instead when `landing`.
void uRigant::stopHoverLoops(bool landing) {
    if (isLine00(mId)) {
        if (stopNamedLoopSe(0, kBank00, 89, this))
            playNamedSe(kBank00, 92, 22, -1.0f);
    } else if (mId == 0x03 || mId == 0x53 || mId == 0x33) {
        stopNamedLoopSe(0, drillBank(mId), 78, this);
        playNamedSe(drillBank(mId), 79, 22, -1.0f);
    } else if (isLine04(mId)) {
        stopNamedLoopSe(0, kBank04, 5, this);
        if (!landing)
            playNamedSe(kBank04, 91, 55, -1.0f);
        else if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopSeByNameOfUnit(kBank04, 91, this);
    }
}

// The hover flight: each line's jets and loop sound, the hover motions while the time limit lasts, then the
// fall with the jets off and the landing; lava below throws up a splash and its sound every frame.
void uRigant::actHover() {
    mIsNowHover = true;
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        setActionCategory(11);
        startHoverMotion();
        beginHovering();
        if (isLine00(mId)) {
            playNamedSe(kBank00, 91, 22, -1.0f);
            playNamedLoopSe(0, kBank00, 89, 22, -1.0f);
        } else if (isLine03(mId)) {
            requestThruster(6, 0x6000003, kSynchroHoverJets);
            playNamedLoopSe(0, kBank03, 78, 22, -1.0f);
        } else if (rigant_model::isAnyOf(mId, {0x04, 0x31, 0x37, 0x54, 0x81})) {
            requestThruster(5, 0x50000CC, 0);
            requestThruster(5, 0x50000CD, kSynchroHoverJets);
            if (isRigantUnderWaterAt(getPos()))
                requestThruster(5, 0x50000CE, kSynchroHoverJets);
            playNamedLoopSe(0, kBank04, 5, 55, -1.0f);
        } else if (mId == 0x32 || mId == 0x82) {
            requestThruster(5, 0x500012A, kSynchroHoverJets);
            requestThruster(5, 0x500012B, kSynchroHoverJets);
            playNamedLoopSe(0, kBank04, 5, 55, -1.0f);
        } else if (mId == 0x33) {
            requestThruster(6, 0x600002E, kSynchroHoverJets);
            playNamedLoopSe(0, kBank33, 78, 22, -1.0f);
        }
        if (!isLine00(mId))
            mSynchroFlag |= kSynchroHoverJets;
        startBoostEffect();
        mHoverTime = mHoverTimeMax = getHoverTimeLimit();
    }
    // Hovering: the push-apart keeps the mech clear of others until the time runs out or an end is asked for.
    if (mRno3 == 1) {
        updateHoverMotion();
        followPushApart(mAdjVec);
        mAdjVec = ZeVector3();
        mHoverTime -= frameStep();
        if (mHoverTime <= 0.0f && !isPuppet())
            requestHoveringEnd();
        if (isHoveringEnd()) {
            clearHovering();
            mRno3 = 2;
            endHoverMotion();
            onHoverEnd();
            stopHoverLoops(false);
        }
    }
    // Falling after the hover; the landing is decided on the machine that drives the mech.
    if (mRno3 == 2) {
        if (isHovering())
            mSynchroFlag |= kSynchroHoverJets;
        keepBoostEffect();
        if (mJump.mRno == cJump::PhaseGround && !isPuppet()) {
            clearHovering();
            requestHoveringEnd();
            mRno3 = 3;
            mSpd = ZeVector3();
            playLandingSequence(LandingDust | LandingBig | LandingFeet, 0);
            landHoverMotion();
            stopHoverLoops(true);
        }
    } else if (mRno3 == 3) {
        clearHovering();
        unlockAtMotionEnd();
    }
    turnInAir(false);
    ZeVector3 ground = getPos();
    if (checkGround(ground, kHoverGroundUp, -kHoverGroundDown) == kRigantLavaGround) {
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind4(isLine03(mId) ? 0x4000167 : 0x4000163, kRigantLavaGround, &ground,
                                       nullptr, nullptr, 0, 0, 0, kEffectLine);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByNameAt(kMagmaBank, 25, this, ground, this, 0);
    }
    if (mRno3 < 3)
        mMomentFlag |= kMomentAirborne;
}

ZeVector3 uRigant::getHoverDashVelocity(f32 speed) const {
    ZeVector3 d = mMoveVec;
    const f32 size = length(d);
    if (size >= 1.1920929e-7f)
        d = d * (1.0f / size);
    d = d * speed;
    const f32 y = getAngle().y + kPi;
    return ZeVector3(std::cos(y) * d.x + std::sin(y) * d.z, d.y, -std::sin(y) * d.x + std::cos(y) * d.z);
}

// The hover dash: the start motion, then a dash along the stick that restarts at 30 on each change of
// direction and gains 2 a frame up to 60, until its time limit or an end request; the mech keeps facing the
// target (model 0x41 keeps its heading).
void uRigant::actHoverDash() {
    mIsNowHover = true;
    switch (mRno3) {
    case 0:
        mStatus |= kStatusLocked;
        setActionCategory(13);
        beginHover();
        mSpd = ZeVector3();
        startHoverDashMotion();
        setHoverDashThrust(mMoveVec.z >= 0.0f);
        startHoverDashEffect();
        if (isLine00(mId))
            playNamedLoopSe(2, kBank00, 94, 22, -1.0f);
        else if (mId == 0x03 || mId == 0x53 || mId == 0x33)
            playNamedLoopSe(0, drillBank(mId), 78, 22, -1.0f);
        else if (mId == 0x40)
            playNamedLoopSe(0, kBank04, 5, 55, -1.0f);
        mRno3 = 1;
        break;
    // The start motion; the dash begins at its end.
    case 1:
        updateHoverDashEffect();
        updateHoverDashThrust(mMoveVec.z >= 0.0f);
        if (isLayer0Ended()) {
            mRno3 = 2;
            loopHoverDashMotion();
            mHoverAcc = kHoverDashStartSpeed;
            mSpd = getHoverDashVelocity(kHoverDashStartSpeed);
            mHoverTime = mHoverTimeMax = getHoverDashTimeLimit();
        }
        break;
    // The dash along the stick until its time or an end request.
    case 2: {
        const bool changed = updateHoverDashMotion();
        updateHoverDashThrust(mMoveVec.z >= 0.0f);
        if (changed)
            mHoverAcc = kHoverDashStartSpeed;
        else
            mHoverAcc = std::min(mHoverAcc + kHoverDashGain * frameStep(), kHoverDashTopSpeed);
        followPushApart(getHoverDashVelocity(mHoverAcc));
        mHoverTime -= frameStep();
        if (mHoverTime <= 0.0f && !isPuppet())
            requestHoverEnd();
        if (isHoverEnd()) {
            clearHover();
            mRno3 = 3;
            endHoverDashMotion();
            endHoverDashEffect();
            if (isLine00(mId)) {
                playNamedSe(kBank00, 92, 22, -1.0f);
            } else if (mId == 0x03 || mId == 0x53 || mId == 0x33) {
                stopNamedLoopSe(0, drillBank(mId), 78, this);
                playNamedSe(drillBank(mId), 79, 22, -1.0f);
            } else if (mId == 0x40) {
                playNamedSe(kBank04, 91, 55, -1.0f);
            }
        } else {
            updateHoverDashEffect();
        }
        break;
    }
    default:
        unlockAtMotionEnd();
        break;
    }
    if (mId != 0x41)
        turnToTarget();
}
