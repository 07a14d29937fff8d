// The mech's deaths: the standard, falling, airborne and abyss deaths with their blasts, delays, explosions
// and reports; and the online respawn of a dead empty mech.
#include "GameMath.h"
#include "GameShared.h"
#include "cGameAreas.h"
#include "cGameMission.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetwork.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uRigant.h"

#include <algorithm>

namespace {

constexpr f32 kDeathStartTimer = 5.0f;
constexpr f32 kStillDeathFrames = 60.0f;
constexpr s32 kBossSe = 83;
constexpr s32 kRigantDeathSe = 84;
constexpr f32 kFallDownSpeed = 0.5f;
constexpr f32 kRespawnFade = 50.0f;
constexpr f32 kRespawnDeadSkip = 51.0f;
constexpr f32 kRespawnWait = 900.0f;
constexpr f32 kFadeUnit = 0.02f;
constexpr u32 kFlag1RespawnStart = 1u << 8;
constexpr u32 kStatusRespawnWait = 1u << 27;
constexpr u32 kRespawnEffect = 0x0500008E;
constexpr f32 kAbyssFrames = 30.0f;
constexpr f32 kAbyssRadius = 10.0f;
constexpr f32 kAbyssRay = 1200.0f;
constexpr s32 kRigantAbyssWater = 255;
constexpr s32 kRigantWaterGround = 255;
constexpr u32 kAbyssSplash = 0x4000008;
constexpr s32 kSplashSe = 14;

}  // namespace

bool uRigant::isBossDeath() const { return (mStatus & kStatusReportDefeat) && (mId == 0x40 || mId == 0x41); }

void uRigant::stopDeathMusic() {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopBgm(-1, 0, 30, 1);
}

bool uRigant::endDeathMotion(bool motion) {
    if (!(motion ? isLayer0Ended() : tickTimer1()))
        return false;
    mFTimer1 = getDeathDelay();
    mRno3 = 2;
    return true;
}

bool uRigant::explodeAfterDelay() {
    if (!tickTimer1())
        return false;
    requestDeathExplosion();
    mFTimer0 = getDeathWait();
    mRno3 = 3;
    return true;
}

void uRigant::reportDefeat() {
    if (sInfoManager* info = sInfoManager::spInstance)
        info->addBossDefeat();
}

// The standard death, run each frame of death actions 0, 1, 3 and 5: the blast and the death motion (or 60
// still frames), the death delay, the explosion, the death wait, then the defeat report. True once the unit
// may finish; a boss stays on step 5 and never finishes, and model 0x40 (outside offline trial battles)
// holds there right after its motion.
bool uRigant::dieStandard() {
    const bool motion = hasDeathMotion7();
    const bool boss = isBossDeath();
    if (mRno3 <= 3)
        mFTimer0 -= frameStep();
    // A piloted wreck that lands shakes the camera.
    if (mRno3 != 4 && mJump.mMomentLand && (mStatus & kStatusPiloted))
        requestCamQuakeAt(ZeVector3(0.0f, 1.0f, 0.0f), 15, 100.0f, getPos(), 3, 500.0f);
    switch (mRno3) {
    case 0:
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mSpd = ZeVector3();
        startDeathMotion();
        mFTimer0 = kDeathStartTimer;
        if (!motion)
            mFTimer1 = kStillDeathFrames;
        requestBlastEffect(boss, 0);
        if (mId == 0x33 || mId == 0x41)
            playCommonSeAt(kBossSe, getPos());
        playCommonSeAt(kRigantDeathSe, getPos());
        if ((mStatus & kStatusReportDefeat) &&
            (mId == 0x13 || mId == 0x30 || mId == 0x33 || mId == 0x40 || mId == 0x41))
            stopDeathMusic();
        return false;
    case 1:
        if (endDeathMotion(motion) && boss && mId == 0x40 &&
            (sNetwork::isOnlinePlay() || !cGameAreas::isTrialBattle())) {
            reportDefeat();
            mRno3 = 5;
        }
        return false;
    case 2:
        if (!explodeAfterDelay())
            return false;
        if (sVelderSound* sound = sVelderSound::spInstance; sound && mpResMan && mpResMan->getItem()) {
            if (rSoundRequest* bank = mpResMan->getSound(kCommonSoundSlot))
                sound->stopSeOfUnit(bank, kBossSe, this);
        }
        return false;
    // After the death wait: the defeat report; offline trial battles also drop the mech's energy as pickups
    // and finish it at once.
    case 3:
        if (mFTimer0 > 0.0f)
            return false;
        if (boss || (mStatus & kStatusReportDefeat))
            reportDefeat();
        mRno3 = boss ? 5 : 4;
        if (!sNetwork::isOnlinePlay() && cGameAreas::isTrialBattle()) {
            dropPickups(ZeVector3(), mpCharParam ? f32(mpCharParam->mDieEnergyValue) : 0.0f);
            finishDeath();
        }
        return false;
    case 4:
        return true;
    default:
        return false;
    }
}

