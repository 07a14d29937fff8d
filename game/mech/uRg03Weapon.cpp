// The drill mech's built-in weapons: the three-barrel laser vulcan, the shell launcher, the missile, the
// grenade and the vulcan, their timers, the standing form's arm poses and the laser sight.
#include "GameShared.h"
#include "uRg03.h"
#include "uShellModel0A.h"
#include "uShellModelB2.h"

#include "GameMath.h"
#include "cGameAreas.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uShellEffect12.h"
#include "uShellModel.h"
#include "uShellModel06.h"
#include "uShellModel0E.h"
#include "uVelderEffectEdit.h"
#include "uVelderEffectLaserSight.h"

#include <cmath>

namespace {

constexpr u32 kSynchroValcan = 0x8000000;
constexpr u32 kSynchroLaserSight = 0x10000000;
constexpr u32 kLaserSightKind = 0x10000000;
constexpr u32 kRg03SightMask = 0x18F400;
constexpr u32 kLaserJoints[3] = {84, 85, 86};
constexpr f32 kTimerAdd[uRg03::kTimerNum] = {7.0f, 60.0f, 60.0f, 90.0f, 90.0f, 5.0f};
constexpr u32 kSequenceNoArm = 1u << 28;

bool isFamily(u8 model) { return model == 0x03 || model == 0x13 || model == 0x53; }

}  // namespace

void uRg03::recordShot(u32 slot, const ZeVector3& fire, const ZeVector3& target) {
    mShootFirePos[slot] = fire;
    setShootAimPoint(target);
    mShotReq2 |= u8(1u << slot);
}

// One laser vulcan shot at `mShootTargetPos`, from its three barrels in turn, with its flash and sound; each
// shot costs 10 energy (not in the addictive mode offline), and a mech out of energy fires only as an enemy.
void uRg03::fireLaserVulcan() {
    if (mControlStatus != ControlEnemy && mEnergy == 0.0f)
        return;
    mIsLaserFired = true;
    u32 joint = kLaserJoints[0];
    if (mLaserValcanCnt <= 2) {
        joint = kLaserJoints[mLaserValcanCnt];
        mLaserValcanCnt = u8((mLaserValcanCnt + 1) % 3);
    }
    const ZeVector3 fire = getFirePoint(joint);
    const ZeVector3 target = mShootTargetPos;
    const u8 kind = mKind == 1 ? 4 : mKind == 3 ? 3 : 0;
    if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect12))) {
        auto* beam = new (memory) uShellEffect12(fire, target, this, this, kind);
        beam->mControlStatus = mControlStatus;
        if (sUnit* units = sUnit::spInstance)
            units->addUnit(kShellLine, beam);
    }
    const bool family = isFamily(mId);
    if (family || mId == 0x33) {
        if (sVelderSound* sound = sVelderSound::spInstance; sound && getBank())
            sound->playSeAt(getBank(), 89, this, fire, this, 0);
    }
    if (sVelderEffect* effect = effects(); effect && (family || mId == 0x33)) {
        const ZeVector3 direction = normalize(target - fire);
        const u8 variation = family && (sNetwork::isOnlinePlay() || mControlStatus != ControlPlayer) ? 1 : 0;
        effect->requestEffectKind2(0x200000D, &fire, &direction, this, 0, 0, variation, 0, kEffectLine, -1);
    }
    recordShot(0, fire, target);
    mShootInterval[0] += kTimerAdd[0];
    const cGameAreas* areas = cGameAreas::getInstance();
    if (sNetwork::isOnlinePlay() || !areas || areas->mGameMode != cGameAreas::GameModeAddictive)
        addEnergy(-10.0f);
    requestPadVibIfPlayer(0, 10000, 5000, 5, 0);
}

// One shell from the launcher muzzle of the current form (`mShellKind` picks the shell model); offline, its
// kind follows the model and the enemy's kind; its flash and sound follow the form. False when none was made.
bool uRg03::fireShell() {
    const bool caterpillar = !isStanding();
    ZeVector3 fire;
    getMuzzlePos(fire, caterpillar);
    const ZeVector3 target = mShootTargetPos;
    uShellModel* shell = nullptr;
    if (mShellKind == 0) {
        u8 kind = 1;
        if (!sNetwork::isOnlinePlay()) {
            if (mId == 0x33)
                kind = 5;
            else if (mControlStatus == ControlEnemy)
                kind = mKind == 1 ? 4 : mKind == 3 ? 3 : 2;
            else
                kind = 0;
        }
        shell = new uShellModelB2(fire, target, this, this, kind);
    } else if (mShellKind == 1) {
        shell = new uShellModel06(fire, target, 5000.0f, 0, 5, 0.0f, this, this, 4);
    }
    if (shell) {
        rigant_model::launch(shell, mControlStatus);
        s32 se = 88;
        if (!caterpillar && mId != 0x33)
            se = mKind == 1 ? 112 : 113;
        if (sVelderSound* sound = sVelderSound::spInstance; sound && getBank())
            sound->playSeAt(getBank(), se, this, getPos(), this, 0);
        if (sVelderEffect* effect = effects()) {
            u32 id = 0;
            u8 variation = 0;
            if (isFamily(mId)) {
                const cGameAreas* areas = cGameAreas::getInstance();
                const bool wet = areas && areas->isUnderWater(fire);
                id = caterpillar ? (wet ? 0x2000078 : 0x200000F) : (wet ? 0x2000077 : 0x200000E);
                variation = sNetwork::isOnlinePlay() || mControlStatus != ControlPlayer ? 1 : 0;
            } else if (mId == 0x33) {
                id = caterpillar ? 0x2000014 : 0x2000013;
            }
            if (id)
                effect->requestEffectKind2(id, nullptr, nullptr, this, 0, 0, variation, 0, kEffectLine, -1);
        }
    }
    mShootInterval[caterpillar ? 2 : 1] += kTimerAdd[1];
    recordShot(1, fire, target);
    requestPadVibIfPlayer(1, 30000, 20000, 10, 0);
    return shell != nullptr;
}

void uRg03::fireMissile() {
    const ZeVector3 fire = getFirePoint(mId == 0x33 ? 67 : 62);
    ZeMatrix look;
    makeLookAtMatrix(look, fire, mShootTargetPos, false);
    const ZeVector3 axis(look.m[2][0], look.m[2][1], look.m[2][2]);
    const ZeVector3 aim = fire + axis * 5000.0f;
    // A unit heap out of room gives no missile; the launch still counts.
    if (auto* missile = new uShellModel0E(fire, aim, this)) {
        missile->mRate.y += f32(mMissileLift) * 0.33f;
        rigant_model::launch(missile, mControlStatus);
    }
    if (mId == 0x33) {
        if (sVelderSound* sound = sVelderSound::spInstance; sound && getBank())
            sound->playSeAt(getBank(), 98, this, fire, this, 0);
    }
    recordShot(4, fire, aim);
    mShootInterval[3] += kTimerAdd[3];
    if (mControlStatus == ControlPlayer) {
        requestPadVibIfPlayer(1, 30000, 20000, 10, 0);
    } else {
        requestCamQuakeAt(ZeVector3(0.0f, 160.0f, 0.0f), 40, 1.0f, getPos(), 0, 500.0f);
        requestPadVibAt(1, 60000, 40000, 8, getPos(), 0, 6000.0f);
    }
}

void uRg03::fireGrenade() {
    const ZeVector3 fire = getFirePoint(62);
    if (auto* grenade = new uShellModel0A(fire, mShootTargetPos, mpTarget, this, nullptr, 0))
        rigant_model::launch(grenade, mControlStatus);
    if (mId == 0x33) {
        if (sVelderSound* sound = sVelderSound::spInstance; sound && getBank())
            sound->playSeAt(getBank(), 95, this, getPos(), this, 0);
        if (sVelderEffect* effect = effects()) {
            effect->requestEffectKind6(0x6000032, nullptr, nullptr, this, 0, 0, 0, kEffectLine, -1);
            effect->requestEffectKind2(0x2000012, nullptr, nullptr, this, 0, 0, 0, 0, kEffectLine, -1);
        }
    }
    recordShot(5, fire, mShootTargetPos);
    mShootInterval[4] += kTimerAdd[4];
    requestPadVibIfPlayer(1, 30000, 20000, 10, 0);
}

void uRg03::runSubAction2() {
    const ZeVector3 fire = getFirePoint(64);
    if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect12))) {
        auto* bullet = new (memory) uShellEffect12(fire, mShootTargetPos, this, this, 0);
        bullet->mControlStatus = mControlStatus;
        if (sUnit* units = sUnit::spInstance)
            units->addUnit(kShellLine, bullet);
    }
    if (sVelderSound* sound = sVelderSound::spInstance; sound && getBank())
        sound->playSeAt(getBank(), 89, this, fire, this, 0);
    recordShot(2, fire, mShootTargetPos);
    mShootInterval[5] += kTimerAdd[5];
    requestPadVibIfPlayer(0, 10000, 5000, 5, 0);
}

// Each frame: the weapons' intervals run down; model 0x33 keeps its vulcan's effect burning while the
// interval of `runSubAction2`'s gun runs.
void uRg03::updateWeaponTimers() {
    const f32 step = frameStep();
    for (f32& timer : mShootInterval) {
        if (timer > 0.0f)
            timer -= step;
    }
    if (mShootInterval[5] <= 0.0f) {
        mIsValcanEfc = false;
        return;
    }
    if (mId != 0x33)
        return;
    mSynchroFlag |= kSynchroValcan;
    if (!mIsValcanEfc) {
        mIsValcanEfc = true;
        if (sVelderEffect* effect = effects())
            effect->requestEffectKind2(0x2000015, nullptr, nullptr, this, 0, kSynchroValcan, 0, 0,
                                       kEffectLine, -1);
    }
}