// Death action 2: the mech topples at half speed to the side it was hit from with a blast, explodes as the
// motion ends, and after the death wait reports its defeat. True once it may finish.
bool uRigant::dieFallDown() {
    if (mRno3 <= 2)
        mFTimer0 -= frameStep();
    switch (mRno3) {
    case 0: {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mSpd = ZeVector3();
        mBaseMotSpd = kFallDownSpeed;
        const bool cannon =
            mId == 0x01 || mId == 0x30 || mId == 0x34 || mId == 0x51 || mId == 0x80 || mId == 0x84;
        const u16 motion = cannon ? 130 : 129;
        const bool side = mHit.mpDmgInfo && mHit.mpDmgInfo->Flag && measureHitSide(true).mAngle >= 0.0f;
        startMotion(side ? motion : motion - 1, kBlend, 0.0f, kFallDownSpeed, kAttrPlay);
        setPartGroup(0, side);
        requestBlastEffect(false, 0);
        playCommonSeAt(84, getPos());
        if ((mStatus & kStatusReportDefeat) && (mId == 0x13 || mId == 0x30))
            stopDeathMusic();
        return false;
    }
    case 1:
        if (!isLayer0Ended())
            return false;
        mFTimer0 = getDeathWait();
        requestDeathExplosion();
        mRno3 = 2;
        return false;
    case 2:
        if (mFTimer0 > 0.0f)
            return false;
        if (mStatus & kStatusReportDefeat)
            reportDefeat();
        mRno3 = 3;
        return false;
    default:
        return true;
    }
}

// Death action 7, for a mech killed in the air: it falls while the death motion plays, bursts (unless over an
// abyss) and splashes lava when in it, then follows the standard death's delay, explosion and wait.
// True once it may finish.
bool uRigant::dieAirborne() {
    const bool motion = hasDeathMotion7();
    if (mRno3 <= 3)
        mFTimer0 -= frameStep();
    switch (mRno3) {
    case 0: {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mSpd = ZeVector3();
        if (mJump.mRno != cJump::PhaseGround) {
            mJump.mRno = cJump::PhaseFall;
            mJump.mFallContinueTimer = 0.0f;
        }
        mFTimer0 = kDeathStartTimer;
        startDeathMotion();
        if (!motion)
            mFTimer1 = kStillDeathFrames;
        sVelderEffect* effect = sVelderEffect::getInstance();
        if (effect && !(mUCharFlag0 & kFlag0Abyss)) {
            const ZeVector3 position = getPos();
            requestBodyBlast(*effect, position);
        }
        if (mUCharFlag0 & kFlag0Lava) {
            if (effect)
                effect->requestEffectKind4(0x4000162, 19, &mLavaPos, nullptr, nullptr, 0, 0, 0, kEffectLine);
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->playSeByNameAt(kMagmaBank, 8, this, mLavaPos, this, 0);
        }
        if ((mStatus & kStatusReportDefeat) && (mId == 0x13 || mId == 0x30))
            stopDeathMusic();
        return false;
    }
    case 1:
        endDeathMotion(motion);
        return false;
    case 2:
        explodeAfterDelay();
        return false;
    case 3:
        if (mFTimer0 > 0.0f)
            return false;
        mRno3 = 4;
        if (mStatus & kStatusReportDefeat)
            reportDefeat();
        return false;
    default:
        return true;
    }
}

void uRigant::setRespawnFade(f32 transparency) {
    mTransparency = std::max(transparency, 0.0f);
    for (uCharacter* weapon : mpWp) {
        if (weapon)
            weapon->mTransparency = mTransparency;
    }
}