// The arm weapons' part of the other actions: a shot request starts the arm shot, which a grounded motion
// without its no-arm mark ends (the standing form's arm layers with it).
void uRg03::actWeapon() {
    if (mShotReq & 3u) {
        mStatus &= ~kStatusArmReload;
        mStatus |= kStatusArmShoot;
    }
    const bool airborne = mJump.mRno == cJump::PhaseRise || mJump.mRno == cJump::PhaseFall;
    if (!airborne && !(getMotion(0).mSequence[0] & kSequenceNoArm)) {
        mStatus &= ~kStatusArmShoot;
        mChargeReq &= ~0xFF00u;
        if (isStanding()) {
            for (u32 layer = 2; layer < kMechLayerNum && layer < getBlendNum(); ++layer) {
                if (isLayerPlaying(layer))
                    setMotion(layer, kNoMotion, 0.0f, 0.0f, 1.0f, 0);
            }
        }
    }
    if (mStatus & kStatusArmShoot)
        updateArmShootMotions();
}

// The standing form's arm poses for this frame's shots: the laser vulcan's barrel pose on layer 2 and the
// launcher's on layer 3 with its sound, lighter in the air.
void uRg03::startArmShootMotion() {
    if (!isStanding())
        return;
    const bool airborne = mJump.mRno == cJump::PhaseRise || mJump.mRno == cJump::PhaseFall;
    if ((mShotReq & 1u) && getBlendNum() > 2) {
        const u16 pose = mLaserValcanCnt <= 2 ? u16(58 + mLaserValcanCnt) : 0;
        if (getMotion(2).mMotionNo != pose)
            setMotion(2, pose, 0.0f, 0.0f, mBaseMotSpd, 5);
        getMotion(2).mBlend = airborne ? 0.3f : 1.0f;
    }
    if ((mShotReq & 2u) && getBlendNum() > 3 && getMotion(3).mMotionNo != 53) {
        setMotion(3, 53, 0.0f, 0.0f, mBaseMotSpd, 5);
        getMotion(3).mBlend = airborne ? 0.3f : 0.7f;
        playBankSeAtJoint(getBank(), 85, 80, -1.0f);
    }
}

// Ends the laser's and the launcher's arm poses once each has played out, no shot is asked of it and its
// interval has run out; the arm shot ends when both have. True once the launcher's is over.
bool uRg03::endArmShootMotion() {
    const auto sideDone = [&](u32 layer, u32 bit, u32 timer) {
        const bool ended = !isStanding() || getBlendNum() <= layer || (getMotion(layer).mState & 1u);
        if (!ended || (mShotReq & bit) || mShootInterval[timer] > 0.0f)
            return false;
        if (isStanding() && isLayerPlaying(layer))
            setMotion(layer, kNoMotion, 0.0f, 0.0f, 1.0f, 0);
        return true;
    };
    const bool laser = sideDone(2, 1u, 0);
    const bool shell = sideDone(3, 2u, 1);
    if (laser && shell)
        mStatus &= ~kStatusArmShoot;
    return shell;
}

void uRg03::createLaserSight() {
    if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uVelderEffectLaserSight))) {
        auto* sight = new (memory) uVelderEffectLaserSight(this, kLaserSightKind);
        if (sUnit* units = sUnit::spInstance)
            units->addUnit(kShellLine, sight);
    }
}

// Each frame while piloted: the laser sight from joint 87 along the heading, cut at the first body or wall,
// grows by 10 a frame to its full length; it is made again after the mech was empty or dead.
void uRg03::updateLaserSight() {
    if (isDeadState() || !(mStatus & kStatusPiloted)) {
        mIsLaserSight = false;
        return;
    }
    if (!mIsLaserSight) {
        createLaserSight();
        mIsLaserSight = true;
        mLaserSightLength = 0.0f;
    }
    if (hasJoint(87))
        getJointWorldPos(mLaserSightStart, 87);
    const f32 a = f32(getDirAngle()) * 6.28318531f / 4096.0f;
    mLaserSightEnd = mLaserSightStart + ZeVector3(std::sin(a), 0.0f, std::cos(a)) * mLaserSightLength;
    ZeVector3 hit;
    sHavok* havok = sHavok::spInstance;
    if (havok && havok->castRayPoint(hit, mLaserSightStart, mLaserSightEnd)) {
        mLaserSightEnd = hit;
    } else if (const sCollision* collision = sCollision::spInstance) {
        if (collision->checkSegment(ZeLineSegment(mLaserSightStart, mLaserSightEnd), &hit, nullptr, nullptr,
                                    0, kRg03SightMask))
            mLaserSightEnd = hit;
    }
    mSynchroFlag |= kSynchroLaserSight;
    if (mLaserSightLength < kLaserSightMax)
        mLaserSightLength += 10.0f * frameStep();
}