// An empty mech's respawn, each frame of the puppet mode, on `mResetRno`: it fades out, its hits and contacts
// sleep, and offline (and for the E0 and E2 models) it is removed. Online the host picks a spawn point at
// once and the other machines wait for the return order or 900 frames; after the reset wait it reappears
// there fading in, and returns to the boardable wait of mode 5.
void uRigant::actRespawn() {
    const f32 step = frameStep();
    switch (mResetRno) {
    case 0:
        mUCharFlag1 &= ~kFlag1RespawnStart;
        mFTimer0 = kRespawnFade;
        mFTimer1 = 0.0f;
        resetWeaponCharge();
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopFlaggedSeOfUnit(this);
        mStatus &= ~kStatusArmShoot;
        mResetRno = 1;
        [[fallthrough]];
    // A dead mech skips the fade; the frames it skipped are kept in `mFTimer1` and added to the
    // host's reset wait.
    case 1:
        if (isDeadState()) {
            mFTimer1 = mFTimer0 - step;
            mFTimer0 -= kRespawnDeadSkip;
        } else {
            mFTimer0 -= step;
        }
        setRespawnFade(mFTimer0 * kFadeUnit);
        if (mFTimer0 <= 0.0f)
            mResetRno = 2;
        break;
    case 2:
        setTrans(false);
        mHit.mSleep = true;
        mScrAdj.mSleep = true;
        mObjAdj.mSleep = true;
        if (!sNetwork::isOnlinePlay()) {
            mStatus &= ~kStatusBoardable;
            mResetRno = 6;
        } else if (mId == 0xE0 || mId == 0xE2) {
            mShotReq = mShotReq2 = mChargeReq = mReloadReq = 0;
            mStatus &= ~(kStatusArmShoot | kStatusArmReload | kStatusBoardable);
            mResetRno = 6;
        } else {
            mStatus |= kStatusRespawnWait;
            mResetRno = 3;
            mRespawnTimer = kRespawnWait;
            resetForRespawn();
        }
        break;
    case 3:
        mStatus &= ~kStatusRespawnWait;
        if (sNetwork* network = sNetwork::spInstance; network && network->isHost()) {
            if (const cGameMission* mission = cGameMission::getRunning())
                mission->pickNetSpawnPos(cGameMission::NetSpawnMech, mResetPos, 0);
            if (sItemManager* items = sItemManager::spInstance)
                items->requestResetPos(this, mResetPos);
            mResetRno = 4;
            mResetTimer += mFTimer1;
        } else if (mUCharFlag1 & Flag1ReturnToReset) {
            mUCharFlag1 &= ~Flag1ReturnToReset;
            mResetRno = 4;
        } else {
            mRespawnTimer -= step;
            if (mRespawnTimer <= 0.0f)
                mResetRno = 4;
        }
        break;
    // Reappear at the reset point once the reset wait runs out.
    case 4:
        mResetTimer -= step;
        if (mResetTimer > 0.0f)
            break;
        setPos(mResetPos);
        mOldPos = mResetPos;
        mResetPos = ZeVector3();
        enableBody();
        mResetRno = 5;
        mFTimer0 = kRespawnFade;
        if (sVelderEffect* effect = sVelderEffect::getInstance()) {
            const ZeVector3 position = getPos();
            effect->requestEffectKind5(kRespawnEffect, &position, nullptr, this, 0, 0, 0, kEffectLine, -1);
        }
        startMotion(getRideWaitMotion(), kBlend, 0.0f, mBaseMotSpd, kAttrHold);
        break;
    case 5:
        mFTimer0 -= step;
        setRespawnFade((kRespawnFade - mFTimer0) * kFadeUnit);
        if (mFTimer0 > 0.0f)
            break;
        mStatus |= kStatusBoardable;
        mRno3 = 0;
        mRno2 = 0;
        mResetRno = 0;
        mRno1 = 5;
        break;
    case 6:
        end();
        break;
    default:
        break;
    }
}

// Death action 11, for a mech lost in an abyss: it holds its motion, splashes once when it comes down into
// the water of a water abyss (probed every frame until then), and after 30 frames reports its defeat; true
// then, stopped and back on the ground.
bool uRigant::dieAbyss() {
    mIsEjectSuccess = false;
    switch (mRno3) {
    case 0:
        mStatus |= kStatusLocked;
        mFTimer0 = kAbyssFrames;
        mRno3 = 1;
        mSpd = ZeVector3();
        if (!sNetwork::isOnlinePlay())
            mScrAdj.mRadius = kAbyssRadius;
        for (u32 layer = 0; layer < getBlendNum(); ++layer)
            getMotion(layer).mAttr |= u16(kAttrHold);
        if ((mStatus & kStatusReportDefeat) && (mId == 0x13 || mId == 0x30))
            stopDeathMusic();
        [[fallthrough]];
    case 1:
        if (mAbyssType == kRigantAbyssWater) {
            const f32 reach = std::max(length(getPos() - mOldPos), kAbyssRay);
            ZeVector3 point = getPos();
            if (checkGround(point, reach, -reach) == kRigantWaterGround) {
                mRno3 = 2;
                if (sVelderEffect* effect = sVelderEffect::getInstance())
                    effect->requestEffectKind4(kAbyssSplash, 0, &point, nullptr, nullptr, 0, 0, 0,
                                               kEffectLine);
                if (sVelderSound* sound = sVelderSound::spInstance)
                    sound->playSeByNameAt(kWaterBank, kSplashSe, this, point, this, 0);
            }
        }
        [[fallthrough]];
    case 2:
        if (mFTimer0 > 0.0f)
            mFTimer0 -= frameStep();
        if (mFTimer0 > 0.0f)
            return false;
        mRno3 = 3;
        if (mStatus & kStatusReportDefeat)
            reportDefeat();
        return false;
    default:
        setTrans(true);
        mSpd = ZeVector3();
        mUCharFlag0 &= ~kFlag0Falling;
        mStatus &= ~kStatusLocked;
        mJump.mRno = cJump::PhaseGround;
        return true;
    }
}
